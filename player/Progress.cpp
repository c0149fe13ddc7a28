#include "Progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "FrameRunner.h"

namespace zorv::player {
namespace {

int terminalColumns(std::FILE* terminal) {
    winsize size{};
    return ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

// The line goes back to the start of its row and overwrites what it showed before; spaces, not
// a terminal's escape codes, wipe what is left over. It is cut short of the last column, where a
// terminal would wrap it onto a row of its own.
void draw(Progress& progress, std::string text) {
    std::size_t room = progress.columns > 1 ? static_cast<std::size_t>(progress.columns) - 1 : SIZE_MAX;
    text.resize(std::min(std::max(text.size(), progress.shown), room), ' ');
    std::fputs(("\r" + text).c_str(), progress.terminal);
    std::fflush(progress.terminal);
    progress.shown = text.size();
}

}  // namespace

Progress progressOnStandardError(bool liveInput, WallClock::time_point now) {
    Progress progress{.liveInput = liveInput, .start = now};
    if (isatty(STDERR_FILENO)) {
        progress.terminal = stderr;
        progress.besideOutput = isatty(STDOUT_FILENO);
    }
    return progress;
}

std::string progressText(long frames, std::uint64_t bytes) {
    return "zorvPlay: " + gameBoyTime(frames) + " of Game Boy time, " + std::to_string(frames) +
           (frames == 1 ? " frame, " : " frames, ") + std::to_string(bytes) +
           (bytes == 1 ? " byte printed" : " bytes printed");
}

void updateProgress(Progress& progress, bool waitingForInput, long frames, std::uint64_t bytes,
                    WallClock::time_point now) {
    if (progress.terminal == nullptr) {
        return;
    }
    if (waitingForInput && progress.liveInput) {
        hideProgress(progress);
        return;
    }
    bool due =
        now - progress.start >= PROGRESS_AFTER && (progress.shown == 0 || now - progress.shownAt >= PROGRESS_EVERY);
    // On the output's terminal the line waits for a pause at the start of a row, so that it
    // neither overwrites a row begun nor flickers between rows that come every frame.
    bool room = !progress.besideOutput || (!progress.midLine && now - progress.outputAt >= PROGRESS_EVERY);
    if (due && room) {
        if (int columns = terminalColumns(progress.terminal)) {
            progress.columns = columns;
        }
        draw(progress, progressText(frames, bytes));
        progress.shownAt = now;
    }
}

void beforeOutput(Progress& progress, std::uint8_t lastByte, WallClock::time_point now) {
    if (progress.besideOutput) {
        hideProgress(progress);
        progress.midLine = lastByte != '\n';
        progress.outputAt = now;
    }
}

void hideProgress(Progress& progress) {
    if (progress.terminal != nullptr && progress.shown > 0) {
        std::string blank(progress.shown, ' ');
        std::fputs(("\r" + blank + "\r").c_str(), progress.terminal);
        std::fflush(progress.terminal);
        progress.shown = 0;
    }
}

void endProgress(Progress& progress) {
    hideProgress(progress);
    progress.terminal = nullptr;
}

}  // namespace zorv::player
