// ROMs compiled by zorvBuild and played by zorvPlay, on the Game Boy and on the Game Boy Color: what
// the program prints must be what beef prints for the same source and input, or, where beef's tape
// differs from ours (wrapping), the output worked out by hand or by the tests' interpreter from the
// runtime's tape on the model (runtime::tapeSize: 8,192 cells, 32,768 on the colour models).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>

#include "GameBoyModel.h"
#include "RomBuilds.h"
#include "RuntimeInterface.h"
#include "SourceInterpreter.h"
#include "codegen/CodeBanks.h"
#include "rom/DatabaseReader.h"
#include "rom/ProgramWalk.h"

namespace zorv::emulator {
namespace {

NamedSource example(const std::string& name) {
    return {name, readText(std::string(ZORV_EXAMPLES_DIR) + "/" + name)};
}

NamedSource testProgram(const std::string& name) {
    return {name, readText(std::string(ZORV_TEST_PROGRAMS_DIR) + "/" + name)};
}

struct PlayCase {
    std::string name;
    std::vector<NamedSource> sources;
    std::string program;  // --program; empty: the first
    std::string input;
    std::optional<std::string> expected;  // exact output; without it beef's on the selected source
    bool inputFromFile = false;           // --input FILE instead of standard input
    std::string model = "dmg";            // --model
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << c.name << " on " << c.model;
}

std::string allByteValues() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

std::string printableKeys() {
    std::string keys;
    for (int value = 32; value <= 126; ++value) keys += static_cast<char>(value);
    return keys + "\n";
}

std::vector<NamedSource> numberedPrograms(int count) {
    std::vector<NamedSource> sources;
    for (int k = 1; k <= count; ++k) {
        std::string name = std::string("p") + (k < 10 ? "0" : "") + std::to_string(k) + ".bf";
        sources.push_back({name, repeat("+", 64 + k) + ".++++++++++++++++++++++++++++++++++++++++++++++."});
    }
    return sources;
}

// A loop whose '[' is the last instruction of bank 1 (at 16378, 4 bytes): its body starts in
// bank 2, and its ']' jumps back to the bank switch at the end of bank 1.
std::string loopIntoBank2() {
    return oneByteInstructions(16376) + "+." + "[+]" + ".<.";
}

// The same loop skipped: its '[' must jump forward into bank 2.
std::string loopSkippedIntoBank2() {
    return oneByteInstructions(16376) + ">." + "[+]" + "+.";
}

// A loop that runs three times over a body of 16600 instructions across banks 1 and 2 (it stays
// within the tape: beef's tape differs from ours only past 8192 cells; "+-" pairs add length).
std::string loopBodyAcrossBanks() {
    return "+++[" + repeat(">+", 8000) + repeat("+-", 300) + repeat("<", 8000) + "-]" + ">." + repeat(">", 7999) + ".";
}

// 10,000 lines of one letter each, A to Y over and over: 20,000 bytes, far more than the serial
// ring holds, so that the console runs ahead of the link port for the whole program.
std::string manyLines() {
    return ">>>>++++++++++<<++++++++[>++++++++<-]>+<<<" + repeat("+", 20) + "[>" + repeat("+", 20) + "[>" +
           repeat("+", 25) + "[>.>.<+<-]>" + repeat("-", 25) + "<<-]<-]";
}

// With its OP_END, fills bank 1 to exactly 16382 bytes: the next program starts with a bank switch.
std::string bankFiller() {
    return oneByteInstructions(16381);
}

// Cell 30,000 and back: on a tape of 32,768 cells a fresh cell; on the Game Boy's, which wraps, cell
// 30,000 - 3 * 8,192 = 5,424, marked before.
NamedSource walkTo30000() {
    return {"walk.bf", repeat("+", 65) + repeat(">", 5424) + repeat("+", 66) + repeat("<", 5424) + repeat(">", 30000) +
                           "." + repeat("<", 30000) + "."};
}

// Around each 4 KiB boundary of the colour models' tape (a WRAM bank's edge), right to left and back:
// a run of 3 from two cells below to one above, single steps down and up across it, marks on the way;
// then each boundary visited again from above, read back. On the Game Boy's tape the boundaries past
// 8,192 wrap onto it.
NamedSource acrossEveryBankBoundary() {
    std::string source;
    int at = 0;
    for (int k = 1; k <= 7; ++k) {
        int boundary = 4096 * k;
        source += repeat(">", boundary - 2 - at) + repeat("+", k) + ">>>" + repeat("+", 20 + k) + "<+<+>+>";
        at = boundary + 1;
    }
    for (int k = 7; k >= 1; --k) {
        int boundary = 4096 * k;
        source += repeat("<", at - boundary - 1) + ".<.<.<<<.>>.";
        at = boundary - 1;
    }
    return {"boundaries.bf", source};
}

// Input and output with the pointer in bank 4 of the colour models' tape: a line echoed up to its
// newline, then three bytes from cell 0.
NamedSource echoInABankedCell() {
    return {"banked.bf", repeat(">", 20000) + ",----------[++++++++++.,----------]" + repeat("<", 20000) + "+++[.-]"};
}

// What the tests' interpreter prints for `source` (which reads nothing) on the tape of `model`; a
// run that does not end expects what no program prints here.
std::string onTheTape(const NamedSource& source, runtime::Model model) {
    test::SourceRun run = test::runSource(source.text, 10'000'000, model);
    return run.ended ? run.output : "(the interpreter did not end " + source.name + ")";
}

std::vector<PlayCase> playCases(runtime::Model model) {
    const int TAPE_SIZE = runtime::tapeSize(model);
    std::vector<PlayCase> cases = {
        {"example_hello", {example("hello.bf")}, "", "", std::nullopt},
        {"example_echo_typed_lines", {example("echo.bf")}, "", "Hello there\nsecond line\n", std::nullopt},
        {"example_echo_input_file", {example("echo.bf")}, "", "from a file", std::nullopt, true},
        {"example_numbers_scroll_the_screen", {example("numbers.bf")}, "", "", std::nullopt},
        {"example_triangle", {example("triangle.bf")}, "", "", std::nullopt},
        {"example_squares_over_several_banks", {example("squares.bf")}, "", "", std::nullopt},
        {"every_opcode", {testProgram("opcodes.bf")}, "", "AB", std::nullopt},
        {"nested_and_empty_loops", {testProgram("loops.bf")}, "", "", std::nullopt},
        {"clear_loops", {testProgram("clear.bf")}, "", "", std::nullopt},
        {"input_with_newline_then_end", {testProgram("input.bf")}, "", "a\nb", std::nullopt},
        {"input_ends_at_once", {{"once.bf", ",."}}, "", "", std::nullopt},
        {"every_key_of_the_keyboard", {example("echo.bf")}, "", printableKeys(), std::nullopt},
        {"runs_of_255_256_257",
         {{"runs.bf", repeat("+", 255) + "." + repeat("+", 256) + "." + repeat("+", 257) + "." + repeat("-", 255) +
                          "." + repeat("-", 256) + "." + repeat("-", 511) + "." + "[-]+++++++" + repeat(">", 255) +
                          "+++++++++" + repeat("<", 255) + "." + repeat(">", 255) + "." + repeat(">", 256) + "+++." +
                          repeat("<", 256) + "." + repeat("<", 255) + "." + repeat(">", 511) + "."}},
         "",
         "",
         std::nullopt},
        {"all_256_byte_values", {{"bytes.bf", "." + repeat("+.", 255)}}, "", "", allByteValues()},
        {"tape_wraps_at_the_right_end",
         {{"wrap.bf", repeat("+", 65) + repeat(">", TAPE_SIZE) + "." + repeat(">", TAPE_SIZE - 1) + "++." + ">" + "."}},
         "",
         "",
         std::string("A\2A")},
        {"tape_wraps_at_the_left_end",
         {{"wrap.bf", "<" + repeat("+", 66) + "." + ">" + "." + repeat("<", TAPE_SIZE + 1) + "." + repeat("<", 300) +
                          "+++." + repeat(">", 300) + repeat("<", TAPE_SIZE) + "."}},
         "",
         "",
         std::string("B\0B\3B", 5)},
        {"loop_into_the_next_bank", {{"bank.bf", loopIntoBank2()}}, "", "", std::nullopt},
        {"loop_skipped_into_the_next_bank", {{"bank.bf", loopSkippedIntoBank2()}}, "", "", std::nullopt},
        // Not the last program: the runtime tells from the next entry that this one spans banks.
        {"loop_skipped_into_the_next_bank_before_another_program",
         {{"bank.bf", loopSkippedIntoBank2()}, example("hello.bf")},
         "bank.bf",
         "",
         std::nullopt},
        {"output_of_20000_bytes_over_10000_lines", {{"lines.bf", manyLines()}}, "", "", std::nullopt},
        {"loop_body_across_banks", {{"bank.bf", loopBodyAcrossBanks()}}, "", "", std::nullopt},
        {"entry_is_a_bank_switch", {{"filler.bf", bankFiller()}, example("hello.bf")}, "hello.bf", "", std::nullopt},
        {"menu_by_name",
         {example("hello.bf"), example("numbers.bf"), example("triangle.bf")},
         "triangle.bf",
         "",
         std::nullopt},
        {"menu_by_number", {example("hello.bf"), example("numbers.bf"), example("triangle.bf")}, "2", "", std::nullopt},
        {"menu_longer_than_the_screen_by_number", numberedPrograms(24), "23", "", std::nullopt},
        {"menu_longer_than_the_screen_by_name", numberedPrograms(24), "p24.bf", "", std::nullopt},
        // The menu cursor and the program number are 16-bit past entry 255.
        {"menu_entry_past_255", numberedPrograms(300), "290", "", std::nullopt},
        {"walk_to_cell_30000_and_back",
         {walkTo30000()},
         "",
         "",
         std::string(1, 30000 % TAPE_SIZE == 5424 ? 'B' : '\0') + "A"},
        {"across_every_bank_boundary",
         {acrossEveryBankBoundary()},
         "",
         "",
         onTheTape(acrossEveryBankBoundary(), model)},
        // Picked in a menu, the keyboard up with the pointer in a bank of its own.
        {"input_and_output_in_a_banked_cell", {example("hello.bf"), echoInABankedCell()}, "2", "typed\n", std::nullopt},
    };
    for (PlayCase& c : cases) {
        c.model = player::modelRowOf(model).name;
    }
    return cases;
}

std::vector<PlayCase> onEveryModel() {
    std::vector<PlayCase> cases = playCases(runtime::MODEL_DMG);
    std::vector<PlayCase> colour = playCases(runtime::MODEL_CGB);
    cases.insert(cases.end(), colour.begin(), colour.end());
    return cases;
}

// The source the case plays, as zorvPlay picks it.
const NamedSource& selectedSource(const PlayCase& c) {
    for (const NamedSource& source : c.sources) {
        if (source.name == c.program) return source;
    }
    return c.sources.at(c.program.empty() ? 0 : std::stoi(c.program) - 1);
}

// Every case on the Game Boy and on the Game Boy Color, whose runtime runs at double speed, sends
// on the fast serial clock and has the larger tape (zorvPlay's --model).
class PlayCaseTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayCaseTest, OutputMatches) {
    const PlayCase& c = GetParam();
    ScratchDir directory;
    ToolRun build = buildRom(directory.path, "test.gb", c.sources);
    ASSERT_EQ(build.status, 0) << build.out << build.err;

    std::vector<std::string> arguments{"test.gb", "--max-frames", "30000", "--model", c.model};
    if (!c.program.empty()) {
        arguments.insert(arguments.end(), {"--program", c.program});
    }
    if (c.inputFromFile) {
        writeFile(directory.path / "input.txt", c.input);
        arguments.insert(arguments.end(), {"--input", "input.txt"});
    }
    ToolRun play = runTool(directory.path, binPath("zorvPlay"), arguments, c.inputFromFile ? "" : c.input);
    EXPECT_EQ(play.status, 0) << play.err;

    std::string expected;
    if (c.expected) {
        expected = *c.expected;
    } else {
        const NamedSource& source = selectedSource(c);
        ASSERT_EQ(source.text.find('!'), std::string::npos) << "beef would stop reading the program at '!'";
        ToolRun reference = runBeef(directory.path, source.text, c.input);
        ASSERT_EQ(reference.status, 0) << reference.err;
        expected = reference.out;
    }
    EXPECT_EQ(play.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, PlayCaseTest, ::testing::ValuesIn(onEveryModel()),
                         [](const ::testing::TestParamInfo<PlayCase>& info) {
                             return info.param.name + "_on_" + info.param.model;
                         });

// An instruction read back from a built image, with the bank it lies in.
struct Placed {
    std::uint8_t bank;
    Instruction instruction;
    std::string at() const {
        return bankAddress(bank, static_cast<std::uint16_t>(BANK_WINDOW + instruction.offset));
    }
};

// Each program of the image as the runtime would follow it from its entry to its OP_END.
std::vector<std::vector<Placed>> programsOf(const std::string& rom) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(rom.data()), rom.size());
    DatabaseReading reading = readFileDatabase(bytes);
    EXPECT_EQ(describeFault(reading), "");
    std::vector<std::vector<Placed>> programs;
    for (const FileDatabaseEntry& entry : reading.database.entries) {
        std::vector<Placed>& program = programs.emplace_back();
        std::string fault =
            walkProgram(bytes, entry.bank, entry.entryAddress, [&](std::uint8_t bank, const Instruction& in) {
                program.push_back({bank, in});
            });
        EXPECT_EQ(fault, "");
    }
    return programs;
}

// The program's first bank switch, which must exist.
std::size_t firstSwitch(const std::vector<Placed>& program) {
    auto found = std::find_if(program.begin(), program.end(),
                              [](const Placed& p) { return p.instruction.opcode == OP_BANK_SWITCH; });
    EXPECT_NE(found, program.end()) << "the program has no bank switch";
    return static_cast<std::size_t>(found - program.begin());
}

// The bank cases test what they claim only while the compiler lays their code out so.
TEST(BankCases, CodeLiesWhereTheCasesNeedIt) {
    ScratchDir directory;
    auto build = [&](const std::vector<NamedSource>& sources) {
        EXPECT_EQ(buildRom(directory.path, "test.gb", sources).status, 0);
        return programsOf(readText(directory.path / "test.gb"));
    };

    // The second program's entry is the bank switch that closes bank 1.
    std::vector<Placed> second = build({{"filler.bf", bankFiller()}, {"second.bf", "+."}}).at(1);
    EXPECT_EQ(second.front().at(), "1:7FFE");
    EXPECT_EQ(second.front().instruction.opcode, OP_BANK_SWITCH);
    EXPECT_EQ(second.front().instruction.targetBank, 2);
    EXPECT_EQ(second.at(1).at(), "2:4000");

    for (const std::string& source : {loopIntoBank2(), loopSkippedIntoBank2()}) {
        std::vector<Placed> program = build({{"bank.bf", source}}).at(0);
        std::size_t bankSwitch = firstSwitch(program);
        ASSERT_GT(bankSwitch, 0u);
        EXPECT_EQ(program[bankSwitch].at(), "1:7FFE");
        const Placed& last = program[bankSwitch - 1];  // the last instruction of bank 1
        EXPECT_EQ(last.instruction.opcode, OP_LOOP_BEGIN) << last.at();
        EXPECT_EQ(last.instruction.targetBank, 2);
    }

    // The loop's body crosses into bank 2, where the loop and the program end.
    std::vector<Placed> across = build({{"bank.bf", loopBodyAcrossBanks()}}).at(0);
    EXPECT_EQ(across[firstSwitch(across)].at(), "1:7FFE");
    auto loop = std::find_if(across.begin(), across.end(),
                             [](const Placed& p) { return p.instruction.opcode == OP_LOOP_BEGIN; });
    ASSERT_NE(loop, across.end());
    EXPECT_EQ(loop->bank, 1);
    EXPECT_EQ(loop->instruction.targetBank, 2);
    EXPECT_EQ(across.back().bank, 2);

    std::vector<Placed> squares = build({example("squares.bf")}).at(0);
    EXPECT_EQ(squares[firstSwitch(squares)].at(), "1:7FFE") << "squares.bf should fill more than one bank";
}

}  // namespace
}  // namespace zorv::emulator
