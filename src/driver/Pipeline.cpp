#include "driver/Pipeline.h"

#include <cstdio>
#include <cstdlib>

#include "codegen/LoopJumps.h"
#include "driver/CompileSource.h"
#include "driver/HeaderFixer.h"
#include "driver/Messages.h"
#include "platform/FileReplacement.h"
#include "rom/RomImage.h"
#include "source/SourceCheck.h"

namespace zorv {
namespace {

[[noreturn]] void fail(MessageId id, const std::string& argument) {
    printMessage(id, argument.c_str());
    std::exit(1);
}

[[noreturn]] void fail(MessageId id) {
    printMessage(id);
    std::exit(1);
}

// Removes the temporary image before the process ends on a failure.
[[noreturn]] void failDiscarding(FileReplacement& replacement, MessageId id, const std::string& argument) {
    discardReplacement(replacement);
    fail(id, argument);
}

// Writes the image into a temporary, where it is fixed before it takes the output's place.
void writeImage(const std::string& outputPath, FileReplacement& replacement, const ByteBuffer& head,
                FileDatabase& database, const CodeImage& image) {
    if (openReplacement(outputPath, replacement) != ReplacementOpen::Opened) {
        fail(MSG_OUTPUT_OPEN, outputPath);
    }
    bool written = writeRomImageTo(replacement.stream, head, database, image);
    // Closed first: the close reports the last buffered write.
    if (!closeReplacement(replacement) || !written) {
        failDiscarding(replacement, MSG_OUTPUT_WRITE, outputPath);
    }
}

// Loads, checks and translates one input, recording its entry just before its first instruction.
void compileInput(const std::string& input, CodeImage& image, FileDatabase& database) {
    ByteBuffer source;
    int loaded = loadFiltered(source, input.c_str(), isCommandChar);
    if (loaded == LOAD_CANNOT_OPEN) {
        fail(MSG_INPUT_OPEN, input);
    }
    if (loaded == LOAD_TOO_LONG) {
        printMessage(MSG_INPUT_TOO_LONG, input.c_str(), static_cast<unsigned long>(MAX_STREAM_SIZE));
        std::exit(1);
    }
    if (loaded != LOAD_OK) {
        fail(MSG_INPUT_READ, input);
    }
    checkBrackets(source, input.c_str());
    if (!compileCheckedSource(source, input.c_str(), image, database)) {
        fail(MSG_TOO_MANY_BANKS);
    }
}

}  // namespace

int runPipeline(const std::string& outputPath, const std::vector<std::string>& inputs, const ByteBuffer& head) {
    CodeImage image = makeCodeImage();
    printMessage(PROGRESS_PARSING);
    FileDatabase database;
    for (const std::string& input : inputs) {
        compileInput(input, image, database);
    }
    if (database.totalSize > DATABASE_SIZE) {
        fail(MSG_DATABASE_LIMIT);
    }
    printMessage(MSG_OK);

    printMessage(PROGRESS_JUMPS);
    resolveJumps(image);
    printMessage(MSG_OK);

    printMessage(PROGRESS_BUILDING);
    FileReplacement replacement;
    writeImage(outputPath, replacement, head, database, image);
    printMessage(MSG_OK);

    printMessage(PROGRESS_FIXING);
    // The progress text must stand ahead of anything the fixer prints on the shared console. What
    // did not arrive (a full disk, a closed pipe) ends the run with the old output kept.
    if (!messagesArrived()) {
        discardReplacement(replacement);
        std::exit(1);
    }
    FixerOutcome fixed = runHeaderFixer(replacement.path, image.banks.size(), replacement.fixerFolder);
    if (fixed == FixerOutcome::Interrupted) {
        discardReplacement(replacement);
        fail(MSG_FIXER);
    }
    // A fixer that failed has left the image complete as written, and it takes the output's place
    // all the same; the rename comes last, so that of builds into one output at once, each
    // leaves a whole image.
    if (!commitReplacement(replacement)) {
        failDiscarding(replacement, MSG_OUTPUT_WRITE, outputPath);
    }
    if (fixed == FixerOutcome::Failed) {
        fail(MSG_FIXER);
    }
    printMessage(MSG_OK);

    printMessage(MSG_COMPLETED);
    return 0;
}

}  // namespace zorv
