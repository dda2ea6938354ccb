// Answers the common dialogs' modal runs in tests: an owner window whose
// WM_ENTERIDLE runs the next scripted step each time the dialog waits for
// input (typed keys reach the dialog only after the step, so each step
// types into one field). A dialog that waits with no step left is
// cancelled and counted.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"

namespace commdlgtest {

using Step = std::function<void(HWND dialog)>;

class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    HWND Owner() const { return m_owner; }
    void Then(Step step);
    size_t Left() const;
    int Unexpected() const;

private:
    std::unique_ptr<marlevo::testkit::HeadlessDesktop> m_screen;
    HWND m_owner = nullptr;
};

// Gives the control the focus and replaces its text by typing.
void Retype(HWND dialog, int id, const char* text);
void Click(HWND dialog, int id);

}  // namespace commdlgtest
