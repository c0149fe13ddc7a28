// Runs a built executable in a scratch directory and keeps what it printed.
#pragma once

#include <string>
#include <vector>

namespace zorv::cli {

struct Transcript {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when a signal ended it
};

// Runs `program` with `arguments` in `directory`, with PATH set to `path` and standard input
// from /dev/null.
Transcript runIn(const std::string& directory, const std::string& program,
                 const std::vector<std::string>& arguments, const std::string& path);

}  // namespace zorv::cli
