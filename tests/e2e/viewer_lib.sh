# Helpers for the window program's scripts: a virtual X display (Xvfb) and
# a desktop prefix of the script's own (claim_desktop), VELKVIEW.exe run from a folder of its
# own as a user runs it, and viewer_client.exe playing the user.
source "$(dirname "${BASH_SOURCE[0]}")/clipboard_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"

viewer_client="$BIN_DIR/viewer_client.exe"
view() { "$WINE_RUN" "$viewer_client" "$@"; }  # view ARGS... -- one client step

for tool in Xvfb iconv; do
    command -v "$tool" >/dev/null || { fail "$tool is missing: scripts/install-deps.sh installs it"; finish; }
done

claim_desktop
# The program's own folder: VELKVIEW.exe and VELK32.dll, nothing else.
program_dir="$scratch/program"
mkdir -p "$program_dir"
cp "$BIN_DIR/VELKVIEW.exe" "$BIN_DIR/VELK32.dll" "$program_dir/"

viewer_cleanup() {
    # Every Wine process first, the program among them if a check left it
    # running; the keeper then sees its input end.
    "$WINE_RUN" --stop
    stop_keeper
    "$WINE_RUN" --reg delete 'HKCU\Software\Wine\AppDefaults\VELKVIEW.exe' /f >/dev/null 2>&1 || true
    "$WINE_RUN" --reg delete 'HKCU\Software\Wine\AppDefaults\VELKBAT.exe' /f >/dev/null 2>&1 || true
    "$WINE_RUN" --stop
    stop_virtual_display
    rm -rf "$scratch"
}
trap viewer_cleanup EXIT
start_virtual_display 1280x1024 "$scratch"
"$WINE_RUN" --init
# Where no MS Gothic is installed, Wine's own texts (the menu, the title)
# find Japanese glyphs in the IPA font through this name, which its font
# links for the interface fonts name; the report's font is found by its
# character set.
"$WINE_RUN" --reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d IPAPGothic /f >/dev/null
start_keeper

# launch_viewer [VARIABLE=VALUE...] -- starts VELKVIEW.exe from its folder in
# the background, with the environment changes given; its exit status lands
# in $scratch/viewer.status. start_viewer also waits for its window.
launch_viewer() {
    rm -f "$scratch/viewer.status"
    (
        # Not the ends of the background clients' pipes: they end when the
        # script closes those.
        exec 7>&- 9>&-
        cd "$program_dir"
        status=0
        env "$@" "$WINE_RUN" "$program_dir/VELKVIEW.exe" >/dev/null 2>&1 || status=$?
        echo "$status" >"$scratch/viewer.status"
    ) &
    viewer_pid=$!
}
start_viewer() {
    launch_viewer "$@"
    view wait >"$scratch/wait.txt" || true
}

# viewer_exit -- waits up to 20 s for the program to end and prints its exit
# status. It polls: called as $(viewer_exit), it runs in a subshell, which
# cannot wait for the script's own children.
viewer_exit() {
    local tries=0
    until [ -s "$scratch/viewer.status" ] || [ "$tries" -ge 200 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    cat "$scratch/viewer.status" 2>/dev/null || echo "not ended"
}

# The keys of the shortcuts.
F5=116
ESC=27
KEY_A=65
KEY_C=67
KEY_S=83

# with_windows VERSION -- VELKVIEW.exe and VELKBAT.exe see VERSION (win95,
# winxp, ...), or the prefix's own without one.
with_windows() {
    local program
    for program in VELKVIEW.exe VELKBAT.exe; do
        if [ -n "${1:-}" ]; then
            "$WINE_RUN" --reg add "HKCU\\Software\\Wine\\AppDefaults\\$program" /v Version /d "$1" /f >/dev/null
        else
            "$WINE_RUN" --reg delete "HKCU\\Software\\Wine\\AppDefaults\\$program" /f >/dev/null 2>&1 || true
        fi
    done
}

# lone_report FILE -- a report of VELKBAT.exe's, which runs with the same
# manifest and display, in the code page 932 bytes of the library (its
# added newline and the CR of the text mode taken away).
lone_report() {
    "$WINE_RUN" "$BIN_DIR/VELKBAT.exe" | sed 's/\r\r$/\r/' | head -c -2 >"$1"
}

# The edit control's text as UTF-8 lines (LF), and a report file likewise.
shown_lines() { iconv -f UTF-16LE -t UTF-8 "$1" | tr -d '\r'; }
report_lines() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }
# The same without the lines that move between two reports.
moving='^CPUクロック|メモリ残|^スワップ残|^メモリ使用率|^日付時刻'
steady() { grep -Ev "$moving" || true; }

# same_report SHOWN REPORT -- the shown text (UTF-16LE) and a report (code
# page 932) have the same lines, less the moving ones; a diff when not.
same_report() {
    if diff <(shown_lines "$1" | steady) <(report_lines "$2" | steady) >"$scratch/diff"; then
        return 0
    fi
    cat "$scratch/diff" >&2
    return 1
}

# The date line of a shown text.
date_line() { shown_lines "$1" | grep '^日付時刻'; }
