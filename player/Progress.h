// The one updating line that tells how far a long run has come, on standard error when that is a
// terminal: emulated time, frames and bytes printed. It never mixes with anything else printed
// there: it is taken off before the program's output when that shares a terminal, before a
// message, while a live input is read, and at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zorv::player {

using WallClock = std::chrono::steady_clock;

// The line shows once a run has taken this long, and is brought up to date this often.
constexpr WallClock::duration PROGRESS_AFTER = std::chrono::seconds(2);
constexpr WallClock::duration PROGRESS_EVERY = std::chrono::milliseconds(250);

struct Progress {
    std::FILE* terminal = nullptr;  // where the line goes; null: nowhere
    int columns = 0;                // the terminal's width, when known: the line never wraps
    bool besideOutput = false;      // the program's output goes to a terminal too
    bool liveInput = false;         // the input is read as the program asks: the line holds off then
    WallClock::time_point start{};
    WallClock::time_point shownAt{};
    WallClock::time_point outputAt{};  // when the program's output last came
    bool midLine = false;              // the program's output so far ends inside a line
    std::size_t shown = 0;             // the length of the line on the terminal; 0: none there
};

// On standard error when it is a terminal, else nowhere; the run starts `now`.
Progress progressOnStandardError(bool liveInput, WallClock::time_point now);

// "zorvPlay: 2 min 5 s of Game Boy time, 7466 frames, 12 bytes printed"
std::string progressText(long frames, std::uint64_t bytes);

// After a frame: shows the line, or brings it up to date, when it is due; takes it off while the
// program waits for a live input (`waitingForInput`), which may be read from the same terminal.
void updateProgress(Progress& progress, bool waitingForInput, long frames, std::uint64_t bytes,
                    WallClock::time_point now);

// Before the program's output ending in `lastByte` is written: off the terminal they share.
void beforeOutput(Progress& progress, std::uint8_t lastByte, WallClock::time_point now);

// Takes the line off the terminal, before a message.
void hideProgress(Progress& progress);

// Takes the line off for good: the run is over.
void endProgress(Progress& progress);

}  // namespace zorv::player
