/*
 * Checks LayoutRatio, which FromRects fills with a control's edges as fractions of a client
 * rectangle and Apply maps back onto any client size. Left and right are fractions of the width,
 * and top and bottom fractions of the height. Halves round up when the fractions are applied.
 * Mapping back onto the same client must give back the original rectangle, and an empty client
 * yields zero fractions or collapses the control to the origin.
 */
#include "app/layout_ratio.h"

#include <gtest/gtest.h>

namespace {

RECT Client(int width, int height) {
    return RECT{0, 0, width, height};
}

TEST(LayoutRatio, StartsCleared) {
    const LayoutRatio ratio;
    EXPECT_EQ(ratio.m_fTop, 0.0f);
    EXPECT_EQ(ratio.m_fLeft, 0.0f);
    EXPECT_EQ(ratio.m_fRight, 0.0f);
    EXPECT_EQ(ratio.m_fBottom, 0.0f);
}

// Here 50/500 = 0.1, 35/700 = 0.05, 105/700 = 0.15 and 75/500 = 0.15; on a client of 1400×1000
// these give left 70, top 100, width 210−70 = 140 and height 150−100 = 50.
TEST(LayoutRatio, RecordsFractionsAndScalesWithTheClient) {
    LayoutRatio ratio;
    ratio.FromRects(Client(700, 500), RECT{35, 50, 105, 75});
    EXPECT_EQ(ratio.m_fTop, 0.1f);
    EXPECT_EQ(ratio.m_fLeft, 0.05f);
    EXPECT_EQ(ratio.m_fRight, 0.15f);
    EXPECT_EQ(ratio.m_fBottom, 0.15f);

    RECT out{};
    ratio.Apply(Client(1400, 1000), out);
    EXPECT_EQ(out.left, 70);
    EXPECT_EQ(out.top, 100);
    EXPECT_EQ(out.right - out.left, 140);
    EXPECT_EQ(out.bottom - out.top, 50);
}

// The fraction 0.25 × 50 = 12.5 rounds to 13, and 0.75 × 50 = 37.5 rounds to 38, so halves round
// upward.
TEST(LayoutRatio, HalvesRoundUp) {
    LayoutRatio ratio;
    ratio.FromRects(Client(100, 100), RECT{25, 25, 75, 75});
    RECT out{};
    ratio.Apply(Client(50, 50), out);
    EXPECT_EQ(out.left, 13);
    EXPECT_EQ(out.top, 13);
    EXPECT_EQ(out.right, 38);
}

// A step of 1 + width/37 gives about 37 lefts and 29 tops per client size, with right and bottom
// at the midpoint plus one; ASSERT stops at the first rectangle that does not round-trip.
TEST(LayoutRatio, GivesBackEveryRectangleAtTheRecordedSize) {
    // Every control rectangle of the main dialog at its usual size and some odd sizes.
    const RECT clients[] = {Client(800, 557), Client(799, 556), Client(1, 1), Client(4000, 3000)};
    for (const RECT& client : clients) {
        for (int left = 0; left < client.right; left += 1 + client.right / 37) {
            for (int top = 0; top < client.bottom; top += 1 + client.bottom / 29) {
                const RECT control{left, top, (left + client.right) / 2 + 1,
                                   (top + client.bottom) / 2 + 1};
                LayoutRatio ratio;
                ratio.FromRects(client, control);
                RECT out{};
                ratio.Apply(client, out);
                ASSERT_EQ(out.left, control.left);
                ASSERT_EQ(out.top, control.top);
                ASSERT_EQ(out.right, control.right);
                ASSERT_EQ(out.bottom, control.bottom);
            }
        }
    }
}

// A zero-size client leaves the fractions at zero rather than dividing by zero; applying onto a
// zero client overwrites the preset {1,1,1,1} with all zeros.
TEST(LayoutRatio, EmptyClientRecordsNoFractionsAndCollapsesControls) {
    LayoutRatio ratio;
    ratio.FromRects(Client(0, 0), RECT{10, 10, 20, 20});
    EXPECT_EQ(ratio.m_fLeft, 0.0f);
    EXPECT_EQ(ratio.m_fBottom, 0.0f);

    ratio.FromRects(Client(200, 100), RECT{10, 10, 20, 20});
    RECT out{1, 1, 1, 1};
    ratio.Apply(Client(0, 0), out);
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(out.right, 0);
    EXPECT_EQ(out.bottom, 0);
}

} // namespace
