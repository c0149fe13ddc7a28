/*
 * Takes one file from command line to exit status: parse, read, fix a copy in memory, write back
 * the differences. Nothing is written to the file until fixImage has accepted the image.
 */
#include "FixerMain.h"

#include <cstdio>

#include "FixImage.h"
#include "FixerOptions.h"
#include "ImageFile.h"

namespace zorv::fixer {
namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "RGBFIX.EXE: %s\n", message.c_str());
    return 1;
}

}  // namespace

int fixerMain(const std::vector<std::string>& arguments) {
    ParsedOptions parsed = parseOptions(arguments);
    if (!parsed.error.empty()) {
        return fail(parsed.error);
    }
    const FixerOptions& options = parsed.options;
    ImageFile file;
    Image original;
    std::string error = openImage(options.path, file, original);
    if (!error.empty()) {
        return fail(error);
    }
    // The untouched original lets writeChanges find the changed bytes and restore them if a write
    // fails.
    Image image = original;
    FixResult fixed = fixImage(image, options);
    if (!fixed.error.empty()) {
        // writeChanges closes the file itself, but this path never reaches it.
        closeImage(file);
        return fail(options.path + ": " + fixed.error);
    }
    error = writeChanges(file, original, image);
    if (!error.empty()) {
        return fail(error);
    }
    if (!options.quiet) {
        std::printf("%s: %s\n", options.path.c_str(), fixed.summary.c_str());
    }
    return 0;
}

}  // namespace zorv::fixer
