/*
 * Feeds argument lists straight to parseOptions, with no process or file involved: one table pins
 * the options read from accepted lists, the other the exact message for each refused list.
 */
#include <gtest/gtest.h>

#include "FixerOptions.h"

namespace zorv::fixer {
namespace {

TEST(ParseOptions, SwitchesInAnyOrderThenTheFile) {
    struct Case {
        std::vector<std::string> arguments;
        bool quiet, pad, fixHeader;
        std::optional<std::uint8_t> type;
    };
    // When -b is repeated the later one wins, 0x03 over 0x1A in the last row; hex digits may mix
    // case, so fF gives 0xFF.
    const Case cases[] = {
        {{"a.gb"}, false, false, false, std::nullopt},
        {{"-q", "-p", "-v", "-b00", "a.gb"}, true, true, true, 0x00},
        {{"-b11", "-v", "-q", "a.gb"}, true, false, true, 0x11},
        {{"-p", "-bfF", "a.gb"}, false, true, false, 0xFF},
        {{"-b1A", "-b03", "a.gb"}, false, false, false, 0x03},
    };
    for (const Case& c : cases) {
        ParsedOptions parsed = parseOptions(c.arguments);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.path, "a.gb");
        EXPECT_EQ(parsed.options.quiet, c.quiet);
        EXPECT_EQ(parsed.options.pad, c.pad);
        EXPECT_EQ(parsed.options.fixHeader, c.fixHeader);
        // Both sides are optionals, so a list without -b (nullopt) stays distinct from -b00, which
        // holds 0x00.
        EXPECT_EQ(parsed.options.cartridgeType, c.type);
    }
}

TEST(ParseOptions, ErrorsNameTheProblem) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // The leftmost problem is the one reported: a.gb then -q complains of a.gb, not of a missing
    // file. Only the last argument can be the file, so of two names the first is refused.
    const Case cases[] = {
        {{}, "no file given (usage: RGBFIX.EXE [-q] [-p] [-v] [-bHH] FILE)"},
        {{"-q", "-v"}, "no file given (usage: RGBFIX.EXE [-q] [-p] [-v] [-bHH] FILE)"},
        {{"-x", "a.gb"}, "unknown switch '-x'"},
        {{"-qv", "a.gb"}, "unknown switch '-qv'"},
        {{"-", "a.gb"}, "unknown switch '-'"},
        {{"-b1", "a.gb"}, "bad cartridge type '1' (two hexadecimal digits expected)"},
        {{"-b", "a.gb"}, "bad cartridge type '' (two hexadecimal digits expected)"},
        {{"-b0G", "a.gb"}, "bad cartridge type '0G' (two hexadecimal digits expected)"},
        {{"-b111", "a.gb"}, "bad cartridge type '111' (two hexadecimal digits expected)"},
        {{"a.gb", "b.gb"}, "unexpected argument 'a.gb' before the file"},
        {{"a.gb", "-q"}, "unexpected argument 'a.gb' before the file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseOptions(c.arguments).error, c.error);
    }
}

}  // namespace
}  // namespace zorv::fixer
