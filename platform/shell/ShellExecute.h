// Opening files and URLs, and starting programs, without a shell in
// between. ShellExecute hands a document or URL to "xdg-open" as one
// argument, or starts an executable file directly with its parameters
// split by the command-line rules below; WinExec splits its command line
// the same way and starts the program directly. Tests switch launching to
// a recorder and read back what would have been started.
#pragma once

#include <string>
#include <vector>

#include "platform/user/Window.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

#define SEE_MASK_DEFAULT 0x00000000u
#define SEE_MASK_CLASSNAME 0x00000001u
#define SEE_MASK_IDLIST 0x00000004u
#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_NO_UI 0x00000400u
#define SEE_MASK_NOASYNC 0x00000100u
#define SEE_MASK_FLAG_DDEWAIT SEE_MASK_NOASYNC

#define ERROR_BAD_FORMAT 11u
#define ERROR_NO_ASSOCIATION 1155u

typedef struct _SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;  // out: above 32 on success, else an SE_ERR_ code
    void* lpIDList;
    LPCSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;  // out: always null (no process handles for started programs)
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;
typedef SHELLEXECUTEINFOA SHELLEXECUTEINFO;
typedef LPSHELLEXECUTEINFOA LPSHELLEXECUTEINFO;

// Verbs: null, "open", "explore". A URL (scheme "://", or "mailto:") or a
// document goes to xdg-open; an executable file starts with the
// parameters; a folder opens with xdg-open. Answers a value above 32, or
// SE_ERR_FNF (no such file), SE_ERR_NOASSOC (unknown verb, no xdg-open),
// SE_ERR_ACCESSDENIED. The show command is accepted and ignored.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info);
// Above 31 when started; ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_BAD_FORMAT (not executable), 0 for an empty or null command.
UINT WinExec(LPCSTR commandLine, UINT show);

// The documented command-line rules: arguments split at blanks outside
// quotes; 2n backslashes before a quote give n and the quote toggles
// quoting; 2n+1 give n and a literal quote; "" inside quotes is a quote.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

namespace marlevo::shell {

struct ShellLaunch {
    std::vector<std::string> arguments;  // the program first, as passed to exec
    std::string directory;               // where it starts; empty: the caller's
};

// Appends the arguments of the text from at on (no program name first).
void AppendArguments(const std::string& text, size_t at, std::vector<std::string>& arguments);

// Tests: launches are recorded instead of started (and succeed).
void RecordShellLaunches(bool record);
std::vector<ShellLaunch> TakeShellLaunches();

}  // namespace marlevo::shell
