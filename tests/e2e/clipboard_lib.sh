# Helpers for the clipboard scripts: clipboard_client.exe steps, and clients
# that live in the background until released.
client="$BIN_DIR/clipboard_client.exe"

step() { "$WINE_RUN" "$client" "$@"; }  # step ARGS... -- one client run

# start_background NAME FD ARGS... -- runs the client (or the program that
# $background_client names) with ARGS, its standard input a pipe held open
# on FD, and waits for its first line of output in $scratch/NAME.out.
# Closing FD (release_background) lets it end.
start_background() {
    local name="$1" fd="$2"
    shift 2
    mkfifo "$scratch/$name.in"
    "$WINE_RUN" "${background_client:-$client}" "$@" <"$scratch/$name.in" >"$scratch/$name.out" &
    eval "${name}_pid=$!"
    eval "exec $fd>\"\$scratch/\$name.in\""
    local tries=0
    until [ -s "$scratch/$name.out" ] || [ "$tries" -ge 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
}

release_background() {  # release_background NAME FD
    eval "exec $2>&-"
    eval "wait \"\$${1}_pid\"" || true
}

# A Wine process lives throughout, so the wineserver, which keeps the
# clipboard's data, does not end between two steps of ours.
start_keeper() { start_background keeper 7 wait; }
stop_keeper() { release_background keeper 7; }

# A report file (code page 932) as the UTF-16LE text that converting it as
# code page 932 gives.
as_unicode() { iconv -f CP932 -t UTF-16LE "$1"; }

# The date line is the last line and ends with the report's only closing
# CR LF: the milliseconds' last digit, CR, LF.
ends_with_date_line() {
    local last
    last="$(iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | tail -n 1)"
    grep -Eq '^日付時刻     : *[0-9]+/[ 0-9]{2}/[ 0-9]{2}\((日|月|火|水|木|金|土)\) [ 0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}$' <<<"$last" &&
        grep -Eq ' 3[0-9] 0d 0a$' <<<"$(tail -c 3 "$1" | hex | sed 's/^/ /')"
}
