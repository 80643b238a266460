#!/bin/bash
# VELKVIEW.exe shows a lone report, its menu names each command with its
# shortcut, and the shortcuts refresh and close it: with the wide window
# functions on NT under code pages that are not 932, with the ANSI ones on
# Windows 95 under 932. Its manifest gets it the true Windows version.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/viewer_lib.sh"

# The menu, typed by hand: each command's label and the shortcut it shows,
# and the key the shortcut table must give it (code, C for Ctrl).
view menu "$(winepath_of "$program_dir/VELKVIEW.exe")" | tr -d '\r' >"$scratch/menu.txt"
view shortcuts "$(winepath_of "$program_dir/VELKVIEW.exe")" | tr -d '\r' >"$scratch/shortcuts.txt"
check "the menu's headings are Japanese with their access keys" \
    test "$(grep '^popup' "$scratch/menu.txt" | cut -f2 | tr '\n' ' ')" = "ファイル(&F) 編集(&E) 表示(&V) "
while IFS='|' read -r label shortcut key modifiers; do
    id="$(awk -F'\t' -v label="$label" -v shortcut="$shortcut" '$2 == label && $3 == shortcut { print $1 }' "$scratch/menu.txt")"
    check "the menu has \"$label\" showing $shortcut" test -n "$id"
    check "$shortcut is the shortcut of \"$label\"" grep -qx "$id $key $modifiers" "$scratch/shortcuts.txt"
    eval "command_${key}=\$id"
done <<'EOF_MENU'
名前を付けて保存(&A)...|Ctrl+S|83|C
閉じる(&C)|Esc|27|
コピー(&C)|Ctrl+C|67|C
最新の情報に更新(&R)|F5|116|
EOF_MENU
check "the menu has these four commands and no other" test "$(grep -vc '^popup' "$scratch/menu.txt")" = 4

# on_windows VERSION LOCALE UNICODE -- under Windows VERSION (the prefix's
# own when empty) and LOCALE, the window is a Unicode one or not (UNICODE),
# shows a lone report, and refreshes by F5 and by its menu command.
on_windows() {
    local version="$1" locale="$2" unicode="$3" what="${1:-NT} under $2"
    with_windows "$version"
    export LC_ALL="$locale"
    start_viewer
    check "$what: the window is there, its edit control Unicode $unicode" \
        grep -qx "found unicode $unicode" <(tr -d '\r' <"$scratch/wait.txt")
    view text >"$scratch/shown.u16"
    lone_report "$scratch/lone.txt"
    check "$what: the window shows a lone report, line by line" same_report "$scratch/shown.u16" "$scratch/lone.txt"
    check "$what: down to its last line, the date" \
        grep -Eq '^日付時刻     : *[0-9]+/' <(shown_lines "$scratch/shown.u16" | tail -n 1)

    # Every report has a date line of its own (to the millisecond).
    local before
    for way in "key $F5" "command $command_116"; do
        before="$(date_line "$scratch/shown.u16")"
        sleep 0.1
        view $way
        sleep 1
        view text >"$scratch/shown.u16"
        check "$what: $way brings a new report" test "$(date_line "$scratch/shown.u16")" != "$before"
        lone_report "$scratch/lone.txt"
        check "$what: which is a lone report too" same_report "$scratch/shown.u16" "$scratch/lone.txt"
    done

    view key "$ESC"
    check "$what: Esc closes the window" view closed
    check "$what: the program ends with status 0" test "$(viewer_exit)" = 0
    unset LC_ALL
}

on_windows "" C 1
on_windows "" ru_RU.UTF-8 1
on_windows winxp el_GR.UTF-8 1
on_windows win95 ja_JP.UTF-8 0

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
