#!/bin/bash
# The report's resource lines, printed by VELKBAT.exe under Wine, agree with
# what Windows tells a program of ours in the same run and with the host.
source "$(dirname "$0")/lib.sh"

facts() { "$WINE_RUN" "$BIN_DIR/resource_facts.exe" | tr -d '\r'; }
fact() { sed -n "s/^$2=//p" "$scratch/$1"; }  # fact before|after NAME
line() { grep -m1 "^$1" "$scratch/report" || true; }
group() { sed -e ':a' -e 's/\B[0-9]\{3\}\>/,&/' -e 'ta'; }  # 1234567 -> 1,234,567
within() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }        # within VALUE LOW HIGH

facts >"$scratch/before"
# The report alone, in UTF-8, without VELKBAT's added newline.
"$WINE_RUN" "$BIN_DIR/VELKBAT.exe" | tr -d '\r' | head -c -1 | iconv -f CP932 -t UTF-8 >"$scratch/report"
facts >"$scratch/after"

check "the last lines are the resource block in order" \
    test "$(tail -n 9 "$scratch/report" | cut -d: -f1 | tr '\n' '|')" = \
    "物理メモリ残 |スワップ残   |仮想メモリ残 |メモリ使用率 |画面         |マシン名     |使用者名     ||日付時刻     |"

# check_memory_line LABEL FACT: the line's exact layout from its own
# figures, the total equal to what GlobalMemoryStatusEx says and the
# available count near it (memory moves while tests run beside us).
memory_pattern='^[^:]+:( *)([0-9,]+) /( *)([0-9,]+) バイト\( *([0-9]+)/ *([0-9]+)MB\)$'
check_memory_line() {
    local label="$1" name="$2" text
    text="$(line "$label")"
    if ! [[ "$text" =~ $memory_pattern ]]; then
        fail "$label: the memory line's layout: '$text'"
        return
    fi
    local available="${BASH_REMATCH[2]//,/}" total="${BASH_REMATCH[4]//,/}"
    local layout
    layout="$(printf '%s:%14s /%14s バイト(%5u/%5uMB)' "$label" "$(group <<<"$available")" \
        "$(group <<<"$total")" $((available >> 20)) $((total >> 20)))"
    check "$label: grouped in 14 places, MB rounded down" test "$text" = "$layout"
    check "$label: total is GlobalMemoryStatusEx's" \
        test "$total" = "$(fact before "${name}_total")" -a "$total" = "$(fact after "${name}_total")"
    local before after slack=$((total / 10))
    before="$(fact before "${name}_available")"
    after="$(fact after "${name}_available")"
    check "$label: available within a tenth of the total of what the client saw" \
        within "$available" $(((before < after ? before : after) - slack)) \
        $(((before > after ? before : after) + slack))
}
check_memory_line "物理メモリ残 " physical
check_memory_line "スワップ残   " pagefile
check_memory_line "仮想メモリ残 " virtual

# Wine counts the host's memory in pages, so allow a little below MemTotal.
mem_total=$(($(sed -n 's/^MemTotal: *\([0-9]*\) kB$/\1/p' /proc/meminfo) * 1024))
physical_total="$(line "物理メモリ残 " | sed -E 's/^[^:]+: *[0-9,]+ \/ *([0-9,]+) .*/\1/; s/,//g')"
check "total physical memory is the host's MemTotal ($mem_total)" \
    within "$physical_total" $((mem_total - 1048576)) "$mem_total"

load_line="$(line "メモリ使用率 ")"
load="$(sed -E 's/^[^:]+: *([0-9]+)%$/\1/' <<<"$load_line")"
check "memory load padded to three places: '$load_line'" \
    test "$load_line" = "$(printf 'メモリ使用率 :%3d%%' "$load")"
check "memory load near the client's" \
    within "$load" $(($(fact before memory_load) - 10)) $(($(fact after memory_load) + 10))

check "screen line shows the screen and work area Windows reports" \
    test "$(line "画面")" = "画面         :$(fact before screen) [ 作業領域 $(fact before work_area) ]"
check "machine name line is GetComputerNameA's" \
    test "$(line "マシン名")" = "マシン名     :$(fact before computer_name)"
check "user name line is GetUserNameA's" \
    test "$(line "使用者名")" = "使用者名     :$(fact before user_name)"

date_pattern='^日付時刻     : *([0-9]+)/ ?([0-9]+)/ ?([0-9]+)\((.+)\) +([0-9]+):([0-9]{2}):([0-9]{2})\.[0-9]{3}$'
date_line="$(line "日付時刻")"
if [[ "$date_line" =~ $date_pattern ]]; then
    shown="${BASH_REMATCH[1]}-${BASH_REMATCH[2]}-${BASH_REMATCH[3]} ${BASH_REMATCH[5]}:${BASH_REMATCH[6]}:${BASH_REMATCH[7]}"
    weekdays=(日 月 火 水 木 金 土)
    check "the weekday belongs to the date" \
        test "${BASH_REMATCH[4]}" = "${weekdays[$(date -d "$shown" +%w)]}"
    shown_seconds="$(date -d "$shown" +%s)"
    check "the date line is within a minute of the client's clock" \
        within "$shown_seconds" $(($(date -d "$(fact before local_time)" +%s) - 60)) \
        $(($(date -d "$(fact after local_time)" +%s) + 60))
else
    fail "the date line parses: '$date_line'"
fi

finish
