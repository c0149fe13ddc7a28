/*
 * Spawns the child with posix_spawnp, waits for that one process and turns its wait status into a
 * ProcessResult.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace zorv {

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return {};
    }
    int status = 0;
    // A signal handled here can interrupt the wait with EINTR; without the retry, the child would
    // be reported as ended while still running.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return {true, -1};
        }
    }
    if (WIFEXITED(status)) {
        return {true, WEXITSTATUS(status)};
    }
    return {true, -1};
}

}  // namespace zorv
