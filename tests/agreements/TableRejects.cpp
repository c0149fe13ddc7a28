// Bad tables, one per case, each put through the check that guards the real one: compiled with
// -DCASE_name, each must fail with the name of its check in the error (CheckTableReject.cmake).
// Without a case the file compiles, so a failure comes from the case alone.
#include "KeyboardLayout.h"
#include "RuntimeInterface.h"

namespace {

using zorv::runtime::Access;
using zorv::runtime::ByteValue;
using zorv::runtime::HramVariable;
constexpr const auto& REAL = zorv::keyboard::ROWS;

#if defined(CASE_hram_name_twice)
constexpr HramVariable TABLE[] = {{"hBank", 1, Access::Private, ""}, {"hBank", 1, Access::Private, ""}};
static_assert(zorv::runtime::checkHramVariables(TABLE));
#elif defined(CASE_hram_name_not_pascal_case)
constexpr HramVariable TABLE[] = {{"bank", 1, Access::Private, ""}};
static_assert(zorv::runtime::checkHramVariables(TABLE));
#elif defined(CASE_hram_public_buffer)
constexpr HramVariable TABLE[] = {{"hRing", 64, Access::Public, ""}};
static_assert(zorv::runtime::checkHramVariables(TABLE));
#elif defined(CASE_hram_empty_variable)
constexpr HramVariable TABLE[] = {{"hNothing", 0, Access::Private, ""}};
static_assert(zorv::runtime::checkHramVariables(TABLE));
#elif defined(CASE_hram_public_after_private)
constexpr HramVariable TABLE[] = {{"hBank", 1, Access::Private, ""}, {"hState", 1, Access::Public, ""}};
static_assert(zorv::runtime::checkHramVariables(TABLE));
#elif defined(CASE_hram_past_the_end)
// 128 bytes from 0xFF80 on reach 0xFFFF, the interrupt enable register.
constexpr HramVariable TABLE[] = {{"hRing", 120, Access::Private, ""}, {"hMore", 8, Access::Private, ""}};
static_assert(zorv::runtime::checkHramVariables(TABLE));
#elif defined(CASE_hram_into_the_stack)
// 100 bytes from 0xFF80 on leave the stack 27 of HRAM's 127.
constexpr HramVariable TABLE[] = {{"hRing", 100, Access::Private, ""}};
static_assert(zorv::runtime::checkHramVariables(TABLE));
#elif defined(CASE_state_value_twice)
constexpr ByteValue TABLE[] = {{3, "STATE_A", ""}, {3, "STATE_B", ""}};
static_assert(zorv::runtime::checkValues(TABLE));
#elif defined(CASE_state_name_twice)
constexpr ByteValue TABLE[] = {{1, "STATE_A", ""}, {2, "STATE_A", ""}};
static_assert(zorv::runtime::checkValues(TABLE));
#elif defined(CASE_model_value_twice)
constexpr ByteValue TABLE[] = {{0, "MODEL_DMG", ""}, {1, "MODEL_CGB", ""}, {1, "MODEL_AGB", ""}};
static_assert(zorv::runtime::checkValues(TABLE));
#elif defined(CASE_tape_past_wram)
static_assert(zorv::runtime::checkTape(0xC000, 8193));
#elif defined(CASE_tape_below_wram)
static_assert(zorv::runtime::checkTape(0xBFFF, 1));
#elif defined(CASE_colour_tape_past_wram)
static_assert(zorv::runtime::checkColourTape(8192, 32769));
#elif defined(CASE_colour_tape_below_the_tape)
static_assert(zorv::runtime::checkColourTape(8192, 4096));
#elif defined(CASE_keyboard_key_twice)
constexpr std::string_view ROWS[] = {"ABCDEFGHIA", REAL[1], REAL[2], REAL[3], REAL[4],
                                     REAL[5],      REAL[6], REAL[7], REAL[8], REAL[9]};
static_assert(zorv::keyboard::checkLayout(ROWS, 254));
#elif defined(CASE_keyboard_printable_missing)
constexpr std::string_view ROWS[] = {"ABCDEFGHI", REAL[1], REAL[2], REAL[3], REAL[4],
                                     REAL[5],     REAL[6], REAL[7], REAL[8], REAL[9]};
static_assert(zorv::keyboard::checkLayout(ROWS, 254));
#elif defined(CASE_keyboard_special_missing)
constexpr std::string_view ROWS[] = {REAL[0], REAL[1], REAL[2], REAL[3], REAL[4],
                                     REAL[5], REAL[6], REAL[7], REAL[8], "\\|_~ \n\b"};
static_assert(zorv::keyboard::checkLayout(ROWS, 254));
#elif defined(CASE_keyboard_control_byte)
constexpr std::string_view ROWS[] = {"\t"};
static_assert(zorv::keyboard::checkLayout(ROWS, 254));
#elif defined(CASE_keyboard_row_too_long)
constexpr std::string_view ROWS[] = {" !\"#$%&'()*+,-./01234"};
static_assert(zorv::keyboard::checkLayout(ROWS, 254));
#elif defined(CASE_keyboard_empty_row)
constexpr std::string_view ROWS[] = {""};
static_assert(zorv::keyboard::checkLayout(ROWS, 254));
#elif defined(CASE_keyboard_row_too_wide)
// Eight one-column keys, DEL and END, and the gaps between them take 23 columns.
constexpr std::string_view ROWS[] = {"ABCDEFGH\b\x04"};
static_assert(zorv::keyboard::checkLayout(ROWS, 254));
#elif defined(CASE_keyboard_line_room)
static_assert(zorv::keyboard::checkLayout(zorv::keyboard::ROWS, 255));
#endif

}  // namespace
