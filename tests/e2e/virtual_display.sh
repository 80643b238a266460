# A virtual X display for the Wine programs that need a desktop. Xvfb picks
# a free display number itself, so runs side by side never collide.
#   start_virtual_display WIDTHxHEIGHT FOLDER  starts it, keeps its process in
#                                              xvfb_pid and exports
#                                              WINE_RUN_DISPLAY
#   stop_virtual_display                       ends it, if one was started

start_virtual_display() {
    local size="$1" folder="$2" tries=0
    Xvfb -displayfd 8 -screen 0 "${size}x24" -nolisten tcp 8>"$folder/display" 2>/dev/null &
    xvfb_pid=$!
    until [ -s "$folder/display" ] || [ "$tries" -ge 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    export WINE_RUN_DISPLAY=":$(head -n 1 "$folder/display")"
}

stop_virtual_display() {
    [ -n "${xvfb_pid:-}" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
}

# claim_desktop -- takes one of the build tree's desktop prefixes
# (DESKTOP_PREFIXES-0 to -N, DESKTOP_SLOTS of them) for the rest of the
# script and exports it as WINE_RUN_PREFIX and DESKTOP_PREFIX: the one that
# CTest handed out as the resource "desktops", else the first one free.
# A prefix is held by a lock (flock) that a small process keeps until this
# script's process has gone, however it ends (its output not the pipe that
# told the script, which tail -f would leave when the pipe closes); while all
# are held it waits.
claim_desktop() {
    local slot line answer tries=0 slots=()
    if [[ ${CTEST_RESOURCE_GROUP_0_DESKTOPS:-} =~ id:([0-9]+) ]]; then
        slots+=("${BASH_REMATCH[1]}")
    fi
    for ((slot = 0; slot < DESKTOP_SLOTS; slot++)); do slots+=("$slot"); done
    until [ "$tries" -ge 1800 ]; do
        for slot in "${slots[@]}"; do
            exec {answer}< <(flock -n "$DESKTOP_PREFIXES-$slot.lock" \
                bash -c 'echo held; exec tail --pid="$1" -f /dev/null >/dev/null' _ "$$" 2>/dev/null)
            line=""
            read -r -u "$answer" line || true
            exec {answer}<&-
            if [ "$line" = held ]; then
                export DESKTOP_PREFIX="$DESKTOP_PREFIXES-$slot"
                export WINE_RUN_PREFIX="$DESKTOP_PREFIX"
                return 0
            fi
        done
        # Only when CTest was not given desktops.json: every desktop is
        # taken by another test of the run.
        sleep 0.5
        tries=$((tries + 1))
    done
    echo "FAIL: no desktop prefix came free in 15 minutes" >&2
    exit 1
}
