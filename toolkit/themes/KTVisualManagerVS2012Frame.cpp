// The 2012 studio look's frame non-client area: the frame queries (border,
// corners, caption buttons, border colours, window region) and the paint of
// a frame's, MDI child's or dialog's whole non-client area: a flat caption
// in the bar face with icon, buttons and text, the border ring, an outline
// one DPI step thick and the status bar's strip in the bottom border.
// Frame kinds of libraries above the looks are told by run-time class name;
// a main frame tells its ribbon through CKTFrameCaptionLookQueries
// (KTCaptionRibbonOf).
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// Answers the size, colour, region and glyph queries for a frame's non-client area and paints that
// area through one window DC. DrawFrameCaption drives the paint: it measures the window, clips the
// client out, paints the caption, then the border ring, then the status strip or the backstage
// column. The order matters, since the ring leaves the caption out of the clipping for the steps
// after it. The caption helpers take their window from m_pCaptionWnd, which DrawFrameCaption sets
// around the DrawFrameCaptionBar call. Outside normal colour mode, many queries hand over to the
// 2010 look.
constexpr UINT kVs12StatusBarId = 0xE801;
// Button states as Vs12StateOf hands them to the fill and glyph choices; 0 stands for neither.
constexpr int kVs12Pushed = 1, kVs12Hot = 2;
constexpr int kVs12GlyphHelp = 44, kVs12GlyphClose = 48, kVs12GlyphMaximize = 49;
constexpr int kVs12GlyphRestore = 50, kVs12GlyphMinimize = 51;

// Property sheets count as dialogs too. For both kinds the paint looks up no ribbon, draws no
// status strip and fills the ring with the dialog's background unless a custom frame brush is set.
bool Vs12IsDialogKind(const CWnd* window)
{
    return KTIsWindowOfClass(window, "CKTDialog") || KTIsWindowOfClass(window, "CKTPropertySheet");
}

bool Vs12IsMDIChildKind(const CWnd* window) { return KTIsWindowOfClass(window, "CKTMDIChildWnd"); }

// The frame's ribbon while it shows its backstage view; null otherwise.
CKTRibbonBar* Vs12BackstageRibbonOf(CWnd* frame)
{
    // A null frame, or one without the query interface, casts to null, so both end in the null
    // return below.
    const auto* queries = dynamic_cast<const CKTFrameCaptionLookQueries*>(frame);
    CKTRibbonBar* ribbon = queries != nullptr ? queries->GetCaptionState().ribbonBar : nullptr;
    if (ribbon == nullptr || ribbon->GetSafeHwnd() == nullptr || !ribbon->IsBackstageViewShown()) return nullptr;
    return ribbon;
}

// A system measure at the window's DPI.
int Vs12MetricFor(CWnd* window, int index)
{
    // A DPI of zero or less falls back to the plain system metric.
    const int dpi = globalUtils.GetWindowDpi(window != nullptr ? window->GetSafeHwnd() : nullptr);
    return dpi > 0 ? globalData.GetSystemMetricsForDpi(index, dpi) : ::GetSystemMetrics(index);
}

// Any other command gives -1, which DrawFrameCaptionButton takes as "no glyph" while still
// painting the button's fill.
int Vs12GlyphOfCommand(UINT command)
{
    switch (command) {
    case SC_MINIMIZE: return kVs12GlyphMinimize;
    case SC_MAXIMIZE: return kVs12GlyphMaximize;
    case SC_CLOSE: return kVs12GlyphClose;
    case SC_RESTORE: return kVs12GlyphRestore;
    case SC_CONTEXTHELP: return kVs12GlyphHelp;
    default: return -1;
    }
}

int Vs12StateOf(const CKTFrameCaptionButton& button)
{
    // Pushed counts only together with m_bFocused: a button with m_bPushed alone gets 0 and is
    // drawn at rest.
    if (button.m_bPushed && button.m_bFocused) return kVs12Pushed;
    return button.m_bFocused ? kVs12Hot : 0;
}

// The window's rectangle in its own coordinates, and its client rectangle there.
void Vs12WindowAndClient(CWnd* window, CRect& whole, CRect& client)
{
    // Both rectangles are first brought to screen coordinates. The client must be shifted before
    // the window, because the second shift sets the origin they share to zero. A window at (100,
    // 50) whose client starts at (108, 80) ends with the window at (0, 0) and the client at (8,
    // 30).
    window->GetWindowRect(whole);
    window->GetClientRect(client);
    window->ClientToScreen(client);
    client.OffsetRect(-whole.TopLeft());
    whole.OffsetRect(-whole.TopLeft());
}

}  // namespace

// ---- queries ----

BOOL CKTVisualManagerVS2012::IsDwmCompositionUsed() { return FALSE; }

BOOL CKTVisualManagerVS2012::IsOwnerDrawnFrame()
{
    // In a remote session the frame isn't owner drawn, so GetFrameBorderSizeForWindow keeps the
    // size it got from globalUtils.
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::IsOwnerDrawnFrame();
    return !globalData.bRemoteSession;
}

CSize CKTVisualManagerVS2012::GetOwnerDrawnFrameBorderSize(CWnd* frame)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetOwnerDrawnFrameBorderSize(frame);
    return GetFrameBorderSizeForWindow(frame);
}

BOOL CKTVisualManagerVS2012::IsFrameCaptionOwnerDrawn(CWnd* frame)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::IsFrameCaptionOwnerDrawn(frame);
    return frame != nullptr && frame->GetSafeHwnd() != nullptr;
}

// The padding is one DPI step on each axis, the same step the outline is drawn with.
CSize CKTVisualManagerVS2012::GetFrameBorderPadding(CWnd* window)
{
    if (!IsNormalColorMode()) return CSize(0, 0);
    const int step = GetDpiPixelStep(window);
    return CSize(step, step);
}

int CKTVisualManagerVS2012::GetWindowCornerType(CWnd* window)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetWindowCornerType(window);
    return 1;
}

CSize CKTVisualManagerVS2012::GetFrameBorderSizeForWindow(CWnd* window)
{
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    CSize border = globalUtils.GetFrameBorderSize(handle);
    // The base class is named outright because this class's own GetOwnerDrawnFrameBorderSize calls
    // back into this method in normal colour mode and would recurse without end. Dialogs and MDI
    // children keep the size from globalUtils.
    if (!Vs12IsDialogKind(window) && !Vs12IsMDIChildKind(window) && !IsDwmCompositionUsed() && IsOwnerDrawnFrame())
        border = CKTVisualManager::GetOwnerDrawnFrameBorderSize(window);
    return border;
}

CSize CKTVisualManagerVS2012::GetCaptionButtonsOffset(CWnd* frame)
{
    if (!IsNormalColorMode() || frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return CKTVisualManagerVS2010::GetCaptionButtonsOffset(frame);
    // Maximised and minimised frames take no offset.
    if (frame->IsZoomed() || frame->IsIconic()) return CSize(0, 0);
    const CSize border = GetFrameBorderSizeForWindow(frame);
    const int step = GetDpiPixelStep(frame);
    // The x part is the border less the outline step, the y part moves up by the border height.
    // With an 8 by 8 border and a step of 1 the result is (7, -8); with a step of 2 it is (6, -7).
    return CSize(border.cx - step, step - border.cy - 1);
}

BOOL CKTVisualManagerVS2012::IsStatusBarMergedWithFrame()
{
    // Only a light accent frame without a second accent keeps the bar apart. FillFrameStatusArea
    // tests the same condition to draw its edge lines, so the two must change together.
    return !(IsAccentFrame() && !HasSecondAccent() && m_bLightAccent);
}

BOOL CKTVisualManagerVS2012::IsFrameCaptionThemed() { return IsNormalColorMode(); }

CSize CKTVisualManagerVS2012::GetFrameCaptionButtonSize(CWnd* frame)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetFrameCaptionButtonSize(frame);
    const HWND handle = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    // These systems supply the caption button size in the non-client metrics for the window's DPI.
    // When the query fails or gives a size that isn't positive, control falls through to the menu
    // button measure at the end.
    if (globalData.bIsWindows8 || globalData.bIsWindows10 || globalData.bIsWindows11) {
        NONCLIENTMETRICS metrics{};
        metrics.cbSize = sizeof metrics;
        DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForHwnd(handle);
        // A window without a DPI record of its own uses the global one.
        if (data == nullptr) data = &globalData;
        if (data->GetNonClientMetrics(metrics) && metrics.iCaptionWidth > 0 && metrics.iCaptionHeight > 0) {
            CSize size(metrics.iCaptionWidth, metrics.iCaptionHeight);
            // Windows 10 and 11 keep the height from the metrics but replace the width with 47
            // scaled for the window.
            if (globalData.bIsWindows10 || globalData.bIsWindows11) size.cx = globalUtils.ScaleIntForWindow(47, handle);
            return size;
        }
    }
    // The width is the menu button's plus a scaled 8: a metric of 19 at no scaling gives 27.
    return CSize(Vs12MetricFor(frame, SM_CXMENUSIZE) + globalUtils.ScaleIntForWindow(8, handle),
                 Vs12MetricFor(frame, SM_CYMENUSIZE));
}

COLORREF CKTVisualManagerVS2012::GetFrameBorderColor(BOOL active)
{
    // An active frame takes the accent text colour even when a custom frame colour is set; the
    // custom colour, with -1 meaning none, serves inactive frames only.
    if (active) return m_clrAccentText;
    return m_clrFrameCustom != COLORREF(-1) ? m_clrFrameCustom : m_clrFrameBorderInactive;
}

COLORREF CKTVisualManagerVS2012::GetFrameCaptionColor(CWnd* frame)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetFrameCaptionColor(frame);
    // The active flag passed on is just whether a frame was given, not its stored state, so null
    // yields the inactive colour.
    return GetFrameBorderColor(frame != nullptr);
}

CBrush& CKTVisualManagerVS2012::GetFrameCaptionBrush(BOOL, BOOL dialogBrush)
{
    // The dialog brush needs the window from m_pCaptionWnd, so it is available only while a
    // caption is being painted; at other times the bar face is returned.
    if (dialogBrush && m_pCaptionWnd != nullptr) return GetDialogBackgroundBrush(m_pCaptionWnd);
    return globalData.brBarFace;
}

// The order of the tests decides. Outside the dark look a hot button is recoloured even when
// disabled or inactive, and a pushed one on a light accent is dark grey before the active and
// enabled flags are read. A hot, enabled button of an active dark frame passes the first three
// tests and becomes white.
int CKTVisualManagerVS2012::GetCaptionButtonGlyphVariant(int state, BOOL active, BOOL enabled)
{
    if (state == kVs12Hot && !IsDark()) return CMenuGlyphs::kRecolored;
    if (state == kVs12Pushed && m_bLightAccent) return CMenuGlyphs::kDarkGray;
    if (!active || !enabled) return IsDark() ? CMenuGlyphs::kDarkGray : CMenuGlyphs::kLightGray;
    if (IsDark() || (state == kVs12Pushed && m_Style == VS2012_Light)) return CMenuGlyphs::kWhite;
    return CMenuGlyphs::kBlack;
}

BOOL CKTVisualManagerVS2012::UpdateFrameRegion(CWnd* frame, CSize windowSize, BOOL redraw)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::UpdateFrameRegion(frame, windowSize, redraw);
    // FALSE reports that no region was set; a ribbon bar is left alone here.
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr || KTIsWindowOfClass(frame, "CKTRibbonBar")) return FALSE;
    // A maximised frame has its region removed rather than replaced.
    if (frame->IsZoomed()) {
        ::SetWindowRgn(frame->GetSafeHwnd(), nullptr, redraw);
        return TRUE;
    }
    // The region is a plain rectangle, so the corners stay square; a window of 800 by 600 gets one
    // reaching to (801, 601), which covers it fully. Once SetWindowRgn succeeds the system owns
    // the handle, so it must not be deleted or used again here.
    HRGN region = ::CreateRectRgn(0, 0, windowSize.cx + 1, windowSize.cy + 1);
    if (region == nullptr) return FALSE;
    ::SetWindowRgn(frame->GetSafeHwnd(), region, redraw);
    return TRUE;
}

// ---- the non-client paint ----

BOOL CKTVisualManagerVS2012::DrawFrameCaption(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons,
                                              const CRect& repaint)
{
    // FALSE tells the caller that nothing was painted.
    if (!IsNormalColorMode() || frame == nullptr || frame->GetSafeHwnd() == nullptr) return FALSE;
    // A window DC has its origin at the window's corner, which is why the rectangles below are
    // brought to window coordinates.
    CKTWindowDC dc(frame);
    if (dc.GetSafeHdc() == nullptr) return FALSE;
    const int saved = dc.SaveDC();
    // An empty repaint rectangle means the whole area. A remote session ignores the rectangle and
    // repaints everything too.
    if (!repaint.IsRectEmpty() && !globalData.bRemoteSession) dc.IntersectClipRect(repaint);

    const BOOL dialog = Vs12IsDialogKind(frame);
    CKTRibbonBar* ribbon = dialog ? nullptr : KTCaptionRibbonOf(frame);
    CRect window, client;
    Vs12WindowAndClient(frame, window, client);
    // With the client out of the clipping, the fills below may use whole-window rectangles without
    // touching the client's content.
    dc.ExcludeClipRect(client);
    const BOOL active = GetStoredFrameState(frame) != 0;
    const DWORD style = frame->GetStyle();
    const BOOL minimized = frame->IsIconic();
    const int step = GetDpiPixelStep(frame);
    CSize border = GetFrameBorderSizeForWindow(frame);
    // The frame draws its own caption: a maximised one keeps the system's
    // border outside the screen and is painted as a restored one.
    if ((style & WS_MAXIMIZE) != 0 && !dialog)
        border = CSize(Vs12MetricFor(frame, SM_CXFRAME) + Vs12MetricFor(frame, SM_CXPADDEDBORDER),
                       Vs12MetricFor(frame, SM_CYFRAME) + Vs12MetricFor(frame, SM_CXPADDEDBORDER));
    // A toolkit frame that paints its own caption keeps only the dialog-frame
    // half of the caption bits: the caption is there while the client area
    // starts below the top border.
    const BOOL hasCaption =
        (style & WS_CAPTION) == WS_CAPTION || ((style & WS_DLGFRAME) != 0 && client.top > border.cy);

    // The caption begins as the top border alone, and the branches below add the ribbon's or the
    // system's caption height. A minimised window starts with its full height instead.
    CRect caption = window;
    if (!minimized) caption.bottom = caption.top + border.cy;
    if ((style & (WS_VSCROLL | WS_HSCROLL)) != 0)
        frame->SendMessage(VIVI_REDRAW_SCROLLBAR, WPARAM(-1), reinterpret_cast<LPARAM>(&dc));

    if (ribbon != nullptr) {
        caption.bottom += ribbon->GetRibbonCaptionHeight();
        CRect area = caption;
        // The bottom isn't inset, so the fill runs right down to the end of the caption.
        area.DeflateRect(step, step, step, 0);
        // A look built on this one may give the ribbon's caption a colour of its own.
        const COLORREF fill = GetRibbonCaptionFillColor();
        if (fill != COLORREF(-1)) dc.FillSolidRect(area, fill);
        else dc.FillRect(area, m_brFrameCustom.GetSafeHandle() != nullptr ? &m_brFrameCustom : &globalData.brBarFace);
        if (ribbon->IsBackstageViewShown()) FillBackstageColumnStrip(&dc, ribbon, area, window.left + border.cx);
        CRect outline = caption;
        // The bottom edge of the outline is pushed below the caption, where the ring's fill or the
        // excluded client hides it; only the top and side lines remain.
        outline.bottom += step;
        DrawDpiFrame(&dc, outline, GetFrameBorderColor(active), COLORREF(-1), frame);
    } else if (hasCaption) {
        const BOOL tool = (frame->GetExStyle() & WS_EX_TOOLWINDOW) != 0;
        // A minimised caption is the whole window less one step, which leaves room for the
        // outline's bottom edge.
        if (minimized) caption.bottom -= step;
        else caption.bottom += Vs12MetricFor(frame, tool ? SM_CYSMCAPTION : SM_CYCAPTION);
        // The caption may not run into the client, nor become lower than the top border. With a
        // border of 8 and a caption height of 23 the bottom is 31; a client starting at 26 cuts it
        // to 26, and one starting at 0 leaves 8.
        if (!minimized && client.top < caption.bottom) caption.bottom = std::max<LONG>(client.top, border.cy);
        CString text;
        frame->GetWindowText(text);
        BOOL madeIcon = FALSE;
        HICON icon = globalUtils.GetWindowIcon(frame->GetSafeHwnd(), madeIcon, TRUE);
        // The bar, its buttons, its text and its brush read the window from here. It must be
        // cleared afterwards, since GetFrameCaptionBrush treats a non-null value as a caption
        // being painted.
        m_pCaptionWnd = frame;
        DrawFrameCaptionBar(&dc, caption, style & ~WS_MAXIMIZE, frame->GetExStyle(), text, icon, active, buttons,
                            border);
        m_pCaptionWnd = nullptr;
        // Only an icon reported as made for this call is destroyed; any other handle isn't ours to
        // free.
        if (madeIcon && icon != nullptr) ::DestroyIcon(icon);
    } else {
        // An empty rectangle tells DrawFrameBorderRing to fill up to the window's top and draw the
        // top line itself.
        caption.SetRectEmpty();
    }
    DrawFrameBorderRing(&dc, frame, window, caption, active, dialog);
    CKTRibbonBar* backstage = dialog ? nullptr : Vs12BackstageRibbonOf(frame);
    // The strip goes over the bottom part of the ring, so it must come after it. A custom frame
    // brush or an open backstage view keeps the ring's fill there.
    if (!dialog && m_brFrameCustom.GetSafeHandle() == nullptr && backstage == nullptr)
        DrawFrameStatusStrip(&dc, frame, window, active);
    if (backstage != nullptr) FillBackstageColumnStrip(&dc, backstage, window, window.left + border.cx);
    // Restoring drops the client and caption exclusions together with every other DC change made
    // since the save.
    dc.RestoreDC(saved);
    return TRUE;
}

void CKTVisualManagerVS2012::DrawFrameBorderRing(CDC* dc, CWnd* frame, const CRect& window, const CRect& caption,
                                                 BOOL active, BOOL dialog)
{
    const int step = GetDpiPixelStep(frame);
    // The exclusion stays in the DC after the return, so the status strip and backstage column
    // painted next can't cover the caption either.
    if (!caption.IsRectEmpty()) dc->ExcludeClipRect(caption);
    CRect ring = window;
    ring.DeflateRect(step, 0, step, step);
    // A custom frame brush wins over the dialog's background, which wins over the bar face.
    CBrush* brush = &globalData.brBarFace;
    if (m_brFrameCustom.GetSafeHandle() != nullptr) brush = &m_brFrameCustom;
    else if (dialog) brush = &GetDialogBackgroundBrush(frame);
    dc->FillRect(ring, brush);
    CRect outline = window;
    // The caption has already drawn the top line. With its top at 0 the outline starts at minus
    // one step, so its own top edge falls outside the window.
    if (!caption.IsRectEmpty()) outline.top = caption.top - step;
    DrawDpiFrame(dc, outline, GetFrameBorderColor(active), COLORREF(-1), frame);
}

void CKTVisualManagerVS2012::DrawFrameStatusStrip(CDC* dc, CWnd* frame, const CRect& window, BOOL active)
{
    CWnd* bar = frame->GetDlgItem(kVs12StatusBarId);
    if (bar == nullptr || !bar->IsWindowVisible()) return;
    // The identifier alone isn't enough, as any child could carry it; the class decides whether
    // the strip is painted.
    const bool ribbonBar = KTIsWindowOfClass(bar, "CKTRibbonStatusBar");
    if (!ribbonBar && !KTIsWindowOfClass(bar, "CKTStatusBar")) return;
    CRect barRect, frameRect;
    bar->GetWindowRect(barRect);
    frame->GetWindowRect(frameRect);
    CRect strip = window;
    // The screen difference gives the bar's top in window coordinates: a bar at 690 in a frame at
    // 100 starts at 590. The strip then runs to the window's bottom, and the clipped-out client
    // leaves just the border part visible.
    strip.top = barRect.top - frameRect.top;
    // A ribbon status bar extended into the bottom border paints that part itself.
    const auto* queries = dynamic_cast<const CKTBarLookQueries*>(bar);
    if (ribbonBar && queries != nullptr && queries->DrawsOwnBottomFrame())
        strip.bottom -= GetFrameBorderSizeForWindow(frame).cy;
    if (strip.Height() > 0) FillFrameStatusArea(dc, strip, active);
}

// The backstage's command column carried into the frame: the part of the
// strip left of the column's right edge (the client area starting at
// clientLeft), when the strip reaches that far.
void CKTVisualManagerVS2012::FillBackstageColumnStrip(CDC* dc, CKTRibbonBar* ribbon, CRect strip, int clientLeft)
{
    const int width = ribbon->GetBackstageCommandsWidth();
    // A column that would end beyond the strip is not painted at all, rather than cut short.
    if (width <= 0 || clientLeft + width > strip.right) return;
    strip.right = clientLeft + width;
    FillRibbonBackstageArea(dc, strip);
}

void CKTVisualManagerVS2012::DrawFrameCaptionBar(CDC* dc, CRect rect, DWORD style, DWORD exStyle,
                                                 const CString& text, HICON icon, BOOL active,
                                                 const std::vector<CKTFrameCaptionButton*>& buttons, CSize border)
{
    // The caption is composed in a memory bitmap and copied in one step, so the background never
    // shows without its icon, buttons and text. If the DC or the bitmap can't be made, nothing is
    // drawn.
    if (dc == nullptr || rect.IsRectEmpty()) return;
    CWnd* frame = m_pCaptionWnd;
    const BOOL tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    int height = Vs12MetricFor(frame, tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(dc, rect.Width(), rect.Height())) return;
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    CRect local(0, 0, rect.Width(), rect.Height());
    // This is the room below the top border. A minimised child window uses all of it in place of
    // the system caption height.
    const int available = local.Height() - border.cy;
    if ((style & WS_CHILD) != 0 && (style & WS_MINIMIZE) != 0) height = available;

    // A dialog whose caption is lower than the system's is filled with the dialog background
    // instead of the bar face.
    const BOOL lowDialog = Vs12IsDialogKind(frame) && available < height;
    memory.FillRect(local, m_brFrameCustom.GetSafeHandle() != nullptr ? &m_brFrameCustom
                                                                      : &GetFrameCaptionBrush(active, lowDialog));
    CRect outline = local;
    outline.bottom += GetDpiPixelStep(frame);
    DrawDpiFrame(&memory, outline, GetFrameBorderColor(active), COLORREF(-1), frame);

    CRect band = local;
    // The band sits at the bottom, under the border. A bitmap 31 high with a border of 8 leaves
    // 23, so a caption height of 23 puts the band's top at 8. With less room the band keeps the
    // full height.
    if (available >= height) band.top = band.bottom - height;
    CRect textRect = band;
    DrawCaptionIconAndButtons(&memory, band, style, tool ? nullptr : icon, active, buttons, border, textRect);
    if (!text.IsEmpty() && textRect.Width() > 0) {
        CFont* oldFont = memory.SelectObject(GetDialogFont());
        DrawFrameCaptionText(&memory, textRect, text, active, (exStyle & WS_EX_LAYOUTRTL) != 0);
        memory.SelectObject(oldFont);
    }
    dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the DC before both are destroyed, because GDI doesn't delete a
    // bitmap that is still selected.
    memory.SelectObject(oldBitmap);
}

void CKTVisualManagerVS2012::DrawCaptionIconAndButtons(CDC* dc, CRect& band, DWORD style, HICON icon, BOOL active,
                                                       const std::vector<CKTFrameCaptionButton*>& buttons, CSize,
                                                       CRect& textRect)
{
    CWnd* frame = m_pCaptionWnd;
    textRect = band;
    if (icon != nullptr) {
        const CSize size(Vs12MetricFor(frame, SM_CXSMICON), Vs12MetricFor(frame, SM_CYSMICON));
        // An icon taller than the band starts at the band's top instead of above it.
        const int top = std::max<int>(band.top, band.top + (band.Height() - size.cy) / 2);
        ::DrawIconEx(dc->GetSafeHdc(), band.left + 2, top, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        // Two pixels before the icon and four after it: a 16 pixel icon moves the text 22 pixels
        // to the right.
        textRect.left = band.left + 2 + size.cx + 4;
    }
    for (CKTFrameCaptionButton* button : buttons) {
        // A hidden button is neither drawn nor allowed to take room from the text.
        if (button == nullptr || button->m_bHidden) continue;
        CRect rect;
        button->GetRect(rect);
        // The window's own state picks restore over maximise and minimise.
        const DWORD state = frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame->GetStyle() : style;
        DrawFrameCaptionButton(dc, rect, KTFrameCaptionCommand(button->GetHit(), state), Vs12StateOf(*button), active,
                               !button->m_bEnabled);
        // Taking the minimum ends the text at the leftmost visible button, whatever order the list
        // has.
        textRect.right = std::min(textRect.right, rect.left);
    }
}

void CKTVisualManagerVS2012::DrawFrameCaptionText(CDC* dc, CRect rect, const CString& text, BOOL active,
                                                  BOOL rightToLeft)
{
    if (dc == nullptr || text.IsEmpty() || rect.Width() <= 0) return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(GetDialogTextColorFor(active));
    const int margin = globalUtils.ScaleIntForWindow(4, m_pCaptionWnd != nullptr ? m_pCaptionWnd->GetSafeHwnd()
                                                                                  : nullptr);
    rect.left += margin;
    const int width = dc->GetTextExtent(text).cx;
    // The rectangle shrinks to the text plus a margin but never grows. From a left edge of 14,
    // text 100 wide and a margin of 4 end at 118 if there is room; longer text keeps the old right
    // edge and gets an ellipsis.
    rect.right = std::min<LONG>(rect.right, rect.left + width + margin);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (rightToLeft) format |= DT_RTLREADING;
    if (rect.Width() > 0) dc->DrawText(text, &rect, format);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}

void CKTVisualManagerVS2012::DrawFrameCaptionButton(CDC* dc, CRect rect, UINT command, int state, BOOL active,
                                                    BOOL disabled)
{
    if (dc == nullptr) return;
    const bool lit = state == kVs12Pushed || state == kVs12Hot;
    if (lit)
        CKTVisualManagerVS2010::FillWithBrushColor(dc, rect, state == kVs12Pushed ? &m_brHighlightDnCopy
                                                                              : &m_brHighlightLight, nullptr);
    const int glyph = Vs12GlyphOfCommand(command);
    if (glyph >= 0) {
        int variant;
        // With a custom frame colour the glyph is chosen by the colour behind it, that of the
        // button's state or of the frame, and the active and disabled flags have no effect.
        if (m_clrFrameCustom != COLORREF(-1)) {
            const COLORREF back = state == kVs12Pushed ? m_clrHighlightPressed : state == kVs12Hot ? m_clrHighlight
                                                                                          : m_clrFrameCustom;
            variant = CMenuGlyphs::VariantForBackground(back, TRUE);
        } else {
            variant = GetCaptionButtonGlyphVariant(state, active, !disabled);
        }
        CMenuGlyphs::DrawCentered(dc, glyph, rect, variant);
    }
    // The blue look's border comes last so that neither the fill nor the glyph covers it.
    if (IsBlue() && lit) dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

void CKTVisualManagerVS2012::FillFrameStatusArea(CDC* dc, CRect rect, BOOL active)
{
    if (dc == nullptr) return;
    dc->FillRect(rect, &m_brFrameBkgnd);
    // Where the status bar isn't merged with the frame, the frame's outline is continued down the
    // sides and along the bottom. The top stays open, so no line separates the strip from the bar.
    if (!(IsAccentFrame() && !HasSecondAccent() && m_bLightAccent)) return;
    const COLORREF line = GetFrameBorderColor(active);
    dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), line);
    dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), line);
    dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, line);
}
