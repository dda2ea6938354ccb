#include "plugins/file_input/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "engine/PluginExports.h"
#include "plugins/common/EditParameters.h"
#include "plugins/common/ParameterText.h"
#include "plugins/file_input/FileInputDialog.h"

namespace {
constexpr size_t kRingSize = 188 * 10000;  // 1.88 MB, ten reader buffers
constexpr size_t kChunkSize = 188 * 5578;  // one read() of the file, about 1 MiB
// A full ring is refilled once a few reads fit: fewer, larger reads and fewer wake-ups.
constexpr size_t kRefillRoom = kRingSize / 2;
// The engine's reader reads the ring in place, up to one of its buffers at a time.
constexpr size_t kLendSize = 188000;
constexpr int kEndOfStream = -1;
constexpr int kStreamingError = -2;
}  // namespace

CFileInput::CFileInput() : CPluginBase(kRingSize, kLendSize), m_parameters{} {}

CFileInput::~CFileInput() { Close(); }

const char* CFileInput::GetName() { return "File Input"; }

int CFileInput::Probe(void*) { return 1; }

int CFileInput::Open(HWND, int) {
    Close();
    m_lastError = 0;
    const std::string path = PosixPath(FieldText(m_parameters.szLastTSFile));
    if (path.empty())
        return Refuse(ENOENT);
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return Refuse(errno);
    struct stat info {};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int reason = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(file);
        return Refuse(reason);
    }
    m_file = file;
    return 1;
}

// A failed Open leaves its reason (an errno value) for GetLastError.
int CFileInput::Refuse(int reason) {
    m_lastError = reason;
    return 0;
}

void CFileInput::Close() {
    Stop();
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
    m_ring.Clear();
}

int CFileInput::Start() {
    if (m_file < 0)
        return 0;
    if (m_reader.joinable())
        return 1;
    if (::lseek(m_file, 0, SEEK_SET) < 0)
        return 0;
    m_ring.Clear();
    m_stopRequested = false;
    m_lastError = 0;
    m_running = true;
    m_reader = std::thread(&CFileInput::ReadingLoop, this, m_parameters.Looped != 0);
    return 1;
}

void CFileInput::Stop() {
    m_stopRequested = true;
    m_ring.WakeProducer();
    if (m_reader.joinable())
        m_reader.join();
    m_running = false;
}

// Fills the ring until the file ends (or forever when looped); every byte is
// handed over before the end is announced, so a consumer that sees the source
// stopped finds the last bytes still waiting in the ring.
void CFileInput::ReadingLoop(bool looped) {
    size_t bytesThisPass = 0;
    int endCode = kEndOfStream;
    while (!m_stopRequested) {
        // Straight into the ring's free room: no copy between the file and the engine's reads.
        size_t room = 0;
        uint8_t* at = m_ring.WaitForRoom(room, m_stopRequested, kRefillRoom);
        if (at == nullptr)
            return;
        const ssize_t got = ::read(m_file, at, std::min(room, kChunkSize));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            endCode = kStreamingError;
            break;
        }
        if (got == 0) {
            // A looped empty file would spin without delivering anything.
            if (!looped || bytesThisPass == 0 || ::lseek(m_file, 0, SEEK_SET) < 0)
                break;
            bytesThisPass = 0;
            continue;
        }
        bytesThisPass += static_cast<size_t>(got);
        m_ring.Commit(static_cast<size_t>(got));
    }
    if (m_stopRequested)
        return;
    m_lastError = endCode;
    m_running = false;
}

int CFileInput::FixedBitrate() const {
    return m_parameters.Lock2FixedBitrate != 0 && m_parameters.FixedBitrate > 0 ? m_parameters.FixedBitrate : 0;
}

int CFileInput::HasHardwareBitrate() { return FixedBitrate() > 0 ? 1 : 0; }

int CFileInput::GetHardwareBitrate() { return FixedBitrate(); }

int CFileInput::GetMeasuredBitrate() { return FixedBitrate(); }

int CFileInput::ConfigDialog(HWND owner) { return EditParameters<CFileInputDialog>(owner, *this); }

void CFileInput::GetParameters(CDeviceParameters* parameters) {
    if (parameters != nullptr)
        *parameters = m_parameters;
}

void CFileInput::SetParameters(const CDeviceParameters* parameters) {
    if (parameters != nullptr && !m_reader.joinable())
        m_parameters = *parameters;
}

MARLEVO_PLUGIN_EXPORT int GetDllType() { return kPluginTypeInput; }
MARLEVO_PLUGIN_EXPORT int GetDllVersion() { return 0x00010000; }
MARLEVO_PLUGIN_EXPORT void* GetClass() {
    return static_cast<CSourcePlugin*>(new (std::nothrow) CFileInput());
}
MARLEVO_PLUGIN_EXPORT CSourceLending* GetLending(void* object) {
    return static_cast<CFileInput*>(static_cast<CSourcePlugin*>(object));
}
