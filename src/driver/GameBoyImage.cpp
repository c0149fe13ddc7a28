#include "driver/GameBoyImage.h"

#include <algorithm>

#include "CartridgeHeader.h"
#include "codegen/CodeBanks.h"
#include "rom/DatabaseReader.h"

namespace zorv {

bool isImageSize(std::uint64_t size) {
    return size % BANK_SIZE == 0 && size >= 2 * BANK_SIZE && size <= fixer::MAX_ROM_SIZE;
}

bool looksLikeGameBoyImage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return true;
    if (!isImageSize(bytes.size())) return false;
    auto logo = bytes.subspan(fixer::LOGO_ADDRESS, fixer::LOGO_SIZE);
    return std::equal(logo.begin(), logo.end(), fixer::BOOT_LOGO) ||
           readFileDatabase(bytes).fault == DatabaseFault::None;
}

}  // namespace zorv
