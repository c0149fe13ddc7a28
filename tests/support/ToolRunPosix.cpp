#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "TestFiles.h"
#include "ToolRun.h"

namespace zorv::test {
namespace {

// Reads both pipes to their ends together, so that neither can fill up and stall the child.
void drain(int outFd, int errFd, ToolRun& run) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    char chunk[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) continue;
        for (int k = 0; k < 2; ++k) {
            // A closed write end can show up as POLLHUP without POLLIN; testing POLLIN alone would
            // then loop for good.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[k].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[k]->append(chunk, static_cast<std::size_t>(n));
            } else {
                close(fds[k].fd);
                // poll skips a negative descriptor, so the pipe still open is waited on alone.
                fds[k].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

std::filesystem::path binDirectory() {
    return ZORV_BIN_DIR;
}

std::string binPath(const std::string& tool) {
    return (binDirectory() / tool).string();
}

std::string executableFile(const std::string& name) {
    return name;
}

std::string printed(const std::string& text) {
    return text;
}

std::string toolSearchPath() {
    const char* inherited = std::getenv("PATH");
    return binDirectory().string() + ":" + (inherited ? inherited : "/usr/bin:/bin");
}

ToolRun runForked(const std::function<void()>& child) {
    // Whatever waits in the buffers would otherwise be written twice, by both processes.
    std::fflush(stdout);
    std::fflush(stderr);
    ToolRun run;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        if (dup2(out[1], STDOUT_FILENO) < 0 || dup2(err[1], STDERR_FILENO) < 0) _exit(127);
        close(out[0]);
        close(err[0]);
        child();
        // Reached when child returns, as after a failed execvp; _exit leaves out the exit handlers
        // and buffers copied from the parent.
        _exit(127);
    }
    // While the parent holds a write end, read never reports the end of the pipe and drain would
    // not return.
    close(out[1]);
    close(err[1]);
    // Drained before waitpid, since a child blocked on a full pipe would never exit.
    drain(out[0], err[0], run);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ToolRun runTool(const std::filesystem::path& directory, const std::string& program,
                const std::vector<std::string>& arguments, const std::string& input, const std::string& searchPath,
                const std::function<void()>& inChild) {
    // Standard input comes from a file, so that a tool that never reads it cannot block on it.
    ScratchDir inputDir;
    writeFile(inputDir.file("stdin"), input);
    return runForked([&] {
        int in = open(inputDir.file("stdin").c_str(), O_RDONLY);
        if (in < 0 || dup2(in, STDIN_FILENO) < 0 || chdir(directory.c_str()) != 0) _exit(127);
        setenv("PATH", searchPath.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (inChild) inChild();
        execvp(program.c_str(), argv.data());
    });
}

void becomeNobody() {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
        _exit(CANNOT_BE_NOBODY);
    }
}

}  // namespace zorv::test
