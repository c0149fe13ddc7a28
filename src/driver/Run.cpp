// Run control: the command line, the banner and the head image.
#include "driver/Run.h"

#include <cstdio>
#include <cstdlib>

#include "driver/Messages.h"
#include "driver/Pipeline.h"
#include "rom/RomImage.h"

namespace zorv {

int runBuild(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) {
        printMessage(MSG_USAGE);
        return 1;
    }
    printMessage(MSG_BANNER);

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
