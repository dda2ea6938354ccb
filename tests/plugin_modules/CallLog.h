// Test plug-ins report every call they receive, one line each, to a log file
// the test names in szIPAddress; tests read it after the object is gone.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class CCallLog {
public:
    void SetPath(const std::string& path);
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::mutex m_lock;
    std::string m_path;
};

// The commands of a test plug-in script: "word argument; word argument; ...".
struct CScriptStep {
    std::string command;
    std::string argument;
};
std::vector<CScriptStep> ParseScript(const std::string& text);
