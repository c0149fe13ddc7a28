#include "Emulator.h"

#include <mgba-util/vfs.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/core/timing.h>
#include <mgba/internal/gb/gb.h>
#include <mgba/internal/gb/sio.h>

#include <cstdarg>
#include <cstring>

namespace zorv::player {
namespace {

// mGBA's own log would mix with the program's output; the player reports problems itself.
void discardLog(mLogger*, int, mLogLevel, const char*, va_list) {}

mLogger silentLogger{.log = discardLog, .filter = nullptr};

GB* board(const Emulator& emulator) {
    return static_cast<GB*>(emulator.core->board);
}

// Two of mGBA's clocked events serve nothing a zorv ROM uses and take a quarter of the emulation's
// time between them: the sound's samples (nothing listens; the sound registers work as before) and
// the timer's tick (DIV, TIMA, and the sound's frame sequencer). The runtime never reads or writes a
// timer register nor enables its interrupt (tests/emulator/RuntimeTimerTest.cpp watches a run for
// it), so the frozen timer is never seen. Neither event bears on the CPU's timing. The reset and
// each loaded state schedule them anew.
void stopUnusedEvents(Emulator& emulator) {
    GB* gb = board(emulator);
    mTimingDeschedule(&gb->timing, &gb->audio.sampleEvent);
    mTimingDeschedule(&gb->timing, &gb->timer.event);
}

// mGBA's names of the models (GBNameToModel), for its configuration.
const char* modelName(GameBoyModel model) {
    switch (model) {
        case GameBoyModel::CGB:
            return "CGB";
        case GameBoyModel::AGB:
            return "AGB";
        case GameBoyModel::DMG:
            break;
    }
    return "DMG";
}

// mGBA's reset picks the model by the header's colour and Super Game Boy flags, each kind of
// header with its own configurable model ("cgb.hybridModel" for a ROM that runs on both, as zorv's
// do). All are set, so that the machine is the one asked for whatever the header says.
void chooseModel(mCore* core, GameBoyModel model) {
    for (const char* key : {"gb.model", "sgb.model", "cgb.model", "cgb.hybridModel", "cgb.sgbModel"}) {
        mCoreConfigSetValue(&core->config, key, modelName(model));
    }
}

// mGBA skips the drawing of `frameskip` frames after each drawn one; the counter counts them down.
constexpr int NEVER_DRAW = 1 << 30;

}  // namespace

std::string startEmulator(Emulator& emulator, std::vector<std::uint8_t> rom, const std::string& displayName,
                          GameBoyModel model) {
    mLogSetDefaultLogger(&silentLogger);
    // The emulator gets the bytes that were checked, not a second read of a file that may have changed.
    emulator.rom = std::move(rom);
    VFile* file = VFileFromConstMemory(emulator.rom.data(), emulator.rom.size());
    if (!file) {
        return "cannot hand '" + displayName + "' to the emulator";
    }
    if (!GBIsROM(file)) {
        file->close(file);
        return "the emulator refuses '" + displayName + "' (no valid Game Boy header)";
    }
    mCore* core = mCoreCreate(mPLATFORM_GB);
    if (!core || !core->init(core)) {
        file->close(file);
        return "cannot create the emulator core";
    }
    mCoreInitConfig(core, nullptr);
    chooseModel(core, model);
    emulator.screen.assign(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    core->setVideoBuffer(core, reinterpret_cast<color_t*>(emulator.screen.data()), SCREEN_WIDTH);
    if (!core->loadROM(core, file)) {
        mCoreConfigDeinit(&core->config);
        core->deinit(core);
        return "the emulator refuses '" + displayName + "'";
    }
    core->reset(core);
    emulator.core = core;
    stopUnusedEvents(emulator);
    setRendering(emulator, false);
    emulator.serial = std::make_unique<SerialCapture>();
    initSerialCapture(*emulator.serial);
    GBSIOSetDriver(&board(emulator)->sio, &emulator.serial->driver);
    return "";
}

void stopEmulator(Emulator& emulator) {
    if (emulator.core) {
        GBSIOSetDriver(&board(emulator)->sio, nullptr);
        mCoreConfigDeinit(&emulator.core->config);
        emulator.core->deinit(emulator.core);
        emulator.core = nullptr;
    }
}

void setRendering(Emulator& emulator, bool on) {
    GB* gb = board(emulator);
    gb->video.frameskip = on ? 0 : NEVER_DRAW;
    gb->video.frameskipCounter = on ? 0 : NEVER_DRAW;
}

void runFrame(Emulator& emulator) {
    emulator.core->runFrame(emulator.core);
}

void stepInstruction(Emulator& emulator) {
    emulator.core->step(emulator.core);
}

std::uint32_t frameCounter(const Emulator& emulator) {
    return emulator.core->frameCounter(emulator.core);
}

std::int32_t clockNow(const Emulator& emulator) {
    return mTimingCurrentTime(emulator.core->timing);
}

std::int32_t unitsPerMCycle(const Emulator& emulator) {
    return board(emulator)->doubleSpeed ? TIMING_UNITS_PER_M_CYCLE / 2 : TIMING_UNITS_PER_M_CYCLE;
}

std::uint8_t readByte(const Emulator& emulator, std::uint16_t address) {
    // rawRead8 is the debugger's view: no side effects on the machine.
    return static_cast<std::uint8_t>(emulator.core->rawRead8(emulator.core, address, -1));
}

void setButtons(Emulator& emulator, std::uint32_t buttons) {
    emulator.core->setKeys(emulator.core, buttons);
}

namespace {

// mGBA's savestates leave out the serial port's transfer: a machine loaded in the middle of one
// would never finish it (nor raise its interrupt). The snapshot carries it after the state, with
// the SB the capture saw last: a transfer started after the load, of a byte written to SB before
// the snapshot, must send that byte, not the one a later write left in the capture.
struct SerialTransfer {
    bool scheduled;          // a transfer is under way
    std::int32_t untilNext;  // clock units until its next bit, when it is
    int remainingBits;
    std::uint8_t pendingSB;
    std::int32_t period;
    std::uint8_t capturedSB;
};

}  // namespace

void saveMachine(Emulator& emulator, std::vector<std::uint8_t>& snapshot) {
    std::size_t stateSize = emulator.core->stateSize(emulator.core);
    snapshot.resize(stateSize + sizeof(SerialTransfer));
    emulator.core->saveState(emulator.core, snapshot.data());
    GB* gb = board(emulator);
    bool scheduled = mTimingIsScheduled(&gb->timing, &gb->sio.event);
    SerialTransfer transfer{.scheduled = scheduled,
                            .untilNext = scheduled ? mTimingUntil(&gb->timing, &gb->sio.event) : 0,
                            .remainingBits = gb->sio.remainingBits,
                            .pendingSB = gb->sio.pendingSB,
                            .period = gb->sio.period,
                            .capturedSB = emulator.serial->lastSB};
    std::memcpy(snapshot.data() + stateSize, &transfer, sizeof transfer);
}

void loadMachine(Emulator& emulator, const std::vector<std::uint8_t>& snapshot) {
    emulator.core->loadState(emulator.core, snapshot.data());
    SerialTransfer transfer;
    std::memcpy(&transfer, snapshot.data() + snapshot.size() - sizeof transfer, sizeof transfer);
    GB* gb = board(emulator);
    mTimingDeschedule(&gb->timing, &gb->sio.event);
    gb->sio.remainingBits = transfer.remainingBits;
    gb->sio.pendingSB = transfer.pendingSB;
    gb->sio.period = transfer.period;
    emulator.serial->lastSB = transfer.capturedSB;
    if (transfer.scheduled) {
        mTimingSchedule(&gb->timing, &gb->sio.event, transfer.untilNext);
    }
    stopUnusedEvents(emulator);
}

}  // namespace zorv::player
