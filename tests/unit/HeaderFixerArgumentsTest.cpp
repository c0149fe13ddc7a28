#include <gtest/gtest.h>

#include "driver/HeaderFixer.h"

namespace zorv {
namespace {

using Arguments = std::vector<std::string>;

TEST(HeaderFixerArguments, CartridgeTypeFollowsTheBankCountAndThePathStaysOneArgument) {
    EXPECT_EQ(headerFixerArguments("out.gb", 1), (Arguments{"-q", "-p", "-v", "-b00", "out.gb"}));
    EXPECT_EQ(headerFixerArguments("out.gb", 2), (Arguments{"-q", "-p", "-v", "-b11", "out.gb"}));
    EXPECT_EQ(headerFixerArguments("my rom.gb", 255), (Arguments{"-q", "-p", "-v", "-b11", "my rom.gb"}));
    EXPECT_EQ(headerFixerArguments("/abs/-x.gb", 1), (Arguments{"-q", "-p", "-v", "-b00", "/abs/-x.gb"}));
}

TEST(HeaderFixerArguments, PathThatLooksLikeASwitchIsMadeRelative) {
    EXPECT_EQ(headerFixerArguments("-v.gb", 1).back(), "./-v.gb");
    EXPECT_EQ(headerFixerArguments("-", 3).back(), "./-");
}

}  // namespace
}  // namespace zorv
