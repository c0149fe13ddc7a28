/*
 * Turns the text of a button script into a list of steps, or into a message about the first line
 * that cannot be read. parseScript splits the text into lines, skips blanks and comments, and
 * passes the rest to readStep, which fills one step and returns an empty string on success. The
 * helpers for button names and counts return 0 for bad input, which readStep turns into its
 * messages.
 */
#include "ButtonScript.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "libretro.h"

namespace zorv::gambatte {
namespace {

constexpr std::pair<const char*, unsigned> BUTTONS[] = {
    {"A", RETRO_DEVICE_ID_JOYPAD_A},         {"B", RETRO_DEVICE_ID_JOYPAD_B},
    {"SELECT", RETRO_DEVICE_ID_JOYPAD_SELECT}, {"START", RETRO_DEVICE_ID_JOYPAD_START},
    {"UP", RETRO_DEVICE_ID_JOYPAD_UP},       {"DOWN", RETRO_DEVICE_ID_JOYPAD_DOWN},
    {"LEFT", RETRO_DEVICE_ID_JOYPAD_LEFT},   {"RIGHT", RETRO_DEVICE_ID_JOYPAD_RIGHT},
};

// The buttons named in "A+START", or 0 when a name is unknown or missing.
std::uint16_t buttonsNamed(const std::string& names) {
    std::uint16_t buttons = 0;
    // `<=` gives the empty name after a trailing '+' its own turn: "A+" reads "A", then start is
    // 2, the name is "" and the result is 0. Empty text fails the same way.
    for (std::size_t start = 0; start <= names.size();) {
        std::size_t end = std::min(names.find('+', start), names.size());
        std::string name = names.substr(start, end - start);
        std::uint16_t bit = 0;
        for (const auto& [known, id] : BUTTONS) {
            if (name == known) bit = static_cast<std::uint16_t>(1u << id);
        }
        if (bit == 0) return 0;
        buttons |= bit;
        start = end + 1;
    }
    return buttons;
}

// A whole number from 1 to 1,000,000, or 0.
long countOf(const std::string& text) {
    // The limit of 7 characters keeps strtol far from overflow; it also turns down longer numbers
    // padded with zeros, such as "00000001".
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    long count = std::strtol(text.c_str(), nullptr, 10);
    return count <= 1000000 ? count : 0;
}

std::string readStep(const std::string& line, ScriptStep& step) {
    std::istringstream words(line);
    std::string command, first, second, extra;
    words >> command >> first >> second >> extra;
    if (command == "wait") {
        // Skips the command and one separator, so further blanks stay in the text. For a bare
        // "wait" the start is 5 in a line of 4, where substr would throw without the test below.
        std::size_t start = line.find("wait") + 5;
        step.kind = StepKind::Wait;
        step.text = start < line.size() ? line.substr(start) : "";
        return step.text.empty() ? "wait needs a text" : "";
    }
    if (command == "frames") {
        step.kind = StepKind::Frames;
        step.count = countOf(first);
        if (step.count == 0 || !second.empty()) return "frames needs one count from 1 to 1000000";
        return "";
    }
    if (command == "press") {
        step.kind = StepKind::Press;
        step.buttons = buttonsNamed(first);
        // A missing count means 1, while a written count that is bad stays 0 and is reported.
        step.count = second.empty() ? 1 : countOf(second);
        if (step.buttons == 0) return "press needs buttons such as A or DOWN+B, not '" + first + "'";
        if (step.count == 0 || !extra.empty()) return "press takes one count from 1 to 1000000";
        return "";
    }
    return "unknown step '" + command + "' (frames, press or wait)";
}

}  // namespace

ParsedScript parseScript(const std::string& script) {
    ParsedScript parsed;
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline leaves the '\r' of a CRLF line end in place, and a wait would then look for it
        // on the screen.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        ScriptStep step;
        step.line = number;
        std::string error = readStep(line.substr(start), step);
        if (!error.empty()) {
            parsed.error = "line " + std::to_string(number) + ": " + error;
            // Steps read before the bad line stay in the result, so callers must look at `error`
            // first.
            return parsed;
        }
        parsed.steps.push_back(step);
    }
    return parsed;
}

}  // namespace zorv::gambatte
