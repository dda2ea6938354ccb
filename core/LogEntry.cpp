// The log poster: builds a CLogEntry and hands it to the subscribed log window.
#include "core/LogEntry.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>

#include <windows.h>

#include "core/RegisteredWindow.h"

namespace {

std::atomic<LogSourceIdentityReader> g_sourceIdentityReader{nullptr};

void FreeLogEntry(WPARAM wParam, LPARAM)
{
    std::free(reinterpret_cast<CLogEntry*>(wParam));
}

// Message boxes that cannot be shown reach the operator through the log.
void NotifyThroughLog(const char* text, const char*, UINT type)
{
    const int level = (type & MB_ICONMASK) == MB_ICONERROR ? 1 : 0;
    PostLogEntry(nullptr, UM_LOG_ENTRY, level, -1, 0, 0, 0, "%s", text);
}

void InstallLogServices()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SetSubscriberPayloadDisposer(UM_LOG_ENTRY, &FreeLogEntry);
        SetMessageBoxNotifier(&NotifyThroughLog);
    });
}

// Installed at start-up in every program that links the poster.
const bool g_installed = (InstallLogServices(), true);

// Cuts a text that vsnprintf truncated so that it does not end inside a
// UTF-8 sequence.
void TrimPartialCharacter(char* text, size_t length)
{
    size_t start = length;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;  // continuation bytes
    if (start == 0)
        return;
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    const size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead >= 0xC0 && length - (start - 1) < expected)
        text[start - 1] = '\0';
}

void CopySourceIdentity(CLogEntry& entry, const CTSInputContainer* source)
{
    entry.sourceId = -1;
    entry.sourceSerial = 0;
    entry.unused = 0;
    const LogSourceIdentityReader reader = g_sourceIdentityReader.load();
    if (source != nullptr && reader != nullptr)
        reader(source, &entry.sourceId, &entry.sourceSerial);
}

}  // namespace

void SetLogSourceIdentityReader(LogSourceIdentityReader reader)
{
    g_sourceIdentityReader.store(reader);
}

void PostLogEntry(CTSInputContainer* source, UINT msgId, int level, int pid, int, uint64_t qualifier, int age,
                  const char* format, ...)
{
    if (msgId != UM_LOG_ENTRY || !format)
        return;
    InstallLogServices();
    auto* entry = static_cast<CLogEntry*>(std::malloc(sizeof(CLogEntry)));
    if (!entry)
        return;
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(entry->text, sizeof entry->text, format, arguments);
    va_end(arguments);
    if (written < 0)
        entry->text[0] = '\0';
    else if (size_t(written) >= sizeof entry->text)
        TrimPartialCharacter(entry->text, sizeof entry->text - 1);
    entry->qualifier = qualifier;
    entry->pid = pid;
    entry->level = level;
    entry->pSource = source;
    CopySourceIdentity(*entry, source);
    entry->reserved = -1;
    entry->age = age;
    PostToSubscribers(UM_LOG_ENTRY, reinterpret_cast<WPARAM>(entry), 0);
}
