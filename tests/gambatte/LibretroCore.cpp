/*
 * Drives a libretro core from a shared library: openCore finds its entry points and hands it the
 * callbacks, loadRom gives it a game, runFrame steps it and closeCore takes it down, in that
 * order. The callbacks reach the LibretroCore in use through openCoreInstance: they fill in its
 * pixel format, video RAM pointer and last frame, and read its buttons. That pointer refers to the
 * caller's own object, which must therefore stay at one address until closeCore. Failures come
 * back as text, success as an empty string.
 */
#include "LibretroCore.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ScreenCells.h"

namespace zorv::gambatte {
namespace {

// Set by openCore before the core gets its first callback, cleared by closeCore. The callbacks use
// it without a null check, so the core must not run outside that span.
LibretroCore* openCoreInstance = nullptr;

// Without a log callback the core crashes in retro_run; its warnings and errors go to stderr.
void logMessage(retro_log_level level, const char* format, ...) {
    if (level < RETRO_LOG_WARN) return;
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("gambatte: ", stderr);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

// The core's options: the hardware asked for, no colourisation of a plain Game Boy (so that it shows
// the four grey shades the runtime's palette asks for), and a colour model's colours as the runtime
// writes them.
const char* optionValue(const char* key) {
    // The core gets a pointer into hardwareMode itself, so the string has to be set before loadRom
    // and left unchanged while the core may read it.
    if (std::strcmp(key, "gambatte_gb_hwmode") == 0) return openCoreInstance->hardwareMode.c_str();
    if (std::strcmp(key, "gambatte_gb_colorization") == 0) return "disabled";
    if (std::strcmp(key, "gambatte_gbc_color_correction") == 0) return "disabled";
    // Null makes answerEnvironment return false, so the core learns that the option has no value
    // here.
    return nullptr;
}

void keepVideoRam(const retro_memory_map& map) {
    for (unsigned i = 0; i < map.num_descriptors; ++i) {
        const retro_memory_descriptor& area = map.descriptors[i];
        // The area must begin exactly at 0x8000; if several do, the last one wins. The pointer
        // leads into the core's own memory, so it follows the tiles as they change and is dead
        // once the core is unloaded.
        if (area.start == VRAM_START && area.ptr != nullptr) {
            openCoreInstance->videoRam = static_cast<const std::uint8_t*>(area.ptr) + area.offset;
            openCoreInstance->videoRamSize = area.len;
        }
    }
}

// The type behind `data` depends on the command, so each case casts it for itself. False tells the
// core that a request is not supported.
bool answerEnvironment(unsigned command, void* data) {
    switch (command) {
        case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
            static_cast<retro_log_callback*>(data)->log = logMessage;
            return true;
        case RETRO_ENVIRONMENT_GET_CAN_DUPE:  // the core refuses to load a game otherwise
            *static_cast<bool*>(data) = true;
            return true;
        case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
            // The core asks for RGB565, the one format kept here.
            if (*static_cast<const unsigned*>(data) != RETRO_PIXEL_FORMAT_RGB565) return false;
            // Remembered for loadRom: a core that never asks stays on libretro's default,
            // 0RGB1555, whose pixels keepFrame would take apart wrongly.
            openCoreInstance->rgb565 = true;
            return true;
        case RETRO_ENVIRONMENT_GET_VARIABLE: {
            auto* variable = static_cast<retro_variable*>(data);
            variable->value = optionValue(variable->key);
            return variable->value != nullptr;
        }
        case RETRO_ENVIRONMENT_SET_MEMORY_MAPS:
            keepVideoRam(*static_cast<const retro_memory_map*>(data));
            return true;
        default:
            return false;
    }
}

// A null frame repeats the one before (the core may skip unchanged frames).
void keepFrame(const void* data, unsigned width, unsigned height, std::size_t pitch) {
    // A frame of another size is dropped as well, so rgb is either empty or one whole screen.
    if (data == nullptr || width != SCREEN_WIDTH || height != SCREEN_HEIGHT) return;
    std::vector<std::uint8_t>& rgb = openCoreInstance->rgb;
    rgb.resize(std::size_t{width} * height * 3);
    for (unsigned y = 0; y < height; ++y) {
        // The pitch counts bytes from one row to the next and may be more than width * 2, so each
        // row's start is worked out from it.
        const auto* row = static_cast<const std::uint8_t*>(data) + y * pitch;
        for (unsigned x = 0; x < width; ++x) {
            std::uint16_t pixel;
            std::memcpy(&pixel, row + x * 2, 2);
            std::uint8_t* out = &rgb[(std::size_t{y} * width + x) * 3];
            // Stretches 5, 6 and 5 bits to 0..255 so that full intensity gives 255: a red of 16
            // becomes 16 * 255 / 31 = 131, and 31 becomes 255, where a plain shift by 3 would stop
            // at 248.
            out[0] = static_cast<std::uint8_t>((pixel >> 11) * 255 / 31);
            out[1] = static_cast<std::uint8_t>((pixel >> 5 & 0x3F) * 255 / 63);
            out[2] = static_cast<std::uint8_t>((pixel & 0x1F) * 255 / 31);
        }
    }
}

void ignoreSample(std::int16_t, std::int16_t) {}
std::size_t ignoreSamples(const std::int16_t*, std::size_t frames) {
    return frames;
}
void pollNothing() {}

std::int16_t buttonState(unsigned port, unsigned device, unsigned, unsigned id) {
    // The buttons have 16 bits, so a higher id, such as libretro's request for all buttons in one
    // mask, is answered with 0.
    if (port != 0 || device != RETRO_DEVICE_JOYPAD || id > 15) return 0;
    return openCoreInstance->buttons >> id & 1;
}

// The pointer type comes from the CoreEntryPoints member passed in, so each symbol is cast to the
// signature declared there.
template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

std::string openCore(LibretroCore& core, const std::string& corePath) {
    if (openCoreInstance != nullptr) return "a core is open already";
    // RTLD_NOW resolves the library's functions here, so an unresolved one is a load error with a
    // message and not a failure in the middle of a run.
    core.library = dlopen(corePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (core.library == nullptr) return std::string("cannot load the core: ") + dlerror();
    CoreEntryPoints& e = core.entry;
    bool found = find(core.library, "retro_set_environment", e.setEnvironment) &&
                 find(core.library, "retro_set_video_refresh", e.setVideoRefresh) &&
                 find(core.library, "retro_set_audio_sample", e.setAudioSample) &&
                 find(core.library, "retro_set_audio_sample_batch", e.setAudioSampleBatch) &&
                 find(core.library, "retro_set_input_poll", e.setInputPoll) &&
                 find(core.library, "retro_set_input_state", e.setInputState) &&
                 find(core.library, "retro_init", e.init) && find(core.library, "retro_deinit", e.deinit) &&
                 find(core.library, "retro_load_game", e.loadGame) &&
                 find(core.library, "retro_unload_game", e.unloadGame) && find(core.library, "retro_run", e.run);
    // Nothing in the library has been called yet, so dlclose is enough. With library back at null,
    // closeCore does nothing for this object.
    if (!found) {
        dlclose(core.library);
        core.library = nullptr;
        return "'" + corePath + "' is not a libretro core";
    }
    // This comes before setEnvironment, since a core may ask its questions from inside that call,
    // and the environment callback must be in place before init.
    openCoreInstance = &core;
    e.setEnvironment(answerEnvironment);
    e.setVideoRefresh(keepFrame);
    e.setAudioSample(ignoreSample);
    e.setAudioSampleBatch(ignoreSamples);
    e.setInputPoll(pollNothing);
    e.setInputState(buttonState);
    e.init();
    return "";
}

std::string loadRom(LibretroCore& core, const std::string& romPath) {
    std::ifstream in(romPath, std::ios::binary);
    if (!in) return "cannot open '" + romPath + "'";
    core.rom.assign(std::istreambuf_iterator<char>(in), {});
    retro_game_info game{.path = romPath.c_str(), .data = core.rom.data(), .size = core.rom.size(), .meta = nullptr};
    // The core prints what it found in the header on standard output, which is the front end's own:
    // it goes to standard error instead.
    std::fflush(stdout);
    int savedOutput = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    bool loaded = core.entry.loadGame(&game);
    // Pushes out what the core left in the stdio buffer while descriptor 1 still leads to standard
    // error; after the next line it would land on standard output.
    std::fflush(stdout);
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);
    if (!loaded) return "the core refuses '" + romPath + "'";
    // Set before the checks below, so that closeCore unloads the game even when one of them
    // returns a message.
    core.gameLoaded = true;
    if (!core.rgb565) return "the core did not ask for RGB565 pixels";
    if (core.videoRam == nullptr || core.videoRamSize < TILE_DATA_SIZE) return "the core shows no video RAM";
    return "";
}

void runFrame(LibretroCore& core) {
    core.entry.run();
    ++core.frames;
}

// The game goes first, then the core, then the library that holds their code. Resetting the object
// drops its pointers into that library and makes a second call return at once; it also puts
// hardwareMode back to "GB".
void closeCore(LibretroCore& core) {
    if (core.library == nullptr) return;
    if (core.gameLoaded) core.entry.unloadGame();
    core.entry.deinit();
    dlclose(core.library);
    core = LibretroCore{};
    openCoreInstance = nullptr;
}

}  // namespace zorv::gambatte
