#include <windows.h>

#include <cstdlib>

#include "TestFiles.h"
#include "ToolRun.h"
#include "platform/WindowsCommandLine.h"

namespace zorv::test {
namespace {

// A file the child inherits as one of its standard handles.
HANDLE inheritableFile(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{
        .nLength = sizeof(SECURITY_ATTRIBUTES), .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// This process's environment with PATH replaced, as CreateProcessW takes it: NUL-separated
// "NAME=value" entries ending in an empty one.
std::wstring environmentWithPath(const std::string& searchPath) {
    std::wstring block;
    wchar_t* inherited = GetEnvironmentStringsW();
    for (const wchar_t* entry = inherited; *entry != L'\0'; entry += wcslen(entry) + 1) {
        if (_wcsnicmp(entry, L"PATH=", 5) != 0) block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(inherited);
    block.append(L"PATH=").append(std::filesystem::path(searchPath).wstring()).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

}  // namespace

// The build's paths are the build machine's, which a Windows program (under wine) may know by
// another name; the test programs lie in the bin directory themselves.
std::filesystem::path binDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
        path.resize(2 * path.size());
    }
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

std::string binPath(const std::string& tool) {
    return (binDirectory() / tool).string();
}

std::string executableFile(const std::string& name) {
    return name + ".exe";
}

std::string printed(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::string toolSearchPath() {
    const char* inherited = std::getenv("PATH");
    return binDirectory().string() + (inherited ? std::string(";") + inherited : "");
}

// The child's standard output and error go to files, read after it has ended: no pipe can fill
// up and stall it, and zorvBuild and the fixer it starts share the file as they share a console.
ToolRun runTool(const std::filesystem::path& directory, const std::string& program,
                const std::vector<std::string>& arguments, const std::string& input, const std::string& searchPath,
                const std::function<void()>& inChild) {
    ToolRun run;
    if (inChild) {
        run.err = "runTool: code to run in the child before the program needs fork, which Windows lacks";
        return run;
    }
    ScratchDir streams;
    writeFile(streams.file("stdin"), input);
    HANDLE in = inheritableFile(streams.file("stdin"), GENERIC_READ, OPEN_EXISTING);
    HANDLE out = inheritableFile(streams.file("stdout"), GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = inheritableFile(streams.file("stderr"), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring commandLine = std::filesystem::path(windowsCommandLine(program, arguments)).wstring();
    std::wstring environment = environmentWithPath(searchPath);
    PROCESS_INFORMATION child{};
    bool started = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                   CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                  environment.data(), directory.wstring().c_str(), &startup, &child);
    for (HANDLE h : {in, out, err}) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    if (!started) {
        run.err = "runTool: cannot start " + program + " (error " + std::to_string(GetLastError()) + ")";
        return run;
    }
    CloseHandle(child.hThread);
    DWORD exitCode = 0;
    if (WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(child.hProcess, &exitCode)) {
        run.status = static_cast<int>(exitCode);
    }
    CloseHandle(child.hProcess);
    run.out = readText(streams.file("stdout"));
    run.err = readText(streams.file("stderr"));
    return run;
}

}  // namespace zorv::test
