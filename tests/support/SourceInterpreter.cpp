/*
 * Interprets the source text in two stages: brackets are paired up first, then the commands run
 * one by one on a wrapping tape. Unbalanced source is rejected before anything executes, so the
 * run can follow the partner table without checking it.
 */
#include "SourceInterpreter.h"

#include <cstdint>
#include <vector>

#include "RuntimeInterface.h"

namespace zorv::test {
namespace {

// Each bracket's partner; false when the brackets do not pair up.
bool pairBrackets(const std::string& source, std::vector<std::size_t>& partner) {
    partner.assign(source.size(), 0);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '[') {
            open.push_back(i);
        } else if (source[i] == ']') {
            if (open.empty()) return false;
            // The innermost open bracket closes first, and both directions are stored: "[[]]"
            // pairs 0 with 3 and 1 with 2.
            partner[i] = open.back();
            partner[open.back()] = i;
            open.pop_back();
        }
    }
    return open.empty();
}

}  // namespace

SourceRun runSource(const std::string& source, long long stepLimit, runtime::Model model) {
    const int TAPE = runtime::tapeSize(model);
    SourceRun run;
    std::vector<std::size_t> partner;
    run.balanced = pairBrackets(source, partner);
    if (!run.balanced) return run;
    std::vector<std::uint8_t> tape(TAPE, 0);
    int cell = 0;
    for (std::size_t pc = 0; pc < source.size(); ++pc) {
        char command = source[pc];
        bool counts = command == '>' || command == '<' || command == '+' || command == '-' || command == '.' ||
                      command == ',' || command == '[' || command == ']';
        if (!counts) continue;
        // Checked only when another command is due, so "+" with a limit of 1 still counts as
        // ended.
        if (run.steps == stepLimit) return run;
        ++run.steps;
        switch (command) {
            case '>':
                cell = (cell + 1) % TAPE;
                break;
            case '<':
                cell = (cell + TAPE - 1) % TAPE;
                break;
            case '+':
                ++tape[cell];
                break;
            case '-':
                --tape[cell];
                break;
            case '.':
                run.output += static_cast<char>(tape[cell]);
                break;
            case '[':
                // The loop's ++pc then steps past the partner, so a jump neither executes nor
                // counts the bracket it lands on.
                if (tape[cell] == 0) pc = partner[pc];
                break;
            case ']':
                if (tape[cell] != 0) pc = partner[pc];
                break;
            default:
                break;  // ",": end of input leaves the cell as it is
        }
    }
    run.ended = true;
    return run;
}

}  // namespace zorv::test
