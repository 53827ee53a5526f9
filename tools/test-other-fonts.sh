#!/usr/bin/env bash
# Runs the tests of a built tree once more with another default monospace face than
# DejaVu Sans Mono, and checks that the art of a photograph is byte-identical to the art
# drawn under the machine's own font configuration.
# Usage: tools/test-other-fonts.sh BUILD_DIR [JOBS]
set -euo pipefail
build="$(cd "$1" && pwd)"
jobs="${2:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
config="$root/tests/data/fontconfig/other-monospace.conf"
photo="$root/tests/data/chelsea.png"

if command -v fc-match >/dev/null; then
  echo "Default monospace face for this run: $(FONTCONFIG_FILE="$config" fc-match monospace)"
fi

art="$(mktemp -d)"
trap 'rm -rf "$art"' EXIT
for height in 6 7 8 9 10 12 15 22; do
  "$build/bin/glyphcast_text" "$photo" "$height" 0.3 >"$art/own-$height.txt" 2>/dev/null
  FONTCONFIG_FILE="$config" "$build/bin/glyphcast_text" "$photo" "$height" 0.3 \
    >"$art/other-$height.txt" 2>/dev/null
  if ! cmp -s "$art/own-$height.txt" "$art/other-$height.txt"; then
    echo "The art at text height $height differs with another default monospace face" >&2
    exit 1
  fi
done
echo "The art of $(basename "$photo") is the same at every text height"

cd "$build"
FONTCONFIG_FILE="$config" QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs"
