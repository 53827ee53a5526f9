# Warnings and sanitizers live on interface targets that every project target links,
# so third-party code and the global flags stay untouched.
add_library(gc_build_options INTERFACE)

target_compile_options(gc_build_options INTERFACE
    -Wall -Wextra -Wpedantic -Werror
    -Wno-unused-parameter)
# Whole-program optimisation warns at link time; those warnings are errors too.
target_link_options(gc_build_options INTERFACE -Wall -Wextra -Werror)

# Optimised builds optimise across files too: the conversion calls the raster layer for
# every cell, and inlining those calls is worth several percent of its time.
include(CheckIPOSupported)
check_ipo_supported(RESULT gc_ipo_supported OUTPUT gc_ipo_output LANGUAGES CXX)
if(gc_ipo_supported)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO ON)
endif()

if(GC_SANITIZE AND GC_TSAN)
    message(FATAL_ERROR "GC_SANITIZE and GC_TSAN cannot be combined")
endif()

if(GC_SANITIZE)
    target_compile_options(gc_build_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(gc_build_options INTERFACE -fsanitize=address,undefined)
endif()

if(GC_TSAN)
    target_compile_options(gc_build_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(gc_build_options INTERFACE -fsanitize=thread)
endif()

# Environment for every test: no display is needed, sanitizer reports end the test.
set(GC_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${CMAKE_SOURCE_DIR}/tools/tsan.supp"
    "GC_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")

# gc_add_test(target [LABELS label]) registers a GoogleTest executable with the common
# environment. The environment travels through `env` as the test launcher, since a
# list-valued ENVIRONMENT property does not survive test discovery.
function(gc_add_test target)
    cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
    include(GoogleTest)
    set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR "/usr/bin/env;${GC_TEST_ENVIRONMENT}")
    set(properties TIMEOUT 300)
    if(ARG_LABELS)
        list(APPEND properties LABELS ${ARG_LABELS})
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
