// Loading, Scale Up, Smooth and the statistics box, as the user reaches them.
#include "app/input_path.h"
#include "tests/road/road_fixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Compared byte for byte against the message shown, tabs included.
const char kMagnifyTooLarge[] =
    "Magnifying this image by 2X will make its size unreasonable for use in ASCII art "
    "generation.\t\t\t\t\tIf you're looking for more detail, try cutting a smaller region out "
    "of the original image and\t\t\t\t\tsaving it as a separate file... then you can magnify "
    "the new smaller image to get greater detail.";

// Saves a blank 24-bit picture of the given size in the test directory; the tests that use it
// depend only on its width and height.
std::string MakePicture(const SaveTestDir& dir, const char* name, unsigned width, unsigned height) {
    fipImage image(FIT_BITMAP, width, height, 24);
    const std::string path = dir.File(name);
    image.save(path.c_str());
    return path;
}

TEST_F(RoadTest, LoadShowsPathSizeAndDepthThenPreparesTheOutputPane) {
    const std::string path = TestPicture("chelsea.png");
    Load(path);
    EXPECT_TRUE(answer.messages.empty());
    // The statistics box joins the path, the dimensions and the bits per pixel with "\r\n".
    EXPECT_EQ(Stats(), path + "\r\nDimensions: (451,300)\r\nBitsPerPixel: 24");
    EXPECT_EQ(dlg.m_nMagnification, 1);
    EXPECT_EQ(Output(), nullptr); // the placeholder comes 300 ms later
    Wait(450);
    ASSERT_NE(Output(), nullptr);
    EXPECT_EQ(Output()->getWidth(), 451u);
    EXPECT_EQ(Output()->getHeight(), 300u);
}

TEST_F(RoadTest, CancelledFileDialogStillChecksTheTopCharacter) {
    // Load("") stands for a cancelled file dialog. The top visible character, unchecked here, must
    // be checked again afterwards.
    HTREEITEM top = dlg.m_CharTree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
    dlg.m_CharTree.SetCheck(top, FALSE);
    Load("");
    EXPECT_TRUE(dlg.m_CharTree.GetCheck(top));
    EXPECT_EQ(Stats(), "CLICK ABOVE TO LOAD AN IMAGE");
    EXPECT_EQ(Input(), nullptr);
}

TEST_F(RoadTest, FailedLoadKeepsEarlierStateAndEmptiesTheInputPane) {
    const std::string good = TestPicture("coffee.png");
    Load(good);
    const std::string stats = Stats();
    const std::string notAPicture = dir.File("notes.png");
    WriteWholeFile(notAPicture, "just some words");
    // A truncated JPEG and a text file named .png both fail. The statistics keep the good
    // picture's text while the input is emptied, so Scale Up and Smooth then report that no image
    // is loaded.
    for (const std::string& bad : {TestPicture("truncated.jpg"), notAPicture}) {
        answer.messages.clear();
        Load(bad);
        EXPECT_THAT(answer.messages, ElementsAre("Failed to load requested file.")) << bad;
        EXPECT_EQ(Stats(), stats) << bad;
        EXPECT_EQ(Input(), nullptr) << bad;
    }
    answer.messages.clear();
    Click(IDC_SCALE_UP);
    Click(IDC_SMOOTH);
    EXPECT_THAT(answer.messages, ElementsAre("No Image Loaded.", "No Image Loaded."));
}

TEST_F(RoadTest, ScaleUpDoublesAndShowsTheMagnification) {
    const std::string path = TestPicture("chelsea.png");
    Load(path);
    Click(IDC_SCALE_UP);
    // Each Scale Up doubles the picture, and the statistics show the total factor: 451x300 becomes
    // 902x600 at 2X, then 1804x1200 at 4X.
    EXPECT_EQ(Stats(),
              path + "\r\nDimensions: (451,300) (Magnified 2X to 902,600)\r\nBitsPerPixel: 24");
    Click(IDC_SCALE_UP);
    EXPECT_EQ(Stats(), path + "\r\nDimensions: (451,300) (Magnified 4X to 1804,1200)\r\n"
                              "BitsPerPixel: 24");
    EXPECT_EQ(dlg.m_nMagnification, 4);
    // The output pane holds a placeholder of the new size at once.
    ASSERT_NE(Output(), nullptr);
    EXPECT_EQ(Output()->getWidth(), 1804u);
    EXPECT_EQ(Output()->getHeight(), 1200u);
    EXPECT_TRUE(answer.messages.empty());
}

TEST_F(RoadTest, ScaleUpRefusesImagesWiderOrHigherThan2000) {
    // The limit applies to the current size: 2001 wide is refused and leaves the picture, the
    // statistics and the magnification unchanged.
    const std::string wide = MakePicture(dir, "wide.png", 2001, 50);
    Load(wide);
    const std::string stats = Stats();
    Click(IDC_SCALE_UP);
    EXPECT_THAT(answer.messages, ElementsAre(kMagnifyTooLarge));
    EXPECT_EQ(Input()->getWidth(), 2001u);
    EXPECT_EQ(Stats(), stats);
    EXPECT_EQ(dlg.m_nMagnification, 1);
}

TEST_F(RoadTest, ScaleUpAcceptsExactly2000) {
    // Exactly 2000 wide passes and doubles to 4000 by 20.
    Load(MakePicture(dir, "edge.png", 2000, 10));
    Click(IDC_SCALE_UP);
    EXPECT_TRUE(answer.messages.empty());
    EXPECT_EQ(Input()->getWidth(), 4000u);
    EXPECT_EQ(Input()->getHeight(), 20u);
}

TEST_F(RoadTest, SmoothLeavesTheStatisticsAndResetsTheOutputPane) {
    Load(TestPicture("chelsea.png"));
    Click(IDC_SCALE_UP);
    const std::string stats = Stats();
    // Smooth keeps magnification 2 and resets the output pane to the input's size.
    Click(IDC_SMOOTH);
    EXPECT_TRUE(answer.messages.empty());
    EXPECT_EQ(Stats(), stats);
    EXPECT_EQ(dlg.m_nMagnification, 2);
    ASSERT_NE(Output(), nullptr);
    EXPECT_EQ(Output()->getWidth(), Input()->getWidth());
    EXPECT_EQ(Output()->getHeight(), Input()->getHeight());
}

TEST_F(RoadTest, StatisticsWithoutAPathInTheBoxKeepAnEmptyFirstLine) {
    Load(TestPicture("chelsea.png"));
    Item(IDC_IMAGE_STATS)->SetWindowText("no line break");
    char path[kStatsTextSize] = "unchanged";
    // With no line break in the box, GetInputPath returns -1 and leaves the buffer untouched.
    EXPECT_EQ(dlg.GetInputPath(path), -1);
    EXPECT_STREQ(path, "unchanged");
    // A null path leaves the first line empty. The original size is the current size divided by 2,
    // rounded down: 451 / 2 = 225 and 300 / 2 = 150. The magnified size is the current 451,300.
    dlg.UpdateImageStats(nullptr, 2);
    EXPECT_EQ(Stats(), "\r\nDimensions: (225,150) (Magnified 2X to 451,300)\r\nBitsPerPixel: 24");
}

} // namespace
