/*
 * Holds the expected names as plain tables indexed by bit number, and builds one report column
 * from a name and its bit. The header must stay included here: its extern declarations give these
 * const objects external linkage, without which the tests could not link to them. Each initializer
 * follows bit order from 0, so dropping an entry shifts the later names down a bit and leaves a
 * null pointer at the end instead of failing to compile.
 */
#include "support/expected_flag_names.h"

#include <cstdio>

namespace velk::test {

// clang-format off
const char* const ExpectedStandardNames[ExpectedFlagBits] = {
    "オンチップ浮動小数点ユニット", "仮想モード拡張", "デバッグ拡張機能", "ページサイズ拡張機能",
    "タイムスタンプカウンタ", "モデル固有レジスタ", "物理アドレス拡張機能", "マシンチェック例外",
    "CMPXCHG8命令サポート", "オンチップAPICサポート", "未定義", "高速システムコール",
    "メモリタイプレンジレジスタ", "ページグローバルイネーブル", "マシンチェックアーキテクチャ",
    "条件付き移動命令のサポート", "ページ属性テーブル", "36-bitページサイズ拡張",
    "プロセッサシリアル番号有効", "CLFLUSH命令", "未定義", "デバッグストア", "ACPIサポート",
    "MMX命令のサポート", "高速浮動小数点コンテキスト", "ストリーミングSIMD拡張命令",
    "ストリーミングSIMD拡張命令2", "セルフスヌープ", "Hyper-Threadingテクノロジ",
    "温度モニタのサポート", "未定義", "未定義",
};

const char* const ExpectedIntelNames[ExpectedFlagBits] = {
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義",
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義",
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義",
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義",
};

const char* const ExpectedAmdNames[ExpectedFlagBits] = {
    "浮動小数点ユニット", "仮想モード拡張機能", "デバッグ用拡張機能", "ページサイズ拡張機能",
    "タイムスタンプカウンタ", "K86モデル固有レジスタ", "ページアドレス拡張", "マシンチェック例外",
    "CMPXCHG8命令", "APIC利用可", "未定義", "高速システムコール", "MTRR_CAPレジスタ",
    "グローバルページ拡張", "MCG_CAPレジスタ", "条件付き移動命令のサポート", "ページ属性テーブル",
    "ページサイズ拡張", "未定義", "マルチプロセッサ有効", "未定義", "未定義", "AMD MMX拡張命令",
    "MMX命令のサポート", "FXSAVE/FXRSTOR", "未定義", "未定義", "未定義", "未定義", "未定義",
    "AMD 3DNow!拡張命令", "3DNow!命令",
};

// Bits 10 and 11 stand the other way round from the AMD table: here the system call name is at 10
// and the undefined entry at 11.
const char* const ExpectedCyrixNames[ExpectedFlagBits] = {
    "オンチップ浮動小数点ユニット", "仮想モード拡張機能", "デバッグ用拡張機能",
    "ページサイズ拡張機能(4MB)", "タイムスタンプカウンタ", "Cyrixモデル固有レジスタ",
    "ページアドレス拡張", "マシンチェック例外", "CMPXCHG8命令", "オンチップAPIC",
    "高速システムコール", "未定義", "MMTRR_CAPレジスタ", "PTE-PGEグローバル",
    "マシンチェックアーキテクチャ", "条件付き移動命令のサポート", "浮動小数点転送命令", "未定義",
    "未定義", "未定義", "未定義", "未定義", "未定義", "MMX命令のサポート", "Cyrix MMX拡張命令",
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "3DNow!命令",
};

const char* const ExpectedUnnamedNames[ExpectedFlagBits] = {
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
};
// clang-format on

// 18 blanks put the second title at byte 39, over the extended column.
const std::string ExpectedSingleColumnHeading = "[CPUID標準機能フラグ]";
// In code page 932 the first title takes 6 + 7 x 2 + 1 = 21 bytes, and 21 + 18 blanks = 39.
const std::string ExpectedIntelHeading =
    "[CPUID標準機能フラグ]                  [CPUID拡張機能フラグ(Intel)]";
const std::string ExpectedAmdHeading = "[CPUID標準機能フラグ]                  [CPUID拡張機能フラグ(AMD)]";
const std::string ExpectedCyrixHeading =
    "[CPUID標準機能フラグ]                  [CPUID拡張機能フラグ(Cyrix)]";
const std::string ExpectedUnnamedHeading = "[CPUID標準機能フラグ]                  [CPUID拡張機能フラグ]";

// The name must not be null. A 17-byte name gives 20 bytes with its number, gets 15 blanks and
// ends at 36 with the colon; a name over 32 bytes is kept whole and pushes the colon right.
std::string ExpectedFlagField(int bit, const char* name) {
    char number[8];
    std::snprintf(number, sizeof number, "%2d-", bit);
    std::string field = number;
    field += name;
    // Bytes of code page 932: a Japanese character counts two.
    if (field.size() < 3 + 32) field.append(3 + 32 - field.size(), ' ');
    return field + ":";
}

}  // namespace velk::test
