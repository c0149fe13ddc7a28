// Runs a piece of code in a forked child and keeps its standard output and exit status: the way
// to test code that ends the process with a message.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zorv::test {

struct ChildResult {
    std::string out;
    int status = -1;  // exit status, or -1 when a signal ended the child
};

template <typename Body>
ChildResult runInChild(Body body) {
    std::fflush(stdout);
    int ends[2];
    ChildResult result;
    if (pipe(ends) != 0) return result;
    pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        body();
        std::exit(0);
    }
    close(ends[1]);
    char chunk[256];
    for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;) {
        result.out.append(chunk, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace zorv::test
