// How the fuzz targets report a property that does not hold: the message on standard error, then
// abort(), so that libFuzzer keeps the input as a crash and the regression runner stops on it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zorv::fuzz {

// The input being run, set by the regression runner so that a failure names its file.
inline std::string& currentInputName() {
    static std::string name;
    return name;
}

[[noreturn]] inline void failProperty(const std::string& what) {
    std::fprintf(stderr, "property failed: %s\n", what.c_str());
    if (!currentInputName().empty()) {
        std::fprintf(stderr, "input: %s\n", currentInputName().c_str());
    }
    std::fflush(stderr);
    std::abort();
}

inline void require(bool holds, const char* what) {
    if (!holds) failProperty(what);
}

}  // namespace zorv::fuzz
