// What the generated files share: assembler constants and byte lines, and the generated files
// themselves, each one text written whole.
#pragma once

#include <string>
#include <vector>

namespace zorv::agreements {

constexpr int DECIMAL = 0;

// NAME = value, in `digits` hex digits or in DECIMAL, and the meaning as a comment when given.
void constant(std::string& text, const std::string& name, unsigned value, int digits, const std::string& meaning);

// A .db line of the values, each a number or an assembler symbol.
std::string byteLine(const std::vector<std::string>& values);

// The generated files: name in the output folder, and text.
struct GeneratedFile {
    std::string name;
    std::string text;
};

GeneratedFile interfaceFile();  // runtime_interface.inc
GeneratedFile keyboardFile();   // keyboard_layout.inc
GeneratedFile compilerFile();   // compiler_constants.inc
GeneratedFile pageModule();     // agreements.js
GeneratedFile headSizeFile();   // head_size.cmake

// Empty when the Intel hex `ihx` puts every byte below `limit` and no two records on one address;
// otherwise what is wrong.
std::string headLayoutProblem(const std::string& ihx, unsigned limit);

}  // namespace zorv::agreements
