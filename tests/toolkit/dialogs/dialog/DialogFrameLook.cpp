/*
 * Paints dialog frames in flat colours and appends a short text to a shared log for each region,
 * activation, fill, info tip, grip and caption call, so a test can check both the pixels and the
 * order of calls. The switches and the log are static, so they are common to all instances and
 * keep their values from one test to the next until Reset runs. Button layout is the exception: it
 * leaves no entry in the log.
 */
#include "tests/toolkit/dialogs/dialog/DialogFrameLook.h"

#include "platform/afxwin/WindowDc.h"

namespace dlgtest {

IMPLEMENT_DYNCREATE(DialogFrameLook, CKTVisualManager)

BOOL DialogFrameLook::s_bDrawsFrames = TRUE;
BOOL DialogFrameLook::s_bShadows = FALSE;
BOOL DialogFrameLook::s_bThinFrame = FALSE;
BOOL DialogFrameLook::s_bPlacesButtons = FALSE;
CSize DialogFrameLook::s_extent{0, 0};
std::vector<std::string> DialogFrameLook::s_calls;

void DialogFrameLook::Reset()
{
    s_bDrawsFrames = TRUE;
    s_bShadows = FALSE;
    s_bThinFrame = FALSE;
    s_bPlacesButtons = FALSE;
    s_extent = CSize(0, 0);
    s_calls.clear();
}

BOOL DialogFrameLook::UpdateFrameRegion(CWnd* frame, CSize size, BOOL redraw)
{
    // A size of 300 by 200 is logged as "region 300x200". Once SetWindowRgn succeeds the system
    // owns the region, so the handle must not be deleted here.
    s_calls.push_back("region " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
    ::SetWindowRgn(frame->GetSafeHwnd(), ::CreateRectRgn(0, 0, size.cx, size.cy), redraw);
    return TRUE;
}

BOOL DialogFrameLook::OnNcActivate(CWnd*, BOOL active)
{
    s_calls.push_back(active ? "activate" : "deactivate");
    return TRUE;
}

void DialogFrameLook::FillMessageBoxButtonArea(CDC* dc, CWnd*, CRect rect)
{
    s_calls.push_back("control area");
    dc->FillSolidRect(rect, kControlArea);
}

void DialogFrameLook::FillDialogBottomArea(CDC* dc, CWnd*, CRect rect)
{
    s_calls.push_back("footer");
    dc->FillSolidRect(rect, kFooter);
}

void DialogFrameLook::DrawControlInfoTip(CDC* dc, CRect rect, CWnd* control)
{
    s_calls.push_back("info glyph");
    CKTVisualManager::DrawControlInfoTip(dc, rect, control);
}

void DialogFrameLook::DrawDialogSizeGrip(CDC* dc, CWnd* dialog, CRect rect)
{
    s_calls.push_back("grip " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                      std::to_string(rect.right) + "," + std::to_string(rect.bottom));
    CKTVisualManager::DrawDialogSizeGrip(dc, dialog, rect);
}

BOOL DialogFrameLook::DrawFrameCaption(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons,
                                       const CRect& repaint)
{
    // An empty repaint rectangle stands for the whole caption: three buttons give "caption 3", or
    // "caption 3 one button" when the rectangle is not empty. The rectangle affects the log entry
    // alone, as the full frame is painted either way.
    s_calls.push_back("caption " + std::to_string(buttons.size()) + (repaint.IsRectEmpty() ? "" : " one button"));
    CWindowDC dc(frame);
    CRect window;
    frame->GetWindowRect(window);
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    // A window DC has its origin at the window's top left corner, so the client area must be moved
    // from screen to window coordinates. With the window at 100,50 and the client area at 108,80
    // on the screen, it starts at 8,30.
    client.OffsetRect(-window.left, -window.top);
    // Without this exclusion the frame fill below would paint over the client area.
    dc.ExcludeClipRect(client);
    dc.FillSolidRect(CRect(0, 0, window.Width(), window.Height()), kFrame);
    for (CKTFrameCaptionButton* button : buttons) {
        CRect rect;
        button->GetRect(rect);
        // The order of the tests decides: pushed wins over focused, and focused over disabled.
        const COLORREF color = button->m_bPushed    ? RGB(200, 40, 40)
                               : button->m_bFocused ? RGB(240, 200, 60)
                               : !button->m_bEnabled ? RGB(120, 120, 120)
                                                     : RGB(220, 220, 220);
        dc.FillSolidRect(rect, color);
    }
    return TRUE;
}

}  // namespace dlgtest

namespace dlgtest {

BOOL DialogFrameLook::LayoutFrameCaptionButtons(CWnd*, const std::vector<CKTFrameCaptionButton*>& buttons,
                                                const CRect& caption)
{
    if (!s_bPlacesButtons) return FALSE;
    int left = caption.left;
    for (CKTFrameCaptionButton* button : buttons) {
        // Squares of 10 pixels with gaps of 2: from a caption left of 4 the buttons start at 4, 16
        // and 28.
        button->SetRect(CRect(left, caption.top, left + 10, caption.top + 10));
        left += 12;
    }
    return TRUE;
}

}  // namespace dlgtest
