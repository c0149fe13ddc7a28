// RGBFIX.EXE [-q] [-p] [-v] [-bHH] FILE: fixes a Game Boy image's header in place.
#include <string>
#include <vector>

#include "FixerMain.h"

int main(int argc, char** argv) {
    return zorv::fixer::fixerMain(std::vector<std::string>(argv + 1, argv + argc));
}
