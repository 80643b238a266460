#!/bin/bash
# The benchmark runs end to end and prints its one table, every row a
# measured figure. A quick run, a few of each: no figure is judged here, only
# that each row is one we expect and holds numbers of its shape, never words
# in their place (speed is for scripts/bench.sh to measure).
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(dirname "$BIN_DIR")"
markdown="$scratch/bench.md"

if bash "$root/bench/run_bench.sh" "$build" --quick --output "$markdown" >"$scratch/printed.txt" 2>"$scratch/errors.txt"; then
    echo "ok: the runner finishes"
else
    fail "the runner failed: $(cat "$scratch/errors.txt")"
fi
check "the runner writes nothing on standard error" test ! -s "$scratch/errors.txt"
check "the Markdown file has the table's header" grep -qx '| Measure | Figure | Target | Holds |' "$markdown"
check "the Markdown file has one table" test "$(grep -cx '|---|---|---|---|' "$markdown")" = 1

# The rows we expect, each with the shape of its figure; the ones with a
# target also say whether it holds.
number='[0-9]+\.[0-9]+'
times="$number / $number / $number ms"
cost="[0-9]+ bytes: $number ms median, [0-9]+ bytes copied in [0-9]+ allocations"
declare -A shape=(
    ["report: whole, median / p95 / min"]="$times"
    ["report without the clock: median / p95 / min"]="$times"
    ["clock: one call, median / p95 / min"]="$times"
    ["clock: passes per call, median (min to max)"]="[0-9]+ \([0-9]+ to [0-9]+\)"
    ["text builder: the report, clock kept out"]="$cost"
    ["VELKBAT.exe: wall time, median / p95 / min"]="$times"
    ["floor program: wall time, median / p95 / min"]="$times"
    ["VELKBAT.exe / floor program: ratio of the medians"]="$number \([-+]$number ms\)"
    ["CPUID executions per report: this processor"]="[0-9]+ \([0-9]+ of leaf 2, [0-9]+ subleaves\)"
    ["CPUID executions per report: a dump of 255 leaf-2 sets and an endless leaf 4"]="[0-9]+ \([0-9]+ of leaf 2, [0-9]+ subleaves\)"
)
for step in "header and system information" "CPUID snapshot and naming" "processor line" "CPUID sections" \
    "Windows version line" "shell component lines" "resource lines" "hand-off into the global block"; do
    shape["step without the clock: $step"]="$number ms median"
done
for threads in 4 8; do
    shape["reports on $threads threads / on 1 thread"]="$number \($number ms against $number ms for [0-9]+ reports a thread; [0-9]+ processors\)"
done
shape["report without the clock / the same Windows calls made bare"]="$number \($number ms against $number ms, medians\)"
for kilobytes in 1 2 4 8 16; do
    shape["text builder: $kilobytes KB from 40-byte pieces"]="$cost"
done
targeted=("report: whole, median / p95 / min" "report without the clock: median / p95 / min"
    "VELKBAT.exe / floor program: ratio of the medians" "CPUID executions per report: this processor"
    "CPUID executions per report: a dump of 255 leaf-2 sets and an endless leaf 4"
    "report without the clock / the same Windows calls made bare")
# The clock line rows need a time-stamp counter, which every x86 host here has.
shape["clock lines on 4 and 8 threads: worst distance from the 1-thread median"]="$number % \([0-9]+ of [0-9]+ lines beyond 0\.1 % against $number MHz; worst 1-thread line $number %\)"
targeted+=("clock lines on 4 and 8 threads: worst distance from the 1-thread median")
# The accuracy rows need the host's rate; /proc/cpuinfo has it on x86 Linux.
if grep -q '^cpu MHz' /proc/cpuinfo 2>/dev/null; then
    shape["clock: error of the median against the host's rate"]="[-+]$number % \($number MHz against $number MHz\)"
    shape["clock: spread, (max - min) / median"]="$number % \($number to $number MHz\)"
    targeted+=("clock: error of the median against the host's rate" "clock: spread, (max - min) / median")
fi

# The table's rows as measure, figure, target and verdict, tab-separated.
awk -F'|' 'NR > 1 && /^\|/ && !/^\|---/ && $2 != " Measure " {
    for (i = 2; i <= 5; i++) { gsub(/^ +| +$/, "", $i) }
    print $2 "\t" $3 "\t" $4 "\t" $5 }' "$markdown" >"$scratch/rows.tsv"
declare -A seen=() verdict=()
while IFS=$'\t' read -r measure figure target holds; do
    seen["$measure"]=1
    verdict["$measure"]="$holds"
    if [ -z "${shape[$measure]+set}" ]; then
        fail "row '$measure' ($figure) is not one of the benchmark's rows"
        continue
    fi
    check "row '$measure' has a figure of the form ${shape[$measure]}" grep -Eqx "${shape[$measure]}" <<<"$figure"
done <"$scratch/rows.tsv"
mapfile -t expected < <(printf '%s\n' "${!shape[@]}" | sort)
for measure in "${expected[@]}"; do
    check "the table has the row '$measure'" test -n "${seen[$measure]:-}"
done
for measure in "${targeted[@]}"; do
    check "row '$measure' says whether its target holds" grep -Eqx 'holds|missed' <<<"${verdict[$measure]:-}"
done
check "the printed table has the end-to-end ratio" \
    grep -q '^VELKBAT.exe / floor program: ratio of the medians  *[0-9]' "$scratch/printed.txt"
check "the printed table names its Markdown file" grep -qx "Markdown: $markdown" "$scratch/printed.txt"

finish
