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

// Writes the image where it is to be fixed and returns that path: a temporary beside the output,
// which replaces it only once complete; or, for an output that is no regular file (a device), the
// output itself.
std::string writeImage(const std::string& outputPath, FileReplacement& replacement, const ByteBuffer& head,
                       FileDatabase& database, const CodeImage& image) {
    switch (openReplacement(outputPath, replacement)) {
        case ReplacementOpen::CannotCreate:
            fail(MSG_OUTPUT_OPEN, outputPath);
        case ReplacementOpen::InPlace:
            switch (writeRomImage(outputPath.c_str(), head, database, image)) {
                case WriteResult::CannotCreate:
                    fail(MSG_OUTPUT_OPEN, outputPath);
                case WriteResult::CannotWrite:
                    fail(MSG_OUTPUT_WRITE, outputPath);
                case WriteResult::Written:
                    return outputPath;
            }
        case ReplacementOpen::Opened:
            break;
    }
    bool written = writeRomImageTo(replacement.stream, head, database, image);
    // Closed first: the close reports the last buffered write.
    if (!closeReplacement(replacement) || !written) {
        failDiscarding(replacement, MSG_OUTPUT_WRITE, outputPath);
    }
    return replacement.temporary;
}

// Loads, checks and translates one input, recording its entry just before its first instruction.
void compileInput(const std::string& input, CodeImage& image, FileDatabase& database) {
    ByteBuffer source;
    int loaded = loadFiltered(source, input.c_str(), isCommandChar);
    if (loaded == LOAD_CANNOT_OPEN) {
        fail(MSG_INPUT_OPEN, input);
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
    std::string imagePath = writeImage(outputPath, replacement, head, database, image);
    printMessage(MSG_OK);

    printMessage(PROGRESS_FIXING);
    // The progress text must stand ahead of anything the fixer prints on the shared console.
    std::fflush(stdout);
    FixerOutcome fixed = runHeaderFixer(imagePath, image.banks.size());
    if (fixed == FixerOutcome::Interrupted) {
        discardReplacement(replacement);
        fail(MSG_FIXER);
    }
    // A fixer that failed has left the image complete as written, and it takes the output's place
    // all the same; the rename comes last, so that of builds into one output at once, each
    // leaves a whole image.
    if (!replacement.temporary.empty() && !commitReplacement(replacement)) {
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
