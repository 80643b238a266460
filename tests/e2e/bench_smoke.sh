#!/bin/bash
# The benchmark runs end to end and prints every field of its table. A quick
# run, a few of each: no figure is judged here, only that it is there and
# has the shape of a measurement (speed is for scripts/bench.sh to measure).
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

# The figure of a row of the Markdown table, by its measure.
figure() { awk -F' [|] ' -v m="| $1" '$1 == m { print $2 }' "$markdown"; }
verdict() { awk -F' [|] ' -v m="| $1" '$1 == m { sub(/ [|]$/, "", $4); print $4 }' "$markdown"; }

ms='[0-9]+\.[0-9]+ / [0-9]+\.[0-9]+ / [0-9]+\.[0-9]+ ms'
later='not available yet \(needs .+\)'
cost='[0-9]+ bytes, [0-9]+ allocations, [0-9]+ bytes copied, [0-9]+\.[0-9]+ ms median'
rows=(
    "first report of the process|[0-9.]+ ms, of which the first GetDC [0-9.]+ ms"
    "whole report: median / p95 / min|$ms"
    "report without the clock: median / p95 / min|$ms"
    "step: processor sections (CPUID detail, cache and TLB, feature flags)|[0-9.]+ ms median"
    "step: resource lines (memory, screen, names, time)|[0-9.]+ ms median"
    "the steps' medians added up|[0-9.]+ ms"
    "CPUID executions per report|[0-9]+, [0-9.]+ us each: [0-9.]+ ms"
    "resource lines alone / right after a report's CPUID runs: median|[0-9.]+ / [0-9.]+ ms"
    "time in the clock calls per report: median / p95 / min|$ms|$later"
    "clock calls and passes per report|[0-9]+ calls, [0-9]+ passes median \([0-9]+ to [0-9]+\)|$later"
    "heap allocations per report|[0-9]+"
    "bytes copied by AppendText per report|[0-9]+ \([0-9]+ x the report's length\)"
    "report length|[0-9]+ bytes"
    "peak working set of the process|[0-9]+ KB \([0-9]+ KB before the first report\)"
    "time per call: median / p95 / min|$ms"
    "passes per call: median (min to max)|[0-9]+ \([0-9]+ to [0-9]+\); [0-9]+ of [0-9]+ calls ran all 20"
    "time per pass: median (the counter ticks of its waits alone)|[0-9.]+ ms \([0-9.]+ ms\)"
    "thread priority calls of one pass (a read, a raise, a restore)|[0-9.]+ ms"
    "start-up: the version capture of the load notification|[0-9.]+ ms"
    "shortest report (one Alpha processor: no processor sections)|$cost"
    "this machine's report|$cost"
    "longest report (every cache descriptor, two-column flag table)|$cost|$later"
    "text of 1 KB from 40-byte pieces|$cost"
    "text of 16 KB from 40-byte pieces|$cost"
    "VELKBAT.exe wall time: median / p95 / min|$ms"
    "floor program (velk_floor.exe): median / p95 / min|$ms"
    "ratio of the medians, VELKBAT.exe / floor|[0-9]+\.[0-9]+ \([-+][0-9.]+ ms\)"
    "difference within a round, VELKBAT.exe - floor: median (quartiles)|[-+][0-9.]+ ms \([-+][0-9.]+ to [-+][0-9.]+\)"
    "floor that also takes the screen DC (velk_floor.exe screen): median / p95 / min|$ms"
)
# The accuracy rows need the host's rate; /proc/cpuinfo has it on x86 Linux.
if grep -q '^cpu MHz' /proc/cpuinfo 2>/dev/null; then
    rows+=(
        "reference|[0-9]+\.[0-9]+ MHz, /proc/cpuinfo \"cpu MHz\", .+"
        "results: median (min to max)|[0-9.]+ MHz \([0-9.]+ to [0-9.]+\)"
        "relative error of the median|[-+][0-9]+\.[0-9]+ %"
        "spread (max - min) / median|[0-9]+\.[0-9]+ %"
        "one performance counter reading|[0-9]+ ns, [0-9.]+ counter ticks"
        "synchronisation waits already over at their first reading|[0-9]+ % of the windows"
        "these windows over whole microseconds, as the clock counts: error (one window: min to max)|[-+][0-9.]+ % \([0-9.]+ to [0-9.]+ MHz\)"
        "the same windows over their exact length: error (one window: min to max)|[-+][0-9.]+ % \([0-9.]+ to [0-9.]+ MHz\)"
        "window length in counter ticks|1000: [0-9]+ %, 1001: [0-9]+ %, 1002: [0-9]+ %, more: [0-9]+ % of [0-9]+ windows"
        "same calls, counter seen 100 times slower (10 ms windows): error / spread|[-+][0-9.]+ % / [0-9.]+ %"
    )
fi
for row in "${rows[@]}"; do
    measure="${row%%|*}"
    shape="${row#*|}"
    check "row '$measure' has a figure of the form $shape" grep -Eqx "$shape" <<<"$(figure "$measure")"
done
for measure in "whole report: median / p95 / min" "report without the clock: median / p95 / min" \
    "ratio of the medians, VELKBAT.exe / floor"; do
    check "row '$measure' says whether its target holds" grep -Eqx 'holds|missed' <<<"$(verdict "$measure")"
done
check "the printed table has the end-to-end ratio" grep -q 'ratio of the medians, VELKBAT.exe / floor' "$scratch/printed.txt"
check "the printed table names its Markdown file" grep -qx "Markdown: $markdown" "$scratch/printed.txt"

finish
