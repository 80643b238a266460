#!/bin/bash
# VELKVIEW.exe's copy command: with nothing selected, or all selected with
# Ctrl+A, the bytes of the report shown, as the library's export puts a
# report there (CF_TEXT, CF_LOCALE Japanese, and the Unicode text Windows
# derives from both); otherwise the selected bytes of it, the same way; a
# message box in the user's language when the clipboard is held.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/viewer_lib.sh"

# clipboard_is_japanese_text WHAT -- CF_TEXT with CF_LOCALE 0411 beside it,
# and CF_UNICODETEXT the text converted as code page 932; CF_TEXT is left in
# $scratch/clip.txt.
clipboard_is_japanese_text() {
    step text >"$scratch/clip.txt"
    step unicode >"$scratch/clip.u16"
    check "$1: CF_LOCALE is Japanese" grep -qx "locale 0411" <(step formats | tr -d '\r')
    check "$1: CF_UNICODETEXT is CF_TEXT converted as code page 932" \
        cmp -s "$scratch/clip.u16" <(as_unicode "$scratch/clip.txt")
}

# copies_in VERSION LOCALE -- the whole report, with nothing selected and
# with all of it selected by Ctrl+A.
copies_in() {
    local what="${1:-NT} under $2"
    with_windows "$1"
    export LC_ALL="$2"
    start_viewer
    # A moment, so that a new report would differ by its clock.
    sleep 1.2
    for way in "nothing selected" "Ctrl+A"; do
        step put "earlier content"
        if [ "$way" = Ctrl+A ]; then view key "$KEY_A" ctrl; fi
        view key "$KEY_C" ctrl
        clipboard_is_japanese_text "$what, Ctrl+C with $way"
        view text >"$scratch/shown.u16"
        check "$what, $way: CF_TEXT is the report shown, byte for byte" \
            cmp -s "$scratch/clip.txt" <(iconv -f UTF-16LE -t CP932 "$scratch/shown.u16")
        lone_report "$scratch/lone.txt"
        check "$what, $way: which is a lone report, line by line" \
            diff <(report_lines "$scratch/clip.txt" | steady) <(report_lines "$scratch/lone.txt" | steady)
        check "$what, $way: CF_TEXT ends with the date line and its CR LF" ends_with_date_line "$scratch/clip.txt"
    done
    view key "$ESC"
    view closed
    status="$(viewer_exit)"
    check "$what: the program ends with status 0 ($status)" test "$status" = 0
    unset LC_ALL
}
copies_in "" C
copies_in win95 ja_JP.UTF-8

# A selection in the wide control: positions count UTF-16 units, and the
# clipboard gets the code page 932 bytes of the characters selected. The
# second line holds the banner's kanji.
with_windows ""
start_viewer
view text >"$scratch/shown.u16"
for range in "24 74" "40 46" "0 5" "30 200"; do
    read -r first last <<<"$range"
    view select "$first" "$last"
    view key "$KEY_C" ctrl
    clipboard_is_japanese_text "selection $first-$last"
    check "selection $first-$last: CF_TEXT is the selected characters in code page 932" \
        cmp -s "$scratch/clip.txt" \
        <(head -c $((last * 2)) "$scratch/shown.u16" | tail -c +$((first * 2 + 1)) | iconv -f UTF-16LE -t CP932)
done
check "the selection holds Japanese characters" grep -q '環境情報' <(view select 40 46 && view key "$KEY_C" ctrl && step text | iconv -f CP932 -t UTF-8)

view key "$ESC"
view closed

# Held open by another program's window, the clipboard takes nothing: a
# message box says so in the user's language, and the clipboard keeps what
# it had.
while IFS='|' read -r locale message; do
    LC_ALL="$locale" start_viewer
    step put "earlier content"
    holder="holder_${locale%%_*}"
    start_background "$holder" 9 hold
    view select 0 0
    view key "$KEY_C" ctrl
    view message | tr -d '\r' >"$scratch/message.txt"
    check "$locale: a message box says the copy failed" grep -qx "$message" "$scratch/message.txt"
    release_background "$holder" 9
    check "$locale: the earlier content is unchanged" test "$(step text)" = "earlier content"
    check "$locale: the window is still there" view wait
    view key "$ESC"
    view closed
    status="$(viewer_exit)"
    check "$locale: the program ends with status 0 ($status)" test "$status" = 0
done <<'EOF_MESSAGES'
ja_JP.UTF-8|クリップボードにコピーできませんでした。ほかのプログラムが使用中か、メモリ不足です。
en_US.UTF-8|The report could not be copied to the clipboard: another program is using it, or memory is short.
EOF_MESSAGES

finish
