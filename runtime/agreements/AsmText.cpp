/*
 * Builds lines of assembler source as plain strings, so what a caller passes decides everything
 * the generated text holds.
 */
#include "AsmText.h"

#include <cstdio>

namespace zorv::agreements {

void constant(std::string& text, const std::string& name, unsigned value, int digits, const std::string& meaning) {
    // The meaning is appended outside this buffer, so a long one is never cut; only the padded
    // name and value must fit.
    char buffer[80];
    if (digits == DECIMAL) {
        std::snprintf(buffer, sizeof buffer, "%-22s = %u", name.c_str(), value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%-22s = 0x%0*X", name.c_str(), digits, value);
    }
    text += buffer;
    text += meaning.empty() ? "\n" : "  ; " + meaning + "\n";
}

std::string byteLine(const std::vector<std::string>& values) {
    std::string line = "\t.db ";
    for (std::size_t i = 0; i < values.size(); ++i) {
        line += (i == 0 ? "" : ",") + values[i];
    }
    return line + "\n";
}

}  // namespace zorv::agreements
