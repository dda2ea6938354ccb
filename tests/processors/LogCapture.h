// Subscribes a window of its own to the log while it lives and keeps the text
// of every log entry posted meanwhile, as the log pane would receive it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace marlevo::testkit {
class WindowThread;
}

class CLogCapture {
public:
    CLogCapture();
    ~CLogCapture();
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    // Texts of the entries delivered so far (pending window messages first).
    std::vector<std::string> Entries();

private:
    std::unique_ptr<marlevo::testkit::WindowThread> m_window;
};
