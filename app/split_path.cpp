/*
 * Splits a path with string views and copies each part into its own buffer through CopyPart.
 */
#include "app/split_path.h"

#include <algorithm>
#include <string_view>

namespace {

void CopyPart(std::string_view part, char* out) {
    if (out == nullptr) {
        return;
    }
    // The part is cut short enough to leave room for the terminator.
    const std::size_t n = std::min(part.size(), kPathPartSize - 1);
    part.copy(out, n);
    out[n] = '\0';
}

} // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    const std::string_view whole = path != nullptr ? path : "";
    const std::size_t slash = whole.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view name = whole.substr(nameStart);

    // A name made only of dots, or whose last dot lies among its leading dots, has no extension:
    // ".profile" stays whole, while "a.tar.gz" gives "a.tar" and ".gz".
    const std::size_t firstNonDot = name.find_first_not_of('.');
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || firstNonDot == std::string_view::npos ||
        dot < firstNonDot) {
        dot = name.size();
    }

    CopyPart({}, drive);
    CopyPart(whole.substr(0, nameStart), dir);
    CopyPart(name.substr(0, dot), fname);
    CopyPart(name.substr(dot), ext);
}
