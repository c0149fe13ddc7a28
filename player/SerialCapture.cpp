#include "SerialCapture.h"

namespace zorv::player {
namespace {

constexpr std::uint8_t SC_TRANSFER_START = 0x80;

SerialCapture& captureOf(GBSIODriver* driver) {
    return *reinterpret_cast<SerialCapture*>(driver);
}

bool initHook(GBSIODriver*) { return true; }

void deinitHook(GBSIODriver*) {}

void writeSBHook(GBSIODriver* driver, std::uint8_t value) {
    captureOf(driver).lastSB = value;
}

// mGBA takes the returned value as the new SC; the capture leaves it as the program wrote it.
std::uint8_t writeSCHook(GBSIODriver* driver, std::uint8_t value) {
    if (value & SC_TRANSFER_START) {
        SerialCapture& capture = captureOf(driver);
        capture.bytes.push_back(capture.lastSB);
    }
    return value;
}

}  // namespace

void initSerialCapture(SerialCapture& capture) {
    static_assert(offsetof(SerialCapture, driver) == 0);
    capture.driver.init = initHook;
    capture.driver.deinit = deinitHook;
    capture.driver.writeSB = writeSBHook;
    capture.driver.writeSC = writeSCHook;
}

}  // namespace zorv::player
