// A folder under /tmp that the user who saves can reach, with two folders in it: `open`,
// which that user may write, and `locked`, which nobody but root may write once locked.
#pragma once

#include "tests/road/saver_child.h"

#include <string>
#include <vector>

#include <sys/stat.h>

class RightsFolder {
public:
    // ext is added to every name given to File.
    RightsFolder(const SaverUser& saver, std::string ext);
    ~RightsFolder();
    RightsFolder(const RightsFolder&) = delete;
    RightsFolder& operator=(const RightsFolder&) = delete;

    bool Made() const { return !m_root.empty(); }
    std::string Root() const { return m_root; }
    std::string Ext() const { return m_ext; }
    // "open/art" -> "<root>/open/art.txt"
    std::string File(const std::string& name) const { return m_root + "/" + name + m_ext; }

    // A file with the old content, mode and owner (the saver's, or the suite's own).
    void MakeOld(const std::string& name, mode_t mode, bool ownedBySaver = true) const;
    // Takes the right to write from the `locked` folder.
    void Lock() const;
    void Remember(const std::string& name); // the file's identity before the save
    bool SameFile(const std::string& name) const;

    std::string Content(const std::string& name) const;
    std::vector<std::string> Names(const char* folder) const; // sorted
    struct stat Stat(const std::string& name) const;          // of the link itself
    struct stat StatThrough(const std::string& name) const;   // of what it leads to

    static const std::string kOld;

private:
    SaverUser m_saver;
    std::string m_root;
    std::string m_ext;
    struct stat m_remembered {};
};
