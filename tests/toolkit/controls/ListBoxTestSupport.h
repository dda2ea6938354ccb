// What the list-box tests share: a parent window that records the list
// notifications and pin clicks it receives (and may act on them), and a
// maker of themed lists at a stage's DPI.
#pragma once

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "toolkit/controls/KTListBox.h"

namespace controls_test {

class RecordingParent : public CWnd {
public:
    // "sel 100", "check 100", "pin 100 3", "dblclk 100".
    std::vector<std::string> events;
    // Runs after an event was recorded (e.g. destroys the list).
    std::function<void(const std::string&)> onEvent;

    BOOL Make(CWnd& stageParent);
    std::vector<std::string> Take();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Adds an owner-drawn list with strings of the given extra styles to the parent.
template <class TList = CKTListBox>
std::unique_ptr<TList> MakeList(CWnd& parent, const CRect& rect, DWORD style, BOOL lookMode = TRUE, UINT id = 100)
{
    auto list = std::make_unique<TList>();
    list->m_bVisualManagerStyle = lookMode;
    list->CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | style, rect, &parent, id);
    return list;
}

}  // namespace controls_test
