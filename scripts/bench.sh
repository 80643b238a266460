#!/bin/bash
# Installs what is missing, builds, and runs the benchmarks under Wine:
# prints their one table and writes it as Markdown to
# build/bench/bench-results.md (bench/README.md says what each row measures).
# --quick runs a few of each (to see that everything runs; the figures then
# mean nothing); --output FILE writes the Markdown elsewhere.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh" >/dev/null
"$build/wine-run.sh" --init
trap '"$build/wine-run.sh" --stop' EXIT
bash "$root/bench/run_bench.sh" "$build" "$@"
