// zorv_screenshots ROM DIR: the README's screenshots, played on gambatte from the ROM of the
// examples (scripts/screenshots builds it): DIR/NAME.png on the Game Boy and DIR/NAME-cgb.png on
// the Game Boy Color for each shot below. Status 1 when a shot cannot be taken or written.
#include <cstdio>
#include <string>

#include "Buttons.h"
#include "GambattePlay.h"
#include "PngFile.h"

namespace {

using namespace zorv::gambatte;
using namespace zorv::player;

// One minute of Game Boy time: each shot takes a few hundred frames.
constexpr long FRAME_BUDGET = 3600;

struct Shot {
    const char* name;
    Steps steps;
};

const Shot SHOTS[] = {
    // The menu with the cursor on echo.bf.
    {"menu", {waitFor("hello.bf"), press(BUTTON_DOWN), frames(10)}},
    // echo.bf asks for a line: "Hi" typed, the cursor moved on to the comma.
    {"keyboard",
     {waitFor("hello.bf"), press(BUTTON_DOWN), press(BUTTON_A), waitFor("A B C"), press(BUTTON_LEFT, 3),
      press(BUTTON_A), press(BUTTON_DOWN, 3), press(BUTTON_RIGHT), press(BUTTON_A), press(BUTTON_UP),
      press(BUTTON_LEFT), frames(10)}},
    // numbers.bf at its end.
    {"end", {waitFor("hello.bf"), press(BUTTON_DOWN, 2), press(BUTTON_A), waitFor("[end]"), frames(10)}},
};

struct Machine {
    const char* hardwareMode;
    const char* suffix;
};

const Machine MACHINES[] = {{"GB", ""}, {"GBC", "-cgb"}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: zorv_screenshots ROM DIR\n", stderr);
        return 1;
    }
    for (const Shot& shot : SHOTS) {
        for (const Machine& machine : MACHINES) {
            std::string path = std::string(argv[2]) + "/" + shot.name + machine.suffix + ".png";
            GambatteRun run = playOnGambatte(argv[1], shot.steps, machine.hardwareMode, FRAME_BUDGET);
            std::string error = !run.error.empty() ? run.error : !run.finished ? "stopped " + run.stopped : "";
            if (error.empty()) error = zorv::test::writePng(path, {SCREEN_WIDTH, SCREEN_HEIGHT, run.rgb, ""});
            if (!error.empty()) {
                std::fprintf(stderr, "zorv_screenshots: %s: %s\n", path.c_str(), error.c_str());
                return 1;
            }
        }
    }
    return 0;
}
