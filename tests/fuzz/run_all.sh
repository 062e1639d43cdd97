#!/usr/bin/env bash
# Runs every fuzzer of a build tree configured with -DMVX_FUZZ=ON for SECONDS
# each, under ASan + UBSan, on a scratch copy of its seed corpus (the committed
# corpus never grows). Fails on any finding and prints the reproducer's path;
# replay it with: BUILD_DIR/tests/fuzz/fuzz_<name> REPRODUCER
#
#   tests/fuzz/run_all.sh BUILD_DIR SECONDS
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2

# Longest input per fuzzer: a few records or answers more than the seeds.
max_len() {
  case $1 in
    number_entry | key_decoder) echo 256 ;;
    numtext) echo 64 ;;
    frequency_file) echo 512 ;;
    placegen) echo 2048 ;;
    *) echo 4096 ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The harnesses that go through files make theirs in the temp folder; the
# program syncs every file it replaces, so a memory file system is much faster.
fuzz_tmp=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then fuzz_tmp=/dev/shm; fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/mvx_fuzz.XXXXXX")

# One fuzzer's run; its verdict goes to $work/verdict, its status to $work/status.
fuzz_one() {
  local name=$1 seeds=$2 fuzzer=$3 work=$4
  mkdir -p "$work/corpus" "$work/findings"
  cp "$seeds"/* "$work/corpus/"
  if TMPDIR=$fuzz_tmp "$fuzzer" -max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/findings/" \
    "$work/corpus" >"$work/log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
    echo "ok   $name: ${runs:-?} runs in ${seconds}s" >"$work/verdict"
    echo 0 >"$work/status"
  else
    echo 1 >"$work/status"
    {
      echo "FAIL $name:"
      grep -E "property broken|runtime error|ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)" \
        "$work/log" | head -5 | sed 's/^/  /' || true
      for f in "$work"/findings/*; do
        if [ -e "$f" ]; then echo "  reproducer: $f"; fi
      done
      echo "  log: $work/log"
    } >"$work/verdict" || true
  fi
}

# Each fuzzer is one process on one core: as many at once as there are cores.
slots=$(nproc 2>/dev/null || echo 1)
status=0
names=()
for seeds in "$here"/corpus/*/; do
  name=$(basename "$seeds")
  fuzzer="$build/tests/fuzz/fuzz_$name"
  if [ ! -x "$fuzzer" ]; then
    echo "FAIL $name: $fuzzer not built (configure with -DMVX_FUZZ=ON, build mvx_fuzzers)"
    status=1
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
  names+=("$name")
  fuzz_one "$name" "$seeds" "$fuzzer" "$scratch/$name" &
done
wait
for name in "${names[@]}"; do
  cat "$scratch/$name/verdict" 2>/dev/null || echo "FAIL $name: no verdict"
  [ "$(cat "$scratch/$name/status" 2>/dev/null)" = 0 ] || status=1
done
# Findings and logs stay for inspection; a clean run leaves nothing behind.
if [ $status -eq 0 ]; then rm -rf "$scratch"; fi
exit $status
