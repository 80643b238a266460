#!/bin/bash
# The three programs, the user tools and the programs that load the library
# run once with Windows' heap checking on, as a developer turns it on with
# gflags: every block carries a checked tail, every heap call validates the
# heap, a freed block is checked for later writes. A block written past its
# end, even by a byte that the heap's rounding would hide, makes Wine print
# "err:heap:..." (the ERR channel of the heap, the only one let through
# here); any such line fails the run. The paths that allocate: the report
# to a file, a pipe, a console and a stream that refuses it; the window's
# report, copy, refresh and save; the exports from several threads and from
# another DLL's load notification.
#
# heap_checked_runs.sh console|window: the programs without a window in a
# prefix of their own (HEAP_PREFIX) without a display, or VELKVIEW.exe on a
# desktop. The flags are set for these images' names only, and taken away
# again at the end (also when the script is killed: lib.sh's put_back_later).
part="${1:-}"
source "$(dirname "$0")/lib.sh"
# The images of each part; heap_overrun.exe shows that the checks are on.
case "$part" in
    console)
        images=(heap_overrun.exe VELKBAT.exe velk-record.exe velk-replay.exe cpuid_export_tests.exe
            version_resource_tests.exe report_threads.exe dllmain_deadlock.exe clipboard_client.exe
            processor_clock_client.exe version_client.exe)
        window_images=(VELKVIEW.exe)
        export WINE_RUN_PREFIX="$HEAP_PREFIX"
        trap '"$WINE_RUN" --stop; rm -rf "$scratch"' EXIT
        "$WINE_RUN" --init
        ;;
    window)
        images=(heap_overrun.exe VELKVIEW.exe)
        source "$(dirname "$0")/viewer_lib.sh"
        ;;
    *) fail "no part $part: console or window"; finish ;;
esac
options='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Image File Execution Options'
# FLG_HEAP_ENABLE_TAIL_CHECK, _FREE_CHECK, FLG_HEAP_VALIDATE_PARAMETERS, _ALL.
heap_flags=000000f0
off=() on=()
for image in "${images[@]}"; do
    off+=("[-$(reg_key "$options\\$image")]")
    on+=("[$(reg_key "$options\\$image")]" "\"GlobalFlag\"=dword:$heap_flags")
done
if [ "$part" = console ]; then
    # Every program of the product is among them (the DLL runs in all of them).
    for image in $PRODUCT_IMAGES; do
        case "$image" in
            *.exe) check "the product's $image runs heap-checked here" \
                bash -c 'for i in "${@:2}"; do [ "$i" = "$1" ] && exit 0; done; exit 1' _ "$image" \
                "${images[@]}" "${window_images[@]}" ;;
        esac
    done
    trap 'put_back; "$WINE_RUN" --stop; rm -rf "$scratch"' EXIT
else
    trap 'put_back; viewer_cleanup' EXIT
fi
put_back_later "${off[@]}"
check "the heap checks are set for the images" reg_import "${on[@]}"
export WINEDEBUG=-all,err+heap

logs="$scratch/logs"
mkdir -p "$logs"
# checked NAME STATUS OUTPUT COMMAND... -- runs COMMAND, its standard output
# into the file OUTPUT (closed for "closed"), its standard error into the
# log NAME, and checks that it ends with STATUS.
checked() {
    local name="$1" expected="$2" output="$3" status=0
    shift 3
    if [ "$output" = closed ]; then
        "$@" 2>>"$logs/$name.log" >&- || status=$?
    else
        "$@" 2>>"$logs/$name.log" >"$output" || status=$?
    fi
    check "$name: exit status $expected (its status: $status)" test "$status" -eq "$expected"
}
bin() { echo "$BIN_DIR/$1"; }

# The checks are on: a one-byte overrun that the heap's rounding hides is
# seen.
"$WINE_RUN" "$HEAP_OVERRUN" 2>"$scratch/overrun.log" >/dev/null || true
check "the heap check sees a program write one byte past a block" grep -q ':err:heap:' "$scratch/overrun.log"

if [ "$part" = console ]; then
    # VELKBAT.exe to a file, to a pipe whose reader leaves early, to streams that
    # refuse it (its message then goes to the log), and to a console.
    checked velkbat_file 0 "$scratch/report.txt" "$WINE_RUN" "$(bin VELKBAT.exe)"
    {
        status=0
        "$WINE_RUN" "$(bin VELKBAT.exe)" 2>>"$logs/velkbat_pipe.log" || status=$?
        echo "$status" >"$scratch/pipe.status"
    } | head -c 10 >/dev/null
    check "velkbat_pipe: exit status 0 (its status: $(cat "$scratch/pipe.status"))" test "$(cat "$scratch/pipe.status")" -eq 0
    checked velkbat_full 1 /dev/full "$WINE_RUN" "$(bin VELKBAT.exe)"
    checked velkbat_closed 1 closed "$WINE_RUN" "$(bin VELKBAT.exe)"
    status=0
    LANG=C.UTF-8 script -qec "\"$WINE_RUN\" \"$(bin VELKBAT.exe)\" 2>>\"$logs/velkbat_console.log\"" \
        "$scratch/typescript" >/dev/null || status=$?
    check "velkbat_console: exit status 0 (its status: $status)" test "$status" -eq 0

    # The user tools.
    checked velk_record 0 "$scratch/record.txt" "$WINE_RUN" "$(bin velk-record.exe)"
    checked velk_replay 0 /dev/null "$WINE_RUN" "$(bin velk-replay.exe)" "$(winepath_of "$scratch/record.txt")"

    # The programs that load the library: every export, several threads at once,
    # reports from another DLL's load notification, the clipboard.
    checked cpuid_export_tests 0 /dev/null "$WINE_RUN" "$(bin cpuid_export_tests.exe)"
    checked version_resource_tests 0 /dev/null "$WINE_RUN" "$(bin version_resource_tests.exe)"
    # One report thread beside the four that call the single-fact exports:
    # with eight threads making a report's Windows calls at once (the registry,
    # GetDC, the names), Wine 8's own heap checks now and then find "free block
    # overwritten" in the process heap, also for a program of only those calls
    # that never loads the library. Many reports at once are tested without the
    # heap checks by report_threads itself and reports_side_by_side_tests.
    checked report_threads 0 /dev/null "$WINE_RUN" "$(bin report_threads.exe)" 1 25 4
    checked dllmain_deadlock 0 /dev/null env VELK32_DEADLOCK_SECONDS=1 "$WINE_RUN" "$(bin dllmain_deadlock.exe)"
    checked version_client 0 /dev/null "$WINE_RUN" "$(bin version_client.exe)" --dll COMCTL32.DLL --dll nothing.dll
    checked processor_clock_client 0 /dev/null "$WINE_RUN" "$(bin processor_clock_client.exe)"
    checked clipboard_copy 0 /dev/null "$WINE_RUN" "$(bin clipboard_client.exe)" copy
    logs_made=14
else
    # VELKVIEW.exe from its folder: shown, refreshed, copied, saved, closed.
    (
        exec 7>&- 9>&-
        cd "$program_dir"
        status=0
        "$WINE_RUN" "$program_dir/VELKVIEW.exe" >/dev/null 2>>"$logs/velkview.log" || status=$?
        echo "$status" >"$scratch/viewer.status"
    ) &
    view wait >/dev/null
    view key "$F5" >/dev/null
    view key "$KEY_C" ctrl >/dev/null
    view key "$KEY_S" ctrl >/dev/null
    view save "$(winepath_of "$scratch/saved.txt")" >/dev/null
    sleep 0.5
    view key "$ESC" >/dev/null
    check "velkview: exit status 0 (its status: $(viewer_exit))" test "$(viewer_exit)" = 0
    check "velkview: the report was saved" test -s "$scratch/saved.txt"
    logs_made=1
fi

for log in "$logs"/*.log; do
    name="$(basename "$log" .log)"
    if grep -q ':err:heap:' "$log"; then
        fail "$name: the heap check found errors:"
        grep ':err:heap:' "$log" | sort | uniq -c | head -n 5 >&2
    else
        echo "ok: $name: no heap error"
    fi
done
check "every run left its log" test "$(find "$logs" -name '*.log' | wc -l)" -eq "$logs_made"
finish
