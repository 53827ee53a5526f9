#include "app/tip_logic.h"

#include <gtest/gtest.h>

namespace {

TEST(PointInRect, LeftAndTopEdgesBelongRightAndBottomDoNot) {
    const RECT rect{10, 20, 30, 40};
    struct Case {
        POINT pt;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{29, 39}, true},  {{30, 25}, false}, {{15, 40}, false},
        {{9, 25}, false}, {{15, 19}, false}, {{30, 40}, false}, {{20, 30}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInRect(rect, c.pt), c.inside) << c.pt.x << "," << c.pt.y;
    }
    EXPECT_FALSE(PointInRect(RECT{5, 5, 5, 5}, POINT{5, 5}));
}

struct PlacementCase {
    const char* name;
    int x, y, w, h;
    RECT expected;
};

TEST(PlaceTipRect, MarginsAndFlips) {
    const RECT parent{100, 100, 600, 400}; // screen coordinates
    const PlacementCase cases[] = {
        // Unflipped: the text starts at the hot spot, the frame two pixels out.
        {"plain", 200, 200, 50, 13, RECT{198, 198, 252, 215}},
        // Right edge one short of the parent's right edge: stays.
        {"right just inside", 547, 200, 50, 13, RECT{545, 198, 599, 215}},
        // Right edge exactly on the parent's right edge: flips to the left.
        {"right on the edge", 548, 200, 50, 13, RECT{492, 198, 546, 215}},
        // Bottom edge exactly on the parent's bottom edge: flips upwards.
        {"bottom on the edge", 200, 385, 50, 13, RECT{198, 366, 252, 383}},
        // Near the bottom-right corner both flips apply.
        {"corner", 590, 395, 50, 26, RECT{534, 363, 588, 393}},
        // A flipped tip wider than the room to the left runs past the parent's left edge.
        {"past the left", 590, 200, 600, 13, RECT{-16, 198, 588, 215}},
    };
    for (const PlacementCase& c : cases) {
        const RECT got = PlaceTipRect(c.x, c.y, c.w, c.h, parent);
        EXPECT_EQ(got.left, c.expected.left) << c.name;
        EXPECT_EQ(got.top, c.expected.top) << c.name;
        EXPECT_EQ(got.right, c.expected.right) << c.name;
        EXPECT_EQ(got.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(got.right - got.left, c.w + 4) << c.name;
        EXPECT_EQ(got.bottom - got.top, c.h + 4) << c.name;
    }
}

TEST(IsPointerMove, OnlyTheExactTipPositionIsNoMove) {
    EXPECT_TRUE(IsPointerMove(std::nullopt, POINT{0, 0}));
    const std::optional<POINT> tip = POINT{40, 50};
    EXPECT_FALSE(IsPointerMove(tip, POINT{40, 50}));
    EXPECT_TRUE(IsPointerMove(tip, POINT{41, 50}));
    EXPECT_TRUE(IsPointerMove(tip, POINT{40, 49}));
}

} // namespace
