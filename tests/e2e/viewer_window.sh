#!/bin/bash
# VELKVIEW.exe shows a lone report, its menu names each command with its
# shortcut, and the shortcuts refresh and close it: with the wide window
# functions on NT under code pages that are not 932, with the ANSI ones on
# Windows 95 under 932. Its manifest gets it the true Windows version.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/viewer_lib.sh"

# The menu of each language block, typed by hand: each command's label and
# the shortcut it shows, and the key the shortcut table must give it (code,
# C for Ctrl).
program="$(winepath_of "$program_dir/VELKVIEW.exe")"
menu_of() {  # menu_of LANGUAGE HEADINGS -- then rows of label|shortcut|key|modifiers
    local language="$1" headings="$2" name="${1}"
    view menu "$program" "$language" | tr -d '\r' >"$scratch/menu-$name.txt"
    view shortcuts "$program" "$language" | tr -d '\r' >"$scratch/shortcuts-$name.txt"
    check "$language: the menu's headings with their access keys" \
        test "$(grep '^popup' "$scratch/menu-$name.txt" | cut -f2 | tr '\n' ' ')" = "$headings"
    local rows=0
    while IFS='|' read -r label shortcut key modifiers; do
        [ -n "$label" ] || continue
        rows=$((rows + 1))
        id="$(awk -F'\t' -v label="$label" -v shortcut="$shortcut" '$2 == label && $3 == shortcut { print $1 }' "$scratch/menu-$name.txt")"
        check "$language: the menu has \"$label\" showing ${shortcut:-no shortcut}" test -n "$id"
        if [ -n "$shortcut" ]; then
            check "$language: $shortcut is the shortcut of \"$label\"" grep -qx "$id $key $modifiers" "$scratch/shortcuts-$name.txt"
        fi
        eval "command_${key}=\$id"
    done
    check "$language: the menu has these $rows commands and no other" test "$(grep -vc '^popup' "$scratch/menu-$name.txt")" = "$rows"
    check "$language: the shortcut table has the menu's five shortcuts and no other" \
        test "$(wc -l <"$scratch/shortcuts-$name.txt")" = 5
}
menu_of 411 "ファイル(&F) 編集(&E) 表示(&V) ヘルプ(&H) " <<'EOF_MENU'
名前を付けて保存(&A)...|Ctrl+S|83|C
閉じる(&C)|Esc|27|
コピー(&C)|Ctrl+C|67|C
すべて選択(&A)|Ctrl+A|65|C
最新の情報に更新(&R)|F5|116|
バージョン情報(&A)...||about|
EOF_MENU
menu_of 409 "&File &Edit &View &Help " <<'EOF_MENU'
Save &As...|Ctrl+S|83|C
&Close|Esc|27|
&Copy|Ctrl+C|67|C
Select &All|Ctrl+A|65|C
&Refresh|F5|116|
&About VELK32 Environment Report...||about|
EOF_MENU

# The program's own icon, the first of its resources, which Explorer shows
# for the file: 32x32 and 16x16 in 16 colours.
check "the program's icon has a 32x32 and a 16x16 image in 16 colours, and loads" \
    test "$(view icons "$program" | tr -d '\r' | tr '\n' '|')" = "32x32 16 colours|16x16 16 colours|loads 1|"

# on_windows VERSION LOCALE UNICODE LANGUAGE -- under Windows VERSION (the
# prefix's own when empty) and LOCALE, the window is a Unicode one or not
# (UNICODE), has the title of LANGUAGE's block, no notice above the
# report, shows a lone report, and refreshes by F5 and by its menu command.
on_windows() {
    local version="$1" locale="$2" unicode="$3" language="$4" what="${1:-NT} under $2"
    with_windows "$version"
    export LC_ALL="$locale"
    start_viewer
    check "$what: the window is there, its edit control Unicode $unicode" \
        grep -qx "found unicode $unicode" <(tr -d '\r' <"$scratch/wait.txt")
    # The title comes from the string table of the block Windows chose, by
    # the rule that chooses the menu's (which another process cannot read
    # under Wine; the pictures show it).
    if [ "$language" = 411 ]; then title="VELK32 環境情報"; else title="VELK32 Environment Report"; fi
    check "$what: the title is the $language block's" test "$(view title | tr -d '\r')" = "$title"
    check "$what: nothing stands above the report" test "$(view notice | tr -d '\r')" = none
    view text >"$scratch/shown.u16"
    lone_report "$scratch/lone.txt"
    check "$what: the window shows a lone report, line by line" same_report "$scratch/shown.u16" "$scratch/lone.txt"
    check "$what: down to its last line, the date" \
        grep -Eq '^日付時刻     : *[0-9]+/' <(shown_lines "$scratch/shown.u16" | tail -n 1)

    # Every report has a date line of its own (to the millisecond), and a
    # refresh keeps the line the user scrolled to at the top.
    local before top
    for way in "key $F5" "command $command_116"; do
        before="$(date_line "$scratch/shown.u16")"
        top="$(view scroll 5 | tr -d '\r')"
        sleep 0.1
        view $way
        sleep 1
        view text >"$scratch/shown.u16"
        check "$what: $way brings a new report" test "$(date_line "$scratch/shown.u16")" != "$before"
        check "$what: $way keeps line $top at the top" test "$top" -gt 0 -a "$(view scroll | tr -d '\r')" = "$top"
        lone_report "$scratch/lone.txt"
        check "$what: which is a lone report too" same_report "$scratch/shown.u16" "$scratch/lone.txt"
    done

    view key "$ESC"
    check "$what: Esc closes the window" view closed
    check "$what: the program ends with status 0" test "$(viewer_exit)" = 0
    unset LC_ALL
}

on_windows "" C 1 409
on_windows "" en_US.UTF-8 1 409
on_windows "" ja_JP.UTF-8 1 411
on_windows "" ru_RU.UTF-8 1 409
on_windows winxp el_GR.UTF-8 1 409
on_windows win95 ja_JP.UTF-8 0 411

# The window opens wide enough for the report's longest line (the Windows
# line, or the feature flag table's), in English and in Japanese.
for locale in en_US.UTF-8 ja_JP.UTF-8; do
    with_windows ""
    LC_ALL="$locale" start_viewer
    check "under $locale the longest line fits in the window as it opens" test "$(view fits | tr -d '\r')" = fits
    view key "$ESC"
    view closed
done

# Windows 95 with a Western code page shows the report's Japanese as other
# signs: a notice above it says so, in the user's language, and that copy
# and save give the exact bytes. The report is still there.
with_windows win95
LC_ALL=en_US.UTF-8 start_viewer
check "Windows 95 under en_US: the window is an ANSI one" grep -qx "found unicode 0" <(tr -d '\r' <"$scratch/wait.txt")
check "Windows 95 under en_US: a notice says why the report cannot show right" \
    test "$(view notice | tr -d '\r')" = "This report is Japanese text (code page 932), which this Windows cannot display: its Japanese words show as other signs. Copy and Save As still give its exact bytes, which read right on a Japanese Windows or in an editor that opens Shift JIS text."
view text >"$scratch/shown.u16"
check "Windows 95 under en_US: the report's first line is shown beneath it" \
    grep -qxF "$VELK32_REPORT_VERSION_LINE" <(shown_lines "$scratch/shown.u16" | head -n 1)
view key "$ESC"
view closed
with_windows ""

# Help > About: the program's name, the version of its version resource and
# its license, in the user's language.
for locale in en_US.UTF-8 ja_JP.UTF-8; do
    LC_ALL="$locale" start_viewer
    view command "$command_about"
    view message | tr -d '\r' >"$scratch/about.txt"
    version="$(view version "$program" | tr -d '\r')"
    check "the version resource says $VELK32_VERSION" test "$version" = "$VELK32_VERSION"
    if [ "$locale" = ja_JP.UTF-8 ]; then
        expected="VELK32 環境情報 (VELKVIEW.exe)|バージョン $version||Copyright (C) 2026 VELK32 Project|MITライセンスの下で配布されています。|"
    else
        expected="VELK32 Environment Report (VELKVIEW.exe)|Version $version||Copyright (C) 2026 VELK32 Project|Distributed under the MIT License.|"
    fi
    check "under $locale About names the program, its resource's version and the license" \
        test "$(tr '\n' '|' <"$scratch/about.txt")" = "$expected"
    check "under $locale the window is still there after About" view wait
    view key "$ESC"
    view closed
done

# The manifest declares Windows 10: told the truth, the window's report says
# 10.00 where a program without one is told 6.2.
with_windows win10
start_viewer
view text >"$scratch/shown.u16"
check "under Windows 10 the window's report names version 10.00" \
    grep -q '^OSバージョン :.* ver\.10\.00\.' <(shown_lines "$scratch/shown.u16")
view key "$ESC"
view closed
with_windows ""

finish
