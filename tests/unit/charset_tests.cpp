// The library's texts are code page 932 bytes compiled from UTF-8 sources;
// a build with the wrong execution charset fails here first.
#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Cp932Literals, HaveTheirCodePage932Bytes) {
    static const struct {
        const char* Text;
        const char* Bytes;
    } cases[] = {
        {"β", "\x83\xC0"},
        {"表", "\x95\x5C"},
        {"プ", "\x83\x76"},
        {"日", "\x93\xFA"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Bytes);
        EXPECT_STREQ(row.Text, row.Bytes);
    }
}

TEST(Cp932Literals, LabelsCountTwoBytesPerJapaneseCharacter) {
    static const struct {
        const char* Label;
        std::size_t Length;
    } cases[] = {
        {"プロセッサ   :", 14},
        {"\r\nプロセッサ数 :", 16},
        {"物理メモリ残 :", 14},
        {"OSバージョン :", 14},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Length);
        EXPECT_EQ(std::strlen(row.Label), row.Length);
    }
}

}  // namespace
