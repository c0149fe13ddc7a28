// What zorvPlay and zorvDump share at their top: the statuses of their own failures, their one
// message on standard error, and the guarded entry every run goes through.
#pragma once

#include <string>
#include <vector>

namespace zorv::tools {

constexpr int EXIT_INTERNAL = 1;       // the tool itself failed (out of memory)
constexpr int EXIT_BAD_USE = 2;        // bad arguments, ROM or input
constexpr int EXIT_OUTPUT_FAILED = 4;  // standard output (or a file the tool writes) could not be written

struct Tool {
    const char* name;    // the start of each message: "zorvPlay"
    const char* output;  // what standard output carries, for when it cannot be written: "the listing"
};

// Prints "NAME: message" on standard error, after what standard output holds so far; returns
// `status`.
int fail(const Tool& tool, const std::string& message, int status);

// "cannot write OUTPUT: " and the text of `error` (an errno value).
std::string outputFailure(const Tool& tool, int error);

// Runs `run` on the command line's arguments (the program name left out), with SIGPIPE ignored so
// that a closed pipe is a failed write. What it throws ends the run as an internal failure.
// Afterwards standard output must have taken every byte, else the status is EXIT_OUTPUT_FAILED,
// with its message unless the run ended so already. (A closed standard output that was never
// written to is no failure.)
int runGuarded(const Tool& tool, int argc, char** argv, int (*run)(const std::vector<std::string>& arguments));

}  // namespace zorv::tools
