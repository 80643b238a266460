#!/bin/bash
# What the two ZIPs hold: one folder each, the files the users are promised,
# stripped binaries whose debug links find the debug ZIP's files, import
# libraries without a path of the build, a README that names only what is
# there and every file that is, the license, the sample report in both
# encodings, and every text file as Notepad of the systems named opens it.
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$BIN_DIR/.." && pwd)"
zips="$PACKAGE_DIR/zip"
pkg="$PACKAGE_DIR/package/VELK32-$VELK32_VERSION-win32"
debug="$PACKAGE_DIR/debug/VELK32-$VELK32_VERSION-win32"

files_of() {  # the files of a ZIP, one a line, sorted
    cmake -E tar tf "$1" | grep -v '/$' | LC_ALL=C sort
}
cat >"$scratch/expected.txt" <<LIST
VELK32-$VELK32_VERSION-win32/LICENSE.txt
VELK32-$VELK32_VERSION-win32/README-ja.txt
VELK32-$VELK32_VERSION-win32/README.txt
VELK32-$VELK32_VERSION-win32/bin/VELK32.dll
VELK32-$VELK32_VERSION-win32/bin/VELKBAT.exe
VELK32-$VELK32_VERSION-win32/bin/VELKVIEW.exe
VELK32-$VELK32_VERSION-win32/include/velk32.h
VELK32-$VELK32_VERSION-win32/lib/VELK32.def
VELK32-$VELK32_VERSION-win32/lib/VELK32.lib
VELK32-$VELK32_VERSION-win32/lib/cmake/VELK32/VELK32Config.cmake
VELK32-$VELK32_VERSION-win32/lib/cmake/VELK32/VELK32ConfigVersion.cmake
VELK32-$VELK32_VERSION-win32/lib/libVELK32.dll.a
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/CHANGELOG.md
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/LICENSE
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/README.md
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/app.manifest
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/examples/consumer/CMakeLists.txt
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/examples/consumer/all_exports.c
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/examples/consumer/report_utf16.c
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/reading-the-report.md
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/sample-report-cp932.txt
VELK32-$VELK32_VERSION-win32/share/doc/VELK32/sample-report-utf8.txt
LIST
files_of "$zips/VELK32-$VELK32_VERSION-win32.zip" >"$scratch/actual.txt"
check "the package holds exactly the promised files, in one folder" diff "$scratch/expected.txt" "$scratch/actual.txt"
printf '%s\n' VELK32-$VELK32_VERSION-win32/bin/VELK32.dll.debug VELK32-$VELK32_VERSION-win32/bin/VELKBAT.exe.debug \
    VELK32-$VELK32_VERSION-win32/bin/VELKVIEW.exe.debug >"$scratch/expected-debug.txt"
files_of "$zips/VELK32-$VELK32_VERSION-win32-debug.zip" >"$scratch/actual-debug.txt"
check "the debug ZIP holds the three debug files, under the same folder" \
    diff "$scratch/expected-debug.txt" "$scratch/actual-debug.txt"

# Stripped, with a debug link (file name, then the CRC-32 of that file,
# little-endian) to a debug file that describes our sources. gzip ends its
# output with the same CRC-32 of its input.
crc_of() { gzip -c "$1" | tail -c 8 | head -c 4 | hex; }
for binary in VELK32.dll:report_text.cpp VELKBAT.exe:print_report.c VELKVIEW.exe:viewer_window.c; do
    file="${binary%%:*}" source="${binary#*:}"
    headers="$("$OBJDUMP" -h "$pkg/bin/$file")"
    check "$file: no debug sections" bash -c '! grep -q " \.debug_" <<<"$1"' _ "$headers"
    check "$file: no symbol table" bash -c '"$1" -t "$2" | grep -q "no symbols"' _ "$OBJDUMP" "$pkg/bin/$file"
    "${OBJDUMP%objdump}objcopy" --dump-section .gnu_debuglink="$scratch/link" "$pkg/bin/$file" "$scratch/copy" \
        2>/dev/null || : >"$scratch/link"
    check "$file: its debug link names $file.debug" test "$(tr '\0' '\n' <"$scratch/link" | head -n 1)" = "$file.debug"
    check "$file: the link's CRC is the debug file's" test "$(tail -c 4 "$scratch/link" | hex)" = "$(crc_of "$debug/bin/$file.debug")"
    check "$file.debug describes $source" bash -c '"$1" --dwarf=info "$2" 2>/dev/null | grep -q "DW_AT_name.*$3"' \
        _ "$OBJDUMP" "$debug/bin/$file.debug" "$source"
done

# Both import libraries name every export, and neither holds a path of the
# machine that built it.
for library in VELK32.lib libVELK32.dll.a; do
    symbols="$(llvm-nm "$pkg/lib/$library" 2>/dev/null || true)"
    for export in velk32_GetEnvironment velk32_GetProcessorClock velk32_CopyToClipboard velk32_GetCpuid \
        velk32_CpuidFunction velk32_flag velk32_WinVer velk32_GetPlatform velk32_GetComCtl32Ver velk32_GetIEVer \
        velk32_GetDllVersion; do
        check "$library: __imp__$export" grep -q " __imp__$export\$" <<<"$symbols"
    done
    for path in "$root" "$build"; do
        check "$library holds no $path" bash -c '! grep -qaF "$1" "$2"' _ "$path" "$pkg/lib/$library"
    done
done

# Every text file opens right in Notepad: CR LF line ends (Notepad before
# Windows 10 1809 shows LF alone as one line), and ASCII, UTF-8 with a byte
# order mark (read from Windows 2000 on), or, for the Japanese README and
# the library's own bytes, code page 932. Everything but the images and the
# import libraries is text.
bom=$'\xef\xbb\xbf'
crlf_only() { test "$(tr -cd '\n' <"$1" | wc -c)" -eq "$(tr -cd '\r' <"$1" | wc -c)" && test "$(grep -c $'\r$' "$1")" -eq "$(tr -cd '\n' <"$1" | wc -c)"; }
# Printable ASCII, tab and line ends; beyond_ascii: past the mark, a byte
# above 0x7F.
ascii_only() { test "$(LC_ALL=C tr -d '\011\012\015\040-\176' <"$1" | wc -c)" -eq 0; }
beyond_ascii() { test "$(tail -c +4 "$1" | LC_ALL=C tr -d '\000-\177' | wc -c)" -gt 0; }
utf8_with_bom() {
    test "$(head -c 3 "$1")" = "$bom" && iconv -f UTF-8 -t UTF-8 "$1" >/dev/null &&
        ! LC_ALL=C grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f\x7f]' "$1"
}
texts=0
while IFS= read -r file; do
    name="${file#"$pkg"/}"
    case "$name" in bin/* | lib/*.lib | lib/*.a) continue ;; esac
    texts=$((texts + 1))
    check "$name: CR LF line ends, no LF or CR alone" crlf_only "$file"
    case "$name" in
        README-ja.txt | share/doc/VELK32/sample-report-cp932.txt)
            check "$name: code page 932" strict_cp932 "$file" ;;
        *)
            if [ "$(head -c 3 "$file")" = "$bom" ]; then
                check "$name: UTF-8 with a byte order mark" utf8_with_bom "$file"
                check "$name: the mark is needed (it holds more than ASCII)" beyond_ascii "$file"
            else
                check "$name: ASCII" ascii_only "$file"
            fi
            ;;
    esac
done < <(find "$pkg" -type f | LC_ALL=C sort)
check "the Notepad check saw the package's text files ($texts)" test "$texts" -ge 15
check "README.txt is ASCII" ascii_only "$pkg/README.txt"
# The same text without its mark and CRs, for the checks below.
plain() { tr -d '\r' <"$1" | sed "1s/^$bom//"; }

# The README's table names every file of the package, or a folder that
# holds it.
grep -oE '^\| `[^`]+`' "$pkg/README.txt" | sed 's/^| `//; s/`$//' >"$scratch/table.txt"
listed_in_table() {  # listed_in_table NAME
    local row
    while IFS= read -r row; do
        [ "$row" = "$1" ] && return 0
        case "$row" in */) case "$1" in "$row"*) return 0 ;; esac ;; esac
    done <"$scratch/table.txt"
    return 1
}
while IFS= read -r file; do
    check "README.txt's table lists ${file#"$pkg"/}" listed_in_table "${file#"$pkg"/}"
done < <(find "$pkg" -type f | LC_ALL=C sort)
check "README.txt says what to read on 95, 98, Me and NT 4.0" \
    grep -qF 'Notepad of Windows 95, 98, Me and NT 4.0 reads no UTF-8' "$pkg/README.txt"

# Every path of the package that the README names is in the package.
doc="$pkg/share/doc/VELK32"
grep -o '`[^`]*`' "$doc/README.md" | tr -d '`' | grep -E '^(bin|include|lib|share)/' | sort -u >"$scratch/named.txt"
check "the README names files of the package" test -s "$scratch/named.txt"
while read -r path; do
    case "$path" in
        *.debug) check "the README's $path is in the debug ZIP" test -e "$debug/$path" ;;
        *) check "the README's $path is there" test -e "$pkg/$path" ;;
    esac
done <"$scratch/named.txt"

crlf_of() { tr -d '\r' <"$1" | sed 's/$/\r/'; }
check "the license is the repository's, with CR LF" cmp -s <(crlf_of "$root/LICENSE") "$doc/LICENSE"
check "the license is MIT" grep -qx 'MIT License' <(plain "$doc/LICENSE")
check "the license names the VELK32 Project" grep -qx 'Copyright (c) 2026 VELK32 Project' <(plain "$doc/LICENSE")
check "the changelog has this version" grep -qxF "## $VELK32_VERSION" <(plain "$doc/CHANGELOG.md")
for page in reading-the-report.md:docs/reading-the-report.md CHANGELOG.md:package/CHANGELOG.md; do
    check "${page%%:*} is the repository's ${page#*:}, with its mark and CR LF" \
        cmp -s <(printf '%s' "$bom"; crlf_of "$root/${page#*:}") "$doc/${page%%:*}"
done
for example in examples/consumer/CMakeLists.txt examples/consumer/all_exports.c examples/consumer/report_utf16.c; do
    check "$example is the repository's, with CR LF" cmp -s <(crlf_of "$root/$example") "$doc/$example"
done
check "include/velk32.h is the repository's, with CR LF" cmp -s <(crlf_of "$root/VELK32/include/velk32.h") "$pkg/include/velk32.h"

# At the top of the folder, for Windows users: the same README and license.
check "README.txt is the package's README" cmp -s "$doc/README.md" "$pkg/README.txt"
check "README.txt names the version" grep -qxF "# VELK32 $VELK32_VERSION for 32-bit Windows"$'\r' "$pkg/README.txt"
check "LICENSE.txt is the package's license" cmp -s "$doc/LICENSE" "$pkg/LICENSE.txt"

# README-ja.txt: the same in Japanese, in code page 932 with CR LF, which
# Notepad opens on a Japanese Windows of every version.
ja="$scratch/README-ja.utf8"
check "README-ja.txt is code page 932 text" strict_cp932 "$pkg/README-ja.txt"
iconv -f CP932 -t UTF-8 "$pkg/README-ja.txt" >"$ja"
check "README-ja.txt has no LF without its CR" test "$(tr -cd '\n' <"$ja" | wc -c)" -eq "$(grep -c $'\r$' "$ja")"
check "README-ja.txt names the version" grep -qxF "# VELK32 $VELK32_VERSION（32ビット Windows 用）"$'\r' "$ja"
check "README-ja.txt has the sections of README.txt" \
    test "$(grep -c '^## ' "$ja")" -eq "$(grep -c '^## ' "$pkg/README.txt")"
package_paths() { grep -o '`[^`]*`' "$1" | tr -d '`' | grep -E '^(bin|include|lib|share)/' | sort -u; }
check "README-ja.txt names the files that README.txt names" \
    diff <(package_paths "$pkg/README.txt") <(package_paths "$ja")
check "README-ja.txt has the code of README.txt" \
    diff <(sed -n '/^```/,/^```/p' "$pkg/README.txt") <(sed -n '/^```/,/^```/p' "$ja")
check "README-ja.txt has the commands of README.txt" \
    diff <(grep '^    ' "$pkg/README.txt" | grep -v '^    -DVELK32_DIR\|^    cmake -S') \
    <(grep '^    ' "$ja" | grep -v '^    -DVELK32_DIR\|^    cmake -S')
# What a developer with the ZIP alone needs, in both: each point by the
# words that carry it, English@Japanese.
while IFS='@' read -r point english japanese; do
    check "README.txt tells $point" grep -qF -- "$english" "$pkg/README.txt"
    check "README-ja.txt tells $point" grep -qF -- "$japanese" "$ja"
done <<'POINTS'
the MSVC-style import library@| MSVC (`cl`, `link`), a Win32 (x86) project | `lib/VELK32.lib` |@| MSVC（`cl`、`link`）、Win32（x86）プロジェクト | `lib/VELK32.lib` |
the MinGW import library@| MinGW (i686-w64-mingw32 GCC with GNU ld) | `lib/libVELK32.dll.a` |@| MinGW（i686-w64-mingw32 の GCC と GNU ld） | `lib/libVELK32.dll.a` |
CMake with a cross toolchain@-DVELK32_DIR=<package>/lib/cmake/VELK32@-DVELK32_DIR=<package>/lib/cmake/VELK32
why the prefix path fails there@`CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY`@`CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY`
the root-path mode@list(APPEND CMAKE_FIND_ROOT_PATH <package>)@list(APPEND CMAKE_FIND_ROOT_PATH <package>)
Windows 95 in velk32_WinVer@| 95, NT 4.0 | 400 | 400 |@| 95、NT 4.0 | 400 | 400 |
Windows 8.1 with and without a manifest@| 8.1, Server 2012 R2 | 602 | 603 |@| 8.1、Server 2012 R2 | 602 | 603 |
Windows 10 and 11 with and without a manifest@| 10, 11, Server 2016 and later | 602 | 1000 |@| 10、11、Server 2016 以降 | 602 | 1000 |
that a report takes milliseconds@about 8 ms@約 8 ms
the raised priority@`THREAD_PRIORITY_TIME_CRITICAL`@`THREAD_PRIORITY_TIME_CRITICAL`
the caller's own open clipboard@by another window or by your own program@ほかのウィンドウでも、自分のプログラムでも
keeping the library loaded@must stay loaded until every call into@すべての呼び出しが
MinGW C++ and -static@i686-w64-mingw32-g++ -static@i686-w64-mingw32-g++ -static
the runtime DLL otherwise@`libgcc_s_dw2-1.dll`@`libgcc_s_dw2-1.dll`
the code page check@if (block != NULL && IsValidCodePage(932)) {@if (block != NULL && IsValidCodePage(932)) {
no static library@there is no static library of VELK32@VELK32 のスタティックライブラリはありません
the IE version of "11.0.9600.18376"@(11 for "11.0.9600.18376"; 10 and later by their "svcVersion"@（"11.0.9600.18376" なら 11。10 以降は "svcVersion" から読み取ります
velk32_GetIEVer for a text without a digit@its version text does not begin with a digit@バージョンのテキストが数字で始まらない場合は 0
the version code's range@holds a minor of 0 to 99 and at@マイナーが 0 から 99 まで、最大 655.35（65535）
Windows 11 by its build@its build number, 22000 and higher, tells it apart@22000 以上が Windows 11 です
the caller's own build number@`dwBuildNumber` that `GetVersionExA` gives it@`GetVersionExA` が返す
what to read on 95 to Me@Notepad of Windows 95, 98, Me and NT 4.0 reads no UTF-8@Windows 95、98、Me、NT 4.0 の
the sample made under Wine@a report made under Wine on the Linux machine@ビルドした Linux マシン上の Wine で作成した
the copy of a selection@copies the selected part of it, or the whole report when nothing is selected@選択した部分のコピー（何も選択していなければレポート全体
VELKBAT's CR CR LF@so each line of the file ends in CR CR LF@ファイルの各行は CR CR LF で終わり
VELKBAT's line in the user's language@Japanese on a Japanese Windows and in English on every other@日本語版の Windows では日本語、
the thread's own open clipboard@your thread's open clipboard, with a window or with `OpenClipboard(NULL)`, is left open and as it was@`OpenClipboard(NULL)` で開いているクリップボードは、開いたまま元の状態で残ります
POINTS
# README-ja.txt reads as Japanese technical writing: the report's and the
# window's spelling of its terms, no sentence ended with an ASCII colon,
# full-width parentheses in running text (code and the copyright aside).
for term in エディター カウンター レジスター; do
    check "README-ja.txt spells ${term%ー} as the report does" bash -c '! grep -qF -- "$1" "$2"' _ "$term" "$ja"
done
prose_ja() { tr -d '\r' <"$ja" | awk '/^```/ { fenced = !fenced; next } !fenced && !/^    / && !/Copyright \(c\)/' | sed 's/`[^`]*`//g'; }
check "README-ja.txt ends no sentence with an ASCII colon" bash -c '! grep -q ":$" <<<"$1"' _ "$(prose_ja)"
check "README-ja.txt has no half-width parenthesis in running text" bash -c '! grep -q "[()]" <<<"$1"' _ "$(prose_ja)"

# The sample report: code page 932 with CR LF line ends, as the library
# returns it, and the same text in UTF-8 (its mark and CR LF aside).
cp932="$doc/sample-report-cp932.txt"
utf8="$scratch/sample-report-utf8.txt"
plain "$doc/sample-report-utf8.txt" >"$utf8"
check "the CP932 sample begins with the version line and CR LF" \
    test "$(head -c $((${#VELK32_REPORT_VERSION_LINE} + 2)) "$cp932" | hex)" = "$(printf '%s\r\n' "$VELK32_REPORT_VERSION_LINE" | hex)"
tr -d '\r' <"$cp932" | sed 's/$/\r/' >"$scratch/crlf.txt"
check "every line of the CP932 sample ends in one CR LF" cmp "$scratch/crlf.txt" "$cp932"
check "its last line is the report's, not the printer's empty line" test -n "$(tail -n 1 "$cp932" | tr -d '\r')"
check "the UTF-8 sample is the CP932 sample converted" \
    bash -c 'iconv -f CP932 -t UTF-8 "$1" | cmp -s - <(tail -c +4 "$2")' _ "$cp932" "$doc/sample-report-utf8.txt"
check "the UTF-8 sample has the Windows line" grep -q '^OSバージョン :Microsoft Windows ' "$utf8"
# Made with neutral names: nothing of the machine that made the package.
check "the sample's computer name is SAMPLE-PC" grep -qx 'マシン名     :SAMPLE-PC' "$utf8"
check "the sample's user name is sample" grep -qx '使用者名     :sample' "$utf8"
host="$(uname -n | cut -d. -f1 | tr '[:lower:]' '[:upper:]' | cut -c1-15)"
check "the sample does not name this machine, $host" bash -c '! grep -qF -- ":$1" "$2"' _ "$host" "$utf8"
check "the sample does not name this user, ${USER:-$(id -un)}" \
    bash -c '! grep -qx -- "使用者名     :$1" "$2"' _ "${USER:-$(id -un)}" "$utf8"

finish
