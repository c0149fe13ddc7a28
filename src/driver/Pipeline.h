// The stages of a run, from the command line to the fixed image.
#pragma once

#include <string>
#include <vector>

#include "source/ByteBuffer.h"

namespace zorv {

// Argument check, banner, head image, then the compilation pipeline. `arguments` are the ones after
// the program name: the output path, then the inputs. Returns the exit status; a failure ends the
// process from inside with status 1.
int runBuild(const std::vector<std::string>& arguments);

// Compiles every input in order into one image at `outputPath`, fixes its header and prints
// "Process completed.". Returns 0; a failure ends the process with status 1.
int runPipeline(const std::string& outputPath, const std::vector<std::string>& inputs, const ByteBuffer& head);

}  // namespace zorv
