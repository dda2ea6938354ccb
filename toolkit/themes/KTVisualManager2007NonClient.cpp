// The skinned look's non-client area of frames, MDI children and skinned
// dialogs: whether it paints them, the caption button size, and the paint
// itself (caption skin, icon, buttons and two-coloured title, the border
// skin by kind and active state, and the status-bar strip that continues
// into the bottom border). Frame kinds of libraries above the looks are
// told by run-time class name; a main frame tells its ribbon through
// CKTFrameCaptionLookQueries, a status bar its extended area through
// CKTBarLookQueries.
#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTCaptionTitle.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// The child window id by which DrawStatusBarStrip finds the bar in its frame.
constexpr UINT kStatusBarId = 59393;
constexpr int kButtonPressed = 1, kButtonHot = 2;

// Windows of this kind take the dialog border, can get the dialog frames of the caption skin, and
// have no status bar strip drawn.
bool IsSkinnedDialogKind(const CWnd* window)
{
    return KTIsWindowOfClass(window, "CKTDialog") || KTIsWindowOfClass(window, "CKTPropertySheet");
}

bool IsMDIChildKind(const CWnd* window)
{
    return KTIsWindowOfClass(window, "CMDIChildWnd") || KTIsWindowOfClass(window, "CKTMDIChildWnd");
}

int ButtonState(const CKTCaptionButton& button)
{
    // A push counts only together with the focus flag: a button that is pushed but not focused is
    // drawn in its normal state, 0.
    if (button.m_bPushed && button.m_bFocused) return kButtonPressed;
    return button.m_bFocused ? kButtonHot : 0;
}

// The window's text and its frame title split into title and document.
KTCaptionParts CaptionPartsOf(CWnd* window)
{
    CString text;
    window->GetWindowText(text);
    auto* frame = dynamic_cast<CFrameWnd*>(window);
    // A window that is not a CFrameWnd has no frame title to split off, so its whole text is the
    // title and the document part stays empty.
    if (frame == nullptr) return {text, CString()};
    const DWORD style = frame->GetStyle();
    return KTSplitCaptionText(text, frame->GetTitle(), (style & FWS_ADDTOTITLE) != 0, (style & FWS_PREFIXTITLE) != 0);
}

// The window's small icon; made is set when the icon was made for this
// paint and must be destroyed.
HICON SmallIconOf(CWnd* window, bool& made)
{
    // Icons that come from the window or its class belong to them and must not be destroyed; only
    // the scaled copy made below belongs to the caller.
    made = false;
    HWND handle = window->GetSafeHwnd();
    HICON icon = reinterpret_cast<HICON>(::SendMessage(handle, WM_GETICON, ICON_SMALL, 0));
    if (icon == nullptr) icon = reinterpret_cast<HICON>(::GetClassLongPtr(handle, GCLP_HICONSM));
    if (icon != nullptr) return icon;
    HICON large = reinterpret_cast<HICON>(::SendMessage(handle, WM_GETICON, ICON_BIG, 0));
    if (large == nullptr) return nullptr;
    // Copied with no flags, so this is a new icon even if the large one already has the small
    // size. If the copy fails, the result is null and made stays false.
    icon = static_cast<HICON>(::CopyImage(large, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                          ::GetSystemMetrics(SM_CYSMICON), 0));
    made = icon != nullptr;
    return icon;
}

// A copy of a skin drawn with one-pixel corners and sides.
class ThinFrameRenderer : public CKTControlRenderer {
public:
    // Meant for a copy of a skin: called on a shared renderer it would change every later drawing
    // with it.
    void MakeSidesThin()
    {
        Params().m_rectCorners = CRect(1, 1, 1, 1);
        Params().m_rectSides = CRect(1, 1, 1, 1);
    }
};

}  // namespace

BOOL CKTVisualManager2007::IsOwnerDrawnFrame() { return CanDrawSkins() && !globalData.IsDwmCompositionEnabled(); }

CSize CKTVisualManager2007::GetOwnerDrawnFrameBorderSize(CWnd* frame)
{
    const CRect& sides = m_ctrlMainBorder.GetParams().m_rectSides;
    // Both sizes must be positive. A skin with a left side of 4 and a bottom of 0 takes the
    // earlier look's size as a whole, not a mix of the two.
    if (!CanDrawSkins() || !m_ctrlMainBorder.IsValid() || sides.left <= 0 || sides.bottom <= 0)
        return CKTVisualManager2003::GetOwnerDrawnFrameBorderSize(frame);
    return CSize(sides.left, sides.bottom);
}

BOOL CKTVisualManager2007::IsOwnerDrawnStatusBar() { return IsOwnerDrawnFrame(); }

BOOL CKTVisualManager2007::IsFrameCaptionOwnerDrawn(CWnd* frame)
{
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return FALSE;
    // Without skins nobody would paint the caption: the system keeps it.
    if (!CanDrawSkins()) return CKTVisualManager2003::IsFrameCaptionOwnerDrawn(frame);
    // The look paints the caption itself when composition is off or not used by it. With both on,
    // only a frame whose ribbon sits in the caption is owner-drawn, and only on Windows 10.
    if (!globalData.IsDwmCompositionEnabled() || !IsDwmCompositionUsed()) return TRUE;
    return KTCaptionRibbonOf(frame) != nullptr && globalData.bIsWindows10;
}

// Tool windows use the second size. A null frame gets the normal size, scaled without a window.
CSize CKTVisualManager2007::GetFrameCaptionButtonSize(CWnd* frame)
{
    const BOOL small = frame != nullptr && (frame->GetExStyle() & WS_EX_TOOLWINDOW) != 0;
    return globalUtils.ScaleSizeForWindow(m_szSysBtn[small ? 1 : 0], frame != nullptr ? frame->GetSafeHwnd() : nullptr);
}

// ---- painting ----

void CKTVisualManager2007::FillAquaCaption(CDC* dc, const CKTControlRenderer& skin, CRect rect, BOOL active)
{
    // The gradient is kept inside the skin's sides, since the callers draw the skin's frame around
    // it afterwards. If the inside is empty or either colour is missing, nothing is filled.
    const CRect& sides = skin.GetParams().m_rectSides;
    rect.DeflateRect(sides.left, sides.top, sides.right, sides.bottom);
    const COLORREF start = active ? m_clrCaptionActiveStart : m_clrCaptionInactiveStart;
    const COLORREF finish = active ? m_clrCaptionActiveFinish : m_clrCaptionInactiveFinish;
    if (rect.IsRectEmpty() || start == kNoColor || finish == kNoColor) return;
    // Start at the top and bottom, finish in the middle.
    CKTDrawManager(*dc).PaintTwoPartGradient(rect, finish, start, start, finish, TRUE, 50);
}

BOOL CKTVisualManager2007::DrawFrameCaption(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons,
                                            const CRect& repaint)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::DrawFrameCaption(frame, repaint);
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return FALSE;
    CKTWindowDC dc(frame);
    if (dc.GetSafeHdc() == nullptr) return CKTVisualManager2003::DrawFrameCaption(frame, repaint);

    // The clip region is narrowed step by step below, so that each part already painted is
    // shielded from the next. Both later exits restore this state.
    const int saved = dc.SaveDC();
    // An empty rectangle means that the whole non-client area is painted.
    if (!repaint.IsRectEmpty()) dc.IntersectClipRect(repaint);
    CRect window;
    frame->GetWindowRect(window);
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    // From here on everything is in window coordinates. For a window at (100, 50) and a client
    // area at (108, 80) the client area moves to (8, 30). The client must move first, because the
    // next line sets the window's own corner to (0, 0).
    client.OffsetRect(-window.TopLeft());
    window.OffsetRect(-window.TopLeft());
    // Keeps all painting below out of the client area, even where the caption or strip rectangles
    // reach into it.
    dc.ExcludeClipRect(client);

    const BOOL active = GetStoredFrameState(frame) != 0;
    const DWORD style = frame->GetStyle();
    const bool maximized = (style & WS_MAXIMIZE) != 0;
    const bool dialog = IsSkinnedDialogKind(frame);
    CKTRibbonBar* ribbon = KTCaptionRibbonOf(frame);

    // The caption reaches from the window's top to the client area.
    CRect caption(0, 0, window.Width(), frame->IsIconic() ? window.Height() : client.top);
    // The message carries a pointer to the local DC. That works because SendMessage returns only
    // after the window has handled it; a posted message would find the DC gone.
    if ((style & (WS_VSCROLL | WS_HSCROLL)) != 0)
        frame->SendMessage(VIVI_REDRAW_SCROLLBAR, WPARAM(-1), reinterpret_cast<LPARAM>(&dc));

    if (ribbon != nullptr) {
        // A maximized frame with a caption ribbon gets no caption or border here, yet TRUE is
        // still returned.
        if (maximized) {
            dc.RestoreDC(saved);
            return TRUE;
        }
        // The skin is stretched over the system caption and the ribbon's together, but the client
        // area is clipped out, so only the part above it shows here.
        caption.bottom += ribbon->GetRibbonCaptionHeight();
        if (m_nStyleType > 19) {
            m_ctrlMainBorderCaption.Draw(&dc, caption, active ? 0 : 1);
        } else {
            FillAquaCaption(&dc, m_ctrlMainBorderCaption, caption, active);
            m_ctrlMainBorderCaption.DrawFrame(&dc, caption, active ? 0 : 1);
        }
    } else if (!caption.IsRectEmpty()) {
        KTCaptionParts parts = CaptionPartsOf(frame);
        bool madeIcon = false;
        HICON icon = SmallIconOf(frame, madeIcon);
        auto* asFrame = dynamic_cast<CFrameWnd*>(frame);
        // The FWS_ bits lie in the part of the style that each window class defines for itself, so
        // they are tested only on a real CFrameWnd.
        const BOOL prefix = asFrame != nullptr && (style & FWS_PREFIXTITLE) != 0;
        // DrawCaptionContent reads this member to recognise a dialog and to get its background
        // brush. It is cleared right after the call so that no pointer to a closed window stays
        // behind.
        m_pCaptionWnd = frame;
        DrawCaptionContent(&dc, caption, style, frame->GetExStyle(), parts.title, parts.document, icon, prefix, active,
                           m_bCaptionTextCenter, buttons);
        m_pCaptionWnd = nullptr;
        if (madeIcon) ::DestroyIcon(icon);
    }
    // The border skins below cover the whole window rectangle and would otherwise paint over the
    // finished caption.
    dc.ExcludeClipRect(caption);

    if (dialog && m_ctrlDialogBorder.IsValid()) {
        m_ctrlDialogBorder.DrawFrame(&dc, window, active ? 0 : 1);
    } else if (dialog || IsMDIChildKind(frame)) {
        if (dialog) {
            // A dialog without its own border skin takes the MDI child's. The inside is filled and
            // then clipped out, so only the outermost pixel of that border shows.
            CRect inner = window;
            inner.DeflateRect(1, 1);
            dc.FillRect(inner, &GetDialogBackgroundBrush(frame));
            dc.ExcludeClipRect(inner);
        }
        m_ctrlMDIChildBorder.DrawFrame(&dc, window, active ? 0 : 1);
    } else {
        // The skin may be narrower than the frame's border: the rest of the
        // border takes the dialog background rather than keeping what an
        // earlier look left there.
        dc.FillRect(window, &GetDialogBackgroundBrush(frame));
        m_ctrlMainBorder.DrawFrame(&dc, window, active ? 0 : 1);
    }
    // Comes after the border because the strip covers the border's bottom part.
    if (!dialog) DrawStatusBarStrip(&dc, frame, window, active);
    dc.RestoreDC(saved);
    return TRUE;
}

// Draws the bar's background from the bar's top down to the window's bottom edge. The caller's
// clip region leaves only the border part visible, so the skin runs on from the bar without a
// seam.
void CKTVisualManager2007::DrawStatusBarStrip(CDC* dc, CWnd* frame, const CRect& window, BOOL active)
{
    CWnd* bar = frame->GetDlgItem(kStatusBarId);
    if (bar == nullptr || !bar->IsWindowVisible()) return;
    const bool ribbonBar = KTIsWindowOfClass(bar, "CKTRibbonStatusBar");
    if (!ribbonBar && !KTIsWindowOfClass(bar, "CKTStatusBar")) return;
    const auto* queries = dynamic_cast<const CKTBarLookQueries*>(bar);
    CRect extended;
    const BOOL hasExtended = queries != nullptr && queries->GetStatusBarExtendedArea(extended);
    // Only a ribbon status bar can claim its own bottom frame; for a plain one the answer is not
    // asked for.
    const BOOL ownFrame = ribbonBar && queries != nullptr && queries->DrawsOwnBottomFrame();
    CRect barClient;
    bar->GetClientRect(barClient);
    CRect frameWindow, frameClient;
    frame->GetWindowRect(frameWindow);
    frame->GetClientRect(frameClient);
    frame->ClientToScreen(frameClient);
    // Both are screen coordinates: a frame ending at 600 with a client area ending at 592 has a
    // bottom border of 8.
    const int bottomBorder = frameWindow.bottom - frameClient.bottom;
    CRect strip = window;
    // With a window height of 600, a bar of 22 and a border of 8, the strip starts at 570. If the
    // bar draws its own bottom frame, the border is not added and it starts at 578.
    strip.top = strip.bottom - barClient.Height() - (ownFrame ? 0 : bottomBorder);
    m_ctrlStatusBarBack.Draw(dc, strip, active ? 0 : 1);
    if (!hasExtended) return;
    // The extended area in window coordinates, one corner further left.
    bar->ClientToScreen(extended);
    extended.OffsetRect(-frameWindow.TopLeft());
    extended.top = strip.top;
    extended.bottom = strip.bottom;
    extended.right = strip.right;
    extended.left -= m_ctrlStatusBarBackExt.GetParams().m_rectCorners.left;
    m_ctrlStatusBarBackExt.Draw(dc, extended, active ? 0 : 1);
}

// Paints skin, icon, buttons and title in that order into a bitmap and copies it to the target in
// one step. The text rectangle starts as the whole caption and shrinks from the left by border and
// icon and from the right by the buttons.
void CKTVisualManager2007::DrawCaptionContent(CDC* target, CRect rect, DWORD style, DWORD exStyle,
                                              const CString& title, const CString& document, HICON icon, BOOL prefix,
                                              BOOL active, BOOL center,
                                              const std::vector<CKTFrameCaptionButton*>& buttons)
{
    if (target == nullptr || rect.IsRectEmpty()) return;
    const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    const bool maximized = (style & WS_MAXIMIZE) != 0;
    const int captionHeight = ::GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The system's border of the style without its caption, as the frames leave it.
    CRect adjusted(0, 0, 0, 0);
    ::AdjustWindowRectEx(adjusted, style & ~WS_BORDER, FALSE, exStyle & ~WS_EX_CLIENTEDGE);
    // Adjusting an empty rectangle moves its left and top to negative values, so a left of -8
    // means a border of 8. A maximized window counts as having no border.
    const CSize border = maximized ? CSize(0, 0) : CSize(-adjusted.left, -adjusted.top);

    // Painted off screen, copied at once.
    CDC memory;
    memory.CreateCompatibleDC(target);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(target, rect.Width(), rect.Height());
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    CDC* dc = &memory;
    // The bitmap starts at (0, 0), so the button places, which are relative to the window, are
    // shifted back by this corner before drawing.
    const CPoint origin = rect.TopLeft();
    CRect area(CPoint(0, 0), rect.Size());

    // With a system caption height of 23, an area of 26 and a border of 8 leave 18, which is
    // short. Such a caption has no icon and no left indent.
    const bool shortCaption = area.Height() - border.cy < captionHeight;
    const int frames = ProgressFrameCount(m_ctrlMainBorderAppCaption);
    int frame = 0;
    bool dialogCaption = false;
    // The skin's images come in pairs, active then inactive: 0 and 1 for a normal caption, 2 and 3
    // for a short one, 4 and 5 for a short dialog caption. With fewer than three images only the
    // first pair is used. An inactive dialog with a short caption and six images gets 4 + 1 = 5.
    if (frames >= 3) frame = shortCaption ? 2 : 0;
    if (frames > 4 && shortCaption && IsSkinnedDialogKind(m_pCaptionWnd)) {
        frame = 4;
        dialogCaption = true;
    }
    if (!active) ++frame;

    if (dialogCaption) {
        // Only a one-pixel frame of the dialog caption's image.
        ThinFrameRenderer thin;
        // The sides are thinned on a copy, so the shared caption skin keeps its own for other
        // windows.
        m_ctrlMainBorderAppCaption.CopyTo(thin);
        thin.MakeSidesThin();
        thin.DrawFrame(dc, area, frame);
        CRect inside = area;
        inside.DeflateRect(1, 1);
        dc->FillRect(inside, &GetDialogBackgroundBrush(m_pCaptionWnd));
    } else if (m_nStyleType > 19) {
        m_ctrlMainBorderAppCaption.Draw(dc, area, frame);
    } else {
        FillAquaCaption(dc, m_ctrlMainBorderAppCaption, area, active);
        m_ctrlMainBorderAppCaption.DrawFrame(dc, area, frame);
    }

    CRect text = area;
    text.top += border.cy;
    if (!shortCaption) {
        text.left += border.cx + 2;
        if (icon != nullptr && !tool) {
            const CSize iconSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
            // Centred below the border and raised by one pixel: an area of 30 with a border of 8
            // leaves 22, and a 16-pixel icon then starts at 8 + 3 - 1 = 10.
            const int top = text.top + (text.Height() - iconSize.cy) / 2 - 1;
            ::DrawIconEx(dc->GetSafeHdc(), text.left, top, icon, iconSize.cx, iconSize.cy, 0, nullptr, DI_NORMAL);
            text.left += iconSize.cx + 4;
        }
    }
    // Tracks the left edge of the leftmost button drawn. Without buttons the text may run up to
    // the right border.
    int buttonsLeft = text.right - border.cx;
    for (CKTFrameCaptionButton* button : buttons) {
        if (button == nullptr || button->m_bHidden) continue;
        CRect place;
        button->GetRect(place);
        place.OffsetRect(-origin);
        const UINT command = KTFrameCaptionCommand(button->GetHit(), style);
        // A button without a command for this window style is neither drawn nor allowed to narrow
        // the text.
        if (command == 0) continue;
        DrawCaptionSysButton(dc, place, command, ButtonState(*button), tool, active, FALSE, button->m_bEnabled);
        // Taking the minimum makes the result independent of the order of the buttons in the list.
        buttonsLeft = std::min<int>(buttonsLeft, place.left);
    }
    text.right = buttonsLeft;
    text.DeflateRect(0, 0, 2, 0);
    // The rectangle is empty when the buttons leave no room; the title is then left out.
    if ((!title.IsEmpty() || !document.IsEmpty()) && !text.IsRectEmpty()) {
        CFont* oldFont = m_pCaptionFont != nullptr ? dc->SelectObject(m_pCaptionFont) : nullptr;
        DrawCaptionText(dc, text, title, document, prefix, active, (exStyle & WS_EX_LAYOUTRTL) != 0, center, FALSE, 0,
                        0);
        // The caption font is a member that outlives this DC, so it is taken out again before the
        // DC is destroyed.
        if (oldFont != nullptr) dc->SelectObject(oldFont);
    }
    target->BitBlt(origin.x, origin.y, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory DC, being declared after it, and GDI does not
    // delete a bitmap that is still selected.
    memory.SelectObject(oldBitmap);
}
