#include <windows.h>

#include "platform/Process.h"
#include "platform/WindowsCommandLine.h"

namespace zorv {
namespace {

// The arguments came from the C runtime's narrow argv, in the active code page: widened with that
// same code page, a path reaches the child as the user typed it.
std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

}  // namespace

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder) {
    std::wstring commandLine = widen(windowsCommandLine(program, arguments));
    std::wstring workingFolder = widen(folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // No application name: Windows then takes the program from the command line and looks for it
    // as for a name typed without a directory (this program's folder, the current folder, the
    // system folders, PATH). Inherited handles: the child writes to the same console or files.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : workingFolder.c_str(), &startup, &child)) {
        return {};
    }
    CloseHandle(child.hThread);
    DWORD exitCode = 0;
    bool ended =
        WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hProcess);
    if (!ended) return {true, -1};
    return {true, static_cast<int>(exitCode)};
}

}  // namespace zorv
