/*
 * Turns Windows-style launch requests into posix_spawn calls. ShellExecuteA and ShellExecuteExA
 * share Execute, which sends URLs, folders and documents to the opener and starts executable files
 * directly; WinExec splits a command line and resolves the program itself. All routes end in
 * Spawn, which either records the launch or starts it, so recorded and real launches are built by
 * the same code. The recording flag and the recorded list sit under one mutex.
 */
#include "platform/shell/ShellExecute.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/base/Kernel.h"
#include "platform/base/Path.h"

extern char** environ;

namespace marlevo::shell {

namespace {

// What ShellExecute and WinExec answer for something handed over.
constexpr INT_PTR kStarted = 33;
constexpr size_t kMaxArguments = 4096;  // a command line splits into no more

std::mutex g_lock;  // guards the two below
bool g_recording = false;
std::vector<ShellLaunch> g_launches;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One argument from at on: backslashes count only before a quote.
std::string ReadArgument(const std::string& text, size_t& at)
{
    // The caller stores the result even when it is empty, so a bare "" on the command line becomes
    // an empty argument. An unclosed quote runs to the end of the text.
    std::string argument;
    bool quoted = false;
    while (at < text.size() && (quoted || !IsBlank(text[at]))) {
        // The run is counted before anything is written, because its meaning depends on whether a
        // quote follows it.
        size_t slashes = 0;
        while (at < text.size() && text[at] == '\\') {
            ++slashes;
            ++at;
        }
        if (at < text.size() && text[at] == '"') {
            // Three backslashes and a quote give 3 / 2 = 1 backslash, and the odd one left over
            // makes the quote literal; two backslashes also give one, but the quote then toggles
            // quoting.
            argument.append(slashes / 2, '\\');
            if (slashes % 2 == 1) {
                argument += '"';
            } else if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
                // Steps over the first quote of the pair here and the second below, while quoting
                // stays on.
                argument += '"';
                ++at;
            } else {
                quoted = !quoted;
            }
            ++at;
        } else {
            // Without a quote behind them the backslashes stand for themselves, so C:\dir passes
            // unchanged. The blank test is repeated because the run may have ended right before
            // the blank that closes the argument.
            argument.append(slashes, '\\');
            if (at < text.size() && (quoted || !IsBlank(text[at]))) argument += text[at++];
        }
    }
    return argument;
}

bool IsUrl(const std::string& target)
{
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2) return false;  // "C:" is a drive
    // A slash before the colon rules a URL out, so "dir/a:b" stays a file name.
    for (size_t i = 0; i < colon; ++i) {
        const char c = target[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
    }
    return target.compare(colon, 3, "://") == 0 || target.compare(0, colon, "mailto") == 0;
}

// Directories usually carry execute bits too, hence the regular-file test. stat follows links, so
// a link to a program counts.
bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
}

// The program of a bare name along PATH; empty when none.
std::string SearchPathFor(const std::string& name)
{
    const char* value = std::getenv("PATH");
    const std::string path = value != nullptr ? value : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The <= lets an empty last element through: for "/bin:" start reaches 5, equal to the size,
    // and the element is read as the current folder.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string folder = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

// Starts the program without a shell; a thread reaps it. False when exec failed.
bool Spawn(const ShellLaunch& launch)
{
    {
        // The lock covers only the recorder and is released before the process is started.
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_recording) {
            g_launches.push_back(launch);
            return true;
        }
    }
    std::vector<char*> argv;
    // The pointers borrow the strings of launch, which outlive the spawn call; posix_spawn wants
    // non-const pointers.
    for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!launch.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.directory.c_str());
    pid_t child = 0;
    // posix_spawn does not search PATH, so the first argument must already be resolved. It returns
    // the error number instead of setting errno.
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    // An ended child stays a zombie until someone waits for it. The detached thread does that
    // without blocking the caller, and holds the pid by value because this frame is gone by then.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

// A folder that is missing or is no directory gives an empty string, so the launch goes ahead from
// the caller's own folder instead of failing.
std::string StartFolder(LPCSTR directory)
{
    if (directory == nullptr || directory[0] == '\0') return {};
    const std::string host = HostPath(directory);
    struct stat info {};
    return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? host : std::string();
}

// The host path of a target named relative to the directory (when given and the target is relative).
std::string TargetPath(const std::string& file, LPCSTR directory)
{
    // Reads file[0] unchecked; Execute has already turned away null and empty names.
    const bool absolute = file[0] == '/' || file[0] == '\\' || (file.size() >= 2 && file[1] == ':');
    if (absolute || directory == nullptr || directory[0] == '\0') return HostPath(file.c_str());
    return HostPath((std::string(directory) + "\\" + file).c_str());
}

INT_PTR HandToOpener(const std::string& target, const std::string& folder)
{
    std::string opener = "xdg-open";
    {
        // The block ends before Spawn, which takes the same non-recursive mutex and would deadlock
        // otherwise. While recording, the plain name is kept, so the result does not depend on
        // what is installed.
        std::lock_guard<std::mutex> guard(g_lock);
        if (!g_recording) opener = SearchPathFor("xdg-open");
    }
    if (opener.empty()) return SE_ERR_NOASSOC;
    return Spawn(ShellLaunch{{opener, target}, folder}) ? kStarted : SE_ERR_NOASSOC;
}

INT_PTR Execute(LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory)
{
    if (file == nullptr || file[0] == '\0') return SE_ERR_FNF;
    const std::string action = verb != nullptr ? verb : "";
    if (!action.empty() && strcasecmp(action.c_str(), "open") != 0 && strcasecmp(action.c_str(), "explore") != 0)
        return SE_ERR_NOASSOC;
    const std::string folder = StartFolder(directory);
    if (IsUrl(file)) return HandToOpener(file, folder);
    const std::string path = TargetPath(file, directory);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        // For a missing /a/b/c.txt the parent is /a/b/: if that exists only the file is missing,
        // otherwise the path is.
        const std::string parent = path.substr(0, path.find_last_of('/') + 1);
        return stat(parent.c_str(), &info) == 0 ? SE_ERR_FNF : SE_ERR_PNF;
    }
    // A folder is not a regular file, so it reaches the opener here as documents do.
    if (!IsExecutableFile(path) || strcasecmp(action.c_str(), "explore") == 0) return HandToOpener(path, folder);
    std::vector<std::string> arguments{path};
    if (parameters != nullptr) AppendArguments(parameters, 0, arguments);
    return Spawn(ShellLaunch{arguments, folder}) ? kStarted : SE_ERR_ACCESSDENIED;
}

}  // namespace

void AppendArguments(const std::string& text, size_t at, std::vector<std::string>& arguments)
{
    // The limit counts what the vector already holds, the program included; text beyond it is
    // dropped.
    while (arguments.size() < kMaxArguments) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        if (at >= text.size()) return;
        arguments.push_back(ReadArgument(text, at));
    }
}

void RecordShellLaunches(bool record)
{
    // Switching either way clears the list, so launches must be taken before recording is turned
    // off.
    std::lock_guard<std::mutex> guard(g_lock);
    g_recording = record;
    g_launches.clear();
}

std::vector<ShellLaunch> TakeShellLaunches()
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<ShellLaunch> taken;
    taken.swap(g_launches);
    return taken;
}

}  // namespace marlevo::shell

using namespace marlevo::shell;

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> arguments;
    size_t at = commandLine.find_first_not_of(" \t");
    if (at == std::string::npos) return arguments;
    // The program's name: quotes only group, backslashes are plain.
    std::string program;
    if (commandLine[at] == '"') {
        const size_t close = commandLine.find('"', at + 1);
        program = commandLine.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
        at = close == std::string::npos ? commandLine.size() : close + 1;
    } else {
        // With no blank left find_first_of gives npos, which min cuts down to the text's length.
        const size_t end = std::min(commandLine.find_first_of(" \t", at), commandLine.size());
        program = commandLine.substr(at, end - at);
        at = end;
    }
    arguments.push_back(program);
    AppendArguments(commandLine, at, arguments);
    return arguments;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int)
{
    return reinterpret_cast<HINSTANCE>(Execute(verb, file, parameters, directory));
}

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info)
{
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const INT_PTR result = Execute(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory);
    info->hInstApp = reinterpret_cast<HINSTANCE>(result);
    info->hProcess = nullptr;
    if (result > 32) return TRUE;
    // Codes 2, 3 and 5 are also the matching Windows error numbers and pass straight through; 31
    // is not, so it is translated.
    SetLastError(result == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION : static_cast<DWORD>(result));
    return FALSE;
}

UINT WinExec(LPCSTR commandLine, UINT)
{
    if (commandLine == nullptr) return 0;
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    if (arguments.empty() || arguments[0].empty()) return 0;
    const std::string& name = arguments[0];
    std::string program;
    if (name.find_first_of("/\\") == std::string::npos && name.find(':') == std::string::npos) {
        program = SearchPathFor(name);
        if (program.empty()) return ERROR_FILE_NOT_FOUND;
    } else {
        program = HostPath(name.c_str());
        struct stat info {};
        if (stat(program.c_str(), &info) != 0) {
            const std::string parent = program.substr(0, program.find_last_of('/') + 1);
            // A host path without a slash has an empty parent and counts as a missing file.
            return parent.empty() || stat(parent.c_str(), &info) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        }
        if (!IsExecutableFile(program)) return ERROR_BAD_FORMAT;
    }
    // Spawn needs the resolved path. name refers to this same element, so it changes here too.
    arguments[0] = program;
    return Spawn(ShellLaunch{arguments, {}}) ? static_cast<UINT>(kStarted) : ERROR_BAD_FORMAT;
}
