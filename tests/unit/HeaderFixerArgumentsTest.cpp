#include <gtest/gtest.h>

#include "driver/HeaderFixer.h"

namespace zorv {
namespace {

using Arguments = std::vector<std::string>;

TEST(HeaderFixerArguments, CartridgeTypeFollowsTheBankCount) {
    // ROM only for one bank; MBC3 while its 7-bit bank register reaches the last bank; MBC5 beyond.
    const std::pair<std::size_t, const char*> cases[] = {
        {1, "-b00"}, {2, "-b11"}, {127, "-b11"}, {128, "-b19"}, {255, "-b19"},
    };
    for (const auto& [bankCount, type] : cases) {
        SCOPED_TRACE(bankCount);
        EXPECT_EQ(headerFixerArguments("out.gb", bankCount), (Arguments{"-q", "-p", "-v", type, "out.gb"}));
    }
}

TEST(HeaderFixerArguments, PathStaysOneArgumentAndOneThatLooksLikeASwitchIsMadeRelative) {
    EXPECT_EQ(headerFixerArguments("my rom.gb", 255).back(), "my rom.gb");
    EXPECT_EQ(headerFixerArguments("/abs/-x.gb", 1).back(), "/abs/-x.gb");
    EXPECT_EQ(headerFixerArguments("-v.gb", 1).back(), "./-v.gb");
    EXPECT_EQ(headerFixerArguments("-", 3).back(), "./-");
}

}  // namespace
}  // namespace zorv
