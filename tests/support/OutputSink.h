// Where a test's FrameRunner writes the program's output, to be read back: the player keeps no
// output once it is passed on.
#pragma once

#include <cstdio>
#include <string>

namespace zorv::test {

struct OutputSink {
    std::FILE* file = std::tmpfile();

    OutputSink() = default;
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;
    ~OutputSink() {
        if (file != nullptr) {
            std::fclose(file);
        }
    }

    // Everything written so far; writing goes on at the end.
    std::string text() const {
        std::fflush(file);
        long size = std::ftell(file);
        std::string bytes(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
        std::rewind(file);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fseek(file, 0, SEEK_END);
        return bytes;
    }
};

}  // namespace zorv::test
