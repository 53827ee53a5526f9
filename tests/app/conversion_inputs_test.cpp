// What Convert reads from the dialog for the worker, on the user-interface thread: the
// checked characters as a table by code, and the threshold box as a number.
#include "tests/app/dialog_fixture.h"

#include <string>

namespace {

// The codes that selection allows, in ascending order.
std::string Selected(const CharSelection& selection) {
    std::string codes;
    for (size_t code = 0; code < selection.size(); ++code) {
        if (selection[code] != 0) {
            codes += static_cast<char>(code);
        }
    }
    return codes;
}

TEST_F(MainDialogTest, SelectionHoldsTheCheckedCharactersByCode) {
    std::string printable;
    for (char code = ' '; code <= '~'; ++code) {
        printable += code;
    }
    EXPECT_EQ(Selected(dlg.ReadCharSelection()), printable);

    Click(IDC_SELECT_NONE);
    EXPECT_EQ(Selected(dlg.ReadCharSelection()), "");
    for (HTREEITEM item = dlg.m_CharTree.GetNextItem(nullptr, TVGN_ROOT); item != nullptr;
         item = dlg.m_CharTree.GetNextItem(item, TVGN_NEXT)) {
        const DWORD_PTR code = dlg.m_CharTree.GetItemData(item);
        dlg.m_CharTree.SetCheck(item, code == 'A' || code == '~');
    }
    EXPECT_EQ(Selected(dlg.ReadCharSelection()), "A~");
}

TEST_F(MainDialogTest, ThresholdIsTheBoxTextAsANumberAndNonNumbersReadAsZero) {
    Scroll(IDC_THRESHOLD_BAR, SB_THUMBPOSITION, 45);
    ASSERT_EQ(Text(IDC_THRESHOLD_BOX), "0.450");
    EXPECT_EQ(dlg.ReadThreshold(), 0.45);

    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{"1.000", 1.0}, Case{"  0.25", 0.25}, Case{"0.5 of it", 0.5},
                          Case{"none", 0.0}, Case{"", 0.0}}) {
        Item(IDC_THRESHOLD_BOX)->SetWindowText(c.text);
        EXPECT_EQ(dlg.ReadThreshold(), c.value) << '"' << c.text << '"';
    }
}

} // namespace
