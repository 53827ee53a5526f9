/*
 * Builds a throwaway folder under /tmp with an `open` and a `locked` subfolder, both owned by the
 * saver, and gives tests ways to seed old files, lock the folder, and inspect names, contents and
 * file identity afterwards. The constructor leaves m_root empty on any failure, which Made reports
 * and the destructor uses to skip cleanup. Lock only takes the write bits off `locked`, and the
 * destructor gives them back before removal. Remember must run before SameFile, which compares
 * against the stat that Remember stored.
 */
#include "tests/road/rights_folder.h"

#include "tests/road/save_test_dir.h"

#include <algorithm>
#include <filesystem>

#include <unistd.h>

// MakeOld writes this to every file it seeds, so Content equal to kOld shows that a file still
// holds its old bytes.
const std::string RightsFolder::kOld = "old art\r\n";

RightsFolder::RightsFolder(const SaverUser& saver, std::string ext)
    : m_saver(saver), m_ext(std::move(ext)) {
    // /tmp rather than TMPDIR: the saver must be able to reach it.
    char pattern[] = "/tmp/gc-rights-XXXXXX";
    // mkdtemp makes the folder 0700, so it is widened to 0755 so that a saver who is not its owner
    // can still enter it.
    if (mkdtemp(pattern) == nullptr || chmod(pattern, 0755) != 0) {
        return;
    }
    m_root = pattern;
    // Each subfolder is owned by the saver and so starts out writable by it; any failure clears
    // m_root, which makes Made return false.
    for (const char* folder : {"open", "locked"}) {
        const std::string path = m_root + "/" + folder;
        if (mkdir(path.c_str(), 0755) != 0 || chown(path.c_str(), m_saver.uid, m_saver.gid) != 0) {
            m_root.clear();
            return;
        }
    }
}

RightsFolder::~RightsFolder() {
    if (m_root.empty()) {
        return;
    }
    // With `locked` at 0555, remove_all could not delete its entries, so write permission comes
    // back first; ec keeps errors from throwing.
    chmod((m_root + "/locked").c_str(), 0755);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void RightsFolder::MakeOld(const std::string& name, mode_t mode, bool ownedBySaver) const {
    const std::string path = File(name);
    WriteWholeFile(path, kOld);
    chmod(path.c_str(), mode);
    if (ownedBySaver && chown(path.c_str(), m_saver.uid, m_saver.gid) != 0) {
        chmod(path.c_str(), 0); // shows up as a failed case, never as a silent pass
    }
}

void RightsFolder::Lock() const {
    chmod((m_root + "/locked").c_str(), 0555);
}

void RightsFolder::Remember(const std::string& name) {
    m_remembered = StatThrough(name);
}

// StatThrough follows links; a file replaced by a rename gets a new inode, while one rewritten in
// place keeps the device and inode pair.
bool RightsFolder::SameFile(const std::string& name) const {
    const struct stat now = StatThrough(name);
    return now.st_ino == m_remembered.st_ino && now.st_dev == m_remembered.st_dev;
}

std::string RightsFolder::Content(const std::string& name) const {
    return ReadWholeFile(File(name));
}

std::vector<std::string> RightsFolder::Names(const char* folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    // With ec, a missing folder gives an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(m_root + "/" + folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stat RightsFolder::Stat(const std::string& name) const {
    struct stat st {};
    // lstat describes a symlink itself; on failure st stays zeroed, so st_mode 0 marks a name that
    // does not exist.
    lstat(File(name).c_str(), &st);
    return st;
}

struct stat RightsFolder::StatThrough(const std::string& name) const {
    struct stat st {};
    stat(File(name).c_str(), &st);
    return st;
}
