#!/bin/sh
# Runs each fuzz target of BUILD/fuzz for SECONDS from its seeds in fuzz/seeds/
# and its corpus in BUILD/corpus/ (what earlier runs found), with its
# dictionary. Prints the executions of each; on a crash or a broken invariant,
# the end of the log and where the input was kept, and fails.
#   scripts/fuzz.sh BUILD SECONDS TARGET...
set -e
build=$1
seconds=$2
shift 2
mkdir -p "$build/crashes"
failed=0
for t in "$@"; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    # The reader also starts from the catalog the program ships.
    [ "$t" = catalog ] && cp data/A/b "$corpus/demo"
    log="$build/fuzz-$t.log"
    if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
        -dict="fuzz/$t.dict" -artifact_prefix="$build/crashes/$t-" \
        "$corpus" "fuzz/seeds/$t" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$t: $runs executions in $seconds s, clean (log: $log)"
    else
        tail -n 40 "$log"
        echo "fuzz_$t: FAILED; the input is in $build/crashes/ (log: $log)"
        failed=1
    fi
done
exit $failed
