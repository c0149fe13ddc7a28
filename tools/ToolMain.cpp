#include "ToolMain.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

namespace zorv::tools {
namespace {

int finishOutput(const Tool& tool, int status) {
    // Cleared first because ferror may report an earlier write's failure without setting errno; a
    // value still 0 after the flush is then reported as EIO.
    errno = 0;
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (failed && status != EXIT_OUTPUT_FAILED) {
        return fail(tool, outputFailure(tool, errno != 0 ? errno : EIO), EXIT_OUTPUT_FAILED);
    }
    return status;
}

}  // namespace

int fail(const Tool& tool, const std::string& message, int status) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", tool.name, message.c_str());
    return status;
}

std::string outputFailure(const Tool& tool, int error) {
    return std::string("cannot write ") + tool.output + ": " + std::strerror(error);
}

int runGuarded(const Tool& tool, int argc, char** argv, int (*run)(const std::vector<std::string>& arguments)) {
    // A reader that went away (`| head`) makes a write fail with EPIPE, an output failure like any
    // other: its status and message, and the rest of the run's ending, a screenshot included.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return finishOutput(tool, run(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const std::bad_alloc&) {
        return fail(tool, "out of memory", EXIT_INTERNAL);
    } catch (const std::exception& exception) {
        return fail(tool, std::string("unexpected failure: ") + exception.what(), EXIT_INTERNAL);
    } catch (...) {
        return fail(tool, "unexpected failure", EXIT_INTERNAL);
    }
}

}  // namespace zorv::tools
