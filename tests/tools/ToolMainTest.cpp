// The guarded entry of zorvPlay and zorvDump: what a run throws becomes status 1 and one message.
// (The tools' runs cannot be made to throw from outside; their other messages are held by their
// command-line tests.)
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "ClosedPipe.h"
#include "ToolMain.h"
#include "ToolRun.h"

namespace zorv::tools {
namespace {

constexpr Tool TOOL{.name = "zorvTest", .output = "the test's output"};

char name[] = "zorvTest";
char argument[] = "an argument";
char* argv[] = {name, argument, nullptr};

struct Case {
    int (*run)(const std::vector<std::string>&);
    int status;
    std::string message;
};

TEST(RunGuarded, AThrownFailureIsAnInternalOneWithItsMessage) {
    const Case cases[] = {
        {[](const std::vector<std::string>& arguments) {
             return arguments == std::vector<std::string>{"an argument"} ? 3 : 9;
         },
         3, ""},
        {[](const std::vector<std::string>&) -> int { throw std::bad_alloc(); }, EXIT_INTERNAL,
         "zorvTest: out of memory\n"},
        {[](const std::vector<std::string>&) -> int { throw std::runtime_error("a fault"); }, EXIT_INTERNAL,
         "zorvTest: unexpected failure: a fault\n"},
        {[](const std::vector<std::string>&) -> int { throw 7; }, EXIT_INTERNAL, "zorvTest: unexpected failure\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        int status = runGuarded(TOOL, 2, argv, c.run);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(status, c.status);
    }
}

// A reader gone away is a failed write, with its status and message, not a death by SIGPIPE.
TEST(RunGuarded, AClosedPipeIsAFailedWrite) {
    test::ToolRun run = test::runForked([] {
        test::closedPipeAsOutput();
        _exit(runGuarded(TOOL, 2, argv, [](const std::vector<std::string>&) {
            std::printf("printed\n");
            return 0;
        }));
    });
    EXPECT_EQ(run.status, EXIT_OUTPUT_FAILED);
    EXPECT_EQ(run.err, "zorvTest: cannot write the test's output: Broken pipe\n");
}

TEST(OutputFailure, NamesWhatCouldNotBeWritten) {
    EXPECT_EQ(outputFailure(TOOL, ENOSPC), "cannot write the test's output: No space left on device");
}

}  // namespace
}  // namespace zorv::tools
