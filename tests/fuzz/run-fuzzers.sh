#!/usr/bin/env bash
# Runs the fuzz targets for a set time each, as many at once as there are
# cores (FUZZ_JOBS).
#   run-fuzzers.sh BUILD_FOLDER [SECONDS] [TARGET...]
# Without targets, every folder of tests/fuzz/corpus names one (its binary is
# BUILD_FOLDER/fuzz/fuzz_<target>). Each run starts from the committed corpus
# and regressions, which it only reads, and keeps what it learns in a
# temporary folder removed afterwards, so nothing is written into the
# repository. A finding (crash, failed check, leak, time-out, memory limit) is
# copied to BUILD_FOLDER/fuzz-findings/<target>/ and fails the run once every
# target has had its turn.
set -uo pipefail
cd "$(dirname "$0")/../.."

build=${1:?usage: run-fuzzers.sh BUILD_FOLDER [SECONDS] [TARGET...]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in tests/fuzz/corpus/*/; do
    targets+=("$(basename "$folder")")
  done
fi

# One target's run; prints its report, returns non-zero on a finding.
run_one() {
  local target=$1
  local binary="$build/fuzz/fuzz_$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz_$target: not built"
    return 1
  fi
  local work
  work=$(mktemp -d)
  mkdir -p "$work/corpus" "$work/findings" "$work/tmp"
  local inputs=("tests/fuzz/corpus/$target")
  [ -d "tests/fuzz/regressions/$target" ] && inputs+=("tests/fuzz/regressions/$target")

  # A 512 KiB stack: input nested deeply enough to exhaust the full-size
  # stack then already fails at a few KiB, a length the fuzzer tries.
  (
    ulimit -s 512
    TMPDIR="$work/tmp" exec "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/findings/" \
      "$work/corpus" "${inputs[@]}"
  ) >"$work/log" 2>&1
  local status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  echo "fuzz_$target: ${runs:-?} executions (time limit ${seconds} s), exit status $status"
  if [ $status -ne 0 ]; then
    tail -n 60 "$work/log"
    mkdir -p "$build/fuzz-findings/$target"
    cp "$work/findings/"* "$build/fuzz-findings/$target/" 2>/dev/null
    echo "fuzz_$target: finding kept in $build/fuzz-findings/$target/"
  fi
  rm -rf "$work"
  return $status
}

# The targets run side by side, one per core (FUZZ_JOBS), each for its full
# time; each one's report is printed whole once it ends.
jobs=${FUZZ_JOBS:-$(nproc)}
reports=$(mktemp -d)
running=0
for target in "${targets[@]}"; do
  if [ $running -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  ( run_one "$target" >"$reports/$target.log" 2>&1; echo $? >"$reports/$target.status"
    cat "$reports/$target.log" ) &
  running=$((running + 1))
done
wait
failed=()
for target in "${targets[@]}"; do
  [ "$(cat "$reports/$target.status" 2>/dev/null)" = 0 ] || failed+=("$target")
done
rm -rf "$reports"

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]}"
  exit 1
fi
echo "Fuzzing: no findings in ${#targets[@]} targets"
