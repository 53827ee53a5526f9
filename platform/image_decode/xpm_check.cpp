/*
 * Checks that an XPM file holds what its header promises before it reaches a reader. XpmStrings
 * hands out the quoted strings in order and skips comments. The first string must give four
 * positive numbers: width, height, colour count and characters per pixel. One string per colour
 * then defines a key, and one string per row must be made only of defined keys. A missing string,
 * a string left open or a malformed one makes the whole check false.
 */
#include <sstream>
#include <string>
#include <unordered_set>

#include "platform/image_decode/format_checks.h"

namespace image_decode {
namespace {

// The quoted strings of an XPM file in order, comments skipped.
class XpmStrings {
public:
    explicit XpmStrings(std::FILE* file) : m_file(file) {}

    // Scans for the next opening quote. A '/' not followed by '*' is put back and scanning goes
    // on, so false comes only at end of file or from an unclosed comment.
    bool next(std::string& text) {
        for (int c = std::getc(m_file); c != EOF; c = std::getc(m_file)) {
            if (c == '"') {
                return readRest(text);
            }
            if (c == '/' && !skipComment()) {
                return false;
            }
        }
        return false;
    }

private:
    // Takes everything up to the next quote as the text, with no escape handling. It is false when
    // the closing quote is missing.
    bool readRest(std::string& text) {
        text.clear();
        for (int c = std::getc(m_file); c != EOF; c = std::getc(m_file)) {
            if (c == '"') {
                return true;
            }
            text.push_back(static_cast<char>(c));
        }
        return false;
    }

    // After a '/': skips a /* */ comment; false only when one is left open.
    bool skipComment() {
        const int c = std::getc(m_file);
        if (c != '*') {
            // Putting the character back keeps a quote right after a lone '/' visible to next().
            return c == EOF || std::ungetc(c, m_file) == c;
        }
        for (int prev = 0, cur = std::getc(m_file); cur != EOF; cur = std::getc(m_file)) {
            if (prev == '*' && cur == '/') {
                return true;
            }
            prev = cur;
        }
        return false;
    }

    std::FILE* m_file;
};

struct XpmValues {
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned long colours = 0;
    unsigned long charsPerPixel = 0;
};

// A missing or non-numeric field sets the stream's fail state. Tokens after the fourth, such as a
// hotspot, are ignored.
bool ParseValues(const std::string& text, XpmValues& values) {
    std::istringstream in(text);
    in >> values.width >> values.height >> values.colours >> values.charsPerPixel;
    return in && values.width > 0 && values.height > 0 && values.colours > 0 &&
           values.charsPerPixel > 0;
}

} // namespace

bool IsSoundXpm(std::FILE* file) {
    XpmStrings strings(file);
    std::string text;
    XpmValues values;
    if (!strings.next(text) || !ParseValues(text, values)) {
        return false;
    }
    std::unordered_set<std::string> keys;
    for (unsigned long i = 0; i < values.colours; ++i) {
        if (!strings.next(text) || text.size() < values.charsPerPixel) {
            return false;
        }
        // Only the first charsPerPixel characters form the key. Duplicate keys collapse into one
        // entry, and the rest of the colour line is not checked.
        keys.insert(text.substr(0, values.charsPerPixel));
    }
    // Every row is as wide as the header says, and every pixel names a defined colour:
    // the reader would make up a colour for any other.
    std::string key;
    for (unsigned long y = 0; y < values.height; ++y) {
        // For example, with width 4 and 2 characters per pixel: 8 characters pass, 9 give 4 with
        // remainder 1 and fail, and 10 give 5 and fail.
        if (!strings.next(text) || text.size() / values.charsPerPixel != values.width ||
            text.size() % values.charsPerPixel != 0) {
            return false;
        }
        for (std::size_t x = 0; x < text.size(); x += values.charsPerPixel) {
            // Reusing one string for the key avoids an allocation per pixel.
            key.assign(text, x, values.charsPerPixel);
            if (keys.count(key) == 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace image_decode
