// Pictures of real windows in a look for the window goldens: where they
// are kept, how a window is printed into a sheet, and the windows a test
// makes, destroyed when it ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/panes/KTCaptionBar.h"
#include "toolkit/panes/KTOutlookBar.h"

namespace windowgoldens {

inline std::string WindowGoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
}

// The window as it paints itself, copied into the sheet at the point.
inline void PrintWindowInto(marlevo::testkit::PixelCanvas& sheet, CWnd& window, CPoint at)
{
    marlevo::testkit::PumpAppUntilIdle();
    CRect rect;
    window.GetWindowRect(rect);
    marlevo::testkit::PixelCanvas picture(rect.Width(), -rect.Height());
    ::PrintWindow(window.GetSafeHwnd(), picture.dc(), PW_RENDERFULLCONTENT);
    ::BitBlt(sheet.dc(), at.x, at.y, rect.Width(), rect.Height(), picture.dc(), 0, 0, SRCCOPY);
}

// The caption bar's face as it paints it (its message frame included),
// `width` wide, into the sheet at height y, on white paper.
inline void PaintCaptionBarInto(marlevo::testkit::PixelCanvas& sheet, CKTCaptionBar& bar, int width, int y)
{
    marlevo::testkit::PixelCanvas picture(width, -bar.GetBarHeight(), 0xFFFFFFFFu);
    CDC dc;
    dc.Attach(picture.dc());
    bar.DoPaint(&dc);
    dc.Detach();
    ::BitBlt(sheet.dc(), 0, y, width, bar.GetBarHeight(), picture.dc(), 0, 0, SRCCOPY);
}

// The windows a test makes: kept until DestroyAll, the frames (which
// delete themselves with their windows) last.
class WindowKeeper {
public:
    template <class Window>
    Window& Keep(std::unique_ptr<Window> window)
    {
        Window& kept = *window;
        m_windows.push_back(std::move(window));
        return kept;
    }
    // A toolkit frame with a dock manager, for the panes.
    CKTFrameWnd& MakeFrame(DWORD style = WS_POPUP | WS_VISIBLE, const CRect& rect = CRect(0, 0, 500, 400))
    {
        auto* frame = new CKTFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "Panes", style, rect));
        EXPECT_TRUE(frame->DockManager().Create(frame));
        KeepFrame(frame->GetSafeHwnd());
        return *frame;
    }
    void KeepFrame(HWND frame) { m_frames.push_back(frame); }
    size_t KeptCount() const { return m_windows.size(); }
    // An Outlook bar "Shortcuts" of the size on the frame, with pages
    // "Page 1" to "Page 3", the first open.
    CKTOutlookBar& MakeOutlookBar(CKTFrameWnd& frame, CSize size)
    {
        auto& bar = Keep(std::make_unique<CKTOutlookBar>());
        EXPECT_TRUE(bar.Create("Shortcuts", &frame, CRect(CPoint(0, 0), size), 0xE800, WS_CHILD | WS_VISIBLE, 0));
        for (UINT n = 0; n < 3; ++n)
            EXPECT_NE(bar.CreateCustomPage(("Page " + std::to_string(n + 1)).c_str(), 501 + n), nullptr);
        bar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        return bar;
    }
    // A caption bar `width` wide on the frame, plain or as a message bar,
    // in its own colour (-1: the look's), with its text and a "Restart"
    // button on the right; its height is the one its layout asks for.
    CKTCaptionBar& MakeCaptionBar(CKTFrameWnd& frame, UINT id, BOOL message, int width, COLORREF own = COLORREF(-1))
    {
        auto& bar = Keep(std::make_unique<CKTCaptionBar>());
        EXPECT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, &frame, id, -1, message));
        bar.SetBackgroundColor(own);
        bar.SetText("Input stopped: see the log");
        bar.SetButton("Restart", 4001, CKTCaptionBar::ALIGN_RIGHT, FALSE);
        const CSize size = bar.CalcFixedLayout(TRUE, TRUE);
        bar.SetWindowPos(nullptr, 0, 0, width, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        marlevo::testkit::PumpAppUntilIdle();
        return bar;
    }
    // A tab control following the look on the host, tabs "Inputs",
    // "Outputs", "Services" and "Log", the second selected and the mouse
    // moved over the third.
    CKTTabCtrl& MakeTabControl(CWnd& host, DWORD style, const CRect& rect, UINT id)
    {
        auto& tabs = Keep(std::make_unique<CKTTabCtrl>());
        tabs.m_bVisualManagerStyle = TRUE;
        EXPECT_TRUE(tabs.Create(style, rect, &host, id));
        tabs.SetFont(&globalData.fontRegular);
        tabs.SetExtendedStyle(TCS_EX_FLATSEPARATORS);
        int index = 0;
        for (const char* label : {"Inputs", "Outputs", "Services", "Log"}) tabs.InsertItem(index++, label);
        tabs.SetCurSel(1);
        CRect hot;
        tabs.GetItemRect(2, hot);
        tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(hot.CenterPoint().x, hot.CenterPoint().y));
        EXPECT_EQ(tabs.GetHotTab(), 2);
        return tabs;
    }
    void DestroyAll()
    {
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
            if ((*it)->GetSafeHwnd() != nullptr) (*it)->DestroyWindow();
        }
        m_windows.clear();
        for (HWND frame : m_frames) {
            if (::IsWindow(frame)) ::DestroyWindow(frame);
        }
        m_frames.clear();
    }

private:
    std::vector<HWND> m_frames;
    std::vector<std::unique_ptr<CWnd>> m_windows;
};

}  // namespace windowgoldens
