// The runtime's memory interface: every HRAM variable, the runtime states, the Game Boy models and
// the tape. The tools include this header; the runtime's assembly reads the same tables through
// runtime_interface.inc, which zorv_agreements (runtime/agreements/) writes from them.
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

// The stack takes the top of HRAM, growing down towards the variables. The deepest call chain (a key
// on the keyboard, which on a colour model also sets the accent) with an interrupt on top must fit
// in STACK_ROOM bytes; tests/emulator/StackRoomTest.cpp watches a run through every screen.
constexpr std::uint16_t STACK_TOP = HRAM_END;  // SP at boot: the first push lands at 0xFFFD..0xFFFE
constexpr int STACK_ROOM = 32;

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
    {"hModel",             1,  Access::Public,  "the Game Boy the runtime found at boot: one of the models below"},
    {"hBank",              1,  Access::Private, "ROM bank currently selected at the bank window"},
    {"hEntryLastHigh",     1,  Access::Private, "number of programs - 1, as the database gives it: high byte"},
    {"hEntryLastLow",      1,  Access::Private, "number of programs - 1: low byte"},
    {"hMenuTopHigh",       1,  Access::Private, "first entry shown on the menu screen: high byte"},
    {"hMenuTopLow",        1,  Access::Private, "first entry shown on the menu screen: low byte"},
    {"hConsoleLine",       1,  Access::Private, "screen row of the console cursor, 0..17"},
    {"hCursorRowY",        1,  Access::Private, "first pixel line of the console cursor's map row: the row times 8"},
    {"hScrollY",           1,  Access::Private, "SCY of the console's view, which the frame interrupt applies"},
    {"hJoyHeld",           1,  Access::Private, "buttons down at the frame interrupt's last poll"},
    {"hPressHead",         1,  Access::Private, "polls ever queued in hPressQueue (each with a button newly down), modulo 256"},
    {"hPressTail",         1,  Access::Private, "polls ever taken off hPressQueue by a screen, modulo 256"},
    {"hKeyboardShown",     1,  Access::Private, "LCDC_WIN_ON while the keyboard window is up, else 0: the frame interrupt applies it"},
    {"hFrames",            1,  Access::Private, "frames begun, modulo 256; from 0 on the keyboard's first, so that its hint bars take turns by it"},
    {"hCursorHigh",        1,  Access::Private, "map address of the console cursor: high byte"},
    {"hCursorLow",         1,  Access::Private, "map address of the console cursor: low byte; its column in the low 5 bits, 20 for a full line"},
    {"hSerialHead",        1,  Access::Private, "bytes ever put into the serial ring, modulo 256"},
    {"hSerialTail",        1,  Access::Private, "bytes ever taken out of the serial ring for sending, modulo 256"},
    {"hSerialBusy",        1,  Access::Private, "nonzero from the start of a transfer until the serial interrupt finds the ring empty"},
    {"hLineLength",        1,  Access::Private, "bytes in the edit line: typed, and its newline once START ends it"},
    {"hLineRead",          1,  Access::Private, "bytes of the edit line handed to the program"},
    {"hLineEndOfInput",    1,  Access::Private, "nonzero when an end of input follows the line (SELECT ended it)"},
    {"hSerialRing",        32, Access::Private, "output bytes waiting for the link port, a ring of a power of two"},
    {"hPressQueue",        16, Access::Private, "the buttons newly down at each poll, oldest first, for the screens: a ring of a power of two"},
    {"hSerialStart",       1,  Access::Private, "what starts a transfer in SC: the internal clock, on a colour model its fast speed"},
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
constexpr std::uint16_t H_MODEL = hramAddress("hModel");

// A named byte value: a runtime state or a Game Boy model.
struct ByteValue {
    std::uint8_t value;
    const char* name;
    const char* meaning;
};

// The value named `name` in `table`.
consteval std::uint8_t valueNamed(std::span<const ByteValue> table, std::string_view name) {
    for (const ByteValue& entry : table) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    throw "no entry has this name";
}

// The values of hRuntimeState.
// clang-format off
inline constexpr ByteValue STATES[] = {
    {0, "STATE_BOOTING",           "booting"},
    {1, "STATE_MENU",              "the menu is shown"},
    {2, "STATE_RUNNING",           "a program runs"},
    {3, "STATE_WAITING_FOR_INPUT", "the keyboard is shown and waits for a key"},
    {4, "STATE_ENDED",             "the program has ended: the end screen"},
};
// clang-format on

enum RuntimeState : std::uint8_t {
    STATE_BOOTING = valueNamed(STATES, "STATE_BOOTING"),
    STATE_MENU = valueNamed(STATES, "STATE_MENU"),
    STATE_RUNNING = valueNamed(STATES, "STATE_RUNNING"),
    STATE_WAITING_FOR_INPUT = valueNamed(STATES, "STATE_WAITING_FOR_INPUT"),
    STATE_ENDED = valueNamed(STATES, "STATE_ENDED"),
};

// The values of hModel.
// clang-format off
inline constexpr ByteValue MODELS[] = {
    {0, "MODEL_DMG", "a Game Boy, Pocket or Super Game Boy: normal speed, four greys"},
    {1, "MODEL_CGB", "a Game Boy Color: double speed, colour"},
    {2, "MODEL_AGB", "a Game Boy Advance: as the Game Boy Color"},
};
// clang-format on

enum Model : std::uint8_t {
    MODEL_DMG = valueNamed(MODELS, "MODEL_DMG"),
    MODEL_CGB = valueNamed(MODELS, "MODEL_CGB"),
    MODEL_AGB = valueNamed(MODELS, "MODEL_AGB"),
};

// The tape follows the model: all of the Game Boy's WRAM, all of the Game Boy Color's (bank 0 at
// 0xC000, then banks 1..7 in turn at 0xD000, selected by SVBK). The runtime wraps the cell pointer
// with code written for exactly these sizes.
constexpr std::uint16_t TAPE_START = 0xC000;  // address of the first cell
constexpr int TAPE_SIZE = 8192;               // cells on a Game Boy, Pocket or Super Game Boy, one byte each
constexpr int TAPE_SIZE_COLOUR = 32768;       // cells on a Game Boy Color or Advance
constexpr unsigned WRAM_START = 0xC000;
constexpr unsigned WRAM_END = 0xE000;
constexpr int WRAM_SIZE_COLOUR = 32768;  // the 4 KiB at 0xC000 and seven banks of 4 KiB at 0xD000

// The cells of the tape on `model`.
constexpr int tapeSize(Model model) {
    return model == MODEL_DMG ? TAPE_SIZE : TAPE_SIZE_COLOUR;
}

// What the checks call when they fail (declared only: no constant expression can call them).
void Check_failed_an_HRAM_name_is_h_and_PascalCase();
void Check_failed_an_HRAM_name_given_twice();
void Check_failed_a_variable_is_one_byte_or_a_private_buffer();
void Check_failed_a_public_variable_after_a_private_one();
void Check_failed_the_HRAM_variables_reach_past_HRAM();
void Check_failed_the_HRAM_variables_leave_the_stack_less_than_STACK_ROOM();
void Check_failed_a_name_given_twice();
void Check_failed_a_second_value_with_the_same_number();
void Check_failed_the_tape_must_lie_in_WRAM();
void Check_failed_the_colour_models_tape_must_hold_TAPE_SIZE_to_32768_cells();

consteval bool isPascalCase(std::string_view name) {
    if (name.size() < 2 || name[0] != 'h' || name[1] < 'A' || name[1] > 'Z') return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Names h and PascalCase, each once; buffers private; public variables first; all within HRAM, and
// STACK_ROOM bytes left above them.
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
    if (end + STACK_ROOM > STACK_TOP) Check_failed_the_HRAM_variables_leave_the_stack_less_than_STACK_ROOM();
    return true;
}
static_assert(checkHramVariables(HRAM_VARIABLES));

// Each state, and each model, with a name and a value of its own.
consteval bool checkValues(std::span<const ByteValue> table) {
    for (const ByteValue& entry : table) {
        for (const ByteValue& other : table) {
            if (&other == &entry) continue;
            if (std::string_view(other.name) == entry.name) Check_failed_a_name_given_twice();
            if (other.value == entry.value) Check_failed_a_second_value_with_the_same_number();
        }
    }
    return true;
}
static_assert(checkValues(STATES));
static_assert(checkValues(MODELS));

consteval bool checkTape(unsigned start, int size) {
    if (size < 1 || start < WRAM_START || start + static_cast<unsigned>(size) > WRAM_END) {
        Check_failed_the_tape_must_lie_in_WRAM();
    }
    return true;
}
static_assert(checkTape(TAPE_START, TAPE_SIZE));

consteval bool checkColourTape(int size, int colourSize) {
    if (colourSize < size || colourSize > WRAM_SIZE_COLOUR) {
        Check_failed_the_colour_models_tape_must_hold_TAPE_SIZE_to_32768_cells();
    }
    return true;
}
static_assert(checkColourTape(TAPE_SIZE, TAPE_SIZE_COLOUR));

// One past the last variable's byte.
constexpr std::uint16_t HRAM_VARIABLES_END = [] {
    unsigned end = HRAM_START;
    for (const HramVariable& variable : HRAM_VARIABLES) end += variable.size;
    return static_cast<std::uint16_t>(end);
}();

}  // namespace zorv::runtime
