// Saving the art as text and as an image, from the buttons through the save dialogs.
#include "app/file_size_signal.h"
#include "tests/road/art_checks.h"
#include "tests/road/road_fixture.h"

#include <gmock/gmock.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;

// A file-size limit for the length of a scope, its signal ignored as the program's start
// ignores it.
class FileSizeLimit {
public:
    // The old limit and the SIGXFSZ action are captured before anything changes, so the destructor
    // can put both back. Only the soft limit moves, and the hard limit is kept, so raising it
    // again needs no privilege.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        sigaction(SIGXFSZ, nullptr, &m_oldAction);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // test process.
        IgnoreFileSizeSignal();
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    struct sigaction m_oldAction {};
};

// The text of the message box shown when there is no art; the double space is part of the expected
// string.
const char kNoOutput[] = "No Output Available.  Please Load an Input Image and click Glyphcast "
                         "to generate an output image.";

class SaveTest : public RoadTest {
protected:
    // After this call, messages and offered hold only what the save under test adds.
    void LoadAndConvert() {
        Load(TestPicture("chelsea.png"));
        Click(IDC_CONVERT);
        ASSERT_NE(dlg.m_pCharGrid, nullptr);
        answer.messages.clear();
        answer.offered.clear(); // the load's own file dialog
    }
    // Rebuilds the expected file from the grid: one line per row, made of m_nCols bytes and then
    // CR LF.
    std::string ExpectedText() const {
        std::string text;
        for (int r = 0; r < dlg.m_nRows; ++r) {
            text += GridText(dlg.m_pCharGrid + r * dlg.m_nCols, dlg.m_nCols, 1) + "\r\n";
        }
        return text;
    }
};

TEST_F(SaveTest, NoOutputBeforeAnyConversionAndAfterALoad) {
    // Round 0 runs on a fresh dialog; round 1 runs after a conversion followed by a new load, and
    // expects the art to be gone again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // No file is queued: a save dialog that opened would be cancelled and counted.
        answer.messages.clear();
        Click(IDC_SAVE_IMAGE);
        EXPECT_THAT(answer.messages, ElementsAre(kNoOutput));
        answer.messages.clear();
        Click(IDC_SAVE_TEXT);
        // The text save shows two messages where the image save shows one.
        EXPECT_THAT(answer.messages, ElementsAre(kNoOutput, "No Output to Save"));
        EXPECT_TRUE(answer.offered.empty());
        EXPECT_TRUE(dir.Names().empty());
        // Second round: art existed, then a load took it away.
        LoadAndConvert();
        Load(TestPicture("coffee.png"));
        // Drops the second load's file dialog so that round 1's check of offered starts empty.
        answer.offered.clear();
    }
}

TEST_F(SaveTest, TextIsTheGridRowByRowWithCarriageReturnLineFeed) {
    LoadAndConvert();
    const std::string path = dir.File("art.txt");
    SaveText(path);
    EXPECT_TRUE(answer.messages.empty());
    const std::string saved = ReadWholeFile(path);
    // Each row gains two bytes for CR LF, so the size is rows × (cols + 2).
    EXPECT_EQ(saved.size(), static_cast<std::size_t>(dlg.m_nRows) * (dlg.m_nCols + 2));
    EXPECT_EQ(saved, ExpectedText());
    ASSERT_EQ(answer.offered.size(), 1u);
    // The name offered is the input's name plus _ASCII, in the input's folder, with the format's
    // extension.
    EXPECT_EQ(answer.offered[0].name, TestPicture("chelsea_ASCII.txt"));
    EXPECT_EQ(answer.offered[0].suffix, "txt");
}

TEST_F(SaveTest, TextOfAGivenGridIsByteExactAndReplacesAnOldFile) {
    Load(TestPicture("chelsea.png"));
    Wait(450); // the output pane's placeholder
    // The grid a conversion of 3 columns and 2 rows would leave.
    dlg.m_pCharGrid = new BYTE[6]{'0', 'y', ' ', ' ', 'A', 'B'};
    dlg.m_nCols = 3;
    dlg.m_nRows = 2;
    const std::string path = dir.File("art.txt");
    WriteWholeFile(path, std::string(100, 'x'));
    SaveText(path);
    // Ten bytes: 2 rows × (3 columns + CR LF). None of the 100 old bytes are left.
    EXPECT_EQ(ReadWholeFile(path), std::string("\x30\x79\x20\x0D\x0A\x20\x41\x42\x0D\x0A", 10));
    // Only the target name is left, with no other file beside it.
    EXPECT_THAT(dir.Names(), ElementsAre("art.txt"));
}

TEST_F(SaveTest, ImageIsSavedAt24BitsInTheFormatOfItsExtension) {
    LoadAndConvert();
    fipWinImage* art = Output();
    const std::vector<BYTE> before = PixelBytes(*art);
    for (const char* name : {"art.jpg", "art.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        SaveImage(path);
        EXPECT_TRUE(answer.messages.empty());
        fipImage back;
        ASSERT_TRUE(back.load(path.c_str()));
        // Each saved file must keep the output image's 451 × 300 size and 24-bit depth, whatever
        // the format.
        EXPECT_EQ(back.getWidth(), 451u);
        EXPECT_EQ(back.getHeight(), 300u);
        EXPECT_EQ(back.getBitsPerPixel(), 24u);
    }
    fipImage bmp;
    ASSERT_TRUE(bmp.load(dir.File("art.bmp").c_str()));
    // BMP is lossless, so its pixel must match the pane's exactly; the JPEG is checked only for
    // size and depth.
    EXPECT_EQ(PixelFromTop(bmp, 5, 5), PixelFromTop(*art, 5, 5));
    EXPECT_EQ(PixelBytes(*art), before); // the pane's own image is untouched
    ASSERT_EQ(answer.offered.size(), 2u);
    EXPECT_EQ(answer.offered[0].name, TestPicture("chelsea_ASCII.jpg"));
    EXPECT_EQ(answer.offered[0].suffix, "jpg");
    // The filters are offered as JPEG, BMP, GIF, and the first suggestion takes jpg.
    EXPECT_EQ(answer.offered[0].filters,
              "JPEG(*.jpg) (*.jpg);;Bitmap(*.bmp) (*.bmp);;GIF(*.gif) (*.gif)");
}

TEST_F(SaveTest, GifAndUnknownExtensionsAreRefusedWithoutAFile) {
    LoadAndConvert();
    for (const char* name : {"art.gif", "art.xyz"}) {
        answer.messages.clear();
        const std::string path = dir.File(name);
        SaveImage(path);
        // GIF is refused on save as an unknown extension is, even though GIF is offered in the
        // filter list.
        EXPECT_THAT(answer.messages, ElementsAre("Unable to save file :" + path));
    }
    EXPECT_TRUE(dir.Names().empty());
}

TEST_F(SaveTest, RefusedSaveIsReportedAndLeavesTheTargetAsItWas) {
    LoadAndConvert();
    // A FIFO that nobody reads: a save that opened it would never return.
    const std::string fifo = dir.File("art.txt");
    // The FIFO makes art.txt already exist, so the overwrite question is asked first and the save
    // must then fail without blocking.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    SaveText(fifo);
    EXPECT_THAT(answer.messages,
                ElementsAre(testing::HasSubstr("already exists"), "Unable to save file :" + fifo));
    EXPECT_THAT(dir.Names(), ElementsAre("art.txt"));
    // The target is still the FIFO, not a regular file put in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// A second hard link keeps the file in place, where the limit leaves no room for the art.
TEST_F(SaveTest, InPlaceSaveWithoutRoomIsReportedAndLeavesTheFileAsItWas) {
    LoadAndConvert();
    for (const char* name : {"art.txt", "art.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        WriteWholeFile(path, "old art\r\n");
        ASSERT_EQ(link(path.c_str(), (path + ".twin").c_str()), 0);
        answer.messages.clear();
        {
            // The limit lasts only for the save; 512 bytes is too few for either art, while the
            // 9-byte old content already fits.
            const FileSizeLimit limit(512);
            if (path.ends_with(".txt")) {
                SaveText(path);
            } else {
                SaveImage(path);
            }
        }
        EXPECT_THAT(answer.messages, ElementsAre(testing::HasSubstr("already exists"),
                                                 "Unable to save file :" + path));
        EXPECT_EQ(ReadWholeFile(path), "old art\r\n");
    }
}

TEST_F(SaveTest, CancelledDialogsWriteNothing) {
    LoadAndConvert();
    // An empty queued path answers the dialog as cancelled, so each button opens one dialog and
    // nothing is written.
    SaveText("");
    SaveImage("");
    EXPECT_EQ(answer.offered.size(), 2u);
    EXPECT_TRUE(answer.messages.empty());
    EXPECT_TRUE(dir.Names().empty());
}

} // namespace
