// zorvBuild run from a scratch folder of its own, with the fake fixer on PATH: the fixture of the
// command-line tests, and what a successful run prints.
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CartridgeHeader.h"
#include "TestFiles.h"
#include "ToolRun.h"
#include "rom/DatabaseReader.h"
#include "rom/ProgramWalk.h"

namespace zorv::cli {

namespace fs = std::filesystem;
using Transcript = test::ToolRun;
using test::Bytes;
using test::printed;
using test::readFile;
using test::writeFile;

inline const std::string BIN_DIR = test::binDirectory().string();
inline const std::string ZORVBUILD_FILE = test::executableFile("zorvBuild");
inline const std::string FAKE_FIXER = test::binPath(test::executableFile("zorv_fake_fixer"));

inline const std::string USAGE =
    "\nI/O Error: Invalid arguments\n\t\t\t\tCorrect usage is: zorvBuild outputFile inputFile1 inputFile2 ...\n\n";
inline const std::string BANNER = "zorvConvert R1\nBrainfuck to Game Boy ROM compiler\n\n";
inline const std::string PARSING = "Parsing..\t\t\t";
inline const std::string FIXING =
    "OK\nPre-calculating jumps..\t\tOK\nBuilding ROM..\t\t\tOK\nFixing ROM with RGBFIX..\t";
inline const std::string COMPLETED = "OK\n\nProcess completed.\n\n";
inline const std::string FAKE_FIXER_SAYS = "fake fixer ran\n";

// The whole output of a run that succeeds with the fake fixer.
inline const std::string SUCCESS = BANNER + PARSING + FIXING + FAKE_FIXER_SAYS + COMPLETED;

using Code = std::vector<std::string>;

// An output that a build may replace: two banks with the boot logo in their header, bytes that no
// build writes.
inline std::string oldRom() {
    std::string rom(2 * 16384, '\x5A');
    std::copy(fixer::BOOT_LOGO, fixer::BOOT_LOGO + fixer::LOGO_SIZE, rom.begin() + fixer::LOGO_ADDRESS);
    return rom;
}

#ifndef _WIN32
using test::becomeNobody;
using test::CANNOT_BE_NOBODY;
using test::NOBODY;
#endif

// The image's programs read back as the runtime finds them: each name, and its instructions as
// disassemble shows them, up to its OP_END.
struct ReadBack {
    std::vector<std::string> names;
    std::vector<Code> code;
};

inline ReadBack readBack(const Bytes& rom) {
    ReadBack read;
    DatabaseReading reading = readFileDatabase(rom);
    EXPECT_EQ(describeFault(reading), "");
    for (const FileDatabaseEntry& entry : reading.database.entries) {
        read.names.push_back(entry.name);
        Code& code = read.code.emplace_back();
        std::string fault = walkProgram(rom, entry.bank, entry.entryAddress,
                                        [&](std::uint8_t, const Instruction& in) { code.push_back(disassemble(in)); });
        EXPECT_EQ(fault, "") << entry.name;
    }
    return read;
}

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
    void fakeFixerExits(int status) {
        writeFile(dir.file("fixer-status"), std::to_string(status));
    }

    Transcript build(const std::vector<std::string>& arguments) {
        return runWith(arguments, dir.file("fakebin"));
    }

    Transcript runWith(const std::vector<std::string>& arguments, const std::string& searchPath) {
        Transcript t = test::runTool(dir.path, zorvBuild.string(), arguments, "", searchPath);
        EXPECT_EQ(t.err, "") << "zorvBuild writes nothing on its error stream";
        return t;
    }

#ifndef _WIN32
    // zorvBuild with the fixer found on `searchPath`, after `inChild`, and with TMPDIR the scratch
    // folder's "tmp", which anyone may write: the runs whose temporary lies away from the output.
    Transcript runWithTmpdir(const std::vector<std::string>& arguments, const std::string& searchPath,
                             const std::function<void()>& inChild = nullptr) {
        const std::string temporaryFolder = dir.file("tmp");
        fs::create_directory(temporaryFolder);
        EXPECT_EQ(chmod(temporaryFolder.c_str(), 0777), 0);
        return test::runTool(dir.path, zorvBuild.string(), arguments, "", searchPath, [&] {
            setenv("TMPDIR", temporaryFolder.c_str(), 1);
            if (inChild) inChild();
        });
    }
#endif

    std::string fixerArguments() {
        return test::readText(dir.file("fixer-args"));
    }

    // The fixer's switches, then the image it fixed: a temporary in the output's folder as typed
    // (`folder`, with its "/"; "./" before one that would look like a switch), which the rename
    // over the output has taken away.
    void expectFixerRanOnATemporary(const std::string& switches, const std::string& folder) {
        std::string arguments = fixerArguments();
        ASSERT_TRUE(arguments.starts_with(switches)) << arguments;
        std::string image = arguments.substr(switches.size());
        ASSERT_TRUE(image.ends_with(".tmp\n")) << image;
        image.pop_back();
        EXPECT_TRUE(image.starts_with(folder + ".zorvBuild-")) << image;
        EXPECT_EQ(image.find('\n'), std::string::npos) << "one argument";
        EXPECT_FALSE(fs::exists(dir.path / image)) << image;
    }

    bool exists(const std::string& name) {
        return fs::exists(dir.path / name);
    }

    // The temporaries a run left anywhere in the scratch folder: there must be none.
    std::vector<std::string> temporaries() {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with(".zorvBuild-")) left.push_back(name);
        }
        return left;
    }
};

}  // namespace zorv::cli
