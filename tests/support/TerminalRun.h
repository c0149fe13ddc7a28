// Runs a built executable on a fresh pseudo-terminal, as a person at a terminal would: what is
// typed goes in line by line, what it prints comes back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zorv::test {

struct TerminalRun {
    std::string failure;  // why the run could not be made; empty when the program ran on the terminal
    std::string out;
    int status = -1;
    bool finished = false;  // it exited within the time given
};

// Runs `program` with `arguments` in `directory` on a new terminal without echo, in line mode (^D
// ends input), writes `typed` to it and collects what the program prints until it exits or
// `seconds` pass (then it is killed).
TerminalRun runOnTerminal(const std::filesystem::path& directory, const std::string& program,
                          const std::vector<std::string>& arguments, const std::string& typed, int seconds);

}  // namespace zorv::test
