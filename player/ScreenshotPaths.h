// The screenshots' paths, checked before the emulator starts so that a bad path fails at once, not
// after the run. Each returns an error message, empty on success.
#pragma once

#include <string>
#include <vector>

#include "PlayerInput.h"

namespace zorv::player {

// Checks that a screenshot can be created at `path`: its folder exists and is writable, and `path`
// is not itself a folder.
std::string checkScreenshotPath(const std::string& path);

// Refuses a screenshot at `path` that is the ROM at `romPath` or the input file, however the paths
// are spelled (a link, another name, "./"): saving it would overwrite what the run was given.
std::string checkScreenshotTarget(const std::string& path, const std::string& romPath, const FileIdentity& input);

// Refuses two screenshots at one path, however spelled: the later would overwrite the earlier.
std::string checkScreenshotsApart(const std::vector<std::string>& paths);

}  // namespace zorv::player
