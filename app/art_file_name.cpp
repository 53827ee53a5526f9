#include "app/art_file_name.h"

#include "app/input_path.h"
#include "app/split_path.h"

#include <cstdio>

std::string DefaultArtFileName(const char* statsText, ArtFileKind kind) {
    const bool image = kind == ArtFileKind::Image;
    std::string inputPath;
    if (!CutFirstLine(statsText, inputPath)) {
        return image ? "Output.jpg" : "Output.txt";
    }
    char drive[kPathPartSize];
    char dir[kPathPartSize];
    char fname[kPathPartSize];
    char ext[kPathPartSize];
    _splitpath(inputPath.c_str(), drive, dir, fname, ext);

    // The parts are arguments, never the format: a '%' in a path stays a '%'.
    // Large enough for every part at full length, so the name is never cut.
    char name[3 * kPathPartSize + sizeof "_ASCII.jpg"];
    if (image) {
        std::snprintf(name, sizeof name, "%s%s%s_ASCII.jpg", drive, dir, fname);
    } else {
        std::snprintf(name, sizeof name, "%s%s%s_ASCII.txt", drive, dir, fname);
    }
    return name;
}
