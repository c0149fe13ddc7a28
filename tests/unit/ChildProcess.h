// Runs a piece of code in a forked child and keeps its standard output and exit status: the way
// to test code that ends the process with a message. POSIX only (fork).
#pragma once

#include <cstdlib>

#include "ToolRun.h"

namespace zorv::test {

using ChildResult = ToolRun;

template <typename Body>
ChildResult runInChild(Body body) {
    return runForked([&] {
        body();
        std::exit(0);
    });
}

}  // namespace zorv::test
