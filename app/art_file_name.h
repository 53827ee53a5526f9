// The name offered in the save dialogs: the input image's folder and base name with
// "_ASCII" and the art's extension, or a fixed name when there is no input path.
#pragma once

#include <string>

enum class ArtFileKind { Image, Text };

// statsText is the statistics box's text (or null when the box is missing).
std::string DefaultArtFileName(const char* statsText, ArtFileKind kind);
