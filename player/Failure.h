// How zorvPlay ends: its exit statuses, and the one message on standard error that goes with each
// failure. Standard output carries only the program's own bytes.
#pragma once

#include <string>

#include "ToolMain.h"

namespace zorv::player {

using tools::EXIT_BAD_USE;
using tools::EXIT_INTERNAL;
using tools::EXIT_OUTPUT_FAILED;
using tools::Tool;

constexpr Tool PLAYER{.name = "zorvPlay", .output = "the program's output"};

constexpr int EXIT_ENDED = 0;  // the program ended
// EXIT_INTERNAL (1): zorvPlay itself failed (out of memory); EXIT_BAD_USE (2): bad arguments, ROM or
// input; EXIT_OUTPUT_FAILED (4): standard output or a screenshot could not be written, or a chosen
// moment for one never came.
constexpr int EXIT_TIMEOUT = 3;        // the program did not end within the frame budget
constexpr int EXIT_INPUT_USED_UP = 5;  // the program waited for input after the end of all there was

// Prints "zorvPlay: message" on standard error; returns `status`.
inline int fail(const std::string& message, int status = EXIT_BAD_USE) {
    return tools::fail(PLAYER, message, status);
}

inline std::string outputFailure(int error) {
    return tools::outputFailure(PLAYER, error);
}

}  // namespace zorv::player
