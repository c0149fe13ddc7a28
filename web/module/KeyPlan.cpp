// zorvKeyPlan.wasm: zorvPlay's key planner (player/KeyboardPath) for the page, which types what the
// computer's keyboard gives along the same presses as zorvPlay. A module with no JavaScript of its
// own: the page calls these functions and reads a plan's frames from the module's memory.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Buttons.h"
#include "KeyboardLayout.h"
#include "KeyboardPath.h"

namespace {

using namespace zorv::player;

// Past the longest plan: a move across the keyboard, a release and the key.
constexpr int MOST_FRAMES = 64;
static_assert(ALL_BUTTONS <= 0xFF, "a frame's buttons are kept in a byte");
std::array<std::uint8_t, MOST_FRAMES> planFrames{};

struct NamedButton {
    const char* name;  // as the page names the button
    Button button;
};
constexpr NamedButton BUTTONS[] = {
    {"a", BUTTON_A},         {"b", BUTTON_B},       {"select", BUTTON_SELECT}, {"start", BUTTON_START},
    {"right", BUTTON_RIGHT}, {"left", BUTTON_LEFT}, {"up", BUTTON_UP},         {"down", BUTTON_DOWN},
};
constexpr int BUTTON_COUNT = static_cast<int>(std::size(BUTTONS));

int keep(const std::vector<std::uint32_t>& plan) {
    if (plan.size() > planFrames.size()) return 0;
    for (std::size_t i = 0; i < plan.size(); ++i) planFrames[i] = static_cast<std::uint8_t>(plan[i]);
    return static_cast<int>(plan.size());
}

}  // namespace

// Each function the page calls is exported where it is defined (EMSCRIPTEN_KEEPALIVE), so that
// no list elsewhere has to name them all again.
extern "C" {

// The frames that type key `code` with the cursor at (row, column) and `held` down at the
// runtime's last poll, into zorv_plan_frames(): a byte as zorvPlay types it, the delete key as B
// and the end-of-input key as SELECT, each pressed anew. Returns how many; 0 for no such key.
EMSCRIPTEN_KEEPALIVE int zorv_plan_key(int row, int column, std::uint32_t held, int code) {
    if (code == zorv::keyboard::KEY_DELETE) return keep(planLineButton(held, BUTTON_B));
    if (code == zorv::keyboard::KEY_END) return keep(planLineButton(held, BUTTON_SELECT));
    if (code < 0 || code > 255) return 0;
    return keep(planByte(KeyPosition{.row = row, .column = column}, held, static_cast<std::uint8_t>(code)));
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* zorv_plan_frames() {
    return planFrames.data();
}

// Where the runtime's cursor goes from (row, column) on the new presses `pressed`: row * 256 + column.
EMSCRIPTEN_KEEPALIVE int zorv_move_cursor(int row, int column, std::uint32_t pressed) {
    KeyPosition moved = moveCursor(KeyPosition{.row = row, .column = column}, pressed);
    return moved.row * 256 + moved.column;
}

EMSCRIPTEN_KEEPALIVE int zorv_key_end() {
    return zorv::keyboard::KEY_END;
}

EMSCRIPTEN_KEEPALIVE int zorv_key_delete() {
    return zorv::keyboard::KEY_DELETE;
}

// The buttons, 0 to zorv_button_count() - 1: each one's name (a NUL-ended string) and mask.
EMSCRIPTEN_KEEPALIVE int zorv_button_count() {
    return BUTTON_COUNT;
}

EMSCRIPTEN_KEEPALIVE const char* zorv_button_name(int index) {
    return index >= 0 && index < BUTTON_COUNT ? BUTTONS[index].name : "";
}

EMSCRIPTEN_KEEPALIVE std::uint32_t zorv_button_mask(int index) {
    return index >= 0 && index < BUTTON_COUNT ? BUTTONS[index].button : 0;
}

}  // extern "C"
