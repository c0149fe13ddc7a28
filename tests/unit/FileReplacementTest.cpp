// Replacing a file through a temporary beside it, and telling files apart by identity.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "TestFiles.h"
#include "platform/FileIdentity.h"
#include "platform/FileReplacement.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// Sorted because directory_iterator gives no fixed order.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileReplacement, TheTargetChangesOnlyWhenCommitted) {
    ScratchDir dir;
    const std::string target = dir.file("out.gb");
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "discarded");
        test::writeFile(target, "old");
        FileReplacement replacement;
        ASSERT_EQ(openReplacement(target, replacement), ReplacementOpen::Opened);
        EXPECT_EQ(replacement.way, ReplacementWay::Rename);
        EXPECT_EQ(fs::path(replacement.path).parent_path(), dir.path);
        std::fputs("new bytes", replacement.stream);
        ASSERT_TRUE(closeReplacement(replacement));
        EXPECT_EQ(test::readText(target), "old") << "not before the rename";
        EXPECT_EQ(namesIn(dir.path).size(), 2u);
        if (commit) {
            EXPECT_TRUE(commitReplacement(replacement));
        } else {
            discardReplacement(replacement);
        }
        EXPECT_EQ(test::readText(target), commit ? "new bytes" : "old");
        EXPECT_EQ(replacement.name, "");
        EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"out.gb"});
    }
}

TEST(FileReplacement, WhatCannotBeReplaced) {
    ScratchDir dir;
    fs::create_directory(dir.path / "folder");
    for (const std::string& path : {dir.file("folder"), dir.file("no/such/folder.gb"), std::string()}) {
        FileReplacement replacement;
        EXPECT_EQ(openReplacement(path, replacement), ReplacementOpen::CannotCreate) << path;
        EXPECT_EQ(replacement.stream, nullptr);
        EXPECT_EQ(replacement.name, "");
    }
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"folder"});
}

TEST(FileReplacement, TemporaryNamesDifferFromTryToTry) {
    std::set<std::string> names;
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        std::string name = temporaryName(12345, attempt);
        ASSERT_EQ(name.size(), std::string(".zorvBuild-12345678.tmp").size()) << name;
        EXPECT_TRUE(name.starts_with(".zorvBuild-") && name.ends_with(".tmp")) << name;
        EXPECT_TRUE(std::all_of(name.begin() + 11, name.end() - 4, [](char c) { return std::isxdigit(c); })) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 1000u);
    EXPECT_NE(temporaryName(1, 0), temporaryName(2, 0)) << "another process or moment";
}

// The fixer is given a path the system can open: from the current folder while it is short
// enough, else the name alone, from the temporary's folder.
TEST(FileReplacement, TheFixersPathFitsTheSystemsLimit) {
    struct Case {
        std::string folder;
        std::size_t longest;
        std::string path, fixerFolder;
    };
    const std::string name = temporaryName(7, 0);
    const Case cases[] = {
        {"", 64, name, ""},
        {"roms/", 64, "roms/" + name, ""},
        {"roms/", name.size() + 6, "roms/" + name, ""},
        {"roms/", name.size() + 5, name, "roms/"},
    };
    for (const Case& c : cases) {
        FileReplacement replacement;
        replacement.name = name;
        replacement.fixerFolder = "stale/";
        setFixerPath(replacement, c.folder, c.longest);
        EXPECT_EQ(replacement.path, c.path) << c.folder << " " << c.longest;
        EXPECT_EQ(replacement.fixerFolder, c.fixerFolder) << c.folder << " " << c.longest;
    }
}

#ifndef _WIN32
// The system's temporary folder is TMPDIR's for the test's lifetime.
struct TemporaryFolder {
    ScratchDir dir;
    std::string previous = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    TemporaryFolder() {
        setenv("TMPDIR", dir.path.c_str(), 1);
    }
    ~TemporaryFolder() {
        if (previous.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", previous.c_str(), 1);
        }
    }
};

// A pipe has no folder to take a temporary: the image is made in the system's temporary folder
// and reaches the pipe only when committed, whole.
TEST(FileReplacement, APipeGetsTheWholeTemporaryWhenCommitted) {
    TemporaryFolder temporaries;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string bytes = std::string(100000, 'x') + "end";
    FileReplacement replacement;
    ASSERT_EQ(openReplacement("/dev/fd/" + std::to_string(ends[1]), replacement), ReplacementOpen::Opened);
    close(ends[1]);
    EXPECT_EQ(replacement.way, ReplacementWay::Stream);
    EXPECT_EQ(fs::path(replacement.path).parent_path(), temporaries.dir.path);
    std::fwrite(bytes.data(), 1, bytes.size(), replacement.stream);
    ASSERT_TRUE(closeReplacement(replacement));
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    char probe;
    EXPECT_EQ(read(ends[0], &probe, 1), -1) << "nothing reaches the pipe before the commit";
    fcntl(ends[0], F_SETFL, 0);

    std::string arrived;
    std::thread reader([&] {
        char chunk[4096];
        for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;)
            arrived.append(chunk, static_cast<std::size_t>(n));
    });
    EXPECT_TRUE(commitReplacement(replacement));
    reader.join();
    close(ends[0]);
    EXPECT_EQ(arrived, bytes);
    EXPECT_EQ(namesIn(temporaries.dir.path), std::vector<std::string>{});
}

// Every signal that ends the process and can be caught removes the temporary first, then ends the
// process as it would have: besides SIGINT and SIGTERM (tested end to end), the rarer ones, a
// fault's signal sent from outside and a real-time one. (SIGSEGV, SIGBUS and SIGFPE are the
// sanitizers' in their build: they report them.)
TEST(FileReplacement, ASignalRemovesTheTemporaryAndEndsTheProcessAsItWould) {
    ScratchDir dir;
    for (int signal : {SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGPROF, SIGXCPU, SIGILL, SIGRTMIN + 2}) {
        SCOPED_TRACE(signal);
        pid_t child = fork();
        if (child == 0) {
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            FileReplacement replacement;
            if (openReplacement(dir.file("out.gb"), replacement) != ReplacementOpen::Opened) _exit(3);
            std::fputs("part of an image", replacement.stream);
            std::fflush(replacement.stream);
            raise(signal);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{});
    }
}
#endif

TEST(FileIdentity, OneFileHoweverItIsSpelt) {
    ScratchDir dir;
    test::writeFile(dir.file("a.bf"), "+");
    // Same content as a.bf, so only identity can tell them apart.
    test::writeFile(dir.file("b.bf"), "+");
    fs::create_hard_link(dir.path / "a.bf", dir.path / "hard.bf");
    const FileIdentity a = fileIdentity(dir.file("a.bf"));
    EXPECT_TRUE(a.known);
    EXPECT_TRUE(sameFile(a, fileIdentity(dir.file("./a.bf"))));
    // The folder has to exist for "sub/.." to resolve on every platform.
    fs::create_directory(dir.path / "sub");
    EXPECT_TRUE(sameFile(a, fileIdentity(dir.file("sub/../a.bf"))));
    EXPECT_TRUE(sameFile(a, fileIdentity(dir.file("hard.bf"))));
    EXPECT_FALSE(sameFile(a, fileIdentity(dir.file("b.bf"))));
    const FileIdentity missing = fileIdentity(dir.file("missing.bf"));
    EXPECT_FALSE(missing.known);
    // An unknown identity matches nothing, itself included, so a false result alone does not prove
    // that two different files exist.
    EXPECT_FALSE(sameFile(missing, missing)) << "two missing files are not one file";
}

}  // namespace
}  // namespace zorv
