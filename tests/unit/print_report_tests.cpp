#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "print_report.h"
#include "report/report_platform.h"
#include "support/counting_heap.h"
#include "velk32.h"

namespace {

HGLOBAL LastBlock;

HGLOBAL __cdecl NoReport(void) { return nullptr; }

HGLOBAL __cdecl TwoLineReport(void) {
    static const char text[] = "line 1\r\nline 2\r\n";
    LastBlock = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(LastBlock), text, sizeof text);
    GlobalUnlock(LastBlock);
    return LastBlock;
}

std::string Contents(std::FILE* file) {
    std::string s;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) s += static_cast<char>(c);
    return s;
}

TEST(PrintReport, WritesTheReportAndOneNewlineThenFreesTheBlock) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(PrintReport(TwoLineReport, out, err), 0);
    EXPECT_EQ(Contents(out), "line 1\r\nline 2\r\n\n");
    EXPECT_EQ(Contents(err), "");
    // The handle is gone: the block went back with GlobalFree.
    EXPECT_EQ(GlobalSize(LastBlock), 0u);
    std::fclose(out);
    std::fclose(err);
}

TEST(PrintReport, NullHandlePrintsNothingAndFails) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(PrintReport(NoReport, out, err), 1);
    EXPECT_EQ(Contents(out), "");
    EXPECT_EQ(Contents(err), "VELKBAT: 環境情報を取得できませんでした（メモリ不足）。\n");
    std::fclose(out);
    std::fclose(err);
}

// A movable block of no bytes is a discarded one: GlobalLock gives null.
HGLOBAL __cdecl UnlockableReport(void) {
    LastBlock = GlobalAlloc(GMEM_MOVEABLE, 0);
    return LastBlock;
}

TEST(PrintReport, BlockThatCannotBeLockedIsFreedAndFails) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(PrintReport(UnlockableReport, out, err), 1);
    EXPECT_EQ(Contents(out), "");
    const std::string message = Contents(err);
    EXPECT_EQ(message.rfind("VELKBAT: ", 0), 0u);
    EXPECT_EQ(message.back(), '\n');
    // Freed: the handle is no longer valid.
    EXPECT_EQ(GlobalFlags(LastBlock), static_cast<UINT>(GMEM_INVALID_HANDLE));
    std::fclose(out);
    std::fclose(err);
}

HGLOBAL WINAPI RefuseGlobalAlloc(UINT, SIZE_T) { return nullptr; }

TEST(PrintReport, LibraryThatCannotHandOffItsBlockEndsWithStatus1) {
    velk::test::CountingHeap heap;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    {
        velk::InstalledPlatform<velk::ReportPlatform> platform(velk::ReportPlatformSeam);
        platform->GlobalAlloc = RefuseGlobalAlloc;
        EXPECT_EQ(PrintReport(velk32_GetEnvironment, out, err), 1);
    }
    EXPECT_EQ(Contents(out), "");
    EXPECT_NE(Contents(err), "");
    // The report was built and released again inside the library.
    EXPECT_GT(heap.Granted(), 0u);
    EXPECT_EQ(heap.Outstanding(), 0);
    std::fclose(out);
    std::fclose(err);
}

}  // namespace
