#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// shellapi.h after windows.h, which it needs.
#include <shellapi.h>
#endif

#include "platform/WindowsCommandLine.h"

namespace zorv {
namespace {

struct QuoteCase {
    std::string argument;
    std::string quoted;
};

// Worked out by the rule: quotes only where needed; backslashes doubled only before a quote.
const QuoteCase QUOTE_CASES[] = {
    {"plain", "plain"},
    {"", "\"\""},
    {"two words", "\"two words\""},
    {"tab\there", "\"tab\there\""},
    {"a\"quote", "\"a\\\"quote\""},
    {"trailing\\", "trailing\\"},
    {"\\\\server\\share\\", "\\\\server\\share\\"},
    {"dir with space\\", "\"dir with space\\\\\""},
    {"back\\\"quote", "\"back\\\\\\\"quote\""},
    {"in \\ middle", "\"in \\ middle\""},
    {"*.bf", "*.bf"},
};

TEST(QuoteArgument, QuotesOnlyWhereNeededAndDoublesBackslashesOnlyBeforeAQuote) {
    for (const QuoteCase& c : QUOTE_CASES) {
        EXPECT_EQ(quoteArgument(c.argument), c.quoted) << c.argument;
    }
    EXPECT_EQ(windowsCommandLine("RGBFIX.EXE", {"-q", "my rom.gb"}), "RGBFIX.EXE -q \"my rom.gb\"");
}

#ifdef _WIN32
// Windows's own parser of a command line gives every argument back.
TEST(QuoteArgument, CommandLineToArgvWSplitsTheLineBackIntoTheArguments) {
    std::vector<std::string> arguments;
    for (const QuoteCase& c : QUOTE_CASES) arguments.push_back(c.argument);
    arguments.insert(arguments.end(), {"\"", "\"\"", "\\\"", "x\\\\\"", "a\\\\b c\\\\"});
    std::string line = windowsCommandLine("C:\\Program Files\\zorv\\RGBFIX.EXE", arguments);
    std::wstring wide(line.begin(), line.end());  // all ASCII
    int count = 0;
    wchar_t** split = CommandLineToArgvW(wide.c_str(), &count);
    ASSERT_NE(split, nullptr);
    std::vector<std::string> back;
    for (int i = 0; i < count; ++i) back.emplace_back(split[i], split[i] + wcslen(split[i]));
    LocalFree(split);
    arguments.insert(arguments.begin(), "C:\\Program Files\\zorv\\RGBFIX.EXE");
    EXPECT_EQ(back, arguments);
}
#endif

}  // namespace
}  // namespace zorv
