// A message spy for window-manager tests: windows of the spy's class record
// every message they receive (as "name:WM_XXX"), then answer through an
// optional per-test handler and DefWindowProc. Also: a pump that runs the
// calling thread's queue until it is idle, and a headless desktop fixture
// (small screen, virtual clock, clean input state).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

namespace marlevo::testkit {

// The readable name of a message id ("WM_PAINT"), or its hex value.
std::string MessageName(UINT message);

class MessageSpy {
public:
    // A handler returns true when it answered the message (in `result`).
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;

    MessageSpy();
    ~MessageSpy();
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    static const char* ClassName();          // CS_DBLCLKS, white background, arrow-less
    static const char* PlainClassName();     // no class styles, no background

    // Creates a spied window; its text is its name in the records.
    HWND Create(const char* name, DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
                DWORD exStyle = 0, const char* className = nullptr);
    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    // Records taken so far (and cleared).
    std::vector<std::string> Take();
    // Only the records whose message is one of `messages`.
    std::vector<std::string> Take(const std::vector<UINT>& messages);
    void Clear();
    // How many times `message` reached the window named `name` since the last Take/Clear.
    int Count(const std::string& name, UINT message) const;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Record {
        std::string window;
        UINT message;
    };
    std::vector<Record> m_records;
    Handler m_handler;
    std::string m_creating;
};

// Dispatches everything the calling thread's queue yields (sent, posted,
// input, paint and due timers) until it is empty; returns how many messages
// were dispatched. Stops after `limit` messages (a window that never
// validates would otherwise keep it busy).
int PumpUntilIdle(int limit = 10000);

// A small headless screen on a virtual clock, restored when it goes.
class HeadlessDesktop {
public:
    explicit HeadlessDesktop(int width = 320, int height = 240, int dpi = 96);
    ~HeadlessDesktop();
    HeadlessDesktop(const HeadlessDesktop&) = delete;
    HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;

    // Advances the virtual clock.
    static void AdvanceTime(DWORD milliseconds);
    static COLORREF Pixel(int x, int y);
};

}  // namespace marlevo::testkit
