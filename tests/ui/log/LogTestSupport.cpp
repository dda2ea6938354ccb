/*
 * Supplies the fixed surroundings of the log's tests: a time zone and a scratch folder that are
 * undone by their destructors, hand-made entries, and an input list that answers by ID and serial
 * together. The small file helpers read a log back as raw bytes and set a file's age.
 */
#include "LogTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace logtest {

PinnedZone::PinnedZone()
{
    // The value is copied because setenv may invalidate the pointer getenv returned.
    if (const char* previous = std::getenv("TZ")) {
        m_previous = previous;
        m_hadPrevious = true;
    }
    setenv("TZ", kPinnedZone, 1);
    // Makes the C library take up the changed variable.
    tzset();
}

PinnedZone::~PinnedZone()
{
    if (m_hadPrevious)
        setenv("TZ", m_previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

CLogEntry MakeEntry(int level, const std::string& text, int pid, int sourceId, uint64_t serial, int age)
{
    CLogEntry entry{};
    // Never followed: the log goes by the copied ID and serial.
    entry.pSource = sourceId == -1 ? nullptr : reinterpret_cast<CTSInputContainer*>(uintptr_t{0x1000});
    entry.sourceId = sourceId;
    entry.sourceSerial = sourceId == -1 ? 0 : serial;
    entry.pid = pid;
    entry.level = level;
    entry.reserved = -1;
    entry.age = age;
    // Text too long for the record is cut and still ends in a zero.
    std::snprintf(entry.text, sizeof entry.text, "%s", text.c_str());
    return entry;
}

bool FakeInputs::DescribeLogSource(int inputId, uint64_t serial, int pid, std::string& inputName,
                                   std::string& serviceName)
{
    const auto input = m_inputs.find(inputId);
    // A reused ID with another serial counts as not found, and the output strings are left
    // untouched.
    if (input == m_inputs.end() || input->second.first != serial)
        return false;
    inputName = input->second.second;
    const auto service = m_services.find({inputId, pid});
    serviceName = service != m_services.end() ? service->second : "Unknown";
    return true;
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "marlevo-log-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
}

ScratchFolder::~ScratchFolder()
{
    // Errors are swallowed, since a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void SetWriteTime(const std::string& path, int64_t utcSeconds)
{
    using namespace std::chrono;
    const sys_time<seconds> when{seconds{utcSeconds}};
    std::filesystem::last_write_time(path, file_clock::from_sys(when));
}

}  // namespace logtest
