// The check of the linked head image before makebin cuts it: nothing at or above the limit, no two
// records on one byte, on hand-written Intel hex.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "AsmText.h"

namespace {

using zorv::agreements::headLayoutProblem;

// An Intel hex record of `count` zero bytes at `address` (checksum left 00: the check reads none).
std::string record(unsigned address, unsigned count, unsigned type = 0) {
    char head[16];
    std::snprintf(head, sizeof head, ":%02X%04X%02X", count, address, type);
    return head + std::string(2 * count, '0') + "00\n";
}

const std::string END_OF_FILE = ":00000001FF\n";

TEST(HeadLayout, RefusesBytesAtTheLimitAndOverlaps) {
    constexpr unsigned LIMIT = 0x3000;
    struct Case {
        const char* what;
        std::string ihx;
        std::string problem;
    };
    const Case cases[] = {
        {"records apart", record(0x0000, 16) + record(0x0100, 4) + END_OF_FILE, ""},
        {"records side by side", record(0x0200, 16) + record(0x0210, 16) + END_OF_FILE, ""},
        {"the last byte just below the limit", record(0x2FF0, 16) + END_OF_FILE, ""},
        {"records out of address order", record(0x0500, 8) + record(0x0100, 8) + END_OF_FILE, ""},
        {"a record that is no data, far up", record(0x0000, 1) + record(0x8000, 2, 4) + END_OF_FILE, ""},
        {"a byte at the limit", record(0x2FF1, 16) + END_OF_FILE,
         "runtime byte at 0x2FF1 reaches past the head limit 12288"},
        {"a record inside another", record(0x0400, 16) + record(0x0408, 2) + END_OF_FILE,
         "runtime parts overlap at address 0x0408"},
        {"a record over the start of the next, given later", record(0x0104, 4) + record(0x0100, 5) + END_OF_FILE,
         "runtime parts overlap at address 0x0104"},
        {"a record cut short", ":10010\n", "a malformed record in the Intel hex"},
        {"a record of no hex", ":1G00000000\n", "a malformed record in the Intel hex"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headLayoutProblem(c.ihx, LIMIT), c.problem) << c.what;
    }
}

}  // namespace
