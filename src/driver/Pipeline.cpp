#include "driver/Pipeline.h"

#include <cstdio>
#include <cstdlib>

#include "codegen/LoopJumps.h"
#include "driver/CompileSource.h"
#include "driver/HeaderFixer.h"
#include "driver/Messages.h"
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
    switch (writeRomImage(outputPath.c_str(), head, database, image)) {
        case WriteResult::CannotCreate:
            fail(MSG_OUTPUT_OPEN, outputPath);
        case WriteResult::CannotWrite:
            fail(MSG_OUTPUT_WRITE, outputPath);
        case WriteResult::Written:
            break;
    }
    printMessage(MSG_OK);

    printMessage(PROGRESS_FIXING);
    // The progress text must stand ahead of anything the fixer prints on the shared console.
    std::fflush(stdout);
    if (!runHeaderFixer(outputPath, image.banks.size())) {
        fail(MSG_FIXER);
    }
    printMessage(MSG_OK);

    printMessage(MSG_COMPLETED);
    return 0;
}

}  // namespace zorv
