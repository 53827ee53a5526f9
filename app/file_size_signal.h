// How the program meets a file-size limit (ulimit -f).
#pragma once

// Left at its default, SIGXFSZ ends the program in the middle of a save that passes the
// limit. Ignored, that write fails with EFBIG and the save reports it like any other.
void IgnoreFileSizeSignal();
