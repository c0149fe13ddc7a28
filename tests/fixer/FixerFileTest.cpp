// What the fixer does to the file itself: it is changed in place, keeps its links, mode and owner,
// and a run that cannot finish leaves it with its old bytes.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FixerRun.h"

namespace zorv::fixer {
namespace {

using test::writeFile;

// The switches zorvBuild passes.
std::vector<std::string> fullFix(const std::string& path) { return {"-q", "-p", "-v", "-b11", path}; }

struct stat statusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

TEST_F(FixerRun, LinksStayAndSeeTheFixedBytes) {
    writeFile(directory / "real.gb", std::string(20000, '\x01'));
    fs::create_symlink("real.gb", directory / "symbolic.gb");
    fs::create_hard_link(directory / "real.gb", directory / "hard.gb");

    EXPECT_EQ(runFixer(fullFix("symbolic.gb")).status, 0);
    EXPECT_TRUE(fs::is_symlink(directory / "symbolic.gb"));
    EXPECT_EQ(fs::read_symlink(directory / "symbolic.gb"), "real.gb");
    expectFixedImage(slurp("real.gb"), 32768, 0x11);

    EXPECT_EQ(runFixer({"-q", "-v", "-b00", "hard.gb"}).status, 0);
    EXPECT_TRUE(fs::equivalent(directory / "real.gb", directory / "hard.gb"));
    EXPECT_EQ(fs::hard_link_count(directory / "real.gb"), 2u);
    expectFixedImage(slurp("real.gb"), 32768, 0x00);
    EXPECT_EQ(files(), (std::vector<std::string>{"hard.gb", "real.gb", "symbolic.gb"}));
}

TEST_F(FixerRun, TheFileKeepsItsModeAndOwner) {
    const bool root = geteuid() == 0;  // only root can hand the file to another owner
    for (const std::vector<std::string>& arguments : {fullFix("a.gb"), std::vector<std::string>{"-q", "a.gb"}}) {
        fs::remove(directory / "a.gb");
        writeFile(directory / "a.gb", std::string(20000, '\x01'));
        ASSERT_EQ(chmod((directory / "a.gb").c_str(), 0755), 0);
        if (root) {
            ASSERT_EQ(chown((directory / "a.gb").c_str(), 4321, 4321), 0);
        }
        EXPECT_EQ(runFixer(arguments).status, 0);
        struct stat status = statusOf(directory / "a.gb");
        EXPECT_EQ(status.st_mode & 07777, 0755u) << arguments.size() << " arguments";
        if (root) {
            EXPECT_EQ(status.st_uid, 4321u);
            EXPECT_EQ(status.st_gid, 4321u);
        }
    }
}

// Permission bits do not stop root, so as root the fixer runs as nobody, which owns both files.
using test::becomeNobody;
using test::CANNOT_BE_NOBODY;
using test::NOBODY;

TEST_F(FixerRun, AFileTheUserMayNotWriteIsRefusedAndKeptAsItIs) {
    const std::string contents(20000, '\x01');
    for (const char* name : {"writable.gb", "read-only.gb"}) {
        writeFile(directory / name, contents);
        if (geteuid() == 0) {
            ASSERT_EQ(chown((directory / name).c_str(), NOBODY, NOBODY), 0);
        }
    }
    ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
    ASSERT_EQ(chmod((directory / "writable.gb").c_str(), 0644), 0);
    ASSERT_EQ(chmod((directory / "read-only.gb").c_str(), 0444), 0);
    if (geteuid() != 0 && access((directory / "read-only.gb").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "not root, so rights cannot be dropped, and this user may write a file of mode 0444";
    }

    // Nobody may not reach the build's own copy of the fixer when the tree lies in a folder only
    // its owner may enter (a clone in /root, mode 0700), so it runs from a copy in a folder of its own.
    test::ScratchDir tools;
    const std::string fixer = (tools.path / "RGBFIX.EXE").string();
    fs::copy_file(test::binPath("RGBFIX.EXE"), fixer);
    auto runAsNobodyWhenRoot = [&](const std::string& name) {
        return test::runTool(directory, fixer, fullFix(name), "", test::toolSearchPath(), becomeNobody);
    };

    // The same user fixes a file it may write, so the refusal below comes from the mode alone.
    FixerTranscript writable = runAsNobodyWhenRoot("writable.gb");
    if (writable.status == CANNOT_BE_NOBODY) GTEST_SKIP() << "cannot switch to user and group nobody (65534) here";
    EXPECT_EQ(writable.status, 0) << writable.err;
    expectFixedImage(slurp("writable.gb"), 32768, 0x11);

    FixerTranscript readOnly = runAsNobodyWhenRoot("read-only.gb");
    EXPECT_EQ(readOnly.status, 1);
    EXPECT_EQ(readOnly.err, "RGBFIX.EXE: cannot open 'read-only.gb' for writing: Permission denied\n");
    EXPECT_EQ(slurp("read-only.gb"), contents);
    EXPECT_EQ(statusOf(directory / "read-only.gb").st_mode & 07777, 0444u);
}

TEST_F(FixerRun, ANameOfTheLongestLengthWorks) {
    const std::string name = std::string(250, 'n') + ".gb";
    writeFile(directory / name, std::string(20000, '\x01'));
    FixerTranscript result = runFixer(fullFix(name));
    EXPECT_EQ(result.status, 0) << result.err;
    expectFixedImage(slurp(name), 32768, 0x11);
    EXPECT_EQ(files(), (std::vector<std::string>{name}));
}

// A file size limit stops a write part way, as a full disk does: the padding write just short of its
// end, or the header write after its first 28 bytes (the image needs no padding there).
TEST_F(FixerRun, AFailedWriteIsReportedAndTheFileKeepsItsOldBytes) {
    struct Case {
        std::size_t size;
        rlim_t limit;
        std::string err;
    };
    const Case cases[] = {
        {20000, 32767, "RGBFIX.EXE: cannot pad 'a.gb' to 32768 bytes: File too large\n"},
        {32768, 0x120, "RGBFIX.EXE: cannot write the header of 'a.gb': File too large\n"},
    };
    for (const Case& c : cases) {
        std::string contents(c.size, '\x01');
        writeFile(directory / "a.gb", contents);
        FixerTranscript result = runFixer(fullFix("a.gb"), [&] {
            rlimit limit{.rlim_cur = c.limit, .rlim_max = c.limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        });
        EXPECT_EQ(result.status, 1) << "limit " << c.limit;
        EXPECT_EQ(result.err, c.err);
        EXPECT_TRUE(slurp("a.gb") == contents) << "limit " << c.limit;
        EXPECT_EQ(files(), (std::vector<std::string>{"a.gb"}));
    }
}

// Reading any of these would never end or would wait forever; the alarm turns that into a failure.
TEST_F(FixerRun, WhatIsNotARegularFileIsRefusedBeforeAnyRead) {
    ASSERT_EQ(mkfifo((directory / "fifo").c_str(), 0644), 0);
    fs::create_directory(directory / "folder");
    for (const std::string path : {"/dev/full", "/dev/zero", "fifo", "folder"}) {
        FixerTranscript result = runFixer(fullFix(path), [] { alarm(5); });
        EXPECT_EQ(result.status, 1) << path;
        EXPECT_EQ(result.err, "RGBFIX.EXE: cannot open '" + path + "': not a regular file\n");
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"fifo", "folder"}));
}

}  // namespace
}  // namespace zorv::fixer
