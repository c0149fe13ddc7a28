// The image on disk, changed in place: opened for reading and writing, so that the file keeps its
// links, mode and owner and nothing is ever left beside it. The only file that uses the platform's
// file calls.
#pragma once

#include <string>

#include "CartridgeHeader.h"

namespace zorv::fixer {

struct ImageFile {
    std::string path;
    int descriptor = -1;  // open for reading and writing between openImage and closeImage
};

// Opens `path` for reading and writing and reads it into `image`, at most MAX_ROM_SIZE + 1 bytes
// (enough to tell that a file is too big). Refuses, before reading anything, what is not a regular
// file and what the user may not write. Returns an error message, empty on success; on failure
// nothing stays open.
std::string openImage(const std::string& path, ImageFile& file, Image& image);

// Writes the bytes in which `fixed` (the image as read, changed and perhaps lengthened) differs
// from `original`, the image as read: first the padding past its end, then the changed bytes within
// it (the header). A failed padding write cuts the file back to its old length; a failed header write
// puts back the old bytes it overwrote (as far as the file lets it) and cuts off the padding. Closes
// the file in every case. SIGINT, SIGTERM, SIGHUP and SIGQUIT (on Windows Ctrl-C) wait until it is
// done. Returns an error message, empty when every byte is written and the file
// closed.
std::string writeChanges(ImageFile& file, const Image& original, const Image& fixed);

// Closes the file without writing, after a refusal.
void closeImage(ImageFile& file);

}  // namespace zorv::fixer
