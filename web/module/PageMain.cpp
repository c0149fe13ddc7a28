// The page module's entry: zorvBuild on the module's own in-memory files. The page writes the
// programs into the current directory under their names and calls main with the output name and
// those names; the head image the module carries stands in that directory as head.gb.bin.
#include <cstdio>
#include <string>
#include <vector>

#include "HeadImage.h"
#include "driver/Run.h"

int main(int argc, char** argv) {
    // The page's names are its programs' names as they are: no wildcard expansion, which could
    // turn one program into several.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (std::FILE* head = std::fopen("head.gb.bin", "wb")) {
        std::fwrite(zorv::web::HEAD_IMAGE, 1, zorv::web::HEAD_IMAGE_SIZE, head);
        std::fclose(head);
    }
    return zorv::runBuild(arguments);
}
