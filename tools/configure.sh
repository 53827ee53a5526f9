#!/usr/bin/env bash
# Configures a CMake build folder for Ninja, whose builds print one short line per step.
# A folder is configured once for a set of arguments: its builds re-run CMake themselves
# when a CMakeLists.txt changes. A folder made for another generator (the Makefiles that
# older versions of this project used) is configured afresh, since CMake refuses to change
# a folder's generator; its objects are then built again once.
# Usage: configure.sh FOLDER [CMAKE ARGUMENTS...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"
shift

stamp="$folder/configured-with"
wanted="$* CC=${CC:-} CXX=${CXX:-}"
if [[ -f "$folder/build.ninja" && -f "$stamp" && "$(cat "$stamp")" == "$wanted" ]]; then
    exit 0
fi

fresh=()
cache="$folder/CMakeCache.txt"
if [[ -f "$cache" ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    echo "$folder was made for another generator; configuring it afresh for Ninja"
    fresh=(--fresh)
fi
rm -f "$stamp"
cmake "${fresh[@]}" -S "$root" -B "$folder" -G Ninja --log-level=WARNING "$@"
echo "$wanted" >"$stamp"
