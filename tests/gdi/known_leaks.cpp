// Leak-checker suppressions built into the test programs: fontconfig keeps a few bytes of
// its one-time set-up unreachable, and the program cannot free them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
