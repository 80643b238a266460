#!/bin/bash
# The clipboard on a desktop: a virtual X display (Xvfb) and a Wine prefix
# of its own (claim_desktop). Here a program can hold the clipboard open
# with a window, X applications paste what Wine holds, and the ANSI code
# page can change without touching the shared prefix.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clipboard_lib.sh"
source "$(dirname "$0")/virtual_display.sh"

for tool in Xvfb xclip; do
    command -v "$tool" >/dev/null || { fail "$tool is missing: scripts/install-deps.sh installs it"; finish; }
done

claim_desktop
width=1280
height=1024
cleanup() {
    stop_keeper
    "$WINE_RUN" --stop
    stop_virtual_display
    rm -rf "$scratch"
}
trap cleanup EXIT
start_virtual_display "${width}x${height}" "$scratch"
export DISPLAY="$WINE_RUN_DISPLAY"  # for xclip
"$WINE_RUN" --init
start_keeper

# The report shows the X screen.
step report >"$scratch/report.txt"
check "the screen line shows the X screen and its work area" \
    grep -Eq "^画面         :${width}x${height} \([0-9]+bpp\) \[ 作業領域 \(0,0\)-\(${width},${height}\) \]$" \
    <(iconv -f CP932 -t UTF-8 "$scratch/report.txt" | tr -d '\r')

# The paste is right whatever the ANSI code page of the copying and the
# reading program.
for row in "1252 C" "1251 ru_RU.UTF-8" "1253 el_GR.UTF-8" "932 ja_JP.UTF-8"; do
    read -r codepage locale <<<"$row"
    (
        export LC_ALL="$locale"
        check "code page $codepage: Wine runs with it" test "$(step acp | tr -d '\r')" = "$codepage"
        check "code page $codepage: velk32_CopyToClipboard returns 1" test "$(step copy | tr -d '\r')" = 1
        step text >"$scratch/clip.txt"
        step unicode >"$scratch/clip.u16"
        check "code page $codepage: CF_TEXT ends with the date line" ends_with_date_line "$scratch/clip.txt"
        check "code page $codepage: CF_UNICODETEXT is the text converted as code page 932" \
            cmp -s "$scratch/clip.u16" <(as_unicode "$scratch/clip.txt")
        finish
    ) || fail "code page $codepage"
done

# One real paste in another application: xclip reads the X clipboard, which
# Wine fills from its CF_UNICODETEXT (line breaks as LF).
check "velk32_CopyToClipboard returns 1 on the desktop" test "$(step copy | tr -d '\r')" = 1
step text >"$scratch/clip.txt"
timeout 20 xclip -o -selection clipboard >"$scratch/pasted.txt" || true
check "xclip pastes the report as UTF-8" \
    cmp -s "$scratch/pasted.txt" <(iconv -f CP932 -t UTF-8 "$scratch/clip.txt" | sed 's/\r$//')
check "the pasted report ends with the date line" \
    grep -q '^日付時刻' <(tail -n 1 "$scratch/pasted.txt")

# A program that holds the clipboard open with a window of its own: the
# call returns 0 and the clipboard keeps what it had.
step put "earlier content"
start_background holder 9 hold
check "the holder has the clipboard open" grep -qx "held 1" <(tr -d '\r' <"$scratch/holder.out")
check "velk32_CopyToClipboard returns 0 while it is held" test "$(step copy | tr -d '\r')" = 0
release_background holder 9
check "the earlier content is unchanged" test "$(step text)" = "earlier content"
check "so are its other formats" grep -qx "VELK32 test marker" <(step formats | tr -d '\r')
check "once released, the clipboard takes the report" test "$(step copy | tr -d '\r')" = 1

# The caller's own thread holds the clipboard open, without a window (as
# OpenClipboard(NULL) leaves it, also after EmptyClipboard) or with one: the
# call returns 0 and leaves it open and as it was, so the caller's own
# CloseClipboard still closes it.
for own in "null:earlier content" "window:earlier content" "null empty:(none)"; do
    how="${own%%:*}" text="${own#*:}"
    step put "earlier content"
    step own $how | tr -d '\r' >"$scratch/own.out"
    check "own clipboard ($how): velk32_CopyToClipboard returns 0" grep -qx "copy 0" "$scratch/own.out"
    check "own clipboard ($how): still open, CF_TEXT reads $text" grep -qxF "text $text" "$scratch/own.out"
    check "own clipboard ($how): the caller's CloseClipboard succeeds" grep -qx "closed 1" "$scratch/own.out"
done
step put "earlier content"
step own null >/dev/null
check "own clipboard: once the caller closed it, it holds what it held" test "$(step text)" = "earlier content"

finish
