#include "platform/Wildcards.h"

#include <glob.h>

#include <cstring>

namespace zorv {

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
        if (glob(argument, GLOB_NOCHECK, nullptr, &matches) == 0) {
            for (std::size_t m = 0; m < matches.gl_pathc; ++m) {
                expanded.emplace_back(matches.gl_pathv[m]);
            }
        } else {
            expanded.emplace_back(argument);
        }
        globfree(&matches);
    }
    return expanded;
}

}  // namespace zorv
