// How zorvPlay ends: its exit statuses, and the one message on standard error that goes with each
// failure. Standard output carries only the program's own bytes.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace zorv::player {

constexpr int EXIT_ENDED = 0;          // the program ended
constexpr int EXIT_INTERNAL = 1;       // zorvPlay itself failed (out of memory)
constexpr int EXIT_BAD_USE = 2;        // bad arguments, ROM or input
constexpr int EXIT_TIMEOUT = 3;        // the program did not end within the frame budget
constexpr int EXIT_OUTPUT_FAILED = 4;  // standard output or the screenshot could not be written

// Prints "zorvPlay: message" on standard error; returns `status`.
inline int fail(const std::string& message, int status = EXIT_BAD_USE) {
    std::fprintf(stderr, "zorvPlay: %s\n", message.c_str());
    return status;
}

inline std::string outputFailure(int error) {
    return std::string("cannot write the program's output: ") + std::strerror(error);
}

}  // namespace zorv::player
