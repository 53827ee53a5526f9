// A file written under a temporary name in the target's own folder and moved over the
// target only once it is complete, so a failed save never leaves a half-written file and
// never harms the file that was there before.
#pragma once

#include <cstdio>
#include <string>

class CReplacingFile {
public:
    CReplacingFile() = default;
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;
    ~CReplacingFile(); // discards the temporary unless committed

    // Creates the temporary beside path. False when it cannot be created.
    bool Open(const char* path);
    // The temporary's stream, opened for binary writing and reading back; valid between Open and
    // Commit.
    std::FILE* Stream() const { return m_pStream; }
    // Flushes, syncs and closes the temporary, then renames it over the target.
    // False on any error, which also removes the temporary.
    bool Commit();

private:
    void Discard();

    std::string m_strTarget;
    std::string m_strTemp;
    std::FILE* m_pStream = nullptr;
};
