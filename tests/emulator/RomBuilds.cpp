/*
 * Builds a ROM with zorvBuild and runs a source through beef, each by laying files into the
 * caller's directory and naming them relative to it in the tool's arguments. Neither function
 * judges the outcome: the exit status goes back in the ToolRun for the caller to check.
 */
#include "RomBuilds.h"

namespace zorv::emulator {

namespace fs = std::filesystem;

ToolRun buildRom(const fs::path& directory, const std::string& rom, const std::vector<NamedSource>& sources) {
    fs::copy_file(binPath("head.gb.bin"), directory / "head.gb.bin", fs::copy_options::overwrite_existing);
    std::vector<std::string> arguments{rom};
    for (const NamedSource& source : sources) {
        // A name may hold folders: "games/a.bf" needs games to exist before the file can be opened
        // for writing.
        fs::create_directories((directory / source.name).parent_path());
        writeFile(directory / source.name, source.text);
        arguments.push_back(source.name);
    }
    return runTool(directory, binPath("zorvBuild"), arguments);
}

ToolRun runBeef(const fs::path& directory, const std::string& source, const std::string& input) {
    writeFile(directory / ".beef.bf", source);
    writeFile(directory / ".beef.in", input);
    // beef writes its standard output as text (no NUL bytes, others escaped); a file gets the bytes.
    ToolRun run = runTool(directory, "beef", {"-s", "same", "-i", ".beef.in", "-o", ".beef.out", ".beef.bf"});
    run.out = readText(directory / ".beef.out");
    for (const char* name : {".beef.bf", ".beef.in", ".beef.out"}) {
        fs::remove(directory / name);
    }
    return run;
}

}  // namespace zorv::emulator
