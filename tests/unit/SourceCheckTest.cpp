/*
 * Checks the bracket rules for a source and the rewriting of its clear loops. findBracketFault
 * hands back the first fault as a value, whereas checkBrackets returns only for balanced input and
 * otherwise prints a message and exits with status 1, so its failing cases run in a forked child.
 * rewriteClearLoops replaces each "[-]" inside the buffer itself.
 */
#include <gtest/gtest.h>

#include "BufferFixture.h"
#include "source/SourceCheck.h"
#ifndef _WIN32
#include "ChildProcess.h"
#endif

namespace zorv {
namespace {

using test::bufferOf;
using test::textOf;

TEST(IsCommandChar, AcceptsExactlyTheEightCommandsByLowByte) {
    const std::string commands = "><+-.,[]";
    for (int c = 0; c < 256; ++c) {
        // find does not match the string's terminating zero, so byte 0 is expected to be refused.
        int expected = commands.find(static_cast<char>(c)) != std::string::npos ? 1 : 0;
        EXPECT_EQ(isCommandChar(c), expected) << "byte " << c;
        // Bits above the low byte are ignored: 0x13E counts as '>', which is 0x3E.
        EXPECT_EQ(isCommandChar(c + 0x100), expected) << "byte " << c << " with high bits";
    }
}

TEST(CheckBrackets, BalancedSourcesReturn) {
    for (const char* source : {"", "[]", "[[]][]", "+[->+<]", "[[[[[[]]]]]]"}) {
        ByteBuffer buffer = bufferOf(source);
        checkBrackets(buffer, "ok.bf");
        // Getting here is the check, since a fault would have ended the whole test program.
        SUCCEED() << source;
    }
}

#ifndef _WIN32
// checkBrackets ends the process: watched from a forked child, which Windows lacks. zorvBuild's
// CLI tests check the same messages there, as zorvBuild.exe prints them.
struct UnbalancedCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* source;
    const char* message;
};

class CheckBracketsDeath : public testing::TestWithParam<UnbalancedCase> {};

TEST_P(CheckBracketsDeath, PrintsItsExactMessageAndExitsWithOne) {
    const UnbalancedCase& c = GetParam();
    ByteBuffer buffer = bufferOf(c.source);
    test::ChildResult result = test::runInChild([&] { checkBrackets(buffer, "dir/prog.bf"); });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, c.message);
}

// A surplus ']' gets no count in its message, unlike brackets left open.
const char* const MISMATCH = "\nParse error (file dir/prog.bf): Mis-matched brackets.\n\n";

// Equal totals are not enough: "][" and "]]]][[[[" have as many of each but close before they
// open. "[[]" climbs to depth 2 and falls back to 1, hence "1 more".
INSTANTIATE_TEST_SUITE_P(
    Sources, CheckBracketsDeath,
    testing::Values(UnbalancedCase{"CloseBeforeOpen", "][", MISMATCH},
                    UnbalancedCase{"ExtraClose", "[]]", MISMATCH},
                    UnbalancedCase{"ExtraCloseAfterClearLoop", "[-]]", MISMATCH},
                    UnbalancedCase{"StopsAtTheFirstFault", "]]]][[[[", MISMATCH},
                    UnbalancedCase{"ThreeOpen", "[[[", "\nParse error (file dir/prog.bf): You need 3 more ] to break even.\n\n"},
                    UnbalancedCase{"OneOpen", "[[]", "\nParse error (file dir/prog.bf): You need 1 more ] to break even.\n\n"}),
    [](const auto& info) { return info.param.name; });
#endif

TEST(FindBracketFault, NamesTheFirstFaultAndTheBracketsLeftOpen) {
    struct Case {
        const char* source;
        BracketFaultKind kind;
        std::uint32_t leftOpen;
    };
    // The search ends at the first fault, so in "]]][[[[[" the later opens are not counted and
    // leftOpen stays 0.
    const Case cases[] = {
        {"", BracketFaultKind::None, 0},           {"[[]][]", BracketFaultKind::None, 0},
        {"][", BracketFaultKind::CloseWithoutOpen, 0}, {"[[[]]]]", BracketFaultKind::CloseWithoutOpen, 0},
        {"]]][[[[[", BracketFaultKind::CloseWithoutOpen, 0}, {"[[[", BracketFaultKind::LeftOpen, 3},
        {"[[]", BracketFaultKind::LeftOpen, 1},    {"[]+[-[.", BracketFaultKind::LeftOpen, 2},
    };
    for (const Case& c : cases) {
        BracketFault fault = findBracketFault(bufferOf(c.source));
        EXPECT_EQ(fault.kind, c.kind) << c.source;
        EXPECT_EQ(fault.leftOpen, c.leftOpen) << c.source;
    }
}

TEST(RewriteClearLoops, RewritesEveryClearLoopInPlace) {
    // The \? is a plain question mark. Written bare, the two before a '-' would form the trigraph
    // for '~' where a compiler still honours trigraphs.
    const std::pair<const char*, const char*> cases[] = {
        {"[-]", "z?\?"},         {"[[-]]", "[z?\?]"},   {"[-][-]", "z?\?z?\?"}, {"[[-][-]]", "[z?\?z?\?]"},
        {"[-[-]]", "[-z?\?]"},   {"[[-]-]", "[z?\?-]"}, {"--[-]--", "--z?\?--"}, {"+[-]", "+z?\?"},
        {"[--]", "[--]"},       {"[+]", "[+]"},       {"[]", "[]"},           {"-", "-"},
        {"", ""},
    };
    for (const auto& [before, after] : cases) {
        ByteBuffer buffer = bufferOf(before);
        rewriteClearLoops(buffer);
        EXPECT_EQ(textOf(buffer), after) << "source " << before;
        // Three bytes replace three, so the length holds and the zero after the last byte must
        // survive.
        EXPECT_EQ(getData(buffer)[getLength(buffer)], 0);
    }
}

}  // namespace
}  // namespace zorv
