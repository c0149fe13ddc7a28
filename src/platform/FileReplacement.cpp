// What replacing a file does the same way on every platform: the temporary's stream.
#include "platform/FileReplacement.h"

namespace zorv {

std::string temporaryName(const std::string& folder, std::uint64_t seed, unsigned attempt) {
    // splitmix64's finaliser: every bit of the seed and the attempt reaches the eight digits.
    std::uint64_t mix = seed + (attempt + 1) * 0x9E3779B97F4A7C15u;
    mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9u;
    mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBu;
    mix ^= mix >> 31;
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(mix ^ (mix >> 32)));
    return folder + ".zorvBuild-" + tag + ".tmp";
}

bool closeReplacement(FileReplacement& replacement) {
    if (replacement.stream == nullptr) return false;
    bool written = std::ferror(replacement.stream) == 0;
    written = std::fclose(replacement.stream) == 0 && written;
    replacement.stream = nullptr;
    return written;
}

void discardReplacement(FileReplacement& replacement) {
    if (replacement.stream != nullptr) {
        std::fclose(replacement.stream);
        replacement.stream = nullptr;
    }
    if (replacement.temporary.empty()) return;
    removeTemporary(replacement.temporary);
    replacement.temporary.clear();
}

}  // namespace zorv
