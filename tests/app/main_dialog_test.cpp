// The main dialog as it first shows, its character tree, sliders and frame commands.
#include "tests/app/dialog_fixture.h"

#include "app/dialog_chrome.h"
#include "app/text_size_table.h"
#include "engine/glyph_set.h"
#include "platform/window/menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Position 3 of the text-size slider shows height 9, and position 30 of the threshold slider shows
// 0.300, which is the position divided by 100 to three decimals.
TEST_F(MainDialogTest, FirstShowsWithItsStartingState) {
    EXPECT_EQ(ScrollPos(IDC_TEXT_SIZE_BAR), 3);
    EXPECT_EQ(Text(IDC_TEXT_SIZE_BOX), "9");
    EXPECT_EQ(ScrollPos(IDC_THRESHOLD_BAR), 30);
    EXPECT_EQ(Text(IDC_THRESHOLD_BOX), "0.300");
    EXPECT_EQ(Check(IDC_MODE_BLACK_WHITE), BST_CHECKED);
    EXPECT_EQ(Check(IDC_MODE_SPARSE_COLOR), BST_UNCHECKED);
    EXPECT_EQ(Check(IDC_MODE_DENSE_COLOR), BST_UNCHECKED);
    EXPECT_EQ(Check(IDC_LINK_VIEWS), BST_CHECKED);
    EXPECT_EQ(Check(IDC_TOOLTIPS), BST_CHECKED);
    EXPECT_TRUE(dlg.m_bLinkViews);
    EXPECT_TRUE(dlg.m_bTooltips);
    EXPECT_EQ(Text(IDC_IMAGE_STATS), "CLICK ABOVE TO LOAD AN IMAGE");
    EXPECT_EQ(dlg.m_nArtMode, ArtMode::BlackAndWhite);
    EXPECT_EQ(dlg.m_pCharGrid, nullptr);
    EXPECT_EQ(dlg.m_bTipVisible, 0);
    ASSERT_NE(dlg.m_pLayout, nullptr);

    // The About item is appended to the system menu after a separator, with command id 16
    // (IDM_ABOUTBOX) and the IDS_ABOUTBOX text.
    CMenu* sysMenu = dlg.GetSystemMenu(FALSE);
    ASSERT_NE(sysMenu, nullptr);
    const auto& items = sysMenu->Items();
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[items.size() - 2].separator);
    EXPECT_EQ(items.back().id, 16u);
    EXPECT_EQ(items.back().text, "&About Glyphcast...");
}

// Items run in code order from 32 to 126, and each item's data is its code and its text that one
// character, so the ninety-five items cover all printable characters.
TEST_F(MainDialogTest, TreeHoldsTheNinetyFivePrintableCharactersChecked) {
    int n = 0;
    for (HTREEITEM item = dlg.m_CharTree.GetNextItem(nullptr, TVGN_ROOT); item != nullptr;
         item = dlg.m_CharTree.GetNextItem(item, TVGN_NEXT), ++n) {
        EXPECT_EQ(dlg.m_CharTree.GetItemData(item), static_cast<DWORD_PTR>(32 + n));
        EXPECT_EQ(dlg.m_CharTree.GetItemText(item), std::string(1, static_cast<char>(32 + n)));
        EXPECT_TRUE(dlg.m_CharTree.GetCheck(item)) << n;
    }
    EXPECT_EQ(n, 95);
    EXPECT_TRUE(dlg.m_CharTree.GetStyle() & TVS_CHECKBOXES);
}

// There is one glyph set per text-size entry, and each set's space glyph is as tall as its table
// entry.
TEST_F(MainDialogTest, GlyphSetsFollowTheTextSizeTable) {
    ASSERT_NE(dlg.m_pGlyphSets, nullptr);
    for (int i = 0; i < kTextSizeCount; ++i) {
        EXPECT_EQ(dlg.m_pGlyphSets[i].m_nGlyphHeight[static_cast<int>(' ')], TextSizeTable[i])
            << "set " << i;
    }
}

// Select All restores all 95 checks, and repeating it changes nothing.
TEST_F(MainDialogTest, NoneThenAllRestoresEveryCheck) {
    auto countChecked = [this] {
        int checked = 0;
        for (HTREEITEM item = dlg.m_CharTree.GetNextItem(nullptr, TVGN_ROOT); item != nullptr;
             item = dlg.m_CharTree.GetNextItem(item, TVGN_NEXT)) {
            checked += dlg.m_CharTree.GetCheck(item) ? 1 : 0;
        }
        return checked;
    };
    Click(IDC_SELECT_NONE);
    EXPECT_EQ(countChecked(), 0);
    Click(IDC_SELECT_ALL);
    EXPECT_EQ(countChecked(), 95);
    Click(IDC_SELECT_ALL);
    EXPECT_EQ(countChecked(), 95);
}

// The slider runs from 0 to 7; positions 0, 1, 2, 3, 6 and 7 map to heights 6, 7, 8, 9, 15 and 22.
// A page step moves one place, like a line step. Moves are clamped at both ends, a thumb past the
// end (9) leaves 7, and SB_LEFT, SB_RIGHT and SB_ENDSCROLL do not move the thumb.
TEST_F(MainDialogTest, TextSizeSliderShowsTheHeightOfItsPosition) {
    struct Step {
        UINT code;
        UINT thumb;
        int position;
        const char* text;
    };
    const Step steps[] = {
        {SB_THUMBTRACK, 0, 0, "6"}, {SB_LINELEFT, 0, 0, "6"},   {SB_PAGELEFT, 0, 0, "6"},
        {SB_LINERIGHT, 0, 1, "7"},  {SB_PAGERIGHT, 0, 2, "8"},  {SB_THUMBPOSITION, 6, 6, "15"},
        {SB_LINERIGHT, 0, 7, "22"}, {SB_LINERIGHT, 0, 7, "22"}, {SB_THUMBTRACK, 9, 7, "22"},
        {SB_LEFT, 0, 7, "22"},      {SB_RIGHT, 0, 7, "22"},     {SB_ENDSCROLL, 0, 7, "22"},
    };
    for (const Step& step : steps) {
        Scroll(IDC_TEXT_SIZE_BAR, step.code, step.thumb);
        EXPECT_EQ(ScrollPos(IDC_TEXT_SIZE_BAR), step.position) << "code " << step.code;
        EXPECT_EQ(Text(IDC_TEXT_SIZE_BOX), step.text) << "code " << step.code;
        EXPECT_EQ(ScrollPos(IDC_THRESHOLD_BAR), 30); // the other slider stays
    }
}

// The threshold slider is clamped to 0 to 100: a page right at 100 and a line left at 0 both leave
// the position where it is.
TEST_F(MainDialogTest, ThresholdSliderShowsHundredths) {
    Scroll(IDC_THRESHOLD_BAR, SB_THUMBTRACK, 29);
    EXPECT_EQ(Text(IDC_THRESHOLD_BOX), "0.290");
    Scroll(IDC_THRESHOLD_BAR, SB_THUMBPOSITION, 100);
    EXPECT_EQ(Text(IDC_THRESHOLD_BOX), "1.000");
    Scroll(IDC_THRESHOLD_BAR, SB_PAGERIGHT);
    EXPECT_EQ(ScrollPos(IDC_THRESHOLD_BAR), 100);
    EXPECT_EQ(Text(IDC_THRESHOLD_BOX), "1.000");
    Scroll(IDC_THRESHOLD_BAR, SB_THUMBTRACK, 0);
    Scroll(IDC_THRESHOLD_BAR, SB_LINELEFT);
    EXPECT_EQ(ScrollPos(IDC_THRESHOLD_BAR), 0);
    EXPECT_EQ(Text(IDC_THRESHOLD_BOX), "0.000");
    EXPECT_EQ(Text(IDC_TEXT_SIZE_BOX), "9");

    // A scroll message from no scroll bar changes nothing.
    dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(ScrollPos(IDC_THRESHOLD_BAR), 0);
}

// A null menu, a null text or an empty text adds nothing; a real call adds two items, a separator
// and the About entry.
TEST(AppendAboutItem, NeedsAMenuAndANonEmptyText) {
    CMenu menu;
    AppendAboutItem(&menu, "");
    AppendAboutItem(&menu, nullptr);
    AppendAboutItem(nullptr, "&About Glyphcast...");
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
    AppendAboutItem(&menu, "&About Glyphcast...");
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
}

// Closes the About box with its OK button and tells whether it was the About box.
void CloseAboutBox(bool* seen) {
    WhenModalShows([seen](QWidget* modal) {
        *seen = modal->windowTitle() == "About Glyphcast";
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            if (button->text() == "OK") {
                button->click();
            }
        }
    });
}

// The ids tested agree with clearing the low four bits before comparing with 16: 17 and 31 give
// 16, while 15 gives 0 and 32 stays 32.
TEST_F(MainDialogTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
    for (UINT id : {16u, 17u, 24u, 31u}) {
        bool seen = false;
        CloseAboutBox(&seen);
        dlg.SendMessage(WM_SYSCOMMAND, id, 0);
        EXPECT_TRUE(seen) << id;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // Other ids take the default way and open nothing.
    for (UINT id : {0u, 15u, 32u}) {
        bool opened = false;
        // A zero-delay timer looks for a modal window while the command is handled and closes any
        // it finds, so a wrongly opened box cannot block the test.
        QTimer::singleShot(0, qApp, [&opened] {
            opened = QApplication::activeModalWidget() != nullptr;
            if (opened) {
                QApplication::activeModalWidget()->close();
            }
        });
        dlg.SendMessage(WM_SYSCOMMAND, id, 0);
        QApplication::processEvents();
        EXPECT_FALSE(opened) << id;
    }
    EXPECT_TRUE(dlg.IsWindowVisible());
}

// Two polling timers are armed: one saves a picture of the box to the test output directory, and
// the other closes it with OK.
TEST_F(MainDialogTest, HelpOpensTheAboutBox) {
    bool seen = false;
    bool saved = false;
    // A picture of the box for a look, then close it.
    WhenModalShows([&saved](QWidget* modal) {
        saved = modal->grab().save(QDir(GC_TEST_OUTPUT_DIR).filePath("about_box.png"));
    });
    CloseAboutBox(&seen);
    Click(IDC_HELP_BUTTON);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(saved);
}

// Repainting while minimised must not leave the minimised look behind: after restoring, a pixel
// near the bottom middle must differ from the colour the test names as the icon's square.
TEST_F(MainDialogTest, PaintsWhileMinimisedAndAfterRestoring) {
    dlg.ShowWindow(SW_MINIMIZE);
    QApplication::processEvents();
    EXPECT_TRUE(dlg.IsIconic());
    dlg.GetWidget()->repaint();
    dlg.ShowWindow(SW_RESTORE);
    QApplication::processEvents();
    EXPECT_FALSE(dlg.IsIconic());
    const QImage picture = dlg.GetWidget()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // The dialog paints as usual again: its background, not the icon's dark square.
    EXPECT_NE(picture.pixelColor(picture.width() / 2, picture.height() - 3),
              QColor(0x1E, 0x2A, 0x38));
}

// Opens the system menu with Alt+Space, as a user does, and reads which items it offers
// enabled, by command id; closes it again.
std::map<UINT, bool> OpenSystemMenu(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    std::map<UINT, bool> enabled;
    QTimer::singleShot(0, qApp, [&enabled] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (const QAction* action : popup->actions()) {
            if (!action->isSeparator()) {
                enabled[action->data().toUInt()] = action->isEnabled();
            }
        }
        popup->close();
    });
    QTest::keyClick(window, Qt::Key_Space, Qt::AltModifier);
    return enabled;
}

// The steps build on each other, since each command acts on the state the previous step left;
// Close and About stay enabled in every state.
TEST_F(MainDialogTest, SystemMenuGreysItemsByTheWindowsState) {
    struct Step {
        const char* state;
        UINT command; // the system command that brings the window into the state
        bool restore, move, size, minimize, maximize;
    };
    // Minimised from maximised: the window is no longer maximised while minimised.
    const Step steps[] = {
        {"normal", 0, false, true, true, true, true},
        {"maximised", SC_MAXIMIZE, true, false, false, true, false},
        {"minimised from maximised", SC_MINIMIZE, true, true, true, false, true},
        {"restored", SC_RESTORE, false, true, true, true, true},
        {"minimised", SC_MINIMIZE, true, true, true, false, true},
        {"maximised from minimised", SC_MAXIMIZE, true, false, false, true, false},
    };
    for (const Step& step : steps) {
        if (step.command != 0) {
            dlg.SendMessage(WM_SYSCOMMAND, step.command, 0);
        }
        QApplication::processEvents();
        const std::map<UINT, bool> expected = {
            {SC_RESTORE, step.restore},   {SC_MOVE, step.move},         {SC_SIZE, step.size},
            {SC_MINIMIZE, step.minimize}, {SC_MAXIMIZE, step.maximize}, {SC_CLOSE, true},
            {IDM_ABOUTBOX, true}};
        EXPECT_EQ(OpenSystemMenu(dlg.GetWidget()), expected) << step.state;
    }
}

TEST_F(MainDialogTest, DraggingTheMinimisedDialogShowsItsIcon) {
    // WM_QUERYDRAGICON must return the dialog's own icon handle, which must not be null.
    EXPECT_EQ(dlg.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(dlg.m_hIcon));
    EXPECT_NE(dlg.m_hIcon, nullptr);
}

// What a part of a picture shows: the largest spread of red, green and blue in one pixel,
// and whether there are dark and light pixels.
struct PartLook {
    int mostColourful = 0;
    bool dark = false;
    bool light = false;
};

// The rectangle is walked inclusively, since QRect's right() and bottom() are the last pixels. A
// pixel counts as dark when its brightest channel is under 64, and as light when its dimmest
// channel is over 192.
PartLook LookAt(const QImage& picture, const QRect& part) {
    PartLook look;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            const int high = std::max({pixel.red(), pixel.green(), pixel.blue()});
            const int low = std::min({pixel.red(), pixel.green(), pixel.blue()});
            look.mostColourful = std::max(look.mostColourful, high - low);
            look.dark = look.dark || high < 64;
            look.light = look.light || low > 192;
        }
    }
    return look;
}

// The picture, kept for a look, of a photograph converted in black and white: the left
// pane shows the photograph in colour, the right pane its art, black on white.
TEST_F(MainDialogTest, RendersToAPictureForALook) {
    ASSERT_NE(dlg.m_InputPane.LoadImageFile(TestDataPath("chelsea.png").c_str()), 0);
    // Convert has filled the character grid by the time Click returns; events are then processed
    // so that both panes paint before the grab.
    Click(IDC_CONVERT);
    ASSERT_NE(dlg.m_pCharGrid, nullptr);
    QApplication::processEvents();
    QWidget* window = dlg.GetWidget();
    const QImage picture = window->grab().toImage();
    EXPECT_TRUE(picture.save(QDir(GC_TEST_OUTPUT_DIR).filePath("main_dialog.png")));

    // The middle half of a pane, which the fitted picture covers.
    const auto middleOf = [this, window](int id) {
        const QWidget* pane = Item(id)->GetWidget();
        const QRect rect(pane->mapTo(window, QPoint(0, 0)), pane->size());
        return rect.adjusted(rect.width() / 4, rect.height() / 4, -rect.width() / 4,
                             -rect.height() / 4);
    };
    const PartLook input = LookAt(picture, middleOf(IDC_INPUT_PANE));
    EXPECT_GT(input.mostColourful, 60) << "no photograph in the left pane";
    const PartLook art = LookAt(picture, middleOf(IDC_OUTPUT_PANE));
    // A spread of at most 2 allows for slight rounding of grey, but rules out any colour in the
    // black-and-white art.
    EXPECT_LE(art.mostColourful, 2) << "colour in the black-and-white art";
    EXPECT_TRUE(art.dark && art.light) << "no art in the right pane";
}

// Six-cell grids (3 columns × 2 rows) are handed to the dialog; under the leak checker, the run
// passes only if destroying the window and deleting the dialog release them along with the layout
// and glyph sets.
TEST(MainDialogLifetime, DestroyingFreesGridsLayoutAndGlyphSets) {
    // Under the leak checker, anything left behind fails the run.
    auto dlg = std::make_unique<CAsciiArtDlg>();
    ASSERT_TRUE(dlg->Create(IDD_ASCIIART_DIALOG, nullptr));
    dlg->m_nCols = 3;
    dlg->m_nRows = 2;
    dlg->m_pCharGrid = new BYTE[6]();
    dlg->m_pColorGrid = new DWORD[6]();
    dlg->DestroyWindow();
    dlg.reset();
    SUCCEED();
}

// Before Create the dialog holds no glyph sets, layout, grid or window, so its destructor has
// nothing to release.
TEST(MainDialogLifetime, ADialogNeverShownFreesNothing) {
    CAsciiArtDlg dlg;
    EXPECT_EQ(dlg.m_pGlyphSets, nullptr);
    EXPECT_EQ(dlg.m_pLayout, nullptr);
    EXPECT_EQ(dlg.m_pCharGrid, nullptr);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

} // namespace
