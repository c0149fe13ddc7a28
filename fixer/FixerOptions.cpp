/*
 * Parses the fixer's arguments from left to right and stops at the first error. A leading '-'
 * sends an argument to applySwitch, and anything else is taken as the file, which is accepted only
 * in last place. Switches may be repeated, and a later -b replaces the value of an earlier one.
 */
#include "FixerOptions.h"

namespace zorv::fixer {
namespace {

// Returns -1 for any other character, which cannot be confused with a digit's value of 0 to 15.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Applies one switch; returns an error message, empty when the switch is good.
std::string applySwitch(const std::string& argument, FixerOptions& options) {
    if (argument == "-q") {
        options.quiet = true;
    } else if (argument == "-p") {
        options.pad = true;
    } else if (argument == "-v") {
        options.fixHeader = true;
    } else if (argument.starts_with("-b")) {
        // The length is tested before the digits are read, so "-b" and "-b123" both end in the
        // error below. "-b1B" gives 1 * 16 + 11 = 27, or 0x1B.
        int high = argument.size() == 4 ? hexDigit(argument[2]) : -1;
        int low = argument.size() == 4 ? hexDigit(argument[3]) : -1;
        if (high < 0 || low < 0) {
            return "bad cartridge type '" + argument.substr(2) + "' (two hexadecimal digits expected)";
        }
        options.cartridgeType = static_cast<std::uint8_t>(high * 16 + low);
    } else {
        return "unknown switch '" + argument + "'";
    }
    return "";
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool last = i + 1 == arguments.size();
        if (argument.starts_with('-')) {
            parsed.error = applySwitch(argument, parsed.options);
            if (!parsed.error.empty()) {
                return parsed;
            }
        } else if (!last) {
            parsed.error = "unexpected argument '" + argument + "' before the file";
            return parsed;
        } else {
            parsed.options.path = argument;
        }
    }
    // The path is still empty when there are no arguments, when the last one is a switch, or when
    // it is an empty string.
    if (parsed.options.path.empty()) {
        parsed.error = "no file given (usage: RGBFIX.EXE [-q] [-p] [-v] [-bHH] FILE)";
    }
    return parsed;
}

}  // namespace zorv::fixer
