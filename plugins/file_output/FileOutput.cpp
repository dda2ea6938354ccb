/*
 * Collects the stream in memory and writes it to one file in large pieces. SetParameters has to
 * come before Open for a file to be opened at all; Write then appends to the buffer, and Flush
 * empties it at the threshold, at Stop and at Close. The public calls that touch the file, buffer
 * or parameters take m_lock themselves, while Flush expects it to be held already.
 */
#include "plugins/file_output/FileOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/PluginExports.h"
#include "platform/base/FileClaim.h"
#include "plugins/common/EditParameters.h"
#include "plugins/file_output/FileOutputDialog.h"
#include "plugins/common/ParameterText.h"

namespace {
constexpr size_t kFlushThreshold = 188 * 5000;  // 940 KB per write() call
}  // namespace

CFileOutput::CFileOutput() : m_parameters{} {}

CFileOutput::~CFileOutput() { Close(); }

const char* CFileOutput::GetName() { return "File Output"; }

int CFileOutput::Open(HWND) {
    // Close takes m_lock itself, and a std::mutex cannot be locked twice by one thread, so this
    // call must stay ahead of the guard.
    Close();
    std::lock_guard<std::mutex> guard(m_lock);
    // Such an Open succeeds without a file: Start then answers 0 and Write discards its bytes.
    if (!m_parametersSet)
        return 1;
    const std::string path = PosixPath(FieldText(m_parameters.szLastTSFile));
    if (path.empty())
        return 0;
    // Two outputs (or two programs) writing one file would interleave their
    // packets: the file is kept by the first one, and the second one fails.
    bool heldElsewhere = false;
    int error = 0;
    m_file = OpenKeptFile(path, heldElsewhere, error);
    if (m_file < 0) {
        if (heldElsewhere)
            std::fprintf(stderr, "File Output: %s is written by another output\n", path.c_str());
        return 0;
    }
    m_buffer.clear();
    m_buffer.reserve(kFlushThreshold);
    // Each newly opened file gets its own single failure message.
    m_writeFailed = false;
    return 1;
}

void CFileOutput::Close() {
    std::lock_guard<std::mutex> guard(m_lock);
    // Has to run before the descriptor is closed, or the buffered tail would have nowhere to go.
    // With no file open it merely empties the buffer.
    Flush();
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
}

int CFileOutput::Start(int) {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_file >= 0 ? 1 : 0;
}

void CFileOutput::Stop() {
    std::lock_guard<std::mutex> guard(m_lock);
    // The file stays open here, so Start can succeed again without another Open.
    Flush();
}

void CFileOutput::Flush() {
    size_t offset = 0;
    // One write() may take only part of the data. With 940000 bytes buffered and 600000 taken, the
    // next turn starts at offset 600000 and offers the remaining 340000.
    while (m_file >= 0 && offset < m_buffer.size()) {
        const ssize_t written = ::write(m_file, m_buffer.data() + offset, m_buffer.size() - offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (!m_writeFailed)
                std::fprintf(stderr, "File Output: writing failed (%s), %zu bytes lost\n", std::strerror(errno),
                             m_buffer.size() - offset);
            // Only silences further messages; later flushes still try to write.
            m_writeFailed = true;
            break;
        }
        offset += static_cast<size_t>(written);
    }
    // Emptied after a failure too, so a full disk costs the unwritten bytes but does not let the
    // buffer grow without end.
    m_buffer.clear();
}

void CFileOutput::Write(const unsigned char* bytes, int length) {
    if (bytes == nullptr || length <= 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file < 0)
        return;
    m_buffer.insert(m_buffer.end(), bytes, bytes + length);
    // The whole buffer goes out, not just the threshold: 939000 bytes held plus 1316 new ones are
    // flushed as 940316.
    if (m_buffer.size() >= kFlushThreshold)
        Flush();
}

// A file takes whatever arrives: no datagram grouping, no stuffing wanted.
int CFileOutput::GetBufferState(int, COutputBufferState* state) {
    if (state == nullptr)
        return 0;
    state->target = 0;
    state->level = 0;
    return 1;
}

int CFileOutput::ConfigDialog(HWND owner) { return EditParameters<CFileOutputDialog>(owner, *this); }

void CFileOutput::GetParameters(CDeviceParameters* parameters) {
    if (parameters == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    *parameters = m_parameters;
}

void CFileOutput::SetParameters(const CDeviceParameters* parameters) {
    if (parameters == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // An open file is not affected; a changed path counts from the next Open.
    m_parameters = *parameters;
    m_parametersSet = true;
}

MARLEVO_PLUGIN_EXPORT int GetDllType() { return kPluginTypeOutput; }
MARLEVO_PLUGIN_EXPORT int GetDllVersion() { return 0x00010000; }
// The pointer holds the address of the COutputPlugin base, so it must be cast back to exactly that
// type. It is null when memory runs out.
MARLEVO_PLUGIN_EXPORT void* GetClass() {
    return static_cast<COutputPlugin*>(new (std::nothrow) CFileOutput());
}
