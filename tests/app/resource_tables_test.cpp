// The static tables of the program checked against the dialog template they describe.
#include "app/layout_id_table.h"
#include "app/text_size_table.h"
#include "app/tip_table.h"
#include "platform/window/dialog_template.h"
#include "platform/window/window_styles.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Returns the first item carrying the id, or null when the template has none; the tests below that
// dereference the result directly expect the id to be present.
const DialogItemTemplate* FindItem(const DialogTemplate& tmpl, int id) {
    for (const DialogItemTemplate& item : tmpl.items) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// Edges count as inside. For example, outer x=10, cx=100 reaches 110, and inner x=20, cx=90 ends
// exactly at 110 and still counts as contained.
bool Contains(const DialogItemTemplate& outer, const DialogItemTemplate& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

TEST(TextSizeTable, HeightsByPosition) {
    const int expected[] = {6, 7, 8, 9, 10, 12, 15, 22};
    // std::equal reads only as many table entries as expected holds, eight here, so entries after
    // the eighth are not checked.
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), TextSizeTable));
}

// The item count equals kLayoutCount, and the table's set also has kLayoutCount members. Together
// with set equality, this means the template ids are distinct too, and each control appears in the
// layout table exactly once.
TEST(MainDialogTemplate, ThirtyOneControlsAllInTheLayoutTable) {
    const DialogTemplate* tmpl = FindDialogTemplate(IDD_ASCIIART_DIALOG);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_STREQ(tmpl->caption, "Glyphcast");
    EXPECT_EQ(tmpl->cx, 533);
    EXPECT_EQ(tmpl->cy, 343);
    EXPECT_TRUE(tmpl->style & WS_THICKFRAME);
    EXPECT_TRUE(tmpl->style & WS_MAXIMIZEBOX);
    // ASSERT ends the test on a size mismatch, so front() and the set comparison never run against
    // a template of the wrong size.
    ASSERT_EQ(tmpl->items.size(), static_cast<size_t>(kLayoutCount));
    EXPECT_EQ(tmpl->items.front().id, IDC_LOAD_IMAGE); // first in tab order

    std::set<int> templateIds;
    for (const DialogItemTemplate& item : tmpl->items) {
        EXPECT_TRUE(item.style & WS_CHILD) << item.id;
        EXPECT_TRUE(item.style & WS_VISIBLE) << item.id;
        templateIds.insert(item.id);
    }
    // Only the first kLayoutCount entries of LayoutIdTable are read.
    const std::set<int> layoutIds(LayoutIdTable, LayoutIdTable + kLayoutCount);
    EXPECT_EQ(layoutIds.size(), static_cast<size_t>(kLayoutCount)); // each id once
    EXPECT_EQ(layoutIds, templateIds);
}

TEST(MainDialogTemplate, StylesThatTheProgramReliesOn) {
    // Every id looked up in this test is expected in the template, since the results are
    // dereferenced without a check.
    const DialogTemplate& tmpl = *FindDialogTemplate(IDD_ASCIIART_DIALOG);
    const DialogItemTemplate& tree = *FindItem(tmpl, IDC_CHAR_TREE);
    EXPECT_TRUE(tree.style & TVS_CHECKBOXES);
    EXPECT_TRUE(tree.exStyle & WS_EX_LEFTSCROLLBAR);
    const DialogItemTemplate& stats = *FindItem(tmpl, IDC_IMAGE_STATS);
    EXPECT_TRUE(stats.style & ES_MULTILINE);
    EXPECT_TRUE(stats.style & ES_READONLY);
    // Both boxes only display a value, and they are left out of the keyboard tab order.
    for (int box : {IDC_TEXT_SIZE_BOX, IDC_THRESHOLD_BOX}) {
        EXPECT_TRUE(FindItem(tmpl, box)->style & ES_READONLY);
        EXPECT_FALSE(FindItem(tmpl, box)->style & WS_TABSTOP);
    }
    for (int button : {IDC_CONVERT, IDC_SAVE_IMAGE, IDC_SAVE_TEXT}) {
        EXPECT_TRUE(FindItem(tmpl, button)->style & BS_MULTILINE);
    }
    // WS_GROUP on the black-and-white button starts the radio group. The sparse-colour button
    // lacks it, so it stays in the same group.
    EXPECT_TRUE(FindItem(tmpl, IDC_MODE_BLACK_WHITE)->style & WS_GROUP);
    EXPECT_FALSE(FindItem(tmpl, IDC_MODE_SPARSE_COLOR)->style & WS_GROUP);
    EXPECT_EQ(FindItem(tmpl, IDC_INPUT_PANE)->kind, ControlKind::ImageView);
    EXPECT_EQ(FindItem(tmpl, IDC_OUTPUT_PANE)->kind, ControlKind::ImageView);
}

TEST(TipTable, TextsFitAndHoldOnlyLineFeeds) {
    for (const TipEntry& entry : TipTable) {
        // A length below kTipTextSize proves the terminator lies inside the buffer. A length above
        // zero rules out empty tips.
        const size_t length = strnlen(entry.szText, kTipTextSize);
        EXPECT_LT(length, static_cast<size_t>(kTipTextSize)) << entry.nID;
        EXPECT_GT(length, 0u) << entry.nID;
        for (size_t i = 0; i < length; ++i) {
            const char c = entry.szText[i];
            // The line feed is the only control character allowed, and '&' is excluded as well.
            EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != '&')) << entry.nID << " at " << i;
        }
    }
    // Entries at these positions carry identical texts.
    EXPECT_STREQ(TipTable[13].szText, TipTable[15].szText);
    EXPECT_STREQ(TipTable[17].szText, TipTable[20].szText);
    EXPECT_STREQ(TipTable[16].szText, "Currently selected simlarity threshold");
}

TEST(TipTable, ControlsInsideAGroupBoxComeBeforeIt) {
    // The hit test takes the first match, so a group box must not hide what it frames.
    const DialogTemplate& tmpl = *FindDialogTemplate(IDD_ASCIIART_DIALOG);
    // seen collects the ids of entries visited so far; a failed insert flags an id that appears
    // twice in the table.
    std::set<int> seen;
    for (const TipEntry& entry : TipTable) {
        const DialogItemTemplate* item = FindItem(tmpl, entry.nID);
        ASSERT_NE(item, nullptr) << entry.nID;
        EXPECT_TRUE(seen.insert(entry.nID).second) << entry.nID;
        // For a group box, every other tipped control whose rectangle lies within it must already
        // be in seen, that is, earlier in the table.
        if (item->kind != ControlKind::GroupBox) {
            continue;
        }
        for (const TipEntry& other : TipTable) {
            const DialogItemTemplate* inner = FindItem(tmpl, other.nID);
            if (inner != item && Contains(*item, *inner)) {
                EXPECT_TRUE(seen.count(other.nID)) << other.nID << " after group " << entry.nID;
            }
        }
    }
    // These three ids must be absent from the table, so they get no tip.
    for (int untipped : {IDC_STATS_GROUP, IDC_INPUT_LABEL, IDC_OUTPUT_LABEL}) {
        EXPECT_FALSE(seen.count(untipped)) << untipped;
    }
}

TEST(Resources, AboutAndProgressTemplatesStringAndIcon) {
    const DialogTemplate* about = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    EXPECT_STREQ(about->caption, "About Glyphcast");
    // The about box has 25 items; the first is the version caption and the second is the default
    // OK button.
    EXPECT_EQ(about->items.size(), 25u);
    EXPECT_STREQ(about->items[0].caption, "Glyphcast Version 1.1.0.0");
    EXPECT_EQ(about->items[1].id, IDOK);
    EXPECT_EQ(about->items[1].kind, ControlKind::DefPushButton);

    const DialogTemplate* progress = FindDialogTemplate(IDD_PROGRESS);
    ASSERT_NE(progress, nullptr);
    // The progress window must not be visible at creation, and it has no system menu.
    EXPECT_FALSE(progress->style & WS_VISIBLE); // created hidden
    EXPECT_FALSE(progress->style & WS_SYSMENU); // no close box
    EXPECT_TRUE(progress->style & DS_CENTER);
    ASSERT_EQ(progress->items.size(), 3u);
    EXPECT_EQ(progress->items[0].kind, ControlKind::ProgressBar);
    EXPECT_STREQ(progress->items[1].caption, "Processing...");
    EXPECT_STREQ(progress->items[2].caption, "Cancel");

    // An id without a template, string or icon gives null or an empty vector.
    EXPECT_EQ(FindDialogTemplate(101), nullptr);
    EXPECT_STREQ(FindStringResource(IDS_ABOUTBOX), "&About Glyphcast...");
    EXPECT_EQ(FindStringResource(102), nullptr);

    const std::vector<IconImage> icon = FindIconResource(IDR_MAINFRAME);
    ASSERT_EQ(icon.size(), 2u);
    EXPECT_EQ(icon[0].width, 32);
    EXPECT_EQ(icon[1].width, 16);
    // The top byte of the first pixel of the 32-pixel image must be full.
    EXPECT_EQ(icon[0].argb[0] >> 24, 0xFFu); // opaque
    EXPECT_TRUE(FindIconResource(129).empty());
}

} // namespace
