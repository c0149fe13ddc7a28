// zorvGambatte: runs a ROM headless on Debian's gambatte libretro core, presses the buttons of a
// script, and saves the screen at the end: a second emulator to hold zorvPlay's (mGBA's) screens
// against.
//   status 0: the script ran to its end; 2: bad arguments, script, core or ROM; 3: the frames ran out.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ButtonScript.h"
#include "LibretroCore.h"
#include "PngFile.h"
#include "ScreenCells.h"
#include "ScriptRun.h"

namespace {

using namespace zorv::gambatte;

const char* const USAGE =
    "usage: zorvGambatte ROM [--script FILE] [--screenshot FILE.png] [--tiles FILE] [--text] [--max-frames N] "
    "[--core PATH] [--hardware GB|GBC|GBA]";

constexpr int EXIT_DONE = 0;
constexpr int EXIT_BAD_USE = 2;
constexpr int EXIT_OUT_OF_FRAMES = 3;

struct Options {
    std::string romPath;
    // A path left empty means the option was not given: no script to play, no file to save.
    std::string scriptPath;
    std::string screenshotPath;
    std::string tilesPath;  // receives the 4096 bytes of tile data, to read other screens with
    bool text = false;      // print the screen read as text on standard output
    long maxFrames = 3600;  // one minute of Game Boy time
    std::string corePath = ZORV_GAMBATTE_CORE;
    std::string hardware = "GB";  // the core's gambatte_gb_hwmode
};

// Returns the status so that a caller can print and leave in one statement; main ignores it once,
// to add the usage after the message.
int fail(const std::string& message) {
    std::fprintf(stderr, "zorvGambatte: %s\n", message.c_str());
    return EXIT_BAD_USE;
}

// "" or what is wrong with the arguments.
std::string parseOptions(const std::vector<std::string>& arguments, Options& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // One check here guards each arguments[++i] below. A new option that takes a value must
        // join this list too, or as the last argument it would read past the end of the vector.
        bool takesValue = argument == "--script" || argument == "--screenshot" || argument == "--tiles" ||
                          argument == "--max-frames" || argument == "--core" || argument == "--hardware";
        if (takesValue && i + 1 == arguments.size()) return argument + " needs a value";
        if (argument == "--script") {
            options.scriptPath = arguments[++i];
        } else if (argument == "--screenshot") {
            options.screenshotPath = arguments[++i];
        } else if (argument == "--tiles") {
            options.tilesPath = arguments[++i];
        } else if (argument == "--core") {
            options.corePath = arguments[++i];
        } else if (argument == "--hardware") {
            options.hardware = arguments[++i];
            if (options.hardware != "GB" && options.hardware != "GBC" && options.hardware != "GBA") {
                return "--hardware is GB, GBC or GBA, not '" + options.hardware + "'";
            }
        } else if (argument == "--max-frames") {
            const std::string& count = arguments[++i];
            // Anything but digits becomes 0 and is refused below, and so does an empty value,
            // which passes the digit test but converts to 0. At most nine digits are taken, so the
            // number fits a long of 32 bits: 999999999 is accepted, 1000000000 is refused.
            options.maxFrames = count.find_first_not_of("0123456789") == std::string::npos && count.size() < 10
                                    ? std::strtol(count.c_str(), nullptr, 10)
                                    : 0;
            if (options.maxFrames <= 0) return "--max-frames needs a positive whole number, not '" + count + "'";
        } else if (argument == "--text") {
            options.text = true;
        } else if (argument.starts_with("--")) {
            return "unknown option '" + argument + "'";
        } else if (options.romPath.empty()) {
            options.romPath = argument;
        } else {
            return "more than one ROM given ('" + options.romPath + "', '" + argument + "')";
        }
    }
    return options.romPath.empty() ? "no ROM given" : "";
}

// Saves what was asked for; "" or a message.
std::string saveResults(const LibretroCore& core, const Options& options) {
    if (!options.screenshotPath.empty()) {
        std::string error = zorv::test::writePng(options.screenshotPath, {SCREEN_WIDTH, SCREEN_HEIGHT, core.rgb, ""});
        if (!error.empty()) return error;
    }
    if (!options.tilesPath.empty()) {
        std::ofstream out(options.tilesPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(core.videoRam), TILE_DATA_SIZE);
        // The flush pushes buffered bytes out while the result can still be reported; the
        // destructor would drop a failure silently. A file that did not open fails here as well,
        // since the stream keeps its error state.
        if (!out.flush()) return "cannot write '" + options.tilesPath + "'";
    }
    // Printed last, so when a file cannot be written nothing appears on standard output.
    if (options.text) std::fputs(describeScreen(currentCells(core)).c_str(), stdout);
    return "";
}

// Runs the whole life of one core: open, load, play, save, close. The steps must already be
// parsed, so a bad script is reported before a core is opened.
int play(const Options& options, const std::vector<ScriptStep>& steps) {
    LibretroCore core;
    core.hardwareMode = options.hardware;
    std::string error = openCore(core, options.corePath);
    if (error.empty()) error = loadRom(core, options.romPath);
    if (!error.empty()) {
        // Reached also when openCore itself failed, so closeCore has to cope with a core that is
        // only partly set up.
        closeCore(core);
        return fail(error);
    }
    ScriptOutcome outcome = runScript(core, steps, options.maxFrames);
    int status = EXIT_DONE;
    // Running out of frames does not return early: the screenshot, tiles and text are still saved
    // below, to show where the script got stuck.
    if (!outcome.finished) {
        std::fprintf(stderr, "zorvGambatte: stopped %s; the screen shows:\n%s", outcome.stopped.c_str(),
                     describeScreen(currentCells(core)).c_str());
        status = EXIT_OUT_OF_FRAMES;
    }
    // Has to come before closeCore, as it reads the picture and the video RAM from the core.
    error = saveResults(core, options);
    closeCore(core);
    // A failed save outranks the script's result: a run out of frames whose screenshot cannot be
    // written ends with status 2, not 3.
    return error.empty() ? status : fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error = parseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!error.empty()) {
        fail(error);
        std::fprintf(stderr, "%s\n", USAGE);
        return EXIT_BAD_USE;
    }
    // Without --script there are no steps, and runScript reports a finished run at once.
    ParsedScript script;
    if (!options.scriptPath.empty()) {
        std::ifstream in(options.scriptPath, std::ios::binary);
        if (!in) return fail("cannot read the script '" + options.scriptPath + "'");
        script = parseScript(std::string(std::istreambuf_iterator<char>(in), {}));
        if (!script.error.empty()) return fail(options.scriptPath + ": " + script.error);
    }
    return play(options, script.steps);
}
