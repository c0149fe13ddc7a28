// Programs compiled into an image the way zorvBuild compiles them (each entry recorded where the
// last bank ends, the jumps resolved, the image written), for the tests that read images back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BufferFixture.h"
#include "TestFiles.h"
#include "codegen/LoopJumps.h"
#include "codegen/Translate.h"
#include "rom/RomImage.h"
#include "source/SourceCheck.h"

namespace zorv::test {

struct CompiledImage {
    CodeImage code;
    FileDatabase database;
    Bytes rom;  // the image file's bytes, behind a head of zeros
};

// Every program is named "p": the tests that use this look at code, not names.
inline CompiledImage compileImage(const std::vector<std::string>& programs) {
    CompiledImage compiled{.code = makeCodeImage(), .database = {}, .rom = {}};
    for (const std::string& program : programs) {
        ByteBuffer source = bufferOf(program);
        checkBrackets(source, "program");
        rewriteClearLoops(source);
        const CodeBank& last = lastBank(compiled.code);
        addEntry(compiled.database, "p", static_cast<std::uint16_t>(BANK_WINDOW + last.used), last.number);
        EXPECT_TRUE(translate(compiled.code, source));
    }
    resolveJumps(compiled.code);
    ScratchDir dir;
    ByteBuffer head = bufferOf(std::string(HEAD_COPY_SIZE, '\0'));
    EXPECT_EQ(writeRomImage(dir.file("r.gb").c_str(), head, compiled.database, compiled.code), WriteResult::Written);
    compiled.rom = readFile(dir.file("r.gb"));
    return compiled;
}

}  // namespace zorv::test
