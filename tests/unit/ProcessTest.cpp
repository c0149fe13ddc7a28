// runProgram starts a program without a command interpreter: every argument reaches the child's
// argv as it was given, and the child's exit status comes back.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "ToolRun.h"
#include "platform/Process.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;

// The fake fixer reads and writes its files in the current directory: the test moves into its own.
class RunProgram : public testing::Test {
protected:
    test::ScratchDir dir;
    fs::path previous = fs::current_path();
    const std::string fake = test::binPath(test::executableFile("zorv_fake_fixer"));
    void SetUp() override {
        fs::current_path(dir.path);
    }
    void TearDown() override {
        fs::current_path(previous);
    }
};

// On Windows these go through one command line and the child's C runtime splits it again.
TEST_F(RunProgram, EveryArgumentReachesTheChildAsGiven) {
    const std::vector<std::string> arguments = {
        "plain",     "two words",     "",
        "tab\there", "a\"quote",      "\"",
        "\"\"",      "trailing\\",    "dir with space\\",
        "two\\\\",   "back\\\"quote", "\\\\server\\share\\",
        "-q",        "*.bf",          "%PATH% ^&|<>",
    };
    ProcessResult result = runProgram(fake, arguments);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, 0);
    std::string expected;
    for (const std::string& argument : arguments) expected += argument + "\n";
    EXPECT_EQ(test::readText("fixer-args"), expected);
}

TEST_F(RunProgram, TheChildsExitStatusComesBack) {
    for (int status : {1, 3, 255}) {
        test::writeFile(dir.file("fixer-status"), std::to_string(status));
        ProcessResult result = runProgram(fake, {"x"});
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.exitStatus, status);
    }
}

TEST_F(RunProgram, AProgramThatIsNotThereDoesNotStart) {
    EXPECT_FALSE(runProgram((dir.path / "missing").string(), {}).started);
    EXPECT_FALSE(runProgram("zorv-no-such-program.exe", {"a"}).started);
}

}  // namespace
}  // namespace zorv
