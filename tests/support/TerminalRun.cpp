/*
 * Starts a program on a pseudo-terminal, types the whole input at once, then gathers output until
 * the terminal closes or time runs out. The child is reaped on every path after a successful fork,
 * and killed first if the terminal has not closed.
 */
#include "TerminalRun.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace zorv::test {

TerminalRun runOnTerminal(const std::filesystem::path& directory, const std::string& program,
                          const std::vector<std::string>& arguments, const std::string& typed, int seconds) {
    termios settings{};
    // Raw mode turns off echo and output translation, so the collected text holds neither the
    // typed input nor added carriage returns.
    cfmakeraw(&settings);
    settings.c_lflag |= ICANON;  // lines and end of input (^D) as a person types them
    settings.c_cc[VEOF] = 4;
    settings.c_cc[VMIN] = 1;
    int terminal = -1;
    TerminalRun run;
    pid_t child = forkpty(&terminal, nullptr, &settings, nullptr);
    if (child < 0) {
        run.failure = std::string("no pseudo-terminal could be opened: ") + std::strerror(errno);
        return run;
    }
    if (child == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
        run.failure = std::string("could not type on the pseudo-terminal: ") + std::strerror(errno);
    }
    pollfd readable{terminal, POLLIN, 0};
    char chunk[256];
    bool closed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (run.failure.empty() && !closed && std::chrono::steady_clock::now() < deadline) {
        // The 100 ms timeout brings a silent program back to the deadline check.
        if (poll(&readable, 1, 100) <= 0) continue;
        ssize_t n = read(terminal, chunk, sizeof chunk);
        if (n > 0) {
            run.out.append(chunk, static_cast<std::size_t>(n));
        } else {
            closed = true;  // the child has let go of the terminal: it is exiting
        }
    }
    // Also reached when typing failed, since the loop is then skipped; without the kill, waitpid
    // could wait forever.
    if (!closed) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    run.finished = closed;
    // A program ended by a signal has no exit status and is reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    close(terminal);
    return run;
}

}  // namespace zorv::test
