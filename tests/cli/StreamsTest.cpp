// Inputs and outputs that are no regular files: a device, a pipe, a FIFO. An input is read once as
// it comes, up to a limit; an output gets the complete fixed image, made in the system's temporary
// folder (TMPDIR, here a folder of the test's) and copied into it. POSIX: devices, FIFOs and pipes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "ZorvBuildFixture.h"

namespace zorv::cli {
namespace {

class Streams : public ZorvBuild {
protected:
    void SetUp() override {
        ZorvBuild::SetUp();
        writeFile(dir.file("a.bf"), "+[-]>++.");
    }

    // zorvBuild with the real fixer.
    Transcript run(const std::vector<std::string>& arguments, const std::function<void()>& inChild = nullptr) {
        return runWithTmpdir(arguments, BIN_DIR, inChild);
    }

    // The ROM of the same build into a regular file.
    Bytes regularBuild() {
        EXPECT_EQ(run({"regular.gb", "a.bf"}).status, 0);
        return readFile(dir.file("regular.gb"));
    }
};

const std::string FIXED = BANNER + PARSING + FIXING + COMPLETED;

// /dev/zero never ends: the read stops past 256 MiB with a message. A pipe is read as a file is.
TEST_F(Streams, AnEndlessInputEndsWithAMessageAndAPipeIsReadLikeAFile) {
    Transcript t = run({"out.gb", "/dev/zero"});
    EXPECT_EQ(t.out, BANNER + PARSING + "\nI/O Error: Input file /dev/zero is longer than 268435456 bytes.\n\n");
    EXPECT_EQ(t.status, 1);
    EXPECT_FALSE(exists("out.gb"));

    const std::string source = std::string(70000, ' ') + test::readText(dir.file("a.bf"));
    t = run({"out.gb", "/dev/stdin"}, [&] {
        int ends[2];
        if (pipe(ends) != 0) _exit(126);
        if (fork() == 0) {
            close(ends[0]);
            ssize_t wrote = ::write(ends[1], source.data(), source.size());
            _exit(wrote == static_cast<ssize_t>(source.size()) ? 0 : 1);
        }
        if (close(ends[1]) != 0 || dup2(ends[0], STDIN_FILENO) < 0) _exit(126);
    });
    EXPECT_EQ(t.out, FIXED);
    EXPECT_EQ(readBack(readFile(dir.file("out.gb"))).code, readBack(regularBuild()).code);
}

// /dev/null takes the image and the run succeeds; a FIFO's reader and standard output (a pipe
// here) get the whole fixed ROM, byte for byte what a regular file gets. With the ROM on standard
// output, the texts go to standard error. A device that takes no byte fails the copy.
TEST_F(Streams, OutputsThatAreNoRegularFilesGetTheWholeFixedImage) {
    const Bytes rom = regularBuild();
    Transcript t = run({"/dev/null", "a.bf"});
    EXPECT_EQ(t.out, FIXED);
    EXPECT_EQ(t.status, 0);

    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = test::readText(dir.file("fifo")); });
    t = run({"fifo", "a.bf"});
    reader.join();
    EXPECT_EQ(t.out, FIXED);
    EXPECT_EQ(Bytes(received.begin(), received.end()), rom);

    t = run({"/dev/stdout", "a.bf"});
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(Bytes(t.out.begin(), t.out.end()), rom);
    EXPECT_EQ(t.err, FIXED);

    t = run({"/dev/full", "a.bf"});
    EXPECT_EQ(t.out, BANNER + PARSING + FIXING + "\nFailed to write file /dev/full.\n\n");
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zorv::cli
