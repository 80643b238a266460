#!/bin/bash
# run_bench.sh BUILD_DIR [--quick] [--output FILE]
# Runs the benchmarks of a finished build under Wine: the in-process
# benchmark (velk_bench.exe), then VELKBAT.exe against the floor program,
# run alternately. Prints the table and writes it as Markdown to FILE
# (default BUILD_DIR/bench/bench-results.md). --quick runs a few of each,
# only to show that everything runs; its figures mean nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: run_bench.sh BUILD_DIR [--quick] [--output FILE]}" && pwd)"
shift
output="$build/bench/bench-results.md"
reports=200 clock_calls=200 accuracy_calls=20 scaling_reports=50 pairs=100
while [ $# -gt 0 ]; do
    case "$1" in
        --quick) reports=3 clock_calls=3 accuracy_calls=2 scaling_reports=2 pairs=1 ;;
        --output) output="$2"; shift ;;
        *) echo "run_bench.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift
done
wine_run="$build/wine-run.sh"
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rows="$work/rows.tsv"

# The host's time-stamp rate as the kernel gives it: "cpu MHz" of
# /proc/cpuinfo, the median over the processors.
reference_args=()
if mhz="$(awk -F': *' '/^cpu MHz/ { print $2 }' /proc/cpuinfo 2>/dev/null | sort -n)" && [ -n "$mhz" ]; then
    count="$(wc -l <<<"$mhz")"
    median="$(sed -n "$(((count + 1) / 2))p" <<<"$mhz")"
    low="$(head -n1 <<<"$mhz")" high="$(tail -n1 <<<"$mhz")"
    if [ "$low" = "$high" ]; then
        source="/proc/cpuinfo \"cpu MHz\", all $count processors"
    else
        source="/proc/cpuinfo \"cpu MHz\", median of $count processors ($low to $high)"
    fi
    reference_args=(--reference-mhz "$median" --reference-source "$source")
fi

"$wine_run" "$bin/velk_bench.exe" --reports "$reports" --clock-calls "$clock_calls" \
    --accuracy-calls "$accuracy_calls" --scaling-reports "$scaling_reports" "${reference_args[@]}" |
    tr -d '\r' >"$rows"

# Wall times in milliseconds, alternating A B C A B C ..., after one run of
# each that is not counted (it starts the wineserver and fills the caches).
# Output goes to a file, as when a batch file redirects it: under Wine a
# program writing to /dev/null pays for Wine's handling of a character
# device, which would be measured instead of the program.
wall_ms() {
    local start="$EPOCHREALTIME"
    "$wine_run" "$@" >"$work/output.txt"
    local end="$EPOCHREALTIME"
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
}
programs=("$bin/VELKBAT.exe" "$bin/velk_floor.exe" "$bin/velk_floor.exe screen")
for program in "${programs[@]}"; do wall_ms $program >/dev/null; done
for _ in $(seq "$pairs"); do
    for i in "${!programs[@]}"; do wall_ms ${programs[$i]} >>"$work/wall$i.txt"; done
done

summary() {  # median, p95 (nearest rank) and minimum of a file of numbers
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        r = int((NR * 95 + 99) / 100)
        printf "%.1f %.1f %.1f\n", m, v[r], v[1] }'
}
read -r bat_median bat_p95 bat_min < <(summary "$work/wall0.txt")
read -r floor_median floor_p95 floor_min < <(summary "$work/wall1.txt")
read -r screen_median screen_p95 screen_min < <(summary "$work/wall2.txt")
# The difference within each round of the alternation, VELKBAT.exe minus the
# floor: its quartiles show how much the start of a Wine process scatters.
read -r diff_low diff_median diff_high < <(paste "$work/wall0.txt" "$work/wall1.txt" |
    awk '{ print $1 - $2 }' | sort -n | awk '{ v[NR] = $1 } END {
        q = int((NR + 3) / 4); h = int((NR + 1) / 2); t = int((3 * NR + 3) / 4)
        printf "%.1f %.1f %.1f\n", v[q], v[h], v[t] }')
median_of() {  # the median of an in-process row "median / p95 / min ms", by its measure
    awk -F'\t' -v m="$1" '$1 == "row" && index($2, m) == 1 && $3 ~ /^[0-9.]+ \// {
        split($3, f, " / "); print f[1] }' "$rows"
}
whole="$(median_of "whole report")"
clock="$(median_of "time in the clock calls per report")"
awk -v runs="$pairs" -v bm="$bat_median" -v bp="$bat_p95" -v bn="$bat_min" \
    -v fm="$floor_median" -v fp="$floor_p95" -v fn="$floor_min" \
    -v sm="$screen_median" -v sp="$screen_p95" -v sn="$screen_min" -v whole="$whole" -v clock="$clock" \
    -v dl="$diff_low" -v dm="$diff_median" -v dh="$diff_high" 'BEGIN {
    OFS = "\t"
    print "section", "End to end under Wine: VELKBAT.exe against the floor program, " runs " runs each, alternating"
    print "row", "VELKBAT.exe wall time: median / p95 / min", bm " / " bp " / " bn " ms", "", ""
    print "row", "floor program (velk_floor.exe): median / p95 / min", fm " / " fp " / " fn " ms", "", ""
    ratio = bm / fm
    print "row", "ratio of the medians, VELKBAT.exe / floor", sprintf("%.3f (%+.1f ms)", ratio, bm - fm), "within 1.05",
        ratio <= 1.05 ? "holds" : "missed"
    print "row", "difference within a round, VELKBAT.exe - floor: median (quartiles)",
        sprintf("%+.1f ms (%+.1f to %+.1f)", dm, dl, dh), "", ""
    print "row", "floor that also takes the screen DC (velk_floor.exe screen): median / p95 / min",
        sm " / " sp " / " sn " ms", "", ""
    print "row", "ratio of the medians, VELKBAT.exe / floor with the screen DC",
        sprintf("%.3f (%+.1f ms)", bm / sm, bm - sm), "", ""
    print "note", "The floor program imports VELK32.dll and carries VELKBAT.exe'"'"'s manifest, so Windows starts both alike; it prints one line and builds no report."
    if (ratio > 1.05) {
        scatter = dh - dl > whole ? ": the start of a Wine process varies by more than the report costs" : ""
        report = clock == "" ? "" : sprintf(", and the clock line'"'"'s ten measurements take %s ms of a report (median): they are the line'"'"'s own, kept as they are", clock)
        print "note", sprintf("VELKBAT.exe adds %.1f ms to the floor, where its report takes %s ms in a process (whole report, above)%s; a floor that only takes and releases the screen'"'"'s device context, as the screen line must, adds %.1f ms by itself. Within a round the difference scatters from %+.1f to %+.1f ms (quartiles)%s.", bm - fm, whole, report, sm - fm, dl, dh, scatter)
    }
}' >>"$rows"

# The table, for the terminal and as Markdown.
render() {  # render text|markdown
    awk -F'\t' -v style="$1" '
    function flush(   i, w1, w2, w3) {
        if (n == 0 && notes == 0) return
        if (style == "markdown") {
            print "## " title "\n"
            print "| Measure | Figure | Target | Holds |"
            print "|---|---|---|---|"
            for (i = 1; i <= n; i++) print "| " m[i] " | " f[i] " | " t[i] " | " v[i] " |"
            if (notes) print ""
            for (i = 1; i <= notes; i++) print "- " note[i]
            print ""
        } else {
            # Only rows with a target line up their figures with the others.
            w1 = w2 = w3 = 0
            for (i = 1; i <= n; i++) {
                if (length(m[i]) > w1) w1 = length(m[i])
                if (t[i] != "" && length(f[i]) > w2) w2 = length(f[i])
                if (length(t[i]) > w3) w3 = length(t[i])
            }
            print title
            for (i = 1; i <= n; i++) {
                line = sprintf("  %-" w1 "s  %-" w2 "s  %-" w3 "s  %s", m[i], f[i], t[i], v[i])
                sub(/ +$/, "", line)
                print line
            }
            for (i = 1; i <= notes; i++) print "  note: " note[i]
            print ""
        }
        n = notes = 0
    }
    $1 == "section" { flush(); title = $2 }
    $1 == "row" { n++; m[n] = $2; f[n] = $3; t[n] = $4; v[n] = $5 }
    $1 == "note" { notes++; note[notes] = $2 }
    END { flush() }' "$rows"
}

header="$(date -u '+%Y-%m-%d %H:%M UTC'); $(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null), \
$(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null); $(wine --version 2>/dev/null || echo wine)."
mkdir -p "$(dirname "$output")"
printf '# VELK32 benchmarks\n\n%s\n\n' "$header" >"$output"
render markdown >>"$output"
printf '%s\n\n' "$header"
render text
echo "Markdown: $output"
