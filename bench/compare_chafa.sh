#!/usr/bin/env bash
# Times the text tool beside Debian's chafa on the same JPEG and the same cell grid.
# Environment: BUILD (build folder, default build/release), SIZE (photograph width and
# height, default 4000), TEXT_HEIGHT (default 6), RUNS (best of, default 3).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build/release}"
size="${SIZE:-4000}"
height="${TEXT_HEIGHT:-6}"
runs="${RUNS:-3}"

bash "$root/tools/install-deps.sh" "$root/tools/bench-packages.txt"
bash "$root/tools/configure.sh" "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target glyphcast_text bench_photo >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
photo="$work/photo.jpg"
"$build/bin/bench_photo" "$root/tests/data/coffee.png" "$photo" "$size" "$size"
grid="$("$build/bin/glyphcast_text" "$photo" "$height" 2>&1 >/dev/null | grep -E '^[0-9]+x[0-9]+$')"

# Best wall-clock time, in seconds, of the command over the runs.
best_of() {
  local best="" t
  for ((i = 0; i < runs; i++)); do
    TIMEFORMAT=%R
    t="$({ time "$@" >/dev/null 2>&1; } 2>&1)"
    if [[ -z "$best" ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best="$t"
    fi
  done
  echo "$best"
}

echo "photograph: ${size}x${size} JPEG, cell grid ${grid} (text height ${height})"
echo "glyphcast_text: $(best_of "$build/bin/glyphcast_text" "$photo" "$height") s"
echo "chafa:          $(best_of chafa --size "$grid" --symbols ascii -c none --format symbols --stretch "$photo") s"
