// Run control: what a run of zorvBuild does with its command line.
#pragma once

#include <string>
#include <vector>

namespace zorv {

// Argument check, banner, the refusal of an output that the run reads or that is no ROM image, head
// image, then the compilation pipeline. `arguments` are the ones after the program name: the output
// path, then the inputs. Returns the exit status, 1 also when a text did not arrive; a failure ends
// the process from inside with status 1.
int runBuild(const std::vector<std::string>& arguments);

}  // namespace zorv
