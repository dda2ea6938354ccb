/*
 * Keeps child windows of a host in proportion as the host is resized. For each anchor
 * ComputeItemBase stores a rectangle with the host-dependent share removed; CalcItemRect adds that
 * share back for the current host size, and AdjustLayout applies the results in one batch. Stored
 * values are dialog units for dialog-like hosts in a per-monitor DPI aware process, otherwise
 * pixels at the creation DPI. Create must come first, then BeginAddingItems, then the anchors.
 */
#include "toolkit/controls/KTStaticLayout.h"

#include <cmath>

#include "toolkit/core/KTGlobalData.h"

IMPLEMENT_DYNCREATE(CKTStaticLayout, CKTControlsLayout)

namespace {

constexpr char kLatinLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// SWP_NOCOPYBITS discards a moved window's old pixels, so it is fully repainted instead of being
// copied to its new place.
constexpr UINT kLayoutFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS;

bool HasHorizontal(int type) { return type == CKTStaticLayout::kHorizontal || type == CKTStaticLayout::kBoth; }
bool HasVertical(int type) { return type == CKTStaticLayout::kVertical || type == CKTStaticLayout::kBoth; }

bool IsKindOfNamedClass(CWnd* window, const char* name)
{
    // Looking the class up by name avoids a compile-time dependency on it. A class that is not
    // registered in the running program simply does not match.
    CRuntimeClass* known = CRuntimeClass::FromName(name);
    return known != nullptr && window->IsKindOf(known);
}

bool IsDialogLikeHost(CWnd* window)
{
    for (const char* name : {"CDialog", "CPropertyPage", "CPropertySheet", "CFormView", "CKTDialogBar"}) {
        if (IsKindOfNamedClass(window, name)) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- units

int CKTStaticLayout::DialogUnitsToPixels(int value, const CSize& baseUnits, BOOL horizontal)
{
    // Without measured base units the value passes through unchanged. Otherwise a horizontal unit
    // is a quarter of the average character width and a vertical one an eighth of the height: with
    // base units of 6 by 13, 50 becomes 75 across and 14 becomes 23 down, as MulDiv rounds to the
    // nearest integer.
    if (baseUnits.cx <= 0 || baseUnits.cy <= 0) return value;
    return horizontal ? ::MulDiv(value, baseUnits.cx, 4) : ::MulDiv(value, baseUnits.cy, 8);
}

CSize CKTStaticLayout::DialogUnitsToPixelsSize(const CSize& size, const CSize& baseUnits)
{
    return CSize(DialogUnitsToPixels(size.cx, baseUnits, TRUE), DialogUnitsToPixels(size.cy, baseUnits, FALSE));
}

CSize CKTStaticLayout::PixelsToDialogUnitsSize(const CSize& size, const CSize& baseUnits)
{
    if (baseUnits.cx <= 0 || baseUnits.cy <= 0) return size;
    return CSize(::MulDiv(size.cx, 4, baseUnits.cx), ::MulDiv(size.cy, 8, baseUnits.cy));
}

BOOL CKTStaticLayout::GetFontAverageCharSize(HDC dc, HFONT font, CSize& size)
{
    if (dc == nullptr || font == nullptr) return FALSE;
    const HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, kLatinLetters, int(sizeof kLatinLetters - 1), &extent);
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, old);
    // The string holds 52 letters, so dividing by 26 gives twice the average width, and (n + 1) /
    // 2 halves it with rounding up. An extent of 338 gives 13 and then 7.
    const CSize average((extent.cx / 26 + 1) / 2, metrics.tmHeight);
    if (average.cx <= 0 || average.cy <= 0) return FALSE;
    size = average;
    return TRUE;
}

BOOL CKTStaticLayout::GetWindowFontCharSize(HWND window, CSize& size)
{
    if (window == nullptr || !::IsWindow(window)) return FALSE;
    // A window that uses the system font answers null, which counts as not measurable. The
    // caller's size is then left untouched.
    const HFONT font = reinterpret_cast<HFONT>(::SendMessage(window, WM_GETFONT, 0, 0));
    if (font == nullptr) return FALSE;
    HDC dc = ::GetWindowDC(window);
    const BOOL measured = GetFontAverageCharSize(dc, font, size);
    ::ReleaseDC(window, dc);
    return measured;
}

// ---------------------------------------------------------------- set-up

BOOL CKTStaticLayout::Create(CWnd* host)
{
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return FALSE;
    m_pHostWnd = host;
    // The two values start equal. OnDpiChanged takes a creation DPI of zero as a sign that Create
    // has not run.
    m_nCreationDpi = m_nCurrentDpi = GetHostDpi();
    m_bBaseUnits = globalData.IsPerMonitorDpiAware() && IsDialogLikeHost(host);
    return TRUE;
}

BOOL CKTStaticLayout::BeginAddingItems()
{
    m_bIsActive = TRUE;
    // The units are measured once; later calls keep them, and only OnDpiChanged measures again.
    if (m_bBaseUnits && (m_sizeBaseUnits.cx <= 0 || m_sizeBaseUnits.cy <= 0)) {
        CSize units;
        if (m_pHostWnd == nullptr || !GetWindowFontCharSize(m_pHostWnd->GetSafeHwnd(), units)) return FALSE;
        m_sizeBaseUnits = units;
        // A minimum size set before the units were known was stored in pixels, because the
        // conversion returns its input unchanged then. It is converted now that the units exist.
        m_sizeMin = PixelsToDialogUnitsSize(m_sizeMin, m_sizeBaseUnits);
    }
    return TRUE;
}

CSize CKTStaticLayout::GetMinSize() const
{
    if (m_bBaseUnits) return DialogUnitsToPixelsSize(m_sizeMin, m_sizeBaseUnits);
    return CKTControlsLayout::GetMinSize();
}

void CKTStaticLayout::SetMinSize(const CSize& size)
{
    m_sizeMin = m_bBaseUnits ? PixelsToDialogUnitsSize(size, m_sizeBaseUnits) : size;
}

// ---------------------------------------------------------------- anchors

BOOL CKTStaticLayout::AddAnchor(HWND window, int moveType, int sizeType, int moveRatioX, int moveRatioY,
                                int sizeRatioX, int sizeRatioY)
{
    // Only direct children of the host are accepted, since item positions are kept in the host's
    // client coordinates.
    if (!m_bIsActive || m_pHostWnd == nullptr || window == nullptr || !::IsWindow(window) ||
        ::GetParent(window) != m_pHostWnd->GetSafeHwnd()) {
        return FALSE;
    }
    return SetAnchorItem(window, moveType, sizeType, moveRatioX, moveRatioY, sizeRatioX, sizeRatioY);
}

BOOL CKTStaticLayout::AddAnchorByID(UINT id, int moveType, int sizeType, int moveRatioX, int moveRatioY,
                                    int sizeRatioX, int sizeRatioY)
{
    if (m_pHostWnd == nullptr || m_pHostWnd->GetSafeHwnd() == nullptr) return FALSE;
    return AddAnchor(::GetDlgItem(m_pHostWnd->GetSafeHwnd(), int(id)), moveType, sizeType, moveRatioX, moveRatioY,
                     sizeRatioX, sizeRatioY);
}

// Removes an axis whose ratio is zero and clears the ratio of an axis the type does not use. kBoth
// with 50 and 0 becomes kHorizontal; with 0 and 0 it turns into kVertical first and then kNone.
// CalcItemRect relies on kNone to leave position or size alone.
void CKTStaticLayout::Normalise(int& type, int& ratioX, int& ratioY)
{
    if (type == kHorizontal) ratioY = 0;
    if (type == kVertical) ratioX = 0;
    if (ratioX == 0) type = type == kBoth ? kVertical : (type == kHorizontal ? kNone : type);
    if (ratioY == 0) type = type == kBoth ? kHorizontal : (type == kVertical ? kNone : type);
}

BOOL CKTStaticLayout::SetAnchorItem(HWND window, int moveType, int sizeType, int moveRatioX, int moveRatioY,
                                    int sizeRatioX, int sizeRatioY)
{
    // A window can have one anchor only; a second attempt fails and the first stays in force.
    for (const XWndItem& item : m_items) {
        if (item.hWnd == window) return FALSE;
    }
    XWndItem item;
    item.hWnd = window;
    item.moveType = moveType;
    item.sizeType = sizeType;
    item.moveRatioX = moveRatioX;
    item.moveRatioY = moveRatioY;
    item.sizeRatioX = sizeRatioX;
    item.sizeRatioY = sizeRatioY;
    // Runs before Normalise, which then clears the ratio of any axis removed here.
    CorrectItem(item);
    Normalise(item.moveType, item.moveRatioX, item.moveRatioY);
    Normalise(item.sizeType, item.sizeRatioX, item.sizeRatioY);
    if (GetHostRect().IsRectEmpty()) return TRUE;
    ComputeItemBase(item);
    m_items.push_back(item);
    return TRUE;
}

void CKTStaticLayout::CorrectItem(XWndItem& item) const
{
    char className[32] = {};
    ::GetClassNameA(item.hWnd, className, int(sizeof className));
    const CString name(className);
    const bool combo = name.CompareNoCase("COMBOBOX") == 0 || name.CompareNoCase("ComboBoxEx32") == 0;
    // For a drop-down combo box the height given to a resize sets the dropped list, not the closed
    // box, so vertical sizing is removed. CBS_SIMPLE shows its list permanently and keeps it.
    if (!combo || (::GetWindowLong(item.hWnd, GWL_STYLE) & 0x3) == CBS_SIMPLE) return;
    if (item.sizeType == kVertical) item.sizeType = kNone;
    else if (item.sizeType == kBoth) item.sizeType = kHorizontal;
}

CRect CKTStaticLayout::GetItemRect(const XWndItem& item) const
{
    CRect rect;
    ::GetWindowRect(item.hWnd, rect);
    m_pHostWnd->ScreenToClient(rect);
    return rect;
}

void CKTStaticLayout::ComputeItemBase(XWndItem& item) const
{
    const CRect host = GetHostRect();
    const CRect rect = GetItemRect(item);
    // Values are kept in dialog units, or at the creation DPI.
    const double scale = GetScale();
    // These factors turn pixels into stored units and are the inverse of gx and gy in
    // CalcItemRect; the two must be changed together.
    const double fx = m_bBaseUnits ? 4.0 / m_sizeBaseUnits.cx : 1.0 / scale;
    const double fy = m_bBaseUnits ? 8.0 / m_sizeBaseUnits.cy : 1.0 / scale;
    item.x = rect.left * fx;
    item.y = rect.top * fy;
    item.width = rect.Width() * fx;
    item.height = rect.Height() * fy;
    const double px = host.Width() * fx / 100.0;
    const double py = host.Height() * fy / 100.0;
    // Takes out the share that depends on the host's size. At scale 1, a control at 300 in a host
    // 400 wide with a move ratio of 100 is stored as 300 - 100 * 4 = -100. When the host grows to
    // 500, CalcItemRect yields -100 + 100 * 5 = 400, so the distance to the right edge is
    // unchanged.
    if (HasHorizontal(item.moveType)) item.x -= item.moveRatioX * px;
    if (HasVertical(item.moveType)) item.y -= item.moveRatioY * py;
    if (HasHorizontal(item.sizeType)) item.width -= item.sizeRatioX * px;
    if (HasVertical(item.sizeType)) item.height -= item.sizeRatioY * py;
}

CRect CKTStaticLayout::CalcItemRect(const XWndItem& item, UINT& flags) const
{
    flags = 0;
    const CRect host = GetHostRect();
    if (host.IsRectEmpty()) {
        // An empty host, such as a minimised one, gives no usable size. With both flags set
        // AdjustLayout skips the item and the window stays where it is.
        flags = SWP_NOMOVE | SWP_NOSIZE;
        return CRect(0, 0, 0, 0);
    }
    const double gx = m_bBaseUnits ? m_sizeBaseUnits.cx / 4.0 : GetScale();
    const double gy = m_bBaseUnits ? m_sizeBaseUnits.cy / 8.0 : GetScale();
    // One percent of the host in stored units. With a base width of 6, gx is 1.5, so a host 600
    // pixels wide gives 600 / 150 = 4 units, which are 6 pixels.
    const double rx = host.Width() / (gx * 100.0);
    const double ry = host.Height() / (gy * 100.0);
    double x = item.x, y = item.y, width = item.width, height = item.height;
    if (HasHorizontal(item.moveType)) x += item.moveRatioX * rx;
    if (HasVertical(item.moveType)) y += item.moveRatioY * ry;
    if (HasHorizontal(item.sizeType)) width += item.sizeRatioX * rx;
    if (HasVertical(item.sizeType)) height += item.sizeRatioY * ry;
    if (gx != 1.0 || gy != 1.0) {
        x *= gx;
        width *= gx;
        y *= gy;
        height *= gy;
    }
    if (item.moveType == kNone) flags |= SWP_NOMOVE;
    if (item.sizeType == kNone) flags |= SWP_NOSIZE;
    const int left = host.left + int(x);
    const int top = host.top + int(y);
    return CRect(left, top, left + int(width), top + int(height));
}

// ---------------------------------------------------------------- layout

void CKTStaticLayout::AdjustLayout()
{
    // While the host's DPI differs from the one last recorded, nothing is moved; OnDpiChanged
    // records the new value and then calls this itself.
    if (m_items.empty() || m_pHostWnd == nullptr || GetHostDpi() != m_nCurrentDpi) return;
    HDWP batch = ::BeginDeferWindowPos(int(m_items.size()));
    for (const XWndItem& item : m_items) {
        // A destroyed window is passed over but remains in the list.
        if (!::IsWindow(item.hWnd)) continue;
        UINT flags = 0;
        const CRect rect = CalcItemRect(item, flags);
        if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE)) continue;
        if (batch != nullptr) {
            // The call may return a different handle, which has to replace the old one, or null on
            // failure. After a null the batch is abandoned and must not be ended.
            batch = ::DeferWindowPos(batch, item.hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                     flags | kLayoutFlags);
        }
    }
    if (batch != nullptr) ::EndDeferWindowPos(batch);
}

void CKTStaticLayout::OnDpiChanged(int dpi)
{
    if (m_nCreationDpi == 0 || dpi == 0 || dpi == m_nCurrentDpi) return;
    m_nCurrentDpi = dpi;
    if (m_bBaseUnits && m_pHostWnd != nullptr) {
        CSize units;
        // The host must already use its font for the new DPI, because the units are measured from
        // it. The stored dialog units stay the same and give new pixel sizes through the new base
        // units; if measuring fails, the previous ones remain.
        if (GetWindowFontCharSize(m_pHostWnd->GetSafeHwnd(), units)) m_sizeBaseUnits = units;
    }
    AdjustLayout();
}
