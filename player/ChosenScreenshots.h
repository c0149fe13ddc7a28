// Screenshots at moments the user chooses: after given frames, and when the program first waits
// for input (the keyboard as it first shows). The frames are counted as the frame budget counts
// them, from the start of the machine; a moment after the program's end is still taken, the
// machine run on to it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorv::player {

// Only referred to: the command line's record of a chosen moment stays clear of the emulator.
struct Emulator;

// Frames run before a screenshot of a moment, so that the runtime's drawing of it shows whole.
constexpr int SETTLE_FRAMES = 4;

struct ChosenScreenshot {
    bool atInput = false;  // when the program first waits for input
    long frame = 0;        // else: after this frame, 1 or more
    std::string path;
};

struct ScreenshotPlan {
    std::vector<ChosenScreenshot> atFrames{};  // by frame, earliest first
    std::size_t next = 0;                      // the first of atFrames not yet taken
    std::vector<std::string> atInput{};
    bool inputSeen = false;  // the program has waited for input
    bool failed = false;     // a screenshot could not be written (its message is out)
};

// The plan for what the command line chose.
ScreenshotPlan planScreenshots(const std::vector<ChosenScreenshot>& chosen);

// One more after frame `frame`, which has not been run yet.
void addFrameScreenshot(ScreenshotPlan& plan, long frame, const std::string& path);

// Whether a screenshot comes after frame `frame`: that frame must be drawn.
inline bool screenshotAfter(const ScreenshotPlan& plan, long frame) {
    return plan.next < plan.atFrames.size() && plan.atFrames[plan.next].frame == frame;
}

inline bool framesToShoot(const ScreenshotPlan& plan) {
    return plan.next < plan.atFrames.size();
}

// Saves the screen for every screenshot after frame `frame`, which has just been drawn.
void takeFrameScreenshots(ScreenshotPlan& plan, const Emulator& emulator, long frame);

// Saves the screen for every screenshot of the first wait for input: the machine runs on a few
// frames with no button pressed, drawn, and is then put back as it was, so that the run goes on
// (and counts its cycles) as if nothing had been taken.
void takeInputScreenshots(ScreenshotPlan& plan, Emulator& emulator);

// The messages for the screenshots the run never came to (it stopped at frame `frames`); true
// when there were any.
bool reportMissedScreenshots(const ScreenshotPlan& plan, long frames);

}  // namespace zorv::player
