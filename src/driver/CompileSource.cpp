#include "driver/CompileSource.h"

#include "codegen/Translate.h"
#include "source/SourceCheck.h"

namespace zorv {

bool compileCheckedSource(ByteBuffer& source, const char* entryName, CodeImage& image, FileDatabase& database) {
    rewriteClearLoops(source);
    // When the first instruction does not fit, this is where the bank switch leading to it goes.
    const CodeBank& last = lastBank(image);
    addEntry(database, entryName, static_cast<std::uint16_t>(BANK_WINDOW + last.used), last.number);
    return translate(image, source);
}

}  // namespace zorv
