#include "ChosenScreenshots.h"

#include <algorithm>

#include "Emulator.h"
#include "Failure.h"
#include "Screenshot.h"

namespace zorv::player {
namespace {

void save(ScreenshotPlan& plan, const Emulator& emulator, const std::string& path) {
    std::string error = writeScreenshot(path, emulator.screen, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!error.empty()) {
        fail(error, EXIT_OUTPUT_FAILED);
        plan.failed = true;
    }
}

}  // namespace

ScreenshotPlan planScreenshots(const std::vector<ChosenScreenshot>& chosen) {
    ScreenshotPlan plan;
    for (const ChosenScreenshot& screenshot : chosen) {
        if (screenshot.atInput) {
            plan.atInput.push_back(screenshot.path);
        } else {
            plan.atFrames.push_back(screenshot);
        }
    }
    std::stable_sort(plan.atFrames.begin(), plan.atFrames.end(),
                     [](const ChosenScreenshot& a, const ChosenScreenshot& b) { return a.frame < b.frame; });
    return plan;
}

void addFrameScreenshot(ScreenshotPlan& plan, long frame, const std::string& path) {
    auto later = std::upper_bound(plan.atFrames.begin() + static_cast<std::ptrdiff_t>(plan.next), plan.atFrames.end(),
                                  frame, [](long f, const ChosenScreenshot& s) { return f < s.frame; });
    plan.atFrames.insert(later, ChosenScreenshot{.atInput = false, .frame = frame, .path = path});
}

void takeFrameScreenshots(ScreenshotPlan& plan, const Emulator& emulator, long frame) {
    for (; screenshotAfter(plan, frame); ++plan.next) {
        save(plan, emulator, plan.atFrames[plan.next].path);
    }
}

void takeInputScreenshots(ScreenshotPlan& plan, Emulator& emulator) {
    plan.inputSeen = true;
    if (plan.atInput.empty()) {
        return;
    }
    std::vector<std::uint8_t> machine;
    saveMachine(emulator, machine);
    std::size_t outputMark = emulator.serial->bytes.size();
    setRendering(emulator, true);
    for (int i = 0; i < SETTLE_FRAMES; ++i) {
        runFrame(emulator);
    }
    setRendering(emulator, false);
    for (const std::string& path : plan.atInput) {
        save(plan, emulator, path);
    }
    loadMachine(emulator, machine);
    // What the frames shifted out comes again when the run goes on.
    emulator.serial->bytes.resize(outputMark);
}

bool reportMissedScreenshots(const ScreenshotPlan& plan, long frames) {
    for (std::size_t i = plan.next; i < plan.atFrames.size(); ++i) {
        fail("no screenshot '" + plan.atFrames[i].path + "' after frame " + std::to_string(plan.atFrames[i].frame) +
                 ": the run stopped at frame " + std::to_string(frames),
             EXIT_OUTPUT_FAILED);
    }
    for (std::size_t i = 0; !plan.inputSeen && i < plan.atInput.size(); ++i) {
        fail("no screenshot '" + plan.atInput[i] + "': the program never waited for input", EXIT_OUTPUT_FAILED);
    }
    return plan.next < plan.atFrames.size() || (!plan.inputSeen && !plan.atInput.empty());
}

}  // namespace zorv::player
