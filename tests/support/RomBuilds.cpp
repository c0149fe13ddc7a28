/*
 * Prepares source files in a test's directory, runs the build, play and reference tools there, and
 * turns their results into values a test can compare. Building goes through compileSources, which
 * expects the head image to be in place; buildRom puts it there first. Each tool runs with the
 * directory as its current one, so file names are passed relative to it.
 */
#include "RomBuilds.h"

#include <regex>

namespace zorv::emulator {

namespace fs = std::filesystem;

std::string repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

// An odd count gets a final "+": 5 gives "+>+>+".
std::string oneByteInstructions(int count) {
    return repeat("+>", count / 2) + (count % 2 ? "+" : "");
}

ToolRun compileSources(const fs::path& directory, const std::string& rom, const std::vector<NamedSource>& sources) {
    std::vector<std::string> arguments{rom};
    for (const NamedSource& source : sources) {
        // A source name may contain folders, which must exist before the file can be written.
        fs::create_directories((directory / source.name).parent_path());
        writeFile(directory / source.name, source.text);
        arguments.push_back(source.name);
    }
    return runTool(directory, binPath("zorvBuild"), arguments);
}

ToolRun buildRom(const fs::path& directory, const std::string& rom, const std::vector<NamedSource>& sources) {
    fs::copy_file(binPath("head.gb.bin"), directory / "head.gb.bin", fs::copy_options::overwrite_existing);
    return compileSources(directory, rom, sources);
}

CountedRun playCounted(const fs::path& directory, const std::string& rom, const std::vector<std::string>& arguments) {
    std::vector<std::string> all{rom, "--cycles"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    CountedRun counted{runTool(directory, binPath("zorvPlay"), all)};
    std::smatch match;
    // The pattern must match the whole of standard error, so any additional message there leaves
    // both values at -1.
    if (std::regex_match(counted.run.err, match, std::regex("cycles: ([0-9]+)\nseconds: ([0-9]+\\.[0-9]{6})\n"))) {
        counted.cycles = std::stoll(match[1]);
        counted.seconds = std::stod(match[2]);
    }
    return counted;
}

ToolRun runBeef(const fs::path& directory, const std::string& source, const std::string& input) {
    writeFile(directory / ".beef.bf", source);
    writeFile(directory / ".beef.in", input);
    // beef writes its standard output as text (no NUL bytes, others escaped); a file gets the bytes.
    ToolRun run = runTool(directory, "beef", {"-s", "same", "-i", ".beef.in", "-o", ".beef.out", ".beef.bf"});
    // Only the output text is replaced; the status and error text remain those of the run.
    run.out = readText(directory / ".beef.out");
    for (const char* name : {".beef.bf", ".beef.in", ".beef.out"}) {
        fs::remove(directory / name);
    }
    return run;
}

}  // namespace zorv::emulator
