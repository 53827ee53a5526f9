# Prints the output of the tests that did not pass, from a ctest run's LastTest.log: at
# most most_tests tests, each with at most the last most_lines lines of its output. Exits
# non-zero when every test passed.
# Usage: awk -v most_tests=N -v most_lines=N -f failed-tests.awk LastTest.log

function end_test() {
    if (name == "" || passed) {
        return
    }
    failed++
    if (failed > most_tests) {
        left_out = left_out "\n  " name
        return
    }
    print ""
    print "---- " name
    first = count > most_lines ? count - most_lines + 1 : 1
    if (first > 1) {
        print "(" first - 1 " earlier lines left out)"
    }
    for (i = first; i <= count; i++) {
        print lines[i]
    }
}

/^[0-9]+\/[0-9]+ Testing: / {
    end_test()
    name = $0
    sub(/^[0-9]+\/[0-9]+ Testing: /, "", name)
    passed = 0
    in_output = 0
    count = 0
    next
}
name != "" && /^Output:$/ && !in_output {
    in_output = 1
    getline # the line of dashes
    next
}
in_output && /^<end of output>$/ {
    in_output = 0
    next
}
in_output {
    lines[++count] = $0
    next
}
/^Test Passed\.$/ {
    passed = 1
}
END {
    end_test()
    if (left_out != "") {
        print ""
        print "---- and " failed - most_tests " more failed tests:" left_out
    }
    exit failed > 0 ? 0 : 1
}
