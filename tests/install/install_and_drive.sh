#!/usr/bin/env bash
# Installs the program into a temporary prefix and checks its desktop entry. Then starts
# the installed program by the entry's Exec line on an X server of its own (Xvfb with
# openbox), as an unprivileged user, and drives it from the keyboard as a user would: load
# a photograph through the installed decoding helper, convert, save the art as text and
# as an image. Last it checks the saved files.
# Usage: install_and_drive.sh BUILD_FOLDER (a configured and built build folder)
set -euo pipefail

build="$(cd "$1" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
picture="$source_dir/tests/data/chelsea.png"
picture_width=451
picture_height=300
text_height=9 # the text size the dialog starts with
wait_seconds=60
failure_shot="$build/install-test-failure.png"

work="$(mktemp -d /tmp/glyphcast-install.XXXXXX)"
chmod 755 "$work"
prefix="$work/prefix"
home="$work/home"
runtime="$work/runtime"
display=""
xvfb_pid=""
wm_pid=""
program_pid=""

stop() {
    if [[ -n "$1" ]]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
cleanup() {
    stop "$program_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "install test: $*" >&2
    if [[ -n "$display" ]] &&
        timeout 20 import -display ":$display" -window root "$failure_shot" 2>/dev/null; then
        echo "install test: screenshot in $failure_shot" >&2
    fi
    if [[ -s "$work/program.log" ]]; then
        echo "install test: the program's output:" >&2
        cat "$work/program.log" >&2
    fi
    exit 1
}

# Polls a command until it succeeds or the wait runs out.
wait_for() {
    local what="$1"
    shift
    local deadline=$((SECONDS + wait_seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "gave up waiting for $what"
        sleep 0.2
    done
}

x() { DISPLAY=":$display" "$@"; }
# xdotool matches names without regard to case.
visible_window() { x xdotool search --onlyvisible --name "$1"; }
# Message boxes bear the program's name, as the main window does.
message_box_shows() { (($(visible_window '^glyphcast$' | wc -l) > 1)); }
no_visible_window() { ! visible_window "$1"; }
program_runs() { kill -0 "$program_pid" 2>/dev/null; }

# --- Install and check what was installed --------------------------------------------
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/bin/glyphcast"
entry="$prefix/share/applications/glyphcast.desktop"
for file in "$program" "$prefix/libexec/glyphcast/glyphcast-decode"; do
    [[ -x "$file" ]] || fail "$file is not installed as a program"
done
for size in 16 32 48; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/glyphcast.png"
    [[ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" == "${size}x$size" ]] ||
        fail "$icon is not a ${size}x$size picture"
done
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
licence="$prefix/share/doc/glyphcast/DejaVuSansMono-copyright"
[[ -s "$licence" ]] || fail "the face's licence is not installed as $licence"
# The helper is found from the program's own folder only: no path to it is built in.
if strings -a "$program" | grep -q '^/.*glyphcast-decode$'; then
    fail "the installed program holds an absolute path to a decoding helper"
fi

# --- The user, the X server and the window manager -----------------------------------
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
cp "$picture" "$home/chelsea.png"
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    chown -R nobody:"$(id -gn nobody)" "$home" "$runtime"
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "the X server" test -s "$work/display"
display="$(head -n 1 "$work/display")"

mkdir -p "$work/wm"
HOME="$work/wm" XDG_CONFIG_HOME="$work/wm" XDG_CACHE_HOME="$work/wm" DISPLAY=":$display" \
    openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 &
wm_pid=$!
wait_for "the window manager" test -e "$work/wm-ready"

# --- Start the program as the desktop's menu does: by the entry's Exec line ----------
exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n 1)"
read -r -a command <<<"${exec_line//%[fFuUick]/}"
((${#command[@]} > 0)) || fail "the desktop entry has no Exec line"
"${as_user[@]}" env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" DISPLAY=":$display" \
    PATH="$prefix/bin:/usr/bin:/bin" LANG=C.UTF-8 "${command[@]}" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for "the main window" visible_window '^Glyphcast$'
main_window="$(visible_window '^Glyphcast$' | head -n 1)"

# Bounded: --sync waits for the window manager to make the window active.
activate() { x timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; }
focus_main() { activate "$main_window"; }

# Opens a file dialog with the given mnemonic and answers it with a full path. A command
# pressed while a conversion still runs is not taken, so the key is pressed again until
# the dialog shows.
answer_file_dialog() {
    local key="$1" title="$2" path="$3"
    local deadline=$((SECONDS + wait_seconds))
    until visible_window "^$title\$" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "no \"$title\" dialog after $key"
        message_box_shows && fail "a message box showed instead of \"$title\""
        focus_main
        x xdotool key "$key"
        sleep 1
    done
    local dialog
    dialog="$(visible_window "^$title\$" | head -n 1)"
    activate "$dialog"
    x xdotool key ctrl+a
    x xdotool type --delay 10 "$path"
    x xdotool key Return
    wait_for "the \"$title\" dialog to close" no_visible_window "^$title\$"
}

# A saved file is there once it has content and its size holds still.
wait_for_file() {
    local file="$1" size=-1
    local deadline=$((SECONDS + wait_seconds))
    while true; do
        ((SECONDS < deadline)) || fail "$file was not written"
        if [[ -s "$file" ]]; then
            local now
            now="$(stat -c %s "$file")"
            [[ "$now" == "$size" ]] && return 0
            size="$now"
        fi
        sleep 0.3
    done
}

# --- Drive it: load, convert, save as text and as an image ---------------------------
text_file="$home/art.txt"
image_file="$home/art.jpg"
answer_file_dialog alt+l Open "$home/chelsea.png"
focus_main
x xdotool key alt+c
answer_file_dialog alt+t 'Save As' "$text_file"
wait_for_file "$text_file"
answer_file_dialog alt+i 'Save As' "$image_file"
wait_for_file "$image_file"

# Escape ends the dialog, and with it the program.
focus_main
x xdotool key Escape
deadline=$((SECONDS + wait_seconds))
while program_runs; do
    ((SECONDS < deadline)) || fail "the program did not end after Escape"
    sleep 0.2
done
status=0
wait "$program_pid" || status=$?
program_pid=""
((status == 0)) || fail "the program ended with status $status"

# --- Check the saved files -----------------------------------------------------------
size="$(identify -format '%wx%h' "$image_file" 2>/dev/null)" || fail "$image_file does not read back"
[[ "$size" == "${picture_width}x$picture_height" ]] ||
    fail "the saved image is $size, not ${picture_width}x$picture_height"

# Rows of the grid's width, each ending in CR LF. The cell is text_height rows high and
# a multiple of four pixels wide; its width depends on the font the user has.
rows="$(grep -c '' "$text_file")"
expected_rows=$((picture_height / text_height))
((rows == expected_rows)) || fail "the text has $rows rows, not $expected_rows"
first_row="$(head -n 1 "$text_file")"
columns=$((${#first_row} - 1))
((columns > 0)) || fail "the text's rows are empty"
cell_fits=0
for ((cell = 4; cell <= picture_width; cell += 4)); do
    ((picture_width / cell == columns)) && cell_fits=1
done
((cell_fits)) || fail "$columns columns fit no cell width for a picture $picture_width wide"
if LC_ALL=C grep -qvx "[ 0-y]\{$columns\}"$'\r' "$text_file"; then
    fail "not every row of the text is $columns characters and CR LF"
fi
(($(stat -c %s "$text_file") == rows * (columns + 2))) || fail "the text has stray bytes"
LC_ALL=C grep -q '[0-y]' "$text_file" || fail "the text art is blank"

echo "install test: passed (art of ${columns}x$rows characters, image $size)"
