// Stands in for the log pane: a window thread subscribed to log entries that
// keeps the level and text of each one.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace marlevo::testkit {
class WindowThread;
}

struct CapturedLogEntry {
    int level;
    std::string text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // Every entry posted so far, oldest first; the capture starts empty again.
    std::vector<CapturedLogEntry> Take();

private:
    std::unique_ptr<marlevo::testkit::WindowThread> m_window;
};
