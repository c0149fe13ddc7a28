#include <csignal>

#include "driver/Run.h"
#include "platform/Wildcards.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A closed pipe then fails the write, and the exit status says so, instead of the signal
    // ending the run part way.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    return zorv::runBuild(zorv::expandWildcards(argc, argv));
}
