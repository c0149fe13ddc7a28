// The runtime's memory interface: every HRAM variable, the runtime states and the tape. The tools
// include this header; the runtime's assembly reads the same tables through runtime_interface.inc,
// which zorv_agreements (runtime/agreements/) writes from them.
//
// A failed check calls a function named after what broke, which no constant expression may call:
// the compiler's error then names it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zorv::runtime {

enum class Access : std::uint8_t {
    Public,   // read by the tools: the runtime writes it only with the meaning given here
    Private,  // the runtime's own
};

struct HramVariable {
    const char* name;   // h and PascalCase; a buffer's size is named after it (hSerialRing: SERIAL_RING_SIZE)
    std::uint8_t size;  // bytes; more than one only for a private buffer
    Access access;
    const char* meaning;
};

constexpr std::uint16_t HRAM_START = 0xFF80;
constexpr std::uint16_t HRAM_END = 0xFFFF;  // one past the last HRAM byte (0xFFFF is the interrupt enable)

// In address order from HRAM_START on, each right after the one before. The public ones come first,
// so that a new private variable moves nothing the tools read.
// clang-format off
inline constexpr HramVariable HRAM_VARIABLES[] = {
    {"hRuntimeState",      1,  Access::Public,  "what the runtime is doing: one of the states below"},
    {"hProgramNumber",     1,  Access::Public,  "1-based number of the running or last-run program, 0 before any: low byte"},
    {"hProgramNumberHigh", 1,  Access::Public,  "program number: high byte"},
    {"hMenuCursor",        1,  Access::Public,  "0-based menu entry under the cursor: low byte"},
    {"hMenuCursorHigh",    1,  Access::Public,  "menu cursor: high byte (a database holds up to 584 programs)"},
    {"hKeyboardRow",       1,  Access::Public,  "keyboard cursor row"},
    {"hKeyboardColumn",    1,  Access::Public,  "keyboard cursor column"},
    {"hButtonEvents",      1,  Access::Public,  "+1 for each button press acted on in the menu, on the keyboard or at the end screen"},
    {"hBank",              1,  Access::Private, "ROM bank currently selected at the bank window"},
    {"hEntryLastHigh",     1,  Access::Private, "number of programs - 1, as the database gives it: high byte"},
    {"hEntryLastLow",      1,  Access::Private, "number of programs - 1: low byte"},
    {"hMenuTopHigh",       1,  Access::Private, "first entry shown on the menu screen: high byte"},
    {"hMenuTopLow",        1,  Access::Private, "first entry shown on the menu screen: low byte"},
    {"hConsoleColumn",     1,  Access::Private, "console cursor column 0..20; 20 means the line is full and wraps on the next glyph"},
    {"hConsoleLine",       1,  Access::Private, "screen row of the console cursor, 0..17"},
    {"hConsoleTop",        1,  Access::Private, "tile map row shown at screen row 0, 0..31"},
    {"hJoyHeld",           1,  Access::Private, "buttons down at the frame interrupt's last poll"},
    {"hJoyPressed",        1,  Access::Private, "buttons that went down since a screen last took the presses"},
    {"hKeyboardShown",     1,  Access::Private, "nonzero while the keyboard window is up"},
    {"hCursorHigh",        1,  Access::Private, "map address of the console cursor: high byte"},
    {"hCursorLow",         1,  Access::Private, "map address of the console cursor: low byte"},
    {"hSerialHead",        1,  Access::Private, "bytes ever put into the serial ring, modulo 256"},
    {"hSerialTail",        1,  Access::Private, "bytes ever taken out of the serial ring for sending, modulo 256"},
    {"hSerialBusy",        1,  Access::Private, "nonzero from the start of a transfer until the serial interrupt finds the ring empty"},
    {"hLineLength",        1,  Access::Private, "bytes in the edit line: typed, and its newline once START ends it"},
    {"hLineRead",          1,  Access::Private, "bytes of the edit line handed to the program"},
    {"hLineEndOfInput",    1,  Access::Private, "nonzero when an end of input follows the line (SELECT ended it)"},
    {"hSerialRing",        64, Access::Private, "output bytes waiting for the link port, a ring of a power of two"},
    {"hFramePolled",       1,  Access::Private, "nonzero once the frame interrupt has polled the joypad since NextPresses began to wait"},
};
// clang-format on

// The address of the variable named `name`: HRAM_START and the sizes of those before it.
consteval std::uint16_t hramAddress(std::string_view name) {
    unsigned address = HRAM_START;
    for (const HramVariable& variable : HRAM_VARIABLES) {
        if (variable.name == name) {
            return static_cast<std::uint16_t>(address);
        }
        address += variable.size;
    }
    throw "no HRAM variable has this name";
}

// The HRAM bytes the tools read (ldh addresses).
constexpr std::uint16_t H_RUNTIME_STATE = hramAddress("hRuntimeState");
constexpr std::uint16_t H_PROGRAM_NUMBER = hramAddress("hProgramNumber");
constexpr std::uint16_t H_PROGRAM_NUMBER_HIGH = hramAddress("hProgramNumberHigh");
constexpr std::uint16_t H_MENU_CURSOR = hramAddress("hMenuCursor");
constexpr std::uint16_t H_MENU_CURSOR_HIGH = hramAddress("hMenuCursorHigh");
constexpr std::uint16_t H_KEYBOARD_ROW = hramAddress("hKeyboardRow");
constexpr std::uint16_t H_KEYBOARD_COLUMN = hramAddress("hKeyboardColumn");
constexpr std::uint16_t H_BUTTON_EVENTS = hramAddress("hButtonEvents");

struct StateInfo {
    std::uint8_t value;
    const char* name;
    const char* meaning;
};

// The values of hRuntimeState.
// clang-format off
inline constexpr StateInfo STATES[] = {
    {0, "STATE_BOOTING",           "booting"},
    {1, "STATE_MENU",              "the menu is shown"},
    {2, "STATE_RUNNING",           "a program runs"},
    {3, "STATE_WAITING_FOR_INPUT", "the keyboard is shown and waits for a key"},
    {4, "STATE_ENDED",             "the program has ended: the end screen"},
};
// clang-format on

consteval std::uint8_t stateValue(std::string_view name) {
    for (const StateInfo& state : STATES) {
        if (state.name == name) {
            return state.value;
        }
    }
    throw "no state has this name";
}

enum RuntimeState : std::uint8_t {
    STATE_BOOTING = stateValue("STATE_BOOTING"),
    STATE_MENU = stateValue("STATE_MENU"),
    STATE_RUNNING = stateValue("STATE_RUNNING"),
    STATE_WAITING_FOR_INPUT = stateValue("STATE_WAITING_FOR_INPUT"),
    STATE_ENDED = stateValue("STATE_ENDED"),
};

// The tape is the whole of WRAM: the runtime wraps the cell pointer with bit operations that hold
// for exactly this range.
constexpr std::uint16_t TAPE_START = 0xC000;  // address of the first cell
constexpr int TAPE_SIZE = 8192;               // cells, one byte each
constexpr unsigned WRAM_START = 0xC000;
constexpr unsigned WRAM_END = 0xE000;

// What the checks call when they fail (declared only: no constant expression can call them).
void Check_failed_an_HRAM_name_is_h_and_PascalCase();
void Check_failed_an_HRAM_name_given_twice();
void Check_failed_a_variable_is_one_byte_or_a_private_buffer();
void Check_failed_a_public_variable_after_a_private_one();
void Check_failed_the_HRAM_variables_reach_past_HRAM();
void Check_failed_a_state_name_given_twice();
void Check_failed_a_second_state_with_the_same_value();
void Check_failed_the_tape_must_lie_in_WRAM();

consteval bool isPascalCase(std::string_view name) {
    if (name.size() < 2 || name[0] != 'h' || name[1] < 'A' || name[1] > 'Z') return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Names h and PascalCase, each once; buffers private; public variables first; all within HRAM.
consteval bool checkHramVariables(std::span<const HramVariable> variables) {
    unsigned end = HRAM_START;
    bool privateSeen = false;
    for (const HramVariable& variable : variables) {
        if (!isPascalCase(variable.name)) Check_failed_an_HRAM_name_is_h_and_PascalCase();
        for (const HramVariable& other : variables) {
            if (&other != &variable && std::string_view(other.name) == variable.name) {
                Check_failed_an_HRAM_name_given_twice();
            }
        }
        if (variable.size != 1 && (variable.access == Access::Public || variable.size == 0)) {
            Check_failed_a_variable_is_one_byte_or_a_private_buffer();
        }
        if (variable.access == Access::Public && privateSeen) Check_failed_a_public_variable_after_a_private_one();
        privateSeen = privateSeen || variable.access == Access::Private;
        end += variable.size;
    }
    if (end > HRAM_END) Check_failed_the_HRAM_variables_reach_past_HRAM();
    return true;
}
static_assert(checkHramVariables(HRAM_VARIABLES));

// Each state with a name and a value of its own.
consteval bool checkStates(std::span<const StateInfo> states) {
    for (const StateInfo& state : states) {
        for (const StateInfo& other : states) {
            if (&other == &state) continue;
            if (std::string_view(other.name) == state.name) Check_failed_a_state_name_given_twice();
            if (other.value == state.value) Check_failed_a_second_state_with_the_same_value();
        }
    }
    return true;
}
static_assert(checkStates(STATES));

consteval bool checkTape(unsigned start, int size) {
    if (size < 1 || start < WRAM_START || start + static_cast<unsigned>(size) > WRAM_END) {
        Check_failed_the_tape_must_lie_in_WRAM();
    }
    return true;
}
static_assert(checkTape(TAPE_START, TAPE_SIZE));

// One past the last variable's byte.
constexpr std::uint16_t HRAM_VARIABLES_END = [] {
    unsigned end = HRAM_START;
    for (const HramVariable& variable : HRAM_VARIABLES) end += variable.size;
    return static_cast<std::uint16_t>(end);
}();

}  // namespace zorv::runtime
