#include <gtest/gtest.h>
#include <windows.h>

#include "winenv/optional_functions.h"

namespace velk {
namespace {

// Unicode only pays where the ANSI code page is not the report's and the
// conversion into the report's exists.
TEST(ReadsTextsInUnicode, WhereTheAnsiCodePageIsAnotherAnd932IsInstalled) {
    static const struct {
        UINT AnsiCodePage;
        bool Cp932Installed;
        bool Unicode;
    } cases[] = {
        {1252, true, true}, {1251, true, true},   {936, true, true},
        {932, true, false}, {1252, false, false}, {932, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.AnsiCodePage << (row.Cp932Installed ? " with" : " without"));
        EXPECT_EQ(ReadsTextsInUnicode(row.AnsiCodePage, row.Cp932Installed), row.Unicode);
    }
}

// The decision made at start-up, for this prefix: Wine's code page 1252 with
// every code page installed, so the registry and the names come in Unicode.
TEST(FindOptionalFunctions, DecidesForThisSystemsCodePages) {
    ASSERT_EQ(GetACP(), 1252u);
    ASSERT_TRUE(IsValidCodePage(932));
    EXPECT_TRUE(OptionalFunctions().TextsInUnicode);
}

}  // namespace
}  // namespace velk
