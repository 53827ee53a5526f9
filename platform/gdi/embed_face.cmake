# Writes FACE_FILE as a C++ byte array behind BuiltInFace() into SOURCE.
# Run as: cmake -DFACE_FILE=... -DSOURCE=... -P embed_face.cmake
file(READ "${FACE_FILE}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line keep the generated file readable.
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
file(WRITE "${SOURCE}" "// Generated from ${FACE_FILE}; do not edit.
#include \"platform/gdi/built_in_face.h\"

namespace gdi_detail {
namespace {

const unsigned char kFace[] = {
${bytes}};

} // namespace

std::span<const unsigned char> BuiltInFace() {
    return kFace;
}

} // namespace gdi_detail
")
