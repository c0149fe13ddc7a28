// Run control: the command line, the banner and the head image.
#include "driver/Run.h"

#include <cstdio>
#include <cstdlib>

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

}  // namespace

int runBuild(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) {
        printMessage(MSG_USAGE);
        return 1;
    }
    printMessage(MSG_BANNER);
    // Refused before anything is read or written: the image would take the place of its own source.
    if (outputIsRead(arguments)) {
        printMessage(MSG_OUTPUT_IS_INPUT, arguments.front().c_str());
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

}  // namespace zorv
