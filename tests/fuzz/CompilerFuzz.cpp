// Arbitrary bytes through the whole compiler in memory: the filtered load, the bracket check, the
// compile step of the pipeline (rewrite, entry, translation), the jump resolution, the database and
// the image. Checked are properties, not a second compiler: the load keeps exactly the command
// characters, the check agrees with the reference interpreter's pairing of the brackets, the image
// is laid out as it must be (ImageLayoutCheck), and every program run from its database entry
// prints what the reference interpreter prints running the source.
//
// The input: its first byte places the programs. With bit 4 set, a filler program comes first,
// sized so that the next program starts (byte & 15) bytes before the bank's fill limit, where bank
// switches are placed. The rest are the sources, separated by "!".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "BufferFixture.h"
#include "FuzzCheck.h"
#include "ImageInterpreter.h"
#include "ImageLayoutCheck.h"
#include "SourceInterpreter.h"
#include "codegen/LoopJumps.h"
#include "driver/CompileSource.h"
#include "rom/RomImage.h"
#include "source/SourceCheck.h"

namespace zorv::fuzz {
namespace {

constexpr char SEPARATOR = '!';
constexpr std::size_t MAX_PROGRAMS = 64;
// A source that runs longer is not compared.
constexpr long long STEP_LIMIT = 20000;

std::vector<std::string> splitPrograms(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> programs(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != SEPARATOR) {
            programs.back() += static_cast<char>(data[i]);
        } else if (programs.size() < MAX_PROGRAMS) {
            programs.emplace_back();
        } else {
            break;
        }
    }
    return programs;
}

std::string commandsOf(const std::string& raw) {
    std::string kept;
    for (char c : raw) {
        if (std::string_view("><+-.,[]").find(c) != std::string_view::npos) kept += c;
    }
    return kept;
}

// Loads `raw` as the driver loads a file, checks the brackets, and compiles it when they balance.
// Returns whether it was compiled.
bool compileRaw(std::string raw, const char* name, CodeImage& image, FileDatabase& database) {
    std::FILE* stream = fmemopen(raw.data(), raw.size(), "rb");
    require(stream != nullptr, "fmemopen");
    ByteBuffer source;
    int loaded = loadFilteredFrom(source, stream, isCommandChar);
    std::fclose(stream);
    require(loaded == LOAD_OK, "a stream in memory loads");
    require(std::string(reinterpret_cast<const char*>(getData(source)), getLength(source)) == commandsOf(raw),
            "the load keeps exactly the command characters, in order");
    require(getData(source)[getLength(source)] == 0, "the kept bytes are followed by a NUL");

    BracketFault fault = findBracketFault(source);
    test::SourceRun reference = test::runSource(raw, 0);
    require((fault.kind == BracketFaultKind::None) == reference.balanced,
            "the bracket check agrees with the reference's pairing");
    if (fault.kind == BracketFaultKind::LeftOpen) {
        std::string commands = commandsOf(raw);
        auto count = [&](char c) { return static_cast<std::uint32_t>(std::count(commands.begin(), commands.end(), c)); };
        require(fault.leftOpen == count('[') - count(']'), "the count of brackets left open");
    }
    if (fault.kind != BracketFaultKind::None) return false;
    require(compileCheckedSource(source, name, image, database), "a small input fits the banks");
    return true;
}

std::vector<std::uint8_t> writeToMemory(const ByteBuffer& head, FileDatabase& database, const CodeImage& image) {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    require(out != nullptr, "open_memstream");
    require(writeRomImageTo(out, head, database, image), "the image is written to memory");
    std::fclose(out);
    std::vector<std::uint8_t> rom(bytes, bytes + size);
    std::free(bytes);
    return rom;
}

void checkDatabase(const std::vector<std::uint8_t>& rom, const std::vector<std::string>& names) {
    auto word = [&](std::size_t at) { return static_cast<std::size_t>(rom[at] << 8 | rom[at + 1]); };
    require(word(DATABASE_BASE) == names.size() - 1, "the database holds the entry count minus one");
    std::size_t end = DATABASE_BASE + 2 + 5 * names.size();
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::size_t name = word(DATABASE_BASE + 2 + 5 * k + 2);
        require(name == end, "names follow the records in order");
        require(std::string(reinterpret_cast<const char*>(&rom[name])) == names[k], "an entry's name");
        end += names[k].size() + 1;
    }
    for (std::size_t at = end; at < DATABASE_BASE + DATABASE_SIZE; ++at) {
        require(rom[at] == 0, "zeros from the end of the database to 0x4000");
    }
}

}  // namespace
}  // namespace zorv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv;
    using namespace zorv::fuzz;
    if (size == 0) return 0;
    std::vector<std::string> raws = splitPrograms(data + 1, size - 1);
    if (data[0] & 0x10) {
        // Empty loops of 8 bytes (few instructions, quickly run), full stops of 1 byte and the
        // OP_END of 1 byte.
        std::size_t bytes = BANK_FILL_LIMIT - (data[0] & 0x0F) - 1;
        std::string filler;
        for (std::size_t k = 0; k < bytes / 8; ++k) filler += "[]";
        raws.insert(raws.begin(), filler + std::string(bytes % 8, '.'));
    }

    CodeImage image = makeCodeImage();
    FileDatabase database;
    std::vector<std::string> compiled;
    std::vector<std::string> names;
    for (const std::string& raw : raws) {
        std::string name = "p" + std::to_string(names.size());
        if (compileRaw(raw, name.c_str(), image, database)) {
            compiled.push_back(raw);
            names.push_back(name);
        }
    }
    if (compiled.empty()) return 0;  // the driver always has one input at least
    resolveJumps(image);

    // A head whose bytes differ from their neighbours, so that a misplaced copy shows.
    std::string headBytes(HEAD_COPY_SIZE, '\0');
    for (std::size_t i = 0; i < headBytes.size(); ++i) headBytes[i] = static_cast<char>(i * 7 + i / 256);
    ByteBuffer head = test::bufferOf(headBytes);
    std::vector<std::uint8_t> rom = writeToMemory(head, database, image);

    require(rom.size() == BANK_SIZE * (image.banks.size() + 1), "the image is 16,384 bytes times (banks + 1)");
    require(std::equal(headBytes.begin(), headBytes.end(), rom.begin(),
                       [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }),
            "the head's first 12,288 bytes are copied");
    checkDatabase(rom, names);
    checkImageLayout(rom, compiled.size());
    for (std::size_t p = 0; p < compiled.size(); ++p) {
        test::SourceRun expected = test::runSource(compiled[p], STEP_LIMIT);
        if (!expected.ended) continue;
        // A run instruction stands for up to 255 commands, a bank switch for none.
        test::ImageRun actual = test::interpretImage(rom, static_cast<int>(p), 2 * STEP_LIMIT);
        if (actual.faulted) failProperty(names[p] + ": " + actual.faultAt);
        require(actual.ended, "the image's program ends where its source does");
        require(actual.output == expected.output, "the image's program prints what its source prints");
    }
    return 0;
}
