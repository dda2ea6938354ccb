// The column chooser frame: created for its grid, its list of hidden
// columns filled and sized for 5 to 10 lines, kept inside the work area,
// the empty text painted when nothing is hidden, and its place remembered.
#include "toolkit/grid/KTGridColumnChooser.h"

#include <algorithm>

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kChooserTitle = 17065;
constexpr UINT kChooserEmptyText = 17106;
constexpr UINT kChooserHideText = 61457;
constexpr UINT kChooserListId = 1;
// LBS_OWNERDRAWFIXED without LBS_HASSTRINGS means the list keeps one value per entry instead of a
// copy of the text, which is why FillList stores column ids. WS_VISIBLE is left out, so the list
// stays hidden until FillList finds something to show.
constexpr DWORD kChooserListStyle = WS_CHILD | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED;

}  // namespace

BEGIN_MESSAGE_MAP(CKTGridColumnChooser, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CKTGridColumnChooser::CKTGridColumnChooser(CKTGridColumnsInfo& columns) : m_wndList(columns) {}

CKTGridColumnChooser::~CKTGridColumnChooser()
{
    // The grid holds a plain pointer back to its chooser. It is cleared only while it still names
    // this object, so a chooser that has since taken its place is not dropped by mistake.
    if (m_pGrid != nullptr && m_pGrid->m_pColumnChooser == this) m_pGrid->m_pColumnChooser = nullptr;
}

// 3 columns give 5 lines, 8 give 8 and 25 give 10.
int CKTGridColumnChooser::LinesFor(int columns) { return columns < 6 ? 5 : std::min(columns, 10); }

CString CKTGridColumnChooser::GetEmptyText() const
{
    return m_strEmptyText.IsEmpty() ? KTLoadToolkitString(kChooserEmptyText) : m_strEmptyText;
}

BOOL CKTGridColumnChooser::Create(CKTGridCtrl* grid, const RECT& rect, CWnd* parent, BOOL themed)
{
    // The grid, the empty text and the themed flag must be set before CreateEx, because creating
    // the window runs OnCreate, which fills and measures the list through m_pGrid. With a null
    // grid the list stays unfilled and the frame keeps the size given in rect.
    m_pGrid = grid;
    m_wndList.SetGrid(grid);
    if (grid != nullptr) m_strEmptyText = grid->m_strChooserEmptyText;
    SetThemed(themed);
    const LPCSTR windowClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                                   reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    DWORD exStyle = 0;
    if (parent != nullptr && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) exStyle |= WS_EX_LAYOUTRTL;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_BLOCKSYSMENU | MFS_MOVEFRAME | MFS_SYNCACTIVE;
    if (!CMiniFrameWnd::CreateEx(exStyle, windowClass, KTLoadToolkitString(kChooserTitle), style, rect, parent))
        return FALSE;
    // GetSystemMenu(FALSE) returns this window's own copy of the menu, so the changes reach no
    // other window. Close is relabelled instead of removed because it leads to OnClose, which only
    // hides the frame.
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        for (UINT command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) menu->DeleteMenu(command, MF_BYCOMMAND);
        menu->ModifyMenu(SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, KTLoadToolkitString(kChooserHideText));
    }
    return TRUE;
}

int CKTGridColumnChooser::OnCreate(LPCREATESTRUCT create)
{
    if (CMiniFrameWnd::OnCreate(create) == -1) return -1;
    CRect client;
    GetClientRect(client);
    if (!m_wndList.Create(kChooserListStyle, client, this, kChooserListId)) return -1;
    // Set before FitToList, which multiplies GetLineHeight, padding included, by the number of
    // lines.
    m_wndList.m_nExtraHeight = globalUtils.ScaleIntForWindow(6, GetSafeHwnd());
    FillList();
    // The count covers shown and hidden columns alike, so the frame's height does not depend on
    // how many are hidden when it opens.
    FitToList(m_pGrid != nullptr ? m_pGrid->GetColumnCount() : 0);
    // Inside the work area at its final size.
    KeepInsideWorkArea();
    return 0;
}

void CKTGridColumnChooser::KeepInsideWorkArea()
{
    CRect window;
    GetWindowRect(window);
    CRect area;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // The nearest monitor is still found when the corner lies off the displays. If the query
    // fails, the primary work area is used.
    const HMONITOR monitor = ::MonitorFromPoint(window.TopLeft(), MONITOR_DEFAULTTONEAREST);
    if (monitor != nullptr && ::GetMonitorInfoA(monitor, &info))
        area = info.rcWork;
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    CPoint place = window.TopLeft();
    if (place.x < area.left) place.x = area.left;
    if (place.y < area.top) place.y = area.top;
    // The max favours the left edge when the frame is wider than the area. With an area from 0 to
    // 1000, a frame 200 wide at 900 moves to 800, while one 1200 wide stays at 0.
    if (place.x + window.Width() > area.right) place.x = std::max<int>(area.left, area.right - window.Width());
    if (place.y + window.Height() > area.bottom) place.y = std::max<int>(area.top, area.bottom - window.Height());
    if (place != window.TopLeft())
        SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CKTGridColumnChooser::FillList()
{
    if (m_wndList.GetSafeHwnd() == nullptr || m_pGrid == nullptr) return 0;
    m_wndList.ResetContent();
    const CKTGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    for (int c = 0; c < columns.GetColumnCount(); ++c) {
        if (columns.GetColumnVisible(c) || !m_pGrid->CanShowInChooser(c)) continue;
        const int index = m_wndList.AddString(columns.GetColumnName(c));
        // Replaces the value AddString stored, so the list box can look up the caption when
        // drawing and knows which column a press starts dragging.
        m_wndList.SetItemData(index, static_cast<DWORD_PTR>(c));
    }
    const int count = m_wndList.GetCount();
    // OnPaint draws the empty text only while this is set. The list fills the client area, so it
    // has to be hidden for that text to be seen.
    m_bEmpty = count == 0;
    if (m_bEmpty)
        m_wndList.ShowWindow(SW_HIDE);
    else if (!m_wndList.IsWindowVisible())
        m_wndList.ShowWindow(SW_SHOWNOACTIVATE);
    return count;
}

void CKTGridColumnChooser::FitToList(int columnCount)
{
    if (m_pGrid == nullptr) return;
    CClientDC dc(&m_wndList);
    const HFONT old = m_pGrid->SelectDefaultFont(&dc);
    CString title;
    GetWindowText(title);
    // Starts from the title and grows to the widest caption of any column. With a title 60 wide, a
    // widest caption of 100 and a scroll bar of 17, width becomes 100 and cx 137.
    int width = dc.GetTextExtent(title).cx + 20;
    const CKTGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    for (int c = 0; c < columns.GetColumnCount(); ++c) width = std::max<int>(width, dc.GetTextExtent(columns.GetColumnName(c)).cx);
    ::SelectObject(dc.GetSafeHdc(), old);
    const int dpi = m_pGrid->GetWindowDpi();
    const int cx = globalData.GetSystemMetricsForDpi(SM_CXHSCROLL, dpi) + width + 20;
    const int cy = m_wndList.GetLineHeight() * LinesFor(columnCount) + 20;
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTGridColumnChooser::RefreshList()
{
    if (GetSafeHwnd() == nullptr || m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
    FillList();
    if (m_bEmpty) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTGridColumnChooser::OnPaint()
{
    // Constructed even when there is nothing to draw, since it validates the update region;
    // without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (!m_bEmpty) return;
    CRect rect;
    GetClientRect(rect);
    COLORREF text = globalData.clrBtnText;
    if (m_bThemed)
        text = CKTVisualManager::Current()->FillGridColumnChooser(&dc, rect);
    else
        dc.FillRect(rect, &globalData.brBtnFace);
    dc.SetTextColor(text);
    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(&globalUtils.GetSmallFont(GetSafeHwnd()));
    const int height = globalUtils.GetTextHeight(GetSafeHwnd());
    const int middle = (rect.top + rect.bottom) / 2;
    // DT_VCENTER works only for single lines, so wrapped text is centred by hand from the height
    // of one line: a client from 0 to 200 and a height of 14 start at 93.
    if (middle - height / 2 >= rect.top) rect.top = middle - height / 2;
    dc.DrawText(GetEmptyText(), rect, DT_CENTER | DT_WORDBREAK);
    dc.SelectObject(old);
}

void CKTGridColumnChooser::OnSize(UINT type, int cx, int cy)
{
    CMiniFrameWnd::OnSize(type, cx, cy);
    if (m_wndList.GetSafeHwnd() != nullptr)
        m_wndList.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTGridColumnChooser::OnWindowPosChanged(WINDOWPOS* position)
{
    CMiniFrameWnd::OnWindowPosChanged(position);
    if (m_pGrid != nullptr) GetWindowRect(m_pGrid->m_rectColumnChooser);
}

void CKTGridColumnChooser::OnClose()
{
    // The base handler is not called because it would destroy the window. The flag is cleared
    // before the grid's hook runs, so the hook already sees the chooser as closed.
    ShowWindow(SW_HIDE);
    if (m_pGrid == nullptr) return;
    m_pGrid->m_bColumnChooserVisible = FALSE;
    m_pGrid->OnHideColumnChooser();
}
