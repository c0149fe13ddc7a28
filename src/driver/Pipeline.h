// The compilation pipeline: the stages of a run from the first input to the fixed image.
#pragma once

#include <string>
#include <vector>

#include "source/ByteBuffer.h"

namespace zorv {

// Compiles every input in order into one image at `outputPath`, fixes its header and prints
// "Process completed.". Returns 0; a failure ends the process with status 1.
int runPipeline(const std::string& outputPath, const std::vector<std::string>& inputs, const ByteBuffer& head);

}  // namespace zorv
