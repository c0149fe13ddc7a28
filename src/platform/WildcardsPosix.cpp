#include <glob.h>

#include <algorithm>
#include <cstring>

#include "platform/Wildcards.h"

namespace zorv {
namespace {

unsigned char asCapital(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// The order in which Windows hands over the matches (NTFS, and Wine, list a folder by names
// compared as capitals), so that one command builds the same ROM on both; names that differ only
// in case, which only POSIX can hold side by side, go by their bytes.
bool listedBefore(const std::string& a, const std::string& b) {
    auto folded = [](char x, char y) { return asCapital(x) < asCapital(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
    return a < b;
}

}  // namespace

std::vector<std::string> expandWildcards(int argc, char** argv) {
    std::vector<std::string> expanded;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // The shell normally expands patterns; one that reaches us was quoted or came from a
        // caller that passes arguments as they are, which is what the start-up expansion is for.
        if (std::strpbrk(argument, "*?") == nullptr) {
            expanded.emplace_back(argument);
            continue;
        }
        glob_t matches{};
        if (glob(argument, GLOB_NOCHECK | GLOB_NOSORT, nullptr, &matches) == 0) {
            std::vector<std::string> names(matches.gl_pathv, matches.gl_pathv + matches.gl_pathc);
            std::sort(names.begin(), names.end(), listedBefore);
            expanded.insert(expanded.end(), names.begin(), names.end());
        } else {
            expanded.emplace_back(argument);
        }
        globfree(&matches);
    }
    return expanded;
}

}  // namespace zorv
