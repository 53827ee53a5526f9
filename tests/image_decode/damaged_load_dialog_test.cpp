// Damaged pictures loaded as the user loads them: each leaves the input pane empty, shows
// the load message and changes nothing else.
#include <gmock/gmock.h>

#include "tests/image_decode/damaged_pictures.h"
#include "tests/road/road_fixture.h"

namespace {

using ::testing::ElementsAre;

TEST_F(RoadTest, DamagedPicturesLeaveThePaneEmptyWithTheLoadMessage) {
    Load(TestPicture("chelsea.png"));
    const std::string stats = Stats();
    ASSERT_NE(Input(), nullptr);
    for (const std::string& name : DamagedPictureNames()) {
        SCOPED_TRACE(name);
        answer.messages.clear();
        Load((DamagedPictureDir() / name).string());
        EXPECT_THAT(answer.messages, ElementsAre("Failed to load requested file."));
        EXPECT_EQ(Input(), nullptr);
        EXPECT_EQ(Stats(), stats);
    }
}

} // namespace
