#!/bin/bash
# run_bench.sh BUILD_DIR [--quick] [--output FILE]
# Runs the benchmarks of a finished build under Wine: the in-process
# benchmark (velk_bench.exe), then VELKBAT.exe and the floor program run
# alternately. Prints one table and writes it as Markdown to FILE (default
# BUILD_DIR/bench/bench-results.md). --quick runs a few of each, only to
# show that everything runs; its figures mean nothing. bench/README.md says
# what each row measures.
set -euo pipefail
build="$(cd "${1:?usage: run_bench.sh BUILD_DIR [--quick] [--output FILE]}" && pwd)"
shift
output="$build/bench/bench-results.md"
counts=(--reports 200 --clock-calls 200 --accuracy-calls 20 --scaling-runs 50 --thread-reports 10 --thread-rounds 5)
rounds=100
while [ $# -gt 0 ]; do
    case "$1" in
        --quick)
            counts=(--reports 3 --clock-calls 3 --accuracy-calls 2 --scaling-runs 2 --thread-reports 1 --thread-rounds 1)
            rounds=1
            ;;
        --output)
            output="${2:?run_bench.sh: --output needs a file}"
            shift
            ;;
        *) echo "run_bench.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift
done
wine_run="$build/wine-run.sh"
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rows="$work/rows.tsv"  # measure, figure, target, verdict

# The host's time-stamp rate as the kernel gives it: "cpu MHz" of
# /proc/cpuinfo, the median over the processors. Without it the benchmark
# has nothing to hold the clock against and leaves the accuracy rows out.
bench_args=("${counts[@]}")
mapfile -t mhz < <(awk -F': *' '/^cpu MHz/ { print $2 }' /proc/cpuinfo 2>/dev/null | sort -n)
if [ "${#mhz[@]}" -gt 0 ]; then
    bench_args+=(--reference-mhz "${mhz[$(((${#mhz[@]} - 1) / 2))]}")
fi
"$wine_run" "$bin/velk_bench.exe" "${bench_args[@]}" | tr -d '\r' >"$rows"

# Wall times in milliseconds, alternating A B A B ..., after one run of each
# that is not counted (it fills the caches). Output goes to a file, as when
# a batch file redirects it: under Wine a program writing to /dev/null pays
# for Wine's handling of a character device, which would be measured
# instead of the program.
wall_ms() {
    local start="$EPOCHREALTIME"
    "$wine_run" "$1" >"$work/output.txt"
    local end="$EPOCHREALTIME"
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
}
programs=("$bin/VELKBAT.exe" "$bin/velk_floor.exe")
for program in "${programs[@]}"; do wall_ms "$program" >/dev/null; done
for _ in $(seq "$rounds"); do
    for i in "${!programs[@]}"; do wall_ms "${programs[$i]}" >>"$work/wall$i.txt"; done
done

summary() {  # median, p95 (nearest rank) and minimum of a file of numbers
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        r = int((NR * 95 + 99) / 100)
        printf "%.1f %.1f %.1f\n", m, v[r], v[1] }'
}
read -r bat_median bat_p95 bat_min < <(summary "$work/wall0.txt")
read -r floor_median floor_p95 floor_min < <(summary "$work/wall1.txt")
{
    printf 'VELKBAT.exe: wall time, median / p95 / min\t%s / %s / %s ms\t\t\n' \
        "$bat_median" "$bat_p95" "$bat_min"
    printf 'floor program: wall time, median / p95 / min\t%s / %s / %s ms\t\t\n' \
        "$floor_median" "$floor_p95" "$floor_min"
    awk -v b="$bat_median" -v f="$floor_median" 'BEGIN {
        ratio = b / f
        printf "VELKBAT.exe / floor program: ratio of the medians\t%.3f (%+.1f ms)\twithin 1.05\t%s\n",
            ratio, b - f, ratio <= 1.05 ? "holds" : "missed" }'
} >>"$rows"

render() {  # render text|markdown: the rows as one table
    awk -F'\t' -v style="$1" '
    { n++; for (c = 1; c <= 4; c++) cell[n, c] = $c }
    END {
        heading[1] = "Measure"; heading[2] = "Figure"; heading[3] = "Target"; heading[4] = "Holds"
        if (style == "markdown") {
            print "| " heading[1] " | " heading[2] " | " heading[3] " | " heading[4] " |"
            print "|---|---|---|---|"
            for (r = 1; r <= n; r++) print "| " cell[r, 1] " | " cell[r, 2] " | " cell[r, 3] " | " cell[r, 4] " |"
            exit
        }
        for (c = 1; c <= 4; c++) {
            width[c] = length(heading[c])
            for (r = 1; r <= n; r++) if (length(cell[r, c]) > width[c]) width[c] = length(cell[r, c])
        }
        for (r = 0; r <= n; r++) {
            line = ""
            for (c = 1; c <= 4; c++) {
                text = r == 0 ? heading[c] : cell[r, c]
                line = line sprintf("%-" width[c] "s  ", text)
            }
            sub(/ +$/, "", line)
            print line
        }
    }' "$rows"
}

header="$(date -u '+%Y-%m-%d %H:%M UTC'); $(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null), \
$(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null); $(wine --version 2>/dev/null || echo wine)."
mkdir -p "$(dirname "$output")"
{
    printf '# VELK32 benchmarks\n\n%s\n\n' "$header"
    render markdown
} >"$output"
printf '%s\n\n' "$header"
render text
echo
echo "Markdown: $output"
