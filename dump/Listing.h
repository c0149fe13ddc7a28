// The database and the programs' bytecode as zorvDump lists them: one program a line in the
// table, one instruction a line in a listing, each at bank:address as the runtime sees it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "RomDatabase.h"
#include "codegen/Bytecode.h"

namespace zorv::dump {

// "programs", then "  1  1:4000  hello.bf" for each program, each line ending in a newline.
std::string programTable(const tools::RomDatabase& database);

// "  1:4002  12 40 0E 01  OP_LOOP_BEGIN -> 1:400E (partner 1:400A)": the address, the bytes as the
// image holds them, the instruction; for a loop, the address it jumps to (just past its partner)
// and the partner's own.
std::string instructionLine(std::span<const std::uint8_t> image, std::uint8_t bank, const Instruction& instruction);

// The number of the first program before program `number` (1-based) that starts at the same
// bank:address, whose code is therefore the same; 0 when there is none.
int sameStartAs(const tools::RomDatabase& database, int number);

// Writes, in place of a second listing of the same code, "program 5 'b.bf' at 1:4000: the same
// code as program `earlier`".
void listSameCode(const tools::RomDatabase& database, int number, int earlier, std::FILE* out);

// For each byte of the image, the number of the program whose listing showed an instruction
// starting there first (0: none yet); empty when nothing is noted.
using ListedCode = std::vector<std::uint16_t>;

// Writes the listing of program `number` (1-based): "program 2 'cross.bf' at 1:7FFE", then its
// instructions up to its OP_END. Returns an empty string, or what stopped the listing early.
// Instructions are noted in `listed`, when it holds the image's size; the listing stops at one an
// earlier listing showed, with "  1:4005  the same code as program 1 from here on": from any
// instruction on, the code is the same, so that the listings together show each byte once.
std::string listProgram(const std::vector<std::uint8_t>& image, const tools::RomDatabase& database, int number,
                        std::FILE* out, ListedCode& listed);

}  // namespace zorv::dump
