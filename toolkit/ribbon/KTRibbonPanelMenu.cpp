// The ribbon's popups: the panel menu window and its bar (filling from
// copies, sizing, layout, painting, the mouse, the keys and commands).
#include "toolkit/ribbon/KTRibbonPanelMenu.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCmdUI.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTMenuAnimationOff.h"

namespace {

// The widest tooltip, at 96 DPI.
constexpr int kToolTipWidth = 640;
// Moves of the resting cursor shorter than this in both directions are no moves.
constexpr int kPanelMenuJitter = 10;
// The height a panel is measured in when nothing bounds it.
constexpr int kUnboundedHeight = 32767;

// A click on the element whose sub-menu is open closes that sub-menu, as on
// the ribbon itself; a button's sub-items and the application menu keep it.
BOOL ClosesSubMenuOnOpenerClick(const CKTRibbonPanelMenuBar& bar)
{
    return !bar.m_bSubItemsMenu && !(bar.m_pPanel != nullptr && bar.m_pPanel->IsMainPanel());
}

// A double click: outside sub-item menus the element whose sub-menu is open
// (the focused one, else the one under the point) closes it, and that press
// is spent (a button's double click would open the menu again); otherwise
// the element under the point gets its own double-click handling.
void DoubleClickElement(CKTRibbonPanelMenuBar& bar, CPoint point)
{
    if (ClosesSubMenuOnOpenerClick(bar)) {
        CKTBaseRibbonElement* open = bar.GetFocusedElement();
        if (open == nullptr || open->GetPopupMenu() == nullptr) open = bar.HitTest(point);
        if (open != nullptr && open->GetPopupMenu() != nullptr) {
            open->ClosePopupMenu();
            return;
        }
    }
    if (CKTBaseRibbonElement* element = bar.HitTest(point)) element->OnDoubleClick(point);
}

// Gives FALSE for null and for elements that are not buttons, so OnMouseMove can compare the state
// before and after a move without further tests.
BOOL MenuPartHot(const CKTBaseRibbonElement* element)
{
    const auto* button = dynamic_cast<const CKTRibbonButton*>(element);
    return button != nullptr && button->IsMenuPartHighlighted();
}

}  // namespace

// ---- the bar ----------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKTRibbonPanelMenuBar, CKTPopupMenuBar)

BEGIN_MESSAGE_MAP(CKTRibbonPanelMenuBar, CKTPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CKTRibbonPanelMenuBar::CKTRibbonPanelMenuBar() { m_bNoGutter = TRUE; }

// Shows the ribbon itself instead of a copy. Panel and category stay null, and the bar's methods
// then forward to the ribbon for as long as IsRibbonPopupBar holds, which rests on this
// registration.
CKTRibbonPanelMenuBar::CKTRibbonPanelMenuBar(CKTRibbonBar* ribbon) : m_bWholeRibbon(TRUE), m_pRibbonBar(ribbon)
{
    m_bNoGutter = TRUE;
    if (ribbon != nullptr) ribbon->SetPopupBar(this);
}

// The panel made here belongs to the bar and is deleted in its destructor. It holds copies, so the
// caller keeps its own elements.
CKTRibbonPanelMenuBar::CKTRibbonPanelMenuBar(CKTRibbonBar* ribbon, const CKTRibbonElementArray& elements,
                                             int menuMode, BOOL copyTooltipAsText, BOOL simplified)
    : m_pRibbonBar(ribbon), m_bCopyTooltipAsText(copyTooltipAsText)
{
    m_bNoGutter = TRUE;
    m_pPanel = new CKTRibbonPanel;
    FillFromElements(elements, menuMode, simplified);
}

// Copies the panel through its runtime class, so a derived panel stays of its own type. A null
// panel, or a class that cannot be created dynamically, leaves the bar without content, and
// CalcSize then reports 0 by 0.
CKTRibbonPanelMenuBar::CKTRibbonPanelMenuBar(CKTRibbonPanel* panel) : m_pSourcePanel(panel)
{
    m_bNoGutter = TRUE;
    if (panel == nullptr) return;
    m_pPanel = dynamic_cast<CKTRibbonPanel*>(panel->GetRuntimeClass()->CreateObject());
    if (m_pPanel == nullptr) return;
    m_pPanel->CopyFrom(*panel);
    m_pPanel->SetParentMenuBar(this);
    if (CKTRibbonCategory* category = panel->GetParentCategory()) m_pRibbonBar = category->GetParentRibbonBar();
}

// Copies a whole category and points the copy and its panels back at this bar. The size comes from
// the caller and is handed out unchanged by CalcSize, so nothing is measured for this kind of bar.
CKTRibbonPanelMenuBar::CKTRibbonPanelMenuBar(CKTRibbonCategory* category, CSize size) : m_szCategory(size)
{
    m_bNoGutter = TRUE;
    if (category == nullptr) return;
    m_pCategory = dynamic_cast<CKTRibbonCategory*>(category->GetRuntimeClass()->CreateObject());
    if (m_pCategory == nullptr) return;
    m_pCategory->CopyFrom(*category);
    m_pCategory->m_pPopupMenuBar = this;
    for (int i = 0; i < m_pCategory->GetPanelCount(); ++i) m_pCategory->GetPanel(i)->SetParentMenuBar(this);
    m_pRibbonBar = m_pCategory->GetParentRibbonBar();
}

// The owner element set here, together with m_bGallery, sends CalcSize and LayoutButtons down
// their gallery branches. OnClickElement uses the same owner to offer it clicks first.
CKTRibbonPanelMenuBar::CKTRibbonPanelMenuBar(CKTRibbonPaletteButton* gallery, const CKTRibbonElementArray& items)
    : m_bGallery(TRUE)
{
    m_bNoGutter = TRUE;
    m_pRibbonBar = gallery != nullptr ? gallery->GetRibbonBar() : nullptr;
    m_pPanel = new CKTRibbonPanel;
    m_pPanel->SetOwnerElement(gallery);
    FillFromElements(items, 0, FALSE);
}

CKTRibbonPanelMenuBar::~CKTRibbonPanelMenuBar()
{
    // A bar whose window went without its destroy handler still owns the tooltip.
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    // The test compares the ribbon's registered bar with this one, so a bar that has since taken
    // its place is not unregistered. After a normal OnDestroy it is already false.
    if (IsRibbonPopupBar()) m_pRibbonBar->SetPopupBar(nullptr);
    // Key tips of what this bar shows go with it; the ribbon's other tips stay.
    if (m_pRibbonBar != nullptr && m_pRibbonBar->GetKeyTipLevel() >= 0 && m_pRibbonBar->m_pKeyTipPopup != nullptr &&
        (m_pRibbonBar->m_pKeyTipPopup == m_pPanel || m_pRibbonBar->m_pKeyTipPopup == m_pCategory))
        m_pRibbonBar->ExitKeyTipMode(FALSE);
    // Panel and category are the bar's own copies. They go after the key tips have been ended,
    // since the ribbon may still point at them until then.
    delete m_pPanel;
    if (m_pCategory != nullptr) {
        delete m_pCategory;
        m_pCategory = nullptr;
        // The tab that opened the copy stands as a plain tab again, unless the
        // toolbar over it redraws the caption anyway.
        CKTRibbonCategory* active = m_pRibbonBar != nullptr ? m_pRibbonBar->GetActiveCategory() : nullptr;
        if (active != nullptr && !m_pRibbonBar->IsQuickAccessToolbarInCaption()) {
            CKTRibbonTab* tab = active->GetTab();
            tab->m_bIsHighlighted = tab->m_bIsDroppedDown = FALSE;
            if (m_pRibbonBar->GetSafeHwnd() != nullptr) tab->Redraw();
        }
    }
}

// Replaces the panel's content with copies of the given elements, in their order. An element whose
// class cannot be created dynamically is left out, so the panel can hold fewer entries than the
// list.
void CKTRibbonPanelMenuBar::FillFromElements(const CKTRibbonElementArray& elements, int menuMode, BOOL simplified)
{
    m_bBuiltFromElements = TRUE;
    m_pPanel->m_nMenuMode = menuMode;
    m_pPanel->m_nMarginX = 2;
    m_pPanel->m_nMarginY = menuMode != 0 ? globalUtils.ScaleIntForWindow(4, nullptr) : 2;
    m_pPanel->RemoveAll();
    for (CKTBaseRibbonElement* element : elements) {
        auto* copy = dynamic_cast<CKTBaseRibbonElement*>(element->GetRuntimeClass()->CreateObject());
        if (copy == nullptr) continue;
        copy->CopyFrom(*element);
        copy->SetOriginal(element);
        copy->SetCompactMode(TRUE);
        copy->SetHighlightWords(element->m_bHighlightWords);
        if (m_bCopyTooltipAsText) {
            // Listed by their tips, the copies stand in rows of one size.
            if (copy->GetText().IsEmpty()) {
                // The tip stands in for a missing text, and a single space for a missing tip, so
                // the copy's text is not empty in either case.
                const CString tip = copy->GetToolTipText();
                copy->SetText(tip.IsEmpty() ? " " : static_cast<LPCSTR>(tip));
            }
            copy->m_bAlwaysLarge = FALSE;
        }
        const CKTRibbonCategory* category = element->GetParentCategory();
        m_pPanel->Add(copy);
        // The copy keeps the original's images.
        copy->SetParentCategory(const_cast<CKTRibbonCategory*>(category));
        copy->SetSimplifiedMode(simplified);
    }
    m_pPanel->SetParentMenuBar(this);
}

// The stored ribbon comes first, then the one found through the source panel's category. The
// result can be null for a bar with neither, so callers have to test it.
CKTRibbonBar* CKTRibbonPanelMenuBar::GetParentRibbonBar() const
{
    if (m_pRibbonBar != nullptr) return m_pRibbonBar;
    if (m_pSourcePanel != nullptr && m_pSourcePanel->GetParentCategory() != nullptr)
        return m_pSourcePanel->GetParentCategory()->GetParentRibbonBar();
    return nullptr;
}

// True while the ribbon still names this bar as its popup bar. OnDestroy ends that, and from then
// on the methods that forward to the ribbon do nothing.
BOOL CKTRibbonPanelMenuBar::IsRibbonPopupBar() const
{
    return m_bWholeRibbon && m_pRibbonBar != nullptr && m_pRibbonBar->GetRibbonPopupBar() == this;
}

CKTRibbonPanelMenu* CKTRibbonPanelMenuBar::GetPanelMenu() const
{
    return dynamic_cast<CKTRibbonPanelMenu*>(GetParent());
}

// Takes a point in client coordinates. The constructors set a panel or a category but not both, so
// the order matters just for the last case, where the bar shows the ribbon itself.
CKTBaseRibbonElement* CKTRibbonPanelMenuBar::HitTest(CPoint point) const
{
    if (m_pCategory != nullptr) return m_pCategory->HitTest(point);
    if (m_pPanel != nullptr) return m_pPanel->HitTest(point);
    return IsRibbonPopupBar() ? m_pRibbonBar->HitTest(point) : nullptr;
}

// In a category the first panel that reports a focused element wins. Null means that nothing has
// the focus, which the keyboard context menu treats as a reason not to open.
CKTBaseRibbonElement* CKTRibbonPanelMenuBar::GetFocusedElement() const
{
    if (m_pCategory != nullptr) {
        for (int i = 0; i < m_pCategory->GetPanelCount(); ++i)
            if (CKTBaseRibbonElement* focused = m_pCategory->GetPanel(i)->GetFocusedElement()) return focused;
        return nullptr;
    }
    if (m_pPanel != nullptr) return m_pPanel->GetFocusedElement();
    return IsRibbonPopupBar() ? m_pRibbonBar->GetFocusedElement() : nullptr;
}

// Measuring, layout and painting all take their font here, so the sizes worked out match the text
// drawn. The ribbon's own font is preferred while its window exists.
CFont* CKTRibbonPanelMenuBar::GetMenuFont()
{
    CKTRibbonBar* ribbon = GetParentRibbonBar();
    if (ribbon != nullptr && ribbon->GetSafeHwnd() != nullptr) {
        if (CFont* font = ribbon->GetFont()) return font;
        return &globalUtils.GetRegularFont(ribbon->GetSafeHwnd());
    }
    return &globalUtils.GetRegularFont(GetSafeHwnd());
}

// Also notes where the pointer rests at creation. OnMouseMove uses that point to ignore small
// moves until the pointer has really been moved.
int CKTRibbonPanelMenuBar::OnCreate(LPCREATESTRUCT create)
{
    if (CKTPopupMenuBar::OnCreate(create) == -1) return -1;
    ::GetCursorPos(&m_ptLastCursor);
    if (CKTRibbonBar* ribbon = GetParentRibbonBar(); ribbon != nullptr) {
        // A ribbon on a dialog or a property page: the popup's messages go to the dialog.
        CWnd* holder = ribbon->GetParent();
        CKTPopupMenu* popup = GetPanelMenu();
        if (popup != nullptr && holder != nullptr &&
            (holder->IsKindOf(RUNTIME_CLASS(CKTDialog)) || holder->IsKindOf(RUNTIME_CLASS(CKTPropertyPage))))
            popup->SetMessageWnd(ribbon->GetOwner());
    }
    // The scroll bar starts with an empty rectangle and is handed to the panel. It is a member of
    // this bar, so the panel must not outlive the bar.
    if (m_bGallery && m_pPanel != nullptr) {
        m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 1);
        m_pPanel->SetScrollBar(&m_wndScrollVert);
    }
    // One tool covers the whole client area and asks for its text by callback. OnNeedToolTipText
    // then finds the element under the pointer, so elements need no tools of their own.
    if (CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, KT_TOOLTIP_RIBBON) && m_pToolTip != nullptr) {
        m_pToolTip->SetMaxTipWidth(globalUtils.ScaleIntForWindow(kToolTipWidth, GetSafeHwnd()));
        CRect client;
        GetClientRect(&client);
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &client, 1);
    }
    return 0;
}

// The timers go first, and the auto-repeat element with them, because their handlers use elements
// this bar may own.
void CKTRibbonPanelMenuBar::OnDestroy()
{
    KillTimer(kAccFocusTimer);
    KillTimer(kAutoRepeatTimer);
    m_pAutoRepeat = nullptr;
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    // The ribbon may remember an element shown by this bar, set in OnNeedToolTipText. It is
    // cleared here because the copies are deleted with the bar.
    if (CKTRibbonBar* ribbon = GetParentRibbonBar()) ribbon->m_pToolTipElement = nullptr;
    // The whole ribbon's content goes back to the ribbon.
    if (IsRibbonPopupBar()) m_pRibbonBar->SetPopupBar(nullptr);
    CKTPopupMenuBar::OnDestroy();
}

void CKTRibbonPanelMenuBar::OnSize(UINT type, int cx, int cy)
{
    CKTPopupMenuBar::OnSize(type, cx, cy);
    // The single tool has to follow the client area, or the part gained by resizing would show no
    // tips.
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
        m_pToolTip->SetToolRect(this, 1, CRect(0, 0, cx, cy));
}

// Mouse messages go to the tooltip before they are handled, since a click's handler may close the
// popup and take the tooltip with it.
LRESULT CKTRibbonPanelMenuBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr &&
        (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) {
        MSG relayed{};
        relayed.hwnd = GetSafeHwnd();
        relayed.message = message;
        relayed.wParam = wParam;
        relayed.lParam = lParam;
        m_pToolTip->RelayEvent(&relayed);
    }
    if (message == WM_NOTIFY && lParam != 0 && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXTA)
        return OnNeedToolTipText(reinterpret_cast<NMTTDISPINFOA*>(lParam));
    if (message == WM_LBUTTONDBLCLK && (m_pCategory != nullptr || m_pPanel != nullptr)) {
        // The base class handles the double click first and may destroy the bar while doing so.
        // The weak reference tells whether the elements can still be used afterwards.
        const CWeakWnd self(this);
        const LRESULT result = CKTPopupMenuBar::WindowProc(message, wParam, lParam);
        if (self) DoubleClickElement(*this, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return result;
    }
    return CKTPopupMenuBar::WindowProc(message, wParam, lParam);
}


void CKTRibbonPanelMenuBar::PopToolTip()
{
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->SendMessage(TTM_POP);
}

void CKTRibbonPanelMenuBar::NotifyHighlightedIndex(int index)
{
    if (CKTRibbonPanelMenu* popup = GetPanelMenu(); popup != nullptr) popup->OnHighlightedIndexChanged(index);
}

// Returns FALSE just for a notification from some other tooltip. With tips turned off, no element
// hit or no tip text, it returns TRUE with an empty string, so nothing is shown.
BOOL CKTRibbonPanelMenuBar::OnNeedToolTipText(NMTTDISPINFOA* display)
{
    // The tooltip reads the text after this method has returned, so the string must outlive the
    // call. The next request overwrites it.
    static CString s_text;
    s_text.Empty();
    display->lpszText = const_cast<LPSTR>(s_text.GetString());
    CKTRibbonBar* ribbon = GetParentRibbonBar();
    if (m_pToolTip == nullptr || display->hdr.hwndFrom != m_pToolTip->GetSafeHwnd()) return FALSE;
    if (ribbon == nullptr || !ribbon->AreToolTipsEnabled()) return TRUE;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CKTBaseRibbonElement* element = HitTest(point);
    // Stored even when nothing was hit, so that the ribbon forgets the element of the previous
    // tip.
    ribbon->SetHelpTargetElement(element);
    ribbon->m_pToolTipElement = element;
    const BOOL applicationMenu = m_pPanel != nullptr && m_pPanel->IsMainPanel();
    // In the application menu, entries that open a menu show no tip.
    if (element == nullptr || (applicationMenu && element->HasMenu())) return TRUE;
    s_text = element->GetToolTipText();
    if (s_text.IsEmpty()) return TRUE;
    // The location stays at -1, -1 unless the element passes the tests below. Then it is the
    // element's left edge and the lower edge of the popup window, so the tip does not cover the
    // popup's other elements.
    CPoint location(-1, -1);
    if (!m_bSubItemsMenu && !applicationMenu && element->IsNotOnQAT() && !element->m_bTabElement &&
        !element->IsKindOf(RUNTIME_CLASS(CKTRibbonCaptionButton))) {
        CRect window;
        GetParent()->GetWindowRect(&window);
        CPoint left(element->GetRect().left, 0);
        ClientToScreen(&left);
        location = CPoint(left.x, window.bottom);
    }
    ribbon->PrepareElementTooltip(m_pToolTip, element, location);
    // Assigning to s_text may have moved its buffer, so the pointer taken at the top is no longer
    // good and is fetched again.
    display->lpszText = const_cast<LPSTR>(s_text.GetString());
    display->hinst = nullptr;
    return TRUE;
}

// ---- size and layout ----

CSize CKTRibbonPanelMenuBar::CalcSize()
{
    // A category brings its size with it. With neither category nor panel just the bar showing the
    // whole ribbon has a size; otherwise the answer is 0 by 0.
    if (m_pCategory != nullptr) return m_szCategory;
    if (m_pPanel == nullptr) return IsRibbonPopupBar() ? CalcRibbonSize() : CSize(0, 0);
    if (m_bGallery && m_pPanel->GetOwnerElement() != nullptr) return CalcGallerySize();
    m_pPanel->m_bQuickAccessPopup = m_bQuickAccessPopup;
    // Measured on the ribbon's window where there is a ribbon, because this bar may be asked for
    // its size before its own window exists. With no window at all the device context is made for
    // null.
    CWnd* measureWindow = GetParentRibbonBar() != nullptr ? static_cast<CWnd*>(GetParentRibbonBar()) : this;
    CKTClientDC dc(measureWindow->GetSafeHwnd() != nullptr ? measureWindow : nullptr);
    CFont* old = dc.SelectObject(GetMenuFont());
    CSize size(0, 0);
    if (m_bSubItemsMenu) {
        m_pPanel->m_bMenuLook = TRUE;
        m_pPanel->m_bMenuImageColumn = m_bMenuImageColumn;
        // A minimum without a height makes this rectangle empty, which RepositionMenu takes as
        // measuring. A minimum width still counts through the line below: a menu measured at 150
        // with a minimum of 200 becomes 200 wide.
        m_pPanel->Reposition(&dc, CRect(CPoint(0, 0), m_szMinSize));
        const CRect& laidOut = m_pPanel->GetRect();
        size = CSize(std::max(int(laidOut.Width()), int(m_szMinSize.cx)), laidOut.Height());
        // For a gallery the given height is a lower bound; for another menu it is the exact
        // height. With 300 laid out and 200 given, the gallery stays at 300 while the menu becomes
        // 200 and has to scroll.
        if (m_szMinSize.cy > 0) size.cy = m_bGallery ? std::max(int(m_szMinSize.cy), int(size.cy)) : m_szMinSize.cy;
        // Rows below a height given smaller than the menu are reached by scrolling.
        if (size.cy < laidOut.Height())
            if (CKTPopupMenu* popup = GetPanelMenu()) popup->EnableScrolling();
    } else {
        // Panels built from elements have no category that measured them, so their step widths are
        // worked out here, on the first call.
        if (m_bBuiltFromElements && m_pPanel->GetStepWidths().empty()) m_pPanel->RecalcWidths(&dc, kUnboundedHeight);
        const std::vector<int>& widths = m_pPanel->GetStepWidths();
        // Without step widths there is nothing to lay out, and a small fixed size is returned. The
        // font is put back first, as on the normal way out.
        if (widths.empty()) {
            dc.SelectObject(old);
            return CSize(10, 10);
        }
        // Negative margins count as none here.
        const int marginX = std::max(m_pPanel->m_nMarginX, 0), marginY = std::max(m_pPanel->m_nMarginY, 0);
        CRect rect;
        CKTRibbonBar* ribbon = GetParentRibbonBar();
        const int categoryHeight = ribbon != nullptr ? ribbon->GetCategoryHeight() : 0;
        const int panelHeight = m_pPanel->GetCaptionSize(&dc).cy + m_pPanel->GetHeight(&dc);
        if (!m_pPanel->m_bAlignByColumn || m_pPanel->m_nMenuMode != 0 || m_pPanel->IsFixedLayoutPanel()) {
            if (m_bQuickAccessPopup) {
                rect = CRect(0, 0, widths.front() + 2 * marginX, kUnboundedHeight);
            } else if (m_pPanel->m_nMenuMode != 0) {
                // With three or more step widths the second is taken, otherwise the first. Widths
                // of 300, 220 and 120 with a margin of 2 give 220 + 8 = 228; with just 300 and 120
                // the result is 308.
                const int width = widths.size() >= 3 ? widths[1] : widths.front();
                rect = CRect(0, 0, width + 4 * marginX, kUnboundedHeight);
            } else {
                // Uses the ribbon's category height if there is one, otherwise the panel's own
                // caption and content height. A category height of 94 with a vertical margin of 2
                // leaves 90 for the layout.
                const int height = categoryHeight > 0 ? categoryHeight : panelHeight;
                rect = CRect(0, 0, widths.front() + 4 * marginX, height - 2 * marginY);
            }
        } else {
            // A category's panel laid out by columns: as wide as it likes, as high as the category.
            const int height = categoryHeight > 0 ? categoryHeight : panelHeight;
            rect = CRect(0, 0, kUnboundedHeight, height - 2 * marginY);
        }
        m_pPanel->Reposition(&dc, rect);
        size = m_pPanel->GetRect().Size();
        // Cleared on each measurement so that an old rectangle cannot steer LayoutButtons. It is
        // set again just for the panels sized by their elements' bounds.
        m_rectElementsLayout.SetRectEmpty();
        if (m_bBuiltFromElements && m_pPanel->GetElementCount() > 0 && !m_bQuickAccessPopup) {
            m_rectElementsLayout = rect;
            // The bounding box of the elements replaces the panel's own size. UnionRect skips
            // empty rectangles, so hidden elements do not count. Bounds of 120 by 66 with margins
            // of 2 give a size of 124 by 70.
            CRect bounds;
            for (int i = 0; i < m_pPanel->GetElementCount(); ++i) bounds.UnionRect(bounds, m_pPanel->GetElement(i)->GetRect());
            size = CSize(bounds.Width() + 2 * marginX, bounds.Height() + 2 * marginY);
        }
    }
    dc.SelectObject(old);
    return size;
}

CSize CKTRibbonPanelMenuBar::CalcRibbonSize()
{
    // The ribbon's full height (its category height measured again) at the ribbon window's width.
    m_pRibbonBar->m_bRecalcCategoryHeight = TRUE;
    CSize size = m_pRibbonBar->CalcFixedLayout(FALSE, TRUE);
    // A ribbon that reports no size gives 0 by 0, before the window width could turn it into a
    // wide strip without height.
    if (size.cx <= 0 || size.cy <= 0) return CSize(0, 0);
    CRect window;
    m_pRibbonBar->GetWindowRect(&window);
    size.cx = window.Width();
    return size;
}

CSize CKTRibbonPanelMenuBar::CalcGallerySize()
{
    CKTRibbonPaletteButton* gallery = m_pPanel->GetOwnerElement();
    // A gallery with a popup size of its own offers it; the layout then scrolls what does not fit.
    if (gallery->HasOwnPopupSize()) {
        // The offered size is returned as it is, without the scroll bar's strip that the measured
        // way adds below.
        const CSize offered = m_pPanel->GetGallerySize();
        if (offered.cx > 0 && offered.cy > 0) return offered;
    }
    CWnd* measureWindow = GetParentRibbonBar() != nullptr ? static_cast<CWnd*>(GetParentRibbonBar()) : this;
    CKTClientDC dc(measureWindow->GetSafeHwnd() != nullptr ? measureWindow : nullptr);
    CFont* old = dc.SelectObject(GetMenuFont());
    // At least 1 wide, so the grid is never asked to lay out in no width. The height of 0 leaves
    // it open how far down the grid goes. An icon area of 240 with a scroll bar of 17 ends up 257
    // wide.
    const int width = std::max({int(m_szMinSize.cx), int(gallery->GetIconAreaSize().cx), 1});
    m_pPanel->Reposition(&dc, CRect(0, 0, width, 0));
    dc.SelectObject(old);
    // The scroll bar's strip comes beside the grid measured (the layout of the
    // open drop-down gives it that strip): the grid keeps its columns and the
    // items below it stay inside.
    CSize size = m_pPanel->GetRect().Size();
    size.cx += globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXVSCROLL);
    return size;
}

// Opens the ribbon's context menu for the element under the point, or for the focused one when
// called from the keyboard. The early returns leave open sub-menus and pending timers as they are.
void CKTRibbonPanelMenuBar::OnContextMenu(CWnd*, CPoint point)
{
    CKTRibbonBar* ribbon = GetParentRibbonBar();
    if (ribbon == nullptr || ribbon->IsBackstageViewShown()) return;
    CKTRibbonPanelMenu* popup = GetPanelMenu();
    const CKTBaseRibbonElement* opener = popup != nullptr ? popup->GetParentRibbonElement() : nullptr;
    if (opener != nullptr &&
        (opener->m_nPanelLayoutKind != 0 || opener->IsKindOf(RUNTIME_CLASS(CKTRibbonCaptionButton))))
        return;
    // Auto-repeat ends even if one of the tests below refuses the menu.
    KillTimer(kAutoRepeatTimer);
    m_pAutoRepeat = nullptr;
    if (!m_bContextMenuAllowed || (m_bFloaty && !m_bQuickAccessPopup) || ::GetKeyState(VK_LBUTTON) < 0) return;
    CKTBaseRibbonElement* focused = GetFocusedElement();
    // An open sub-menu is closed and a waiting one dropped, so that neither appears over the
    // context menu.
    if (focused != nullptr) focused->ClosePopupMenu();
    KillTimer(kOpenTimer);
    m_pPendingOpen = nullptr;
    CKTBaseRibbonElement* element = nullptr;
    // A point of -1, -1 marks a request from the keyboard, as ProcessKey sends it. The menu then
    // opens at the focused element's top left corner. Other points arrive in screen coordinates
    // and are converted for the hit test.
    if (point.x == -1 && point.y == -1) {
        if (focused == nullptr) return;
        element = focused;
        point = focused->GetRect().TopLeft();
        ClientToScreen(&point);
    } else {
        CPoint client = point;
        ScreenToClient(&client);
        element = HitTest(client);
    }
    ribbon->ShowContextMenu(this, point.x, point.y, element);
}

// Handles just the gallery's own scroll bar; messages from other bars are dropped.
void CKTRibbonPanelMenuBar::OnVScroll(UINT code, UINT, CScrollBar* bar)
{
    if (m_pPanel == nullptr || bar == nullptr || bar->GetSafeHwnd() != m_wndScrollVert.GetSafeHwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    m_wndScrollVert.GetScrollInfo(&info);
    // With a range of 100 and a page of 99 just 1 is left to scroll, which is ignored.
    if (info.nMax - int(info.nPage) < 2) return;
    // A line is the height of the first icon's row.
    int line = 1;
    // The search ends at the first icon higher than one pixel. Without such an icon a line stays
    // one pixel, so the arrows still move the grid.
    for (int i = 0; i < m_pPanel->GetElementCount() && line == 1; ++i)
        if (dynamic_cast<CKTRibbonPaletteIcon*>(m_pPanel->GetElement(i)) != nullptr)
            line = std::max(1, m_pPanel->GetElement(i)->GetRect().Height());
    const int position = ScrollTarget(info, code, line);
    // A negative target means a code that moves nothing, such as the end of a scroll. An unchanged
    // position is skipped as well, which saves a repaint.
    if (position < 0 || position == m_pPanel->m_nScrollPos) return;
    m_pPanel->ScrollGallery(position, FALSE);
    m_wndScrollVert.SetScrollPos(position, TRUE);
    Invalidate();
    // Painted at once, so that the icons keep up with a dragged thumb instead of waiting for the
    // message queue to empty.
    UpdateWindow();
}

// Works out the new position without moving anything. With a range of 300, a page of 100 and the
// position at 190, a line of 20 down gives 210, which is clamped to the last position, 200. Codes
// that do not move the thumb give -1.
int CKTRibbonPanelMenuBar::ScrollTarget(const SCROLLINFO& info, UINT code, int line)
{
    const int last = info.nMax - int(info.nPage);
    int position = info.nPos;
    switch (code) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= int(info.nPage); break;
    case SB_PAGEDOWN: position += int(info.nPage); break;
    case SB_THUMBTRACK:
    // The tracking position is read from the scroll info, as the message itself carries just 16
    // bits of it.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = last; break;
    default: return -1;
    }
    return std::clamp(position, 0, std::max(0, last));
}

// Places the content in the window's present size, using the same font as CalcSize so that both
// agree. It does nothing while the layout is locked or before the window exists.
void CKTRibbonPanelMenuBar::LayoutButtons()
{
    if (m_bLayoutLocked || GetSafeHwnd() == nullptr) return;
    if (m_pPanel == nullptr && m_pCategory == nullptr) {
        if (IsRibbonPopupBar()) m_pRibbonBar->RecalcLayout();
        return;
    }
    CKTClientDC dc(this);
    CFont* old = dc.SelectObject(GetMenuFont());
    CRect client;
    GetClientRect(&client);
    if (m_pCategory != nullptr) {
        m_pCategory->SetRect(client);
        m_pCategory->RecalcLayout(&dc);
    } else if (m_bGallery && m_pPanel->GetOwnerElement() != nullptr) {
        // The gallery's scroll bar takes the right strip of the client area.
        CRect area = client;
        area.right -= globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXVSCROLL);
        m_pPanel->Reposition(&dc, area);
        m_pPanel->OnAfterChangeRect(&dc);
    } else {
        // The popup's scroll offset is passed on as an element index, which is how RepositionMenu
        // reads it.
        m_pPanel->m_nScrollPos = m_iOffset;
        // Sized by its elements' bounding box: laid out again as it was measured,
        // which puts them where they were (a client rectangle that small would
        // leave no room for the panel's caption and collapse the panel).
        m_pPanel->Reposition(&dc, m_rectElementsLayout.IsRectEmpty() ? client : m_rectElementsLayout);
        m_pPanel->OnAfterChangeRect(&dc);
    }
    dc.SelectObject(old);
    CKTRibbonBar* ribbon = GetParentRibbonBar();
    // Key tips already on screen stand where the elements were, so they are set again after the
    // layout.
    if (ribbon != nullptr && ribbon->GetKeyTipLevel() > 0) ribbon->RefreshKeyTips();
}

// ---- painting ----

BOOL CKTRibbonPanelMenuBar::OnEraseBkgnd(CDC*) { return TRUE; }

// Draws into memory and from there to the screen. Because OnEraseBkgnd paints nothing, the
// background has to be filled here. The old font is selected again on each way out, before the
// memory context goes.
void CKTRibbonPanelMenuBar::DoPaint(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    CKTMemDC memory(*target, client);
    CDC& dc = memory.GetDC();
    CFont* old = dc.SelectObject(GetMenuFont());
    dc.SetBkMode(TRANSPARENT);
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_pCategory == nullptr && m_pPanel == nullptr && IsRibbonPopupBar()) {
        dc.SelectObject(old);
        m_pRibbonBar->DrawContent(&dc);
        return;
    }
    if (m_pCategory != nullptr) {
        // The background is drawn 3 pixels larger on each side than the client area, so its outer
        // edge falls outside and is not seen.
        CRect grown = client;
        grown.InflateRect(3, 3);
        look->FillRibbonCategoryBackground(&dc, m_pCategory, grown);
        m_pCategory->OnDraw(&dc);
        dc.SelectObject(old);
        return;
    }
    if (m_bQuickAccessPopup)
        look->FillRibbonPanelMenuBackground(&dc, this, client);
    else
        look->FillBarBackground(&dc, this, client, client);
    if (m_pPanel != nullptr) m_pPanel->OnDraw(&dc);
    dc.SelectObject(old);
}

// ---- the mouse ----

void CKTRibbonPanelMenuBar::ScheduleAccFocus(CPoint point)
{
    // The wait restarts when the pointer reaches another element, not on each move inside the same
    // one. A pointer sweeping across the menu therefore raises the focus event just where it
    // rests. An index of -1 stands for no element.
    if (!globalData.bAccessibility) return;
    const CKTRibbonElementArray children = AccChildren();
    const auto at = std::find(children.begin(), children.end(), HitTest(point));
    const int index = at != children.end() ? int(at - children.begin()) : -1;
    if (index == m_nAccFocusIndex) return;
    m_nAccFocusIndex = index;
    KillTimer(kAccFocusTimer);
    SetTimer(kAccFocusTimer, kAccFocusDelay, nullptr);
}

// Tests the cursor's position again, because it may have left the bar or the element since the
// timer was set.
void CKTRibbonPanelMenuBar::RaiseAccFocus()
{
    KillTimer(kAccFocusTimer);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(cursor)) return;
    const CKTRibbonElementArray children = AccChildren();
    const auto at = std::find(children.begin(), children.end(), HitTest(cursor));
    if (at == children.end()) return;
    // Child ids start at 1, since 0 stands for the bar itself: the first element, index 0, is
    // child 1. The data is filled before the event goes out, so that a listener asking back finds
    // it ready.
    const LONG child = LONG(at - children.begin()) + 1;
    FillAccessibleData(child);
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, child);
}

// Menu-look panels report FALSE even with a sub-menu open: there the pointer may move on to other
// entries, and OnChangeHighlighted decides what closes.
BOOL CKTRibbonPanelMenuBar::HasOpenElementPopup() const
{
    auto open = [](const CKTRibbonPanel* panel) {
        for (int i = 0; i < panel->GetElementCount(); ++i)
            if (panel->GetElement(i)->GetPopupMenu() != nullptr) return TRUE;
        return FALSE;
    };
    if (m_pCategory != nullptr) {
        for (int i = 0; i < m_pCategory->GetPanelCount(); ++i)
            if (open(m_pCategory->GetPanel(i))) return TRUE;
        return FALSE;
    }
    return m_pPanel != nullptr && !m_pPanel->m_bMenuLook && open(m_pPanel);
}

void CKTRibbonPanelMenuBar::OnMouseMove(UINT flags, CPoint point)
{
    ScheduleAccFocus(point);
    // While an element's popup is open in a category or an ordinary panel, moves do not change the
    // highlight, so the opener stays marked.
    if (HasOpenElementPopup()) return;
    if (m_pCategory != nullptr) {
        m_pCategory->OnMouseMove(point);
        return;
    }
    if (m_pPanel == nullptr) {
        if (!IsRibbonPopupBar()) return;
        if (!m_bMouseTracked) {
            // Windows reports the pointer's leaving once per request, so the flag is cleared in
            // OnMouseLeave and the request is made again on the next move.
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, GetSafeHwnd(), 0};
            m_bMouseTracked = ::TrackMouseEvent(&track);
        }
        m_pRibbonBar->HandleMouseMove(flags, point);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    // A popup that opens under a resting pointer must not highlight what happens to lie there.
    // Opened with the pointer at 500, 300, a move to 506, 304 is ignored and one to 511, 300
    // counts. After that the point is set to -1 and the test no longer applies.
    if (m_ptLastCursor.x != -1) {
        if (std::abs(screen.x - m_ptLastCursor.x) < kPanelMenuJitter &&
            std::abs(screen.y - m_ptLastCursor.y) < kPanelMenuJitter)
            return;
        m_ptLastCursor = CPoint(-1, -1);
    }
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, GetSafeHwnd(), 0};
        m_bMouseTracked = ::TrackMouseEvent(&track);
    }
    CKTBaseRibbonElement* before = m_pPanel->GetHighlighted();
    // Read before Highlight, which may change it. Going from one part of a split button to the
    // other keeps the same element but still has to be reported below.
    const BOOL menuPartBefore = before != nullptr && MenuPartHot(before);
    m_pPanel->Highlight(TRUE, point);
    CKTBaseRibbonElement* after = m_pPanel->GetHighlighted();
    if (after != before || (after != nullptr && MenuPartHot(after) != menuPartBefore))
        OnChangeHighlighted(after);
}

// Opens and closes sub-menus as the highlight moves, in menu-look panels. For the pointer both
// happen after a delay through m_pPendingOpen and m_pPendingClose, which OnTimer carries out; for
// keys the closing is immediate.
void CKTRibbonPanelMenuBar::OnChangeHighlighted(CKTBaseRibbonElement* highlighted, BOOL byKey)
{
    if (m_pPanel == nullptr || !m_pPanel->m_bMenuLook || GetSafeHwnd() == nullptr) return;
    CKTBaseRibbonElement* open = nullptr;
    for (int i = 0; i < m_pPanel->GetElementCount(); ++i) {
        CKTBaseRibbonElement* element = m_pPanel->GetElement(i);
        if (element->IsDroppedDown() && element->GetPopupMenu() != nullptr) open = element;
    }
    // The pointer is over no entry, perhaps on its way into the sub-menu, so what is open stays
    // open.
    if (open != nullptr && highlighted == nullptr) return;
    const auto* split = dynamic_cast<const CKTRibbonButton*>(highlighted);
    // The open sub-menu should close when another entry is highlighted, and also when the pointer
    // is on the command part of a split button, even the one that opened it.
    const BOOL change = highlighted != open || (split != nullptr && split->HasParts() && !split->IsMenuPartHighlighted());
    const int delay = SubMenuDelay();
    if (open != nullptr && change) {
        // Keys and customisation close at once: nobody moves a pointer towards the sub-menu.
        if (byKey || KTToolBarClass::IsCustomizeMode()) {
            KillTimer(kCloseTimer);
            m_pPendingClose = nullptr;
            open->ClosePopupMenu();
            if (CKTRibbonPanelMenu* popup = GetPanelMenu()) CKTPopupMenu::ActivatePopupMenu(popup->NotifyFrame(), popup);
        } else {
            m_pPendingClose = open;
            // One millisecond less than the opening delay, so the old sub-menu is due to close
            // before the new one opens: with a delay of 400 the two come at 399 and 400. A delay
            // of 0 stays at 0.
            SetTimer(kCloseTimer, UINT(std::max(delay - 1, 0)), nullptr);
        }
    }
    // The pointer reached this sub-menu: the menu that opened it keeps it open.
    if (highlighted != nullptr)
        if (CKTRibbonPanelMenu* popup = GetPanelMenu(); popup != nullptr && popup->GetParentRibbonElement() != nullptr) {
            CKTBaseRibbonElement* opener = popup->GetParentRibbonElement();
            CKTRibbonPanelMenuBar* parentBar = opener->GetParentMenuBar();
            // The parent's closing is cancelled just when it concerns this popup's opener; a wait
            // for another entry goes on.
            if (parentBar != nullptr && parentBar->GetSafeHwnd() != nullptr && parentBar->m_pPendingClose == opener)
                parentBar->CancelSubMenuClose();
        }
    // Each change of highlight that gets this far drops the sub-menu waiting for the previous
    // entry.
    KillTimer(kOpenTimer);
    m_pPendingOpen = nullptr;
    // Keys open sub-menus themselves.
    if (byKey || highlighted == nullptr || !highlighted->HasMenu()) return;
    const BOOL inMenuPart = split == nullptr || !split->HasParts() || split->IsMenuPartHighlighted();
    if (highlighted == m_pPendingClose && inMenuPart) {
        // The pointer came back: the sub-menu stays.
        CancelSubMenuClose();
        return;
    }
    if (highlighted->IsDroppedDown()) return;
    m_pPendingOpen = highlighted;
    SetTimer(kOpenTimer, UINT(delay), nullptr);
}

// Carries out what OnChangeHighlighted put off, and runs auto-repeat and the accessible focus.
// Pending elements are moved to a local and cleared before their popup is opened or closed, since
// that can lead back into this bar.
void CKTRibbonPanelMenuBar::OnTimer(UINT_PTR id)
{
    if (id == kOpenTimer) {
        KillTimer(kOpenTimer);
        PopToolTip();
        // Still over the element whose sub-menu is closing: that one stays, nothing opens.
        if (PointerOnPendingClose()) return;
        // If the closing timer has not fired yet, its work is done here first, so two sub-menus of
        // this menu do not stand open together.
        if (m_pPendingClose != nullptr) {
            KillTimer(kCloseTimer);
            CKTBaseRibbonElement* closing = m_pPendingClose;
            m_pPendingClose = nullptr;
            closing->ClosePopupMenu();
        }
        CKTBaseRibbonElement* element = m_pPendingOpen;
        m_pPendingOpen = nullptr;
        // The highlight may have moved during the delay, so the sub-menu opens just if its entry
        // is still highlighted and not already open.
        if (element != nullptr && m_pPanel != nullptr && m_pPanel->GetHighlighted() == element && !element->IsDroppedDown())
            element->ShowPopupMenu();
        return;
    }
    if (id == kAutoRepeatTimer) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (m_pAutoRepeat == nullptr) {
            KillTimer(kAutoRepeatTimer);
        } else if (m_pAutoRepeat->GetRect().PtInRect(cursor) && !m_pAutoRepeat->OnAutoRepeat()) {
            KillTimer(kAutoRepeatTimer);
            m_pAutoRepeat = nullptr;
        }
        return;
    }
    if (id == kAccFocusTimer) {
        RaiseAccFocus();
        return;
    }
    if (id == kCloseTimer) {
        KillTimer(kCloseTimer);
        // The pointer has come back to the entry, so its sub-menu stays open.
        if (PointerOnPendingClose()) return;
        CKTBaseRibbonElement* element = m_pPendingClose;
        m_pPendingClose = nullptr;
        if (element == nullptr) return;
        element->ClosePopupMenu();
        // The keys come back to this popup once its sub-menu is gone.
        if (CKTRibbonPanelMenu* popup = GetPanelMenu(); popup != nullptr && popup->GetSafeHwnd() != nullptr)
            CKTPopupMenu::ActivatePopupMenu(popup->NotifyFrame(), popup);
        return;
    }
    CKTPopupMenuBar::OnTimer(id);
}

// Asks for the cursor's position at the time of the call, since a timer message carries none.
BOOL CKTRibbonPanelMenuBar::PointerOnPendingClose() const
{
    if (m_pPendingClose == nullptr) return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    return m_pPendingClose->GetRect().PtInRect(cursor);
}

// The point -1, -1 lies outside the elements, so the highlight is removed. Clearing the flag lets
// the next move ask for leave tracking again.
LRESULT CKTRibbonPanelMenuBar::OnMouseLeave(WPARAM, LPARAM)
{
    m_bMouseTracked = FALSE;
    if (m_pPanel != nullptr) m_pPanel->Highlight(FALSE, CPoint(-1, -1));
    else if (IsRibbonPopupBar()) m_pRibbonBar->HandleMouseMove(0, CPoint(-1, -1));
    return 0;
}

void CKTRibbonPanelMenuBar::OnLButtonDown(UINT flags, CPoint point)
{
    const CWeakWnd self(this);
    CKTBaseRibbonElement* pressed = nullptr;
    if (m_pCategory == nullptr && m_pPanel == nullptr) {
        // The ribbon presses, repeats and runs its own elements.
        if (IsRibbonPopupBar()) m_pRibbonBar->HandleLButtonDown(flags, point);
        return;
    }
    // Tested before the press is passed on. Otherwise the same click that closes the sub-menu
    // would also reach its opener and could open it again.
    if (CKTBaseRibbonElement* opener = HitTest(point);
        opener != nullptr && opener->GetPopupMenu() != nullptr && ClosesSubMenuOnOpenerClick(*this)) {
        opener->ClosePopupMenu();
        return;
    }
    if (m_pCategory != nullptr) {
        pressed = m_pCategory->OnLButtonDown(point);
    } else {
        if (m_pPanel == nullptr) return;
        // A press counts as a real movement, so the small-move filter ends here. The highlight is
        // then set at once, as earlier moves may have been ignored.
        m_ptLastCursor = CPoint(-1, -1);
        m_pPanel->Highlight(TRUE, point);
        pressed = m_pPanel->OnLButtonDown(point);
    }
    // The click may have closed the popup.
    if (pressed == nullptr || !self) return;
    // The element may change this default period when asked. Answering FALSE means that it does
    // not repeat while held down.
    int period = kAutoRepeatPeriod;
    if (!pressed->QueryAutoRepeat(period)) return;
    m_pAutoRepeat = pressed;
    SetTimer(kAutoRepeatTimer, UINT(period), nullptr);
}

// Auto-repeat stops before anything else, whichever kind of content the bar shows, so that no
// repeat follows the release.
void CKTRibbonPanelMenuBar::OnLButtonUp(UINT flags, CPoint point)
{
    KillTimer(kAutoRepeatTimer);
    m_pAutoRepeat = nullptr;
    if (m_pCategory == nullptr && m_pPanel == nullptr) {
        if (IsRibbonPopupBar()) m_pRibbonBar->HandleLButtonUp(flags, point);
        return;
    }
    if (m_pCategory != nullptr) {
        m_pCategory->OnLButtonUp(point);
        return;
    }
    if (m_pPanel == nullptr) return;
    const CWeakWnd self(this);
    m_pPanel->OnLButtonUp(point);
    // The command may have closed the chain: the popup goes after this message, so the bar is still here.
    if (self.IsAlive() && m_pPanel != nullptr) m_pPanel->Highlight(TRUE, point);
}

// ---- commands and keys ----

void CKTRibbonPanelMenuBar::OnClickElement(CKTBaseRibbonElement* element, CPoint point)
{
    // Decides what a click does. A gallery may take clicks on its sub-items first, a button with
    // just a menu opens it, other buttons run through their own OnClick, and the remaining
    // elements execute their command here.
    if (element == nullptr) return;
    element->m_bIsHighlighted = element->m_bIsPressed = FALSE;
    element->Redraw();
    // The gallery the drop-down shows sees the clicks on its sub-items first.
    CKTRibbonPaletteButton* gallery = m_pPanel != nullptr ? m_pPanel->GetOwnerElement() : nullptr;
    if (gallery != nullptr && dynamic_cast<CKTRibbonPaletteIcon*>(element) == nullptr &&
        gallery->OnClickSubItem(element))
        return;
    if (auto* button = dynamic_cast<CKTRibbonButton*>(element)) {
        // Such a button has no command part of its own to run, so the click opens its menu and
        // nothing closes.
        if (button->HasMenu() && !button->HasParts()) {
            button->ShowPopupMenu();
            return;
        }
        // The button runs its command from its own click; the command may close this bar.
        const HWND self = GetSafeHwnd();
        // Clicks can nest, so the outer one is kept and put back afterwards. The window handle was
        // saved beforehand because the command may destroy this bar; in that case no member may be
        // touched any more.
        CKTBaseRibbonElement* outer = m_pRunningClick;
        m_pRunningClick = button;
        // A point with both coordinates negative means that there was no mouse position, and the
        // element's top left corner is used instead.
        button->OnClick(point.x < 0 && point.y < 0 ? element->GetRect().TopLeft() : point);
        if (self == nullptr || ::IsWindow(self)) m_pRunningClick = outer;
        return;
    }
    // The popup closes just if the command ran. An element that keeps its parent popup open
    // prevents that, unless it has m_bHighlightWords set.
    if (element->ExecuteCommand(TRUE) && (!element->KeepsParentPopupOpen() || element->m_bHighlightWords))
        element->ClosePopupAfterCommand(FALSE);
}

void CKTRibbonPanelMenuBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CKTPopupMenuBar::OnUpdateCmdUI(target, disableIfNoHandler);
    // A bar that is hidden or without a window skips the work, and so does one showing the ribbon
    // itself, which has no copies to update.
    if (GetSafeHwnd() == nullptr || !IsWindowVisible() || (m_pCategory == nullptr && m_pPanel == nullptr)) return;
    // The commands go where the bar's own buttons send theirs.
    CWnd* commands = GetCommandTarget();
    // A command target that is not a frame cannot be used here, so the frame passed in takes its
    // place.
    CFrameWnd* frame = commands != nullptr && commands->IsFrameWnd() ? static_cast<CFrameWnd*>(commands) : target;
    if (frame == nullptr) return;
    CKTRibbonCmdUI cmdUI;
    if (m_pCategory != nullptr) {
        m_pCategory->OnUpdateCmdUI(&cmdUI, frame, disableIfNoHandler);
        return;
    }
    for (int i = 0; i < m_pPanel->GetElementCount(); ++i)
        m_pPanel->GetElement(i)->OnUpdateCmdUI(&cmdUI, frame, disableIfNoHandler);
}

// Forgets the pending closing and repaints the opener. It may be called by a sub-menu's bar as
// well, so it tests for the window before touching timer or screen.
void CKTRibbonPanelMenuBar::CancelSubMenuClose()
{
    if (GetSafeHwnd() != nullptr) KillTimer(kCloseTimer);
    CKTBaseRibbonElement* kept = m_pPendingClose;
    m_pPendingClose = nullptr;
    if (kept != nullptr && GetSafeHwnd() != nullptr) InvalidateRect(kept->GetRect());
}

// Stops a sub-menu that is waiting to open; one already open is left alone.
void CKTRibbonPanelMenuBar::CancelPendingSubMenu()
{
    if (m_pPendingOpen == nullptr) return;
    if (GetSafeHwnd() != nullptr) KillTimer(kOpenTimer);
    m_pPendingOpen = nullptr;
}

// TRUE means the key is used up. On FALSE the popup's OnKeyDown goes on with its own handling,
// which for Escape, Left and Right may close this menu or return to its parent.
BOOL CKTRibbonPanelMenuBar::ProcessKey(UINT key)
{
    // Shift+F10 and the menu key: the context menu at the focused element.
    if (key == VK_APPS || (key == VK_F10 && ::GetKeyState(VK_SHIFT) < 0)) {
        // The point -1, -1 tells OnContextMenu that the request came from the keyboard. The method
        // returns right after it, since the menu's command may have closed this bar.
        SendMessage(WM_CONTEXTMENU, WPARAM(GetSafeHwnd()), MAKELPARAM(-1, -1));
        return TRUE;
    }
    // The ribbon's key tips take the key first; over the whole ribbon's
    // popup they also pass the navigation keys on, key tips shown or not.
    CKTRibbonBar* ribbon = GetParentRibbonBar();
    if (ribbon != nullptr && ribbon->OnKeyTipChar(key)) return TRUE;
    if (m_pCategory != nullptr) {
        // With an element focused, Right is left to the popup. Tab is left to it too unless the
        // element closes its popup on Tab; then that popup is closed first and the category
        // handles the key below.
        if (CKTBaseRibbonElement* focused = m_pCategory->GetFocused()) {
            if (key == VK_RIGHT) return FALSE;
            if (key == VK_TAB) {
                if (!focused->ClosesPopupOnTab()) return FALSE;
                focused->ClosePopupMenu();
            }
        }
        // This object lives until the method returns and so covers the whole OnKey call, including
        // a menu opened by it.
        KTMenuAnimationOff still;
        return m_pCategory->OnKey(key);
    }
    if (m_pPanel != nullptr) {
        KTMenuAnimationOff still;
        return m_pPanel->OnKey(key);
    }
    return FALSE;
}

// ---- accessibility ----

CKTRibbonElementArray CKTRibbonPanelMenuBar::AccChildren() const
{
    // The order of this list defines the child ids, which are index plus one. It is built anew on
    // each call, so an id holds just until elements appear or disappear.
    CKTRibbonElementArray children;
    if (m_pCategory != nullptr) {
        for (int i = 0; i < m_pCategory->GetPanelCount(); ++i) m_pCategory->GetPanel(i)->CollectVisible(children);
    } else if (m_pPanel != nullptr) {
        m_pPanel->CollectVisible(children);
    } else if (IsRibbonPopupBar()) {
        // The whole ribbon: the elements its keyboard visits.
        m_pRibbonBar->GetVisibleElements(children);
    }
    return children;
}

// Replaces the stored data with that of one child. Ids outside 1 to the number of children give
// FALSE and leave the old data in place; that includes 0, the bar itself.
BOOL CKTRibbonPanelMenuBar::FillAccessibleData(LPARAM child)
{
    const CKTRibbonElementArray children = AccChildren();
    if (child < 1 || child > LPARAM(children.size())) return FALSE;
    m_AccData.Clear();
    children[size_t(child - 1)]->FillAccessibilityData(this, m_AccData);
    return TRUE;
}

// Takes screen coordinates. A point over no element, or over one missing from the list, is
// answered with the bar itself, and the call still succeeds.
HRESULT CKTRibbonPanelMenuBar::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    CPoint point{int(left), int(top)};
    ScreenToClient(&point);
    const CKTRibbonElementArray children = AccChildren();
    CKTBaseRibbonElement* hit = HitTest(point);
    const auto at = std::find(children.begin(), children.end(), hit);
    child->vt = VT_I4;
    child->lVal = hit != nullptr && at != children.end() ? LONG(at - children.begin()) + 1 : CHILDID_SELF;
    if (child->lVal != CHILDID_SELF) FillAccessibleData(child->lVal);
    return S_OK;
}

HRESULT CKTRibbonPanelMenuBar::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    // The bar itself has no default action, which is reported as S_FALSE and not as an error. Ids
    // beyond the list are refused below.
    if (id == CHILDID_SELF) return S_FALSE;
    const CKTRibbonElementArray children = AccChildren();
    if (id < 1 || id > LONG(children.size())) return E_INVALIDARG;
    children[size_t(id - 1)]->DoDefaultAction();
    return S_OK;
}

// ---- the popup --------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKTRibbonPanelMenu, CKTPopupMenu)

BEGIN_MESSAGE_MAP(CKTRibbonPanelMenu, CKTPopupMenu)
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CKTRibbonPanelMenu::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Ctrl+F1 in a minimised ribbon's category popup shows the ribbon expanded again.
    CKTRibbonBar* ribbon = m_wndRibbonBar.GetParentRibbonBar();
    if (key == VK_F1 && ::GetKeyState(VK_CONTROL) < 0 && m_wndRibbonBar.GetCategory() != nullptr &&
        ribbon != nullptr && ribbon->IsMinimized() && ribbon->GetActiveCategory() != nullptr &&
        !ribbon->IsCaptionBarMode()) {
        // Posted, not sent, so this popup is still there while the ribbon changes its state below.
        PostMessage(WM_CLOSE);
        ribbon->ToggleMinimizeState();
        return;
    }
    // The key may close the popup and delete this object. The handle is kept in a local so the
    // test after ProcessKey does not have to read a member.
    const HWND window = GetSafeHwnd();
    if (m_wndRibbonBar.ProcessKey(key) || !::IsWindow(window)) return;
    // Escape and the sideways keys close this menu or go to the menu that opened it;
    // the others were the bar's to take.
    if (key == VK_ESCAPE || key == VK_LEFT || key == VK_RIGHT)
        CKTPopupMenu::OnKeyDown(key, repeat, flags);
    else
        CMiniFrameWnd::OnKeyDown(key, repeat, flags);
}

// The base class receives a reference to a member that is constructed after it. The base
// constructor may therefore keep the reference but must not use the bar yet. The same holds for
// the other constructors.
CKTRibbonPanelMenu::CKTRibbonPanelMenu(CKTRibbonBar* ribbon, const CKTRibbonElementArray& elements, int menuMode,
                                       BOOL copyTooltipAsText, BOOL simplified)
    : CKTPopupMenu(m_wndRibbonBar), m_wndRibbonBar(ribbon, elements, menuMode, copyTooltipAsText, simplified)
{
}

CKTRibbonPanelMenu::CKTRibbonPanelMenu(CKTRibbonPanel* panel) : CKTPopupMenu(m_wndRibbonBar), m_wndRibbonBar(panel)
{
}

CKTRibbonPanelMenu::CKTRibbonPanelMenu(CKTRibbonBar* ribbon) : CKTPopupMenu(m_wndRibbonBar), m_wndRibbonBar(ribbon)
{
    OpenWithoutAnimation();
}

void CKTRibbonPanelMenu::OpenWithoutAnimation()
{
    // A category or the whole ribbon shows at once in its place, as it stands on the bar.
    m_bDisableAnimation = TRUE;
    m_bAnimationIsDone = TRUE;
}

// The whole ribbon is shown without a border, so the popup is no larger than the ribbon it stands
// for.
int CKTRibbonPanelMenu::GetBorderSize() const
{
    if (m_wndRibbonBar.IsRibbonPopupBar()) return 0;
    return CKTVisualManager::Current()->GetRibbonPopupBorderSize(const_cast<CKTRibbonPanelMenu*>(this));
}

// Rows of a panel scroll by element, and RepositionMenu has noted whether some lie below the
// bottom. Galleries, and bars without a panel, use the ordinary menu's answer.
BOOL CKTRibbonPanelMenu::IsScrollDnAvailable() const
{
    const CKTRibbonPanel* panel = m_wndRibbonBar.GetPanel();
    if (panel == nullptr || m_wndRibbonBar.IsGalleryMenu()) return CKTPopupMenu::IsScrollDnAvailable();
    return panel->CanScrollDown();
}

CKTRibbonPanelMenu::CKTRibbonPanelMenu(CKTRibbonPaletteButton* gallery, const CKTRibbonElementArray& items)
    : CKTPopupMenu(m_wndRibbonBar), m_wndRibbonBar(gallery, items)
{
    m_bScrollable = TRUE;
    // A drop-down of its own size may be resized down to that size (by its height only when the gallery says so).
    CKTRibbonPanel* panel = m_wndRibbonBar.GetPanel();
    if (gallery == nullptr || panel == nullptr || !gallery->HasOwnPopupSize()) return;
    const CSize size = panel->GetGallerySize();
    if (size.cx <= 0 || size.cy <= 0) return;
    // The gallery's size is that of the content, while the limits apply to the window, so both
    // borders are added: 200 by 150 with a border of 1 gives 202 by 152.
    const int borders = 2 * GetBorderSize();
    if (gallery->IsVerticalResizeOnly())
        SetVerticalResizable(size.cy + borders + GripperHeight());  // the gallery stays whole above the gripper
    else
        SetResizable(CSize(size.cx + borders, size.cy + borders));
}

CKTRibbonPanelMenu::CKTRibbonPanelMenu(CKTRibbonCategory* category, CSize size)
    : CKTPopupMenu(m_wndRibbonBar), m_wndRibbonBar(category, size)
{
    OpenWithoutAnimation();
}

// Covers a popup that goes without its OnDestroy having run, as when creation fails. The opener is
// reset just if it still names this popup, since it may have opened another in the meantime.
CKTRibbonPanelMenu::~CKTRibbonPanelMenu()
{
    if (m_pParentElement != nullptr && m_pParentElement->GetPopupMenu() == this) m_pParentElement->SetDroppedDownMenu(nullptr);
}

// Null when the opener is not in another popup, for example on the ribbon itself, or when that
// popup's bar has already lost its window.
CKTRibbonPanelMenu* CKTRibbonPanelMenu::GetParentPanelMenu() const
{
    CKTRibbonPanelMenuBar* bar = m_pParentElement != nullptr ? m_pParentElement->GetParentMenuBar() : nullptr;
    return bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar->GetPanelMenu() : nullptr;
}

// Asked by a sub-menu as it is destroyed: TRUE makes this popup close after it. The application
// menu's panel does so whatever closed the sub-menu.
BOOL CKTRibbonPanelMenu::ClosesWithSubMenu() const
{
    const CKTRibbonPanel* panel = m_wndRibbonBar.GetPanel();
    return m_bCommandRanInSubMenu || (panel != nullptr && panel->IsMainPanel());
}

BOOL CKTRibbonPanelMenu::UsesShadowWindow() const
{
    return m_pParentElement != nullptr || CKTPopupMenu::UsesShadowWindow();
}

BOOL CKTRibbonPanelMenu::OnDrawMenuImage(CDC* dc, const CKTToolbarMenuButton& button, const CRect& rect)
{
    CKTRibbonBar* ribbon = m_wndRibbonBar.GetParentRibbonBar();
    return ribbon != nullptr && ribbon->DrawCommandImageForMenu(dc, button.m_nID, button.m_nStyle, rect);
}

// Updates the panel's elements right away instead of waiting for the bar's next update. The target
// is the command window if it is a frame, otherwise the popup's own frame; with neither, nothing
// is done.
void CKTRibbonPanelMenu::UpdateCommandUI()
{
    CKTRibbonPanel* panel = m_wndRibbonBar.GetPanel();
    if (panel == nullptr || m_wndRibbonBar.GetSafeHwnd() == nullptr) return;
    CWnd* commands = m_wndRibbonBar.GetCommandTarget();
    CFrameWnd* target = commands != nullptr && commands->IsFrameWnd() ? static_cast<CFrameWnd*>(commands) : nullptr;
    if (target == nullptr) target = NotifyFrame();
    if (target == nullptr) return;
    CKTRibbonCmdUI cmdUI;
    for (int i = 0; i < panel->GetElementCount(); ++i) panel->GetElement(i)->OnUpdateCmdUI(&cmdUI, target, FALSE);
}

BOOL CKTRibbonPanelMenu::PreTranslateMessage(MSG* msg)
{
    const BOOL mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
    // When another popup, such as a sub-menu, is the active one, mouse messages for this bar
    // bypass the menu handling and go straight to the bar. That lets it follow the pointer and
    // close the sub-menu. TRUE keeps the message from being dispatched twice.
    if (mouse && msg->hwnd == m_wndRibbonBar.GetSafeHwnd() && CKTPopupMenu::GetActiveMenu() != this) {
        ::DispatchMessage(msg);
        return TRUE;
    }
    return CKTPopupMenu::PreTranslateMessage(msg);
}

void CKTRibbonPanelMenu::OnDestroy()
{
    // A minimised ribbon's category closed by Esc hands the keys back to the main window.
    if (m_wndRibbonBar.GetCategory() != nullptr && IsClosedByEscape()) {
        CWnd* main = AfxGetMainWnd();
        if (main == nullptr || main->GetSafeHwnd() == nullptr) main = m_wndRibbonBar.GetParentFrame();
        if (main != nullptr && main->GetSafeHwnd() != nullptr) main->SetFocus();
    }
    // Looked up before m_pParentElement is cleared, since the parent is found through it.
    CKTRibbonPanelMenu* parent = GetParentPanelMenu();
    // The opener must stop pointing at this popup before the object goes, but a newer popup it may
    // have opened is left alone.
    if (m_pParentElement != nullptr && m_pParentElement->GetPopupMenu() == this) m_pParentElement->SetDroppedDownMenu(nullptr);
    m_pParentElement = nullptr;
    CKTPopupMenu::OnDestroy();
    // A command chosen anywhere in the chain closes it up to the first popup.
    if (parent != nullptr && parent->ClosesWithSubMenu() && parent->GetSafeHwnd() != nullptr)
        parent->PostMessage(WM_CLOSE);
}

void CKTRibbonPanelMenu::PostNcDestroy() { CKTPopupMenu::PostNcDestroy(); }
