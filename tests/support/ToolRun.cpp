/*
 * Runs a program in a forked child with its input from a file and its output and errors going into
 * two pipes. The parent empties both pipes until they close, and only then collects the exit
 * status. That order matters, because a child blocked on a full pipe would never exit.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "TestFiles.h"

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
            // A closed pipe has its descriptor set to -1, which poll ignores. POLLHUP is accepted
            // too, since a writer that has gone may be signalled without POLLIN.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[k].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[k]->append(chunk, static_cast<std::size_t>(n));
            } else {
                close(fds[k].fd);
                fds[k].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

std::string binPath(const std::string& tool) { return std::string(ZORV_BIN_DIR) + "/" + tool; }

std::string toolSearchPath() {
    const char* inherited = std::getenv("PATH");
    // The build's directory comes first, so its tools win over installed ones of the same name.
    return std::string(ZORV_BIN_DIR) + ":" + (inherited ? inherited : "/usr/bin:/bin");
}

ToolRun runTool(const std::filesystem::path& directory, const std::string& program,
                const std::vector<std::string>& arguments, const std::string& input,
                const std::string& searchPath, const std::function<void()>& inChild) {
    // Standard input comes from a file, so that a tool that never reads it cannot block on it.
    ScratchDir inputDir;
    writeFile(inputDir.file("stdin"), input);
    ToolRun run;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return run;
    pid_t child = fork();
    if (child == 0) {
        int in = open(inputDir.file("stdin").c_str(), O_RDONLY);
        if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 ||
            dup2(err[1], STDERR_FILENO) < 0 || chdir(directory.c_str()) != 0) {
            // _exit runs no destructors, so the child does not delete the scratch directory that
            // the parent still owns.
            _exit(127);
        }
        close(out[0]);
        close(err[0]);
        // Set before execvp, which uses this PATH to look up a program named without a slash.
        setenv("PATH", searchPath.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (inChild) inChild();
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held a write end open, its reads would never see the end of the pipe and
    // drain would not return.
    close(out[1]);
    close(err[1]);
    drain(out[0], err[0], run);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace zorv::test
