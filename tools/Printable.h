// Bytes of the image shown as text: names and the title may hold any byte, and a listing or a
// message stays one line per item and readable on any terminal (no escape sequence reaches it).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zorv::tools {

// The bytes 32..126 as they are (a backslash doubled), every other byte as \xHH.
inline std::string printable(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            text += "\\\\";
        } else if (byte >= 32 && byte <= 126) {
            text += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned{byte});
            text += escaped;
        }
    }
    return text;
}

}  // namespace zorv::tools
