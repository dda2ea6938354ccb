// The toolbox page: its tools' layout in rows, painting, selection, the
// mouse and the wheel.
#include "toolkit/panes/KTToolBoxPage.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/panes/KTToolBox.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/panes/KTToolBoxEx.h"
#include "toolkit/themes/KTVisualManager.h"

// Shows a set of labelled image tools as a list or a grid, keeps one of them selected and one hot,
// and reports clicks to the owning toolbox. RecalcLayout is the hub: it turns filter, visibility,
// enabled state and scroll position into each tool's rectangle, and painting, hit testing and
// tooltips then work from those rectangles, an empty one meaning not on view. Changes to tools,
// images, size or scrolling therefore have to end in a new layout. Under a CKTToolBoxEx the column
// count comes from GetHeightForWidth and the position from a pixel offset; otherwise the page
// counts columns itself and scrolls by whole rows.
IMPLEMENT_DYNCREATE(CKTToolBoxPage, CKTControlBar)

BEGIN_MESSAGE_MAP(CKTToolBoxPage, CKTControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
    ON_REGISTERED_MESSAGE(VIVI_UPDATETOOLTIPS, OnUpdateTooltips)
END_MESSAGE_MAP()

namespace {

// Base spacing before DPI scaling; margins, row heights and grid cells are multiples of it.
constexpr int kToolBoxUnit = 4;

}  // namespace

// In list mode the label starts after the image slot even when there is no image to draw: with a
// unit of 4 and images 16 wide, the image sits at 4 and the label at 24. Grid mode centres the
// image and draws no label.
void CKTToolBoxButton::OnDraw(CDC* dc, CKTToolBoxPage& page, CKTToolBarImages& images, BOOL listMode)
{
    // RecalcLayout leaves an empty rectangle on tools that are filtered out or scrolled away.
    if (m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    COLORREF text = look->GetTextColorForWindow(&page);
    if (m_bIsSelected) {
        // COLORREF(-1) means the theme has no text colour of its own for the marked item, so the
        // window's text colour stays.
        const COLORREF marked = look->DrawListBoxItem(dc, &page, m_rect, m_bIsEnabled, m_bOwnerFocused, TRUE);
        if (marked != COLORREF(-1)) text = marked;
    } else if (m_bIsHot && m_bIsEnabled) {
        dc->Draw3dRect(m_rect, globalData.clrHilite, globalData.clrHilite);
    }
    // Comes after the selection colour so that a selected but disabled tool is still written in
    // grey.
    if (!m_bIsEnabled) text = globalData.clrGrayText;
    const CSize image = images.GetImageSize();
    const int unit = globalUtils.ScaleIntForWindow(kToolBoxUnit, page.GetSafeHwnd());
    const int x = listMode ? m_rect.left + unit : m_rect.left + (m_rect.Width() - image.cx) / 2;
    const int y = m_rect.top + (m_rect.Height() - image.cy) / 2;
    // An image index outside the strip, such as -1, leaves the slot blank.
    if (m_nImage >= 0 && m_nImage < images.GetCount())
        images.DrawAt(dc->GetSafeHdc(), x, y, m_nImage, FALSE, !m_bIsEnabled);
    if (!listMode) return;
    CRect label = m_rect;
    label.left = x + image.cx + unit;
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(m_strLabel, label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

CKTToolBoxPage::CKTToolBoxPage() = default;
CKTToolBoxPage::~CKTToolBoxPage()
{
    // A page whose window went without its destroy handler still owns the tooltip.
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
}

BOOL CKTToolBoxPage::Create(CWnd* parent, UINT id, int mode)
{
    // Set before the window is made, because creation runs OnCreate, whose CreateTooltips lays the
    // page out and reads the mode.
    m_nMode = mode;
    return CreateBar(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id, 0);
}

int CKTToolBoxPage::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTControlBar::OnCreate(cs) == -1) return -1;
    CreateTooltips();
    return 0;
}

void CKTToolBoxPage::OnDestroy()
{
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    CKTControlBar::OnDestroy();
}

// Runs at creation and again when the tooltip settings change. Tools are registered with empty
// rectangles and callback text: the closing RecalcLayout supplies the real rectangles, and
// OnNotify supplies the text when a tip is about to show.
void CKTToolBoxPage::CreateTooltips()
{
    if (!CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, KT_TOOLTIP_TOOLBOX) || m_pToolTip == nullptr) return;
    const CRect none(0, 0, 0, 0);
    // Covers tools added before the window existed, which AddTool could not register.
    for (const auto& tool : m_tools) m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, none, UINT_PTR(tool->m_nID));
    RecalcLayout();
}

LRESULT CKTToolBoxPage::OnUpdateTooltips(WPARAM wParam, LPARAM)
{
    // wParam is a mask of tooltip kinds, so a change to other kinds leaves this tooltip alone.
    if ((wParam & KT_TOOLTIP_TOOLBOX) != 0) CreateTooltips();
    return 0;
}

BOOL CKTToolBoxPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Everything except a text request from this page's own tooltip goes to the base class.
    if (header == nullptr || m_pToolTip == nullptr || header->hwndFrom != m_pToolTip->GetSafeHwnd() ||
        (header->code != TTN_GETDISPINFOA && header->code != TTN_NEEDTEXTA))
        return CKTControlBar::OnNotify(wParam, lParam, result);
    // The answer must outlive this call: the tooltip copies it at once.
    static CString s_text;
    // The notification's id is the one given to AddTool, which is the tool's m_nID. While a popup
    // menu is open the text is empty, which keeps the tip from showing.
    s_text = CKTPopupMenu::GetActiveMenu() != nullptr ? CString() : GetTooltipText(int(header->idFrom));
    reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = const_cast<LPSTR>(s_text.GetString());
    if (result != nullptr) *result = 0;
    return TRUE;
}

BOOL CKTToolBoxPage::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_NCMOUSEMOVE: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // The tooltip follows the mouse only through relayed messages. Relaying does not consume
        // the message; the base class still gets it.
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->RelayEvent(msg);
        break;
    default: break;
    }
    return CKTControlBar::PreTranslateMessage(msg);
}

int CKTToolBoxPage::Unit() const { return globalUtils.ScaleIntForWindow(kToolBoxUnit, GetSafeHwnd()); }

// The id is the index plus one, so the first tool has id 1 and zero stays unused. The page owns
// the tool; the caller gets its index.
int CKTToolBoxPage::AddTool(LPCSTR label, int image, BOOL enabled)
{
    const int index = int(m_tools.size());
    auto tool = std::make_unique<CKTToolBoxButton>(label, image, index + 1);
    tool->m_bIsEnabled = enabled;
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
        const CRect none(0, 0, 0, 0);
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, none, UINT_PTR(tool->m_nID));
    }
    // The local pointer is empty after the move, so the id had to be handed to the tooltip above.
    m_tools.push_back(std::move(tool));
    RecalcLayout();
    return index;
}

// Gives null for an index out of range, which lets callers pass -1 for "no tool". The page keeps
// ownership.
CKTToolBoxButton* CKTToolBoxPage::GetTool(int index) const
{
    return index >= 0 && index < int(m_tools.size()) ? m_tools[size_t(index)].get() : nullptr;
}

// The one test shared by layout, painting, counting and keyboard selection, so a tool that is not
// drawn cannot be reached with the keys either. Disabled tools pass only while m_bShowDisabled is
// set.
BOOL CKTToolBoxPage::IsToolSelectable(const CKTToolBoxButton& tool) const
{
    return tool.m_bMatchesFilter && tool.m_bIsVisible && (tool.m_bIsEnabled || m_bShowDisabled);
}

BOOL CKTToolBoxPage::EnableTool(int index, BOOL enable)
{
    CKTToolBoxButton* tool = GetTool(index);
    if (tool == nullptr) return FALSE;
    tool->m_bIsEnabled = enable;
    // With disabled tools hidden, this change adds or removes a cell and shifts the tools after
    // it.
    RecalcLayout();
    return TRUE;
}

void CKTToolBoxPage::SetImages(HBITMAP strip, CSize imageSize)
{
    m_images.Clear();
    // The size goes in before the strip, since it determines how the strip is cut into images.
    m_images.SetImageSize(imageSize);
    m_images.AddImage(strip);
    m_sizeImage = imageSize;
    RecalcLayout();
}

BOOL CKTToolBoxPage::LoadImages(UINT id)
{
    // The strip is cut at its own size, the size before any DPI scaling.
    const double scale = m_images.GetScale() > 0.0 ? m_images.GetScale() : 1.0;
    // m_sizeImage is already scaled, so it is divided back and rounded: 24 at a scale of 1.5 gives
    // 16. Cutting at 24 would split the strip in the wrong places on every reload after the first.
    const CSize cut(int(m_sizeImage.cx / scale + 0.5), int(m_sizeImage.cy / scale + 0.5));
    m_uiBitmapId = id;
    m_images.Clear();
    m_images.SetImageSize(cut);
    if (!m_images.LoadById(id)) return FALSE;
    ScaleImagesToDpi();
    if (GetSafeHwnd() != nullptr) RedrawWindow();
    return TRUE;
}

// Meant for a freshly loaded strip at its own size. m_sizeImage is read back afterwards because
// row height and cell width are computed from it.
void CKTToolBoxPage::ScaleImagesToDpi()
{
    const double scale = GetSafeHwnd() != nullptr ? globalUtils.GetDpiScaleForWindow(GetSafeHwnd()) : 1.0;
    if (scale != 1.0) m_images.ScaleBy(scale);
    m_sizeImage = m_images.GetImageSize();
}

void CKTToolBoxPage::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    // A strip without alpha was mapped to the old system colours.
    if (m_uiBitmapId != 0 && m_images.GetBitsPerPixel() < 32) LoadImages(m_uiBitmapId);
}

LRESULT CKTToolBoxPage::OnDpiChangedAfterParent(WPARAM, LPARAM)
{
    // Loading again from the resource scales the original pixels once, instead of scaling an
    // already scaled strip.
    if (m_uiBitmapId != 0) LoadImages(m_uiBitmapId);
    else m_sizeImage = m_images.GetImageSize();
    RecalcLayout();
    return 0;
}

// With a unit of 4 and images 16 high, a grid row is 3 * 4 + 16 = 28. A list row takes the taller
// of image and text plus one unit, so text 13 high gives 20.
int CKTToolBoxPage::GetRowHeight() const
{
    const int u = Unit();
    if (m_nMode == kGrid) return 3 * u + m_sizeImage.cy;
    return std::max<int>(m_sizeImage.cy, globalUtils.GetTextHeight(GetSafeHwnd())) + u;
}

int CKTToolBoxPage::GetCellWidth() const
{
    if (m_nMode == kGrid) return 3 * Unit() + m_sizeImage.cx;
    CRect client;
    if (GetSafeHwnd() != nullptr) GetClientRect(client);
    return client.Width();
}

int CKTToolBoxPage::GetSelectableCount() const
{
    return int(std::count_if(m_tools.begin(), m_tools.end(), [&](const auto& t) { return IsToolSelectable(*t); }));
}

// The check for an empty page is needed because none_of is true for an empty range.
BOOL CKTToolBoxPage::HasOnlyDisabledTools() const
{
    return !m_tools.empty() &&
           std::none_of(m_tools.begin(), m_tools.end(), [](const auto& t) { return t->m_bIsEnabled; });
}

// Places the selectable tools row by row, starting one unit below the top and moved up by the
// scroll offset, and recounts m_nRowsBelow, which limits scrolling. Without a window it does
// nothing; OnCreate and OnSize lay the page out later.
void CKTToolBoxPage::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    const int u = Unit();
    if (m_nMode == kGrid) client.left += u;
    const int cell = m_nMode == kGrid ? GetCellWidth() : client.Width();
    const int row = GetRowHeight();
    // Under a CKTToolBoxEx the count set by GetHeightForWidth is kept, so that the rows match the
    // height it returned. The lower bounds of 1 prevent division by zero and give a narrow page
    // one column.
    if (m_pOwnerToolBoxEx == nullptr) m_nColumns = m_nMode == kGrid ? std::max(1, client.Width() / std::max(1, cell)) : 1;
    m_nRowsBelow = 0;
    // A positive pixel offset takes precedence over the scrolled rows.
    const int offset = m_nPixelOffset > 0 ? m_nPixelOffset : row * m_nRowsScrolled;
    int x = client.left, y = client.top + u - offset, column = 0;
    for (const auto& tool : m_tools) {
        const CRect candidate(x, y, x + cell, y + row);
        // Pixel scrolling keeps a row that is cut by the top edge, so its bottom is tested. Row
        // scrolling drops such a row, so its top is tested.
        const int edge = m_nPixelOffset > 0 ? candidate.bottom : candidate.top;
        const BOOL selectable = IsToolSelectable(*tool);
        tool->m_rect = selectable && edge >= client.top && candidate.top < client.bottom ? candidate : CRect();
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
            m_pToolTip->SetToolRect(this, UINT_PTR(tool->m_nID), tool->m_rect);
        // A tool that is not selectable takes no cell, so the following ones close the gap.
        if (!selectable) continue;
        if (++column >= m_nColumns) {
            // In a list 100 high with a unit of 4 and rows of 20, six tools end at 24, 44, 64, 84,
            // 104 and 124, so two rows count as below. Each row scrolled lowers that by one.
            if (candidate.bottom >= client.bottom) ++m_nRowsBelow;
            x = client.left;
            y += row;
            column = 0;
        } else {
            x += cell;
        }
    }
    RedrawWindow();
}

// Returns row scrolling to the top, unless a pixel offset is in force, and lays out before the
// toolbox updates its scroll buttons, so that m_nRowsBelow is current. Each size change comes
// through here.
void CKTToolBoxPage::AdjustLayout()
{
    if (m_nPixelOffset == 0) m_nRowsScrolled = 0;
    m_nRowsBelow = 0;
    RecalcLayout();
    if (m_pOwnerToolBox != nullptr) m_pOwnerToolBox->UpdateScrollButtons(m_pOwnerToolBox->GetPageIndex(this));
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CKTToolBoxPage::OnSize(UINT type, int cx, int cy)
{
    CKTControlBar::OnSize(type, cx, cy);
    AdjustLayout();
}

// The offset moves the tools up by that many pixels; zero returns the page to row scrolling.
void CKTToolBoxPage::SetPixelOffset(int pixels)
{
    m_nPixelOffset = pixels;
    RecalcLayout();
}

// Besides measuring, this sets m_nColumns for the next RecalcLayout under a CKTToolBoxEx, so call
// it first when the width changes.
int CKTToolBoxPage::GetHeightForWidth(int width)
{
    CRect client;
    if (GetSafeHwnd() != nullptr) GetClientRect(client);
    if (width == kWholeWidth) width = client.Width();
    const int u = Unit();
    m_nColumns = 1;
    const int selectable = GetSelectableCount();
    if (selectable > 0) {
        int rows = selectable;
        if (m_nMode == kGrid) {
            // With a unit of 4 and images 16 wide, a cell is 28; a width of 200 gives (200 - 4) /
            // 28 = 7 columns. Ten tools then need (10 + 6) / 7 = 2 rows, and with rows of 28 the
            // height is 8 + 56 = 64.
            m_nColumns = std::max(1, (width - u) / std::max(1, GetCellWidth()));
            rows = (selectable + m_nColumns - 1) / m_nColumns;
        }
        return 2 * u + rows * GetRowHeight();
    }
    const BOOL filtered = m_pOwnerToolBoxEx != nullptr && !m_pOwnerToolBoxEx->GetFilter().IsEmpty();
    // A page whose tools are all hidden, or an empty page under a filter, takes no height. Only a
    // page without tools goes on to reserve room for its empty text.
    if (filtered || !m_tools.empty()) return 0;
    if (m_strEmptyText.IsEmpty()) return u + globalUtils.GetTextHeight(GetSafeHwnd());
    CRect text(0, 0, width, client.Height());
    text.DeflateRect(4 * u, u);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(GetSafeHwnd()));
    // DT_CALCRECT only measures, growing the rectangle to the wrapped text. The margins and the
    // other flags match those in DoPaint, so the text fits when drawn.
    dc.DrawText(m_strEmptyText, text, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    dc.SelectObject(old);
    return text.Height() + 2 * u;
}

// ---- painting ----

void CKTToolBoxPage::OnPaint()
{
    CKTPaintDC dc(this);
    DoPaint(&dc);
}

void CKTToolBoxPage::DoPaint(CDC* target)
{
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(*target, client);
    CDC& dc = memory.GetDC();
    CKTVisualManager::Current()->FillBarBackground(&dc, this, client, client);
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(GetSafeHwnd()));
    if (!m_tools.empty()) {
        // The light and shadow strips of a strip without alpha follow the button face.
        if (m_images.GetBitsPerPixel() < 32) m_images.TakeFaceColor(globalData.clrBtnFace);
        ImageDrawContext context;
        // EndDraw may follow only a BeginDraw that succeeded, hence the remembered result.
        const BOOL drawing = m_images.GetCount() > 0 && m_images.BeginDraw(context, m_sizeImage);
        for (const auto& tool : m_tools)
            if (IsToolSelectable(*tool)) tool->OnDraw(&dc, *this, m_images, m_nMode == kList);
        if (drawing) m_images.EndDraw(context);
    } else if (!m_strEmptyText.IsEmpty()) {
        CRect text = client;
        text.DeflateRect(4 * Unit(), Unit());
        dc.SetTextColor(globalData.clrGrayText);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(m_strEmptyText, text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    dc.SelectObject(old);
}

// ---- selection ----

BOOL CKTToolBoxPage::Select(int index, BOOL redraw)
{
    // A negative index is allowed and clears the selection; one past the end is refused. Unlike
    // SetSelected, this marks the tool without reporting a click or clearing other pages.
    if (index >= int(m_tools.size())) return FALSE;
    if (CKTToolBoxButton* old = GetTool(m_nSelected)) {
        old->m_bIsSelected = FALSE;
        if (redraw) InvalidateRect(old->m_rect);
    }
    // Marked after the old tool is cleared, so choosing the same index again leaves it selected.
    if (CKTToolBoxButton* tool = GetTool(index)) {
        tool->m_bIsSelected = TRUE;
        if (redraw) InvalidateRect(tool->m_rect);
    }
    if (m_pOwnerToolBoxEx != nullptr) m_pOwnerToolBoxEx->ClearFocusedCaption();
    m_nSelected = index;
    if (redraw) UpdateWindow();
    return TRUE;
}

// Selects as a click does and notifies the owner. An index without a tool, such as -1 from a click
// on empty space, returns FALSE and leaves the selection unchanged.
BOOL CKTToolBoxPage::SetSelected(int index)
{
    CKTToolBoxButton* tool = GetTool(index);
    if (tool == nullptr) return FALSE;
    if (CKTToolBoxButton* old = GetTool(m_nSelected)) {
        old->m_bIsSelected = FALSE;
        InvalidateRect(old->m_rect);
    }
    m_nSelected = index;
    tool->m_bIsSelected = TRUE;
    tool->m_bIsHot = FALSE;
    InvalidateRect(tool->m_rect);
    // Paints the new selection before the owner's click handler runs, which may take its time.
    UpdateWindow();
    if (m_pOwnerToolBox != nullptr && tool->m_bIsEnabled) m_pOwnerToolBox->OnClickTool(m_pOwnerToolBox->GetPageIndex(this), index);
    if (m_pOwnerToolBoxEx != nullptr) {
        m_pOwnerToolBoxEx->ClearFocusedCaption();
        // A disabled tool can be selected but not clicked, so the other pages' selection is
        // cleared directly.
        if (tool->m_bIsEnabled) m_pOwnerToolBoxEx->OnClickTool(m_nGroup, index);
        else m_pOwnerToolBoxEx->ClearOtherSelection(m_nGroup);
    }
    return TRUE;
}

// Pass -1 to clear the highlight. Only tools whose state changes are invalidated, which limits
// repainting as the mouse moves.
void CKTToolBoxPage::SetHot(int index)
{
    m_nHot = index;
    for (size_t n = 0; n < m_tools.size(); ++n) {
        CKTToolBoxButton& tool = *m_tools[n];
        const BOOL hot = int(n) == index;
        if (tool.m_bIsHot == hot) continue;
        tool.m_bIsHot = hot;
        InvalidateRect(tool.m_rect);
    }
    UpdateWindow();
}

BOOL CKTToolBoxPage::SelectFirst()
{
    for (size_t n = 0; n < m_tools.size(); ++n)
        if (IsToolSelectable(*m_tools[n])) return Select(int(n), TRUE);
    return FALSE;
}

BOOL CKTToolBoxPage::SelectLast()
{
    for (int n = int(m_tools.size()) - 1; n >= 0; --n)
        if (IsToolSelectable(*m_tools[size_t(n)])) return Select(n, TRUE);
    return FALSE;
}

// Does not wrap: FALSE means no selectable tool follows. With nothing selected (-1) the search
// starts at the first tool.
BOOL CKTToolBoxPage::SelectNext()
{
    for (int n = m_nSelected + 1; n < int(m_tools.size()); ++n)
        if (IsToolSelectable(*m_tools[size_t(n)])) return Select(n, TRUE);
    return FALSE;
}

BOOL CKTToolBoxPage::SelectPrevious()
{
    // With nothing selected the search starts past the end, so of five tools the one at index 4 is
    // tried first.
    const int start = m_nSelected < 0 ? int(m_tools.size()) : m_nSelected;
    for (int n = start - 1; n >= 0; --n)
        if (IsToolSelectable(*m_tools[size_t(n)])) return Select(n, TRUE);
    return FALSE;
}

BOOL CKTToolBoxPage::IsToolFullyVisible(int index) const
{
    const CKTToolBoxButton* tool = GetTool(index);
    if (tool == nullptr || tool->m_rect.IsRectEmpty() || GetSafeHwnd() == nullptr) return FALSE;
    CRect client;
    GetClientRect(client);
    CRect inside;
    inside.IntersectRect(client, tool->m_rect);
    // A row cut by pixel scrolling fails here: one from -6 to 14 is clipped to 0 to 14, which no
    // longer equals its own rectangle.
    return inside == tool->m_rect;
}

BOOL CKTToolBoxPage::MatchFilter(const CString& filter, BOOL selectFirst)
{
    BOOL any = FALSE;
    for (size_t n = 0; n < m_tools.size(); ++n) {
        CKTToolBoxButton& tool = *m_tools[n];
        CString label = tool.m_strLabel;
        label.MakeUpper();
        // Labels are put in upper case but the filter is not, so it must arrive in upper case:
        // "BUT" finds "Radio Button", "but" finds nothing.
        tool.m_bMatchesFilter = filter.IsEmpty() || label.Find(filter) >= 0;
        if (!tool.m_bMatchesFilter) continue;
        // Selects without redrawing. The rectangles still reflect the old filter until the next
        // RecalcLayout, which the caller has to bring about.
        if (selectFirst && !any) Select(int(n), FALSE);
        any = TRUE;
    }
    return any;
}

void CKTToolBoxPage::SetOwnerFocused(BOOL on)
{
    for (const auto& tool : m_tools) tool->m_bOwnerFocused = on;
    // Only the selected tool is drawn differently by owner focus, so repainting that one is
    // enough.
    if (CKTToolBoxButton* selected = GetTool(m_nSelected)) InvalidateRect(selected->m_rect);
}

CString CKTToolBoxPage::GetTooltipText(int id) const
{
    for (const auto& tool : m_tools) {
        if (tool->m_nID != id) continue;
        CString text = tool->m_strLabel;
        // A label draws "&&" as a single ampersand, but the tooltip would show both: "Cut &&
        // Paste" becomes "Cut & Paste".
        if (globalUtils.bStripMnemonics) text.Replace("&&", "&");
        return text;
    }
    return CString();
}

// ---- mouse ----

int CKTToolBoxPage::HitTest(CPoint point) const
{
    CPoint screen = point;
    ClientToScreen(&screen);
    // While the page holds the capture it also gets points over other windows, and a window may
    // cover it; both count as a miss.
    if (::WindowFromPoint(screen) != GetSafeHwnd()) return -1;
    for (size_t n = 0; n < m_tools.size(); ++n)
        if (m_tools[n]->m_rect.PtInRect(point)) return int(n);
    return -1;
}

// The page does not keep the focus but hands it to its parent, where the keyboard is handled.
void CKTToolBoxPage::OnSetFocus(CWnd*)
{
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CKTToolBoxPage::OnLButtonDown(UINT flags, CPoint point)
{
    CKTControlBar::OnLButtonDown(flags, point);
    SetFocus();
    // The capture taken in OnMouseMove and the hot mark are dropped before SetSelected, so the
    // click handler does not run with the mouse still captured here.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    SetHot(-1);
    SetSelected(HitTest(point));
}

void CKTToolBoxPage::OnMouseMove(UINT flags, CPoint point)
{
    CKTControlBar::OnMouseMove(flags, point);
    const int hot = HitTest(point);
    if (hot != m_nHot) SetHot(hot);
    // Capturing while a tool is hot ensures the page sees the mouse leave; that move hits no tool,
    // clears the highlight and releases the capture.
    if (hot >= 0 && ::GetCapture() != GetSafeHwnd()) SetCapture();
    else if (hot < 0 && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

BOOL CKTToolBoxPage::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (m_pOwnerToolBoxEx != nullptr)
        return BOOL(m_pOwnerToolBoxEx->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, delta), MAKELPARAM(point.x, point.y)));
    // A notch of 120 over rows of 20 scrolls six rows; a delta smaller than one row scrolls none.
    // Negative deltas show the rows below.
    const int rows = std::abs(int(delta)) / std::max(1, GetRowHeight());
    ScrollByRows(delta < 0 ? rows : -rows);
    return TRUE;
}

// Goes one row at a time because each layout recounts m_nRowsBelow, the downward limit. Asking for
// 5 rows with 2 below moves 2, and that number is returned.
int CKTToolBoxPage::ScrollRows(int rows)
{
    int moved = 0;
    for (; moved < std::abs(rows); ++moved) {
        if (rows > 0 ? m_nRowsBelow == 0 : m_nRowsScrolled == 0) break;
        m_nRowsScrolled += rows > 0 ? 1 : -1;
        RecalcLayout();
    }
    return moved;
}

void CKTToolBoxPage::ScrollByRows(int rows)
{
    if (m_pOwnerToolBox == nullptr) {
        ScrollRows(rows);
        return;
    }
    // The toolbox does the scrolling here, and the limits are read again before each step.
    for (int n = 0; n < std::abs(rows); ++n) {
        if (rows > 0 ? m_nRowsBelow == 0 : m_nRowsScrolled == 0) break;
        m_pOwnerToolBox->ScrollActivePage(rows > 0);
    }
}

BOOL CKTToolBoxPage::OnGesturePan(POINT previous, POINT current, SIZE& overscroll)
{
    overscroll.cx = overscroll.cy = 0;
    const int row = GetRowHeight();
    if (m_pOwnerToolBox == nullptr || row <= 0) return FALSE;
    // Collects movements smaller than a row: with rows of 20, three moves of -8 add up to -24 and
    // scroll one row down, after which the remainder starts again at zero.
    m_nPanRemainder += current.y - previous.y;
    const int rows = std::abs(m_nPanRemainder) / row;
    if (rows == 0) return TRUE;
    // A finger moving up shows the rows below.
    const int before = m_nRowsScrolled;
    ScrollByRows(m_nPanRemainder < 0 ? rows : -rows);
    if (m_nRowsScrolled != before) m_nPanRemainder = 0;
    return TRUE;
}

void CKTToolBoxPage::OnContextMenu(CWnd* window, CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    const int index = HitTest(client);
    SetHot(-1);
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    // Select rather than SetSelected, so a right click marks the tool without triggering its click
    // action. A miss passes -1 and clears the selection.
    Select(index, TRUE);
    // An owner that returns TRUE has handled the menu; otherwise the base class gets the message.
    if (m_pOwnerToolBox != nullptr && m_pOwnerToolBox->OnShowToolContextMenu(point, this, index)) return;
    if (m_pOwnerToolBoxEx != nullptr) {
        m_pOwnerToolBoxEx->ClearFocusedCaption();
        m_pOwnerToolBoxEx->ClearOtherSelection(m_nGroup);
        if (m_pOwnerToolBoxEx->OnShowToolContextMenu(point, this, index)) return;
    }
    CKTControlBar::OnContextMenu(window, point);
}
