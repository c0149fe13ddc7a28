// What zorvBuild leaves at the output path when a run cannot finish: a write fails, a signal ends
// it while the fixer runs, or another build writes the same output meanwhile. The path holds its
// old bytes or a whole image, and no temporary stays. POSIX: process groups, signals and limits.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>

#include "ClosedPipe.h"
#include "ZorvBuildFixture.h"

namespace zorv::cli {
namespace {

const std::string OLD_ROM = oldRom();
const std::string BUILDING = BANNER + PARSING + "OK\nPre-calculating jumps..\t\tOK\nBuilding ROM..\t\t\t";

class OutputReplacement : public ZorvBuild {
protected:
    // zorvBuild started in `folder` (a folder of the scratch folder) as the leader of a process group
    // of its own, its fixer in it too, with both standard streams into "transcript" there.
    pid_t startBuild(const std::vector<std::string>& arguments, const std::string& folder = ".") {
        const std::string program = zorvBuild.string(), searchPath = dir.file("fakebin");
        const std::string where = dir.file(folder), transcript = dir.file(folder + "/transcript");
        pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            int out = open(transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0 || chdir(where.c_str()) != 0) {
                _exit(127);
            }
            setenv("PATH", searchPath.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        if (pid < 0) {
            ADD_FAILURE() << "fork failed";
            std::abort();  // a pid of -1 must never reach kill()
        }
        setpgid(pid, pid);  // as the child does, so that the group is there whichever runs first
        return pid;
    }

    // True once `name` exists, waiting at most ten seconds.
    bool appears(const std::string& name) {
        for (int wait = 0; wait < 1000; ++wait) {
            if (exists(name)) return true;
            usleep(10000);
        }
        return false;
    }

    // The fake fixer's process id, once it holds (see tests/support/FakeFixer.cpp). Never 0 or
    // less: kill() of such a pid would reach this test's own process group.
    pid_t heldFixer(const std::string& folder = ".") {
        EXPECT_TRUE(appears(folder + "/fixer-held")) << "the fixer never started";
        pid_t pid = 0;
        std::ifstream(dir.file(folder + "/fixer-held")) >> pid;
        if (pid <= 0) {
            ADD_FAILURE() << "no process id in fixer-held";
            std::abort();
        }
        return pid;
    }

    int waitFor(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }
};

struct stat statusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

// The new image takes the old file's place as a write in place would have left it: its permission
// bits, its extended attributes, its owner and group (which only root can give), and the symbolic
// links that lead to it, whose target is replaced. A hard link is a name of its own: it keeps the
// old file.
TEST_F(OutputReplacement, TheOutputKeepsItsModeAttributesOwnerAndSymbolicLinks) {
    writeFile(dir.file("a.bf"), "+");
    fs::create_directory(dir.path / "roms");
    writeFile(dir.file("roms/real.gb"), OLD_ROM);
    ASSERT_EQ(chmod(dir.file("roms/real.gb").c_str(), 0751), 0);
    const bool attributes = setxattr(dir.file("roms/real.gb").c_str(), "user.zorv", "kept", 4, 0) == 0;
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(dir.file("roms/real.gb").c_str(), 4321, 4321), 0);
    }
    fs::create_symlink("roms/real.gb", dir.path / "link.gb");
    fs::create_hard_link(dir.path / "roms" / "real.gb", dir.path / "other-name.gb");

    EXPECT_EQ(build({"link.gb", "a.bf"}).out, SUCCESS);
    expectFixerRanOnATemporary("-q\n-p\n-v\n-b00\n", "roms/");
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.gb"));
    EXPECT_EQ(fs::read_symlink(dir.path / "link.gb"), "roms/real.gb");
    EXPECT_EQ(readFile(dir.path / "roms" / "real.gb").size(), 32768u);
    struct stat status = statusOf(dir.path / "roms" / "real.gb");
    EXPECT_EQ(status.st_mode & 07777, 0751u);
    if (attributes) {
        char value[16] = {};
        EXPECT_EQ(getxattr(dir.file("roms/real.gb").c_str(), "user.zorv", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    if (root) {
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 4321u);
    }
    EXPECT_EQ(test::readText(dir.file("other-name.gb")), OLD_ROM);

    // A link that leads nowhere yet: the file is made where it leads, as a write through it would.
    fs::create_symlink("roms/new.gb", dir.path / "dangling.gb");
    EXPECT_EQ(build({"dangling.gb", "a.bf"}).out, SUCCESS);
    EXPECT_TRUE(fs::is_symlink(dir.path / "dangling.gb"));
    EXPECT_EQ(readFile(dir.path / "roms" / "new.gb").size(), 32768u);

    // A new file gets the mode "wb" gives: 0666 less the umask.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(build({"fresh.gb", "a.bf"}).out, SUCCESS);
    EXPECT_EQ(statusOf(dir.path / "fresh.gb").st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// A folder that gives its own group to new files (set-group-ID, a group not the user's): the
// new image still gets the old file's group, so that no other group can read it now. Root may
// give any group; any user may give a group of their own, the old file's here.
TEST_F(OutputReplacement, TheOutputKeepsItsGroupInAFolderThatGivesItsOwn) {
    constexpr gid_t FOLDER_GROUP = 4321;
    if (geteuid() != 0) GTEST_SKIP() << "making a folder of another group needs root";
    writeFile(dir.file("a.bf"), "+");
    struct Case {
        const char* who;
        uid_t owner;
        gid_t group;
    };
    for (const Case& c : {Case{"root", 0, 0}, Case{"nobody", NOBODY, NOBODY}}) {
        SCOPED_TRACE(c.who);
        fs::path folder = dir.path / c.who;
        fs::create_directory(folder);
        ASSERT_EQ(chown(folder.c_str(), c.owner, FOLDER_GROUP), 0);
        ASSERT_EQ(chmod(folder.c_str(), 02775), 0);
        writeFile(folder / "out.gb", OLD_ROM);
        ASSERT_EQ(chown((folder / "out.gb").c_str(), c.owner, c.group), 0);
        Transcript t = test::runTool(dir.path, zorvBuild.string(), {std::string(c.who) + "/out.gb", "a.bf"}, "",
                                     dir.file("fakebin"), c.owner == 0 ? std::function<void()>() : becomeNobody);
        if (t.status == CANNOT_BE_NOBODY) GTEST_SKIP() << "cannot switch to user and group nobody (65534) here";
        EXPECT_EQ(t.status, 0) << t.out;
        struct stat status = statusOf(folder / "out.gb");
        EXPECT_EQ(readFile(folder / "out.gb").size(), 32768u);
        EXPECT_EQ(status.st_uid, c.owner);
        EXPECT_EQ(status.st_gid, c.group);
    }
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// As "wb" would refuse it: replacing it through its folder, which the user may write, would go
// round the file's own mode. Permission bits do not stop root, so as root the run is nobody's.
TEST_F(OutputReplacement, AnOutputTheUserMayNotWriteIsRefused) {
    writeFile(dir.file("a.bf"), "+");
    writeFile(dir.file("out.gb"), OLD_ROM);
    ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
    ASSERT_EQ(chmod(dir.file("out.gb").c_str(), 0444), 0);
    const bool root = geteuid() == 0;
    if (!root && access(dir.file("out.gb").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "not root, and this user may write a file of mode 0444";
    }
    Transcript t =
        test::runTool(dir.path, zorvBuild.string(), {"out.gb", "a.bf"}, "", dir.file("fakebin"), becomeNobody);
    if (t.status == CANNOT_BE_NOBODY) GTEST_SKIP() << "cannot switch to user and group nobody (65534) here";
    EXPECT_EQ(t.out, BUILDING + "\nFailed to open file out.gb for writing.\n\n");
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(test::readText(dir.file("out.gb")), OLD_ROM);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// A file size limit stops the image's writes part way, as a full disk does. The limit is set in
// zorvBuild's process, after the fork: the test's own files are not limited.
TEST_F(OutputReplacement, AFailedWriteLeavesTheOldOutputAndNoTemporary) {
    writeFile(dir.file("big.bf"), std::string(20000, '.'));  // three banks, 49152 bytes
    for (bool hadOldOutput : {true, false}) {
        SCOPED_TRACE(hadOldOutput ? "an old output" : "no old output");
        fs::remove(dir.path / "out.gb");
        if (hadOldOutput) writeFile(dir.file("out.gb"), OLD_ROM);
        Transcript t = test::runTool(dir.path, zorvBuild.string(), {"out.gb", "big.bf"}, "", dir.file("fakebin"), [] {
            rlimit limit{.rlim_cur = 40000, .rlim_max = 40000};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        });
        EXPECT_EQ(t.out, BUILDING + "\nFailed to write file out.gb.\n\n");
        EXPECT_EQ(t.status, 1);
        EXPECT_EQ(exists("out.gb"), hadOldOutput);
        if (hadOldOutput) {
            EXPECT_EQ(test::readText(dir.file("out.gb")), OLD_ROM);
        }
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
        EXPECT_FALSE(exists("fixer-args")) << "the fixer must not run";
    }
}

// Ctrl-C reaches the whole process group; kill reaches zorvBuild alone; a fixer killed on its own
// makes the run fail. In each case the output keeps its old bytes, and the temporary goes.
TEST_F(OutputReplacement, ASignalWhileTheFixerRunsLeavesTheOldOutputAndNoTemporary) {
    writeFile(dir.file("a.bf"), "+.");
    enum class To { Group, Build, Fixer };
    struct Case {
        To to;
        int signal;
    };
    const Case cases[] = {
        {To::Group, SIGINT},  {To::Group, SIGTERM}, {To::Build, SIGTERM}, {To::Build, SIGHUP},
        {To::Build, SIGUSR1}, {To::Build, SIGALRM}, {To::Fixer, SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.to)) + ": signal " + std::to_string(c.signal));
        for (const char* name : {"fixer-held", "fixer-args"}) fs::remove(dir.path / name);
        writeFile(dir.file("out.gb"), OLD_ROM);
        writeFile(dir.file("fixer-hold"), "");
        pid_t build = startBuild({"out.gb", "a.bf"});
        pid_t fixer = heldFixer();
        EXPECT_EQ(temporaries().size(), 1u) << "the fixer works on a temporary";
        kill(c.to == To::Group ? -build : c.to == To::Build ? build : fixer, c.signal);
        int status = waitFor(build);
        if (c.to == To::Fixer) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            EXPECT_EQ(test::readText(dir.file("transcript")),
                      BANNER + PARSING + FIXING + "\nError: Failed to fix with RGFIX.\n\n");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        }
        EXPECT_EQ(test::readText(dir.file("out.gb")), OLD_ROM);
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
        // A fixer that was not signalled goes on once released, and ends.
        fs::remove(dir.path / "fixer-hold");
        if (c.to == To::Build) {
            EXPECT_TRUE(appears("fixer-args"));
        }
    }
}

// What zorvBuild prints cannot arrive: standard output on a full disk, or a pipe nobody reads
// (no SIGPIPE: the failed write is seen). The texts are flushed before the fixer, so the run ends
// there, with status 1 and the old output.
TEST_F(OutputReplacement, TextsThatCannotArriveFailTheRunWithTheOldOutputKept) {
    writeFile(dir.file("a.bf"), "+");
    const std::function<void()> outputs[] = {
        [] {
            int full = open("/dev/full", O_WRONLY);
            if (full < 0 || dup2(full, STDOUT_FILENO) < 0) _exit(126);
        },
        test::closedPipeAsOutput,
    };
    for (const std::function<void()>& output : outputs) {
        writeFile(dir.file("out.gb"), OLD_ROM);
        Transcript t = test::runTool(dir.path, zorvBuild.string(), {"out.gb", "a.bf"}, "", dir.file("fakebin"), output);
        EXPECT_EQ(t.status, 1);
        EXPECT_EQ(test::readText(dir.file("out.gb")), OLD_ROM);
        EXPECT_FALSE(exists("fixer-args")) << "the fixer must not run";
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
}

// Build a holds in its fixer while build b writes the same output from another folder and ends;
// then a goes on. Each has its own temporary, and the rename is each run's last step: the output
// is b's whole image, then a's.
TEST_F(OutputReplacement, BuildsIntoOneOutputAtOnceEachLeaveAWholeImage) {
    fs::create_directory(dir.path / "b");
    fs::create_directory(dir.path / "shared");
    fs::copy_file(dir.path / "head.gb.bin", dir.path / "b" / "head.gb.bin");
    writeFile(dir.file("a.bf"), std::string(20000, '.'));  // three banks
    writeFile(dir.file("b/b.bf"), "-");
    writeFile(dir.file("shared/out.gb"), OLD_ROM);
    const std::string output = dir.file("shared/out.gb");

    writeFile(dir.file("fixer-hold"), "");
    pid_t a = startBuild({output, "a.bf"});
    heldFixer();
    Transcript b = test::runTool(dir.path / "b", zorvBuild.string(), {output, "b.bf"}, "", dir.file("fakebin"));
    EXPECT_EQ(b.out, SUCCESS);
    Bytes rom = readFile(output);
    EXPECT_EQ(rom.size(), 2 * 16384u);
    EXPECT_EQ(readBack(rom).names, std::vector<std::string>{"b.bf"});

    fs::remove(dir.path / "fixer-hold");
    int status = waitFor(a);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(test::readText(dir.file("transcript")), SUCCESS);
    rom = readFile(output);
    EXPECT_EQ(rom.size(), 3 * 16384u);
    EXPECT_EQ(readBack(rom).names, std::vector<std::string>{"a.bf"});
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zorv::cli
