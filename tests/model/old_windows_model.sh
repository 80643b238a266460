#!/bin/bash
# old_windows_model.sh MODEL -- the images end to end under the model of the
# old systems' rules (tests/fixtures/old_windows_rules.txt): MODEL is 95, 98,
# me or nt4, each in Wine's matching version mode, or none, the control run
# in the prefix's own. VELKBAT.exe redirected and on a console, every export
# through a client, and of VELKVIEW.exe what the rules change: the ANSI or
# wide window, a selection in the control's units, the save through the real
# dialog and its replace; then the system's variants (with Internet
# Explorer 3's common controls, in its 16-colour VGA mode, and a Western
# system without code page 932: the bytes on a console, the window's
# notice). A modelled run is compared with a run of the same
# images in the same version mode without the model: each difference is one
# the rules explain, worked out by hand in
# tests/fixtures/old_windows_report_changes.txt. What the model finds fails
# the run: a structure size refused, an import the system lacks, a function
# looked up that has no row for the system.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/../e2e/viewer_lib.sh"

model="$1"
changes="$(dirname "$RULES")/old_windows_report_changes.txt"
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

# modelled WHICH PROGRAM [ARGUMENT...] -- PROGRAM under the model (WHICH is
# "model") or without it ("plain"), in the same version mode; the variant
# is OLD_WINDOWS_VARIANT's.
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

# expected WHERE VARIANT < PLAIN -- the run without the model as the rows of
# the changes' table for this system (and VARIANT) make it: each line that
# begins as a row says replaced, taken away or changed in part, by the first
# such row, the variant's before the system's.
expected() {
    awk -v where="$1" -v model="$model" -v variant="$2" '
        function holds(systems,   colon, list, n, i, names) {
            colon = index(systems, ":")
            if (colon > 0) {
                if (substr(systems, 1, colon - 1) != variant) return 0
                systems = substr(systems, colon + 1)
            }
            n = split(systems, names, ",")
            for (i = 1; i <= n; i++) if (names[i] == model) return 1
            return 0
        }
        function trim(text) { gsub(/^ +| +$/, "", text); return text }
        FNR == NR {
            if ($0 ~ /^#/ || $0 !~ /\|/) next
            n = split($0, field, / \| /)
            if (n != 4 || trim(field[2]) != where || !holds(trim(field[1]))) next
            if (index(field[1], ":") > 0) {
                variants++
                variantBegins[variants] = trim(field[3]); variantBecomes[variants] = trim(field[4])
            } else {
                rows++
                systemBegins[rows] = trim(field[3]); systemBecomes[rows] = trim(field[4])
            }
            next
        }
        FNR == 1 {
            for (r = 1; r <= variants; r++) { begins[r] = variantBegins[r]; becomes[r] = variantBecomes[r] }
            for (r = 1; r <= rows; r++) { begins[variants + r] = systemBegins[r]; becomes[variants + r] = systemBecomes[r] }
            total = variants + rows
        }
        {
            for (r = 1; r <= total; r++) {
                if (index($0, begins[r]) != 1) continue
                if (becomes[r] == "-") next
                if (substr(becomes[r], 1, 1) == "~") {
                    split(substr(becomes[r], 2), part, "~")
                    sub(part[1], part[2])
                } else {
                    $0 = becomes[r]
                }
                break
            }
            print
        }' "$changes" -
}

# report_as_worked_out VARIANT -- VELKBAT.exe redirected under the model (of
# the variant, where one is given) and without it: status 0, strict code
# page 932, and the report the changes' rows make of the run without it.
report_as_worked_out() {
    local variant="$1" what="${1:+the $1 variant of }$model" status=0
    OLD_WINDOWS_VARIANT="$variant" modelled model "$(winepath_of "$BIN_DIR/VELKBAT.exe")" \
        >"$scratch/report.txt" 2>"$scratch/report.err" || status=$?
    check "$what: VELKBAT.exe ends with status 0 ($status)" test "$status" = 0
    check "$what: and says nothing on standard error" test ! -s "$scratch/report.err"
    check "$what: its report is strict code page 932" strict_cp932 "$scratch/report.txt"
    check "$what: it opens with the version line" grep -q "^$VELK32_REPORT_VERSION_LINE" "$scratch/report.txt"
    check "$what: and ends with the date line" grep -Eq '^日付時刻     : *[0-9]+/' \
        <(iconv -f CP932 -t UTF-8 "$scratch/report.txt" | tr -d '\r' | grep . | tail -n 1)
    if [ -n "$version" ]; then
        # The product line is for NT 6.0 and later alone.
        check "$what: no product line on $version" \
            bash -c '! iconv -f CP932 -t UTF-8 "$1" | grep -q "^製品名"' _ "$scratch/report.txt"
    fi
    modelled plain "$(winepath_of "$BIN_DIR/VELKBAT.exe")" >"$scratch/plain.txt"
    stable "$scratch/report.txt" | tr -d '\r' >"$scratch/report.stable"
    stable "$scratch/plain.txt" | tr -d '\r' | expected report "$variant" >"$scratch/expected.stable"
    check "$what: the report is the one worked out by hand from the run without the model" \
        diff "$scratch/expected.stable" "$scratch/report.stable"
    # The clock line moves by itself, but neither the timer's steps nor the
    # counter's frequency of an old system may move it: within 1 % of the
    # run without the model.
    check "$what: the clock reads as without the model, within 1 % ($(mhz "$scratch/report.txt") and $(mhz "$scratch/plain.txt") MHz)" \
        awk -v a="$(mhz "$scratch/report.txt")" -v b="$(mhz "$scratch/plain.txt")" \
        'BEGIN { exit !(a > 0 && b > 0 && a - b < b / 100 && b - a < b / 100) }'
}
mhz() { iconv -f CP932 -t UTF-8 "$1" | sed -n 's/^CPUクロック  :\([0-9.]*\) MHz.*/\1/p'; }

# on_console VARIANT -- VELKBAT.exe on a UTF-8 terminal whose console code
# page is not 932 (C.UTF-8, as a user of a Western system has it). NT's
# WriteConsoleW shows the Japanese right there where code page 932 is
# installed; the 95 line has only its stub and a Western NT no conversion
# from 932, so VELKBAT writes the code page 932 bytes, which that console
# cannot show as Japanese (a Japanese 95, whose console code page is 932,
# shows them right): its text in ASCII reads right all the same.
screen_text() { sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' "$1"; }
on_console() {
    local variant="$1" what="${1:+the $1 variant of }$model" status=0
    OLD_WINDOWS_VARIANT="$variant" LC_ALL=C.UTF-8 script -qec "$(printf '%q ' "$WINE_RUN" \
        "$BIN_DIR/model_launcher.exe" "$model" "$(winepath_of "$RULES")" "$(winepath_of "$log")" \
        "$(winepath_of "$BIN_DIR/VELKBAT.exe")")" "$scratch/typescript" >/dev/null || status=$?
    check "$what: on a console VELKBAT.exe ends with status 0 ($status)" test "$status" = 0
    screen_text "$scratch/typescript" >"$scratch/screen.txt"
    check "$what: the console's first line is the version line" grep -q "^$VELK32_REPORT_VERSION_LINE" "$scratch/screen.txt"
    for text in 'CPUID' 'AuthenticAMD\|GenuineIntel' 'MHz'; do
        check "$what: the console shows $text" grep -q "$text" "$scratch/screen.txt"
    done
    if [ "$nine_x" = 1 ] || [ "$variant" = western ]; then
        check "$what: the Japanese texts are the bytes of code page 932, which this console cannot show" \
            bash -c "! grep -qF '環境情報表示DLL' '$scratch/screen.txt'"
    else
        for text in '環境情報表示DLL' 'プロセッサ' 'ベンダーID' '使用者名' '日付時刻'; do
            check "$what: the console shows $text" grep -qF "$text" "$scratch/screen.txt"
        done
    fi
}

# ---- VELKBAT.exe ----------------------------------------------------------
report_as_worked_out ""
on_console ""
if [ "$nine_x" = 1 ]; then
    check "there WriteConsoleW is the stub of the 95 line" grep -q '^lookup VELKBAT.exe kernel32.dll!WriteConsoleW stub' "$log"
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
check "the exports answer as worked out by hand from the run without the model" \
    diff <(expected exports "" <"$scratch/exports.plain") "$scratch/exports.txt"

# ---- VELKVIEW.exe: what the rules change ----------------------------------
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
check "nothing stands above the report" test "$(view notice | tr -d '\r')" = none

# A selection of the second line, which holds the banner's kanji: the
# client selects characters (Wine's control counts them); the program reads
# the selection in the control's own units, bytes on the 95 line, and the
# clipboard gets the code page 932 bytes of the characters selected.
for range in "24 74" "40 46"; do
    read -r first last <<<"$range"
    view select "$first" "$last"
    view key "$KEY_C" ctrl
    step text >"$scratch/clip.txt"
    check "a selection of characters $first-$last copies their code page 932 bytes" \
        cmp -s "$scratch/clip.txt" \
        <(head -c $((last * 2)) "$scratch/shown.u16" | tail -c +$((first * 2 + 1)) | iconv -f UTF-16LE -t CP932)
done
view select 0 0

# The save: the dialog of the system's structure, then over the file saved
# a replace, which the 95 line does without MoveFileEx.
save_dir="$scratch/saved"
mkdir -p "$save_dir"
view key "$KEY_S" ctrl
view save "$(winepath_of "$save_dir/report.txt")" | tr -d '\r' >"$scratch/save.txt" || true
check "Ctrl+S opens the save dialog, which saves" test "$(cat "$scratch/save.txt")" = saved
sleep 0.5
check "the file holds the bytes of the report shown" \
    cmp -s "$save_dir/report.txt" <(iconv -f UTF-16LE -t CP932 "$scratch/shown.u16")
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
# The folder the dialog starts in, where a bare name lands: the documents
# folder where the system's shell names it (98, Me, and NT 5 without the
# model), else where the dialog starts by itself, the current folder, which
# is the program's (a bare 95 and NT 4.0 lack all three ways to name it).
documents="$("$WINE_RUN" winepath -u "$(view documents | tr -d '\r')" 2>/dev/null | tr -d '\r')"
bare="velkview-model-$model-$$.txt"
if tr -d '\r' <"$log" | grep -Eq '^lookup VELKVIEW.exe [^ ]*(SHGetFolderPath|SHGetSpecialFolderPath)[AW] (present|size)$' ||
    [ "$model" = none ]; then
    start_folder="$documents" other_folder="$program_dir"
else
    start_folder="$program_dir" other_folder="$documents"
fi
view key "$KEY_S" ctrl
view save "$bare" | tr -d '\r' >"$scratch/save.txt" || true
sleep 0.5
check "a bare name is saved in the folder the dialog starts in ($start_folder)" \
    cmp -s "$start_folder/$bare" <(iconv -f UTF-16LE -t CP932 "$scratch/shown.u16")
check "and nowhere else" test ! -e "$other_folder/$bare"
rm -f "$documents/$bare" "$program_dir/$bare"
# Typed keys need the window in front, which a message box that just closed
# may still be handing back.
view key "$ESC" || { sleep 1 && view key "$ESC"; } || true
view closed || true
status="$(viewer_exit)"
check "Esc closes the window and the program ends with status 0 ($status)" test "$status" = 0
unset LC_ALL

# ---- the variants ---------------------------------------------------------
if [ "$model" != none ]; then
    # Internet Explorer 3's common controls, which tell their version by
    # their file alone on 95 and NT 4.0 (98 and Me have their own).
    report_as_worked_out ie3
    report_as_worked_out vga
    # Without code page 932 the report is the same bytes: the names and
    # registry texts are read in ANSI, as the report's code page cannot be
    # made from Unicode there.
    report_as_worked_out western
    on_console western
    # The window: ANSI on either line, with the notice that the system
    # cannot show the report's Japanese, in the user's language.
    export OLD_WINDOWS_VARIANT=western LC_ALL=en_US.UTF-8
    launch_model_viewer "$program_dir"
    view wait >"$scratch/wait.txt" || true
    check "western: the window is an ANSI one" grep -qx "found unicode 0" <(tr -d '\r' <"$scratch/wait.txt")
    check "western: a notice says why the report cannot show right" \
        test "$(view notice | tr -d '\r')" = "This report is Japanese text (code page 932), which this Windows cannot display: its Japanese words show as other signs. Copy and Save As still give its exact bytes, which read right on a Japanese Windows or in an editor that opens Shift JIS text."
    # Save As gives the report's bytes there; a replace on NT with
    # MoveFileExA, which NT has whatever its code page.
    rm -f "$save_dir/report.txt"
    for attempt in first second; do
        view key "$KEY_S" ctrl
        view save "$(winepath_of "$save_dir/report.txt")" | tr -d '\r' >"$scratch/save.txt" || true
        check "western: the $attempt save saves" grep -Eqx 'saved|confirmed' "$scratch/save.txt"
        sleep 0.5
    done
    # The window shows the bytes as code page 1252 signs, which no converter
    # takes back alike: the file is compared with a report instead.
    model_report "$scratch/lone.txt"
    check "western: the file is a report in strict code page 932" strict_cp932 "$save_dir/report.txt"
    check "western: line by line the report of the system" \
        diff <(report_lines "$save_dir/report.txt" | steady) <(report_lines "$scratch/lone.txt" | steady)
    check "western: nothing else is left in the folder" test "$(ls -A "$save_dir")" = report.txt
    if [ "$nine_x" = 0 ]; then
        check "western: the ANSI window of NT replaces with MoveFileExA" \
            grep -q '^lookup VELKVIEW.exe kernel32.dll!MoveFileExA present' "$log"
    fi
    view key "$ESC" || { sleep 1 && view key "$ESC"; } || true
    view closed || true
    status="$(viewer_exit)"
    check "western: the program ends with status 0 ($status)" test "$status" = 0
    unset OLD_WINDOWS_VARIANT LC_ALL
fi

# ---- what the model found -------------------------------------------------
tr -d "\r" <"$log" >"$scratch/found.log"
sort "$scratch/found.log" | uniq -c | sed "s/^/log: /"
system_name="$model"
while read -r _ module function _; do
    fail "$module imports $function, which $system_name does not have: it would not load"
done < <(grep '^refuse ' "$scratch/found.log" | sort -u)
while read -r _ function size _; do
    fail "$function refuses the $size-byte structure on $system_name"
done < <(grep '^refused ' "$scratch/found.log" | sort -u)
while read -r _ kind function _; do
    fail "the rule $kind of $function cannot be applied"
done < <(grep '^norule ' "$scratch/found.log" | sort -u)
# Each function the images look up by name has a row for this system: the
# table must say what the system does with it.
while read -r _ module function _; do
    fail "$module looks up $function, which has no row for $system_name"
done < <(grep '^lookup .* none$' "$scratch/found.log" | sort -u)
if [ "$model" != none ]; then
    check "the model read its rules" grep -Eq "^model $model rules [1-9]" "$log"
else
    check "the control run has no model" test ! -s "$log"
fi
finish
