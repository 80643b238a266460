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
