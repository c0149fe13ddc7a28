// Every text that zorvBuild prints, and how it is printed. All of it goes to standard output.
#pragma once

namespace zorv {

enum MessageId {
    MSG_USAGE,
    MSG_BANNER,
    MSG_OUTPUT_IS_INPUT,
    MSG_OUTPUT_NOT_ROM,
    MSG_HEAD_OPEN,
    MSG_HEAD_SIZE,
    MSG_ALLOCATION,
    MSG_INPUT_OPEN,
    MSG_INPUT_READ,
    MSG_MISMATCHED_BRACKETS,
    MSG_BRACKETS_LEFT_OPEN,
    MSG_INVALID_OPCODE,
    MSG_TOO_MANY_BANKS,
    MSG_DATABASE_LIMIT,
    MSG_OUTPUT_OPEN,
    MSG_OUTPUT_WRITE,
    MSG_FIXER,
    PROGRESS_PARSING,
    PROGRESS_JUMPS,
    PROGRESS_BUILDING,
    PROGRESS_FIXING,
    MSG_OK,
    MSG_COMPLETED,
    MESSAGE_COUNT
};

enum class Printed {
    Line,       // the text, then one line end
    Formatted,  // exactly the text with its placeholders filled, no line end added
};

struct Message {
    MessageId id;
    const char* text;
    Printed printed;
};

const Message& messageFor(MessageId id);

// Prints the message in its own way. A formatted message's placeholders are filled from the
// arguments, one overload for each shape of placeholders in the table: "%s" a file name, "%s" and
// "%lu" a file name and a count, "%u" a byte value.
void printMessage(MessageId id);
void printMessage(MessageId id, const char* name);
void printMessage(MessageId id, const char* name, unsigned long count);
void printMessage(MessageId id, unsigned value);

// Reports that the block for a file's bytes could not be allocated and ends the process.
[[noreturn]] void failAllocation();

}  // namespace zorv
