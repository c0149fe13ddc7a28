#include "driver/Messages.h"

#include <cstdio>
#include <cstdlib>

namespace zorv {
namespace {

// In the order of the stages that can print them.
constexpr Message MESSAGES[] = {
    {MSG_USAGE,
     "\nI/O Error: Invalid arguments\n\t\t\t\tCorrect usage is: zorvBuild outputFile inputFile1 inputFile2 ...\n",
     Printed::Line},
    {MSG_BANNER, "zorvConvert R1\nBrainfuck to Game Boy ROM compiler\n", Printed::Line},
    {MSG_OUTPUT_IS_INPUT, "\nI/O Error: Output file %s is also an input file.\n\n", Printed::Formatted},
    {MSG_OUTPUT_NOT_ROM, "\nI/O Error: Output file %s exists and is not a Game Boy ROM image.\n\n", Printed::Formatted},
    {MSG_HEAD_OPEN, "\nI/O Error: Failed to open file head.gb.bin\n", Printed::Line},
    {MSG_HEAD_SIZE, "\nI/O Error: head.gb.bin is invalid size.\n", Printed::Line},
    {MSG_ALLOCATION, "Failed to allocate memory.", Printed::Formatted},
    {MSG_INPUT_OPEN, "\nI/O Error: Failed to open file %s\n\n", Printed::Formatted},
    {MSG_INPUT_READ, "\nI/O Error: Failed to read file %s\n\n", Printed::Formatted},
    {MSG_INPUT_TOO_LONG, "\nI/O Error: Input file %s is longer than %lu bytes.\n\n", Printed::Formatted},
    {MSG_MISMATCHED_BRACKETS, "\nParse error (file %s): Mis-matched brackets.\n\n", Printed::Formatted},
    {MSG_BRACKETS_LEFT_OPEN, "\nParse error (file %s): You need %lu more ] to break even.\n\n", Printed::Formatted},
    {MSG_INVALID_OPCODE, "\nParse error: Invalid opcode %u\n", Printed::Formatted},
    {MSG_TOO_MANY_BANKS, "\nError: compiled code needs more than 255 ROM banks.\n", Printed::Line},
    {MSG_DATABASE_LIMIT,
     "\nError: file database has exceeded maximum limit. Please shorten file names or reduce amount of files.\n",
     Printed::Line},
    {MSG_OUTPUT_OPEN, "\nFailed to open file %s for writing.\n\n", Printed::Formatted},
    {MSG_OUTPUT_WRITE, "\nFailed to write file %s.\n\n", Printed::Formatted},
    {MSG_FIXER, "\nError: Failed to fix with RGFIX.\n", Printed::Line},
    {PROGRESS_PARSING, "Parsing..\t\t\t", Printed::Formatted},
    {PROGRESS_JUMPS, "Pre-calculating jumps..\t\t", Printed::Formatted},
    {PROGRESS_BUILDING, "Building ROM..\t\t\t", Printed::Formatted},
    {PROGRESS_FIXING, "Fixing ROM with RGBFIX..\t", Printed::Formatted},
    {MSG_OK, "OK", Printed::Line},
    {MSG_COMPLETED, "\nProcess completed.\n", Printed::Line},
};

// The array takes its length from its rows, so a missing or extra row stops the build here, and
// the loop below stays within bounds.
static_assert(sizeof(MESSAGES) / sizeof(MESSAGES[0]) == MESSAGE_COUNT, "one text per message");

// Compares each row's id with its index. With the first two rows swapped, MESSAGES[0].id would be
// 1 and the result false.
constexpr bool tableFollowsIds() {
    for (int i = 0; i < MESSAGE_COUNT; ++i) {
        if (MESSAGES[i].id != i) {
            return false;
        }
    }
    return true;
}
static_assert(tableFollowsIds(), "the table is indexed by MessageId");

// Standard output, or standard error once the ROM's bytes are to go to standard output.
std::FILE* messageStream = stdout;

// A text without arguments is written as it stands: it is never read as a format.
template <typename... Arguments>
void print(MessageId id, Arguments... arguments) {
    const Message& message = messageFor(id);
    if (message.printed == Printed::Line) {
        std::fputs(message.text, messageStream);
        std::fputc('\n', messageStream);
    } else if constexpr (sizeof...(Arguments) == 0) {
        std::fputs(message.text, messageStream);
    } else {
        std::fprintf(messageStream, message.text, arguments...);
    }
}

}  // namespace

// Indexes without a range check, so MESSAGE_COUNT is not a valid id here.
const Message& messageFor(MessageId id) {
    return MESSAGES[id];
}

void printMessage(MessageId id) {
    print(id);
}

void printMessage(MessageId id, const char* name) {
    print(id, name);
}

void printMessage(MessageId id, const char* name, unsigned long count) {
    print(id, name, count);
}

void printMessage(MessageId id, unsigned value) {
    print(id, value);
}

void failAllocation() {
    printMessage(MSG_ALLOCATION);
    std::fflush(messageStream);
    std::exit(1);
}

void sendMessagesTo(std::FILE* stream) {
    std::fflush(messageStream);
    messageStream = stream;
}

bool messagesArrived() {
    return std::fflush(messageStream) == 0 && std::ferror(messageStream) == 0;
}

}  // namespace zorv
