// zorvBuild end to end: what it prints, its exit status and what it leaves on disk. On Windows
// every "\n" it prints comes out as "\r\n" (test::printed).
#include <gtest/gtest.h>
#ifdef ZORV_HAVE_MGBA
#include <mgba-util/vfs.h>
#include <mgba/gb/interface.h>
#endif
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CartridgeHeader.h"
#include "ZorvBuildFixture.h"

namespace zorv::cli {
namespace {

TEST_F(ZorvBuild, FewerThanTwoArgumentsPrintUsageOnly) {
    fs::remove(dir.path / "head.gb.bin");  // would give another message if it were read
    const std::vector<std::string> argumentLists[] = {{}, {"out.gb"}, {"--help"}, {"/?"}};
    for (const std::vector<std::string>& arguments : argumentLists) {
        Transcript t = build(arguments);
        const std::string command = arguments.empty() ? "no arguments" : arguments[0];
        EXPECT_EQ(t.out, printed(USAGE)) << command;
        EXPECT_EQ(t.status, 1) << command;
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
    expectFixerRanOnATemporary("-q\n-p\n-v\n-b00\n", "");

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
    // A bank holds 16382 one-byte instructions before its bank switch; the program's OP_END is one
    // more. So 127 * 16382 - 1 outputs fill exactly 127 code banks (the most an MBC3 can select),
    // and one output more opens bank 128, which needs MBC5.
    constexpr std::size_t MBC3_MOST = 127 * 16382 - 1;
    writeFile(dir.file("small.bf"), "+.");
    writeFile(dir.file("big.bf"), std::string(20000, '.'));
    writeFile(dir.file("127.bf"), std::string(MBC3_MOST, '.'));
    writeFile(dir.file("128.bf"), std::string(MBC3_MOST + 1, '.'));
    // The image is fixed in a temporary in the output's folder before it replaces the output: a
    // folder with a space stays in one argument, one that looks like a switch gets "./".
    fs::create_directory(dir.path / "my roms");
    fs::create_directory(dir.path / "-v");
    struct Case {
        std::vector<std::string> arguments;
        std::string switches;
        std::string folder;  // of the temporary the fixer is given
        std::size_t imageSize;
    };
    const Case cases[] = {
        {{"out.gb", "small.bf"}, "-q\n-p\n-v\n-b00\n", "", 2 * 16384},
        {{"out.gb", "big.bf"}, "-q\n-p\n-v\n-b11\n", "", 3 * 16384},
        {{"out.gb", "127.bf"}, "-q\n-p\n-v\n-b11\n", "", 128 * 16384},
        {{"out.gb", "128.bf"}, "-q\n-p\n-v\n-b19\n", "", 129 * 16384},
        {{"my roms/my rom.gb", "small.bf"}, "-q\n-p\n-v\n-b00\n", "my roms/", 2 * 16384},
        {{"-v/-v", "small.bf"}, "-q\n-p\n-v\n-b00\n", "./-v/", 2 * 16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1] + " into " + c.arguments[0]);
        Transcript t = build(c.arguments);
        EXPECT_EQ(t.out, printed(SUCCESS));
        expectFixerRanOnATemporary(c.switches, c.folder);
        EXPECT_EQ(readFile(dir.file(c.arguments[0])).size(), c.imageSize);
    }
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
    EXPECT_EQ(readBack(rom).code, (std::vector<Code>{{"OP_INC", "OP_END"}}));
}

TEST_F(ZorvBuild, ParsingFailuresStopAtTheFirstFaultyInput) {
    writeFile(dir.file("good.bf"), "+[-]");
    writeFile(dir.file("open.bf"), "[[ [");
    writeFile(dir.file("mismatch.bf"), "+]");
    fs::create_directory(dir.path / "folder");
    writeFile(dir.file("out.gb"), oldRom());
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
        EXPECT_EQ(test::readText(dir.file("out.gb")), oldRom());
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

// The output may not be a file the run reads, however it is spelt: the refusal comes before
// anything is read or written, so every file stays as it was.
TEST_F(ZorvBuild, AnOutputThatIsAlsoAnInputIsRefused) {
    writeFile(dir.file("prog.bf"), "++.");
    writeFile(dir.file("deep.bf"), "+[>+]");
    fs::create_directory(dir.path / "sub");
    fs::create_hard_link(dir.path / "prog.bf", dir.path / "sub" / "hard.bf");
#ifndef _WIN32
    fs::create_symlink("../deep.bf", dir.path / "sub" / "symbolic.bf");
#endif
    const std::vector<std::vector<std::string>> cases = {
        {"prog.bf", "prog.bf"},
        {"./prog.bf", "prog.bf"},
        {"prog.bf", "deep.bf", "sub/../prog.bf"},
        {"sub/hard.bf", "deep.bf", "prog.bf"},
        {"head.gb.bin", "prog.bf"},
#ifndef _WIN32
        {"sub/symbolic.bf", "deep.bf"},
#endif
    };
    const std::string head = test::readText(dir.file("head.gb.bin"));
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments[0] + " from " + arguments[1]);
        Transcript t = build(arguments);
        EXPECT_EQ(t.out, printed(BANNER + "\nI/O Error: Output file " + arguments[0] + " is also an input file.\n\n"));
        EXPECT_EQ(t.status, 1);
        EXPECT_EQ(test::readText(dir.file("prog.bf")), "++.");
        EXPECT_EQ(test::readText(dir.file("deep.bf")), "+[>+]");
        EXPECT_EQ(test::readText(dir.file("head.gb.bin")), head);
        EXPECT_FALSE(exists("fixer-args")) << "the fixer must not run";
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
    // Another name in the same folder is no input: the same sources build.
    EXPECT_EQ(build({"prog.gb", "prog.bf", "sub/hard.bf"}).out, printed(SUCCESS));
}

// A name that expands to sources (`zorvBuild *.bf`) or a forgotten output name makes a source the
// output: a file that is no ROM image is refused before anything is read, and keeps its bytes.
// Every image a build leaves is replaced: fixed (padded by the fixer too), or as written when the
// fixer failed, whatever the head image holds; and an empty file.
TEST_F(ZorvBuild, AnExistingFileThatIsNoRomImageIsNotReplaced) {
    writeFile(dir.file("hello.bf"), "+.");
    writeFile(dir.file("big.bf"), std::string(20000, '.'));  // three banks, padded to four
    std::string almost = oldRom();
    almost[fixer::LOGO_ADDRESS] ^= 1;
    const std::string refused[] = {
        "+[-]>,.",                 // a source
        std::string(32768, '+'),   // a source of an image's size
        almost,                    // one byte off the logo, no database
        std::string(32768, '\0'),  // zeros: a database that leads nowhere
        oldRom() + "x",            // not whole banks
    };
    for (const std::string& bytes : refused) {
        SCOPED_TRACE(bytes.size());
        writeFile(dir.file("A.bf"), bytes);
        Transcript t = build({"A.bf", "hello.bf"});
        EXPECT_EQ(t.out, printed(BANNER + "\nI/O Error: Output file A.bf exists and is not a Game Boy ROM image.\n\n"));
        EXPECT_EQ(t.status, 1);
        EXPECT_EQ(test::readText(dir.file("A.bf")), bytes);
        EXPECT_FALSE(exists("fixer-args")) << "the fixer must not run";
    }

    writeFile(dir.file("out.gb"), "");
    EXPECT_EQ(build({"out.gb", "hello.bf"}).out, printed(SUCCESS)) << "an empty file";
    fakeFixerExits(1);
    EXPECT_EQ(build({"out.gb", "big.bf"}).status, 1) << "the fixer fails: the image stays as written";
    fakeFixerExits(0);
    EXPECT_EQ(build({"out.gb", "hello.bf"}).out, printed(SUCCESS)) << "an image as written, no logo in this head";
    EXPECT_EQ(runWith({"out.gb", "big.bf"}, BIN_DIR).status, 0);
    EXPECT_EQ(readFile(dir.file("out.gb")).size(), 4 * 16384u);
    EXPECT_EQ(build({"out.gb", "hello.bf"}).out, printed(SUCCESS)) << "a fixed image, padded";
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
        {"", "\nFailed to open file  for writing.\n\n"},
    };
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
    ReadBack read = readBack(readFile(dir.file("out.gb")));
    EXPECT_EQ(read.names, (std::vector<std::string>{"src/A.bf", "src/b.bf", "src/_x.bf"}));
    EXPECT_EQ(read.code, (std::vector<Code>{{"OP_INC", "OP_END"}, {"OP_DEC", "OP_END"}, {"OP_OUTPUT", "OP_END"}}));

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

// With our own fixer the image becomes a cartridge: the emulator library takes it as a Game Boy ROM
// (it checks the logo), and the checksums hold by the fixer library's own functions, which its
// tests check independently (the emulator library checks neither checksum).
TEST_F(ZorvBuild, RealFixerMakesACartridge) {
    writeFile(dir.file("a.bf"), std::string(20000, '+') + std::string(20000, '.'));
    Transcript t = runWith({"out.gb", "a.bf"}, BIN_DIR);
    ASSERT_EQ(t.out, printed(BANNER + PARSING + FIXING + COMPLETED));
    Bytes rom = readFile(dir.file("out.gb"));
    ASSERT_EQ(rom.size(), 65536u);  // three banks padded to the next power of two
    EXPECT_EQ(rom[fixer::CARTRIDGE_TYPE_ADDRESS], 0x11);  // MBC3, for more than one code bank
    EXPECT_EQ(rom[fixer::ROM_SIZE_ADDRESS], 0x01);        // 64 KiB

#ifdef ZORV_HAVE_MGBA
    // mGBA's loader checks the logo; a build without libmgba leaves this check out.
    VFile* file = VFileFromMemory(rom.data(), rom.size());
    EXPECT_TRUE(GBIsROM(file));
    file->close(file);
#endif
    EXPECT_EQ(rom[fixer::HEADER_CHECKSUM_ADDRESS], fixer::headerChecksum(rom));
    unsigned global = rom[fixer::GLOBAL_CHECKSUM_ADDRESS] << 8 | rom[fixer::GLOBAL_CHECKSUM_ADDRESS + 1];
    EXPECT_EQ(global, fixer::globalChecksum(rom));
    EXPECT_EQ(readBack(rom).code.size(), 1u) << "the fixer leaves the database and the code alone";
}

}  // namespace
}  // namespace zorv::cli
