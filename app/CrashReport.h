// The crash report of the running program. A head-end runs unattended: when it
// stops on a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) it leaves one
// short text file in its report folder (the application's name and version, the
// first dialogue message, the signal, the process id, the time and the stack as
// the C library's backtrace writes it) and then hands the signal on: to the
// handler that was installed before it (the sanitizers' in test builds), else to
// the default action, so the exit status and core dumps stay as they were. No
// dialogue is shown, and the report names no address to send it to.
//
// One report per process. The UI thread prepares the texts (copied into fixed
// buffers) while it constructs the application object; the handler then uses
// only async-signal-safe calls on those buffers.
#pragma once

#include <csignal>

class CCrashReport {
public:
    static constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

    // The preparation steps, in the application's order; longer texts are cut.
    static void SetAppName(const char* name);
    static void SetAppVersion(const char* version);
    // `index` 1 or 2; the report carries the first (the second asks the user to
    // send it, which a report without dialogue does not).
    static void SetDialogMessage(int index, const char* text);
    // The folder the report goes into, host form; made when missing.
    static void SetReportFilePath(const char* folder);
    // Installs the handler for the fatal signals; once installed, later calls keep it.
    static void Install();
    // Puts back the handlers that were there before Install.
    static void Uninstall();

private:
    static void OnSignal(int signal, siginfo_t* info, void* context);
};
