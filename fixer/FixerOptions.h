// The fixer's command line: RGBFIX.EXE [-q] [-p] [-v] [-bHH] FILE, switches in any order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv::fixer {

struct FixerOptions {
    bool quiet = false;      // -q: print nothing on success
    bool pad = false;        // -p: pad with zeros to the smallest valid ROM size
    bool fixHeader = false;  // -v: logo, ROM size code, header and global checksums
    std::optional<std::uint8_t> cartridgeType;  // -bHH
    std::string path;
};

struct ParsedOptions {
    FixerOptions options;
    std::string error;  // empty when the command line is good
};

// `arguments` excludes the program name. Every argument before the last must be a switch; the last
// is the file, and it may not begin with '-'.
ParsedOptions parseOptions(const std::vector<std::string>& arguments);

}  // namespace zorv::fixer
