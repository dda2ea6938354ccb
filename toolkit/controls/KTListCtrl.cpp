// The themed list control: set-up, the header, sorting, the look's mode and
// background, check-box images and the message map.
#include "toolkit/controls/KTListCtrl.h"

#include <algorithm>

#include "platform/afxwin/AfxThreadState.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

// Adapts a list view to the current look. Initialize attaches to the header, works out the sort
// colour and applies the look mode; it runs after WM_CREATE, or from PreSubclassWindow for a
// window that already exists. WindowProc then keeps derived state in step: the view cache, the
// sort colour, the check-box images and the background colour held by the control. Custom drawing
// and column clicks arrive through OnChildNotify, where a click leads to Sort and its comparison
// callback. Much of the code turns on m_bVisualManagerStyle, which chooses between the look's
// colours and those of the list view.
IMPLEMENT_DYNAMIC(CKTListCtrl, CListCtrl)

namespace {

// Answer of ListBrushColor when there is no readable brush; UpdateCheckBoxImages tests for it.
constexpr COLORREF kListNoColor = COLORREF(-1);
constexpr COLORREF kListDefaultColor = 0xFF000000;
// RDW_UPDATENOW makes the repaint happen before RedrawWindow returns.
constexpr UINT kListRedraw = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;
// Factor for each colour channel of the sorted column: a channel of 255 becomes about 247, a
// slight darkening.
constexpr double kListSortTint = 0.97;
constexpr int kListThemedBarsBit = 0x2;
constexpr int kListCheckBoxImages = 2;

// Reads the colour back from the GDI object. A brush without a handle, or one GetObject cannot
// read, gives kListNoColor.
COLORREF ListBrushColor(CBrush& brush)
{
    LOGBRUSH data{};
    if (brush.GetSafeHandle() == nullptr || ::GetObject(brush.GetSafeHandle(), sizeof(data), &data) == 0)
        return kListNoColor;
    return data.lbColor;
}

}  // namespace

CKTListCtrl::CKTListCtrl() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode) {}

// The window is destroyed here, while the members still exist and messages still reach this
// class's WindowProc. WM_DESTROY already removes the tooltip, so the test covers one that is still
// there afterwards.
CKTListCtrl::~CKTListCtrl()
{
    AfxDestroyWindowInDestructor(this);
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.DestroyWindow();
}

// Needs both the list's bit in the global mask and the look mode of this control.
BOOL CKTListCtrl::IsThemedScrollBarsEnabled() const
{
    return (globalData.nThemedScrollBarMask & kListThemedBarsBit) != 0 && m_bVisualManagerStyle;
}

BOOL CKTListCtrl::FillSizeBox(CDC* dc, CRect rect)
{
    if (dc == nullptr) return FALSE;
    dc->FillRect(rect, &CKTVisualManager::Current()->GetListBackgroundBrush(this));
    return TRUE;
}

// ---------------------------------------------------------------- set-up

void CKTListCtrl::PreSubclassWindow()
{
    TKTInternalScrollBarWrapperWnd<CListCtrl>::PreSubclassWindow();
    // a window being created is set up by its WM_CREATE
    if (AfxGetThreadState()->m_pWndInit != this) Initialize();
}

// The order matters. The header must be attached before ApplyLookMode can pass the mode on to it,
// and the sort colour is taken from the background the control has before ApplyLookMode replaces
// it.
void CKTListCtrl::Initialize()
{
    InitHeaderCtrl();
    ComputeSortColor();
    if (m_bInplaceToolTips) EnableInplaceToolTips();
    ApplyLookMode(m_bVisualManagerStyle);
}

// m_clrSort is a stored value and goes stale when the background changes; WM_SYSCOLORCHANGE
// computes it again. GetSortColor uses it only while the look mode is off.
void CKTListCtrl::ComputeSortColor()
{
    const auto background = static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
    m_clrSort = CKTDrawManager::ScaleColorComponents(background, kListSortTint, kListSortTint, kListSortTint);
}

// May be called repeatedly: the header is subclassed once, but each call sends it the mode and
// redraws it. A list that has no header yet is left alone, and GetCurrentView tries again when it
// finds the details view.
void CKTListCtrl::InitHeaderCtrl()
{
    if (m_wndHeader.GetSafeHwnd() == nullptr) {
        const auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
        if (header != nullptr) m_wndHeader.SubclassWindow(header);
    }
    if (m_wndHeader.GetSafeHwnd() == nullptr) return;
    m_wndHeader.SendMessage(VIVI_ONSETCONTROLVMMODE, m_bVisualManagerStyle);
    m_wndHeader.RedrawWindow(nullptr, nullptr, kListRedraw);
}

void CKTListCtrl::ApplyLookMode(BOOL visualManagerStyle)
{
    // Must be stored first, because GetBkColor below reads it to choose its source.
    m_bVisualManagerStyle = visualManagerStyle;
    if (m_wndHeader.GetSafeHwnd() != nullptr) m_wndHeader.SendMessage(VIVI_ONSETCONTROLVMMODE, visualManagerStyle);
    // With the look off, GetBkColor would only return what the control already holds, which may
    // still be the look's colour. The system window colour is therefore set explicitly.
    SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(visualManagerStyle ? GetBkColor() : ::GetSysColor(COLOR_WINDOW)));
}

// Replaces the list view's own tips with m_ToolTip. The control's tooltip is switched off and the
// two extended styles that ask for tips are removed, so that two tips do not show for one item.
BOOL CKTListCtrl::EnableInplaceToolTips()
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    const auto own = reinterpret_cast<HWND>(SendMessage(LVM_GETTOOLTIPS));
    if (own != nullptr) ::SendMessage(own, TTM_ACTIVATE, FALSE, 0);
    if (m_ToolTip.GetSafeHwnd() == nullptr && !m_ToolTip.Create(this)) return FALSE;
    SetExtendedStyle(GetExtendedStyle() & ~(LVS_EX_INFOTIP | LVS_EX_LABELTIP));
    return TRUE;
}

void CKTListCtrl::EnableMarkSortedColumn(BOOL mark, BOOL redraw)
{
    m_bMarkSortedColumn = mark;
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, kListRedraw);
}

// ---------------------------------------------------------------- colours and view

COLORREF CKTListCtrl::OnGetCellTextColor(int, int)
{
    if (m_bVisualManagerStyle) return CKTVisualManager::Current()->GetListTextColor(this);
    return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR));
}

COLORREF CKTListCtrl::OnGetCellBkColor(int, int) { return GetBkColor(); }

// In look mode the answer can be kListNoColor if the look's brush has no colour to read. The casts
// are there because the calls need a non-const list.
COLORREF CKTListCtrl::GetBkColor() const
{
    if (m_bVisualManagerStyle)
        return ListBrushColor(CKTVisualManager::Current()->GetListBackgroundBrush(const_cast<CKTListCtrl*>(this)));
    return static_cast<COLORREF>(const_cast<CKTListCtrl*>(this)->SendMessage(LVM_GETBKCOLOR));
}

COLORREF CKTListCtrl::GetSortColor() const
{
    if (m_bVisualManagerStyle) return CKTVisualManager::Current()->GetListSortColor(const_cast<CKTListCtrl*>(this));
    return m_clrSort;
}

// The view is asked for once and cached; -1 means unknown, and WM_STYLECHANGED and LVM_SETVIEW set
// it back to that.
int CKTListCtrl::GetCurrentView()
{
    if (m_nCachedView >= 0) return m_nCachedView;
    constexpr int kComCtl6 = 0x60000;
    // Older versions of the common controls do not know LVM_GETVIEW, so the style bits serve
    // instead. Their values for icon, report, small icon and list equal the LV_VIEW numbers, for
    // instance 1 for both LVS_REPORT and LV_VIEW_DETAILS, so one cache can hold either.
    if (globalData.GetComCtlVersion() > kComCtl6) {
        m_nCachedView = static_cast<int>(SendMessage(LVM_GETVIEW));
    } else {
        m_nCachedView = static_cast<int>(GetStyle() & LVS_TYPEMASK);
    }
    if (m_nCachedView == LV_VIEW_DETAILS && m_wndHeader.GetSafeHwnd() == nullptr) InitHeaderCtrl();
    return m_nCachedView;
}

// The defaults from here to DrawItemThumbnail supply nothing: a null font, FALSE as the answer and
// empty drawing bodies.
HFONT CKTListCtrl::OnGetCellFont(int, int, DWORD_PTR) { return nullptr; }
BOOL CKTListCtrl::HasCustomItemImage(int) { return FALSE; }
void CKTListCtrl::DrawCustomItemImage(CDC*, int, CRect) {}
BOOL CKTListCtrl::DrawGroupHeader(CDC*, int, CRect) { return FALSE; }
BOOL CKTListCtrl::HasItemThumbnail(int) { return FALSE; }
void CKTListCtrl::DrawItemThumbnail(CDC*, int, CRect) {}

// ---------------------------------------------------------------- sorting

int CKTListCtrl::CompareItems(LPARAM, LPARAM, int) { return 0; }

// Static because the list view calls it as a plain function; self is the list that Sort passed
// along. A descending order comes from turning the result round, so CompareItems has to know only
// the ascending one.
int CALLBACK CKTListCtrl::CompareProc(LPARAM data1, LPARAM data2, LPARAM self)
{
    auto* list = reinterpret_cast<CKTListCtrl*>(self);
    const int order = list->CompareItems(data1, data2, list->m_nSortColumn);
    if (list->m_bSortAscending) return order;
    // the sign turned, never the value: INT_MIN has no negative
    return order > 0 ? -1 : (order < 0 ? 1 : 0);
}

// Column and direction must be stored before the sort starts, since CompareProc reads them from
// the list during the calls. The comparison receives only this latest column, also when add keeps
// earlier ones in the header.
void CKTListCtrl::Sort(int column, BOOL ascending, BOOL add)
{
    BeginWaitCursor();
    GetHeaderCtrl().SetSortColumn(column, ascending, add);
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    // SortItemsEx hands item indexes to the comparison, while SortItems hands over the items' own
    // data. CompareItems has to read its first two arguments accordingly.
    if (m_bSortByIndex) {
        SortItemsEx(&CKTListCtrl::CompareProc, reinterpret_cast<DWORD_PTR>(this));
    } else {
        SortItems(&CKTListCtrl::CompareProc, reinterpret_cast<DWORD_PTR>(this));
    }
    EndWaitCursor();
}

void CKTListCtrl::OnColumnClick(const NMLISTVIEW* notify)
{
    if (!m_bSortOnHeaderClick || notify == nullptr) return;
    const int column = notify->iSubItem;
    // A repeated click turns the order round: a direction above 0 leads to descending, and 0 or
    // below, which includes an unsorted column, to ascending.
    const BOOL ascending = GetHeaderCtrl().GetSortDirection(column) <= 0;
    // Shift adds the column to the existing sort, but only if the header allows several.
    const BOOL add = (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0 && GetHeaderCtrl().IsMultipleSort();
    Sort(column, ascending, add);
}

// ---------------------------------------------------------------- background

BOOL CKTListCtrl::FillLookBackground(CDC& dc)
{
    // FALSE tells OnEraseBackground to let the base class erase. A list with the system background
    // still gets the look's fill while it is disabled.
    if (!m_bVisualManagerStyle || (m_bSystemBackground && IsWindowEnabled())) return FALSE;
    CRect client;
    GetClientRect(client);
    dc.FillRect(client, &CKTVisualManager::Current()->GetListBackgroundBrush(this));
    return TRUE;
}

// Paints the full height of the sorted column in the sort colour. It must run after the background
// has been erased, or it would be covered.
void CKTListCtrl::PaintSortedColumnBand(CDC& dc)
{
    if (m_nSortColumn < 0 || !m_bMarkSortedColumn || m_wndHeader.GetSafeHwnd() == nullptr) return;
    CRect client, column;
    GetClientRect(client);
    if (!m_wndHeader.GetItemRect(m_nSortColumn, column)) return;
    // The header moves sideways when the list scrolls, so its coordinates are not the list's. With
    // the header at -40, a column from 100 to 180 covers 60 to 140 in the list.
    m_wndHeader.MapWindowPoints(this, column);
    dc.FillSolidRect(CRect(column.left, client.top, column.right, client.bottom), GetSortColor());
}

LRESULT CKTListCtrl::OnEraseBackground(WPARAM wParam, LPARAM lParam)
{
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    if (dc == nullptr) return 0;
    // The band goes over the background, whoever erased it.
    const LRESULT result = FillLookBackground(*dc)
                               ? 1
                               : TKTInternalScrollBarWrapperWnd<CListCtrl>::WindowProc(WM_ERASEBKGND, wParam, lParam);
    PaintSortedColumnBand(*dc);
    return result;
}

// ---------------------------------------------------------------- check boxes

void CKTListCtrl::EnsureCheckBoxImages()
{
    // Own images are for look mode with check boxes only, and never replace a state list that was
    // set from outside.
    if (!m_bVisualManagerStyle || m_bCustomStateImages || (GetExtendedStyle() & LVS_EX_CHECKBOXES) == 0) return;
    if (m_CheckBoxImages.GetSafeHandle() != nullptr) return;
    // The list view's present state images give the size, so the new ones fit the same space.
    // Without them nothing is created, and a later call can try again.
    const auto system = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_STATE));
    int width = 0, height = 0;
    if (system == nullptr || !::ImageList_GetIconSize(system, &width, &height) || width <= 0) return;
    if (!m_CheckBoxImages.Create(width, height, ILC_COLOR32, kListCheckBoxImages, 0)) return;
    // Has to come before UpdateCheckBoxImages, which fills the images only if the control is
    // already using them. WindowProc recognises the handle as the list's own and does not mark it
    // as custom.
    SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(m_CheckBoxImages.GetSafeHandle()));
    UpdateCheckBoxImages();
}

// Redraws the images for the present background and enabled state. It does nothing unless the
// control uses exactly this image list, so images from elsewhere are never drawn over.
void CKTListCtrl::UpdateCheckBoxImages()
{
    if (GetSafeHwnd() == nullptr || (GetExtendedStyle() & LVS_EX_CHECKBOXES) == 0) return;
    if (m_CheckBoxImages.GetSafeHandle() == nullptr) return;
    const auto current = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_STATE));
    if (current != m_CheckBoxImages.GetSafeHandle()) return;
    CKTWindowDpiState scope(GetSafeHwnd());
    COLORREF background = GetBkColor();
    if (background == kListNoColor) background = kListDefaultColor;
    // the list view shows state 1 unchecked and 2 checked: image 0 stays unused
    CKTVisualManager::Current()->FillCheckBoxImageList(&m_CheckBoxImages, background, std::vector<int>{0, 0, 1},
                                                          !IsWindowEnabled());
}

// If the control has switched to another state list, the own one is no longer in use and can be
// deleted. The empty handle then lets EnsureCheckBoxImages build a new one from the size now in
// force.
void CKTListCtrl::DropStaleCheckBoxImages()
{
    if (!m_bVisualManagerStyle || m_bCustomStateImages || (GetExtendedStyle() & LVS_EX_CHECKBOXES) == 0) return;
    if (m_CheckBoxImages.GetSafeHandle() == nullptr) return;
    const auto current = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_STATE));
    if (current == m_CheckBoxImages.GetSafeHandle()) return;
    m_CheckBoxImages.DeleteImageList();
    RedrawWindow(nullptr, nullptr, kListRedraw);
}

// ---------------------------------------------------------------- messages

BOOL CKTListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // lParam points to a NMHDR only for WM_NOTIFY, so the message is tested before the header is
    // read. The sender must be the list itself. Returning TRUE marks the notification as handled
    // here.
    if (message == WM_NOTIFY && header != nullptr && header->hwndFrom == GetSafeHwnd()) {
        if (header->code == NM_CUSTOMDRAW) {
            const LRESULT answer = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
            if (result != nullptr) *result = answer;
            return TRUE;
        }
        if (header->code == LVN_COLUMNCLICK) {
            OnColumnClick(reinterpret_cast<NMLISTVIEW*>(lParam));
            if (result != nullptr) *result = 0;
            return TRUE;
        }
    }
    return TKTInternalScrollBarWrapperWnd<CListCtrl>::OnChildNotify(message, wParam, lParam, result);
}

// Cases that need the base class to act first call it themselves and return its result; those that
// only prepare something break and reach the common call at the end. The two toolkit messages are
// answered here and do not reach the base.
LRESULT CKTListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    using Base = TKTInternalScrollBarWrapperWnd<CListCtrl>;
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // A result of -1 means that creation failed, so there is no window to set up.
        if (result != -1) Initialize();
        return result;
    }
    case WM_ERASEBKGND:
        return OnEraseBackground(wParam, lParam);
    case WM_SYSCOLORCHANGE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // Computed after the base call, so that the background is read once the list view has
        // dealt with the new system colours.
        ComputeSortColor();
        RedrawWindow(nullptr, nullptr, kListRedraw);
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        if (m_wndHeader.GetSafeHwnd() != nullptr) m_wndHeader.RedrawWindow(nullptr, nullptr, kListRedraw);
        return result;
    }
    case WM_ENABLE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // The images are drawn for either an enabled or a disabled list, so a change of state
        // needs them filled again.
        if (m_bVisualManagerStyle) UpdateCheckBoxImages();
        return result;
    }
    case WM_DESTROY:
        if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.DestroyWindow();
        break;
    case WM_MOUSEWHEEL:
        if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.Deactivate();
        break;
    case WM_STYLECHANGED:
        // The cache is cleared before the test below, so the view is asked for again even when the
        // message goes no further.
        m_nCachedView = -1;
        if (m_bInNcProcessing != 0) return 0;
        break;
    case LVM_SETVIEW:
        m_nCachedView = -1;
        // the tile view shows no in-place tooltip, not even one left from before
        if (wParam == LV_VIEW_TILE && m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.Deactivate();
        break;
    case LVM_SETIMAGELIST: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // Any other state list counts as the caller's own, and from then on EnsureCheckBoxImages
        // and DropStaleCheckBoxImages keep out of the way. Passing null while no own list exists
        // compares equal and leaves the flag as it was.
        if (wParam == LVSIL_STATE && reinterpret_cast<HIMAGELIST>(lParam) != m_CheckBoxImages.GetSafeHandle())
            m_bCustomStateImages = TRUE;
        return result;
    }
    case WM_THEMECHANGED:
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // The base call may give the control a new state list, so the comparison makes sense only
        // after it.
        DropStaleCheckBoxImages();
        return result;
    }
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            ApplyLookMode(static_cast<BOOL>(wParam));
            return 0;
        }
        if (message == VIVI_CHANGEVISUALMANAGER) {
            if (m_bVisualManagerStyle) {
                // The control holds a copy of the colour, so a new look has to be passed on. The
                // check boxes are painted on that background and are filled again as well.
                SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(GetBkColor()));
                UpdateCheckBoxImages();
            }
            return 0;
        }
        break;
    }
    return Base::WindowProc(message, wParam, lParam);
}
