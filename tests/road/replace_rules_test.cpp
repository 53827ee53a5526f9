// What both saves do to the file system, tried as an unprivileged user would: rights,
// identity of a replaced file, odd targets, and the ways a write can fail.
#include "app/art_file_writer.h"
#include "app/file_size_signal.h"
#include "app/replacing_file.h"
#include "tests/road/rights_folder.h"
#include "tests/road/save_test_dir.h"
#include "tests/road/saver_child.h"

#include <FreeImagePlus.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The art both saves write: big enough to pass a file-size limit of one page.
constexpr int kCols = 200;
constexpr int kRows = 100;

const BYTE* Grid() {
    static const std::vector<BYTE> grid = [] {
        std::vector<BYTE> cells(kCols * kRows);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i] = static_cast<BYTE>('0' + i % 74);
        }
        return cells;
    }();
    return grid.data();
}

fipImage& Art() {
    static fipImage art = [] {
        fipImage image(FIT_BITMAP, 64, 64, 24);
        RGBQUAD teal{128, 128, 0, 0};
        for (unsigned y = 0; y < 64; y += 2) {
            for (unsigned x = 0; x < 64; ++x) {
                image.setPixelColor(x, y, &teal);
            }
        }
        return image;
    }();
    return art;
}

struct SaveKind {
    const char* name;
    const char* ext;
    bool (*save)(const char* path);
    std::string (*content)(); // what a good save leaves in the file
};

const SaveKind kKinds[] = {
    {"Text", ".txt", [](const char* path) { return WriteArtText(path, Grid(), kCols, kRows); },
     [] {
         std::string text;
         for (int r = 0; r < kRows; ++r) {
             text.append(reinterpret_cast<const char*>(Grid()) + r * kCols, kCols) += "\r\n";
         }
         return text;
     }},
    {"Image", ".bmp", [](const char* path) { return SaveArtImage(Art(), path); },
     [] {
         // The image save's own output for a new file; the read-back tests check its pixels.
         static const std::string reference = [] {
             SaveTestDir dir;
             const std::string path = dir.File("reference.bmp");
             return SaveArtImage(Art(), path.c_str()) ? ReadWholeFile(path) : std::string();
         }();
         return reference;
     }},
};

struct RightsCase {
    const char* name;
    const char* target; // in the case's folder, without the extension
    void (*prepare)(RightsFolder&);
    bool saved;
    void (*check)(const RightsFolder&, const std::string& fresh);
    bool needsSecondUser = false;
    rlim_t sizeLimit = RLIM_INFINITY;
};

// What a file holds, in a word: "new", "old", "none" or its size.
std::string Holds(const RightsFolder& f, const char* name, const std::string& fresh) {
    struct stat st {};
    if (stat(f.File(name).c_str(), &st) != 0) {
        return "none";
    }
    const std::string content = f.Content(name);
    if (content == fresh) {
        return "new";
    }
    return content == RightsFolder::kOld ? "old" : std::to_string(content.size()) + " other bytes";
}

std::string Outcome(bool saved) {
    return saved ? "saved" : "refused";
}

bool IsLink(const RightsFolder& f, const char* name) {
    return S_ISLNK(f.Stat(name).st_mode);
}

// The file open/art as it was, and nothing beside it.
void OldFileKept(const RightsFolder& f, const std::string& fresh) {
    EXPECT_EQ(Holds(f, "open/art", fresh), "old");
    EXPECT_TRUE(f.SameFile("open/art"));
    EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
}

void PrintTo(const SaveKind& kind, std::ostream* os) {
    *os << kind.name;
}

void PrintTo(const RightsCase& c, std::ostream* os) {
    *os << c.name;
}

const RightsCase kCases[] = {
    {"NewFile", "open/art", [](RightsFolder&) {}, true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "open/art", fresh), "new");
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     }},
    {"ExistingWritableFile", "open/art", [](RightsFolder& f) { f.MakeOld("open/art", 0640); }, true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "open/art", fresh), "new");
         EXPECT_EQ(f.Stat("open/art").st_mode & 07777, 0640u);
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     }},
    {"ReadOnlyFileIsRefused", "open/art",
     [](RightsFolder& f) {
         f.MakeOld("open/art", 0444);
         f.Remember("open/art");
     },
     false, OldFileKept},
    {"WritableFileInReadOnlyFolderIsWrittenInPlace", "locked/art",
     [](RightsFolder& f) {
         f.MakeOld("locked/art", 0644);
         f.Lock();
         f.Remember("locked/art");
     },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "locked/art", fresh), "new");
         EXPECT_TRUE(f.SameFile("locked/art"));
     }},
    {"BothHardLinksSeeTheNewContent", "open/art",
     [](RightsFolder& f) {
         f.MakeOld("open/art", 0644);
         link(f.File("open/art").c_str(), f.File("open/twin").c_str());
     },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "open/art", fresh), "new");
         EXPECT_EQ(Holds(f, "open/twin", fresh), "new");
         EXPECT_EQ(f.Stat("open/art").st_nlink, 2u);
     }},
    {"FileOfAnotherUserKeepsItsOwner", "open/art",
     [](RightsFolder& f) { f.MakeOld("open/art", 0666, false); }, true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "open/art", fresh), "new");
         EXPECT_EQ(f.Stat("open/art").st_uid, geteuid());
         EXPECT_EQ(f.Stat("open/art").st_mode & 07777, 0666u);
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     },
     true},
    {"SymbolicLinkIsWrittenThrough", "open/link",
     [](RightsFolder& f) {
         f.MakeOld("open/real", 0644);
         symlink(("real" + f.Ext()).c_str(), f.File("open/link").c_str());
     },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_TRUE(IsLink(f, "open/link"));
         EXPECT_EQ(Holds(f, "open/real", fresh), "new");
     }},
    {"NewFileInReadOnlyFolderIsRefused", "locked/art", [](RightsFolder& f) { f.Lock(); }, false,
     [](const RightsFolder& f, const std::string&) { EXPECT_THAT(f.Names("locked"), IsEmpty()); }},
    {"ExtendedAttributeIsKept", "open/art",
     [](RightsFolder& f) {
         f.MakeOld("open/art", 0644);
         if (setxattr(f.File("open/art").c_str(), "user.origin", "camera", 6, 0) != 0) {
             GTEST_SKIP() << "this file system takes no user attributes: " << strerror(errno);
         }
     },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "open/art", fresh), "new");
         char value[16] = "";
         EXPECT_EQ(getxattr(f.File("open/art").c_str(), "user.origin", value, sizeof value), 6);
         EXPECT_STREQ(value, "camera");
     }},
    {"DanglingSymbolicLinkGetsItsTarget", "open/link",
     [](RightsFolder& f) { symlink(("real" + f.Ext()).c_str(), f.File("open/link").c_str()); },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_TRUE(IsLink(f, "open/link"));
         EXPECT_EQ(Holds(f, "open/real", fresh), "new");
     }},
    {"FifoIsRefusedWithoutWaiting", "open/art",
     [](RightsFolder& f) { mkfifo(f.File("open/art").c_str(), 0666); }, false,
     [](const RightsFolder& f, const std::string&) {
         EXPECT_TRUE(S_ISFIFO(f.Stat("open/art").st_mode));
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     }},
    {"DeviceIsRefused", "open/art",
     [](RightsFolder& f) { symlink("/dev/null", f.File("open/art").c_str()); }, false,
     [](const RightsFolder& f, const std::string&) {
         EXPECT_TRUE(IsLink(f, "open/art"));
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     }},
    {"FolderIsRefused", "open/art",
     [](RightsFolder& f) { mkdir(f.File("open/art").c_str(), 0777); }, false,
     [](const RightsFolder& f, const std::string&) {
         EXPECT_TRUE(S_ISDIR(f.Stat("open/art").st_mode));
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     }},
    {"MissingFolderIsRefused", "open/gone/art", [](RightsFolder&) {}, false,
     [](const RightsFolder& f, const std::string&) { EXPECT_THAT(f.Names("open"), IsEmpty()); }},
    {"SizeLimitKeepsTheOldFileWhenReplacing", "open/art",
     [](RightsFolder& f) {
         f.MakeOld("open/art", 0644);
         f.Remember("open/art");
     },
     false, OldFileKept, false, 4096},
    {"SizeLimitIsReportedWhenWritingInPlace", "locked/art",
     [](RightsFolder& f) {
         f.MakeOld("locked/art", 0644);
         f.Lock();
     },
     false,
     [](const RightsFolder& f, const std::string&) {
         EXPECT_THAT(f.Names("locked"), ElementsAre("art" + f.Ext()));
     },
     false, 4096},
    {"SizeLimitLeavesNoHalfNewFile", "open/art", [](RightsFolder&) {}, false,
     [](const RightsFolder& f, const std::string&) { EXPECT_THAT(f.Names("open"), IsEmpty()); },
     false, 4096},
};

bool FileSizeSignalIsAtItsDefault() {
    struct sigaction current {};
    sigaction(SIGXFSZ, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

class ReplaceRulesTest : public testing::TestWithParam<std::tuple<SaveKind, RightsCase>> {
protected:
    void SetUp() override {
        saver = FindSaverUser();
        if (!saver) {
            GTEST_SKIP() << "the suite runs as root and there is no user nobody to drop to";
        }
        // A test that ignored the signal itself would hide what a limit does to the program.
        ASSERT_TRUE(FileSizeSignalIsAtItsDefault());
    }
    std::optional<SaverUser> saver;
};

TEST_P(ReplaceRulesTest, Save) {
    const SaveKind& kind = std::get<0>(GetParam());
    const RightsCase& c = std::get<1>(GetParam());
    if (c.needsSecondUser && !saver->dropsPrivileges) {
        GTEST_SKIP() << "needs a file of a second user; the suite runs as uid " << geteuid()
                     << ", not as root";
    }
    RightsFolder f(*saver, kind.ext);
    ASSERT_TRUE(f.Made());
    c.prepare(f);
    if (IsSkipped()) {
        return;
    }
    const std::string target = f.File(c.target);
    const ChildEnd end = RunAsSaver(*saver, [&] {
        if (c.sizeLimit != RLIM_INFINITY) {
            IgnoreFileSizeSignal(); // as the program does at start
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = c.sizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        return Outcome(kind.save(target.c_str()));
    });
    ASSERT_TRUE(end.answered) << end.how;
    EXPECT_EQ(end.answer, Outcome(c.saved));
    c.check(f, kind.content());
}

INSTANTIATE_TEST_SUITE_P(, ReplaceRulesTest,
                         testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

using ReplaceRulesFileTest = ReplaceRulesTest;

TEST_F(ReplaceRulesFileTest, UnwritableFormatLeavesAFileWrittenInPlaceUntouched) {
    RightsFolder f(*saver, ".gif");
    ASSERT_TRUE(f.Made());
    f.MakeOld("locked/art", 0644);
    f.Lock();
    f.Remember("locked/art");
    const std::string target = f.File("locked/art");
    const ChildEnd end =
        RunAsSaver(*saver, [&] { return Outcome(SaveArtImage(Art(), target.c_str())); });
    ASSERT_TRUE(end.answered) << end.how;
    EXPECT_EQ(end.answer, "refused");
    EXPECT_EQ(Holds(f, "locked/art", std::string()), "old");
    EXPECT_TRUE(f.SameFile("locked/art"));
    EXPECT_THAT(f.Names("locked"), ElementsAre("art.gif"));
}

// Fills the file system that holds folder, so that no further block can be had.
void FillUp(const std::string& folder) {
    const std::string filler = folder + "/filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string page(4096, 'f');
    while (fd >= 0 && write(fd, page.data(), page.size()) > 0) {
    }
    close(fd);
}

// Both saves on a full disk: a small file system mounted in the child's own mount
// namespace, so nothing of it shows outside the child.
std::string SavesOnAFullDisk(const std::string& root) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", root.c_str(), "tmpfs", 0, "size=64k") != 0) {
        return std::string("no mount: ") + strerror(errno);
    }
    std::string report;
    for (const SaveKind& kind : kKinds) {
        const std::string old = root + "/art" + kind.ext;
        WriteWholeFile(old, RightsFolder::kOld);
        FillUp(root);
        for (const std::string& path : {old, root + "/new" + kind.ext}) {
            report += path.substr(root.size() + 1) + " " + Outcome(kind.save(path.c_str())) + "; ";
        }
        report += ReadWholeFile(old) == RightsFolder::kOld ? "old kept; " : "old changed; ";
        unlink((root + "/filler").c_str());
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        report += name + " ";
    }
    return report;
}

TEST_F(ReplaceRulesFileTest, FullDiskKeepsTheOldFileAndLeavesNothingBehind) {
    if (!saver->dropsPrivileges) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    RightsFolder f(*saver, "");
    ASSERT_TRUE(f.Made());
    const std::string root = f.Root() + "/open";
    const ChildEnd end = RunAsSaver(SaverUser{}, [&] { return SavesOnAFullDisk(root); });
    ASSERT_TRUE(end.answered) << end.how;
    if (end.answer.rfind("no mount", 0) == 0) {
        GTEST_SKIP() << "no small file system to fill: " << end.answer;
    }
    EXPECT_EQ(end.answer, "art.txt refused; new.txt refused; old kept; "
                          "art.bmp refused; new.bmp refused; old kept; art.bmp art.txt ");
}

// Each rule on its own keeps a file in place, those that no test file reaches among them:
// permissions that did not carry over (a set-group-id bit the user may not set) and a
// new file on another file system.
TEST(RenameKeepsIdentityTest, EveryDifferenceKeepsTheFileInPlace) {
    struct stat target {};
    target.st_nlink = 1;
    target.st_dev = 7;
    target.st_uid = 1000;
    target.st_gid = 100;
    target.st_mode = S_IFREG | 02664;
    EXPECT_TRUE(RenameKeepsIdentity(target, target, false));
    EXPECT_FALSE(RenameKeepsIdentity(target, target, true));
    struct Case {
        const char* what;
        void (*change)(struct stat&);
    };
    for (const Case& c : {
             Case{"links", [](struct stat& s) { s.st_nlink = 2; }},
             Case{"device", [](struct stat& s) { s.st_dev = 8; }},
             Case{"owner", [](struct stat& s) { s.st_uid = 0; }},
             Case{"group", [](struct stat& s) { s.st_gid = 0; }},
             Case{"mode", [](struct stat& s) { s.st_mode = S_IFREG | 0664; }},
         }) {
        struct stat changed = target;
        c.change(changed);
        EXPECT_FALSE(RenameKeepsIdentity(changed, target, false)) << c.what;
    }
}

} // namespace
