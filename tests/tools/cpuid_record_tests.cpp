// velk-record's dump of a processor, replayed: every dump of the corpus is
// recorded from a fake processor that answers as the dump says, and the
// record must hold the same answers (leaf 2 once per result set, the cache
// subleaves up to the first of type 0) and replay into the same section.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>

#include "cpu/processor_instructions.h"
#include "record/cpuid_record.h"
#include "replay/cpuid_dump.h"
#include "replay/fake_processor.h"
#include "replay/processor_replay.h"
#include "support/corpus_dumps.h"

namespace velk::test {
namespace {

void RunFakeCpuid(unsigned long leaf, unsigned long subleaf, unsigned long registers[4]) {
    const ProcessorInstructions& processor = ProcessorInstructionsSeam.Current();
    const CpuidRegisters r = subleaf == 0 ? processor.Cpuid(leaf) : processor.CpuidSubleaf(leaf, subleaf);
    registers[0] = r.Eax;
    registers[1] = r.Ebx;
    registers[2] = r.Ecx;
    registers[3] = r.Edx;
}

int AppendLine(void* context, const char* line) {
    *static_cast<std::string*>(context) += line;
    return 1;
}

int RefuseLine(void*, const char*) { return 0; }

std::string RecordOf(const CpuidDump& dump) {
    FakeProcessor processor(dump);
    std::string record;
    EXPECT_NE(WriteCpuidRecord(RunFakeCpuid, AppendLine, &record), 0);
    return record;
}

bool SameRegisters(const CpuidRegisters& a, const CpuidRegisters& b) {
    return a.Eax == b.Eax && a.Ebx == b.Ebx && a.Ecx == b.Ecx && a.Edx == b.Edx;
}

// The answers the record must hold for one leaf of the source: leaf 2's
// sets as many as the count byte says, a cache leaf's subleaves through
// the first of type 0, any other leaf's answer to ECX = 0.
void ExpectRecordedLeaf(const CpuidDump& source, const CpuidDump& record, std::uint32_t leaf) {
    SCOPED_TRACE(testing::Message() << "leaf " << std::hex << leaf);
    ASSERT_EQ(record.Leaves.count(leaf), 1u);
    const std::vector<CpuidRegisters>& recorded = record.Leaves.at(leaf);
    if (leaf == 2) {
        const std::vector<CpuidRegisters>& sets = source.Leaves.at(2);
        const std::size_t count = (sets.front().Eax & 0xFF) == 0 ? 1 : sets.front().Eax & 0xFF;
        ASSERT_EQ(recorded.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_TRUE(SameRegisters(recorded[i], sets[i % sets.size()]));
    } else if (leaf == 4 || leaf == 0x8000001D) {
        std::size_t subleaf = 0;
        for (; subleaf < 16; ++subleaf) {
            const CpuidRegisters answer = SubleafAnswer(source, leaf, static_cast<std::uint32_t>(subleaf));
            ASSERT_LT(subleaf, recorded.size());
            EXPECT_TRUE(
                SameRegisters(SubleafAnswer(record, leaf, static_cast<std::uint32_t>(subleaf)), answer));
            if ((answer.Eax & 0x1F) == 0) break;
        }
        EXPECT_EQ(recorded.size(), subleaf == 16 ? 16 : subleaf + 1);
    } else {
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_TRUE(SameRegisters(recorded.front(), source.Leaves.at(leaf).front()));
    }
}

TEST(CpuidRecord, EveryCorpusDumpRecordedFromAFakeProcessorReplaysAlike) {
    const char* folder = std::getenv("VELK32_CPUID_DUMPS");
    ASSERT_NE(folder, nullptr) << "VELK32_CPUID_DUMPS names no folder of dumps";
    const std::set<std::string> dumps = CorpusDumpNames(folder);
    ASSERT_FALSE(dumps.empty());
    for (const std::string& name : dumps) {
        SCOPED_TRACE(name);
        CpuidDump source;
        std::string error;
        ASSERT_TRUE(ReadCpuidDump(std::string(folder) + "/" + name, &source, &error)) << error;
        CpuidDump record;
        ASSERT_TRUE(ParseCpuidDump(RecordOf(source), &record, &error)) << error;

        const std::uint32_t highest = source.Leaves.at(0).front().Eax;
        const auto extended = source.Leaves.find(0x80000000);
        const std::uint32_t highestExtended =
            extended == source.Leaves.end() ? 0 : extended->second.front().Eax;
        for (const auto& leaf : source.Leaves) {
            const bool standard = leaf.first <= highest && highest <= 0xFF;
            const bool inExtended =
                leaf.first >= 0x80000000 && leaf.first <= highestExtended && highestExtended <= 0x800000FF;
            if (standard || inExtended) ExpectRecordedLeaf(source, record, leaf.first);
        }
        // and nothing the processor does not have
        for (const auto& leaf : record.Leaves) {
            const bool standard = leaf.first <= (highest <= 0xFF ? highest : 0);
            const bool inExtended =
                leaf.first == 0x80000000 || (leaf.first <= highestExtended && highestExtended <= 0x800000FF);
            EXPECT_TRUE(standard || inExtended) << std::hex << leaf.first;
        }
        EXPECT_EQ(ReplayProcessorSection(record), ReplayProcessorSection(source));
    }
}

// A subleaf line names its subleaf in hex; a processor whose leaf 4 never
// ends is recorded for 16 caches, as many as the report reads.
TEST(CpuidRecord, CacheSubleavesAreMarkedAndBounded) {
    FakeProcessor processor;
    processor.SetVendor(4, "GenuineIntel");
    processor.SetSignature(0x906A3, 0, 0);
    processor.SetResultSets({{0x00FEFF01, 0, 0, 0}});
    std::vector<CpuidRegisters> endless(40, CpuidRegisters{0x00000121, 0x01C0003F, 0x3F, 0});
    processor.SetSubleaves(4, endless);
    std::string record;
    ASSERT_NE(WriteCpuidRecord(RunFakeCpuid, AppendLine, &record), 0);
    EXPECT_NE(record.find("CPUID 00000004: 00000121-01C0003F-0000003F-00000000 [SL 00]\n"),
              std::string::npos);
    EXPECT_NE(record.find("[SL 0F]\n"), std::string::npos);
    EXPECT_EQ(record.find("[SL 10]"), std::string::npos);
    EXPECT_NE(record.find("CPUID 00000002: 00FEFF01-00000000-00000000-00000000\n"), std::string::npos);
}

TEST(CpuidRecord, AFailedLineFailsTheRecord) {
    FakeProcessor processor;
    processor.SetVendor(1, "GenuineIntel");
    EXPECT_EQ(WriteCpuidRecord(RunFakeCpuid, RefuseLine, nullptr), 0);
}

}  // namespace
}  // namespace velk::test
