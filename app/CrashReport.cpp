/*
 * Writes one text report when a fatal signal arrives, then passes the signal to whatever handled
 * it before. The setters fill fixed global buffers ahead of time, Install saves the earlier
 * handlers and puts in OnSignal, and OnSignal reads those buffers without allocating. The texts
 * should therefore be set before Install, since a crash in between reports whatever the buffers
 * hold at that moment.
 */
#include "app/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <iterator>

namespace {

constexpr size_t kNameSize = 128;
constexpr size_t kMessageSize = 512;
constexpr size_t kPathSize = 4096;
constexpr int kStackFrames = 64;
constexpr int kSignalCount = static_cast<int>(std::size(CCrashReport::kFatalSignals));
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;

char g_name[kNameSize];
char g_version[kNameSize];
char g_message1[kMessageSize];
char g_message2[kMessageSize];
char g_folder[kPathSize];
// Entry i belongs to kFatalSignals[i]; Install, Uninstall and OnSignal rely on this shared index.
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
// One report per crash: a fatal signal whose earlier handler ends in another
// (the sanitizers' report ends in abort) leaves the first report alone.
std::atomic_flag g_reported = ATOMIC_FLAG_INIT;

// Copies at most size - 1 bytes, so a 128-byte buffer keeps 127 and a terminator. Null is stored
// as an empty text.
void Keep(char* buffer, size_t size, const char* text)
{
    std::strncpy(buffer, text != nullptr ? text : "", size - 1);
    buffer[size - 1] = '\0';
}

int IndexOf(int signal)
{
    for (int i = 0; i < kSignalCount; ++i)
        if (CCrashReport::kFatalSignals[i] == signal)
            return i;
    return -1;
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "?";
    }
}

// Text put together without the heap, for the signal handler.
class CSafeText {
public:
    CSafeText(char* buffer, size_t size) : m_buffer(buffer), m_size(size) { m_buffer[0] = '\0'; }
    CSafeText& Add(const char* text)
    {
        // Text that does not fit is dropped without notice; one byte stays reserved for the
        // terminator.
        while (*text != '\0' && m_length + 1 < m_size)
            m_buffer[m_length++] = *text++;
        m_buffer[m_length] = '\0';
        return *this;
    }
    CSafeText& Add(long long number)
    {
        char digits[24];
        int count = 0;
        // Negating in unsigned arithmetic keeps the smallest long long from overflowing.
        unsigned long long rest = number < 0 ? 0ULL - static_cast<unsigned long long>(number) : number;
        // Digits come out lowest first and are reversed below: -42 is collected as "2", "4", "-"
        // and becomes "-42". The do loop makes zero yield one digit.
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (number < 0)
            digits[count++] = '-';
        char reversed[24];
        for (int i = 0; i < count; ++i)
            reversed[i] = digits[count - 1 - i];
        reversed[count] = '\0';
        return Add(reversed);
    }
    const char* Text() const { return m_buffer; }
    size_t Length() const { return m_length; }

private:
    char* m_buffer;
    size_t m_size;
    size_t m_length = 0;
};

void WriteAll(int fd, const char* text, size_t length)
{
    // write may accept only part of the text, so the rest is offered again; an error ends the
    // attempt with what was written so far.
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteReport(int signal)
{
    // Until a folder has been set there is nowhere to write, and the crash passes without a
    // report.
    if (g_folder[0] == '\0')
        return;
    // The result is ignored because the folder usually exists already; if it cannot be made, the
    // open below fails instead. Only the last path component is created.
    mkdir(g_folder, kFolderMode);
    const long long now = static_cast<long long>(time(nullptr));
    const long long pid = static_cast<long long>(getpid());
    // The extra 64 bytes hold the fixed parts of the name and two numbers after a folder of full
    // length.
    char path[kPathSize + 64];
    CSafeText name(path, sizeof path);
    name.Add(g_folder).Add("/crash-").Add(now).Add("-").Add(pid).Add(".txt");
    // O_EXCL refuses an existing file, so an earlier report with the same second and process id is
    // never overwritten.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0)
        return;
    char head[kNameSize * 2 + kMessageSize + 256];
    CSafeText text(head, sizeof head);
    text.Add(g_name).Add(" ").Add(g_version).Add("\n").Add(g_message1).Add("\n");
    text.Add("Signal: ").Add(static_cast<long long>(signal)).Add(" (").Add(SignalName(signal)).Add(")\n");
    text.Add("Process: ").Add(pid).Add("\n");
    text.Add("Time: ").Add(now).Add(" (seconds since 1970-01-01 UTC)\n");
    text.Add("Stack:\n");
    // Written before the stack walk, so these lines are already in the file if walking a damaged
    // stack fails.
    WriteAll(fd, text.Text(), text.Length());
    void* frames[kStackFrames];
    const int count = backtrace(frames, kStackFrames);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

// Tells a callable handler from the default and ignore markers. SA_SIGINFO decides which member of
// the handler union is valid.
bool IsFunction(const struct sigaction& action)
{
    if ((action.sa_flags & SA_SIGINFO) != 0)
        return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

}  // namespace

void CCrashReport::SetAppName(const char* name)
{
    Keep(g_name, sizeof g_name, name);
}

void CCrashReport::SetAppVersion(const char* version)
{
    Keep(g_version, sizeof g_version, version);
}

void CCrashReport::SetDialogMessage(int index, const char* text)
{
    if (index == 1)
        Keep(g_message1, sizeof g_message1, text);
    else if (index == 2)
        Keep(g_message2, sizeof g_message2, text);
}

void CCrashReport::SetReportFilePath(const char* folder)
{
    Keep(g_folder, sizeof g_folder, folder);
}

void CCrashReport::Install()
{
    // A second pass would save OnSignal as its own predecessor, and the handler would then call
    // itself without end.
    if (g_installed)
        return;
    // The first backtrace loads what it needs; in the handler it must not.
    void* warmUp[1];
    backtrace(warmUp, 1);
    struct sigaction action = {};
    action.sa_sigaction = &CCrashReport::OnSignal;
    // SA_ONSTACK lets the handler run on an alternate stack where the thread has one, which a
    // stack overflow needs.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kFatalSignals[i], &action, &g_previous[i]);
    g_installed = true;
}

void CCrashReport::Uninstall()
{
    // Without Install the saved entries are still zero, and putting them back would replace live
    // handlers with the default action.
    if (!g_installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kFatalSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

void CCrashReport::OnSignal(int signal, siginfo_t* info, void* context)
{
    // The flag is never cleared, so even after Uninstall and a new Install the process writes no
    // second report.
    if (!g_reported.test_and_set())
        WriteReport(signal);
    const int index = IndexOf(signal);
    if (index < 0)
        return;
    // From here on the signal meets what met it before.
    const struct sigaction previous = g_previous[index];
    // Restored before the earlier handler is called, so if that handler returns and the fault
    // repeats, the signal goes straight to it and not through here.
    sigaction(signal, &previous, nullptr);
    if (IsFunction(previous)) {
        if ((previous.sa_flags & SA_SIGINFO) != 0)
            previous.sa_sigaction(signal, info, context);
        else
            previous.sa_handler(signal);
        return;
    }
    // Blocked while this handler runs: the default action follows its return.
    raise(signal);
}
