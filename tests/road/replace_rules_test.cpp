// What both saves do to the file system, tried as an unprivileged user would: rights,
// identity of a replaced file, odd targets, and the ways a write can fail.
#include "app/art_file_writer.h"
#include "app/file_size_signal.h"
#include "app/replacing_file.h"
#include "tests/road/rights_folder.h"
#include "tests/road/save_test_dir.h"
#include "tests/road/saver_child.h"
#include "tests/road/small_file_system.h"

#include <FreeImagePlus.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The art both saves write: big enough to pass a file-size limit of one page.
constexpr int kCols = 200;
// With kCols this makes 20000 cells. The text save adds a CR LF to each of the 100 rows, so a good
// text file is 100 × 202 = 20200 bytes, well over the 4096-byte limit that the size-limit cases
// set.
constexpr int kRows = 100;

// Built once, on first call, into a function-local static, so the pointer stays valid for the
// whole run and the save and the expected content read the same bytes. Cell i holds '0' plus i
// modulo 74, so the pattern repeats every 74 cells and does not line up with the 200-wide rows.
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

// A 64 × 64, 24-bit image made once and shared, so every image save and the reference save write
// the same picture. Only the even rows are painted; RGBQUAD lists blue, green, red, so {128, 128,
// 0} has no red.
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

// One of the two saves under test. save returns whether the save reported success, and content
// gives the bytes a good save leaves, which HoldsAt compares against to answer "new".
struct SaveKind {
    const char* name;
    const char* ext;
    bool (*save)(const char* path);
    std::string (*content)(); // what a good save leaves in the file
};

// Every test runs once per entry here. The text kind rebuilds its expected bytes from Grid, with
// row r starting at offset r × kCols (row 1 at 200) and ending in CR LF. The image kind has no
// such recipe and takes the bytes its own save writes to a fresh file.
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
             // Written and read back by the test process itself, once, on first use. If that save
             // fails, the expected content is the empty string.
             SaveTestDir dir;
             const std::string path = dir.File("reference.bmp");
             return SaveArtImage(Art(), path.c_str()) ? ReadWholeFile(path) : std::string();
         }();
         return reference;
     }},
};

// One file-system situation to save into. prepare runs in the test process before the child saves,
// saved is the expected outcome, and check runs after the child ends with the kind's expected
// content. A non-null needsRoot names setup that only root can make, and the case is skipped
// without it. A sizeLimit other than RLIM_INFINITY becomes the child's RLIMIT_FSIZE soft limit, in
// bytes.
struct RightsCase {
    const char* name;
    const char* target; // in the case's folder, without the extension
    void (*prepare)(RightsFolder&);
    bool saved;
    void (*check)(const RightsFolder&, const std::string& fresh);
    const char* needsRoot = nullptr; // what only root can prepare
    rlim_t sizeLimit = RLIM_INFINITY;
};

// What a file holds, in a word: "new", "old", "none" or its size.
std::string HoldsAt(const std::string& path, const std::string& fresh) {
    // stat follows symbolic links, so a link whose target is gone reads as "none". Content that
    // matches neither text reports its length, for example "12 other bytes".
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return "none";
    }
    const std::string content = ReadWholeFile(path);
    if (content == fresh) {
        return "new";
    }
    return content == RightsFolder::kOld ? "old" : std::to_string(content.size()) + " other bytes";
}

std::string Holds(const RightsFolder& f, const char* name, const std::string& fresh) {
    return HoldsAt(f.File(name), fresh);
}

std::string Outcome(bool saved) {
    return saved ? "saved" : "refused";
}

bool IsLink(const RightsFolder& f, const char* name) {
    // S_ISLNK can only hold if Stat reports the link itself rather than what it points to.
    return S_ISLNK(f.Stat(name).st_mode);
}

// The file open/art as it was, and nothing beside it.
void OldFileKept(const RightsFolder& f, const std::string& fresh) {
    // Used by refusal cases whose prepare calls Remember on open/art. The names check fails on any
    // temporary file left in the folder.
    EXPECT_EQ(Holds(f, "open/art", fresh), "old");
    EXPECT_TRUE(f.SameFile("open/art"));
    EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
}

// The value of an extended attribute of the file name leads to, or "none".
std::string Attribute(const RightsFolder& f, const char* name, const char* attribute) {
    // getxattr follows symbolic links. A missing attribute and a value longer than 256 bytes both
    // make it fail, and both read as "none"; the ACLs built here are 44 bytes.
    char value[256];
    const ssize_t length = getxattr(f.File(name).c_str(), attribute, value, sizeof value);
    return length < 0 ? "none" : std::string(value, static_cast<std::size_t>(length));
}

void SetAttribute(const std::string& path, const char* attribute, const std::string& value) {
    // GTEST_SKIP returns only from this helper, so the test body learns of the skip through
    // IsSkipped after prepare.
    if (setxattr(path.c_str(), attribute, value.data(), value.size(), 0) != 0) {
        GTEST_SKIP() << "this file system takes no " << attribute << ": " << strerror(errno);
    }
}

// A POSIX ACL as the kernel keeps it in an extended attribute: a version, then entries of
// tag, permissions and id, little-endian, sorted by tag. It gives a user that owns no file
// here (4242) the owner's rights; the mask sets the group's bits of the mode.
std::string AclWithANamedUser(unsigned owner, unsigned mask, unsigned other) {
    std::string bytes;
    // put appends the low size bytes of value, lowest first; put(2, 4) gives the four-byte
    // version.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>(value >> (8 * i) & 0xff);
        }
    };
    put(2, 4);
    const std::uint32_t kNoId = 0xffffffff;
    // Five entries of 2 + 2 + 4 bytes follow the 4-byte version, 44 bytes in all. The group entry
    // takes only the read bit of mask, so a mask of 6 gives it 4, while the mask entry itself
    // carries 6.
    for (const auto& [tag, perm, id] : {std::tuple{0x01u, owner, kNoId},
                                        {0x02u, owner, 4242u},
                                        {0x04u, mask & 4, kNoId},
                                        {0x10u, mask, kNoId},
                                        {0x20u, other, kNoId}}) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return bytes;
}

// Owner 6, mask 6 and other 4 make mode 0664, the mode that AccessControlListIsKeptByRenaming
// creates and checks.
const std::string kAccessAcl = AclWithANamedUser(6, 6, 4);  // rw-rw-r--
// Set as the default of the open folder, not on any file.
const std::string kDefaultAcl = AclWithANamedUser(7, 7, 5); // rwxrwxr-x

// open/art with the old content, and an attribute set on at (the file or its folder).
void MakeOldWith(RightsFolder& f, mode_t mode, const std::string& at, const char* attribute,
                 const std::string& value) {
    // If SetAttribute skips, this still goes on to Remember, and the test body returns after
    // prepare on IsSkipped.
    f.MakeOld("open/art", mode);
    SetAttribute(at, attribute, value);
    f.Remember("open/art");
}

// Renamed means another file took the name, so SameFile is false. InPlace means the old file was
// rewritten.
enum Replaced { Renamed, InPlace };

// open/art with the new content, alone in its folder, and attribute at value.
void NewContentWith(const RightsFolder& f, const std::string& fresh, Replaced how,
                    const char* attribute, const std::string& value) {
    EXPECT_EQ(Holds(f, "open/art", fresh), "new");
    EXPECT_EQ(f.SameFile("open/art"), how == InPlace);
    EXPECT_EQ(Attribute(f, "open/art", attribute), value);
    EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
}

// gtest prints test parameters with these overloads, so failures show the kind or case name rather
// than the struct's bytes.
void PrintTo(const SaveKind& kind, std::ostream* os) {
    *os << kind.name;
}

void PrintTo(const RightsCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case runs with both kinds, in its own folder. Every case given a size limit of 4096 bytes
// expects refusal, since either save needs more.
const RightsCase kCases[] = {
    {"NewFile", "open/art", [](RightsFolder&) {}, true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "open/art", fresh), "new");
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     }},
    {"ExistingWritableFile", "open/art", [](RightsFolder& f) { f.MakeOld("open/art", 0640); }, true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "open/art", fresh), "new");
         // Only the permission bits are compared, and the old file's 0640 must survive the save.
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
         // A second name for the same file, so the save must change the shared file rather than
         // give art a file of its own.
         link(f.File("open/art").c_str(), f.File("open/twin").c_str());
     },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "open/art", fresh), "new");
         EXPECT_EQ(Holds(f, "open/twin", fresh), "new");
         // A link count of 2 shows that both names still lead to one file.
         EXPECT_EQ(f.Stat("open/art").st_nlink, 2u);
     }},
    {"FileOfAnotherUserKeepsItsOwner", "open/art",
     [](RightsFolder& f) { f.MakeOld("open/art", 0666, false); }, true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "open/art", fresh), "new");
         // The owner expected is the test process's own effective uid, not the saver's, so a save
         // that put a file of its own in place would fail here. Mode 0666 is what lets the saver
         // write the file.
         EXPECT_EQ(f.Stat("open/art").st_uid, geteuid());
         EXPECT_EQ(f.Stat("open/art").st_mode & 07777, 0666u);
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     },
     "a file of a second user"},
    {"SymbolicLinkIsWrittenThrough", "open/link",
     [](RightsFolder& f) {
         f.MakeOld("open/real", 0644);
         // A relative target, resolved in the open folder, so the link leads to open/real plus the
         // extension.
         symlink(("real" + f.Ext()).c_str(), f.File("open/link").c_str());
     },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         // The name stays a link, and the content goes to the file it leads to.
         EXPECT_TRUE(IsLink(f, "open/link"));
         EXPECT_EQ(Holds(f, "open/real", fresh), "new");
     }},
    {"NewFileInReadOnlyFolderIsRefused", "locked/art", [](RightsFolder& f) { f.Lock(); }, false,
     [](const RightsFolder& f, const std::string&) { EXPECT_THAT(f.Names("locked"), IsEmpty()); }},
    {"ExtendedAttributeIsKeptByRenaming", "open/art",
     [](RightsFolder& f) { MakeOldWith(f, 0644, f.File("open/art"), "user.origin", "camera"); },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         NewContentWith(f, fresh, Renamed, "user.origin", "camera");
     }},
    {"AccessControlListIsKeptByRenaming", "open/art",
     [](RightsFolder& f) {
         MakeOldWith(f, 0664, f.File("open/art"), "system.posix_acl_access", kAccessAcl);
     },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         NewContentWith(f, fresh, Renamed, "system.posix_acl_access", kAccessAcl);
         EXPECT_EQ(f.Stat("open/art").st_mode & 07777, 0664u);
     }},
    // A new file there would get an ACL the old one lacks.
    {"FolderDefaultAclKeepsTheFileInPlace", "open/art",
     [](RightsFolder& f) {
         MakeOldWith(f, 0644, f.Root() + "/open", "system.posix_acl_default", kDefaultAcl);
     },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         NewContentWith(f, fresh, InPlace, "system.posix_acl_access", "none");
     }},
    // A label that a new file does not get, as a security module's may be.
    {"SecurityLabelKeepsTheFileInPlace", "open/art",
     [](RightsFolder& f) {
         MakeOldWith(f, 0644, f.File("open/art"), "security.glyphcast", "label");
     },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         NewContentWith(f, fresh, InPlace, "security.glyphcast", "label");
     },
     "a security attribute"},
    {"DanglingSymbolicLinkGetsItsTarget", "open/link",
     [](RightsFolder& f) { symlink(("real" + f.Ext()).c_str(), f.File("open/link").c_str()); },
     true,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_TRUE(IsLink(f, "open/link"));
         // The dangling link's target is created, and the link is not replaced by a file.
         EXPECT_EQ(Holds(f, "open/real", fresh), "new");
     }},
    {"FifoIsRefusedWithoutWaiting", "open/art",
     [](RightsFolder& f) { mkfifo(f.File("open/art").c_str(), 0666); }, false,
     [](const RightsFolder& f, const std::string&) {
         // An ordinary open for writing waits for a reader that never comes here, so the case
         // needs the save to return "refused" on its own. Afterwards the FIFO is still the only
         // name.
         EXPECT_TRUE(S_ISFIFO(f.Stat("open/art").st_mode));
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     }},
    {"DeviceIsRefused", "open/art",
     [](RightsFolder& f) { symlink("/dev/null", f.File("open/art").c_str()); }, false,
     [](const RightsFolder& f, const std::string&) {
         // /dev/null is a character device; the link to it is left as it was, and nothing is
         // written beside it.
         EXPECT_TRUE(IsLink(f, "open/art"));
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     }},
    {"FolderIsRefused", "open/art",
     [](RightsFolder& f) { mkdir(f.File("open/art").c_str(), 0777); }, false,
     [](const RightsFolder& f, const std::string&) {
         // A folder under the target's name stays a folder, with nothing added beside it.
         EXPECT_TRUE(S_ISDIR(f.Stat("open/art").st_mode));
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext()));
     }},
    {"MissingFolderIsRefused", "open/gone/art", [](RightsFolder&) {}, false,
     [](const RightsFolder& f, const std::string&) { EXPECT_THAT(f.Names("open"), IsEmpty()); }},
    {"SizeLimitKeepsTheOldFileWhenReplacing", "open/art",
     [](RightsFolder& f) {
         f.MakeOld("open/art", 0644);
         // Remember lets OldFileKept confirm afterwards that the same file, with its old content,
         // is still there.
         f.Remember("open/art");
     },
     false, OldFileKept, nullptr, 4096},
    {"SizeLimitKeepsAFileWithAnAttribute", "open/art",
     [](RightsFolder& f) { MakeOldWith(f, 0644, f.File("open/art"), "user.origin", "camera"); },
     false,
     [](const RightsFolder& f, const std::string& fresh) {
         OldFileKept(f, fresh);
         // The attribute must also still be on the file that remains.
         EXPECT_EQ(Attribute(f, "open/art", "user.origin"), "camera");
     },
     nullptr, 4096},
    // The rest are written in place.
    {"SizeLimitKeepsAFileWithASecondLink", "open/art",
     [](RightsFolder& f) {
         f.MakeOld("open/art", 0644);
         link(f.File("open/art").c_str(), f.File("open/twin").c_str());
         f.Remember("open/art");
     },
     false,
     [](const RightsFolder& f, const std::string& fresh) {
         // Both names must still lead to the one file holding the old content, and no third name
         // may be left.
         EXPECT_EQ(Holds(f, "open/art", fresh), "old");
         EXPECT_TRUE(f.SameFile("open/art"));
         EXPECT_TRUE(f.SameFile("open/twin"));
         EXPECT_THAT(f.Names("open"), ElementsAre("art" + f.Ext(), "twin" + f.Ext()));
     },
     nullptr, 4096},
    {"SizeLimitKeepsAFileInAReadOnlyFolder", "locked/art",
     [](RightsFolder& f) {
         f.MakeOld("locked/art", 0644);
         f.Lock();
         f.Remember("locked/art");
     },
     false,
     [](const RightsFolder& f, const std::string& fresh) {
         EXPECT_EQ(Holds(f, "locked/art", fresh), "old");
         EXPECT_TRUE(f.SameFile("locked/art"));
         EXPECT_THAT(f.Names("locked"), ElementsAre("art" + f.Ext()));
     },
     nullptr, 4096},
    {"SizeLimitLeavesNoHalfNewFile", "open/art", [](RightsFolder&) {}, false,
     [](const RightsFolder& f, const std::string&) { EXPECT_THAT(f.Names("open"), IsEmpty()); },
     nullptr, 4096},
};

bool FileSizeSignalIsAtItsDefault() {
    struct sigaction current {};
    // A null new action makes sigaction only report the current one.
    sigaction(SIGXFSZ, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

class SaverTest : public testing::Test {
protected:
    void SetUp() override {
        // saver is empty only when FindSaverUser finds no one to save as, and a skip in SetUp
        // keeps the test body from running.
        saver = FindSaverUser();
        if (!saver) {
            GTEST_SKIP() << "the suite runs as root and there is no user nobody to drop to";
        }
        // A test that ignored the signal itself would hide what a limit does to the program.
        ASSERT_TRUE(FileSizeSignalIsAtItsDefault());
    }
    // Filled in SetUp; test bodies dereference it, which the skip above makes sure happens only
    // when it holds a value.
    std::optional<SaverUser> saver;
};

class ReplaceRulesTest : public SaverTest,
                         public testing::WithParamInterface<std::tuple<SaveKind, RightsCase>> {};

TEST_P(ReplaceRulesTest, Save) {
    const SaveKind& kind = std::get<0>(GetParam());
    const RightsCase& c = std::get<1>(GetParam());
    if (c.needsRoot != nullptr && !saver->dropsPrivileges) {
        GTEST_SKIP() << "needs " << c.needsRoot << "; the suite runs as uid " << geteuid()
                     << ", not as root";
    }
    RightsFolder f(*saver, kind.ext);
    ASSERT_TRUE(f.Made());
    c.prepare(f);
    // prepare may have skipped through SetAttribute; this check keeps the save from running in a
    // folder left half made.
    if (IsSkipped()) {
        return;
    }
    const std::string target = f.File(c.target);
    // The save runs in a child as the saver, and only its outcome word comes back. The size limit
    // is set there, so the test process keeps its own.
    const ChildEnd end = RunAsSaver(*saver, [&] {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // child.
        if (c.sizeLimit != RLIM_INFINITY) {
            IgnoreFileSizeSignal(); // as the program does at start
            rlimit limit{};
            // Reading the limits first keeps the hard limit, so only the soft one drops, here to
            // 4096 bytes.
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = c.sizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        return Outcome(kind.save(target.c_str()));
    });
    // answered is false when the child gave back no outcome, and how then says why.
    ASSERT_TRUE(end.answered) << end.how;
    EXPECT_EQ(end.answer, Outcome(c.saved));
    // For the image kind, this may make the reference save, in the test process, on first use.
    c.check(f, kind.content());
}

// Every kind is crossed with every case, and each test name joins both parts, as in Text_NewFile.
INSTANTIATE_TEST_SUITE_P(, ReplaceRulesTest,
                         testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

using ReplaceRulesFileTest = SaverTest;

// The image save is asked to write a .gif over a file in the locked folder, where no new name can
// be made. Because fresh is empty, a file emptied by the attempt would read "new" and fail the
// "old" check.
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

// Where the disk has no room: a small file system mounted in the child's own mount
// namespace, made ready by root before the child drops to the user who saves. Room that a
// refused save does not give back shows as blocks held.
struct FullDiskCase {
    const char* name;
    const char* type; // of the file system
    // None makes no old file. OfTheUser gives it the saver's uid and group, and OfAnotherGroup
    // gives it the saver's uid and group 0.
    enum class Old { None, OfTheUser, OfAnotherGroup } old;
    // For example, "refused; old; art filler" means the save refused, the target holds the old
    // bytes, and the folder holds art and filler, the extension taken off.
    const char* outcome; // the save's, what the target holds, the names in the folder
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

using Old = FullDiskCase::Old;
// No case expects "blocks held", so a refused save must give back every block it took. The ramfs
// row lists no filler because FillUp is not run there.
const FullDiskCase kFullDiskCases[] = {
    {"NewFile", "tmpfs", Old::None, "refused; none; filler"},
    {"FileOfTheUser", "tmpfs", Old::OfTheUser, "refused; old; art filler"},
    // The new file cannot take the target's group: written in place.
    {"FileOfAnotherGroup", "tmpfs", Old::OfAnotherGroup, "refused; old; art filler"},
    // ext4 keeps what a failed claim got.
    {"NewFileOnExt4", "ext4", Old::None, "refused; none; filler"},
    {"FileOfTheUserOnExt4", "ext4", Old::OfTheUser, "refused; old; art filler"},
    {"FileOfAnotherGroupOnExt4", "ext4", Old::OfAnotherGroup, "refused; old; art filler"},
    // ramfs sets no room aside and shows none free; it is not filled.
    {"FileOfAnotherGroupWhereNoRoomIsShown", "ramfs", Old::OfAnotherGroup, "refused; old; art"},
};

// Fills the file system that holds folder but for 8 KiB: less than either save needs.
void FillUp(const std::string& folder) {
    const std::string filler = folder + "/filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string page(4096, 'f');
    off_t size = 0;
    // Whole 4096-byte pages are written until write fails or writes nothing; if open fails, the
    // loop never runs.
    for (ssize_t written = 0; fd >= 0 && (written = write(fd, page.data(), page.size())) > 0;) {
        size += written;
    }
    // Cut back by 8192 bytes: with 1,048,576 bytes written the file ends at 1,040,384, and with
    // fewer than 8192 it is cut to zero.
    ftruncate(fd, std::max<off_t>(size - 8192, 0));
    fsync(fd);
    close(fd);
}

std::uintmax_t FreeBlocks(const std::string& folder) {
    struct statvfs fs {};
    statvfs(folder.c_str(), &fs);
    // f_bfree counts free blocks, root's reserve included. The struct starts zeroed, so a failed
    // statvfs gives 0.
    return fs.f_bfree;
}

// The names in folder, sorted, the save's extension taken off.
std::string NamesIn(const std::string& folder, const std::string& ext) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A name must be longer than ext to lose it, so a file called just ".txt" is listed whole.
        // For "art.txt" and "filler", the list is "art filler".
        const bool hasExt = name.size() > ext.size() && name.ends_with(ext);
        names.push_back(hasExt ? name.substr(0, name.size() - ext.size()) : name);
    }
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : " ") + name;
    }
    return list;
}

std::string SaveOnAFullDisk(const SaverUser& saver, const std::string& root, const SaveKind& kind,
                            const FullDiskCase& c, const std::string& fresh) {
    // A mount failure comes back as a "no mount: " answer, which the test turns into a skip.
    if (const std::string why = MountSmallFileSystem(c.type, root); !why.empty()) {
        return "no mount: " + why;
    }
    // Still root here: the mounted root is handed to the saver, and the old file's group may be
    // set to 0, which a user outside that group could not do.
    chown(root.c_str(), saver.uid, saver.gid);
    chmod(root.c_str(), 0755);
    const std::string target = root + "/art" + kind.ext;
    if (c.old != Old::None) {
        WriteWholeFile(target, RightsFolder::kOld);
        chown(target.c_str(), saver.uid, c.old == Old::OfTheUser ? saver.gid : 0);
    }
    if (std::string(c.type) != "ramfs") {
        FillUp(root);
    }
    // The child drops to the saver only after the setup and the filling, so the save runs with
    // that user's rights.
    if (!BecomeSaver(saver)) {
        return "no drop to the user who saves";
    }
    // Free blocks are counted just around the save. If there are 3 fewer afterwards, the outcome
    // ends in "; 3 blocks held".
    const std::uintmax_t freeBefore = FreeBlocks(root);
    const bool saved = kind.save(target.c_str());
    std::string outcome =
        Outcome(saved) + "; " + HoldsAt(target, fresh) + "; " + NamesIn(root, kind.ext);
    if (const std::uintmax_t freeAfter = FreeBlocks(root); freeAfter != freeBefore) {
        outcome += "; " + std::to_string(freeBefore - freeAfter) + " blocks held";
    }
    return outcome;
}

class FullDiskTest : public SaverTest,
                     public testing::WithParamInterface<std::tuple<SaveKind, FullDiskCase>> {};

TEST_P(FullDiskTest, FullDiskKeepsTheOldFileAndLeavesNothingBehind) {
    const SaveKind& kind = std::get<0>(GetParam());
    const FullDiskCase& c = std::get<1>(GetParam());
    if (!saver->dropsPrivileges) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    RightsFolder f(*saver, "");
    ASSERT_TRUE(f.Made());
    const std::string root = f.Root() + "/open";
    const std::string fresh = kind.content(); // made before the child mounts over the folder
    const SaverUser saverUser = *saver;
    // One child mounts, prepares and saves, and the test only compares the answer string it
    // returns.
    const ChildEnd end =
        RunAsSaver(SaverUser{}, [&] { return SaveOnAFullDisk(saverUser, root, kind, c, fresh); });
    ASSERT_TRUE(end.answered) << end.how;
    // rfind at position 0 is a prefix check.
    if (end.answer.rfind("no mount", 0) == 0) {
        GTEST_SKIP() << "no small " << c.type << " to fill (" << end.answer << ")";
    }
    EXPECT_EQ(end.answer, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    , FullDiskTest, testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kFullDiskCases)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// Each rule on its own keeps a file in place, those that no test file reaches among them:
// permissions that did not carry over (a set-group-id bit the user may not set) and a
// new file on another file system.
TEST(RenameKeepsIdentityTest, EveryDifferenceKeepsTheFileInPlace) {
    // The base stat has one link and mode 02664, set-group-id included. Compared with itself it
    // passes when the third argument is true, and fails when it is false, as the "attributes"
    // label marks.
    struct stat target {};
    target.st_nlink = 1;
    target.st_dev = 7;
    target.st_uid = 1000;
    target.st_gid = 100;
    target.st_mode = S_IFREG | 02664;
    EXPECT_TRUE(RenameKeepsIdentity(target, target, true));
    EXPECT_FALSE(RenameKeepsIdentity(target, target, false)) << "attributes";
    struct Case {
        const char* what;
        void (*change)(struct stat&);
    };
    // Each case changes one field of a copy. The mode case drops only the set-group-id bit, 02664
    // to 0664.
    for (const Case& c : {
             Case{"links", [](struct stat& s) { s.st_nlink = 2; }},
             Case{"device", [](struct stat& s) { s.st_dev = 8; }},
             Case{"owner", [](struct stat& s) { s.st_uid = 0; }},
             Case{"group", [](struct stat& s) { s.st_gid = 0; }},
             Case{"mode", [](struct stat& s) { s.st_mode = S_IFREG | 0664; }},
         }) {
        struct stat changed = target;
        c.change(changed);
        EXPECT_FALSE(RenameKeepsIdentity(changed, target, true)) << c.what;
    }
}

} // namespace
