#include "codegen/Translate.h"

#include "driver/Messages.h"
#include "source/SourceCheck.h"

namespace zorv {
namespace {

struct RunForms {
    std::uint8_t single;
    std::uint8_t folded;
};

// The single and folded opcode of a run command; false for any other byte.
bool runFormsOf(std::uint8_t command, RunForms& forms) {
    switch (command) {
        case '>': forms = {OP_RIGHT, OP_RIGHT_N}; return true;
        case '<': forms = {OP_LEFT, OP_LEFT_N}; return true;
        case '+': forms = {OP_INC, OP_INC_N}; return true;
        case '-': forms = {OP_DEC, OP_DEC_N}; return true;
        default: return false;
    }
}

// The opcode of a command that never folds; false for any other byte.
bool singleOpcodeOf(std::uint8_t command, std::uint8_t& opcode) {
    switch (command) {
        case '.': opcode = OP_OUTPUT; return true;
        case ',': opcode = OP_INPUT; return true;
        case '[': opcode = OP_LOOP_BEGIN; return true;
        case ']': opcode = OP_LOOP_END; return true;
        case CLEAR_MARKER: opcode = OP_CLEAR; return true;
        default: return false;
    }
}

}  // namespace

bool translate(CodeImage& image, const ByteBuffer& source) {
    const std::uint8_t* bytes = getData(source);
    std::size_t index = 0;
    for (;;) {
        std::uint8_t byte = bytes[index];
        RunForms forms{};
        std::uint8_t opcode = 0;
        if (byte == 0) {
            return emit(image, OP_END, 1);
        }
        if (runFormsOf(byte, forms)) {
            // Count the run; the 255th command closes it at once, without looking further.
            int count = 1;
            ++index;
            while (count < MAX_RUN && bytes[index] == byte) {
                ++count;
                ++index;
            }
            bool placed = count == 1 ? emit(image, forms.single, 1)
                                     : emit(image, forms.folded, static_cast<std::uint8_t>(count));
            if (!placed) {
                return false;
            }
            continue;
        }
        if (singleOpcodeOf(byte, opcode)) {
            if (!emit(image, opcode, 1)) {
                return false;
            }
        } else if (byte != CLEAR_FILLER) {
            printMessage(MSG_INVALID_OPCODE, unsigned{byte});
        }
        ++index;
    }
}

}  // namespace zorv
