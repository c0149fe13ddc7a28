#include <unistd.h>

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

}  // namespace
}  // namespace zorv
