#!/usr/bin/env bash
# Fails when an object compiled for a wider instruction set (AVX2, AVX-512) defines an
# external symbol other than its kernel-set entry points. The linker keeps one copy of each
# weak symbol for the whole program; if it kept one of these, a processor without that
# instruction set would fault wherever the program calls it.
# Usage: check-isa-symbols.sh BUILD_DIR...  (each a configured CMake build folder)
set -euo pipefail

# Entry points that the plain code reaches only after checking the processor.
allowed=(
  match_kernels::Avx2Kernels
  match_kernels::Avx512Kernels
  match_kernels::DotWideAvx2
  match_kernels::FirstMaxAvx2
)

if [[ $# -eq 0 ]]; then
  echo "usage: $0 BUILD_DIR..." >&2
  exit 2
fi

is_allowed() {
  local entry
  for entry in "${allowed[@]}"; do
    [[ "$1" == "$entry" ]] && return 0
  done
  return 1
}

failed=0
for build in "$@"; do
  shopt -s nullglob
  objects=("$build"/engine/CMakeFiles/engine.dir/match_kernels_avx*.o)
  shopt -u nullglob
  if [[ ${#objects[@]} -eq 0 ]]; then
    echo "check-isa-symbols: no instruction-set objects in $build/engine; build the engine first" >&2
    exit 2
  fi
  for object in "${objects[@]}"; do
    # gcc-nm reads objects built with link-time optimisation as well as plain ones.
    symbols="$(gcc-nm --defined-only --extern-only --demangle "$object")"
    while read -r _ type name; do
      [[ -z "$name" ]] && continue
      # Compare the qualified name without its parameter list.
      if ! is_allowed "${name%%(*}"; then
        echo "check-isa-symbols: $object defines '$name' (nm type $type)," \
          "compiled for its instruction set and visible to the whole program" >&2
        failed=1
      fi
    done <<<"$symbols"
  done
  echo "check-isa-symbols: ${#objects[@]} objects in $build checked"
done

if [[ $failed -ne 0 ]]; then
  echo "check-isa-symbols: keep helpers in an anonymous namespace and call no library" \
    "inline function from these files" >&2
  exit 1
fi
