// The global utilities that answer DPI-dependent questions for a window:
// scaling, fonts and text metrics, system metrics, frame borders, cursors.
#include <algorithm>
#include <cmath>

#include "platform/res/ResourceBitmaps.h"
#include "platform/res/ResourceIcons.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"

namespace {

// Side of the scaled cursors at scale 1.0. The loaders pass it through ScaleIntForWindow, so at
// scale 1.5 they ask for 48 by 48 pixels.
constexpr int kCursorSize = 32;
constexpr UINT kSplitCursorH = 17331;
constexpr UINT kSplitCursorV = 17332;
// These are tried when the scaled splitter cursors above can't be loaded; they load through
// LoadCursor, which takes no size.
constexpr UINT kSplitFallbackH = 30980;
constexpr UINT kSplitFallbackV = 30981;
constexpr UINT kTabDragCursor = 17047;
constexpr UINT kCursor17048 = 17048;
constexpr UINT kCursor17066 = 17066;
constexpr UINT kCursor30978 = 30978;
constexpr DWORD kOldCaptionBit = 0x80;

// Adds half a unit in the direction of the sign and then truncates, so halves move away from zero:
// 2.5 becomes 3 and -2.5 becomes -3. Negative coordinates thus scale as mirror images of positive
// ones.
int RoundAway(double value)
{
    return static_cast<int>(std::trunc(value + (value < 0 ? -0.5 : 0.5)));
}

// The reference leads to the record held by globalData, not to a copy. The cursor getters below
// rely on this: what they store through it is found again on the next call.
DAVI_GLOBAL_DATA_DPI& DataFor(HWND window)
{
    return *globalData.GetDpiDataForWindow(window);
}

// LR_SHARED is left out, so the handle belongs to this process's caller and has to be destroyed by
// its owner, unlike one from LoadCursor.
HCURSOR LoadScaledCursor(UINT id, int size)
{
    return static_cast<HCURSOR>(
        LoadImage(KTGetResourceModule(), MAKEINTRESOURCE(id), IMAGE_CURSOR, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

double CKTGlobalUtils::GetDpiScaleForWindow(HWND window) const
{
    return globalData.GetDpiScale(window);
}

int CKTGlobalUtils::ScaleIntForWindow(int value, HWND window) const
{
    const double scale = GetDpiScaleForWindow(window);
    // At scale 1.0 the value skips the trip through floating point. Otherwise it is rounded to the
    // nearest integer: 5 at scale 1.5 is 7.5 and gives 8.
    return scale == 1.0 ? value : RoundAway(scale * value);
}

CSize CKTGlobalUtils::ScaleSizeForWindow(CSize size, HWND window) const
{
    return CSize(ScaleIntForWindow(size.cx, window), ScaleIntForWindow(size.cy, window));
}

// Changes the caller's rectangle in place and returns the same reference. Each edge is rounded by
// itself, so the width may differ from the scaled width: left 1 and right 2 at scale 1.5 give 2
// and 3, a width of 1.
CRect& CKTGlobalUtils::ScaleRectForWindow(CRect& rect, HWND window) const
{
    const double scale = GetDpiScaleForWindow(window);
    rect.left = RoundAway(scale * rect.left);
    rect.right = RoundAway(scale * rect.right);
    rect.top = RoundAway(scale * rect.top);
    rect.bottom = RoundAway(scale * rect.bottom);
    return rect;
}

// Unlike the integer versions, this one and ScaleDoubleForWindow keep the fraction; rounding is
// left to the caller.
float CKTGlobalUtils::ScaleFloatForWindow(float value, HWND window) const
{
    return static_cast<float>(GetDpiScaleForWindow(window)) * value;
}

double CKTGlobalUtils::ScaleDoubleForWindow(double value, HWND window) const
{
    return GetDpiScaleForWindow(window) * value;
}

// The leading :: in the body selects the free function; without it the name would find this member
// again. The parameter is a copy, so the caller's own variable stays as it was.
int CKTGlobalUtils::ScaleIntBetweenDpis(int value, int fromDpi, int toDpi)
{
    ::ScaleIntBetweenDpis(value, fromDpi, toDpi);
    return value;
}

CSize CKTGlobalUtils::ScaleSizeBetweenDpis(CSize size, int fromDpi, int toDpi)
{
    return CSize(ScaleIntBetweenDpis(size.cx, fromDpi, toDpi), ScaleIntBetweenDpis(size.cy, fromDpi, toDpi));
}

double CKTGlobalUtils::ScaleDoubleBetweenDpis(double value, int fromDpi, int toDpi)
{
    // Zero counts as an unknown DPI and leaves the value unchanged, which also keeps the division
    // below from dividing by zero.
    if (fromDpi == 0 || toDpi == 0 || fromDpi == toDpi) return value;
    // For example, 10 going from 96 to 144 DPI gives 15.
    return value * toDpi / fromDpi;
}

int CKTGlobalUtils::GetSystemDpi() const
{
    return globalData.nSystemDpi;
}

int CKTGlobalUtils::GetWindowDpi(HWND window) const
{
    // The painting sentinel stands for the window being painted (none: the system's DPI).
    if (window == KTPaintingWindow())
        window = globalData.listPaintingWindows.empty() ? nullptr : globalData.listPaintingWindows.back();
    // The test comes after the sentinel has been replaced, so a null argument and a sentinel with
    // no window being painted both end at the system's DPI.
    return window == nullptr ? globalData.nSystemDpi : globalData.GetWindowDpi(window);
}

// This getter and the font getters after it return a reference into the DPI record shared by the
// windows that use it. Callers may select the font but must not delete or recreate it.
CFont& CKTGlobalUtils::GetRegularFont(HWND window) const { return DataFor(window).fontRegular; }
CFont& CKTGlobalUtils::GetBoldFont(HWND window) const { return DataFor(window).fontBold; }
CFont& CKTGlobalUtils::GetUnderlineFont(HWND window) const { return DataFor(window).fontUnderline; }
CFont& CKTGlobalUtils::GetSmallFont(HWND window) const { return DataFor(window).fontSmall; }
CFont& CKTGlobalUtils::GetLargeFont(HWND window) const { return DataFor(window).fontLarge; }
CFont& CKTGlobalUtils::GetMediumFont(HWND window) const { return DataFor(window).fontMedium; }
CFont& CKTGlobalUtils::GetMediumBoldFont(HWND window) const { return DataFor(window).fontMediumBold; }
CFont& CKTGlobalUtils::GetMediumLargeFont(HWND window) const { return DataFor(window).fontMediumLarge; }
CFont& CKTGlobalUtils::GetHugeLightFont(HWND window) const { return DataFor(window).fontHugeLight; }
CFont& CKTGlobalUtils::GetStatusStyleFont(HWND window) const { return DataFor(window).fontStatus; }
CFont& CKTGlobalUtils::GetDefaultGuiFont(HWND window) const { return DataFor(window).fontDefaultGui; }
CFont& CKTGlobalUtils::GetDefaultGuiBoldFont(HWND window) const { return DataFor(window).fontDefaultGuiBold; }
CFont& CKTGlobalUtils::GetDefaultGuiUnderlineFont(HWND window) const
{
    return DataFor(window).fontDefaultGuiUnderline;
}
CFont& CKTGlobalUtils::GetVerticalFont(HWND window) const { return DataFor(window).fontVert; }
CFont& CKTGlobalUtils::GetVerticalFontReversed(HWND window) const { return DataFor(window).fontVertReversed; }
CFont& CKTGlobalUtils::GetSymbolFont(HWND window) const { return DataFor(window).fontMarlett; }

// Writes to font only on success, so a caller's earlier value survives a FALSE result. The handle
// still belongs to the window that answered WM_GETFONT.
BOOL CKTGlobalUtils::QueryWindowFont(HWND window, HFONT& font, BOOL askParent)
{
    if (window == nullptr || !::IsWindow(window)) return FALSE;
    HFONT found = reinterpret_cast<HFONT>(::SendMessage(window, WM_GETFONT, 0, 0));
    const HWND parent = ::GetParent(window);
    // The parent is asked only when the window itself reports no font, which for WM_GETFONT means
    // that it uses the system font.
    if (found == nullptr && askParent && parent != nullptr) {
        found = reinterpret_cast<HFONT>(::SendMessage(parent, WM_GETFONT, 0, 0));
    }
    if (found == nullptr) return FALSE;
    font = found;
    return TRUE;
}

HFONT CKTGlobalUtils::GetWindowFont(HWND window) const
{
    HFONT font = nullptr;
    // The parent is consulted only in a per-monitor aware process. A handle that is no longer a
    // GDI font is turned down by ValidateFontHandle, and the default font below takes its place.
    if (QueryWindowFont(window, font, globalData.IsPerMonitorDpiAware()) && ValidateFontHandle(font) && font != nullptr) {
        return font;
    }
    // The fallback is picked by window, so it fits that window's DPI. It is borrowed from the DPI
    // record; the caller must not delete it.
    return static_cast<HFONT>(GetDefaultGuiFont(window).GetSafeHandle());
}

int CKTGlobalUtils::GetTextHeight(HWND window, BOOL horizontal) const
{
    const DAVI_GLOBAL_DATA_DPI& data = DataFor(window);
    // The second value belongs to vertical text. The margin and character width getters choose
    // between their pairs in the same way.
    return horizontal ? data.nTextHeight : data.nTextHeightVert;
}

int CKTGlobalUtils::GetTextMargin(HWND window, BOOL horizontal) const
{
    const DAVI_GLOBAL_DATA_DPI& data = DataFor(window);
    return horizontal ? data.nTextMargin : data.nTextMarginVert;
}

int CKTGlobalUtils::GetMaxCharWidth(HWND window, BOOL horizontal) const
{
    const DAVI_GLOBAL_DATA_DPI& data = DataFor(window);
    return horizontal ? data.nTextWidth : data.nTextWidthVert;
}

int CKTGlobalUtils::GetLargeTextHeight(HWND window) const
{
    return DataFor(window).nTextHeightLarge;
}

CSize CKTGlobalUtils::GetSmallIconSize(HWND window) const
{
    const DAVI_GLOBAL_DATA_DPI& data = DataFor(window);
    return CSize(data.cxSmallIcon, data.cySmallIcon);
}

// Null passes as valid, so a caller that needs a real font must test for null as well. A handle of
// another or dead object is set to null in the caller's variable, which keeps it from being used
// later.
BOOL CKTGlobalUtils::ValidateFontHandle(HFONT& font)
{
    if (font == nullptr || GetObjectType(font) == OBJ_FONT) return TRUE;
    font = nullptr;
    return FALSE;
}

int CKTGlobalUtils::GetSystemMetricsForWindow(HWND window, int index) const
{
    // A null window is replaced by the painting sentinel before the lookup, so the metric follows
    // the window being painted. GetWindowDpi differs here: it answers null with the system's DPI.
    if (window == nullptr) window = KTPaintingWindow();
    return globalData.GetSystemMetricsForDpi(index, DataFor(window).nDpi);
}

HICON CKTGlobalUtils::GetStandardIconForWindow(HWND window, UINT id, BOOL large) const
{
    if (window == nullptr) window = KTPaintingWindow();
    return DataFor(window).GetStandardIcon(id, large);
}

// Returns the border's thickness as width and height, in pixels for the given DPI. It works from
// the style and the DPI alone, so no window has to exist.
CSize CKTGlobalUtils::CalcFrameBorderForStyle(DWORD style, int dpi) const
{
    if (GetGlassDrawingFlag() == 0 && globalData.bIsWindows10 && (style & WS_MINIMIZE) == 0) {
        // Growing an empty rectangle yields the frame itself: left and top become negative, right
        // and bottom positive.
        RECT frame{0, 0, 0, 0};
        globalData.AdjustWindowRectExForDpi(&frame, style & ~(WS_HSCROLL | WS_VSCROLL), FALSE, 0, dpi);
        // The smaller side is taken because the top also contains the caption. A frame of -8, -31,
        // 8, 8 gives 8 by 8 rather than 31 for the height.
        return CSize(std::min(-frame.left, frame.right), std::min(-frame.top, frame.bottom));
    }
    const auto metric = [dpi](int index) { return globalData.GetSystemMetricsForDpi(index, dpi); };
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;  // both caption bits, not a border alone
    if ((style & WS_THICKFRAME) != 0) {
        // Minimized and child windows get the fixed frame's size in spite of their sizing style,
        // and none of the adjustments below.
        if ((style & (WS_MINIMIZE | WS_CHILD)) != 0) return CSize(metric(SM_CXFIXEDFRAME), metric(SM_CYFIXEDFRAME));
        CSize border(metric(SM_CXSIZEFRAME), metric(SM_CYSIZEFRAME));
        // Without a full caption, the single-line border is taken off. With a size frame of 4, a
        // border of 1 and padding of 4, the result is 4 - 1 + 4 = 7; with a caption it is 4 + 4 =
        // 8.
        if (!caption) {
            border.cx -= metric(SM_CXBORDER);
            border.cy -= metric(SM_CYBORDER);
        }
        if (border.cx != 0 && border.cy != 0 && (style & WS_MINIMIZE) == 0) {
            border.cx += metric(SM_CXPADDEDBORDER);
            // Windows defines a padded border metric for the x direction alone, so the same one
            // serves the height.
            border.cy += metric(SM_CXPADDEDBORDER);
        }
        return border;
    }
    // Either caption bit alone (a border, a dialog frame) still gives a fixed frame.
    if ((style & (WS_CAPTION | kOldCaptionBit)) != 0) {
        CSize border(metric(SM_CXFIXEDFRAME), metric(SM_CYFIXEDFRAME));
        // Padding and a border line are added only for a full caption. With a fixed frame of 3,
        // padding of 4 and a border of 1 the result is 8; a lone border or dialog frame stays at
        // 3.
        if (caption && GetGlassDrawingFlag() == 0 && (style & WS_MINIMIZE) == 0) {
            border.cx += metric(SM_CXPADDEDBORDER) + metric(SM_CXBORDER);
            border.cy += metric(SM_CXPADDEDBORDER) + metric(SM_CYBORDER);
        }
        return border;
    }
    return CSize(0, 0);
}

// Loads the cursor on first use and keeps it in the DPI record, so windows sharing a record share
// the handle. Callers must not destroy it.
HCURSOR CKTGlobalUtils::GetSplitterCursor(BOOL horizontal, HWND window) const
{
    DAVI_GLOBAL_DATA_DPI& data = DataFor(window);
    // Both are references into the record, so the assignments below fill the cache. Cursor and
    // flag have to be chosen by the same condition, or the flag would describe the other cursor.
    HCURSOR& cursor = horizontal ? data.hcurSplitH : data.hcurSplitV;
    BOOL& shared = horizontal ? data.bSplitHShared : data.bSplitVShared;
    if (cursor != nullptr) return cursor;
    // Each cursor remembers where it came from: only a cursor loaded
    // unshared is destroyed at release.
    shared = FALSE;
    cursor = LoadScaledCursor(horizontal ? kSplitCursorH : kSplitCursorV, ScaleIntForWindow(kCursorSize, window));
    if (cursor != nullptr) return cursor;
    // From here on the handles come from LoadCursor, which returns shared cursors that must not be
    // destroyed. The flag is set before either attempt and so covers both.
    shared = TRUE;
    cursor = LoadCursor(KTGetResourceModule(), MAKEINTRESOURCE(horizontal ? kSplitFallbackH : kSplitFallbackV));
    // The last resort is the system's own cursor: the horizontal splitter gets the west-east
    // arrows, the other the north-south arrows.
    if (cursor == nullptr) cursor = LoadCursor(nullptr, horizontal ? IDC_SIZEWE : IDC_SIZENS);
    return cursor;
}

HCURSOR CKTGlobalUtils::GetSizeAllCursor(HWND window) const
{
    DAVI_GLOBAL_DATA_DPI& data = DataFor(window);
    if (data.hcurSizeAll == nullptr) {
        data.hcurSizeAll = LoadCursor(nullptr, IDC_SIZEALL);
        // A system cursor is shared, so it is marked to be left alone at release.
        data.bSizeAllShared = TRUE;
    }
    return data.hcurSizeAll;
}

// Loaded once for each DPI record and then reused. There is no fallback: a failed load returns
// null, and the next call tries again. The two getters after it work the same way.
HCURSOR CKTGlobalUtils::GetCursorResource17047(HWND window) const
{
    HCURSOR& cursor = DataFor(window).hcurTabDrag;
    if (cursor == nullptr) cursor = LoadScaledCursor(kTabDragCursor, ScaleIntForWindow(kCursorSize, window));
    return cursor;
}

HCURSOR CKTGlobalUtils::GetCursorResource17048(HWND window) const
{
    HCURSOR& cursor = DataFor(window).hcurRes17048;
    if (cursor == nullptr) cursor = LoadScaledCursor(kCursor17048, ScaleIntForWindow(kCursorSize, window));
    return cursor;
}

HCURSOR CKTGlobalUtils::GetCursorResource17066(HWND window) const
{
    HCURSOR& cursor = DataFor(window).hcurRes17066;
    if (cursor == nullptr) cursor = LoadScaledCursor(kCursor17066, ScaleIntForWindow(kCursorSize, window));
    return cursor;
}

HCURSOR CKTGlobalUtils::GetCursorResource30978(HWND window) const
{
    HCURSOR& cursor = DataFor(window).hcurRes30978;
    // Sizes of 0 without LR_DEFAULTSIZE make LoadImage use the resource's own dimensions, so this
    // cursor is not scaled with the window.
    if (cursor == nullptr)
        cursor = static_cast<HCURSOR>(
            LoadImage(KTGetResourceModule(), MAKEINTRESOURCE(kCursor30978), IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
    return cursor;
}

// Returns 0 by 0 for a null icon, a failed query, or an icon without a colour bitmap, such as a
// monochrome one. Callers can treat a zero width as having nothing to draw.
CSize CKTGlobalUtils::GetIconSize(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return CSize(0, 0);
    CSize size(0, 0);
    BITMAP bitmap{};
    if (info.hbmColor != nullptr && GetObject(info.hbmColor, sizeof bitmap, &bitmap) != 0)
        size = CSize(bitmap.bmWidth, bitmap.bmHeight);
    // GetIconInfo creates both bitmaps anew for its caller. Leaving them would lose GDI objects on
    // every call.
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return size;
}

// The last entry is the window whose painting began most recently, so nested painting answers with
// the innermost one.
HWND CKTGlobalUtils::GetPaintingWindowHwnd()
{
    return globalData.listPaintingWindows.empty() ? nullptr : globalData.listPaintingWindows.back();
}
