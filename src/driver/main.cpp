/*
 * Expands the command line's wildcards and returns runBuild's result as exit status.
 */
#include "driver/Run.h"
#include "platform/Wildcards.h"

int main(int argc, char** argv) {
    return zorv::runBuild(zorv::expandWildcards(argc, argv));
}
