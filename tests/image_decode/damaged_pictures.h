// The damaged pictures in tests/data/bad, by their names below that folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/image_decode/picture_support.h"

// The folder named bad under the test data root that TestDataPath gives.
inline std::filesystem::path DamagedPictureDir() {
    return TestDataPath("bad");
}

inline std::vector<std::string> DamagedPictureNames() {
    namespace fs = std::filesystem;
    const fs::path dir = DamagedPictureDir();
    std::vector<std::string> names;
    // Walks subfolders too, so names keep their subfolder path relative to bad. README.md files at
    // any depth are skipped.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().filename() != "README.md") {
            names.push_back(fs::relative(entry.path(), dir).string());
        }
    }
    // Sorted because directory iteration order is unspecified, so every run sees the same order.
    std::sort(names.begin(), names.end());
    return names;
}
