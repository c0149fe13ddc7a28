#include <gtest/gtest.h>

#include "FrameRunner.h"

namespace zorv::player {
namespace {

// A frame is 70224 of the 4194304 clock cycles of a second: 216000 frames are 3616.4 s.
TEST(GameBoyTime, FramesAsTheTimeTheyTake) {
    struct Case {
        long frames;
        std::string time;
    };
    const Case cases[] = {
        {1, "0.0 s"},
        {90, "1.5 s"},
        {3580, "59.9 s"},
        {3581, "1 min 0 s"},  // 59.96 s: never "60.0 s"
        {7466, "2 min 5 s"},
        {214969, "59 min 59 s"},
        {215000, "1 h 0 min 0 s"},
        {216000, "1 h 0 min 16 s"},
        {10000000, "46 h 30 min 27 s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gameBoyTime(c.frames), c.time) << c.frames;
    }
}

}  // namespace
}  // namespace zorv::player
