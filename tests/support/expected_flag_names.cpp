/*
 * Supplies the literal names and headings that flag table tests compare with, and one function
 * that lays out a single column. In each name list the position is the bit number, so a test takes
 * entry n for bit n and passes both to ExpectedFlagField. A name left out moves all later ones
 * down by one bit and leaves a null pointer at the end, which the compiler accepts. Widths are
 * counted in bytes of code page 932, so the strings must be compiled to that encoding for the
 * columns to line up.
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

// Even with no bit named, the list is full length, so a test can run through all 32 bits as it
// does for the other vendors.
const char* const ExpectedIntelNames[ExpectedFlagBits] = {
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義",
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義",
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義",
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "未定義",
};

// Positions matter more than wording: bit 11 is the fast system call here, bit 10 in the Cyrix
// list.
const char* const ExpectedAmdNames[ExpectedFlagBits] = {
    "浮動小数点ユニット", "仮想モード拡張機能", "デバッグ用拡張機能", "ページサイズ拡張機能",
    "タイムスタンプカウンタ", "K86モデル固有レジスタ", "ページアドレス拡張", "マシンチェック例外",
    "CMPXCHG8命令", "APIC利用可", "未定義", "高速システムコール", "MTRR_CAPレジスタ",
    "グローバルページ拡張", "MCG_CAPレジスタ", "条件付き移動命令のサポート", "ページ属性テーブル",
    "ページサイズ拡張", "未定義", "マルチプロセッサ有効", "未定義", "未定義", "AMD MMX拡張命令",
    "MMX命令のサポート", "FXSAVE/FXRSTOR", "未定義", "未定義", "未定義", "未定義", "未定義",
    "AMD 3DNow!拡張命令", "3DNow!命令",
};

// Bit 24 is Cyrix's own MMX extension, where the AMD list has FXSAVE/FXRSTOR.
const char* const ExpectedCyrixNames[ExpectedFlagBits] = {
    "オンチップ浮動小数点ユニット", "仮想モード拡張機能", "デバッグ用拡張機能",
    "ページサイズ拡張機能(4MB)", "タイムスタンプカウンタ", "Cyrixモデル固有レジスタ",
    "ページアドレス拡張", "マシンチェック例外", "CMPXCHG8命令", "オンチップAPIC",
    "高速システムコール", "未定義", "MMTRR_CAPレジスタ", "PTE-PGEグローバル",
    "マシンチェックアーキテクチャ", "条件付き移動命令のサポート", "浮動小数点転送命令", "未定義",
    "未定義", "未定義", "未定義", "未定義", "未定義", "MMX命令のサポート", "Cyrix MMX拡張命令",
    "未定義", "未定義", "未定義", "未定義", "未定義", "未定義", "3DNow!命令",
};

// The filler is the English "Unknown", not "未定義" as in the other lists, so the two must not be
// swapped.
const char* const ExpectedUnnamedNames[ExpectedFlagBits] = {
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
    "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown",
};

// Bit 16 is the only one without a name.
const char* const ExpectedEcxNames[ExpectedFlagBits] = {
    "ストリーミングSIMD拡張命令3", "PCLMULQDQ命令", "64-bitデバッグストア", "MONITOR/MWAIT命令",
    "CPL修飾デバッグストア", "仮想マシン拡張機能", "セーファーモード拡張機能",
    "拡張版SpeedStepテクノロジ", "温度モニタ2", "SSSE3命令", "L1コンテキストID", "シリコンデバッグ",
    "FMA命令", "CMPXCHG16B命令", "xTPR更新制御", "性能/デバッグ機能MSR", "未定義",
    "プロセスコンテキストID", "ダイレクトキャッシュアクセス", "SSE4.1命令", "SSE4.2命令",
    "x2APICサポート", "MOVBE命令", "POPCNT命令", "TSCデッドラインタイマ", "AES命令",
    "XSAVE/XRSTOR命令", "OSによるXSAVE有効", "AVX命令", "F16C命令", "RDRAND命令",
    "ハイパーバイザ上で動作",
};

// Only bit 22 is unnamed.
const char* const ExpectedLeaf7Names[ExpectedFlagBits] = {
    "FSGSBASE命令", "TSC_ADJUST MSR", "ソフトウェアガード拡張機能", "BMI1命令", "HLE命令",
    "AVX2命令", "x87 FDP例外時のみ更新", "スーパーバイザ実行防止", "BMI2命令",
    "拡張REP MOVSB/STOSB", "INVPCID命令", "RTM命令", "RDTモニタリング", "FPU CS/DS値の廃止",
    "MPX命令", "RDT割り当て", "AVX-512F命令", "AVX-512DQ命令", "RDSEED命令", "ADX命令",
    "スーパーバイザアクセス防止", "AVX-512IFMA命令", "未定義", "CLFLUSHOPT命令", "CLWB命令",
    "プロセッサトレース", "AVX-512PF命令", "AVX-512ER命令", "AVX-512CD命令", "SHA命令",
    "AVX-512BW命令", "AVX-512VL命令",
};
// clang-format on

// 18 blanks put the second title at byte 39, over the extended column.
const std::string ExpectedSingleColumnHeading = "[CPUID標準機能フラグ]";
// The first title takes 6 + 14 + 1 = 21 bytes, its seven Japanese characters counting two each; 18
// blanks bring that to 39.
const std::string ExpectedIntelHeading =
    "[CPUID標準機能フラグ]                  [CPUID拡張機能フラグ(Intel)]";
const std::string ExpectedAmdHeading = "[CPUID標準機能フラグ]                  [CPUID拡張機能フラグ(AMD)]";
const std::string ExpectedCyrixHeading =
    "[CPUID標準機能フラグ]                  [CPUID拡張機能フラグ(Cyrix)]";
// Goes with the "Unknown" names and has no vendor in brackets.
const std::string ExpectedUnnamedHeading = "[CPUID標準機能フラグ]                  [CPUID拡張機能フラグ]";
// 13 blanks after the longer first title, for the same byte 39.
const std::string ExpectedEcxHeading = "[CPUID標準機能フラグ(ECX)]";
// The "(ECX)" makes the first title 26 bytes, and 26 + 13 is again 39.
const std::string ExpectedEcxLeaf7Heading =
    "[CPUID標準機能フラグ(ECX)]             [CPUID構造化拡張機能フラグ(EBX)]";

// For (23, "CLFLUSHOPT命令") the number part takes 3 bytes and the name 14, so 18 blanks follow and
// the colon is byte 36. A name over 32 bytes is not cut; it would push the colon to the right. The
// name must not be null.
std::string ExpectedFlagField(int bit, const char* name) {
    char number[8];
    // Bits below 10 get a leading blank, " 3-", which keeps the number part at 3 bytes, the width
    // the padding below counts on.
    std::snprintf(number, sizeof number, "%2d-", bit);
    std::string field = number;
    field += name;
    // Bytes of code page 932: a Japanese character counts two.
    if (field.size() < 3 + 32) field.append(3 + 32 - field.size(), ' ');
    return field + ":";
}

}  // namespace velk::test
