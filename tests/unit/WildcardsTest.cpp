// POSIX only: on Windows the C runtime expands the patterns before main, which the CLI tests
// check end to end.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "platform/Wildcards.h"

namespace zorv {
namespace {

std::vector<std::string> expand(std::vector<std::string> arguments) {
    std::vector<char*> argv{const_cast<char*>("zorvBuild")};
    for (std::string& a : arguments) argv.push_back(a.data());
    return expandWildcards(static_cast<int>(argv.size()), argv.data());
}

TEST(ExpandWildcards, PatternsBecomeSortedMatchesOthersStayAsTyped) {
    test::ScratchDir dir;
    for (const char* name : {"b.bf", "a.bf", "c.txt", "a1.bf"}) test::writeFile(dir.file(name), "");
    std::string d = dir.path.string() + "/";
    EXPECT_EQ(expand({"out.gb", d + "*.bf"}),
              (std::vector<std::string>{"out.gb", d + "a.bf", d + "a1.bf", d + "b.bf"}));
    EXPECT_EQ(expand({d + "?.bf", "-plain"}), (std::vector<std::string>{d + "a.bf", d + "b.bf", "-plain"}));
    EXPECT_EQ(expand({d + "*.none", "x y"}), (std::vector<std::string>{d + "*.none", "x y"}));
    EXPECT_TRUE(expand({}).empty());
}

// As Windows lists a folder: letters compared as capitals, so "_" (0x5F) comes after every letter
// and "B" between "a" and "c"; names that differ only in case (which Windows cannot hold side by
// side) go by their bytes, capitals first.
TEST(ExpandWildcards, MatchesComeInTheOrderWindowsListsThem) {
    test::ScratchDir dir;
    for (const char* name : {"c", "_x", "B", "a", "A", "b1", "[", "~"}) test::writeFile(dir.file(name), "");
    std::string d = dir.path.string() + "/";
    std::vector<std::string> expected;
    for (const char* name : {"A", "a", "B", "b1", "c", "[", "_x", "~"}) expected.push_back(d + name);
    EXPECT_EQ(expand({d + "*"}), expected);
}

}  // namespace
}  // namespace zorv
