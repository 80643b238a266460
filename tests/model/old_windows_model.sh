#!/bin/bash
# old_windows_model.sh MODEL -- the images end to end under the model of the
# old systems' rules (tests/fixtures/old_windows_rules.txt): MODEL is 95, 98,
# me or nt4, each in Wine's matching version mode, or none, the control run
# in the prefix's own. VELKBAT.exe redirected and on a console, every export
# through a client, and VELKVIEW.exe's window, refresh, copy, save through
# the real dialog and failure messages. A modelled run is compared with a
# run of the same images in the same version mode without the model: each
# difference is one the rules explain, worked out below by hand.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/../e2e/viewer_lib.sh"

model="$1"
case "$model" in
    95) version=win95 ;;
    98) version=win98 ;;
    me) version=winme ;;
    nt4) version=nt40 ;;
    none) version="" ;;
    *) fail "no model $model"; finish ;;
esac
nine_x=0
case "$model" in 95 | 98 | me) nine_x=1 ;; esac

log="$scratch/model.log"
: >"$log"
client_dir="$scratch/client"
mkdir -p "$client_dir"
cp "$BIN_DIR/model_exports_client.exe" "$BIN_DIR/VELK32.dll" "$client_dir/"
failing_dir="$scratch/failing"
mkdir -p "$failing_dir"
cp "$BIN_DIR/VELKVIEW.exe" "$failing_dir/"
cp "$FAILING_VELK32" "$failing_dir/VELK32.dll"

# modelled WHICH PROGRAM [ARGUMENT...] -- PROGRAM under the model (WHICH is
# "model") or without it ("plain"), in the same version mode.
modelled() {
    local which="$1"
    shift
    "$WINE_RUN" "$BIN_DIR/model_launcher.exe" "$([ "$which" = model ] && echo "$model" || echo none)" \
        "$(winepath_of "$RULES")" "$(winepath_of "$log")" "$@"
}

model_cleanup() {
    "$WINE_RUN" --reg delete 'HKCU\Software\Wine\AppDefaults\model_exports_client.exe' /f >/dev/null 2>&1 || true
    viewer_cleanup
}
trap model_cleanup EXIT
with_windows "$version"
if [ -n "$version" ]; then
    "$WINE_RUN" --reg add 'HKCU\Software\Wine\AppDefaults\model_exports_client.exe' /v Version /d "$version" /f >/dev/null
fi

# ---- VELKBAT.exe, redirected ----------------------------------------------
status=0
modelled model "$(winepath_of "$BIN_DIR/VELKBAT.exe")" >"$scratch/report.txt" 2>"$scratch/report.err" || status=$?
check "VELKBAT.exe ends with status 0 ($status)" test "$status" = 0
check "and says nothing on standard error" test ! -s "$scratch/report.err"
check "its report is strict code page 932" strict_cp932 "$scratch/report.txt"
check "it opens with the version line" grep -q "^$VELK32_REPORT_VERSION_LINE" "$scratch/report.txt"
check "and ends with the date line" grep -Eq '^日付時刻     : *[0-9]+/' <(iconv -f CP932 -t UTF-8 "$scratch/report.txt" | tr -d '\r' | grep . | tail -n 1)
if [ -n "$version" ]; then
    # The product line is for NT 6.0 and later alone.
    check "no product line on $version" bash -c '! iconv -f CP932 -t UTF-8 "$1" | grep -q "^製品名"' _ "$scratch/report.txt"
fi
modelled plain "$(winepath_of "$BIN_DIR/VELKBAT.exe")" >"$scratch/plain.txt"

# The differences the rules make, worked out by hand. Windows 95 and NT 4.0
# have no DllGetVersion in their COMCTL32.DLL (4.00 and 4.70): the library
# then takes the common controls for 4.00, the version before the function.
# Nothing else in a report moves: the Unicode name and registry functions
# that the 95 line lacks fall back to their ANSI forms, which under this
# prefix's code page give the same texts, and the memory status without
# GlobalMemoryStatusEx is on lines that move by themselves anyway.
old_comctl32=0
case "$model" in 95 | nt4) old_comctl32=1 ;; esac
stable "$scratch/report.txt" | tr -d '\r' >"$scratch/report.stable"
stable "$scratch/plain.txt" | tr -d '\r' >"$scratch/plain.stable"
diff "$scratch/plain.stable" "$scratch/report.stable" | grep '^[<>]' >"$scratch/report.diff" || true
if [ "$old_comctl32" = 1 ]; then
    check "the report differs from the run without the model in the common controls' line alone, which reads 4.00" \
        test "$(grep -c . "$scratch/report.diff")" = 2 -a "$(grep '^>' "$scratch/report.diff")" = "> Comctl32.dll :ver.4.00" \
        -a "$(grep -c '^< Comctl32.dll :ver\.' "$scratch/report.diff")" = 1
else
    check "the report is the one of the run without the model" test ! -s "$scratch/report.diff"
fi
cat "$scratch/report.diff"
# The clock line moves by itself, but the timer's steps of an old system
# must not move it: within 1 % of the run without the model.
mhz() { iconv -f CP932 -t UTF-8 "$1" | sed -n 's/^CPUクロック  :\([0-9.]*\) MHz.*/\1/p'; }
check "the clock reads as without the model, within 1 % ($(mhz "$scratch/report.txt") and $(mhz "$scratch/plain.txt") MHz)" \
    awk -v a="$(mhz "$scratch/report.txt")" -v b="$(mhz "$scratch/plain.txt")" \
    'BEGIN { exit !(a > 0 && b > 0 && a - b < b / 100 && b - a < b / 100) }'

# ---- VELKBAT.exe on a console ---------------------------------------------
# A UTF-8 terminal whose console code page is not 932 (C.UTF-8, as a user of
# a Western system has it). NT's WriteConsoleW shows the Japanese right
# there; the 95 line has only its stub, so VELKBAT writes the code page 932
# bytes, which that console cannot show as Japanese (a Japanese 95, whose
# console code page is 932, shows them right): its text in ASCII reads
# right all the same.
screen_text() { sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' "$1"; }
status=0
LC_ALL=C.UTF-8 script -qec "$(printf '%q ' "$WINE_RUN" "$BIN_DIR/model_launcher.exe" "$model" \
    "$(winepath_of "$RULES")" "$(winepath_of "$log")" "$(winepath_of "$BIN_DIR/VELKBAT.exe")")" \
    "$scratch/typescript" >/dev/null || status=$?
check "on a console VELKBAT.exe ends with status 0 ($status)" test "$status" = 0
screen_text "$scratch/typescript" >"$scratch/screen.txt"
check "the console's first line is the version line" grep -q "^$VELK32_REPORT_VERSION_LINE" "$scratch/screen.txt"
for text in 'CPUID' 'AuthenticAMD\|GenuineIntel' 'MHz'; do
    check "the console shows $text" grep -q "$text" "$scratch/screen.txt"
done
if [ "$nine_x" = 1 ]; then
    check "there WriteConsoleW is the stub of the 95 line" grep -q '^lookup VELKBAT.exe kernel32.dll!WriteConsoleW stub' "$log"
    check "so the Japanese texts are the bytes of code page 932, which this console cannot show" \
        bash -c "! grep -qF '環境情報表示DLL' '$scratch/screen.txt'"
else
    for text in '環境情報表示DLL' 'プロセッサ' 'ベンダーID' '使用者名' '日付時刻'; do
        check "the console shows $text" grep -qF "$text" "$scratch/screen.txt"
    done
fi

# ---- every export ---------------------------------------------------------
(cd "$client_dir" && modelled model "$(winepath_of "$client_dir/model_exports_client.exe")" 'C:\windows\system32\shell32.dll') |
    tr -d '\r' >"$scratch/exports.txt"
(cd "$client_dir" && modelled plain "$(winepath_of "$client_dir/model_exports_client.exe")" 'C:\windows\system32\shell32.dll') |
    tr -d '\r' >"$scratch/exports.plain"
check "every export answered" test "$(grep -c "^velk32_" "$scratch/exports.txt")" = 12
check "the report is a block of its own, opening with the version line" \
    grep -qxF "velk32_GetEnvironment: a block, first line \"$VELK32_REPORT_VERSION_LINE\"" "$scratch/exports.txt"
check "the clock was measured" grep -qx 'velk32_GetProcessorClock: a clock' "$scratch/exports.txt"
check "the clipboard took the report" grep -qx 'velk32_CopyToClipboard: 1' "$scratch/exports.txt"
case "$model" in
    95) winver=400 platform=1 ;;
    98) winver=410 platform=1 ;;
    me) winver=490 platform=1 ;;
    nt4) winver=400 platform=2 ;;
    none) winver="" platform=2 ;;
esac
if [ -n "$winver" ]; then
    check "velk32_WinVer names the system: $winver" grep -qx "velk32_WinVer: $winver" "$scratch/exports.txt"
fi
check "velk32_GetPlatform names its line: $platform" grep -qx "velk32_GetPlatform: $platform" "$scratch/exports.txt"
diff "$scratch/exports.plain" "$scratch/exports.txt" | grep '^[<>]' >"$scratch/exports.diff" || true
cat "$scratch/exports.diff"
if [ "$old_comctl32" = 1 ]; then
    # Without DllGetVersion in either DLL: 4.00 taken for the common
    # controls, and 0, the answer for a DLL that cannot tell, for both.
    check "the exports differ in the DLL versions alone: the common controls 4.00, no version of either DLL" \
        test "$(grep '^>' "$scratch/exports.diff" | tr '\n' '|')" = "> velk32_GetComCtl32Ver: 400|> velk32_GetDllVersion COMCTL32.DLL: 0|> velk32_GetDllVersion C:\\windows\\system32\\shell32.dll: 0|"
else
    check "the exports answer as without the model" test ! -s "$scratch/exports.diff"
fi

# ---- VELKVIEW.exe ---------------------------------------------------------
# launch_model_viewer FOLDER -- VELKVIEW.exe of FOLDER under the model, in the
# background, its status in $scratch/viewer.status.
launch_model_viewer() {
    rm -f "$scratch/viewer.status"
    (
        exec 7>&- 9>&-
        cd "$1"
        status=0
        modelled model "$(winepath_of "$1/VELKVIEW.exe")" >/dev/null 2>&1 || status=$?
        echo "$status" >"$scratch/viewer.status"
    ) &
}
# A report of VELKBAT's under the model, as lone_report makes one.
model_report() {
    modelled model "$(winepath_of "$BIN_DIR/VELKBAT.exe")" | sed 's/\r\r$/\r/' | head -c -2 >"$1"
}
# The 95 line's windows are ANSI ones alone: its edit control shows the code
# page 932 bytes of the report as Japanese only under a Japanese ANSI code
# page, as on a Japanese Windows 95. NT gets the wide control under any.
unicode=1
if [ "$nine_x" = 1 ]; then
    unicode=0
    export LC_ALL=ja_JP.UTF-8
fi
launch_model_viewer "$program_dir"
view wait >"$scratch/wait.txt" || true
check "the window is there, its edit control Unicode $unicode" grep -qx "found unicode $unicode" <(tr -d '\r' <"$scratch/wait.txt")
view text >"$scratch/shown.u16"
model_report "$scratch/lone.txt"
check "the window shows a lone report, line by line" same_report "$scratch/shown.u16" "$scratch/lone.txt"
before="$(date_line "$scratch/shown.u16" || true)"
sleep 0.1
view key "$F5"
sleep 1
view text >"$scratch/shown.u16"
check "F5 brings a new report" test "$(date_line "$scratch/shown.u16" || true)" != "$before"
check "which is a lone report too" same_report "$scratch/shown.u16" "$scratch/lone.txt"

step put "earlier content"
view key "$KEY_C" ctrl
step text >"$scratch/clip.txt"
check "Ctrl+C puts a lone report on the clipboard" \
    diff <(report_lines "$scratch/clip.txt" | steady) <(report_lines "$scratch/lone.txt" | steady)

save_dir="$scratch/saved"
mkdir -p "$save_dir"
view key "$KEY_S" ctrl
view save "$(winepath_of "$save_dir/report.txt")" | tr -d '\r' >"$scratch/save.txt" || true
check "Ctrl+S opens the save dialog, which saves" test "$(cat "$scratch/save.txt")" = saved
sleep 0.5
check "the file holds the bytes of the report shown" \
    cmp -s "$save_dir/report.txt" <(iconv -f UTF-16LE -t CP932 "$scratch/shown.u16")
# Over the file saved: a replace, which the 95 line does without MoveFileEx.
view key "$F5"
sleep 1
view text >"$scratch/shown.u16"
view key "$KEY_S" ctrl
view save "$(winepath_of "$save_dir/report.txt")" | tr -d '\r' >"$scratch/save.txt" || true
check "a second save asks before it replaces the file" grep -qx confirmed "$scratch/save.txt"
sleep 0.5
check "and the file holds the bytes of the new report shown" \
    cmp -s "$save_dir/report.txt" <(iconv -f UTF-16LE -t CP932 "$scratch/shown.u16")
check "nothing else is left in the folder" test "$(ls -A "$save_dir")" = report.txt
if [ ! -s "$save_dir/report.txt" ]; then
    # What the program said instead.
    view message 2>/dev/null | tr -d '\r' || true
fi
grep '^refused' "$log" | sort | uniq -c || true
# Typed keys need the window in front, which a message box that just closed
# may still be handing back.
view key "$ESC" || { sleep 1 && view key "$ESC"; } || true
view closed || true
status="$(viewer_exit)"
check "Esc closes the window and the program ends with status 0 ($status)" test "$status" = 0

# Beside a VELK32.dll that makes no report, under a Japanese locale (the
# messages are in the user's language): the message box, status 1.
LC_ALL=ja_JP.UTF-8 VELK32_FAKE_REPORTS=0 launch_model_viewer "$failing_dir"
view message | tr -d '\r' >"$scratch/message.txt" || true
check "without a report a message box says so" \
    grep -qx '環境情報を作成できませんでした（メモリ不足）。' "$scratch/message.txt"
status="$(viewer_exit)"
check "and the program ends with status 1 ($status)" test "$status" = 1

# With one report and no more: a refresh that fails is a message box, the
# window stays, and a copy gives the report shown.
LC_ALL=ja_JP.UTF-8 VELK32_FAKE_REPORTS=1 launch_model_viewer "$failing_dir"
check "with one report the window comes" view wait
view key "$F5" || true
view message | tr -d '\r' >"$scratch/message.txt" || true
check "without a new report a message box says the one shown stays" \
    grep -qx '新しい環境情報を作成できませんでした（メモリ不足）。表示中の情報はそのままです。' "$scratch/message.txt"
step put "earlier content"
view key "$KEY_C" ctrl || { sleep 1 && view key "$KEY_C" ctrl; } || true
check "a copy gives the report shown" cmp -s <(step text) <(printf '%s\r\nfake report\r\n' "$VELK32_REPORT_VERSION_LINE")
view key "$ESC" || { sleep 1 && view key "$ESC"; } || true
view closed || true
status="$(viewer_exit)"
check "the program ends with status 0 ($status)" test "$status" = 0

# ---- the log --------------------------------------------------------------
check "no import of the images is missing on this system" bash -c "! grep '^refuse ' '$log'"
check "every rule of the model applied" bash -c "! grep '^norule ' '$log'"
# Each function the images look up by name has a row: the table must say
# what each old system does with it.
while read -r what module function verdict; do
    name="${function#*!}"
    check "the table has a row for $function, which $module looks up" \
        grep -Eq "^[^#][^ ]* +[a-z]+ +[^ ]+ +$name( |\$)" "$RULES"
done < <(grep '^lookup ' "$log" | sort -u)
if [ "$model" != none ]; then
    check "the model read its rules" grep -Eq "^model $model rules [1-9]" "$log"
else
    check "the control run has no model" test ! -s "$log"
fi
finish
