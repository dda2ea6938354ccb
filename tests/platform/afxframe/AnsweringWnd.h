// The main window of the frame tests that open modal dialogs: answers the
// dialogs it owns from a script, one step each time a dialog waits for input.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <deque>
#include <functional>

#include "platform/testkit/AppSpy.h"

namespace frametest {

class AnsweringWnd : public CWnd {
public:
    std::deque<std::function<void(HWND)>> steps;
    int unexpected = 0;  // dialogs that waited with no step left (cancelled)
    int asked = 0;

    // Becomes the application's main window.
    bool OpenAsMainWindow(CWinApp& app)
    {
        if (!CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                      nullptr, nullptr))
            return false;
        app.m_pMainWnd = this;
        return true;
    }
    // Checks that every step was used and no dialog came unexpected, then goes.
    void CloseAsMainWindow(CWinApp& app)
    {
        EXPECT_EQ(unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(steps.empty());
        app.m_pMainWnd = nullptr;
        DestroyWindow();
    }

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
