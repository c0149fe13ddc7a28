#include "driver/HeaderFixer.h"

#include "platform/Process.h"

namespace zorv {

namespace {

const char* cartridgeTypeSwitch(std::size_t bankCount) {
    if (bankCount == 1) return "-b00";
    return bankCount <= MBC3_MAX_CODE_BANKS ? "-b11" : "-b19";
}

}  // namespace

std::vector<std::string> headerFixerArguments(const std::string& imagePath, std::size_t bankCount) {
    // The fixer would read a path that begins with "-" as a switch; "./" names the same file.
    std::string path = imagePath.starts_with('-') ? "./" + imagePath : imagePath;
    return {"-q", "-p", "-v", cartridgeTypeSwitch(bankCount), path};
}

FixerOutcome runHeaderFixer(const std::string& imagePath, std::size_t bankCount, const std::string& folder) {
    ProcessResult result = runProgram("RGBFIX.EXE", headerFixerArguments(imagePath, bankCount), folder);
    if (result.started && result.exitStatus < 0) return FixerOutcome::Interrupted;
    return result.started && result.exitStatus == 0 ? FixerOutcome::Fixed : FixerOutcome::Failed;
}

}  // namespace zorv
