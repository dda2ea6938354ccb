// The colour picker: values, messages, mouse and keys.
#include "toolkit/controls/KTColorPickerCtrl.h"

#include <algorithm>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/frames/workspace/KTWnd.h"

IMPLEMENT_DYNAMIC(CKTColorPickerCtrl, CButton)

namespace {

// One arrow key press moves a value by a twentieth of its range.
constexpr double kPickerKeyStep = 0.05;
// The width before scaling to the window's DPI, used while no width above zero is set.
constexpr int kPickerLumBarWidth = 20;
// The palette messages of the system (its message list does not name them).
constexpr UINT kPickerQueryNewPalette = 0x030F;
constexpr UINT kPickerPaletteChanged = 0x0311;

double ClampPickerUnit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

CKTColorPickerCtrl::CKTColorPickerCtrl() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode) {}

CKTColorPickerCtrl::~CKTColorPickerCtrl() = default;

void CKTColorPickerCtrl::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // The picture is the button's own: it draws every state itself.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

int CKTColorPickerCtrl::Scaled(int value) const
{
    return globalUtils.ScaleIntForWindow(value, GetSafeHwnd());
}

void CKTColorPickerCtrl::SetPalette(CPalette* palette)
{
    m_pPalette = palette;
    // The cached spectrum picture is dropped with its palette; the cells stay.
    DropPictures(FALSE);
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CKTColorPickerCtrl::SetColor(COLORREF color)
{
    m_Color = color;
    // The colour and its hue, luminance and saturation are stored side by side and must change
    // together. Here the three follow the colour; in SetHLS and MoveCursor the colour follows
    // them.
    CKTDrawManager::RgbToHls(color, m_dblHue, m_dblSat, m_dblLum);
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CKTColorPickerCtrl::SetColorAndRedraw(COLORREF color)
{
    SetColor(color);
    // Paints at once instead of waiting for the next WM_PAINT.
    if (GetSafeHwnd() != nullptr) UpdateWindow();
}

void CKTColorPickerCtrl::SetColorRGB(BYTE red, BYTE green, BYTE blue)
{
    SetColorAndRedraw(RGB(red, green, blue));
}

void CKTColorPickerCtrl::SetOldColor(COLORREF color)
{
    m_OldColor = color;
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CKTColorPickerCtrl::SetHLS(double hue, double luminance, double saturation, BOOL redraw)
{
    // A value of exactly -1 means "leave as it is": SetHLS(-1, 0.5, -1, TRUE) changes just the
    // luminance, and the colour is then rebuilt from all three.
    if (hue != -1) m_dblHue = hue;
    if (luminance != -1) m_dblLum = luminance;
    if (saturation != -1) m_dblSat = saturation;
    m_Color = CKTDrawManager::HlsToRgb(m_dblHue, m_dblLum, m_dblSat);
    if (redraw && GetSafeHwnd() != nullptr) {
        Invalidate();
        UpdateWindow();
    }
}

void CKTColorPickerCtrl::GetHLS(double* hue, double* luminance, double* saturation) const
{
    if (hue != nullptr) *hue = m_dblHue;
    if (luminance != nullptr) *luminance = m_dblLum;
    if (saturation != nullptr) *saturation = m_dblSat;
}

void CKTColorPickerCtrl::SetLuminanceBarWidth(int width)
{
    if (GetSafeHwnd() != nullptr) {
        CRect client;
        GetClientRect(client);
        // The bar may take three quarters of the client width at most, so 14 in a client of 16
        // becomes 12. Without a window there is nothing to measure, and the width is stored as
        // given.
        width = std::min(width, client.Width() * 3 / 4);
    }
    m_nLumBarWidth = width;
    if (GetSafeHwnd() != nullptr) Invalidate();
}

int CKTColorPickerCtrl::GetLuminanceBarWidth() const
{
    return m_nLumBarWidth > 0 ? m_nLumBarWidth : Scaled(kPickerLumBarWidth);
}

const CKTCellObj* CKTColorPickerCtrl::GetCell(int index) const
{
    if (index < 0 || index >= GetCellCount()) return nullptr;
    return m_cells[static_cast<size_t>(index)].get();
}

int CKTColorPickerCtrl::GetCurrentCell() const
{
    // The current cell is found by colour, not by a stored index. Where two cells share a colour,
    // the backward search picks the later one.
    for (int i = GetCellCount() - 1; i >= 0; --i) {
        if (m_cells[static_cast<size_t>(i)]->m_Color == m_Color) return i;
    }
    return -1;
}

int CKTColorPickerCtrl::FindCellAt(CPoint point) const
{
    for (int i = 0; i < GetCellCount(); ++i) {
        if (m_cells[static_cast<size_t>(i)]->HitTest(point)) return i;
    }
    return -1;
}

void CKTColorPickerCtrl::DropPictures(BOOL cellsToo)
{
    m_bmpSpectrum.DeleteObject();
    m_sizeSpectrum = CSize(0, 0);
    if (cellsToo) m_cells.clear();
}

CRect CKTColorPickerCtrl::LuminanceBarRect() const
{
    CRect bar;
    GetClientRect(bar);
    // The margin above and below the bar is part of this rectangle for both GetCursorRect and
    // OnMouseAt, so the marker lands where the mouse was.
    bar.DeflateRect(0, Scaled(5));
    bar.right = bar.left + GetLuminanceBarWidth();
    return bar;
}

CRect CKTColorPickerCtrl::GetCursorRect() const
{
    CRect client;
    GetClientRect(client);
    CPoint at;
    int side = 0;
    switch (m_nType) {
    case kLuminanceBar: {
        const CRect bar = LuminanceBarRect();
        // With a bar from 5 to 105 and a luminance of 0.75, the marker is centred at 100 * 0.25 +
        // 5 = 30.
        at = CPoint(Scaled(6) + GetLuminanceBarWidth() + client.left,
                    static_cast<int>(bar.Height() * (1 - m_dblLum)) + bar.top);
        side = Scaled(9);
        break;
    }
    case kSpectrum:
        at = CPoint(static_cast<int>(client.Width() * m_dblHue), static_cast<int>((1 - m_dblSat) * client.Height()));
        side = Scaled(19);
        break;
    case kHueBar: {
        const int width = Scaled(9);
        const int x = static_cast<int>(client.Width() * m_dblHue);
        return CRect(x - width / 2, client.top, x - width / 2 + width, client.bottom);
    }
    default: return CRect();
    }
    // Left and top are set back by half the side and the full side is added again, so an odd side
    // keeps its size: 9 runs from 4 before the centre to 5 after it.
    return CRect(at.x - side / 2, at.y - side / 2, at.x - side / 2 + side, at.y - side / 2 + side);
}

void CKTColorPickerCtrl::NotifyParent(UINT code)
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    // SendMessage returns after the parent has handled the code, so callers must have stored the
    // new colour before they notify.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

BOOL CKTColorPickerCtrl::MoveCursor(double hue, double luminance, double saturation)
{
    // FALSE tells the callers that nothing moved, and they then send no notification.
    if (hue == m_dblHue && luminance == m_dblLum && saturation == m_dblSat) return FALSE;
    // Taken before the values change, because the rectangle is computed from them; afterwards the
    // old marker's place would be lost and its picture left behind.
    CRect old = GetCursorRect();
    if (m_nType == kHueBar) old.InflateRect(old.Width(), old.Height());
    else old.InflateRect(1, 1);
    m_dblHue = hue;
    m_dblLum = luminance;
    m_dblSat = saturation;
    m_Color = CKTDrawManager::HlsToRgb(m_dblHue, m_dblLum, m_dblSat);
    InvalidateRect(old);
    InvalidateRect(GetCursorRect());
    return TRUE;
}

void CKTColorPickerCtrl::SelectCell(int index)
{
    const CKTCellObj* cell = GetCell(index);
    // An index outside the cells changes nothing and notifies nobody.
    if (cell == nullptr) return;
    m_Color = cell->m_Color;
    CKTDrawManager::RgbToHls(m_Color, m_dblHue, m_dblSat, m_dblLum);
    Invalidate();
    UpdateWindow();
    NotifyParent(BN_CLICKED);
}

void CKTColorPickerCtrl::OnMouseAt(CPoint point)
{
    CRect client;
    GetClientRect(client);
    // During a captured drag the mouse can leave the window; the position is then held at the
    // nearest edge.
    point.x = std::clamp(point.x, client.left, client.right);
    point.y = std::clamp(point.y, client.top, client.bottom);
    if (m_nType == kColorHexagon || m_nType == kGreyHexagons) {
        const int index = FindCellAt(point);
        // Moving within the cell already chosen keeps its colour, so a drag notifies once per new
        // colour and not on each mouse move.
        if (index >= 0 && m_cells[static_cast<size_t>(index)]->m_Color != m_Color) SelectCell(index);
        return;
    }
    double hue = m_dblHue, luminance = m_dblLum, saturation = m_dblSat;
    // A negative key state means the key is down: Ctrl holds the hue and Shift holds the
    // saturation, so a drag can follow one axis.
    const bool keepX = ::GetKeyState(VK_CONTROL) < 0;
    const bool keepY = ::GetKeyState(VK_SHIFT) < 0;
    if (m_nType == kLuminanceBar) {
        const CRect bar = LuminanceBarRect();
        // Counted from the bottom: in a bar from 5 to 105, y = 30 gives 75 / 100 = 0.75. The clamp
        // covers clicks in the margins.
        if (bar.Height() > 0) luminance = ClampPickerUnit(double(bar.bottom - point.y) / bar.Height());
    } else if (m_nType == kSpectrum && client.Width() > 0 && client.Height() > 0) {
        // In a client of 200 by 100, the point (50, 25) gives hue 0.25 and saturation 0.75; the
        // top edge is full saturation.
        if (!keepX) hue = double(point.x - client.left) / client.Width();
        if (!keepY) saturation = 1.0 - double(point.y - client.top) / client.Height();
    } else if (m_nType == kHueBar && client.Width() > 0) {
        if (!keepX) hue = double(point.x - client.left) / client.Width();
    } else {
        return;
    }
    if (!MoveCursor(hue, luminance, saturation)) return;
    NotifyParent(BN_CLICKED);
    UpdateWindow();
}

BOOL CKTColorPickerCtrl::HandOverTo(UINT id, int type, int cell, int minimumCells)
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return FALSE;
    // The cast turns away a sibling that has this identifier but is no picker.
    auto* other = dynamic_cast<CKTColorPickerCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(parent->GetSafeHwnd(), id)));
    // The minimum cell count is what allows GetCell below to be used without a null test, so it
    // must be greater than the cell index asked for.
    if (other == nullptr || other == this || other->GetType() != type || other->GetCellCount() < minimumCells)
        return FALSE;
    other->SetFocus();
    // This picker takes the neighbour's cell colour and notifies under its own identifier; the
    // parent's click handler then passes the colour to the neighbour, which already has the focus.
    SetColorAndRedraw(other->GetCell(cell)->m_Color);
    NotifyParent(BN_CLICKED);
    return TRUE;
}

BOOL CKTColorPickerCtrl::MoveHexagonCell(UINT key)
{
    // When no cell has the current colour, movement starts from the first cell; with no cells at
    // all the key is left to the base class.
    const CKTCellObj* current = GetCell(std::max(0, GetCurrentCell()));
    if (current == nullptr) return FALSE;
    const int x = current->m_nX, y = current->m_nY, s = current->m_nSize;
    CPoint target;
    switch (key) {
    case VK_LEFT: target = CPoint(x - s, y); break;
    // Up and down also shift by half a cell, as neighbouring rows are offset. From a cell at (100,
    // 60) of size 20, up probes (90, 40) and down (110, 80).
    case VK_UP: target = CPoint(x - s / 2, y - s); break;
    case VK_RIGHT: target = CPoint(x + s, y); break;
    case VK_DOWN: target = CPoint(x + s / 2, y + s); break;
    default: return FALSE;
    }
    const int index = FindCellAt(target);
    if (index >= 0) {
        SelectCell(index);
        return TRUE;
    }
    // Below the last row the grey strip takes over at its first cell. At the other edges the key
    // is used up without a change.
    if (key == VK_DOWN) HandOverTo(kGreyId, kGreyHexagons, 0, 1);
    return TRUE;
}

BOOL CKTColorPickerCtrl::MoveGreyCell(UINT key)
{
    const int current = GetCurrentCell();
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        // With no current cell (-1) these keys do nothing, while right and down select cell 0.
        // From the first grey cell the focus goes back to the hexagon.
        if (current > 0) SelectCell(current - 1);
        else if (current == 0) HandOverTo(kHexagonId, kColorHexagon, 1, 2);
        return TRUE;
    case VK_RIGHT:
    case VK_DOWN:
        if (current + 1 < GetCellCount()) SelectCell(current + 1);
        return TRUE;
    default: return FALSE;
    }
}

BOOL CKTColorPickerCtrl::OnKey(UINT key)
{
    if (m_nType == kColorHexagon) return MoveHexagonCell(key);
    if (m_nType == kGreyHexagons) return MoveGreyCell(key);
    double hue = m_dblHue, luminance = m_dblLum, saturation = m_dblSat;
    if (m_nType == kLuminanceBar && (key == VK_UP || key == VK_DOWN)) {
        // The step stops at the ends: 0.98 plus 0.05 gives 1.0.
        luminance = ClampPickerUnit(luminance + (key == VK_UP ? kPickerKeyStep : -kPickerKeyStep));
    } else if ((m_nType == kSpectrum || m_nType == kHueBar) && (key == VK_LEFT || key == VK_RIGHT)) {
        hue = ClampPickerUnit(hue + (key == VK_RIGHT ? kPickerKeyStep : -kPickerKeyStep));
    } else if (m_nType == kSpectrum && (key == VK_UP || key == VK_DOWN)) {
        saturation = ClampPickerUnit(saturation + (key == VK_UP ? kPickerKeyStep : -kPickerKeyStep));
    } else {
        return FALSE;
    }
    // At the end of the range nothing moves, so the key is reported as unused and WindowProc
    // passes it on.
    if (!MoveCursor(hue, luminance, saturation)) return FALSE;
    NotifyParent(BN_CLICKED);
    UpdateWindow();
    return TRUE;
}

LRESULT CKTColorPickerCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        SetCapture();
        SetFocus();
        OnMouseAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        // Moves count only during a drag that began in this control, which is when it holds the
        // capture.
        if (GetCapture() == this) OnMouseAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == this) ::ReleaseCapture();
        return 0;
    case WM_LBUTTONDBLCLK:
        if (m_nType >= kSpectrum && m_nType <= kHueBar) NotifyParent(BN_DOUBLECLICKED);
        return 0;
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam))) return 0;
        break;
    case WM_SIZE:
        DropPictures(FALSE);
        Invalidate();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case kPickerQueryNewPalette:
        Invalidate();
        break;
    case kPickerPaletteChanged:
        // The message names the window that changed the palette; this control's own change needs
        // no repaint.
        if (reinterpret_cast<HWND>(wParam) != GetSafeHwnd()) Invalidate();
        return 0;
    // Reports the background as done, so it is not erased before each paint, which would flicker.
    case WM_ERASEBKGND: return TRUE;
    // Without this answer the dialog would use the arrow keys to move the focus, and OnKey would
    // not see them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        // Cells hold positions and sizes in pixels, so unlike after a plain resize they are
        // dropped too.
        DropPictures(TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return result;
    }
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            // Replaces the default taken from CKTWnd in the constructor.
            m_bVisualManagerStyle = static_cast<BOOL>(wParam);
            return 0;
        }
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

HRESULT CKTColorPickerCtrl::get_accName(VARIANT child, BSTR* name)
{
    // Only the control itself is named here; child elements and a missing window or result pointer
    // go to the base class.
    if (name == nullptr || child.vt != VT_I4 || child.lVal != CHILDID_SELF || GetSafeHwnd() == nullptr)
        return CButton::get_accName(child, name);
    CString text;
    GetWindowText(text);
    // A control without window text still gets a name to be read out.
    return KTAccessibleText(text.IsEmpty() ? CString("ColorPicker") : text, name);
}

HRESULT CKTColorPickerCtrl::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr || child.vt != VT_I4 || child.lVal != CHILDID_SELF)
        return CButton::get_accValue(child, value);
    // The value is the current colour as text, so it follows each selection.
    return KTAccessibleText(globalUtils.FormatColorName(m_Color), value);
}
