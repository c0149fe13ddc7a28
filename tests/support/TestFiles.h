// File helpers shared by the tests: a scratch directory and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace zorv::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh directory, removed with everything in it when the object goes.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        // create_directory makes it only when no directory of that name exists yet, so a name
        // another run has taken is never shared.
        std::random_device seed;
        std::mt19937_64 names(seed());
        do {
            path = std::filesystem::temp_directory_path() / ("zorv-unit-" + std::to_string(names() % 1000000000));
        } while (!std::filesystem::create_directory(path));
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

inline void writeFile(const std::filesystem::path& path, const std::string& contents) {
    writeFile(path.string(), contents);
}

inline Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything `produce` writes to a stream, for writers that take a FILE*.
template <typename Writer>
Bytes capture(Writer produce) {
    std::FILE* stream = std::tmpfile();
    produce(stream);
    std::fflush(stream);
    Bytes bytes(static_cast<std::size_t>(std::ftell(stream)));
    std::rewind(stream);
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), stream);
    bytes.resize(got);
    std::fclose(stream);
    return bytes;
}

inline Bytes bytesOf(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

}  // namespace zorv::test
