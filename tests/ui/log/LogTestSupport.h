// What the log's tests share: entries made by hand, a pinned clock and time zone,
// a stand-in for the application's input list, and a scratch folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "app/LogSourceDirectory.h"
#include "core/LogEntry.h"

namespace logtest {

// 2024-03-05 10:00:00 UTC, 12:00:00 in the pinned zone (UTC+2, no summer time).
constexpr int64_t kPinnedNow = 1709632800;
constexpr const char* kPinnedZone = "XST-2";

// Pins the process's time zone while it lives.
class PinnedZone {
public:
    PinnedZone();
    ~PinnedZone();

private:
    std::string m_previous;
    bool m_hadPrevious = false;
};

// A record as PostLogEntry makes it. `sourceId` -1: no source input.
CLogEntry MakeEntry(int level, const std::string& text, int pid = -1, int sourceId = -1, uint64_t serial = 1,
                    int age = 0);

// The application's input list as the log sees it.
class FakeInputs : public CLogSourceDirectory {
public:
    void Add(int id, uint64_t serial, const std::string& name) { m_inputs[id] = {serial, name}; }
    void SetService(int id, int pid, const std::string& service) { m_services[{id, pid}] = service; }
    bool DescribeLogSource(int inputId, uint64_t serial, int pid, std::string& inputName,
                           std::string& serviceName) override;

private:
    std::map<int, std::pair<uint64_t, std::string>> m_inputs;
    std::map<std::pair<int, int>, std::string> m_services;
};

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadBytes(const std::string& path);
// Sets a file's last write time to the given UTC second count.
void SetWriteTime(const std::string& path, int64_t utcSeconds);

}  // namespace logtest
