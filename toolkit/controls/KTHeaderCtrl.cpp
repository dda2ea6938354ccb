// The themed header control: sort marks, per-column options, the multi-line
// layout, the font and the hot and pressed tracking.
#include "toolkit/controls/KTHeaderCtrl.h"

#include "platform/afxwin/WindowDc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowAncestry.h"
#include "toolkit/frames/workspace/KTWnd.h"

IMPLEMENT_DYNAMIC(CKTHeaderCtrl, CHeaderCtrl)

namespace {

// RGB() leaves the top byte zero, so this marker cannot be mistaken for a real RGB colour, black
// included.
constexpr COLORREF kHeaderLookColor = 0xFF000000;
// RDW_UPDATENOW makes RedrawWindow paint before it returns, so callers store their new state first
// and redraw afterwards.
constexpr UINT kHeaderRedraw = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;

}  // namespace

CKTHeaderCtrl::CKTHeaderCtrl() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode) {}

CKTHeaderCtrl::~CKTHeaderCtrl() = default;

// ---------------------------------------------------------------- sorting

void CKTHeaderCtrl::SetSortColumn(int column, BOOL ascending, BOOL add)
{
    if (column < 0) {
        m_SortColumns.clear();
    } else {
        if (!(add && m_bMultipleSort)) m_SortColumns.clear();
        // Overwrites the mark of a column that is already sorted, so a repeated call turns its
        // direction. With multiple sort on and {2: +1} stored, (5, FALSE, TRUE) gives {2: +1, 5:
        // -1}; without add only {5: -1} is left.
        m_SortColumns[column] = ascending ? 1 : -1;
    }
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, kHeaderRedraw);
}

int CKTHeaderCtrl::GetSortDirection(int column) const
{
    const auto found = m_SortColumns.find(column);
    return found == m_SortColumns.end() ? 0 : found->second;
}

// ---------------------------------------------------------------- per-column options

void CKTHeaderCtrl::SetColumnTextColor(int column, COLORREF color)
{
    if (color == kHeaderLookColor) {
        // Dropping the entry is enough, because GetColumnTextColor answers the same marker for a
        // column it does not find.
        m_TextColors.erase(column);
    } else {
        m_TextColors[column] = color;
    }
}

COLORREF CKTHeaderCtrl::GetColumnTextColor(int column) const
{
    const auto found = m_TextColors.find(column);
    return found == m_TextColors.end() ? kHeaderLookColor : found->second;
}

void CKTHeaderCtrl::SetColumnTopAligned(int column, BOOL top)
{
    if (top) {
        // Only the presence of the key counts; the stored 1 is not read.
        m_TopAligned[column] = 1;
    } else {
        m_TopAligned.erase(column);
    }
}

BOOL CKTHeaderCtrl::IsColumnTopAligned(int column) const { return m_TopAligned.count(column) != 0; }

// ---------------------------------------------------------------- lines and font

void CKTHeaderCtrl::SetLineCount(int lines, BOOL wordBreak)
{
    // Stored before the window check, so a count set ahead of creation is kept and SetUp measures
    // with it later.
    m_nLineCount = lines;
    m_bWordBreak = wordBreak;
    if (GetSafeHwnd() == nullptr || GetParent() == nullptr) return;
    // The height depends on the font and not on the count, so going from 3 lines to 2 reuses the
    // known value. OnSetFont measures again when the font changes.
    if (m_nLineHeight < 0) MeasureLineHeight();
    Relayout();
}

void CKTHeaderCtrl::MeasureLineHeight()
{
    // Reset first, so that an early return or failed metrics leave "unknown" instead of the
    // previous font's height. OnLayout and DrawSortMark then fall back to the single-line layout.
    m_nLineHeight = -1;
    if (m_nLineCount <= 1 || GetSafeHwnd() == nullptr) return;
    CClientDC dc(this);
    const HFONT previous = SelectFont(&dc);
    TEXTMETRIC metrics{};
    if (dc.GetTextMetrics(&metrics)) m_nLineHeight = metrics.tmHeight;
    dc.SelectObject(static_cast<HGDIOBJ>(previous));
}

void CKTHeaderCtrl::Relayout()
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    CRect client;
    parent->GetClientRect(client);
    WINDOWPOS position{};
    // Layout sends HDM_LAYOUT, which comes back through WindowProc to OnLayout, so the position
    // filled in here already includes the extra lines.
    HDLAYOUT layout{&client, &position};
    if (!Layout(&layout)) return;
    SetWindowPos(nullptr, position.x, position.y, position.cx, position.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT CKTHeaderCtrl::SelectFont(CDC* dc)
{
    if (dc == nullptr) return nullptr;
    // The handle belongs to whoever sent it and may have been deleted since. GetObjectType then no
    // longer reports a font, and the handle is dropped in favour of the fallbacks below.
    if (m_hFont != nullptr && ::GetObjectType(m_hFont) != OBJ_FONT) m_hFont = nullptr;
    HFONT font = m_hFont;
    // Inside a dialog the system control's own font comes before the toolkit's regular font.
    if (font == nullptr && m_bInDialog && GetSafeHwnd() != nullptr)
        font = reinterpret_cast<HFONT>(CHeaderCtrl::WindowProc(WM_GETFONT, 0, 0));
    if (font == nullptr) font = static_cast<HFONT>(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle());
    // The caller has to select the returned font back into the DC when it has finished drawing or
    // measuring.
    return static_cast<HFONT>(dc->SelectObject(static_cast<HGDIOBJ>(font)));
}

void CKTHeaderCtrl::SetUp()
{
    // Must precede the measuring, because SelectFont reads this flag to choose the font.
    m_bInDialog = KTHasDialogAncestor(this) ? TRUE : FALSE;
    MeasureLineHeight();
}

void CKTHeaderCtrl::PreSubclassWindow()
{
    CHeaderCtrl::PreSubclassWindow();
    // Takes the font the control already has, or else its parent's, and stores it before SetUp
    // measures with it.
    auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    CWnd* parent = GetParent();
    if (font == nullptr && parent != nullptr) font = reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT));
    m_hFont = font;
    SetUp();
}

LRESULT CKTHeaderCtrl::OnLayout(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CHeaderCtrl::WindowProc(HDM_LAYOUT, wParam, lParam);
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    if (m_nLineCount <= 1 || m_nLineHeight <= 0 || layout == nullptr || layout->pwpos == nullptr) return result;
    // A height of zero is a hidden header; adding lines would make it visible.
    if (layout->pwpos->cy == 0) return result;
    // With 3 lines of 16 pixels extra is 32: a system height of 20 becomes 52, and the rectangle
    // left for the content below starts 32 pixels lower.
    const int extra = (m_nLineCount - 1) * m_nLineHeight;
    layout->pwpos->cy += extra;
    if (layout->prc != nullptr) layout->prc->top += extra;
    return result;
}

LRESULT CKTHeaderCtrl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    MeasureLineHeight();
    // The arguments are the stored values; the call is made for its Relayout, since a new line
    // height changes the header's height.
    if (m_nLineCount > 1) SetLineCount(m_nLineCount, m_bWordBreak);
    if (LOWORD(lParam) != 0) RedrawWindow(nullptr, nullptr, kHeaderRedraw);
    return CHeaderCtrl::WindowProc(WM_SETFONT, wParam, lParam);
}

// ---------------------------------------------------------------- mouse

void CKTHeaderCtrl::OnMouseMove(CPoint point, UINT keys)
{
    // While the left button is held, as in dragging a divider, the hot item stays as it was.
    if ((keys & MK_LBUTTON) != 0) return;
    HDHITTESTINFO hit{};
    hit.pt = point;
    SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // Over a divider or the empty area HHT_ONHEADER is not set, so no item is hot there.
    const int hot = (hit.flags & HHT_ONHEADER) != 0 ? hit.iItem : -1;
    if (!m_bTracking) {
        // TME_LEAVE is good for one WM_MOUSELEAVE only. ClearHotItem resets m_bTracking, so the
        // next move asks for it again.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), HOVER_DEFAULT};
        m_bTracking = ::TrackMouseEvent(&track);
    }
    // Moves within one item end here, which avoids a full repaint for each mouse message.
    if (hot == m_nHotItem) return;
    m_nHotItem = hot;
    RedrawWindow(nullptr, nullptr, kHeaderRedraw);
}

void CKTHeaderCtrl::ClearHotItem()
{
    m_bTracking = FALSE;
    if (m_nHotItem < 0) return;
    m_nHotItem = -1;
    RedrawWindow(nullptr, nullptr, kHeaderRedraw);
}

BOOL CKTHeaderCtrl::IsItemPressed(int item) const
{
    // The pressed state is not stored per item: it is worked out at paint time from the button
    // flag and the present cursor position, so an item the cursor has left is drawn as released.
    if (!m_bButtonDown) return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    HDHITTESTINFO hit{};
    hit.pt = cursor;
    const_cast<CKTHeaderCtrl*>(this)->SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return hit.iItem == item && (hit.flags & HHT_ONHEADER) != 0;
}

// ---------------------------------------------------------------- messages

LRESULT CKTHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CHeaderCtrl::WindowProc(message, wParam, lParam);
        // -1 means that creation failed, so there is no window to set up.
        if (result != -1) SetUp();
        return result;
    }
    case WM_PAINT: {
        CPaintDC dc(this);
        PaintInto(dc);
        return 0;
    }
    case WM_PRINTCLIENT:
        // DrawAll sends this message to its own window to get the system's picture. The flag lets
        // that nested call through to the base class; without it PaintInto and DrawAll would call
        // each other without end.
        if (m_bPrintingClient || (lParam & PRF_CLIENT) == 0) break;
        PaintInto(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 0;
    // Claims the background as erased, since PaintInto covers the whole client area; erasing first
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY: m_hFont = nullptr; break;
    case WM_SETFONT: return OnSetFont(wParam, lParam);
    case HDM_LAYOUT: return OnLayout(wParam, lParam);
    case WM_MOUSEMOVE: OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), static_cast<UINT>(wParam)); break;
    case WM_MOUSELEAVE: ClearHotItem(); break;
    case WM_CANCELMODE: {
        const LRESULT result = CHeaderCtrl::WindowProc(message, wParam, lParam);
        ClearHotItem();
        return result;
    }
    // Set before the base class runs, so any painting it causes already sees the button as down.
    case WM_LBUTTONDOWN: m_bButtonDown = TRUE; break;
    case WM_LBUTTONUP: m_bButtonDown = FALSE; break;
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = static_cast<BOOL>(wParam);
            return 0;
        }
        break;
    }
    return CHeaderCtrl::WindowProc(message, wParam, lParam);
}
