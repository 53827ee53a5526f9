#include "app/replacing_file.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A symbolic link is written through, as opening it for writing would.
std::string ResolveTarget(const char* path) {
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path, resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The mode a newly created file would get: 0666 less the process's umask.
mode_t NewFileMode() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// A replaced file keeps its permissions; a new one gets the usual ones.
mode_t ModeFor(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    return NewFileMode();
}

} // namespace

CReplacingFile::~CReplacingFile() {
    Discard();
}

bool CReplacingFile::Open(const char* path) {
    Discard();
    if (path == nullptr || *path == '\0') {
        return false;
    }
    m_strTarget = ResolveTarget(path);
    struct stat st;
    if (stat(m_strTarget.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return false; // a folder or a device is never replaced by a file
    }
    std::string pattern = FolderOf(m_strTarget) + ".glyphcast-save-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    m_strTemp = pattern;
    fchmod(fd, ModeFor(m_strTarget));
    m_pStream = fdopen(fd, "w+b");
    if (m_pStream == nullptr) {
        close(fd);
        Discard();
        return false;
    }
    return true;
}

bool CReplacingFile::Commit() {
    if (m_pStream == nullptr) {
        return false;
    }
    bool ok = std::fflush(m_pStream) == 0 && std::ferror(m_pStream) == 0;
    ok = fsync(fileno(m_pStream)) == 0 && ok;
    ok = std::fclose(m_pStream) == 0 && ok;
    m_pStream = nullptr;
    if (ok && std::rename(m_strTemp.c_str(), m_strTarget.c_str()) == 0) {
        m_strTemp.clear();
        return true;
    }
    Discard();
    return false;
}

void CReplacingFile::Discard() {
    if (m_pStream != nullptr) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    if (!m_strTemp.empty()) {
        unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
}
