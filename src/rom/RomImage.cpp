#include "rom/RomImage.h"

#include <cstdio>
#include <vector>

namespace zorv {

bool writeRomImageTo(std::FILE* out, const ByteBuffer& head, FileDatabase& database, const CodeImage& image) {
    std::fwrite(getData(head), 1, HEAD_COPY_SIZE, out);
    write(database, out);
    // Pads so that bank 1 starts at 0x4000: a database of 12 bytes is followed by 4084 zeros.
    if (database.totalSize < DATABASE_SIZE) {
        std::vector<std::uint8_t> fill(DATABASE_SIZE - database.totalSize, 0);
        std::fwrite(fill.data(), 1, fill.size(), out);
    }
    writeBanks(image, out);
    // The stream remembers any failed write.
    return std::ferror(out) == 0;
}

}  // namespace zorv
