// zorvPlay on a terminal: it must not wait for the end of the terminal's input before the program
// runs, and it types what the person enters as the program asks for it.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "RomBuilds.h"

namespace zorv::emulator {
namespace {

struct TerminalRun {
    std::string out;
    int status = -1;
    bool finished = false;
};

// Runs zorvPlay on a fresh pseudo-terminal without echo, writes `typed` to it, and collects what
// zorvPlay prints until it exits or `seconds` pass.
TerminalRun runOnTerminal(const ScratchDir& directory, const std::vector<std::string>& arguments,
                          const std::string& typed, int seconds) {
    termios settings{};
    cfmakeraw(&settings);
    settings.c_lflag |= ICANON;  // lines and end of input (^D) as a person types them
    settings.c_cc[VEOF] = 4;
    settings.c_cc[VMIN] = 1;
    int terminal = -1;
    std::string program = binPath("zorvPlay");
    pid_t child = forkpty(&terminal, nullptr, &settings, nullptr);
    if (child == 0) {
        if (chdir(directory.path.c_str()) != 0) _exit(127);
        std::vector<char*> argv{program.data()};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    TerminalRun run;
    if (write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return run;
    pollfd readable{terminal, POLLIN, 0};
    char chunk[256];
    bool closed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!closed && std::chrono::steady_clock::now() < deadline) {
        if (poll(&readable, 1, 100) <= 0) continue;
        ssize_t n = read(terminal, chunk, sizeof chunk);
        if (n > 0) {
            run.out.append(chunk, static_cast<std::size_t>(n));
        } else {
            closed = true;  // the child has let go of the terminal: it is exiting
        }
    }
    if (!closed) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    run.finished = closed;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    close(terminal);
    return run;
}

class TerminalInput : public ::testing::Test {
protected:
    void SetUp() override {
        // End of input leaves the cell unchanged, so the echo clears it before each read.
        ToolRun build = buildRom(directory.path, "test.gb", {{"hello.bf", "++++++++[>++++++++<-]>+.+.[-]++++++++++."},
                                                            {"echo.bf", ",[.[-],]"}});
        ASSERT_EQ(build.status, 0) << build.out;
    }
    ScratchDir directory;
};

TEST_F(TerminalInput, ProgramThatReadsNothingRunsWhileTheTerminalStaysOpen) {
    TerminalRun run = runOnTerminal(directory, {"test.gb", "--program", "hello.bf"}, "", 20);
    ASSERT_TRUE(run.finished) << "zorvPlay waited for the terminal's input to end";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "AB\n");
}

TEST_F(TerminalInput, LinesAreTypedAsTheProgramAsksAndEndOfInputEndsIt) {
    TerminalRun run = runOnTerminal(directory, {"test.gb", "--program", "echo.bf"}, "ab c\n\x04", 20);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "ab c\n");
}

// The keyboard's edit line holds 254 bytes before its newline; a longer line read live is refused
// at its first byte too many, before any of it reaches the program.
TEST_F(TerminalInput, ALineLongerThanTheKeyboardsLineIsRefused) {
    TerminalRun run = runOnTerminal(directory, {"test.gb", "--program", "echo.bf"}, std::string(255, 'y') + "\n", 60);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 2);
    // The message alone: the program printed nothing.
    EXPECT_TRUE(run.out.starts_with("zorvPlay: input byte 255 (value 121) cannot be typed on the keyboard")) << run.out;
}

}  // namespace
}  // namespace zorv::emulator
