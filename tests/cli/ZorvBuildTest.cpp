// zorvBuild end to end: what it prints, its exit status and what it leaves on disk. On Windows
// every "\n" it prints comes out as "\r\n" (test::printed).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "ToolRun.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;
using Transcript = test::ToolRun;
using test::Bytes;
using test::printed;
using test::readFile;
using test::writeFile;

const std::string BIN_DIR = test::binDirectory().string();
const std::string ZORVBUILD_FILE = test::executableFile("zorvBuild");
const std::string FAKE_FIXER = test::binPath(test::executableFile("zorv_fake_fixer"));

const std::string USAGE =
    "\nI/O Error: Invalid arguments\n\t\t\t\tCorrect usage is: zorvBuild outputFile inputFile1 inputFile2 ...\n\n";
const std::string BANNER = "zorvConvert R1\nBrainfuck to Game Boy ROM compiler\n\n";
const std::string PARSING = "Parsing..\t\t\t";
const std::string FIXING = "OK\nPre-calculating jumps..\t\tOK\nBuilding ROM..\t\t\tOK\nFixing ROM with RGBFIX..\t";
const std::string COMPLETED = "OK\n\nProcess completed.\n\n";
const std::string FAKE_FIXER_SAYS = "fake fixer ran\n";

// The whole output of a run that succeeds with the fake fixer.
const std::string SUCCESS = BANNER + PARSING + FIXING + FAKE_FIXER_SAYS + COMPLETED;

class ZorvBuild : public testing::Test {
protected:
    test::ScratchDir dir;

    // zorvBuild runs from a folder of its own, since Windows looks for RGBFIX.EXE beside it first
    // (a name with a space, as "Program Files" has); the fake fixer lies in fakebin, which is on
    // PATH; nobin is an empty folder.
    const fs::path zorvBuild = dir.path / "zorv bin" / ZORVBUILD_FILE;

    void SetUp() override {
        writeHead(12288);
        for (const char* folder : {"zorv bin", "fakebin", "nobin"}) fs::create_directory(dir.path / folder);
        fs::copy_file(test::binPath(ZORVBUILD_FILE), zorvBuild);
        fs::copy_file(FAKE_FIXER, dir.path / "fakebin" / "RGBFIX.EXE");
    }

    void writeHead(std::size_t size) {
        std::string head(size, '\0');
        for (std::size_t i = 0; i < size; ++i) head[i] = static_cast<char>(i % 251);
        writeFile(dir.file("head.gb.bin"), head);
    }

    // The fake fixer (tests/support/FakeFixer.cpp) records its arguments, one per line, and exits
    // with `status`.
    void fakeFixerExits(int status) { writeFile(dir.file("fixer-status"), std::to_string(status)); }

    Transcript build(const std::vector<std::string>& arguments) { return runWith(arguments, dir.file("fakebin")); }

    Transcript runWith(const std::vector<std::string>& arguments, const std::string& searchPath) {
        Transcript t = test::runTool(dir.path, zorvBuild.string(), arguments, "", searchPath);
        EXPECT_EQ(t.err, "") << "zorvBuild writes nothing on its error stream";
        return t;
    }

    std::string fixerArguments() {
        Bytes bytes = readFile(dir.file("fixer-args"));
        return std::string(bytes.begin(), bytes.end());
    }

    bool exists(const std::string& name) { return fs::exists(dir.path / name); }
};

TEST_F(ZorvBuild, FewerThanTwoArgumentsPrintUsageOnly) {
    fs::remove(dir.path / "head.gb.bin");  // would give another message if it were read
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"out.gb"}}) {
        Transcript t = build(arguments);
        EXPECT_EQ(t.out, printed(USAGE));
        EXPECT_EQ(t.status, 1);
    }
    EXPECT_FALSE(exists("out.gb"));
}

TEST_F(ZorvBuild, HeadImageChecks) {
    writeFile(dir.file("a.bf"), "+");
    struct Case {
        long headSize;  // -1: no head image at all
        std::string expected;
        int status;
    };
    const Case cases[] = {
        {-1, BANNER + "\nI/O Error: Failed to open file head.gb.bin\n\n", 1},
        {12287, BANNER + "\nI/O Error: head.gb.bin is invalid size.\n\n", 1},
        {0, BANNER + "\nI/O Error: head.gb.bin is invalid size.\n\n", 1},
        {12288, SUCCESS, 0},
        {40000, SUCCESS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headSize);
        fs::remove(dir.path / "out.gb");
        fs::remove(dir.path / "head.gb.bin");
        if (c.headSize >= 0) writeHead(static_cast<std::size_t>(c.headSize));
        Transcript t = build({"out.gb", "a.bf"});
        EXPECT_EQ(t.out, printed(c.expected));
        EXPECT_EQ(t.status, c.status);
        EXPECT_EQ(exists("out.gb"), c.status == 0);
    }
}

TEST_F(ZorvBuild, SuccessfulRunWritesTheImageAndCallsTheFixer) {
    writeFile(dir.file("a"), "comment +\n");
    writeFile(dir.file("-dash.bf"), "");
    Transcript t = build({"out.gb", "a", "-dash.bf", "a"});
    EXPECT_EQ(t.out, printed(SUCCESS));
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(fixerArguments(), "-q\n-p\n-v\n-b00\nout.gb\n");

    Bytes rom = readFile(dir.file("out.gb"));
    ASSERT_EQ(rom.size(), 32768u);
    Bytes head = readFile(dir.file("head.gb.bin"));
    EXPECT_TRUE(std::equal(rom.begin(), rom.begin() + 0x3000, head.begin()));
    // Three entries: "a" at 0x4000, "-dash.bf" (an empty program) at 0x4002, "a" again at 0x4003.
    Bytes database = test::bytesOf({0x00, 0x02, 0x40, 0x00, 0x30, 0x11, 0x01, 0x40, 0x02, 0x30, 0x13, 0x01,
                                    0x40, 0x03, 0x30, 0x1C, 0x01, 'a', 0, '-', 'd', 'a', 's', 'h', '.', 'b',
                                    'f', 0, 'a', 0});
    EXPECT_TRUE(std::equal(database.begin(), database.end(), rom.begin() + 0x3000));
    Bytes code = test::bytesOf({0x08, 0x53, 0x53, 0x08, 0x53, 0x00});
    EXPECT_TRUE(std::equal(code.begin(), code.end(), rom.begin() + 0x4000));
}

TEST_F(ZorvBuild, FixerSwitchesAndPathForms) {
    writeFile(dir.file("small.bf"), "+.");
    writeFile(dir.file("big.bf"), std::string(20000, '.'));
    struct Case {
        std::vector<std::string> arguments;
        std::string fixerArguments;
    };
    const Case cases[] = {
        {{"out.gb", "small.bf"}, "-q\n-p\n-v\n-b00\nout.gb\n"},
        {{"out.gb", "big.bf"}, "-q\n-p\n-v\n-b11\nout.gb\n"},
        {{"my rom.gb", "small.bf"}, "-q\n-p\n-v\n-b00\nmy rom.gb\n"},
        {{"-v", "small.bf"}, "-q\n-p\n-v\n-b00\n./-v\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        Transcript t = build(c.arguments);
        EXPECT_EQ(t.out, printed(SUCCESS));
        EXPECT_EQ(fixerArguments(), c.fixerArguments);
        EXPECT_TRUE(exists(c.arguments[0]));
    }
    EXPECT_EQ(readFile(dir.file("out.gb")).size(), 3u * 16384u);
}

TEST_F(ZorvBuild, FixerFailureOrAbsenceKeepsTheWrittenImage) {
    writeFile(dir.file("a.bf"), "+");
    const std::string failed = "\nError: Failed to fix with RGFIX.\n\n";

    fakeFixerExits(3);
    Transcript t = build({"out.gb", "a.bf"});
    EXPECT_EQ(t.out, printed(BANNER + PARSING + FIXING + FAKE_FIXER_SAYS + failed));
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(readFile(dir.file("out.gb")).size(), 32768u);

    fs::remove(dir.path / "out.gb");
    t = runWith({"out.gb", "a.bf"}, dir.file("nobin"));
    EXPECT_EQ(t.out, printed(BANNER + PARSING + FIXING + failed));
    EXPECT_EQ(t.status, 1);
    Bytes rom = readFile(dir.file("out.gb"));
    ASSERT_EQ(rom.size(), 32768u);
    EXPECT_EQ(rom[0x4000], 0x08);
}

TEST_F(ZorvBuild, ParsingFailuresStopAtTheFirstFaultyInput) {
    writeFile(dir.file("good.bf"), "+[-]");
    writeFile(dir.file("open.bf"), "[[ [");
    writeFile(dir.file("mismatch.bf"), "+]");
    fs::create_directory(dir.path / "folder");
    writeFile(dir.file("out.gb"), "old contents");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"out.gb", "good.bf", "missing.bf", "mismatch.bf"}, "\nI/O Error: Failed to open file missing.bf\n\n"},
        {{"out.gb", "mismatch.bf", "missing.bf"}, "\nParse error (file mismatch.bf): Mis-matched brackets.\n\n"},
        {{"out.gb", "open.bf", "mismatch.bf"}, "\nParse error (file open.bf): You need 3 more ] to break even.\n\n"},
#ifdef _WIN32
        // Windows does not open a folder as a file; Linux opens it, and its read fails.
        {{"out.gb", "folder", "missing.bf"}, "\nI/O Error: Failed to open file folder\n\n"},
#else
        {{"out.gb", "folder", "missing.bf"}, "\nI/O Error: Failed to read file folder\n\n"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        Transcript t = build(c.arguments);
        EXPECT_EQ(t.out, printed(BANNER + PARSING + c.message));
        EXPECT_EQ(t.status, 1);
        Bytes old = readFile(dir.file("out.gb"));
        EXPECT_EQ(std::string(old.begin(), old.end()), "old contents");
    }
}

TEST_F(ZorvBuild, DatabaseLimitIsCheckedAfterTheLastInput) {
    writeFile(dir.file("a"), "+");
    writeFile(dir.file("b"), "]");
    const std::string limit =
        "\nError: file database has exceeded maximum limit. Please shorten file names or reduce amount of "
        "files.\n\n";
    std::vector<std::string> arguments{"out.gb"};
    for (int i = 0; i < 584; ++i) arguments.push_back("a");  // 4090 bytes: accepted

    Transcript t = build(arguments);
    EXPECT_EQ(t.out, printed(SUCCESS));

    arguments.push_back("a");  // 4097 bytes
    fs::remove(dir.path / "out.gb");
    t = build(arguments);
    EXPECT_EQ(t.out, printed(BANNER + PARSING + limit));
    EXPECT_EQ(t.status, 1);
    EXPECT_FALSE(exists("out.gb"));

    arguments.push_back("b");  // a later faulty input is still reported first
    t = build(arguments);
    EXPECT_EQ(t.out, printed(BANNER + PARSING + "\nParse error (file b): Mis-matched brackets.\n\n"));
}

TEST_F(ZorvBuild, OutputMayReplaceOneOfItsInputs) {
    writeFile(dir.file("prog.bf"), "++.");
    Transcript t = build({"prog.bf", "prog.bf"});
    EXPECT_EQ(t.out, printed(SUCCESS));
    Bytes rom = readFile(dir.file("prog.bf"));
    ASSERT_EQ(rom.size(), 32768u);
    EXPECT_EQ(rom[0x4000], 0x36);
}

TEST_F(ZorvBuild, OutputFailures) {
    writeFile(dir.file("a.bf"), "+");
    fs::create_directory(dir.path / "taken");
    struct Case {
        std::string output;
        std::string message;
    };
    std::vector<Case> cases = {
        {"taken", "\nFailed to open file taken for writing.\n\n"},
        {"no/such/dir.gb", "\nFailed to open file no/such/dir.gb for writing.\n\n"},
    };
#ifndef _WIN32
    // Every write to it fails; Windows has no such device.
    cases.push_back({"/dev/full", "\nFailed to write file /dev/full.\n\n"});
#endif
    for (const Case& c : cases) {
        fs::remove(dir.path / "fixer-args");
        Transcript t = build({c.output, "a.bf"});
        EXPECT_EQ(t.out, printed(BANNER + PARSING + "OK\nPre-calculating jumps..\t\tOK\nBuilding ROM..\t\t\t" + c.message));
        EXPECT_EQ(t.status, 1);
        EXPECT_FALSE(exists("fixer-args")) << "the fixer must not run";
    }
}

TEST_F(ZorvBuild, CodeNeedingA256thBankIsRefused) {
    std::string huge;
    huge.reserve(255 * 16384 + 64);
    while (huge.size() < 255u * 16384u + 64u) huge += "+>";
    writeFile(dir.file("huge.bf"), huge);
    Transcript t = build({"out.gb", "huge.bf"});
    EXPECT_EQ(t.out, printed(BANNER + PARSING + "\nError: compiled code needs more than 255 ROM banks.\n\n"));
    EXPECT_EQ(t.status, 1);
    EXPECT_FALSE(exists("out.gb"));
}

// On Windows the C runtime expands the pattern (it is not in quotes), on POSIX zorvBuild does
// (quoted, it reached zorvBuild as typed): the same names in the same order, as Windows lists a
// folder, letters compared as capitals: "_" (0x5F) after "b" (0x42 as a capital).
TEST_F(ZorvBuild, PatternExpandsToTheMatchesInTheOrderWindowsListsThem) {
    fs::create_directory(dir.path / "src");
    writeFile(dir.file("src/b.bf"), "-");
    writeFile(dir.file("src/_x.bf"), ".");
    writeFile(dir.file("src/A.bf"), "+");
    writeFile(dir.file("src/c.txt"), ",");
    Transcript t = build({"out.gb", "src/*.bf"});
    EXPECT_EQ(t.out, printed(SUCCESS));
    Bytes rom = readFile(dir.file("out.gb"));
    EXPECT_EQ(rom[0x3001], 0x02) << "three entries";
    std::string names(rom.begin() + 0x3011, rom.begin() + 0x3011 + 28);
    EXPECT_EQ(names, std::string("src/A.bf\0src/b.bf\0src/_x.bf\0", 28));
    // Their code in the same order: + - .
    EXPECT_EQ(rom[0x4000], 0x08);
    EXPECT_EQ(rom[0x4002], 0x0D);

    t = build({"out.gb", "src/*.none"});
    EXPECT_EQ(t.out, printed(BANNER + PARSING + "\nI/O Error: Failed to open file src/*.none\n\n"));
}

// RGBFIX.EXE is looked for as the platform looks for a program named without a directory: POSIX
// on PATH alone; Windows beside zorvBuild first, then in the current folder, then on PATH.
TEST_F(ZorvBuild, TheFixerIsLookedUpAsThePlatformDoes) {
    writeFile(dir.file("a.bf"), "+");
    enum class Runs { Fake, Real, None };
    struct Case {
        std::string fakeIn, realIn, path;  // folders under the scratch folder ("." itself)
        Runs onWindows, onPosix;
    };
    const Case cases[] = {
        {"fakebin", ".", "fakebin", Runs::Real, Runs::Fake},
        {".", "zorv bin", "nobin", Runs::Real, Runs::None},
        {"zorv bin", ".", "nobin", Runs::Fake, Runs::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fake in " + c.fakeIn + ", real in " + c.realIn + ", PATH " + c.path);
        for (const char* folder : {".", "zorv bin"}) fs::remove(dir.path / folder / "RGBFIX.EXE");
        if (c.fakeIn != "fakebin") fs::copy_file(FAKE_FIXER, dir.path / c.fakeIn / "RGBFIX.EXE");
        fs::copy_file(test::binPath("RGBFIX.EXE"), dir.path / c.realIn / "RGBFIX.EXE");
#ifdef _WIN32
        const Runs expected = c.onWindows;
#else
        const Runs expected = c.onPosix;
#endif
        Transcript t = runWith({"out.gb", "a.bf"}, dir.file(c.path));
        const std::string fixed = BANNER + PARSING + FIXING;
        switch (expected) {
            case Runs::Fake: EXPECT_EQ(t.out, printed(fixed + FAKE_FIXER_SAYS + COMPLETED)); break;
            case Runs::Real: EXPECT_EQ(t.out, printed(fixed + COMPLETED)); break;
            case Runs::None: EXPECT_EQ(t.out, printed(fixed + "\nError: Failed to fix with RGFIX.\n\n")); break;
        }
    }
}

// With our own fixer the image becomes a cartridge whose header checksums hold.
TEST_F(ZorvBuild, RealFixerMakesValidChecksums) {
    writeFile(dir.file("a.bf"), std::string(20000, '+') + std::string(20000, '.'));
    Transcript t = runWith({"out.gb", "a.bf"}, BIN_DIR);
    ASSERT_EQ(t.out, printed(BANNER + PARSING + FIXING + COMPLETED));
    Bytes rom = readFile(dir.file("out.gb"));
    ASSERT_EQ(rom.size(), 65536u);  // three banks padded to the next power of two
    EXPECT_EQ(rom[0x147], 0x11);
    EXPECT_EQ(rom[0x148], 0x01);
    std::uint8_t header = 0;
    for (int i = 0x134; i <= 0x14C; ++i) header = static_cast<std::uint8_t>(header - rom[i] - 1);
    EXPECT_EQ(rom[0x14D], header);
    std::uint16_t global = 0;
    for (std::size_t i = 0; i < rom.size(); ++i) {
        if (i != 0x14E && i != 0x14F) global = static_cast<std::uint16_t>(global + rom[i]);
    }
    EXPECT_EQ(rom[0x14E], global >> 8);
    EXPECT_EQ(rom[0x14F], global & 0xFF);
}

}  // namespace
}  // namespace zorv
