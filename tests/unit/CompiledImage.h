// Programs compiled into an image the way zorvBuild compiles them, through the pipeline's own step
// after the bracket check (each entry recorded where the last bank ends), the jumps resolved and
// the image written, for the tests that read images back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BufferFixture.h"
#include "TestFiles.h"
#include "codegen/LoopJumps.h"
#include "driver/CompileSource.h"
#include "rom/RomImage.h"
#include "source/SourceCheck.h"

namespace zorv::test {

struct CompiledImage {
    CodeImage code;
    FileDatabase database;
    Bytes rom;  // the image file's bytes, behind a head of zeros
};

// Every program is named "p": the tests that use this look at code, not names. A program that is
// not balanced, or code that does not fit the banks, fails the test.
inline CompiledImage compileImage(const std::vector<std::string>& programs) {
    CompiledImage compiled{.code = makeCodeImage(), .database = {}, .rom = {}};
    for (const std::string& program : programs) {
        ByteBuffer source = bufferOf(program);
        EXPECT_EQ(findBracketFault(source).kind, BracketFaultKind::None);
        EXPECT_TRUE(compileCheckedSource(source, "p", compiled.code, compiled.database));
    }
    resolveJumps(compiled.code);
    ByteBuffer head = bufferOf(std::string(HEAD_COPY_SIZE, '\0'));
    compiled.rom = capture(
        [&](std::FILE* out) { EXPECT_TRUE(writeRomImageTo(out, head, compiled.database, compiled.code)); });
    return compiled;
}

}  // namespace zorv::test
