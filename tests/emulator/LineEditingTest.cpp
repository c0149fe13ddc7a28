// The keyboard's edit line, played with buttons the way a person presses them (zorvPlay types
// forward only: it never presses B or the delete key, nor types into a full line). What the
// program reads is what its echo sends to the serial port (and the runner passes on), all of it
// sent once the program has ended; what the person sees is read back from the console's tile map, whose tiles are the
// bytes' own numbers.
#include <gtest/gtest.h>
#include <mgba/core/core.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ConsoleScreen.h"
#include "Emulator.h"
#include "FrameRunner.h"
#include "KeyboardKeys.h"
#include "KeyboardLayout.h"
#include "KeyboardPath.h"
#include "MenuSelect.h"
#include "Models.h"
#include "OutputSink.h"
#include "Play.h"
#include "RomBuilds.h"
#include "RuntimeState.h"
#include "Typing.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

constexpr int SCREEN_COLUMNS = CONSOLE_COLUMNS;

// Reads a byte at a time and echoes it until end of input (which leaves the cell at zero).
const char* const ECHO = ",[.[-],]";

// On the Game Boy and on the Game Boy Color (double speed).
class LineEditing : public ::testing::TestWithParam<GameBoyModel> {
protected:
    // Ends input on an empty line, so that the echo ends, and leaves what it sent.
    std::string serialAtTheEnd() {
        press(*runner, BUTTON_SELECT);
        waitFor(STATE_ENDED);
        return serial();
    }

    void TearDown() override {
        stopEmulator(emulator);
    }

    // Builds `source` alone into a ROM and runs it up to its first read.
    void start(const std::string& source) {
        ASSERT_EQ(buildRom(directory.path, "test.gb", {{"p.bf", source}}).status, 0);
        ASSERT_EQ(startEmulator(emulator, test::readFile(directory.file("test.gb")), "test.gb", GetParam()), "");
        runner =
            std::make_unique<FrameRunner>(FrameRunner{.emulator = emulator, .output = sink.file, .maxFrames = 20000});
        startProgram(*runner, 1);
        waitFor(STATE_WAITING_FOR_INPUT);
    }

    void waitFor(std::uint8_t state) {
        while (runtimeState(emulator) != state && !outOfFrames(*runner)) {
            advanceFrame(*runner);
        }
        ASSERT_EQ(runtimeState(emulator), state) << "after " << runner->frames << " frames";
    }

    // Types `keys` on the keyboard as zorvPlay does: a newline is START. Frames while the
    // program reads a line run untyped; returns how often the typist had to fall back.
    long type(const std::string& keys, std::uint32_t held = ALL_BUTTONS) {
        Typist typist{.input = {keys.begin(), keys.end()}, .held = held};
        while (typist.next < typist.input.size() && !outOfFrames(*runner)) {
            if (runtimeState(emulator) == STATE_WAITING_FOR_INPUT) {
                typeFrame(*runner, typist);
            } else {
                advanceFrame(*runner);
            }
        }
        return typist.recoveries;
    }

    // Moves the cursor onto the key of `code` and presses A, on the player's planned path with
    // each frame's buttons a press of their own; true when the runtime acted on every press.
    bool pressKey(int code) {
        KeyPosition cursor{.row = readByte(emulator, H_KEYBOARD_ROW), .column = readByte(emulator, H_KEYBOARD_COLUMN)};
        std::vector<std::uint32_t> plan = planKeyPress(cursor, 0, keyPosition(code));
        for (std::uint32_t buttons : plan) {
            if (buttons != 0 && !press(*runner, buttons)) return false;
        }
        return !plan.empty();
    }

    std::string serial() const {
        return sink.text();
    }

    std::string screenRow(int row) const {
        return consoleRow(emulator, row);
    }

    ScratchDir directory;
    test::OutputSink sink;
    Emulator emulator;
    std::unique_ptr<FrameRunner> runner;
};

// The caret's tile: it stands where the next key goes while the keyboard is up.
const std::string CARET = "\x05";

TEST_P(LineEditing, BAndTheDeleteKeyTakeBackTheLastKey) {
    start(ECHO);
    type("tx");
    EXPECT_EQ(screenRow(0), "tx" + CARET);
    ASSERT_TRUE(press(*runner, BUTTON_B));
    EXPECT_EQ(screenRow(0), "t" + CARET);
    type("he\n");
    // The program reads the whole line (and echoes it) before the keyboard comes back.
    waitFor(STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(screenRow(1), "the");

    type("ab");
    ASSERT_TRUE(pressKey(zorv::keyboard::KEY_DELETE));
    type("c\n");
    waitFor(STATE_WAITING_FOR_INPUT);
    // Nothing to take back on an empty line: refused, not counted as a press acted on.
    EXPECT_FALSE(press(*runner, BUTTON_B));
    EXPECT_EQ(serialAtTheEnd(), "the\nac\n");
    // What was typed shows once, then the program's echo: a terminal's screen, never "tthhee".
    for (auto [row, text] : {std::pair{0, "the"}, {1, "the"}, {2, "ac"}, {3, "ac"}, {4, "[end]"}}) {
        EXPECT_EQ(screenRow(row), text) << "row " << row;
    }
}

TEST_P(LineEditing, DeleteGoesBackOverTheWrapIntoTheRowAbove) {
    start(ECHO);
    type(std::string(SCREEN_COLUMNS + 1, 'A'));
    EXPECT_EQ(screenRow(1), "A" + CARET);
    ASSERT_TRUE(press(*runner, BUTTON_B));
    ASSERT_TRUE(press(*runner, BUTTON_B));
    EXPECT_EQ(screenRow(0), std::string(SCREEN_COLUMNS - 1, 'A') + CARET);
    EXPECT_EQ(screenRow(1), "");
    type("B\n");
    waitFor(STATE_WAITING_FOR_INPUT);
    std::string line = std::string(SCREEN_COLUMNS - 1, 'A') + "B";
    EXPECT_EQ(screenRow(0), line);
    EXPECT_EQ(screenRow(1), line);
    EXPECT_EQ(serialAtTheEnd(), line + "\n");
}

// SELECT hands over what is typed, then one end of input; the next read asks the keyboard again.
TEST_P(LineEditing, SelectMidLineHandsOverTheLineThenOneEndOfInput) {
    // Prints each byte read, and the cell cleared before each read, which an end of input leaves.
    start(",.[-],.[-],.[-],.");
    type("ab");
    ASSERT_TRUE(press(*runner, BUTTON_SELECT));
    waitFor(STATE_WAITING_FOR_INPUT);
    type("z\n");
    waitFor(STATE_ENDED);
    EXPECT_EQ(serial(), std::string("ab\0z", 4));
    EXPECT_EQ(screenRow(0), std::string("abab\x7Fz", 6)) << "the end of input's 0 shows as the placeholder";
    EXPECT_EQ(screenRow(1), "z");
}

TEST_P(LineEditing, AFullLineRefusesMoreKeysButTakesItsNewline) {
    constexpr int ROOM = zorv::keyboard::LINE_ROOM;
    start(ECHO);
    type(std::string(ROOM, 'A'));
    EXPECT_FALSE(press(*runner, BUTTON_A)) << "a key past the room of the line";
    ASSERT_TRUE(press(*runner, BUTTON_B));
    type("B\n");
    waitFor(STATE_WAITING_FOR_INPUT);
    EXPECT_EQ(serialAtTheEnd(), std::string(ROOM - 1, 'A') + "B\n");
}

// zorvPlay plans a step a frame: a new button each poll, diagonal moves, the keyboard's wraps. Lines
// that walk every key backward, cross both wraps, repeat keys and end empty must be taken frame
// for frame, without one fallback.
TEST_P(LineEditing, TheTypistsPlansAreTakenFrameForFrame) {
    start(ECHO);
    std::string lines;
    for (int value = 126; value >= 32; --value) lines += static_cast<char>(value);
    lines += "\naaAAzz  ~~TA{]An\n\nQ\n";
    EXPECT_EQ(type(lines), 0);
    EXPECT_EQ(serialAtTheEnd(), lines);
}

// A press the runtime does not take (its last poll saw the button down already) is noticed by the
// missing button event: the typist releases everything and plans the key again.
TEST_P(LineEditing, APressTheRuntimeMissedIsMadeAgain) {
    start(ECHO);
    setButtons(emulator, BUTTON_RIGHT);
    advanceFrame(*runner);
    ASSERT_EQ(readByte(emulator, H_KEYBOARD_COLUMN), 1) << "the cursor on B, RIGHT held";
    EXPECT_EQ(type("C\n", 0), 1) << "the typist, told nothing is held, presses RIGHT in vain once";
    EXPECT_EQ(serialAtTheEnd(), "C\n");
}

// A runtime that says it waits before its keyboard takes presses (as one did while it still drew
// the keyboard) takes the typist's press a frame or two late. The typist sees no button event in
// the press's frame and releases; the press, taken meanwhile, has typed its byte, which must not be
// typed again: a key, a newline or an end of input too many. Played here by saying "waiting" one to
// three frames before the program reads, so that the press falls in the keyboard's first frame, or
// one or two frames before it.
TEST_P(LineEditing, APressTheRuntimeTookLateIsNotMadeAgain) {
    // Computes for some ten frames (five at double speed), then reads a byte, prints it, clears it
    // (so that an end of input prints a 0), and does the same once more. The inner loop clears a
    // cell each round, so that it runs round by round (a loop of moves and adds alone is done in
    // one pass).
    ASSERT_EQ(
        buildRom(directory.path, "test.gb", {{"p.bf", "++++++++++[>" + repeat("+", 255) + "[>+>[-]<<-]<-],.[-],."}})
            .status,
        0);
    ASSERT_EQ(startEmulator(emulator, test::readFile(directory.file("test.gb")), "test.gb", GetParam()), "");
    runner = std::make_unique<FrameRunner>(FrameRunner{.emulator = emulator, .output = sink.file, .maxFrames = 20000});
    startProgram(*runner, 1);
    ASSERT_EQ(runtimeState(emulator), STATE_RUNNING);
    std::vector<std::uint8_t> running;
    saveMachine(emulator, running);
    int framesToTheKeyboard = 0;
    for (; runtimeState(emulator) == STATE_RUNNING; ++framesToTheKeyboard) advanceFrame(*runner);
    ASSERT_GT(framesToTheKeyboard, 3);

    struct Case {
        std::string input;  // its first press is the one taken late
        std::string read;   // what the program prints
        std::uint8_t state;
    };
    const Case cases[] = {
        {"A\n", "A\n", STATE_ENDED},                  // A on the key under the cursor
        {"\n", std::string("\n\0", 2), STATE_ENDED},  // START, then SELECT: the end of input
        // SELECT: the end of input, and the next read asks for more than there is.
        {"", std::string(1, '\0'), STATE_WAITING_FOR_INPUT},
    };
    for (const Case& c : cases) {
        long lateTakes = 0;
        for (int early = 1; early <= 3; ++early) {
            loadMachine(emulator, running);
            for (int frame = 0; frame < framesToTheKeyboard - early; ++frame) advanceFrame(*runner);
            ASSERT_EQ(runtimeState(emulator), STATE_RUNNING);
            emulator.core->rawWrite8(emulator.core, H_RUNTIME_STATE, -1, STATE_WAITING_FOR_INPUT);
            std::size_t before = serial().size();
            Typist typist{.input = {c.input.begin(), c.input.end()}, .held = 0};
            playToEnd(*runner, typist);
            EXPECT_EQ(runtimeState(emulator), c.state) << early << " frames early";
            EXPECT_EQ(serial().substr(before), c.read) << early << " frames early";
            lateTakes += typist.recoveries;
        }
        EXPECT_GT(lateTakes, 0) << "no press was taken late";
    }
}

ON_EVERY_MODEL(LineEditing);

}  // namespace
}  // namespace zorv::emulator
