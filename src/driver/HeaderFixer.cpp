#include "driver/HeaderFixer.h"

#include "platform/Process.h"

namespace zorv {

std::vector<std::string> headerFixerArguments(const std::string& outputPath, std::size_t bankCount) {
    // The fixer would read a path that begins with "-" as a switch; "./" names the same file.
    std::string path = outputPath.starts_with('-') ? "./" + outputPath : outputPath;
    return {"-q", "-p", "-v", bankCount == 1 ? "-b00" : "-b11", path};
}

bool runHeaderFixer(const std::string& outputPath, std::size_t bankCount) {
    ProcessResult result = runProgram("RGBFIX.EXE", headerFixerArguments(outputPath, bankCount));
    return result.started && result.exitStatus == 0;
}

}  // namespace zorv
