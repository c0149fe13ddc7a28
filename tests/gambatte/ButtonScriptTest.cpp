/*
 * Checks parseScript from both sides: one script that mixes the step kinds with comments, blank
 * lines and a CRLF line end, and a table of bad scripts with the exact message each must give.
 */
#include <gtest/gtest.h>

#include "ButtonScript.h"
#include "libretro.h"

namespace zorv::gambatte {
namespace {

constexpr std::uint16_t bit(unsigned id) { return static_cast<std::uint16_t>(1u << id); }

TEST(ButtonScript, StepsAreReadLineByLine) {
    ParsedScript parsed = parseScript(
        "# type a key\n"
        "wait  ABC  \n"
        "\n"
        "  press DOWN+A 3\r\n"
        "press START\n"
        "frames 240\n");
    ASSERT_EQ(parsed.error, "");
    // Has to stop the test on a mismatch, since the indexing below would otherwise run past the
    // steps.
    ASSERT_EQ(parsed.steps.size(), 4u);
    EXPECT_EQ(parsed.steps[0].kind, StepKind::Wait);
    // One of the two blanks after the command is taken as the separator, the other belongs to the
    // text.
    EXPECT_EQ(parsed.steps[0].text, " ABC  ");  // the rest of the line, spaces and all
    EXPECT_EQ(parsed.steps[0].line, 2);
    EXPECT_EQ(parsed.steps[1].kind, StepKind::Press);
    EXPECT_EQ(parsed.steps[1].buttons, bit(RETRO_DEVICE_ID_JOYPAD_DOWN) | bit(RETRO_DEVICE_ID_JOYPAD_A));
    EXPECT_EQ(parsed.steps[1].count, 3);
    EXPECT_EQ(parsed.steps[1].line, 4);
    EXPECT_EQ(parsed.steps[2].buttons, bit(RETRO_DEVICE_ID_JOYPAD_START));
    // No count was written, so the default of one press applies.
    EXPECT_EQ(parsed.steps[2].count, 1);
    EXPECT_EQ(parsed.steps[3].kind, StepKind::Frames);
    EXPECT_EQ(parsed.steps[3].count, 240);
}

TEST(ButtonScript, FirstBadLineIsNamed) {
    // The first case has a good line ahead of the bad one, to show that the number counts lines
    // from the script's start. The others cover missing words, counts just outside the range at 0
    // and 1000001, a lower-case button, a dangling '+', a sign and a surplus word.
    const std::pair<const char*, const char*> cases[] = {
        {"frames 2\nhold A\n", "line 2: unknown step 'hold' (frames, press or wait)"},
        {"wait\n", "line 1: wait needs a text"},
        {"frames\n", "line 1: frames needs one count from 1 to 1000000"},
        {"frames 0\n", "line 1: frames needs one count from 1 to 1000000"},
        {"frames 1000001\n", "line 1: frames needs one count from 1 to 1000000"},
        {"frames 5 6\n", "line 1: frames needs one count from 1 to 1000000"},
        {"press\n", "line 1: press needs buttons such as A or DOWN+B, not ''"},
        {"press a\n", "line 1: press needs buttons such as A or DOWN+B, not 'a'"},
        {"press A+\n", "line 1: press needs buttons such as A or DOWN+B, not 'A+'"},
        {"press A -1\n", "line 1: press takes one count from 1 to 1000000"},
        {"press A 2 3\n", "line 1: press takes one count from 1 to 1000000"},
    };
    for (const auto& [script, error] : cases) {
        EXPECT_EQ(parseScript(script).error, error) << script;
    }
}

}  // namespace
}  // namespace zorv::gambatte
