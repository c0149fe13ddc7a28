// zorv_agreements: writes what the runtime's assembly, its build and the page need from the tables
// the tools include (runtime/RuntimeInterface.h, runtime/KeyboardLayout.h, the compiler's headers),
// and checks the linked head image's layout. Built and run on the build machine, only when the
// head image is built.
// Usage: zorv_agreements write FOLDER       the .inc files, agreements.js, head_size.cmake
//        zorv_agreements check-head IHX     nothing at or above HEAD_COPY_SIZE, no two parts overlapping
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AsmText.h"
#include "rom/RomImage.h"

namespace {

using namespace zorv::agreements;

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return static_cast<bool>(in);
}

// Writes `text` to `path` whole, through a file beside it and a rename.
bool writeWhole(const std::string& path, const std::string& text) {
    std::string temporary = path + ".new";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) return false;
    bool failed = std::fwrite(text.data(), 1, text.size(), out) != text.size();
    failed = std::fclose(out) != 0 || failed;
    if (failed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int writeAll(const std::string& folder) {
    const GeneratedFile files[] = {interfaceFile(), keyboardFile(), compilerFile(), pageModule(), headSizeFile()};
    for (const GeneratedFile& file : files) {
        std::string path = folder + "/" + file.name;
        if (!writeWhole(path, file.text)) {
            std::fprintf(stderr, "zorv_agreements: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int checkHead(const std::string& path) {
    std::string ihx;
    if (!readFile(path, ihx)) {
        std::fprintf(stderr, "zorv_agreements: cannot read %s\n", path.c_str());
        return 1;
    }
    std::string problem = headLayoutProblem(ihx, zorv::HEAD_COPY_SIZE);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = argc == 3 ? argv[1] : "";
    if (command == "write") return writeAll(argv[2]);
    if (command == "check-head") return checkHead(argv[2]);
    std::fprintf(stderr, "usage: zorv_agreements write FOLDER\n       zorv_agreements check-head IHX\n");
    return 2;
}
