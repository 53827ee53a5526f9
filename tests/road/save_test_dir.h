// A fresh folder per test, removed afterwards, and helpers to look at what a save left.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class SaveTestDir {
public:
    // If mkdtemp fails, m_path stays empty and File returns bare names relative to the working
    // directory.
    SaveTestDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gc-road-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~SaveTestDir() {
        std::error_code ec;
        // ec keeps a failed removal, or an empty m_path, from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const char* name) const { return (m_path / name).string(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Names come in the directory's own order, unsorted, and the iterator throws if the folder
        // is missing.
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates any existing file; a failed open writes nothing and reports nothing.
inline void WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}
