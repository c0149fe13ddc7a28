// Builds a ByteBuffer from literal bytes, as a load would leave it.
#pragma once

#include <cstring>
#include <string>

#include "source/ByteBuffer.h"

namespace zorv::test {

inline ByteBuffer bufferOf(const std::string& bytes) {
    ByteBuffer buffer;
    buffer.data = std::make_unique<std::uint8_t[]>(bytes.size() + 1);
    std::memcpy(buffer.data.get(), bytes.data(), bytes.size());
    buffer.data[bytes.size()] = 0;
    buffer.length = static_cast<std::uint32_t>(bytes.size());
    return buffer;
}

inline std::string textOf(const ByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(getData(buffer)), getLength(buffer));
}

}  // namespace zorv::test
