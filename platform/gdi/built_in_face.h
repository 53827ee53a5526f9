// The face that every glyph is drawn in, DejaVu Sans Mono, compiled into the program so
// that the art does not depend on the fonts a machine has installed.
#pragma once

#include <span>

namespace gdi_detail {

// The face's TrueType file, as it came with the build.
std::span<const unsigned char> BuiltInFace();

} // namespace gdi_detail
