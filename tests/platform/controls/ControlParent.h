// A parent window for common-control tests: it records, in order, the
// notifications (WM_NOTIFY codes by name), scroll messages and owner-draw
// requests its children send, and lets a test answer chosen codes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "platform/testkit/MessageSpy.h"

namespace marlevo::testkit {

// A look test's case: the golden's name, the DPI and the control's style.
struct StyleLook {
    const char* name;
    int dpi;
    DWORD style;
};
// Names parameterised look tests after their golden.
struct LookName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param.name;
    }
};

// A point of a window's client area on the screen.
POINT ScreenPoint(HWND window, int x, int y);

// "TCN_SELCHANGE", "WM_VSCROLL:SB_THUMBPOSITION:7" ...
std::string NotifyName(UINT code);

class ControlParent {
public:
    explicit ControlParent(int width = 300, int height = 200);
    ~ControlParent();
    ControlParent(const ControlParent&) = delete;
    ControlParent& operator=(const ControlParent&) = delete;

    HWND window() const { return m_window; }
    HWND Child(const char* className, DWORD style, int x, int y, int width, int height, int id = 100,
               const char* text = "");

    // Events recorded since the last Take.
    std::vector<std::string> Take();
    // Answer for a WM_NOTIFY code (default 0).
    void Answer(UINT code, LRESULT result) { m_answers[code] = result; }
    // Runs during a notification, after it is recorded.
    std::function<void(const NMHDR&)> onNotify;
    // The last header of each code, copied (records past the header are the test's to read in onNotify).
    std::vector<DRAWITEMSTRUCT> drawItems;

private:
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    MessageSpy m_spy;
    HWND m_window = nullptr;
    std::vector<std::string> m_events;
    std::map<UINT, LRESULT> m_answers;
};


}  // namespace marlevo::testkit
