// What replacing a file does the same way on every platform: the temporary's name, its path for
// the fixer, its stream.
#include "platform/FileReplacement.h"

namespace zorv {

std::string temporaryName(std::uint64_t seed, unsigned attempt) {
    // splitmix64's finaliser: every bit of the seed and the attempt reaches the eight digits.
    std::uint64_t mix = seed + (attempt + 1) * 0x9E3779B97F4A7C15u;
    mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9u;
    mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBu;
    mix ^= mix >> 31;
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(mix ^ (mix >> 32)));
    return std::string(".zorvBuild-") + tag + ".tmp";
}

void setFixerPath(FileReplacement& replacement, const std::string& folder, std::size_t longest) {
    // The system refuses a path of `longest` bytes or more, so the fixer then works from the folder.
    if (folder.size() + replacement.name.size() >= longest) {
        replacement.fixerFolder = folder;
        replacement.path = replacement.name;
    } else {
        replacement.fixerFolder.clear();
        replacement.path = folder + replacement.name;
    }
}

bool closeReplacement(FileReplacement& replacement) {
    if (replacement.stream == nullptr) return false;
    bool written = std::ferror(replacement.stream) == 0;
    written = std::fclose(replacement.stream) == 0 && written;
    replacement.stream = nullptr;
    return written;
}

}  // namespace zorv
