/*
 * Checks the slider helpers: ScrollTarget turns a scroll code, thumb position and current position
 * into a new position or none, and FormatThreshold writes a position as hundredths. The first test
 * walks a table of cases and the second walks every position from 0 to 100.
 */
#include "app/slider_step.h"

#include "platform/window/window_styles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(ScrollTarget, CodeTable) {
    struct Case {
        UINT code;
        UINT thumb;
        int current;
        std::optional<int> expected;
    };
    // Line and page codes move one step from current; the thumb codes take thumb as given; every
    // other code, and any move below 0, gives nothing. A move past the bar's top is returned
    // unchanged.
    const Case cases[] = {
        {SB_LINELEFT, 99, 3, 2},
        {SB_LINERIGHT, 99, 3, 4},
        {SB_PAGELEFT, 99, 3, 2}, // a page is one step
        {SB_PAGERIGHT, 99, 3, 4},
        {SB_THUMBPOSITION, 5, 3, 5},
        {SB_THUMBTRACK, 6, 3, 6},
        {SB_LEFT, 0, 3, std::nullopt}, // Home and End move nothing
        {SB_RIGHT, 0, 3, std::nullopt},
        {SB_ENDSCROLL, 0, 3, std::nullopt},
        {9, 0, 3, std::nullopt},
        {SB_LINELEFT, 0, 0, std::nullopt}, // below 0: nothing, no clamp
        {SB_PAGELEFT, 0, 0, std::nullopt},
        {SB_LINERIGHT, 0, 7, 8}, // the caller lowers it to the bar's maximum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollTarget(c.code, c.thumb, c.current), c.expected)
            << "code " << c.code << " at " << c.current;
    }
}

TEST(FormatThreshold, EveryPositionIsItsHundredthsWithThreeDecimals) {
    for (int position = 0; position <= 100; ++position) {
        char text[32];
        FormatThreshold(position, text, sizeof text);
        char expected[32];
        // For example, position 57 gives "0.570", and position 100 gives "1.000".
        std::snprintf(expected, sizeof expected, "%d.%03d", position / 100, position % 100 * 10);
        EXPECT_STREQ(text, expected);
    }
}

} // namespace
