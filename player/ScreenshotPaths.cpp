#include "ScreenshotPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "RomFile.h"

namespace zorv::player {
namespace {

using tools::quoted;

// `path` from the root, with its links, dots and detours resolved as far as it exists; empty when
// that fails. A relative path goes from the working folder first: its first name need not exist.
std::filesystem::path resolved(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    std::filesystem::path canonical = error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    return error ? std::filesystem::path() : canonical;
}

}  // namespace

std::string checkScreenshotPath(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::string refusal = "cannot save the screenshot " + quoted(path) + " (";
    std::string inFolder = refusal + "folder " + quoted(folder.string()) + ": ";
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        return inFolder + std::strerror(errno) + ")";
    }
    if (!S_ISDIR(info.st_mode)) {
        return inFolder + std::strerror(ENOTDIR) + ")";
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return inFolder + std::strerror(errno) + ")";
    }
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return refusal + std::strerror(EISDIR) + ")";
    }
    return "";
}

std::string checkScreenshotTarget(const std::string& path, const std::string& romPath, const FileIdentity& input) {
    struct stat target {};
    if (stat(path.c_str(), &target) != 0 || !(S_ISREG(target.st_mode) || S_ISFIFO(target.st_mode))) {
        return "";  // nothing there yet, or nothing the run reads
    }
    std::string refusal = "cannot save the screenshot " + quoted(path) + " (it is ";
    if (sameFile(fileIdentity(romPath), identityOf(target))) {
        return refusal + "the ROM)";
    }
    if (sameFile(input, identityOf(target))) {
        return refusal + "the input)";
    }
    return "";
}

std::string checkScreenshotsApart(const std::vector<std::string>& paths) {
    // The same path however spelled, for a file not made yet; else the same file by any name.
    auto oneFile = [](const std::string& a, const std::string& b) {
        std::filesystem::path resolvedA = resolved(a);
        return (!resolvedA.empty() && resolvedA == resolved(b)) || sameFile(fileIdentity(a), fileIdentity(b));
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (oneFile(paths[j], paths[i])) {
                return "cannot save two screenshots into one file, " + quoted(paths[j]) +
                       (paths[j] == paths[i] ? "" : " and " + quoted(paths[i]));
            }
        }
    }
    return "";
}

}  // namespace zorv::player
