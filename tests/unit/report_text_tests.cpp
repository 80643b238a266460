#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "support/counting_heap.h"
#include "text/memory.h"
#include "text/report_text.h"

namespace velk {
namespace {

using test::CountingHeap;

TEST(AppendText, NullTextStartsNewTextWithThePiece) {
    CountingHeap heap;
    ReportText text = AppendText(nullptr, "abc");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(heap.RequestSizes().back(), 4u);
    FreeMemory(text);
    EXPECT_EQ(heap.Outstanding(), 0);
}

TEST(AppendText, RequestsExactlyTheCombinedLengthPlusOne) {
    CountingHeap heap;
    ReportText text = DuplicateText("12345");
    text = AppendText(text, "678");
    EXPECT_STREQ(text, "12345678");
    ASSERT_EQ(heap.RequestSizes().size(), 2u);
    EXPECT_EQ(heap.RequestSizes()[1], 9u);
    // The old block went back to the heap: only the result is alive.
    EXPECT_EQ(heap.Outstanding(), 1);
    FreeMemory(text);
}

TEST(AppendText, EmptyPieceStillYieldsANewBlock) {
    CountingHeap heap;
    ReportText text = DuplicateText("same");
    ReportText grown = AppendText(text, "");
    EXPECT_STREQ(grown, "same");
    EXPECT_EQ(heap.Granted(), 2u);
    EXPECT_EQ(heap.Released(), 1u);
    FreeMemory(grown);
}

TEST(AppendText, CarriesCrLfAndDoubleByteTextUnchanged) {
    ReportText text = DuplicateText("a\r\n");
    text = AppendText(text, "表\r\n");
    EXPECT_EQ(std::string(text), std::string("a\r\n") + "表\r\n");
    FreeMemory(text);
}

TEST(AppendText, FailedAllocationKeepsTheTextAndDropsOnlyThePiece) {
    CountingHeap heap;
    ReportText text = DuplicateText("first");
    heap.FailOnly(2);
    ReportText after = AppendText(text, "-lost");
    // The caller's text survives the shortage, at the same address.
    EXPECT_EQ(after, text);
    EXPECT_STREQ(after, "first");
    after = AppendText(after, "-kept");
    EXPECT_STREQ(after, "first-kept");
    FreeMemory(after);
    EXPECT_EQ(heap.Outstanding(), 0);
}

TEST(DuplicateText, FailureYieldsNullAndTheNextPieceStartsTheText) {
    CountingHeap heap;
    heap.FailOnly(1);
    ReportText text = DuplicateText("header");
    EXPECT_EQ(text, nullptr);
    text = AppendText(text, "body");
    EXPECT_STREQ(text, "body");
    FreeMemory(text);
    EXPECT_EQ(heap.Outstanding(), 0);
}

TEST(FreeMemory, NullDoesNothing) {
    CountingHeap heap;
    FreeMemory(nullptr);
    EXPECT_EQ(heap.Released(), 0u);
}

TEST(AllocMemory, ShortageReturnsNullWithoutEndingTheProcess) {
    // A request the process heap cannot satisfy comes back as null at once.
    void* block = AllocMemory(0xFFFFFFF0u);
    EXPECT_EQ(block, nullptr);
    FreeMemory(block);
}

// The blocks are the process heap's, not a C runtime's: the system knows
// their size, and a text made by the builder can be handed to anything that
// releases with HeapFree.
TEST(AllocMemory, BlocksComeFromTheProcessHeap) {
    void* block = AllocMemory(37);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, block), 37u);
    FreeMemory(block);

    char* text = AppendText(AppendText(nullptr, "ab"), "cd");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, text), 5u);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, text));
}

}  // namespace
}  // namespace velk
