/*
 * Finds where the first line of the statistics text ends.
 */
#include "app/input_path.h"

#include <cstring>

bool CutFirstLine(const char* text, std::string& line) {
    if (text == nullptr) {
        return false;
    }
    // The lines end in "\r\n", so stopping at '\r' keeps it out of the path.
    const char* cut = std::strchr(text, '\r');
    if (cut == nullptr) {
        cut = std::strchr(text, '\n');
    }
    if (cut == nullptr) {
        return false;
    }
    line.assign(text, cut);
    return true;
}
