// The main window of the frame tests that open modal dialogs: answers the
// dialogs it owns from a script, one step each time a dialog waits for input.
#pragma once

#include <afx.h>

#include <deque>
#include <functional>

namespace frametest {

class AnsweringWnd : public CWnd {
public:
    std::deque<std::function<void(HWND)>> steps;
    int unexpected = 0;  // dialogs that waited with no step left (cancelled)
    int asked = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX)
            return CWnd::WindowProc(message, wParam, lParam);
        HWND dialog = reinterpret_cast<HWND>(lParam);
        ++asked;
        if (steps.empty()) {
            ++unexpected;
            ::EndDialog(dialog, IDCANCEL);
            return 0;
        }
        auto step = std::move(steps.front());
        steps.pop_front();
        step(dialog);
        return 0;
    }
};

}  // namespace frametest
