// Convert: the run behind the progress dialog, its cancel, and what it leaves behind.
#include "app/layout_id_table.h"
#include "app/text_size_table.h"
#include "engine/convert_thread.h"
#include "platform/window/message_loop.h"
#include "tests/app/pane_helpers.h"
#include "tests/road/art_checks.h"
#include "tests/road/road_fixture.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <gmock/gmock.h>

#include <functional>

namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// What the user could see while the run was going on.
struct DuringRun {
    // Set only when the progress dialog existed at the moment the queued check ran; while it stays
    // false the other fields keep their defaults.
    bool seen = false;
    bool progressShown = false;
    bool progressControlsEnabled = false;
    // Stays -1 if the check never ran. The tests expect 0, which means every id in LayoutIdTable
    // was disabled during the run.
    int mainControlsEnabled = -1; // how many of the 31 were enabled
};

// Loads chelsea.png (451 by 300) before every test, so each test starts with an input picture. If
// the load fails, the assertion prints the collected messages.
class ConvertTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        Load(TestPicture("chelsea.png"));
        ASSERT_NE(Input(), nullptr) << testing::PrintToString(answer.messages);
    }

    // Reaches the bar through the progress dialog, so it is only usable while m_pProgressDlg is
    // non-null, that is, inside a run.
    QProgressBar* Bar() const {
        return qobject_cast<QProgressBar*>(
            dlg.m_pProgressDlg->GetDlgItem(IDC_PROGRESS_BAR)->GetWidget());
    }
    // Clicks the real Cancel button widget, so the cancel takes the same path as a user's click.
    void PressCancel() const {
        static_cast<QAbstractButton*>(
            dlg.m_pProgressDlg->GetDlgItem(IDC_PROGRESS_CANCEL)->GetWidget())
            ->click();
    }

    // Runs once the run's own loop handles messages, while the worker is alive.
    void WhenRunning(std::function<void()> action) {
        // A zero-delay single shot fires only when an event loop handles events. The action is
        // moved into the lambda so it outlives this call.
        QTimer::singleShot(0, qApp, [action = std::move(action)] { action(); });
    }

    // Queues a snapshot of the progress dialog and the main controls, then clicks Convert. The
    // tests read the grids right after Click returns, so the click comes back only once the run
    // has ended.
    void Convert() {
        WhenRunning([this] {
            during.seen = dlg.m_pProgressDlg != nullptr;
            // If no progress dialog existed when the check ran, the test fails on seen instead of
            // dereferencing a null dialog.
            if (!during.seen) {
                return;
            }
            during.progressShown = dlg.m_pProgressDlg->IsWindowVisible() != FALSE;
            during.progressControlsEnabled =
                dlg.m_pProgressDlg->GetDlgItem(IDC_PROGRESS_BAR)->IsWindowEnabled() &&
                dlg.m_pProgressDlg->GetDlgItem(IDC_PROGRESS_CANCEL)->IsWindowEnabled() &&
                dlg.m_pProgressDlg->GetDlgItem(IDC_PROGRESS_LABEL)->IsWindowEnabled();
            during.mainControlsEnabled = EnabledMainControls();
        });
        Click(IDC_CONVERT);
    }

    // Presses Cancel on the first progress report that cancelAt accepts.
    void ConvertCancellingAt(std::function<bool(int)> cancelAt) {
        // Connects from inside the run because the bar exists only then. Using bar as the context
        // object drops the connection when the bar is destroyed.
        WhenRunning([this, cancelAt] {
            QProgressBar* bar = Bar();
            QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, cancelAt](int pos) {
                // The m_bCancel check stops later reports from pressing again once a cancel is
                // pending. For example, with pos > 50, the reports for 51, 52 and so on would each
                // click Cancel without it.
                if (cancelAt(pos) && !dlg.m_pProgressDlg->m_bCancel) {
                    PressCancel();
                }
            });
        });
        Convert();
    }

    // Cell size is the space glyph's size in the chosen set. Grid dimensions are the picture size
    // divided by it, so a width of 8 gives 451 / 8 = 56 columns.
    int CellWidth() const { return dlg.m_pGlyphSet->m_nGlyphWidth[' ']; }
    int CellHeight() const { return dlg.m_pGlyphSet->m_nGlyphHeight[' ']; }
    std::string Grid() const { return GridText(dlg.m_pCharGrid, dlg.m_nCols, dlg.m_nRows); }
    // Copies cols * rows colours, so the values can be compared after a later run has replaced or
    // refilled the grid.
    std::vector<DWORD> ColorGrid() const {
        return std::vector<DWORD>(dlg.m_pColorGrid, dlg.m_pColorGrid + dlg.m_nCols * dlg.m_nRows);
    }
    // Counts the enabled ids of LayoutIdTable; 0 means all of them are disabled.
    int EnabledMainControls() const {
        int enabled = 0;
        for (int id : LayoutIdTable) {
            enabled += Enabled(id) ? 1 : 0;
        }
        return enabled;
    }
    // Leaves exactly the characters of codes checked in the tree.
    void CheckOnly(const std::string& codes) {
        // Walks only the top-level items, from the root through its next siblings. Each item's
        // data is its character code, cast to char.
        for (HTREEITEM item = dlg.m_CharTree.GetNextItem(nullptr, TVGN_ROOT); item != nullptr;
             item = dlg.m_CharTree.GetNextItem(item, TVGN_NEXT)) {
            const auto code = static_cast<char>(dlg.m_CharTree.GetItemData(item));
            dlg.m_CharTree.SetCheck(item, codes.find(code) != std::string::npos);
        }
    }

    // The state every run must leave, whether completed or cancelled: the progress dialog pointer
    // is reset and every layout control is enabled again.
    void ExpectDialogRestored() {
        EXPECT_EQ(dlg.m_pProgressDlg, nullptr);
        for (int id : LayoutIdTable) {
            EXPECT_TRUE(Enabled(id)) << id;
        }
    }

    // Overwritten by every Convert. Loops reset it with {} so that a run which never reaches the
    // check cannot show the previous run's values.
    DuringRun during;
};

// Runs each of the three mode buttons in turn on the same loaded picture, checking the dialog
// during the run and the grids and art afterwards.
TEST_F(ConvertTest, EachModeRunsBehindTheProgressDialogAndFillsGridsAndArt) {
    struct Case {
        int button;
        ArtMode mode;
    };
    for (const Case& c : {Case{IDC_MODE_BLACK_WHITE, ArtMode::BlackAndWhite},
                          Case{IDC_MODE_SPARSE_COLOR, ArtMode::SparseColor},
                          Case{IDC_MODE_DENSE_COLOR, ArtMode::DenseColor}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SelectMode(c.button);
        // Cleared so this mode's checks cannot pass on the previous mode's snapshot.
        during = {};
        Convert();

        EXPECT_TRUE(during.seen);
        EXPECT_TRUE(during.progressShown);
        EXPECT_TRUE(during.progressControlsEnabled);
        EXPECT_EQ(during.mainControlsEnabled, 0);
        ExpectDialogRestored();
        EXPECT_TRUE(answer.messages.empty());

        EXPECT_EQ(dlg.m_nArtMode, c.mode);
        EXPECT_EQ(dlg.m_pGlyphSet, &dlg.m_pGlyphSets[3]); // the slider starts at 3
        const int cw = CellWidth();
        const int ch = CellHeight();
        // Only whole cells are used, so the counts round down. With a cell width of 8, 56 columns
        // cover 448 pixels and leave 3 on the right.
        ASSERT_EQ(dlg.m_nCols, 451 / cw);
        ASSERT_EQ(dlg.m_nRows, 300 / ch);
        const std::string grid = Grid();
        // At least one cell holds a character, so the art is not blank.
        EXPECT_NE(grid.find_first_not_of(' '), std::string::npos);
        for (char code : grid) {
            // Every cell is either a space or a code from '0' to 'y'.
            EXPECT_TRUE(code == ' ' || (code >= '0' && code <= 'y')) << int(code);
        }
        // The colour grid runs from the top-left cell.
        const DWORD topLeft = BlockAverage(*Input(), 0, 0, cw, ch);
        EXPECT_TRUE(NearColor(dlg.m_pColorGrid[0], topLeft)) << dlg.m_pColorGrid[0];
        // Index cols * rows - 1 is the bottom-right cell in row-major order. Its pixel block
        // starts at ((cols - 1) * cw, (rows - 1) * ch).
        const int last = dlg.m_nCols * dlg.m_nRows - 1;
        const DWORD bottomRight =
            BlockAverage(*Input(), (dlg.m_nCols - 1) * cw, (dlg.m_nRows - 1) * ch, cw, ch);
        EXPECT_TRUE(NearColor(dlg.m_pColorGrid[last], bottomRight));

        fipWinImage* art = Output();
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->getWidth(), 451u);
        EXPECT_EQ(art->getHeight(), 300u);
        EXPECT_EQ(art->getBitsPerPixel(), 32u);
        EXPECT_FALSE(IsWhite(*art));
        // The strip right of the last column belongs to no cell and stays white.
        for (unsigned x = dlg.m_nCols * cw; x < 451; ++x) {
            // Checked on row 10, with the row counted from the top of the art.
            EXPECT_EQ(PixelFromTop(*art, x, 10), RGB(255, 255, 255));
        }
    }
}

TEST_F(ConvertTest, NoModeButtonSetMeansBlackAndWhite) {
    // Clears every mode button. The stale DenseColor set next must be overwritten by BlackAndWhite
    // when Convert runs.
    SelectMode(0);
    dlg.m_nArtMode = ArtMode::DenseColor;
    Convert();
    EXPECT_EQ(dlg.m_nArtMode, ArtMode::BlackAndWhite);
}

TEST_F(ConvertTest, OnlyTheCheckedCharactersArePlaced) {
    // Only '0' and '1' stay checked. The grid must use at least one of them and nothing else
    // except spaces.
    CheckOnly("01");
    Convert();
    const std::string grid = Grid();
    EXPECT_NE(grid.find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(grid.find_first_not_of(" 01"), std::string::npos);
}

// The threshold is what box 1027 shows; text there that is not a number reads as 0.
TEST_F(ConvertTest, ThresholdBoxTextThatIsNoNumberConvertsAsZero) {
    Item(IDC_THRESHOLD_BOX)->SetWindowText("0.000");
    Convert();
    const std::string atZero = Grid();
    Item(IDC_THRESHOLD_BOX)->SetWindowText("0.300");
    Convert();
    // Guards the last check: if 0.300 gave the same art as 0.000, matching "none" against 0.000
    // would prove nothing.
    ASSERT_TRUE(Grid() != atZero) << "0.300 gives the same art as 0.000";
    Item(IDC_THRESHOLD_BOX)->SetWindowText("none");
    Convert();
    EXPECT_EQ(Grid(), atZero);
}

TEST_F(ConvertTest, TextSizeSliderChoosesTheGlyphSet) {
    // For each slider position, the run uses m_pGlyphSets[pos] and the cell height is
    // TextSizeTable[pos]. Rows follow as 300 divided by that height.
    for (int pos : {0, 7}) {
        dlg.m_TextSizeBar.SetScrollPos(pos);
        Convert();
        EXPECT_EQ(dlg.m_pGlyphSet, &dlg.m_pGlyphSets[pos]);
        EXPECT_EQ(dlg.m_nRows, 300 / CellHeight());
        EXPECT_EQ(CellHeight(), TextSizeTable[pos]) << pos;
    }
}

TEST_F(ConvertTest, CancelDuringMatchingLeavesBlankGridAndWhiteArt) {
    for (int mode : {IDC_MODE_BLACK_WHITE, IDC_MODE_DENSE_COLOR}) {
        SelectMode(mode);
        // Cancels on a report strictly between 0 and 50. No character is placed and the art stays
        // white in both modes.
        ConvertCancellingAt([](int pos) { return pos > 0 && pos < 50; });
        ExpectDialogRestored();
        EXPECT_THAT(Grid(), Each(' '));
        // Only the first row of cells was measured before the cancel took effect.
        const int cols = dlg.m_nCols;
        EXPECT_NE(dlg.m_pColorGrid[0], 0u);
        // ASSERT stops at the first non-zero cell instead of reporting every cell after it.
        for (int k = cols; k < cols * dlg.m_nRows; ++k) {
            ASSERT_EQ(dlg.m_pColorGrid[k], 0u) << k;
        }
        ASSERT_NE(Output(), nullptr);
        EXPECT_TRUE(IsWhite(*Output()));
    }
}

TEST_F(ConvertTest, CancelDuringDrawingKeepsCompleteGridsAndWhiteArt) {
    // A full run first; the cancelled run afterwards must leave both grids equal to this run's,
    // while only the art is left white.
    Convert();
    const std::string complete = Grid();
    const std::vector<DWORD> colors = ColorGrid();

    ConvertCancellingAt([](int pos) { return pos > 50; });
    ExpectDialogRestored();
    EXPECT_EQ(Grid(), complete);
    EXPECT_EQ(ColorGrid(), colors);
    EXPECT_TRUE(IsWhite(*Output()));
}

TEST_F(ConvertTest, StandardCancelCommandReachesTheCancelFlag) {
    WhenRunning([this] {
        QProgressBar* bar = Bar();
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [this](int pos) {
            if (pos > 0 && pos < 50) {
                // Sends IDCANCEL as a command instead of clicking the button. It must reach the
                // same cancel flag, leaving a blank grid and white art.
                dlg.m_pProgressDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
            }
        });
    });
    Convert();
    ExpectDialogRestored();
    EXPECT_THAT(Grid(), Each(' '));
    EXPECT_TRUE(IsWhite(*Output()));
}

TEST_F(ConvertTest, NoCharacterSelectedShowsTheMessageAndChangesNothing) {
    // Records the grids, their buffer pointers and the art's bytes from a completed run, for
    // comparison after the refused run.
    Convert();
    const int cols = dlg.m_nCols;
    const int rows = dlg.m_nRows;
    const BYTE* grid = dlg.m_pCharGrid;
    const DWORD* colorGrid = dlg.m_pColorGrid;
    const std::string text = Grid();
    const std::vector<DWORD> colors = ColorGrid();
    fipWinImage* art = Output();
    const std::vector<BYTE> pixels = PixelBytes(*art);
    // Zoomed in, so that fitting the panes again shows.
    image_view::ImageViewWidget* inputView = ViewOf(dlg.m_InputPane);
    image_view::ImageViewWidget* outputView = ViewOf(dlg.m_OutputPane);
    const image_view::ViewState inputFitted = inputView->viewState();
    const image_view::ViewState outputFitted = outputView->viewState();
    ZoomIn(inputView);
    ZoomIn(outputView);
    // Makes sure zooming changed the views; otherwise matching the fitted states afterwards would
    // pass without the panes being fitted again.
    ASSERT_NE(inputView->viewState(), inputFitted);
    ASSERT_NE(outputView->viewState(), outputFitted);

    Click(IDC_SELECT_NONE);
    struct WhileShown {
        bool progressShown = false;
        int barMin = -1, barMax = -1, bar = -1;
        int mainControlsEnabled = -1;
        bool ownedByTheDialog = false;
    } shown;
    // Runs while the message box is up. It records whether the progress dialog is shown, the bar
    // at 0 in 0..100, every main control disabled, and whether the box's parent is the main
    // dialog's window.
    answer.onMessageBox = [&] {
        if (dlg.m_pProgressDlg == nullptr) {
            return;
        }
        shown.progressShown = dlg.m_pProgressDlg->IsWindowVisible() != FALSE;
        shown.barMin = Bar()->minimum();
        shown.barMax = Bar()->maximum();
        shown.bar = Bar()->value();
        shown.mainControlsEnabled = EnabledMainControls();
        const QWidget* box = QApplication::activeModalWidget();
        shown.ownedByTheDialog = box != nullptr && box->parentWidget() == dlg.GetWidget()->window();
    };
    Convert();
    EXPECT_THAT(answer.messages, ElementsAre(std::string(kNoCharactersMessage)));
    EXPECT_TRUE(shown.progressShown);
    EXPECT_EQ(shown.barMin, 0);
    EXPECT_EQ(shown.barMax, 100);
    EXPECT_EQ(shown.bar, 0);
    EXPECT_EQ(shown.mainControlsEnabled, 0);
    EXPECT_TRUE(shown.ownedByTheDialog);
    ExpectDialogRestored();
    EXPECT_EQ(inputView->viewState(), inputFitted);
    EXPECT_EQ(outputView->viewState(), outputFitted);
    EXPECT_EQ(dlg.m_nCols, cols);
    EXPECT_EQ(dlg.m_nRows, rows);
    // Pointer comparisons: the run must keep the very same buffers, not just equal contents.
    EXPECT_EQ(dlg.m_pCharGrid, grid);
    EXPECT_EQ(dlg.m_pColorGrid, colorGrid);
    EXPECT_EQ(Grid(), text);
    EXPECT_EQ(ColorGrid(), colors);
    EXPECT_EQ(Output(), art);
    EXPECT_EQ(PixelBytes(*art), pixels);
}

TEST_F(ConvertTest, NoCharacterSelectedStillStopsThePendingPlaceholder) {
    Convert();
    fipWinImage* art = Output();
    ASSERT_NE(art, nullptr);
    const std::vector<BYTE> pixels = PixelBytes(*art);
    // Loading coffee.png starts the output pane's delayed placeholder. The refused Convert must
    // still stop it, so after 450 ms the output is still chelsea's art, byte for byte.
    Load(TestPicture("coffee.png"));
    Click(IDC_SELECT_NONE);
    Convert();
    EXPECT_THAT(answer.messages, ElementsAre(std::string(kNoCharactersMessage)));
    Wait(450);
    EXPECT_EQ(Output(), art);
    EXPECT_EQ(PixelBytes(*art), pixels);
}

TEST_F(ConvertTest, KeysDuringTheRunHaveNoDialogEffect) {
    Convert();
    const std::string complete = Grid();
    WhenRunning([this] {
        // Escape to the progress dialog and Escape and Return to the main dialog must neither
        // cancel the run nor close the dialog. The grid matches the earlier complete run and the
        // art is not white.
        QTest::keyClick(dlg.m_pProgressDlg->GetWidget(), Qt::Key_Escape);
        QTest::keyClick(dlg.GetWidget(), Qt::Key_Escape);
        QTest::keyClick(dlg.GetWidget(), Qt::Key_Return);
    });
    Convert();
    EXPECT_EQ(Grid(), complete);
    EXPECT_FALSE(IsWhite(*Output()));
    EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST_F(ConvertTest, ConvertSoonAfterLoadStopsThePendingPlaceholder) {
    // Converting right after a load, before the placeholder's delay runs out. Waiting 450 ms
    // afterwards shows the placeholder did not replace the art.
    Load(TestPicture("coffee.png"));
    Convert();
    fipWinImage* art = Output();
    ASSERT_NE(art, nullptr);
    const std::vector<BYTE> pixels = PixelBytes(*art);
    Wait(450);
    EXPECT_EQ(Output(), art);
    EXPECT_EQ(PixelBytes(*art), pixels);
}

// No picture is loaded in SetUp, so Convert finds no input.
class NoImageTest : public RoadTest {};

TEST_F(NoImageTest, ConvertWithoutInputImageOnlyTellsSo) {
    bool enabledWhileShown = false;
    answer.onMessageBox = [&] {
        // While the message is shown, Load must be usable and no progress dialog may exist.
        enabledWhileShown = Enabled(IDC_LOAD_IMAGE) && dlg.m_pProgressDlg == nullptr;
    };
    Click(IDC_CONVERT);
    EXPECT_THAT(answer.messages, ElementsAre("No Input Image Loaded!"));
    EXPECT_TRUE(enabledWhileShown);
    EXPECT_EQ(dlg.m_pCharGrid, nullptr);
    EXPECT_EQ(Output(), nullptr);
}

// Closing the dialog, or a quit message, while the worker runs ends nothing before the
// run has completed; the close then ends the dialog.
TEST(ConvertModalTest, CloseDuringTheRunEndsTheDialogAfterTheRun) {
    // The whole script runs inside DoModal's own loop. The inner single shot is queued before
    // Convert is clicked, so it fires from the run's loop, posting quit and closing the dialog
    // while the worker runs.
    ModalAnswerer answer;
    CAsciiArtDlg dlg;
    bool runCompletedFirst = false;
    QTimer::singleShot(0, qApp, [&] {
        answer.QueueFile(TestPicture("chelsea.png"));
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_LOAD_IMAGE)->GetWidget())->click();
        QTimer::singleShot(0, qApp, [&] {
            PostQuitMessage(0);
            dlg.GetWidget()->close();
        });
        static_cast<QAbstractButton*>(dlg.GetDlgItem(IDC_CONVERT)->GetWidget())->click();
        // Read after the click returns: the grid exists and the dialog still has its window, so
        // the close had not taken effect before the run completed.
        runCompletedFirst = dlg.m_pCharGrid != nullptr && dlg.GetSafeHwnd() != nullptr;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(runCompletedFirst);
    EXPECT_NE(dlg.m_pCharGrid, nullptr);
}

} // namespace
