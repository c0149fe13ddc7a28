// The player's key paths played on a model of the runtime's keyboard (KeyboardModel.h), and held
// against a search of every button sequence on that model.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "KeyboardLayout.h"
#include "KeyboardModel.h"
#include "KeyboardPath.h"

namespace zorv::player {
namespace {

using namespace zorv::keyboard;
using namespace zorv::player::test;

// Buttons down at the runtime's last poll: none (START after a line counts as none: a key needs
// no START), A after a key, every one (as the player assumes at first), directions of a move
// with A.
const std::vector<std::uint32_t> HELD_CASES{0, BUTTON_A, ALL_BUTTONS, BUTTON_DOWN | BUTTON_LEFT | BUTTON_A};

TEST(MoveCursor, MovesAsTheRuntimeForEveryKeyAndDirections) {
    for (KeyPosition key : everyKey()) {
        for (std::uint32_t pressed = 0; pressed <= DIRECTION_BUTTONS; pressed += BUTTON_RIGHT) {
            KeyboardModel model{.row = key.row, .column = key.column, .held = 0, .moves = 0};
            model.move(pressed);
            KeyPosition moved = moveCursor(key, pressed);
            EXPECT_EQ(moved, (KeyPosition{.row = model.row, .column = model.column}))
                << "from " << key.row << "," << key.column << " pressed " << pressed;
        }
    }
}

TEST(PlanKeyPress, TypesEveryKeyFromEveryKeyWhateverIsHeld) {
    for (KeyPosition from : everyKey()) {
        for (std::uint32_t held : HELD_CASES) {
            for (KeyPosition target : everyKey()) {
                std::vector<std::uint32_t> plan = planKeyPress(from, held, target);
                ASSERT_FALSE(plan.empty());
                EXPECT_EQ(plan.back(), BUTTON_A);
                KeyboardModel model{.row = from.row, .column = from.column, .held = held, .moves = 0};
                std::vector<int> taken;
                for (std::uint32_t buttons : plan) {
                    if (int key = model.frame(buttons); key != NOTHING_TAKEN) taken.push_back(key);
                }
                ASSERT_EQ(taken, std::vector<int>{KEYS[target.row][target.column]})
                    << "from " << from.row << "," << from.column << " held " << held << " to " << target.row << ","
                    << target.column;
                // Every frame before the last moves the cursor, or releases what must be pressed anew.
                EXPECT_LE(model.moves, static_cast<int>(plan.size()) - 1);
            }
        }
    }
}

// The fewest frames to each key from one start, by a search over every set of A and directions
// held in each frame on the model (B, START and SELECT would end or change the line).
std::vector<int> fewestFrames(KeyPosition from, std::uint32_t held) {
    constexpr int UNSEEN = -1;
    auto index = [](const KeyboardModel& at) { return (at.row * MAX_ROW_LENGTH + at.column) * 256 + int(at.held); };
    std::vector<int> frames(ROW_COUNT * MAX_ROW_LENGTH * 256, UNSEEN);
    std::vector<int> fewest(ROW_COUNT * MAX_ROW_LENGTH, UNSEEN);
    KeyboardModel start{.row = from.row, .column = from.column, .held = held, .moves = 0};
    std::deque<KeyboardModel> queue{start};
    frames[index(start)] = 0;
    while (!queue.empty()) {
        KeyboardModel state = queue.front();
        queue.pop_front();
        int sofar = frames[index(state)];
        for (std::uint32_t buttons = 0; buttons <= ALL_BUTTONS; ++buttons) {
            if (buttons & (BUTTON_B | BUTTON_START | BUTTON_SELECT)) continue;
            KeyboardModel next = state;
            if (next.frame(buttons) != NOTHING_TAKEN) {
                int& key = fewest[state.row * MAX_ROW_LENGTH + state.column];
                if (key == UNSEEN) key = sofar + 1;
            } else if (frames[index(next)] == UNSEEN) {
                frames[index(next)] = sofar + 1;
                queue.push_back(next);
            }
        }
    }
    return fewest;
}

TEST(PlanKeyPress, TakesTheFewestFramesOfAnyButtonSequence) {
    for (KeyPosition from : everyKey()) {
        for (std::uint32_t held : {0u, static_cast<std::uint32_t>(BUTTON_A)}) {
            std::vector<int> fewest = fewestFrames(from, held);
            for (KeyPosition target : everyKey()) {
                EXPECT_EQ(planKeyPress(from, held, target).size(), fewest[target.row * MAX_ROW_LENGTH + target.column])
                    << "from " << from.row << "," << from.column << " held " << held << " to " << target.row << ","
                    << target.column;
            }
        }
    }
}

// The walk zorvPlay took before: the rows first, then the columns, never wrapping, each step a
// press and a release, then A.
int rowThenColumnFrames(KeyPosition from, KeyPosition target) {
    KeyboardModel model{.row = from.row, .column = from.column, .held = 0, .moves = 0};
    int frames = 0;
    auto press = [&](std::uint32_t button) {
        model.frame(button);
        model.frame(0);
        frames += 2;
    };
    while (model.row != target.row) press(model.row < target.row ? BUTTON_DOWN : BUTTON_UP);
    while (model.column != target.column) press(model.column < target.column ? BUTTON_RIGHT : BUTTON_LEFT);
    return frames + 1;
}

TEST(PlanKeyPress, NeverSlowerThanTheRowThenColumnWalk) {
    long planned = 0;
    long walked = 0;
    for (KeyPosition from : everyKey()) {
        for (KeyPosition target : everyKey()) {
            int frames = static_cast<int>(planKeyPress(from, 0, target).size());
            int walk = rowThenColumnFrames(from, target);
            EXPECT_LE(frames, walk) << "from " << from.row << "," << from.column << " to " << target.row << ","
                                    << target.column;
            planned += frames;
            walked += walk;
        }
    }
    // Wrapping and diagonal steps save more than a third of the frames over all pairs of keys.
    EXPECT_LT(planned * 3, walked * 2) << planned << " frames planned, " << walked << " walked";
}

TEST(PlanKeyPress, ShortPathsAsWorkedOutByHand) {
    constexpr KeyPosition A{.row = 0, .column = 0};
    struct Case {
        KeyPosition to;
        std::uint32_t held;
        std::vector<std::uint32_t> frames;
    };
    const std::vector<Case> cases{
        {A, 0, {BUTTON_A}},
        {A, BUTTON_A, {0, BUTTON_A}},                                             // A again: released first
        {{.row = 0, .column = 9}, 0, {BUTTON_LEFT, BUTTON_A}},                    // J: wrapping left
        {{.row = 1, .column = 1}, 0, {BUTTON_DOWN | BUTTON_RIGHT, BUTTON_A}},     // L: diagonally
        {{.row = 9, .column = 0}, BUTTON_UP, {0, BUTTON_UP, BUTTON_A}},           // \: UP released first
        {{.row = 0, .column = 2}, 0, {BUTTON_RIGHT, 0, BUTTON_RIGHT, BUTTON_A}},  // C: RIGHT twice
        // _: up twice, and left only in row 8: row 9 is shorter, and its wrap would clamp the column
        {{.row = 8, .column = 9}, 0, {BUTTON_UP, 0, BUTTON_UP | BUTTON_LEFT, BUTTON_A}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planKeyPress(A, c.held, c.to), c.frames) << "to " << c.to.row << "," << c.to.column;
    }
    EXPECT_TRUE(planKeyPress(A, 0, {.row = 9, .column = 8}).empty()) << "row 9 has 8 keys";
}

// A text's plans played one after the other on one model, from the keyboard as it first shows:
// each types its byte (START for a newline) and nothing else on the way.
TEST(PlanText, TypesEachByteInTurnFromWhereTheLastKeyLeftTheCursor) {
    const std::string texts[] = {"HI\n", "aa", "\n\n", "~ Zz_\\\"\n9", std::string(LINE_ROOM, 'q')};
    for (const std::string& text : texts) {
        std::vector<std::vector<std::uint32_t>> plans = planText(text);
        ASSERT_EQ(plans.size(), text.size()) << text;
        KeyboardModel model;
        for (std::size_t i = 0; i < text.size(); ++i) {
            ASSERT_FALSE(plans[i].empty()) << text << " byte " << i;
            std::vector<int> taken;
            for (std::uint32_t buttons : plans[i]) {
                if (int key = model.frame(buttons); key != NOTHING_TAKEN) taken.push_back(key);
            }
            int wanted = text[i] == KEY_NEWLINE ? LINE_BUTTON : static_cast<unsigned char>(text[i]);
            EXPECT_EQ(taken, std::vector<int>{wanted}) << text << " byte " << i;
        }
    }
    std::vector<std::vector<std::uint32_t>> plans = planText(
        "a\x01"
        "b");
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_TRUE(plans[1].empty()) << "the keyboard has no key for byte 1";
    EXPECT_EQ(plans[2], planKeyPress(keyPosition('a'), BUTTON_A, keyPosition('b'))) << "on from a";
}

}  // namespace
}  // namespace zorv::player
