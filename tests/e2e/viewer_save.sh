#!/bin/bash
# VELKVIEW.exe's save command through the real save dialog, filled in and
# confirmed as a user does: the file holds exactly the bytes of the report
# shown (code page 932, CR LF, no NUL), also over a file that was there, and
# the same as a copy pastes; nothing else is written anywhere; the dialog
# starts in the documents folder; a target that cannot be replaced stays as
# it was, and a message box in the user's language says so.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/viewer_lib.sh"

save_dir="$scratch/saved"
mkdir -p "$save_dir"

# The registry as the program finds it, to compare with what it leaves. The
# shell's keys aside: there the standard dialog keeps the folders it saved
# in, as it does for every program that uses it. Wine's own volatile key of
# the system parameters aside too: it holds in the wineserver's memory what
# Windows holds in its own (the wide window, once started, has Wine fill
# it), and it is gone when the wineserver ends.
registry() {
    local key
    for key in HKCU 'HKLM\Software'; do
        rm -f "$scratch/export.reg"
        "$WINE_RUN" --reg export "$key" "$(winepath_of "$scratch/export.reg")" >/dev/null 2>&1
        iconv -f UTF-16LE -t UTF-8 "$scratch/export.reg" | tr -d '\r' |
            awk '/^\[/ { shell = index($0, "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer") == 1 }
                 /^\[/ { wine = index($0, "[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters") == 1 }
                 !shell && !wine'
    done
}

# saves_in VERSION LOCALE NAME -- saves twice to NAME: the second time over
# the first, after a refresh.
saves_in() {
    local what="${1:-NT} under $2" file="$save_dir/$3"
    with_windows "$1"
    export LC_ALL="$2"
    registry >"$scratch/registry.before"
    start_viewer
    for round in first second; do
        [ "$round" = first ] || view key "$F5"
        view text >"$scratch/shown.u16"
        view key "$KEY_S" ctrl
        view save "$(winepath_of "$file")" | tr -d '\r' >"$scratch/save.txt"
        if [ "$round" = first ]; then
            check "$what: no question over a new file" test "$(cat "$scratch/save.txt")" = saved
        else
            check "$what: the dialog asks before it replaces the file" grep -qx confirmed "$scratch/save.txt"
        fi
        sleep 0.5
        check "$what, $round save: the file holds the bytes of the report shown" \
            cmp -s "$file" <(iconv -f UTF-16LE -t CP932 "$scratch/shown.u16")
        lone_report "$scratch/lone.txt"
        check "$what, $round save: which is a lone report, line by line" \
            diff <(report_lines "$file" | steady) <(report_lines "$scratch/lone.txt" | steady)
        check "$what, $round save: every line ends with CR LF, the last one too, and no NUL follows" \
            test "$(tr -d '\0' <"$file" | wc -c)" = "$(wc -c <"$file")" -a \
            "$(grep -c $'\r$' "$file")" = "$(wc -l <"$file")" -a "$(tail -c 2 "$file" | hex)" = "0d 0a"
    done
    # What a copy pastes in an X program is what the save wrote.
    view key "$KEY_C" ctrl
    sleep 0.5
    check "$what: a copy pastes (xclip -o) the text of the file saved" \
        cmp -s <(DISPLAY="$WINE_RUN_DISPLAY" xclip -o -selection clipboard | tr -d '\r') <(report_lines "$file")
    view key "$ESC"
    view closed
    status="$(viewer_exit)"
    check "$what: the program ends with status 0 ($status)" test "$status" = 0
    registry >"$scratch/registry.after"
    check "$what: the registry is as it was" diff "$scratch/registry.before" "$scratch/registry.after"
    unset LC_ALL
}
saves_in "" C report-nt.txt
saves_in win95 ja_JP.UTF-8 report-95.txt
check "the saves wrote their two files and nothing else there" \
    test "$(ls -A "$save_dir" | tr '\n' ' ')" = "report-95.txt report-nt.txt "
check "nothing was written beside the program" \
    test "$(ls -A "$program_dir" | tr '\n' ' ')" = "VELK32.dll VELKVIEW.exe "
cp "$save_dir/report-nt.txt" "$scratch/report-nt.before"

# A dialog closed without a name is no failure: no message box follows,
# the window stays, and nothing is written.
start_viewer
view key "$KEY_S" ctrl
check "a cancelled save shows no message" test "$(view cancel | tr -d '\r')" = "no message"
check "and the window is still there" view wait
view key "$ESC"
view closed
check "a cancelled save wrote nothing" test "$(ls -A "$save_dir" | tr '\n' ' ')" = "report-95.txt report-nt.txt "

# A file that another program holds open: the dialog asks to replace it,
# the new report cannot take its place, and a message box says so; the
# file is as it was and nothing is left beside it. On NT (MoveFileEx) and
# on Windows 95 (the old file renamed aside first), in either language.
with_windows ""
while IFS='|' read -r version locale message; do
    what="${version:-NT} under $locale"
    with_windows "$version"
    locker="locker_${locale%%_*}${version}"
    background_client="$viewer_client" start_background "$locker" 9 lock "$(winepath_of "$save_dir/report-nt.txt")"
    check "$what: another program holds the file" grep -qx "locked 1" <(tr -d '\r' <"$scratch/$locker.out")
    LC_ALL="$locale" start_viewer
    view key "$KEY_S" ctrl
    check "$what: the dialog asks before it replaces the file" \
        grep -qx confirmed <(view save "$(winepath_of "$save_dir/report-nt.txt")" | tr -d '\r')
    view message | tr -d '\r' >"$scratch/message.txt"
    check "$what: a message box says the save failed" grep -qx "$message" "$scratch/message.txt"
    check "$what: the window is still there" view wait
    view key "$ESC"
    view closed
    status="$(viewer_exit)"
    check "$what: the program ends with status 0 ($status)" test "$status" = 0
    release_background "$locker" 9
    check "$what: the file held open is as it was" cmp -s "$save_dir/report-nt.txt" "$scratch/report-nt.before"
    check "$what: and nothing is left beside it" \
        test "$(ls -A "$save_dir" | tr '\n' ' ')" = "report-95.txt report-nt.txt "
done <<'EOF_LOCKED'
|ja_JP.UTF-8|ファイルに保存できませんでした。保存先とディスクの空きを確認してください。同じ名前のファイルがあった場合、そのファイルは元のままです。
|en_US.UTF-8|The report could not be saved. Check the folder and the free space on the disk. A file of that name that was there is as it was.
win95|ja_JP.UTF-8|ファイルに保存できませんでした。保存先とディスクの空きを確認してください。同じ名前のファイルがあった場合、そのファイルは元のままです。
EOF_LOCKED
with_windows ""

# A name without a folder lands in the user's documents folder, where the
# dialog starts (not the program's folder, nor the current one).
documents_windows="$(view documents | tr -d '\r')"
documents="$("$WINE_RUN" winepath -u "$documents_windows" 2>/dev/null | tr -d '\r')"
check "the prefix names a documents folder ($documents_windows)" test -d "$documents"
bare="velkview-documents-test-$$.txt"
start_viewer
view text >"$scratch/shown.u16"
view key "$KEY_S" ctrl
check "a bare name is saved" grep -qx saved <(view save "$bare" | tr -d '\r')
sleep 0.5
check "into the documents folder, the report shown" \
    cmp -s "$documents/$bare" <(iconv -f UTF-16LE -t CP932 "$scratch/shown.u16")
check "and not beside the program" test ! -e "$program_dir/$bare"
rm -f "$documents/$bare"
view key "$ESC"
view closed

finish
