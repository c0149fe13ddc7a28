// A libretro core (here Debian's gambatte) loaded at run time with dlopen and run frame by frame:
// the environment questions it asks answered, its frames kept, the buttons fed to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libretro.h"

namespace zorv::gambatte {

struct CoreEntryPoints {
    void (*setEnvironment)(retro_environment_t) = nullptr;
    void (*setVideoRefresh)(retro_video_refresh_t) = nullptr;
    void (*setAudioSample)(retro_audio_sample_t) = nullptr;
    void (*setAudioSampleBatch)(retro_audio_sample_batch_t) = nullptr;
    void (*setInputPoll)(retro_input_poll_t) = nullptr;
    void (*setInputState)(retro_input_state_t) = nullptr;
    void (*init)() = nullptr;
    void (*deinit)() = nullptr;
    bool (*loadGame)(const retro_game_info*) = nullptr;
    void (*unloadGame)() = nullptr;
    void (*run)() = nullptr;
};

// One core at a time: libretro's callbacks carry no context, so they reach the open core through a
// single pointer.
struct LibretroCore {
    void* library = nullptr;
    CoreEntryPoints entry;
    bool gameLoaded = false;
    std::string hardwareMode = "GB";         // gambatte_gb_hwmode: GB, GBC or GBA; read when the ROM loads
    std::vector<std::uint8_t> rom;           // the core reads the image it was given for as long as it runs
    bool rgb565 = false;                     // the core's frames come as RGB565, as it asked
    std::vector<std::uint8_t> rgb;           // the last frame, 3 bytes a pixel, row by row
    const std::uint8_t* videoRam = nullptr;  // 0x8000.., from the core's memory map
    std::size_t videoRamSize = 0;
    std::uint16_t buttons = 0;  // bit RETRO_DEVICE_ID_JOYPAD_x held
    long frames = 0;
};

// Loads the core at `corePath`; "" or a message.
std::string openCore(LibretroCore& core, const std::string& corePath);

// Loads the ROM image at `romPath` into the opened core; "" or a message.
std::string loadRom(LibretroCore& core, const std::string& romPath);

// Runs the machine for one frame with `core.buttons` held.
void runFrame(LibretroCore& core);

// Unloads the ROM and the core.
void closeCore(LibretroCore& core);

}  // namespace zorv::gambatte
