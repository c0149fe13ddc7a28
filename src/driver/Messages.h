// Every text that zorvBuild prints, and how it is printed. All of it goes to standard output, or to
// standard error when the ROM itself is written to standard output.
#pragma once

#include <cstdio>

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
    MSG_INPUT_TOO_LONG,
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

// Where the texts go from now on: standard output, or standard error when the output file is
// standard output, which the ROM's bytes are for.
void sendMessagesTo(std::FILE* stream);

// Writes out what is buffered; false when anything printed so far did not arrive (a full disk, a
// closed pipe).
bool messagesArrived();

}  // namespace zorv
