// What the customisation page tests share: a frame with the tests'
// customisation menu, the sheet over it closed again at the end, a sheet
// that runs scripted steps on the modal dialogs its pages open, and the
// texts of a list.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/base/Sound.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/toolbars/fixtures/menubar.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace customizetest {

// The sheet runs the scripted steps on the modal dialogs its pages open
// (one step each time a dialog waits for input).
class ScriptedSheet : public CKTToolbarCustomize {
public:
    using CKTToolbarCustomize::CKTToolbarCustomize;
    std::vector<std::function<void(HWND)>> dialogSteps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !dialogSteps.empty()) {
            auto step = dialogSteps.front();
            dialogSteps.erase(dialogSteps.begin());
            step(HWND(lParam));
            return 0;
        }
        return CKTToolbarCustomize::WindowProc(message, wParam, lParam);
    }
};

class CustomizeSheetTest : public toolbartest::ToolbarResourcesTest {
protected:
    // The frame (made here unless given; it deletes itself with its window)
    // with the customisation menu as its menu.
    void CreateFrame(CFrameWnd* made = nullptr, const CRect& rect = CRect(0, 0, 500, 300),
                     DWORD style = WS_POPUP | WS_VISIBLE)
    {
        frame = made != nullptr ? made : new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main", style, rect));
        frame->m_hMenuDefault = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_CUSTOMIZE_MENU));
    }
    void TearDown() override
    {
        if (CKTToolbarCustomize::Active() != nullptr) CKTToolbarCustomize::Active()->DestroyWindow();
        if (frame != nullptr) {
            ::DestroyMenu(frame->m_hMenuDefault);
            frame->m_hMenuDefault = nullptr;
            frame->DestroyWindow();
        }
        ToolbarResourcesTest::TearDown();
    }

    CFrameWnd* frame = nullptr;
};

// The texts of a list box, top to bottom.
inline std::vector<std::string> Entries(CListBox& list)
{
    std::vector<std::string> entries;
    for (int index = 0; index < list.GetCount(); ++index) {
        CString text;
        list.GetText(index, text);
        entries.emplace_back(text.GetString());
    }
    return entries;
}

inline int Beeps()
{
    int count = 0;
    for (const SoundRecord& record : RecordedSounds()) count += record.beep ? 1 : 0;
    return count;
}

}  // namespace customizetest
