/*
 * Draws control parts with the desktop's visual style and, where that does not succeed, hands them
 * to the base look. The fallbacks name CKTVisualManager explicitly, which bypasses virtual
 * dispatch: a derived look can call these helpers from its own overrides without being entered
 * again. DrawPart is the common route for parts drawn by number, while check boxes, radio buttons
 * and progress bars go through the look's themed methods. DrawProgressBar has no fallback and
 * leaves a FALSE result to its caller.
 */
#include "toolkit/themes/KTNativeThemeParts.h"

#include <algorithm>

#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManager.h"

namespace ktnative {

namespace {

constexpr int kTreeGlyph = 2, kGlyphOpened = 2, kGlyphClosed = 1;
constexpr int kHeaderItem = 1, kHeaderItemLeft = 2, kHeaderNormal = 1;
// These repeat the Windows progress control's PBS_VERTICAL and PBS_MARQUEE style bits, and the
// next line its PBM_GETPOS and PBM_GETRANGE messages, so the values must stay as they are.
constexpr DWORD kProgressVertical = 0x04, kProgressMarquee = 0x08;
constexpr UINT kProgressGetPos = 0x0408, kProgressGetRange = 0x0407;

}  // namespace

BOOL DrawPart(CKTVisualManager& look, HTHEME theme, CDC* dc, int part, int state, const CRect& rect)
{
    // The drawing function is held as a pointer and may be null, just like the theme handle; both
    // cases return FALSE so that callers can fall back. The last argument of the call is the clip
    // rectangle, and null means no extra clipping.
    if (theme == nullptr || look.pfnDrawThemeBackground == nullptr) return FALSE;
    return look.pfnDrawThemeBackground(theme, dc != nullptr ? dc->GetSafeHdc() : nullptr, part, state, &rect,
                                       nullptr) == S_OK;
}

HTHEME HeaderTheme(CKTVisualManager& look, CWnd* window)
{
    // Without a style set for the window the look's own handle is used. The result can still be
    // null, which DrawPart turns into FALSE.
    CKTWinThemes* themes = look.GetThemesForWindow(window);
    return (themes != nullptr ? themes : &look)->hThemeHeader;
}

bool BasicColorMode() { return globalData.nBitsPerPixel <= 8 || ktlook::HighContrast(); }

void DrawExpandBox(CKTVisualManager& look, CDC* dc, CRect rect, BOOL expanded, COLORREF color)
{
    // No window is passed in, so the part comes from the look's own tree view handle and not from
    // a window's style set.
    if (DrawPart(look, look.hThemeTreeView, dc, kTreeGlyph, expanded ? kGlyphOpened : kGlyphClosed, rect)) return;
    look.CKTVisualManager::DrawExpandBox(dc, rect, expanded, color);
}

void DrawCheckBox(CKTVisualManager& look, CDC* dc, CRect rect, int state, BOOL focused, BOOL highlighted,
                  BOOL enabled)
{
    // The themed call takes its arguments in another order than the base method and is not given
    // the focus, so only the base drawing learns of it.
    if (look.DrawThemedCheckBox(dc, rect, highlighted, state, enabled, FALSE)) return;
    look.CKTVisualManager::DrawCheckBox(dc, rect, state, focused, highlighted, enabled);
}

void DrawRadioButton(CKTVisualManager& look, CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed,
                     BOOL enabled)
{
    // The order differs here too: hot, checked, enabled, pressed for the themed call, but checked,
    // hot, pressed, enabled for the base one.
    if (look.DrawThemedRadioButton(dc, rect, hot, checked, enabled, pressed)) return;
    look.CKTVisualManager::DrawRadioButton(dc, rect, checked, hot, pressed, enabled);
}

void FillGridHeader(CKTVisualManager& look, CDC* dc, CWnd* grid, CRect rect, bool column)
{
    // The header handle only decides which fill is used; no theme part is painted here. The header
    // part itself is drawn by DrawGridHeaderBorder.
    if (BasicColorMode() || look.hThemeHeader == nullptr) {
        if (column) look.CKTVisualManager::FillGridColumnHeader(dc, grid, rect);
        else look.CKTVisualManager::FillGridRowHeader(dc, grid, rect);
        return;
    }
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, globalData.brBtnFace);
}

BOOL DrawGridHeaderBorder(CKTVisualManager& look, CDC* dc, CWnd* grid, CRect rect, bool column)
{
    // Only the colour depth is tested, not high contrast, so BasicColorMode cannot be put in its
    // place without changing what high-contrast schemes show.
    if (globalData.nBitsPerPixel > 8 &&
        DrawPart(look, HeaderTheme(look, grid), dc, column ? kHeaderItemLeft : kHeaderItem, kHeaderNormal, rect)) {
        return TRUE;
    }
    return column ? look.CKTVisualManager::DrawGridColumnHeaderBorder(dc, grid, rect)
                  : look.CKTVisualManager::DrawGridRowHeaderBorder(dc, grid, rect, FALSE);
}

void FillGridFilterRow(CKTVisualManager& look, CWnd* grid, CDC* dc, CRect rect)
{
    if (DrawPart(look, HeaderTheme(look, grid), dc, kHeaderItem, kHeaderNormal, rect)) return;
    look.CKTVisualManager::FillGridFilterRow(grid, dc, rect);
}

void FillGridCellAccent(CKTVisualManager& look, CDC* dc, CRect rect, COLORREF color, double fraction)
{
    // The base fill takes no fraction, so in these modes the cell is not divided.
    if (BasicColorMode()) {
        look.CKTVisualManager::FillGridCellAccent(dc, rect, color);
        return;
    }
    if (dc == nullptr) return;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // The cast drops the fractional part: top 10, height 25 and fraction 0.5 give 12.5, cut to 12,
    // so the split is at 22 and the parts are 12 and 13 pixels high. Both parts share this edge,
    // which leaves no gap or overlap.
    const int split = rect.top + static_cast<int>(rect.Height() * fraction);
    const CRect upper(rect.left, rect.top, rect.right, split);
    const CRect lower(rect.left, split, rect.right, rect.bottom);
    CKTDrawManager draw(*dc);
    const COLORREF white = RGB(255, 255, 255);
    // A fraction of 0 makes the upper part empty and a fraction of 1 the lower one; an empty part
    // is skipped.
    if (!upper.IsRectEmpty()) {
        draw.PaintLinearGradient(upper, CKTDrawManager::BlendColors(color, white, 0.3),
                                 CKTDrawManager::BlendColors(color, white, 0.15), TRUE, 0, 0);
    }
    if (!lower.IsRectEmpty()) {
        draw.PaintLinearGradient(lower, CKTDrawManager::BlendColors(color, RGB(0, 0, 0), 0.2), color, TRUE, 0, 0);
    }
}

BOOL DrawProgressBar(CKTVisualManager& look, CDC* dc, CWnd* progress, const CRect& bar, const CRect& filled)
{
    const HWND handle = progress != nullptr ? progress->GetSafeHwnd() : nullptr;
    if (handle == nullptr) return FALSE;
    const DWORD style = static_cast<DWORD>(::GetWindowLong(handle, GWL_STYLE));
    const int position = static_cast<int>(::SendMessage(handle, kProgressGetPos, 0, 0));
    // The range message returns one limit per call: TRUE asks for the low one, FALSE for the high
    // one.
    const int minimum = static_cast<int>(::SendMessage(handle, kProgressGetRange, TRUE, 0));
    const int maximum = static_cast<int>(::SendMessage(handle, kProgressGetRange, FALSE, 0));
    return look.DrawThemedProgressBar(dc, bar, filled, (style & kProgressVertical) != 0,
                                      (style & kProgressMarquee) != 0, position, minimum, maximum);
}

void DrawRibbonProgressBar(CKTVisualManager& look, CDC* dc, CKTRibbonProgressBar* progress, const CRect& bar,
                           const CRect& filled, BOOL vertical)
{
    // The null test must come first, because the arguments of the themed call read the progress
    // bar. A null bar goes straight to the base drawing.
    if (progress != nullptr &&
        look.DrawThemedProgressBar(dc, bar, filled, vertical, progress->IsInfiniteMode(), progress->GetPos(),
                                   progress->GetRangeMin(), progress->GetRangeMax())) {
        return;
    }
    look.CKTVisualManager::DrawRibbonProgressBar(dc, progress, bar, filled, vertical);
}

}  // namespace ktnative
