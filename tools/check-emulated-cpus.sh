#!/usr/bin/env bash
# Runs the engine tests and the text tool on older processors under qemu-user emulation:
# Haswell (AVX2, no AVX-512) and Nehalem (no AVX). Checks that the text tool picks the
# kernel set the emulated processor has and writes the same art as the native run.
# Usage: check-emulated-cpus.sh BUILD_DIR  (a Debug build with engine_tests and glyphcast_text)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)"
text_tool="$build/bin/glyphcast_text"
engine_tests="$build/bin/engine_tests"
data="$root/tests/data"

# Emulated processor and the kernel set it must get.
cpus=(Haswell:avx2 Nehalem:plain)
photos=(chelsea.png coffee.png)
heights=(6 9 22)

for program in "$text_tool" "$engine_tests"; do
  if [[ ! -x "$program" ]]; then
    echo "check-emulated-cpus: $program is missing; build it first" >&2
    exit 2
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A program that started itself again through /proc/self/exe would leave the emulator and
# run natively; the kernel-set check below shows that the whole run stayed emulated.
emulate() {
  local cpu="$1"
  shift
  qemu-x86_64 -cpu "$cpu" "$@"
}

kernel_set() {
  sed -n 's/^kernels: //p' "$1"
}

failed=0
fail() {
  echo "check-emulated-cpus: $*" >&2
  failed=$((failed + 1))
}

for photo in "${photos[@]}"; do
  for height in "${heights[@]}"; do
    if ! "$text_tool" "$data/$photo" "$height" >"$work/native-$photo-$height.txt" \
      2>"$work/native-$photo-$height.err"; then
      echo "check-emulated-cpus: the text tool failed natively on $photo at height $height:" >&2
      cat "$work/native-$photo-$height.err" >&2
      exit 1
    fi
  done
done
echo "check-emulated-cpus: native kernel set: $(kernel_set "$work/native-${photos[0]}-${heights[0]}.err")"

for entry in "${cpus[@]}"; do
  cpu="${entry%%:*}"
  expected="${entry#*:}"
  failed_before=$failed
  for photo in "${photos[@]}"; do
    for height in "${heights[@]}"; do
      art="$work/$cpu-$photo-$height.txt"
      log="$work/$cpu-$photo-$height.err"
      if ! emulate "$cpu" "$text_tool" "$data/$photo" "$height" >"$art" 2>"$log"; then
        fail "text tool failed under -cpu $cpu on $photo at height $height:"
        cat "$log" >&2
        continue
      fi
      chosen="$(kernel_set "$log")"
      if [[ "$chosen" != "$expected" ]]; then
        fail "under -cpu $cpu the text tool chose kernel set '$chosen', not '$expected'" \
          "(a run that left the emulator picks the host's set)"
      fi
      if ! cmp -s "$art" "$work/native-$photo-$height.txt"; then
        fail "under -cpu $cpu the art of $photo at height $height differs from the native run's"
      fi
    done
  done
  if [[ $failed -eq $failed_before ]]; then
    echo "check-emulated-cpus: -cpu $cpu: text tool chose '$expected'; art as native" \
      "(${#photos[@]} photographs x ${#heights[@]} heights)"
  fi
done

# The engine tests, both processors at once: each run takes a minute or so.
pids=()
for entry in "${cpus[@]}"; do
  cpu="${entry%%:*}"
  (
    start=$SECONDS
    status=0
    GC_TEST_DATA="$data" QT_QPA_PLATFORM=offscreen emulate "$cpu" "$engine_tests" \
      --gtest_brief=1 >"$work/tests-$cpu.log" 2>&1 || status=$?
    echo "$status $((SECONDS - start))" >"$work/tests-$cpu.status"
  ) &
  pids+=($!)
done
wait "${pids[@]}"
for entry in "${cpus[@]}"; do
  cpu="${entry%%:*}"
  read -r status seconds <"$work/tests-$cpu.status"
  if [[ "$status" -ne 0 ]]; then
    fail "engine tests failed under -cpu $cpu:"
    grep -v "TCG doesn't support" "$work/tests-$cpu.log" >&2
  else
    echo "check-emulated-cpus: -cpu $cpu: engine tests passed in ${seconds} s"
  fi
done

[[ $failed -eq 0 ]]
