// The caption tabs' parts, settings, tab operations, layout and drawing
// (the drag loop is in KTRibbonCaptionMDITabsDrag.cpp).
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"

#include <algorithm>

#include "platform/gdi/ImageList.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonStrings.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDIDocumentsButton.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDINewTab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"
#include "toolkit/ribbon/elements/KTRibbonMDITabsTitle.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTRibbonCaptionMDITabs, CKTRibbonButtonsGroup)

namespace {

// These parts sit at the end of m_items with the tabs before them, so a tab's index is also its
// index in m_items.
constexpr int kFixedParts = 3;  // new-tab button, documents button, title
constexpr COLORREF kCloseSource = RGB(0x52, 0x6F, 0x99);
constexpr UINT kCloseBitmap = 17138, kClosePng = 17139;

CString LoadToolkitString(UINT id) { return KTLoadToolkitString(id); }

}  // namespace

// The three parts are added in the order the lookups expect, counted from the back: new-tab button
// third from last, documents button second from last, title last. Changing the order would make
// their static casts wrong.
CKTRibbonCaptionMDITabs::CKTRibbonCaptionMDITabs(const CKTCaptionMDITabParams* params)
{
    if (params != nullptr)
        m_params = *params;
    else
        InitMDITabParams(m_params);
    m_bOwnedByBar = TRUE;
    auto* newTab = new CKTRibbonCaptionMDINewTab;
    newTab->SetToolTipText(LoadToolkitString(ktribbon_strings::kNewDocument));
    AddElement(newTab);
    auto* documents = new CKTRibbonCaptionMDIDocumentsButton;
    documents->SetToolTipText(LoadToolkitString(ktribbon_strings::kActiveFiles));
    AddElement(documents);
    AddElement(new CKTRibbonMDITabsTitle(GetFrameTitle()));
}

CKTRibbonCaptionMDITabs::~CKTRibbonCaptionMDITabs()
{
    // The client area may have been given another row by now, so its pointer is cleared only while
    // it still names this one.
    if (m_pClientArea != nullptr && m_pClientArea->GetCaptionTabs() == this) m_pClientArea->SetCaptionTabs(nullptr);
}

void CKTRibbonCaptionMDITabs::SetParams(const CKTCaptionMDITabParams& params)
{
    // Compared before m_params is overwritten. The images are rebuilt only after the assignment,
    // because LoadCloseImages reads the new colours from m_params.
    const BOOL recolour = params.m_clrCloseHighlight != m_params.m_clrCloseHighlight ||
                          params.m_clrClosePressed != m_params.m_clrClosePressed;
    m_params = params;
    if (recolour) LoadCloseImages();
    // GetDocumentsButton indexes the second item from the end, so it needs at least two elements.
    if (GetCount() >= 2)
        GetDocumentsButton()->SetToolTipText(
            LoadToolkitString(m_params.m_bDocumentsButtonCaption ? ktribbon_strings::kActiveFiles : ktribbon_strings::kGalleryMore));
}

// ---- parts -----------------------------------------------------------------------------------------

CKTRibbonCaptionMDITab* CKTRibbonCaptionMDITabs::GetTab(int index) const
{
    // The range check keeps the static cast from reaching the fixed parts. Callers rely on null
    // for a bad index, so the tab operations need no range check of their own.
    return index >= 0 && index < GetTabsNum() ? static_cast<CKTRibbonCaptionMDITab*>(m_items[size_t(index)])
                                              : nullptr;
}

// The fixed parts are found from the back, so the lookup holds however many tabs come before them.
// There is no check for a shorter list.
CKTRibbonCaptionMDINewTab* CKTRibbonCaptionMDITabs::GetNewTabButton() const
{
    return static_cast<CKTRibbonCaptionMDINewTab*>(m_items[m_items.size() - 3]);
}

CKTRibbonCaptionMDIDocumentsButton* CKTRibbonCaptionMDITabs::GetDocumentsButton() const
{
    return static_cast<CKTRibbonCaptionMDIDocumentsButton*>(m_items[m_items.size() - 2]);
}

CKTRibbonMDITabsTitle* CKTRibbonCaptionMDITabs::GetTitle() const
{
    return static_cast<CKTRibbonMDITabsTitle*>(m_items.back());
}

int CKTRibbonCaptionMDITabs::IndexOfTab(const CKTRibbonCaptionMDITab* tab) const
{
    const int index = GetElementIndex(tab);
    // An index at or past the tab count belongs to a fixed part and counts as not found.
    return index < GetTabsNum() ? index : -1;
}

// The client area's frame comes first. Before a client area is set, or when it has no frame, the
// ribbon bar's parent is used if it is an MDI frame.
CKTMDIFrameWnd* CKTRibbonCaptionMDITabs::GetMDIFrame() const
{
    if (m_pClientArea != nullptr && m_pClientArea->GetMDIFrame() != nullptr) return m_pClientArea->GetMDIFrame();
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    return bar != nullptr ? dynamic_cast<CKTMDIFrameWnd*>(bar->GetParent()) : nullptr;
}

CString CKTRibbonCaptionMDITabs::GetFrameTitle() const
{
    CKTMDIFrameWnd* frame = GetMDIFrame();
    return frame != nullptr ? frame->GetFrameTitle(frame) : CString();
}

void CKTRibbonCaptionMDITabs::CloseTabDocument(HWND child)
{
    // The bar gets WM_CANCELMODE synchronously, so it can end a mode such as mouse capture before
    // the document starts to close.
    if (CKTRibbonBar* bar = GetOwnerRibbonBar(); bar != nullptr && bar->GetSafeHwnd() != nullptr)
        bar->SendMessage(WM_CANCELMODE);
    // Posted rather than sent: the call returns before the child handles WM_CLOSE, so the tab that
    // asked for it is not removed while its own handler is still running.
    if (::IsWindow(child)) ::PostMessageA(child, WM_CLOSE, 0, 0);
}

void CKTRibbonCaptionMDITabs::RelayoutBar()
{
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    bar->RecalcLayout();
    // RDW_UPDATENOW paints before the call returns, so the new layout is on screen when the caller
    // goes on.
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- the tab operations ----------------------------------------------------------------------------

int CKTRibbonCaptionMDITabs::GetTabsNum() const { return std::max(0, GetCount() - kFixedParts); }

// The active tab is the first one carrying the check mark, and -1 means none. ActivateTab checks
// one tab and unchecks the others.
int CKTRibbonCaptionMDITabs::GetActiveTab() const
{
    for (int i = 0; i < GetTabsNum(); ++i)
        if (GetTab(i)->IsActive()) return i;
    return -1;
}

CWnd* CKTRibbonCaptionMDITabs::GetActiveTabWnd() const { return GetTabWnd(GetActiveTab()); }

CWnd* CKTRibbonCaptionMDITabs::GetTabWnd(int tab) const
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    // The child may have been destroyed while its tab remains, hence the IsWindow test. FromHandle
    // can answer a temporary MFC object, so callers should not keep the pointer.
    return item != nullptr && ::IsWindow(item->GetChild()) ? CWnd::FromHandle(item->GetChild()) : nullptr;
}

BOOL CKTRibbonCaptionMDITabs::GetTabRect(int tab, CRect& rect) const
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    // The rectangle is also emptied for a bad index, so it never keeps the caller's old value. A
    // tab without room gives TRUE with an empty rectangle.
    rect = item != nullptr ? item->GetRect() : CRect();
    return item != nullptr;
}

BOOL CKTRibbonCaptionMDITabs::GetTabLabel(int tab, CString& label) const
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    if (item == nullptr) return FALSE;
    label = item->GetText();
    return TRUE;
}

BOOL CKTRibbonCaptionMDITabs::SetTabLabel(int tab, const CString& label)
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    if (item == nullptr) return FALSE;
    m_nNextInsert = -1;
    item->SetText(label);
    return TRUE;
}

int CKTRibbonCaptionMDITabs::GetTabImageIndex(int tab) const
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    return item != nullptr ? item->GetImage() : -1;
}

BOOL CKTRibbonCaptionMDITabs::SetTabImageIndex(int tab, int image)
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    if (item == nullptr) return FALSE;
    item->SetImage(image);
    return TRUE;
}

COLORREF CKTRibbonCaptionMDITabs::GetTabBkColor(int tab) const
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    return item != nullptr ? item->m_clrBack : COLORREF(-1);
}

BOOL CKTRibbonCaptionMDITabs::SetTabBkColor(int tab, COLORREF colour)
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    if (item == nullptr) return FALSE;
    // Only the stored colour changes; nothing is repainted here. The same holds for the text
    // colour.
    item->m_clrBack = colour;
    return TRUE;
}

COLORREF CKTRibbonCaptionMDITabs::GetTabTextColor(int tab) const
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    return item != nullptr ? item->m_clrText : COLORREF(-1);
}

BOOL CKTRibbonCaptionMDITabs::SetTabTextColor(int tab, COLORREF colour)
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    if (item == nullptr) return FALSE;
    item->m_clrText = colour;
    return TRUE;
}

// Inserts a tab for the window at the place m_nInsertPosition selects. It neither lays out the row
// nor activates the tab, so both are left to the caller. A null window changes nothing.
void CKTRibbonCaptionMDITabs::AddTab(CWnd* window, LPCSTR label, int image, BOOL)
{
    if (window == nullptr) return;
    const int active = GetActiveTab();
    int at = GetTabsNum();
    switch (m_nInsertPosition) {
    case kInsertFirst:
        at = 0;
        break;
    // With tab 2 active the new tab goes to index 3. With no active tab, both this case and the
    // next insert at 0.
    case kInsertAfterActive:
        at = active >= 0 ? active + 1 : 0;
        break;
    case kInsertAtActive:
        at = active >= 0 ? active : 0;
        break;
    default:
        break;
    }
    CString text;
    // A label whose value fits in 16 bits is a string resource id, not a pointer, so it must be
    // told apart before it is read as text.
    if (IS_INTRESOURCE(label))
        text = LoadToolkitString(UINT(reinterpret_cast<UINT_PTR>(label)));
    else if (label != nullptr)
        text = label;
    auto* tab = new CKTRibbonCaptionMDITab(window->GetSafeHwnd(), text, image);
    // The index is at most the old tab count, which keeps the fixed parts behind all tabs.
    InsertElement(tab, at);
    tab->SetParentWnd(m_pParentWnd);
    m_nLastInserted = at;
    m_nNextInsert = -1;
}

// Takes the tab out of the row. The bar and the documents button hold pointers to it, so both are
// told to forget it before RemoveElement runs. Later tabs move down one index. Without recalculate
// the remaining rectangles stay as they were until the next layout.
BOOL CKTRibbonCaptionMDITabs::RemoveTab(int tab, BOOL recalculate)
{
    if (GetTab(tab) == nullptr) return FALSE;
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar != nullptr) bar->NoteElementDestroyed(GetTab(tab));
    // Matching entries are set to null first and then erased together, so the list is not changed
    // while it is being walked.
    for (CKTRibbonCaptionMDITab*& listed : GetDocumentsButton()->m_tabs)
        if (listed == GetTab(tab)) listed = nullptr;
    auto& listed = GetDocumentsButton()->m_tabs;
    listed.erase(std::remove(listed.begin(), listed.end(), nullptr), listed.end());
    RemoveElement(tab);
    if (recalculate) RelayoutBar();
    return TRUE;
}

int CKTRibbonCaptionMDITabs::FindTabByWnd(CWnd* window) const
{
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    // A null handle ends the loop at once, so a missing window never matches a tab whose child
    // handle is null.
    for (int i = 0; handle != nullptr && i < GetTabsNum(); ++i)
        if (GetTab(i)->GetChild() == handle) return i;
    return -1;
}

BOOL CKTRibbonCaptionMDITabs::SetImageList(HIMAGELIST list)
{
    m_hTabImages = list;
    return TRUE;
}

BOOL CKTRibbonCaptionMDITabs::MakeTabVisible(int tab)
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    if (item == nullptr) return FALSE;
    // An empty rectangle is how the layout marks a tab that found no room.
    if (!item->GetRect().IsRectEmpty()) return TRUE;
    // The first tab is already in the best place, so moving it could not help.
    if (tab == 0) return FALSE;
    // The pointer moves to the front and the others shift right: A B C D with D hidden becomes D A
    // B C. Tab indices held from before the call may then name other tabs.
    m_items.erase(m_items.begin() + tab);
    m_items.insert(m_items.begin(), item);
    RelayoutBar();
    return TRUE;
}

BOOL CKTRibbonCaptionMDITabs::StartTabAnimation(int tab, BOOL redraw)
{
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    const HIMAGELIST images = GetTabImageList();
    // There is nothing to animate without an image list holding at least one image.
    if (item == nullptr || images == nullptr || ImageList_GetImageCount(images) <= 0) return FALSE;
    return item->StartImageAnimation(m_nAnimationTime, redraw);
}

void CKTRibbonCaptionMDITabs::StopTabAnimation(int tab, BOOL redraw)
{
    if (CKTRibbonCaptionMDITab* item = GetTab(tab)) item->StopImageAnimation(redraw);
}

// Moves the check mark to the tab, then shows, raises and activates its child window. Fails
// without a client area or a live child. The marks are set before the later early return, so they
// are right even when no window work follows.
BOOL CKTRibbonCaptionMDITabs::ActivateTab(int tab)
{
    if (m_pClientArea == nullptr) return FALSE;
    CKTRibbonCaptionMDITab* item = GetTab(tab);
    if (item == nullptr || !::IsWindow(item->GetChild())) return FALSE;
    const int previous = GetActiveTab();
    for (int i = 0; i < GetTabsNum(); ++i) {
        GetTab(i)->m_bIsPressed = FALSE;
        GetTab(i)->m_bIsChecked = i == tab;
    }
    // For the tab that is already active, or one the row has not yet laid out, only the marks are
    // updated.
    if (previous == tab || !item->IsLaidOut()) return TRUE;
    CKTMDIFrameWnd* frame = GetMDIFrame();
    // Painting of the client area is held back during the switch when there are at least two tabs,
    // its window exists and the frame does not suppress the lock.
    const BOOL lockRedraw = GetTabsNum() >= 2 && m_pClientArea->GetSafeHwnd() != nullptr &&
                            (frame == nullptr || !frame->IsRedrawLockSuppressed());
    if (lockRedraw) m_pClientArea->SendMessage(WM_SETREDRAW, FALSE);
    const HWND child = item->GetChild();
    ::ShowWindow(child, SW_SHOW);
    ::BringWindowToTop(child);
    // This may move the tab to the front, after which the index no longer names it. The child
    // handle was taken above, and only that is used from here on.
    MakeTabVisible(tab);
    Redraw();
    // Without a previously active tab the child is only shown and raised; no activation message is
    // sent.
    if (previous >= 0 && ::IsWindow(child)) {
        // Only a window with a permanent CMDIChildWnd object is activated through the client area.
        // Others become the active window directly.
        if (dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(child)) != nullptr)
            m_pClientArea->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child));
        else
            ::SetActiveWindow(child);
    }
    // Activation runs handlers that may destroy the window, so it is tested again. Turning redraw
    // back on does not repaint what was held back, hence the full redraw with children.
    if (lockRedraw && ::IsWindow(m_pClientArea->GetSafeHwnd())) {
        m_pClientArea->SendMessage(WM_SETREDRAW, TRUE);
        m_pClientArea->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    }
    return TRUE;
}

// ---- layout ----------------------------------------------------------------------------------------

CSize CKTRibbonCaptionMDITabs::GetRegularSize(CDC* dc)
{
    CSize size = CKTRibbonButtonsGroup::GetRegularSize(dc);
    // The row fits the tallest of 16 scaled, the text and the tab images, plus margins. At 100%
    // scaling, text 14 high without images gives 16 + 4 + 6 = 26, and images 32 high give 42. The
    // 6 is not scaled.
    int inner = std::max(Scale(16), globalUtils.GetTextHeight(GetHostHwnd()));
    if (m_hTabImages != nullptr) {
        int cx = 0, cy = 0;
        if (ImageList_GetIconSize(m_hTabImages, &cx, &cy)) inner = std::max(inner, cy);
    }
    size.cy = std::max<int>(size.cy, inner + Scale(4) + 6);
    return size;
}

// Used when the row is too small to show anything. The documents list is cleared too, so it keeps
// no tabs from an earlier layout.
void CKTRibbonCaptionMDITabs::EmptyAll(CDC* dc)
{
    for (CKTBaseRibbonElement* item : m_items) {
        item->SetRect(CRect());
        item->UpdateAfterLayout(dc);
    }
    GetDocumentsButton()->m_tabs.clear();
}

// Places the tabs from left to right and reports the active tab and whether it found room. Each
// tab's rectangle must hold its natural width on entry and is overwritten here, so the caller sets
// the widths again before every pass. A limit of 0 means no limit.
void CKTRibbonCaptionMDITabs::PlaceTabs(int left, int right, int top, int height, int limit, int extra,
                                        CKTRibbonCaptionMDITab*& active, BOOL& activePlaced)
{
    CKTRibbonCaptionMDIDocumentsButton* documents = GetDocumentsButton();
    documents->m_tabs.clear();
    active = nullptr;
    activePlaced = FALSE;
    BOOL overflow = FALSE;
    int x = left;
    for (int i = 0; i < GetTabsNum(); ++i) {
        CKTRibbonCaptionMDITab* tab = GetTab(i);
        tab->SetParentWnd(m_pParentWnd);
        tab->m_bLaidOut = TRUE;
        tab->m_bTruncated = FALSE;
        tab->m_bLastVisible = FALSE;
        tab->m_nExtraWidth = 0;
        if (tab->IsActive()) active = tab;
        // After the first tab without room all later ones go to the documents list, even a narrow
        // one that would still fit, so the visible tabs keep their order without gaps.
        if (overflow) {
            tab->SetRect(CRect());
            documents->m_tabs.push_back(tab);
            continue;
        }
        int width = tab->GetRect().Width();  // the natural width, measured by the caller
        // With a limit of 90, natural widths of 120 and 60 become 90, marked truncated, and 60.
        // The caller passes an extra of 0 whenever it sets a limit.
        if (limit > 0 && width > limit) {
            width = limit;
            tab->m_bTruncated = TRUE;
        } else {
            width += extra;
            tab->m_nExtraWidth = extra;
        }
        // A tab ending exactly at the right edge still fits.
        if (x + width > right) {
            tab->SetRect(CRect());
            tab->m_bTruncated = FALSE;
            documents->m_tabs.push_back(tab);
            overflow = TRUE;
            continue;
        }
        tab->SetRect(CRect(x, top, x + width, top + height));
        tab->PlaceCloseGlyph();
        x += width;
        if (tab == active) activePlaced = TRUE;
        if (m_bListAllDocuments) documents->m_tabs.push_back(tab);
    }
}

// Lays out the whole row: it measures the tabs, chooses a shared limit or extra width, places
// them, then sets the new-tab button, documents button and title after the last visible tab. It
// may reorder m_items to keep the active tab visible.
void CKTRibbonCaptionMDITabs::OnAfterChangeRect(CDC* dc)
{
    // The part lookups below count from the back of m_items and need all three fixed parts.
    if (m_items.size() < size_t(kFixedParts)) return;
    const int d = Scale(2);
    const int H = m_rect.Height() - d;
    const int W = H * 3 / 2;
    if (m_rect.IsRectEmpty() || W >= m_rect.Width() || H <= Scale(10)) {
        EmptyAll(dc);
        return;
    }
    CKTRibbonCaptionMDIDocumentsButton* documents = GetDocumentsButton();
    documents->SetParentWnd(m_pParentWnd);
    const int n = GetTabsNum();

    CRect area = m_rect;
    // Room is kept on the right for the documents button, one area height wide, and for some of
    // the title. At 100% scaling a row of 600 by 26 gives H 24 and W 36; the area is 600 - 8 - 53
    // = 539 wide, or 503 with the new-tab button.
    area.DeflateRect(Scale(4), 0);
    area.right -= 2 * area.Height() + 1;
    if (m_bNewTabButton) area.right -= W;

    // The natural widths, kept in the rectangles until the tabs are placed.
    std::vector<int> natural(size_t(n), 0);
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        CKTRibbonCaptionMDITab* tab = GetTab(i);
        tab->SetParentWnd(m_pParentWnd);
        natural[size_t(i)] = tab->GetIntermediateSize(dc).cx;
        sum += natural[size_t(i)];
    }
    const int available = area.Width();
    int limit = 0, extra = 0;
    if (n > 0) {
        // Tabs that are too wide share the room evenly but may stay W wide. With 503 available and
        // 20 wide tabs, 503 / 20 = 25 is raised to 36, so 13 tabs fit and 7 overflow. With spare
        // room each tab grows equally by up to 16 scaled: 3 tabs totalling 470 get 11 each.
        if (available < sum)
            limit = std::max(available / n, W);
        else
            extra = std::min(Scale(16), (available - sum) / n);
    }

    CKTRibbonCaptionMDITab* active = nullptr;
    BOOL activePlaced = FALSE;
    // Two passes at most: the second runs only when an active tab found no room in the first.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i) GetTab(i)->m_rect = CRect(0, 0, natural[size_t(i)], 0);
        PlaceTabs(area.left, area.right, area.top + d, H, limit, extra, active, activePlaced);
        if (active == nullptr || activePlaced || pass == 1) break;
        // The active tab always shows: it moves to the front and the tabs are placed again.
        const int at = IndexOfTab(active);
        m_items.erase(m_items.begin() + at);
        m_items.insert(m_items.begin(), active);
        // The widths are indexed by tab position, so they take the same move as the items: for at
        // = 3, a b c d becomes d a b c.
        std::rotate(natural.begin(), natural.begin() + at, natural.begin() + at + 1);
    }
    int x = area.left;
    CKTRibbonCaptionMDITab* last = nullptr;
    for (int i = 0; i < n; ++i) {
        CKTRibbonCaptionMDITab* tab = GetTab(i);
        if (!tab->GetRect().IsRectEmpty() && (last == nullptr || tab->GetRect().right > last->GetRect().right))
            last = tab;
    }
    // The rightmost visible tab is marked, and its right edge is where the buttons start. With no
    // visible tab they start at the left of the area.
    if (last != nullptr) {
        last->m_bLastVisible = TRUE;
        x = last->GetRect().right;
    }

    CKTRibbonCaptionMDINewTab* newTab = GetNewTabButton();
    newTab->SetParentWnd(m_pParentWnd);
    if (m_bNewTabButton) {
        newTab->SetRect(CRect(x, area.top + d, x + W, area.bottom - 1));
        x += W;
    } else {
        newTab->SetRect(CRect());
    }
    // The button shows only when it has something to list: tabs without room, or all tabs when
    // that setting is on.
    if (!documents->m_tabs.empty()) {
        documents->SetRect(CRect(x, area.top, x + area.Height(), area.bottom - 1));
        x += area.Height();
    } else {
        documents->SetRect(CRect());
    }
    CKTRibbonMDITabsTitle* title = GetTitle();
    title->SetParentWnd(m_pParentWnd);
    // The title takes everything up to the right edge of the row, past the area the tabs were
    // limited to. Its text is read from the frame on each layout and set only when it differs.
    if (m_bTitle) {
        const CString text = GetFrameTitle();
        if (text != title->GetText()) title->SetText(text);
        title->SetRect(CRect(x, area.top + d, m_rect.right, area.bottom - 1));
    } else {
        title->SetRect(CRect());
    }
}

CKTBaseRibbonElement* CKTRibbonCaptionMDITabs::HitTest(CPoint point)
{
    for (CKTBaseRibbonElement* item : m_items) {
        // The title never counts as hit, so a point over it answers null like empty space.
        if (item == GetTitle() || !item->GetRect().PtInRect(point)) continue;
        auto* tab = dynamic_cast<CKTRibbonCaptionMDITab*>(item);
        if (m_bToolTipHitTest && tab != nullptr && tab->GetCloseRect().PtInRect(point)) return nullptr;
        return item;
    }
    return nullptr;
}

void CKTRibbonCaptionMDITabs::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    // An empty rectangle means the part is hidden, so it is not drawn.
    for (CKTBaseRibbonElement* item : m_items)
        if (!item->GetRect().IsRectEmpty()) item->OnDraw(dc);
}

// ---- close glyphs ----------------------------------------------------------------------------------

void CKTRibbonCaptionMDITabs::LoadCloseImages()
{
    // Above 15 bits per pixel, with alpha icons on, the 12 by 12 PNG is used; otherwise the 9 by 9
    // bitmap.
    const bool alpha = globalData.bUseAlphaIcons && globalData.nBitsPerPixel > 15;
    CKTToolBarImages& source = m_closeImages[kCloseDark];
    source.Clear();
    source.SetImageSize(alpha ? CSize(12, 12) : CSize(9, 9));
    if (!source.LoadById(alpha ? kClosePng : kCloseBitmap, KTGetResourceModule(), FALSE, alpha ? "PNG" : nullptr))
        return;
    // The copies are taken while the glyph still has its source colour. Copying after the dark
    // image is recoloured would leave ReplaceColor nothing to match. The target colours below
    // follow the order of CloseImage.
    for (int which : {kCloseLight, kCloseHighlight, kClosePressed}) {
        m_closeImages[size_t(which)].Clear();
        source.CopyTo(m_closeImages[size_t(which)]);
    }
    // Recoloured at the design size, where the source colour is exact, then scaled.
    const COLORREF targets[] = {RGB(0x20, 0x20, 0x20), RGB(0xF5, 0xF5, 0xF5), m_params.m_clrCloseHighlight,
                                m_params.m_clrClosePressed};
    const double scale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
    for (int which : {kCloseLight, kCloseHighlight, kClosePressed, kCloseDark}) {
        m_closeImages[size_t(which)].ReplaceColor(kCloseSource, targets[which]);
        if (scale != 1.0) m_closeImages[size_t(which)].ScaleBy(scale);
    }
    m_clrImagesHighlight = m_params.m_clrCloseHighlight;
    m_clrImagesPressed = m_params.m_clrClosePressed;
}

// Draws the close glyph, loading the images on first use. The plain glyph follows the text colour:
// dark text gets the dark glyph, light text the light one. The pressed state counts only while the
// glyph is hot.
void CKTRibbonCaptionMDITabs::DrawCloseButton(CDC* dc, CKTRibbonCaptionMDITab* tab, CRect rect, BOOL hot,
                                              BOOL pressed, COLORREF text)
{
    if (dc == nullptr || tab == nullptr || rect.IsRectEmpty()) return;
    if (m_closeImages[kCloseDark].GetCount() == 0) LoadCloseImages();
    int which = CKTDrawManager::IsDarkColor(text) ? kCloseDark : kCloseLight;
    if (hot) {
        const COLORREF back = CKTVisualManager::Current()->GetRibbonMDITabBackColor(tab);
        // On an inactive tab the highlight is used only if it stands out from the tab's
        // background, or if the look names no background. Otherwise the plain glyph stays.
        if (tab->IsActive() || back == COLORREF(-1) ||
            CKTDrawManager::ColorsDifferEnough(back, m_params.m_clrCloseHighlight, 0.25))
            which = pressed ? kClosePressed : kCloseHighlight;
    }
    const CKTToolBarImages& images = m_closeImages[size_t(which)];
    if (images.GetCount() == 0) return;
    const CSize size = images.GetImageSize();
    CRect glyph = rect;
    // A glyph narrower than the rectangle sits at its right edge, centred vertically: 12 by 12 in
    // a 16 by 16 rectangle starts 4 from the left and 2 from the top.
    if (size.cx < rect.Width()) {
        glyph.left = rect.right - size.cx;
        glyph.top = rect.top + (rect.Height() - size.cy) / 2;
        glyph.bottom = glyph.top + size.cy;
    }
    images.DrawInRect(dc->GetSafeHdc(), glyph, 0, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre);
}
