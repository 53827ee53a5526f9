// The first conversion after a load, in a fresh process: the benchmark starts this program
// again for every sample, with the flag below, and reads back one line of figures.
#pragma once

constexpr char kFirstConversionFlag[] = "--first-conversion-child";

// The child's part: argv holds the flag, the photograph's path and the pause in ms between
// the load and Convert. Prints "first_s second_s rss_before_kb hwm_before_kb hwm_first_kb
// hwm_second_kb" and returns 0, or returns 1.
int RunFirstConversionChild(int argc, char** argv);

// Registers the benchmark on the photograph at photoPath.
void RegisterFirstConversion(const char* photoPath);
