#!/usr/bin/env bash
# The test phases of `make test`, one after another, each with its output in a log of its
# own. A phase runs after another one failed, unless it needs that one's build. The run
# ends with what failed (the failing tests' output, else the failing build step, else the
# end of the phase's log) and a summary: each phase passed, failed or skipped, and its
# time. Exits non-zero when a phase did not pass.
# Usage: test-phases.sh BUILD_FOLDER  (from make, which passes its own variables on)
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: $0 BUILD_FOLDER}"
make_command="${MAKE:-make}"
logs="$build/logs"

# name|make target|its build, run first, which later phases may need|the phase whose build
# it needs
phases=(
    "plain|test-plain|debug-build|"
    "other fonts|test-other-fonts||plain"
    "isa symbols|test-isa-symbols||plain"
    "emulated|test-emulated||plain"
    "sanitize|test-sanitize||"
    "fuzz|test-fuzz||"
    "install|test-install||"
)
most_tests_shown=10 # failing tests shown in full per phase
most_lines_shown=150 # lines of one test's output or of a log's end

rm -rf "$logs"
mkdir -p "$logs"

duration() {
    printf '%dm %02ds' $(($1 / 60)) $(($1 % 60))
}

run_make() {
    "$make_command" --no-print-directory -C "$root" "$@"
}

# The output of the tests that failed in the ctest runs that ended after the marker.
failed_tests_output() {
    local marker="$1" test_log shown=1
    while read -r test_log; do
        awk -v most_tests="$most_tests_shown" -v most_lines="$most_lines_shown" \
            -f "$root/tools/failed-tests.awk" "$test_log" && shown=0
    done < <(find "$build" -maxdepth 4 -path '*/Testing/Temporary/LastTest.log' \
        -newer "$marker" 2>/dev/null)
    return $shown
}

# The steps of a Ninja build that failed, without the progress lines around them.
failed_build_steps() {
    grep -q '^FAILED: ' "$1" &&
        sed -n '/^FAILED: /,/^ninja: build stopped/p' "$1" | grep -v '^\[[0-9]*/[0-9]*\] '
}

# Written as soon as the phase has ended: a later phase may run ctest in the same folder.
report_failure() {
    local name="$1" log="$2" marker="$3"
    echo
    echo "==== $name failed; its whole output is in $log"
    failed_tests_output "$marker" || failed_build_steps "$log" || {
        echo "(the end of its output)"
        tail -n "$most_lines_shown" "$log"
    }
}

declare -A built=()  # phase -> 1 when its own build was built
declare -A status=() # phase -> passed, FAILED or skipped
declare -A seconds=()
declare -A why=()
failed_names=()

echo "make test: each phase's output goes to $logs"
for entry in "${phases[@]}"; do
    IFS='|' read -r name target own_build needed <<<"$entry"
    log="$logs/${name// /-}.log"
    report="$logs/${name// /-}.failure"
    if [[ -n "$needed" && -z "${built[$needed]:-}" ]]; then
        status[$name]=skipped
        why[$name]="needs the build of $needed, which failed"
        printf '%-12s skipped (%s)\n' "$name" "${why[$name]}"
        continue
    fi
    printf '%-12s ' "$name"
    marker="$logs/.${name// /-}.start"
    touch "$marker"
    start=$SECONDS
    result=0
    if [[ -n "$own_build" ]]; then
        if run_make "$own_build" >"$log" 2>&1; then
            built[$name]=1
        else
            result=1
        fi
    fi
    if ((result == 0)); then
        run_make "$target" >>"$log" 2>&1 || result=1
    fi
    seconds[$name]=$((SECONDS - start))
    if ((result == 0)); then
        status[$name]=passed
    else
        status[$name]=FAILED
        failed_names+=("$name")
        report_failure "$name" "$log" "$marker" >"$report"
    fi
    echo "${status[$name]} in $(duration "${seconds[$name]}")"
done

for name in "${failed_names[@]}"; do
    cat "$logs/${name// /-}.failure"
done

echo
echo "==== Summary"
passed=0
for entry in "${phases[@]}"; do
    IFS='|' read -r name _ <<<"$entry"
    if [[ "${status[$name]}" == skipped ]]; then
        printf '  %-12s %-8s (%s)\n' "$name" skipped "${why[$name]}"
        continue
    fi
    [[ "${status[$name]}" == passed ]] && passed=$((passed + 1))
    printf '  %-12s %-8s %s\n' "$name" "${status[$name]}" "$(duration "${seconds[$name]}")"
done
if ((passed == ${#phases[@]})); then
    echo "make test: all ${#phases[@]} phases passed"
    exit 0
fi
printf -v failed_list '%s, ' "${failed_names[@]}"
echo "make test: $passed of ${#phases[@]} phases passed; failed: ${failed_list%, }"
exit 1
