#!/usr/bin/env bash
# Builds the fuzz tree (preset fuzz, build-fuzz/) and runs its libFuzzer
# targets, each for a while over its seed corpus fuzz/corpus/<name>/:
#
#   scripts/fuzz.sh                     # every target, 5 seconds each (./test does this)
#   scripts/fuzz.sh --seconds 600 codec # one target for ten minutes
#
# New inputs that find new paths go to build-fuzz/corpus/<name>/ (the seeds
# in the repository stay as they are), an input that crashes a target to
# build-fuzz/crashes/<name>-crash-..., and each run's output to
# build-fuzz/logs/<name>.log. Three targets run at a time. Fails when any
# target finds a crash, a hang or a leak, and says how to run the input again.
source "$(dirname "$0")/setup.sh"

seconds=5
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

if missing=$(molvek_fuzz_missing); then
  echo "cannot fuzz: $missing" >&2
  exit 1
fi
molvek_build_fuzz

if [ ${#targets[@]} -eq 0 ]; then
  for corpus in "$MOLVEK_ROOT"/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi

# Runs one target; its status is that of the run.
fuzz_one() {
  local name=$1
  local program="$MOLVEK_FUZZ_BUILD/fuzz/fuzz_$name"
  local seeds="$MOLVEK_ROOT/fuzz/corpus/$name"
  if [ ! -x "$program" ] || [ ! -d "$seeds" ]; then
    echo "no fuzz target '$name' (fuzz/${name}_fuzz.cpp and fuzz/corpus/$name/)" >&2
    return 1
  fi
  local found="$MOLVEK_FUZZ_BUILD/corpus/$name"
  local crashes="$MOLVEK_FUZZ_BUILD/crashes"
  local log="$MOLVEK_FUZZ_BUILD/logs/$name.log"
  mkdir -p "$found" "$crashes" "$(dirname "$log")"
  if "$program" -max_total_time="$seconds" -timeout=25 -artifact_prefix="$crashes/$name-" \
       "$found" "$seeds" >"$log" 2>&1; then
    echo "fuzzed $name for ${seconds}s: nothing found" >&2
    return 0
  fi
  tail -n 40 "$log" >&2
  local input
  input=$(sed -n "s/.*Test unit written to \(.*\)$/\1/p" "$log" | tail -n 1)
  echo "fuzz target $name failed (log: $log)${input:+; again: $program $input}" >&2
  return 1
}

# A few targets at a time: each uses one core.
parallel=3
status=0
pids=()
for name in "${targets[@]}"; do
  fuzz_one "$name" &
  pids+=($!)
  if [ ${#pids[@]} -ge $parallel ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
