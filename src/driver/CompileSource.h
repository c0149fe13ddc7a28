// One input's compilation once its brackets have passed the check: the clear-loop rewrite, its
// database entry, its translation. The pipeline runs it for every input; the fuzz and property
// tests run it on sources held in memory, so that they test the pipeline's own steps.
#pragma once

#include "codegen/CodeBanks.h"
#include "rom/FileDatabase.h"
#include "source/ByteBuffer.h"

namespace zorv {

// Rewrites `source` in place, records the entry named `entryName` at the end of the last bank and
// appends the program's instructions. Returns false when the code needs more banks than an image
// can hold; the entry has been added then.
bool compileCheckedSource(ByteBuffer& source, const char* entryName, CodeImage& image, FileDatabase& database);

}  // namespace zorv
