// Replacing a file through a temporary beside it, and telling files apart by identity.
#include <gtest/gtest.h>

#include <algorithm>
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
    // Both rounds share the folder, so a temporary left behind by the discarded one would also
    // spoil the count in the committed one.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "discarded");
        test::writeFile(target, "old");
        FileReplacement replacement;
        ASSERT_EQ(openReplacement(target, replacement), ReplacementOpen::Opened);
        // The temporary must sit in the target's own folder, where a rename stays within one file
        // system.
        EXPECT_EQ(fs::path(replacement.temporary).parent_path(), dir.path);
        std::fputs("new bytes", replacement.stream);
        // Closing flushes the buffered text, so a failed write may surface only here; the result
        // has to be checked before a commit.
        ASSERT_TRUE(closeReplacement(replacement));
        EXPECT_EQ(test::readText(target), "old") << "not before the rename";
        // The old target and the temporary stand side by side.
        EXPECT_EQ(namesIn(dir.path).size(), 2u);
        if (commit) {
            EXPECT_TRUE(commitReplacement(replacement));
        } else {
            discardReplacement(replacement);
        }
        EXPECT_EQ(test::readText(target), commit ? "new bytes" : "old");
        // Either way the path is emptied, so it does not go on naming a file that is gone.
        EXPECT_EQ(replacement.temporary, "");
        EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"out.gb"});
    }
}

TEST(FileReplacement, WhatCannotBeReplaced) {
    ScratchDir dir;
    fs::create_directory(dir.path / "folder");
    struct Case {
        std::string path;
        ReplacementOpen result;
    };
    std::vector<Case> cases = {
        {dir.file("folder"), ReplacementOpen::CannotCreate},
        {dir.file("no/such/folder.gb"), ReplacementOpen::CannotCreate},
    };
#ifndef _WIN32
    cases.push_back({"/dev/null", ReplacementOpen::InPlace});  // a device: nothing to replace
#endif
    for (const Case& c : cases) {
        FileReplacement replacement;
        EXPECT_EQ(openReplacement(c.path, replacement), c.result) << c.path;
        // InPlace is no exception: no stream is handed over and no temporary is named, so the
        // caller gets nothing to write to from here.
        EXPECT_EQ(replacement.stream, nullptr);
        EXPECT_EQ(replacement.temporary, "");
    }
    // The failed attempts left nothing behind in the folder.
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"folder"});
}

TEST(FileReplacement, TemporaryNamesDifferFromTryToTryInTheirFolder) {
    std::set<std::string> names;
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        std::string name = temporaryName("roms/", 12345, attempt);
        ASSERT_EQ(name.size(), std::string("roms/.zorvBuild-12345678.tmp").size()) << name;
        EXPECT_TRUE(name.starts_with("roms/.zorvBuild-") && name.ends_with(".tmp")) << name;
        // The prefix "roms/.zorvBuild-" is 16 characters and ".tmp" is 4, which leaves the 8 hex
        // digits.
        EXPECT_TRUE(std::all_of(name.begin() + 16, name.end() - 4, [](char c) { return std::isxdigit(c); })) << name;
        names.insert(name);
    }
    // The set drops repeats, so 1000 names mean that no two tries gave the same one.
    EXPECT_EQ(names.size(), 1000u);
    EXPECT_NE(temporaryName("", 1, 0), temporaryName("", 2, 0)) << "another process or moment";
}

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
