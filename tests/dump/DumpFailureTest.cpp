// zorvDump's failures: status 2 and one message on standard error for a bad command line, file or
// ROM, after what could be listed; status 4 for a listing that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "ClosedPipe.h"
#include "DumpRoms.h"
#include "rom/DatabaseReader.h"
#include "rom/ProgramWalk.h"

namespace zorv::dump {
namespace {

using test::Bytes;

const std::string USAGE = "usage: zorvDump ROM [--program NAME|NUMBER]\n";

// The image offset of the first instruction `opcode` of program `number` (1-based), found by
// following the program as the runtime would.
std::size_t offsetOfFirst(const Bytes& rom, int number, std::uint8_t opcode) {
    DatabaseReading reading = readFileDatabase(rom);
    const FileDatabaseEntry& entry = reading.database.entries.at(static_cast<std::size_t>(number - 1));
    std::size_t found = 0;
    walkProgram(rom, entry.bank, entry.entryAddress, [&](std::uint8_t bank, const Instruction& instruction) {
        if (found == 0 && instruction.opcode == opcode) {
            found = imageOffset(bank, static_cast<std::uint16_t>(BANK_WINDOW + instruction.offset));
        }
    });
    EXPECT_NE(found, 0u) << "program " << number << " has no opcode " << int{opcode};
    return found;
}

class DumpFailures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory = new test::ScratchDir;
        const std::filesystem::path& path = directory->path;
        buildStandInRom(path, "test.gb", CROSSING);
        Bytes rom = test::readFile(path / "test.gb");
        // Each copy breaks one thing, found by the shared reader rather than at hand-counted offsets.
        auto variant = [&](const std::string& name, std::size_t at, Bytes bytes) {
            Bytes changed = rom;
            std::copy(bytes.begin(), bytes.end(), changed.begin() + static_cast<std::ptrdiff_t>(at));
            test::writeFile(path / name, std::string(changed.begin(), changed.end()));
        };
        variant("badbyte.gb", offsetOfFirst(rom, 1, OP_RIGHT), {0xFF});
        variant("loopout.gb", offsetOfFirst(rom, 2, OP_LOOP_BEGIN) + 3, {9});
        variant("switchout.gb", offsetOfFirst(rom, 2, OP_BANK_SWITCH) + 1, {7});
        variant("noswitch.gb", offsetOfFirst(rom, 2, OP_BANK_SWITCH), {OP_RIGHT, OP_RIGHT});
        test::writeFile(path / "text.gb", std::string(40000, 'x'));
        std::filesystem::create_directory(path / "roms");
    }
    static void TearDownTestSuite() {
        delete directory;
    }
    static test::ScratchDir* directory;
};

test::ScratchDir* DumpFailures::directory = nullptr;

std::string lastLine(const std::string& text) {
    std::size_t end = text.empty() ? 0 : text.size() - 1;
    std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

TEST_F(DumpFailures, StatusAndMessage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;     // the whole of standard error
        std::string listedTo;  // the last line listed; empty: nothing on standard output
    };
    // clang-format off: one case a line reads better than one field a line
    const Case cases[] = {
        {{}, "zorvDump: no ROM given\n" + USAGE, ""},
        {{"test.gb", "--all"}, "zorvDump: unknown option '--all'\n" + USAGE, ""},
        {{"test.gb", "other.gb"}, "zorvDump: more than one ROM given ('test.gb', 'other.gb')\n" + USAGE, ""},
        {{"test.gb", "--program"}, "zorvDump: --program needs a value\n" + USAGE, ""},
        {{"test.gb", "--program", ""}, "zorvDump: --program needs a name or a number\n" + USAGE, ""},
        // The ROM file's refusals are RomFileTest's table: one shows that they reach the run.
        {{"roms"}, "zorvDump: 'roms' is not a ROM file (it is a directory)\n", ""},
        {{"text.gb"}, "zorvDump: 'text.gb' is not a zorv image (no ZORV title, or shorter than two banks)\n", ""},
        {{"test.gb", "--program", "3"},
         "zorvDump: the ROM has no program '3' (it holds 1 'filler.bf', 2 'cross.bf')\n",
         ""},
        {{"test.gb", "--program", "cross"},
         "zorvDump: the ROM has no program 'cross' (it holds 1 'filler.bf', 2 'cross.bf')\n",
         ""},
        {{"badbyte.gb"},
         "zorvDump: program 1 'filler.bf': the byte 0xFF at 1:4001 is not an opcode\n",
         "  1:4000  08           OP_INC"},
        {{"loopout.gb", "--program", "2"},
         "zorvDump: program 2 'cross.bf': the OP_LOOP_BEGIN at 1:7FFA jumps to 9:4009, outside the image's code "
         "banks (banks 1 to 3)\n",
         "  1:7FFA  12 40 09 09  OP_LOOP_BEGIN -> 9:4009 (partner 9:4005)"},
        {{"switchout.gb", "--program", "cross.bf"},
         "zorvDump: program 2 'cross.bf': the OP_BANK_SWITCH at 1:7FFE leads to bank 7, outside the image's code "
         "banks (banks 1 to 3)\n",
         "  1:7FFE  4C 07        OP_BANK_SWITCH -> 7"},
        {{"noswitch.gb", "--program", "2"},
         "zorvDump: program 2 'cross.bf': it runs past the end of bank 1 without a bank switch\n",
         "  1:7FFF  00           OP_RIGHT"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ToolRun run = dump(directory->path, c.arguments);
        std::string what = c.arguments.empty() ? "(no arguments)" : c.arguments[0] + "...";
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_EQ(run.err, c.error) << what;
        if (c.listedTo.empty()) {
            EXPECT_EQ(run.out, "") << what;
        } else {
            EXPECT_TRUE(run.out.starts_with("header\n")) << what;
            EXPECT_EQ(lastLine(run.out), c.listedTo) << what;
        }
    }
}

// Asked for, the usage and a line for each option go to standard output, and the run ends well,
// whatever else is given.
TEST_F(DumpFailures, HelpDescribesEveryOptionOnStandardOutput) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, {"missing.gb", "--help"}}) {
        ToolRun run = dump(directory->path, arguments);
        EXPECT_EQ(run.status, 0) << arguments[0] << ": " << run.err;
        EXPECT_EQ(run.err, "") << arguments[0];
        ASSERT_TRUE(run.out.starts_with(USAGE)) << run.out;
        std::string lines = "\n" + run.out.substr(USAGE.size());
        for (const char* option : {"--program NAME|NUMBER ", "--help "}) {
            EXPECT_NE(lines.find(std::string("\n  ") + option), std::string::npos)
                << option << " has no line:" << lines;
        }
    }
}

// A full disk, and a reader gone away (`| head`): a failed write, not a death by SIGPIPE.
TEST_F(DumpFailures, AListingThatCannotBeWritten) {
    ToolRun full =
        test::runTool(directory->path, "/bin/sh", {"-c", "exec \"$0\" test.gb > /dev/full", test::binPath("zorvDump")});
    EXPECT_EQ(full.status, 4);
    EXPECT_EQ(full.err, "zorvDump: cannot write the listing: No space left on device\n");
    ToolRun closed = test::runTool(directory->path, test::binPath("zorvDump"), {"test.gb"}, "", test::toolSearchPath(),
                                   test::closedPipeAsOutput);
    EXPECT_EQ(closed.status, 4);
    EXPECT_EQ(closed.err, "zorvDump: cannot write the listing: Broken pipe\n");
}

}  // namespace
}  // namespace zorv::dump
