// Run control: the command line, where the texts go, the banner, the outputs refused and the head
// image.
#include "driver/Run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "driver/GameBoyImage.h"
#include "driver/Messages.h"
#include "driver/Pipeline.h"
#include "platform/FileIdentity.h"
#include "rom/RomImage.h"

namespace zorv {
namespace {

// The files a run reads: the head image and every input. Told apart by identity, not by spelling,
// so that "./a.bf", a hard link or a symbolic link to a.bf all count as a.bf.
bool outputIsRead(const std::vector<std::string>& arguments) {
    FileIdentity output = fileIdentity(arguments.front());
    if (!output.known) return false;
    if (sameFile(output, fileIdentity("head.gb.bin"))) return true;
    for (auto input = arguments.begin() + 1; input != arguments.end(); ++input) {
        if (sameFile(output, fileIdentity(*input))) return true;
    }
    return false;
}

// An existing file that is no ROM image (a source or a text named as the output by mistake, as
// `zorvBuild *.bf` does): it is not replaced. Devices, pipes and folders are not judged here.
bool outputIsForeign(const std::string& output) {
    struct stat status;
    // A file too big for the system's sizes is no image either.
    if (stat(output.c_str(), &status) != 0) return errno == EOVERFLOW;
    if (!S_ISREG(status.st_mode) || status.st_size == 0) return false;
    if (!isImageSize(static_cast<std::uint64_t>(status.st_size))) return true;
    ByteBuffer bytes;
    // One that cannot be read cannot be told from a source.
    if (loadFile(bytes, output.c_str()) != LOAD_OK) return true;
    return !looksLikeGameBoyImage({getData(bytes), getLength(bytes)});
}

int build(const std::vector<std::string>& arguments) {
    printMessage(MSG_BANNER);
    // Refused before anything is read or written: the image would take the place of its own source.
    if (outputIsRead(arguments)) {
        printMessage(MSG_OUTPUT_IS_INPUT, arguments.front().c_str());
        return 1;
    }
    if (outputIsForeign(arguments.front())) {
        printMessage(MSG_OUTPUT_NOT_ROM, arguments.front().c_str());
        return 1;
    }

    ByteBuffer head;
    if (loadFile(head, "head.gb.bin") != LOAD_OK) {
        printMessage(MSG_HEAD_OPEN);
        return 1;
    }
    if (getLength(head) < HEAD_COPY_SIZE) {
        printMessage(MSG_HEAD_SIZE);
        return 1;
    }

    std::vector<std::string> inputs(arguments.begin() + 1, arguments.end());
    return runPipeline(arguments.front(), inputs, head);
}

}  // namespace

int runBuild(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) {
        printMessage(MSG_USAGE);
        return 1;
    }
    // The ROM's bytes go to standard output itself (/dev/stdout into a pipe): the texts then go to
    // standard error, so that the two do not mix.
    if (sameFile(fileIdentity(arguments.front()), standardOutputIdentity())) {
        sendMessagesTo(stderr);
    }
    int status = build(arguments);
    // A run whose texts did not arrive (a full disk, a closed pipe) has failed.
    return messagesArrived() ? status : 1;
}

}  // namespace zorv
