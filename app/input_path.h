// The statistics box starts with the input image's path; this reads it back.
#pragma once

#include <string>

// Size of the buffer the statistics text is read into (the text is cut to fit).
constexpr int kStatsTextSize = 2048;

// The text before the first carriage return or, when there is none, before the first line
// feed. False when the text holds neither: then there is no input path.
bool CutFirstLine(const char* text, std::string& line);
