// The real instructions, run on the processor under the test.
#include <gtest/gtest.h>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

#include <cctype>

#include "cpu/processor_instructions.h"

namespace velk {
namespace {

constexpr std::uint32_t IdFlag = 1u << 21;

#if defined(_MSC_VER)
std::uint32_t ReadFlags() { return static_cast<std::uint32_t>(__readeflags()); }
#else
std::uint32_t ReadFlags() { return static_cast<std::uint32_t>(__builtin_ia32_readeflags_u32()); }
#endif

TEST(RealProcessor, TheIdFlagSticksAndTheFlagsComeBack) {
    const std::uint32_t before = ReadFlags() & IdFlag;
    EXPECT_TRUE(ProcessorInstructionsSeam.Real().IdFlagSticks());
    EXPECT_EQ(ReadFlags() & IdFlag, before);
}

TEST(RealProcessor, CpuidAnswersLeaves0And1) {
    const CpuidRegisters leaf0 = ProcessorInstructionsSeam.Real().Cpuid(0);
    EXPECT_GE(leaf0.Eax, 1u);
    const std::uint32_t vendor[3] = {leaf0.Ebx, leaf0.Edx, leaf0.Ecx};
    for (std::uint32_t part : vendor) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(std::isprint(static_cast<int>((part >> (8 * i)) & 0xFF))) << std::hex << part;
        }
    }
    const CpuidRegisters leaf1 = ProcessorInstructionsSeam.Real().Cpuid(1);
    EXPECT_NE(leaf1.Eax, 0u);
    // Every processor that runs this test has the time-stamp counter and the FPU.
    EXPECT_EQ(leaf1.Edx & 0x11, 0x11u);
}

TEST(RealProcessor, DivisionFlagsAreTheLowFlagsByte) {
    // LAHF always reads bit 1 set and bits 3 and 5 clear, whatever the division did.
    EXPECT_EQ(ProcessorInstructionsSeam.Real().DivisionFlags() & 0x2A, 0x02);
}

}  // namespace
}  // namespace velk
