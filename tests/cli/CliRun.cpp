/*
 * Forks a child that executes the program with its two output streams on pipes, collects both
 * until they close, then reaps it and decodes its wait status.
 */
#include "CliRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace zorv::cli {
namespace {

// Reads both pipes to their ends together, so that neither can fill up and stall the child.
void drain(int outFd, int errFd, Transcript& transcript) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&transcript.out, &transcript.err};
    int open = 2;
    char chunk[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) continue;
        for (int k = 0; k < 2; ++k) {
            // A closed pipe may report POLLHUP without POLLIN; it must still be read, since the
            // read returning 0 is what retires it.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(fds[k].fd, chunk, sizeof chunk);
            if (n > 0) {
                sinks[k]->append(chunk, static_cast<std::size_t>(n));
            } else {
                close(fds[k].fd);
                // poll ignores negative descriptors, so the slot can stay and k still matches its
                // sink.
                fds[k].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

Transcript runIn(const std::string& directory, const std::string& program,
                 const std::vector<std::string>& arguments, const std::string& path) {
    int out[2], err[2];
    Transcript transcript;
    if (pipe(out) != 0 || pipe(err) != 0) return transcript;
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        close(out[0]);
        close(err[0]);
        if (chdir(directory.c_str()) != 0) _exit(127);
        setenv("PATH", path.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv does not search PATH, and a relative program path is resolved from the new
        // directory.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent holds a write end, read never sees end of file and drain would not return.
    close(out[1]);
    close(err[1]);
    drain(out[0], err[0], transcript);
    int status = 0;
    waitpid(child, &status, 0);
    transcript.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return transcript;
}

}  // namespace zorv::cli
