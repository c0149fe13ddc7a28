/*
 * Runs external programs for the tests and collects what they print. runTool forks, ties the
 * child's three standard streams to files in the working directory, waits, and reads those files
 * back; buildRom and runBeef lay out their input files and go through it. The stream files have
 * fixed names, so two runs at once need separate directories, which ScratchDirectory provides.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zorv::emulator {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so a tool started next finds the
    // bytes on disk.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string binPath(const std::string& tool) {
    return std::string(ZORV_BIN_DIR) + "/" + tool;
}

ScratchDirectory::ScratchDirectory() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, the counter the directories
    // within one process.
    path = fs::temp_directory_path() /
           ("zorv-emulator-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
}

ScratchDirectory::~ScratchDirectory() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // would end the process if it left a destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

ToolRun runTool(const fs::path& directory, const std::string& program, const std::vector<std::string>& arguments,
                const std::string& input) {
    fs::path in = directory / ".stdin", out = directory / ".stdout", err = directory / ".stderr";
    writeFile(in, input);
    std::string pathVariable = std::string(ZORV_BIN_DIR) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    pid_t pid = fork();
    if (pid == 0) {
        int inFd = open(in.c_str(), O_RDONLY);
        int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The stream files are opened before chdir because a relative `directory` would no longer
        // resolve after it.
        if (inFd < 0 || outFd < 0 || errFd < 0 || dup2(inFd, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 ||
            chdir(directory.c_str()) != 0) {
            // _exit leaves the exit handlers and stdio buffers copied from the parent alone.
            _exit(127);
        }
        setenv("PATH", pathVariable.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // A name without a slash, such as beef, is searched for on the PATH just set. execvp
        // returns only when it fails.
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun run{readFile(out), readFile(err), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    fs::remove(in);
    fs::remove(out);
    fs::remove(err);
    return run;
}

ToolRun buildRom(const fs::path& directory, const std::string& rom, const std::vector<NamedSource>& sources) {
    fs::copy_file(binPath("head.gb.bin"), directory / "head.gb.bin", fs::copy_options::overwrite_existing);
    std::vector<std::string> arguments{rom};
    for (const NamedSource& source : sources) {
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
    run.out = readFile(directory / ".beef.out");
    for (const char* name : {".beef.bf", ".beef.in", ".beef.out"}) {
        fs::remove(directory / name);
    }
    return run;
}

}  // namespace zorv::emulator
