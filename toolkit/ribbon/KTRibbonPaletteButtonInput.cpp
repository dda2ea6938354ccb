// The gallery's interactive side: the drop-down, clicks on icons, the
// selection shared by every gallery of a command id, item check boxes, the
// command sent, key tips, accessibility and copying.
#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonStrings.h"
#include "toolkit/core/KTToolkitString.h"

namespace {

// Columns of a small-icon drop-down that the description gives none.
constexpr int kSmallPopupColumns = 10, kMinPopupColumns = 4;

// The other galleries of the bar with the same element id.
std::vector<CKTRibbonPaletteButton*> SameIdGalleries(CKTRibbonPaletteButton& gallery)
{
    std::vector<CKTRibbonPaletteButton*> found;
    CKTRibbonBar* bar = gallery.GetOwnerRibbonBar();
    // Id 0 stands for no command, so such galleries are not linked to one another.
    if (bar == nullptr || gallery.GetID() == 0) return found;
    CKTRibbonElementArray elements;
    bar->GetElementsByID(gallery.GetID(), elements);
    for (CKTBaseRibbonElement* element : elements) {
        auto* other = dynamic_cast<CKTRibbonPaletteButton*>(element);
        // The gallery itself is left out, because callers have already changed their own state.
        if (other != nullptr && other != &gallery) found.push_back(other);
    }
    return found;
}

}  // namespace

// The palette id wins over the command id, so galleries with one command but different palette ids
// remember their choices apart. With palette id 0 and command id 120 the key is 120; with both 0
// nothing is remembered.
UINT CKTRibbonPaletteButton::SelectionKey() const { return m_nPaletteID != 0 ? m_nPaletteID : m_nID; }

// Gives -1 for an id without an entry. The argument is matched against SelectionKey() values, so a
// gallery with a palette id is found under that id and not under its command id.
int CKTRibbonPaletteButton::GetLastSelection(UINT commandId)
{
    const auto found = PaletteSelectionMap().find(commandId);
    return found != PaletteSelectionMap().end() ? found->second : -1;
}

void CKTRibbonPaletteButton::RememberSelection(int index) const
{
    // A gallery without a command keeps its choice to itself.
    if (SelectionKey() != 0) PaletteSelectionMap()[SelectionKey()] = index;
}

void CKTRibbonPaletteButton::RedrawWithHost()
{
    // RDW_UPDATENOW paints the host before the call returns, so state and icon rectangles have to
    // be up to date by now.
    Redraw();
    if (CWnd* host = m_pHostWnd; host != nullptr && host->GetSafeHwnd() != nullptr)
        host->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- the drop-down ------------------------------------------------------------------------------------------

CPoint CKTRibbonPaletteButton::PopupAnchor(const CRect& screen, BOOL rightToLeft) const
{
    // An inline gallery is covered by its drop-down, which starts 3 pixels below the gallery's top
    // edge.
    if (!IsButtonLook()) return CPoint(rightToLeft ? screen.right : screen.left, screen.top + 3);
    // Here the popup opens beside the button, level with its top, and changes sides for
    // right-to-left.
    if (m_bOnMenuModePanel) return CPoint(rightToLeft ? screen.left : screen.right, screen.top);
    return CPoint(rightToLeft ? screen.right : screen.left, screen.bottom);
}

int CKTRibbonPaletteButton::PopupWidth(CWnd* measureWindow, const CKTBaseRibbonElement* owning)
{
    if (m_bMenuListMode) {
        CKTClientDC dc(measureWindow);
        // Rows measure their text on this dc, so the font has to be selected before the loop.
        CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(measureWindow->GetSafeHwnd()));
        int widest = 0;
        for (CKTBaseRibbonElement* element : m_elements) widest = std::max(widest, int(element->GetRegularSize(&dc).cx));
        dc.SelectObject(old);
        // Room for a vertical scroll bar is added to the widest row. Under a control the list is
        // at least as wide as the control: a row of 90 plus a bar of 17 gives 107, raised to 150
        // when the control is 150 wide.
        int width = widest + globalUtils.GetSystemMetricsForWindow(measureWindow->GetSafeHwnd(), SM_CXVSCROLL);
        if (m_pHostWnd != nullptr && m_pHostWnd->GetSafeHwnd() != nullptr) {
            CRect client;
            m_pHostWnd->GetClientRect(&client);
            width = std::max(width, int(client.Width()));
        }
        return width;
    }
    int columns = m_nPopupColumns;
    if (columns <= 0) {
        // Used in the last branch alone: a button asks for the minimum of 4, an inline gallery for
        // its panel columns. 7 panel columns give 7, while 2 are raised to 4.
        const int o = owning == this ? kMinPopupColumns : m_nPanelColumns;
        if (m_bSmallIcons && !m_bSimplifiedMode)
            columns = m_nInitialColumns > 0 ? m_nInitialColumns : kSmallPopupColumns;
        else
            columns = std::max(o, kMinPopupColumns);
    }
    // Each cell is the image plus a margin on both sides: 16 pixel images with a margin of 3 in 10
    // columns come to (16 + 6) * 10 = 220.
    return (int(GetItemImageSize().cx) + 2 * ItemMargin()) * columns;
}

CKTRibbonBar* CKTRibbonPaletteButton::GetRibbonBar() const
{
    // The second choice is filled in by ShowPopupMenu for a gallery hosted by a control, so before
    // that the result may be null.
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    return bar != nullptr ? bar : m_pMainRibbonBar;
}

namespace {

// The ribbon bar of the application's main frame; null without one.
CKTRibbonBar* MainWindowRibbonBar()
{
    CWnd* main = AfxGetMainWnd();
    // A null main window fails both casts, since dynamic_cast of null yields null, and ends at the
    // last line.
    if (auto* frame = dynamic_cast<CKTFrameWnd*>(main)) return frame->GetRibbonBar();
    if (auto* frame = dynamic_cast<CKTMDIFrameWnd*>(main)) return frame->GetRibbonBar();
    return nullptr;
}

}  // namespace

// Returns 1 once the popup window exists and 0 when nothing was opened. The icons are made and the
// remembered selection applied before the popup's elements are collected, so that the popup starts
// from the current choice.
LRESULT CKTRibbonPaletteButton::ShowPopupMenu()
{
    // A gallery hosted by a control opens only with a ribbon bar to belong to.
    if (m_pHostWnd != nullptr && GetRibbonBar() == nullptr) {
        m_pMainRibbonBar = MainWindowRibbonBar();
        if (m_pMainRibbonBar == nullptr) return 0;
    }
    CWnd* host = m_pHostWnd != nullptr ? m_pHostWnd : GetHostWindow();
    CWnd* owner = GetOwnerWindow();
    // The host gives the position and the measuring dc, the owner the direction and the parent
    // window, so both need live windows.
    if (host == nullptr || host->GetSafeHwnd() == nullptr || owner == nullptr || owner->GetSafeHwnd() == nullptr)
        return 0;
    CKTBaseRibbonElement::ShowPopupMenu();
    const BOOL rightToLeft = (owner->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (m_elements.empty()) CreateIcons();
    const int last = GetLastSelection(SelectionKey());
    // Another gallery with the same key may have changed the choice since. It is not passed on, as
    // it came from the shared map.
    if (SelectionKey() != 0 && last >= 0) SelectItem(last, FALSE, FALSE);
    // An inline gallery hangs the popup on its last icon, which is where GetDroppedDown looks for
    // it.
    CKTBaseRibbonElement* owning = IsButtonLook() ? static_cast<CKTBaseRibbonElement*>(this) : GetLastIcon();
    if (owning == nullptr) return 0;

    CKTRibbonElementArray items;
    CollectPopupElements(items);
    auto* popup = new CKTRibbonPanelMenu(this, items);
    popup->SetParentRibbonElement(owning);
    CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
    bar.m_bSubItemsMenu = TRUE;

    CRect screen = GetElementRect();
    host->ClientToScreen(&screen);
    const CPoint at = PopupAnchor(screen, rightToLeft);
    bar.SetMinWidth(CSize(PopupWidth(host, owning), 0));
    CWnd* parent = owner->GetTopLevelParent();
    // Until CreatePopup succeeds the popup belongs to this method, so failure deletes it. The
    // owning element is given the popup only afterwards and so never keeps a pointer to a deleted
    // one.
    if (parent == nullptr || !popup->CreatePopup(parent, at.x, at.y, nullptr)) {
        delete popup;
        return 0;
    }
    owning->SetDroppedDownMenu(popup);
    m_bPopupNotified = FALSE;
    if (popup->IsShowAllItems()) popup->ShowAllItems();
    return 1;
}

CRect CKTRibbonPaletteButton::GetElementRect() const
{
    // The result is in the host's client coordinates; ShowPopupMenu converts it to screen
    // coordinates.
    if (m_pHostWnd == nullptr || m_pHostWnd->GetSafeHwnd() == nullptr) return m_rect;
    CRect client;
    m_pHostWnd->GetClientRect(&client);
    return client;
}

CWnd* CKTRibbonPaletteButton::GetHostWnd() const { return m_pHostWnd; }

// ---- clicks and selection ----------------------------------------------------------------------------------

CKTBaseRibbonElement* CKTRibbonPaletteButton::HitTest(CPoint point)
{
    // A button is a single target, so the point is not tested and a disabled button is still
    // returned. Inline, PtInRect is false for an empty rectangle, which keeps icons that are out
    // of view from being hit.
    if (IsButtonLook()) return this;
    if (IsDisabled()) return nullptr;
    for (CKTBaseRibbonElement* element : m_elements)
        if (element->GetRect().PtInRect(point)) return element;
    return nullptr;
}

// Sending the command is left to CKTRibbonPaletteIcon::OnClick. The icon is compared by pointer
// with the gallery's own elements, so a popup's copy has to be replaced by its original first.
void CKTRibbonPaletteButton::OnClickIcon(CKTRibbonPaletteIcon* clicked)
{
    if (clicked == nullptr) return;
    switch (clicked->GetIndex()) {
    // The icon opens the drop-down itself on button down, so the click has nothing left to do.
    case CKTRibbonPaletteIcon::kMenuIndex: return;
    case CKTRibbonPaletteIcon::kScrollDownIndex:
    case CKTRibbonPaletteIcon::kScrollUpIndex: {
        const BOOL down = clicked->GetIndex() == CKTRibbonPaletteIcon::kScrollDownIndex;
        // The row stays between 0 and m_nLastScrollRow, so a click at either end leaves it where
        // it is.
        m_nScrollRow = down ? std::min(m_nScrollRow + 1, m_nLastScrollRow) : std::max(m_nScrollRow - 1, 0);
        RepositionIcons();
        Redraw();
        return;
    }
    default: break;
    }
    // Position among the item icons only; navigation icons are skipped without counting. The loop
    // runs to the end because it also clears the mark on the other items.
    int count = 0;
    for (CKTBaseRibbonElement* element : m_elements) {
        auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element);
        if (icon == nullptr || icon->IsNavigation()) continue;
        icon->m_bIsChecked = FALSE;
        if (icon == clicked) {
            if (m_bShowSelectedImage) DropSelectedIcon();
            m_nSelected = count;
            icon->m_bIsChecked = TRUE;
            // An empty rectangle means the item is not in view. Item 13 in 5 columns lies in row
            // 13 / 5 = 2, limited to the last row that can be scrolled to.
            if (icon->GetRect().IsRectEmpty() && m_nColumns > 0) {
                m_nScrollRow = std::min(count / m_nColumns, m_nLastScrollRow);
                RepositionIcons();
            }
            if (m_bShowSelectedImage) {
                if (m_bShowSelectedText) TakeItemTexts(icon);
                // The last FALSE keeps the others from passing the choice on, which would come
                // back here without end.
                for (CKTRibbonPaletteButton* other : SameIdGalleries(*this)) other->SelectItem(count, FALSE, FALSE);
            }
        }
        ++count;
    }
    Redraw();
    RememberSelection(clicked->GetIndex());
    RedrawWithHost();
}

void CKTRibbonPaletteButton::TakeItemTexts(const CKTRibbonPaletteIcon* icon)
{
    SetToolTipText(GetItemToolTip(icon));
    SetDescription(GetItemDescription(icon));
}

// Selects without sending a command. An index outside the items, such as -1, unchecks all of them
// and is still stored, here and in the shared map.
void CKTRibbonPaletteButton::SelectItem(int index, BOOL scrollIntoView, BOOL applyToSameId)
{
    if (m_bShowSelectedImage) DropSelectedIcon();
    m_nSelected = index;
    const std::vector<CKTRibbonPaletteIcon*> items = GetItemIcons();
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->m_bIsChecked = int(i) == index;
        if (int(i) == index && m_bShowSelectedText) TakeItemTexts(items[i]);
    }
    // FALSE leaves the painting to RedrawWithHost below.
    if (scrollIntoView) ScrollToItem(index, FALSE);
    RememberSelection(index);
    RedrawWithHost();
    if (!applyToSameId) return;
    for (CKTRibbonPaletteButton* other : SameIdGalleries(*this)) other->SelectItem(index, scrollIntoView, FALSE);
}

void CKTRibbonPaletteButton::ScrollToItem(int position, BOOL redraw)
{
    CKTRibbonPaletteIcon* icon = nullptr;
    for (CKTBaseRibbonElement* element : m_elements) {
        auto* candidate = dynamic_cast<CKTRibbonPaletteIcon*>(element);
        if (candidate != nullptr && candidate->GetIndex() == position) icon = candidate;
    }
    // Leaves an item that is already in view where it is, and keeps a column count of 0 from
    // reaching the division below.
    if (icon == nullptr || !icon->GetRect().IsRectEmpty() || m_nColumns <= 0) return;
    // Position 17 in 5 columns asks for row 3; with m_nLastScrollRow at 2 the result is 2.
    const int row = std::min(position / m_nColumns, m_nLastScrollRow);
    if (row == m_nScrollRow) return;
    m_nScrollRow = row;
    RepositionIcons();
    if (redraw) RedrawWithHost();
}

void CKTRibbonPaletteButton::SetItemCheckState(int item, BOOL checked)
{
    if (CKTRibbonPaletteIcon* icon = GetItemIcon(item)) icon->SetCheckState(checked, FALSE);
    RedrawWithHost();
}

void CKTRibbonPaletteButton::PropagateCheckState(int item, BOOL checked)
{
    // Ends the round trip: a sibling's SetItemCheckState reaches its icon's SetCheckState, which
    // calls this method on the sibling, whose flag is set by then. Without the flag two galleries
    // would update each other endlessly.
    if (m_bUpdatingChecks) return;
    for (CKTRibbonPaletteButton* other : SameIdGalleries(*this)) {
        other->m_bUpdatingChecks = TRUE;
        other->SetItemCheckState(item, checked);
        other->m_bUpdatingChecks = FALSE;
    }
}

void CKTRibbonPaletteButton::SetNotifyPaletteID(BOOL on)
{
    m_bNotifyPaletteID = on;
    if (auto* original = dynamic_cast<CKTRibbonPaletteButton*>(GetOriginal())) original->m_bNotifyPaletteID = on;
}

// Reading has a side effect: the mark set by SetNotifyPaletteID is cleared, so a second call gives
// the command id. Only this object's mark is cleared, not its original's.
UINT CKTRibbonPaletteButton::GetNotifyID()
{
    if (m_bNotifyPaletteID) {
        m_bNotifyPaletteID = FALSE;
        return m_nPaletteID;
    }
    return m_nID;
}

BOOL CKTRibbonPaletteButton::ExecuteCommand(BOOL post)
{
    // Read once and kept, because a second call could give another id.
    const UINT id = GetNotifyID();
    // A copy, or a command under the plain id, takes the button's usual route; only an original
    // sending its palette id goes on.
    if (GetOriginal() != nullptr || id == m_nID) return CKTRibbonButton::ExecuteCommand(post);
    CWnd* target = GetCommandTarget();
    if (!IsCommand(id) || target == nullptr || target->GetSafeHwnd() == nullptr) return FALSE;
    m_bIsPressed = m_bIsHighlighted = m_bIsFocused = FALSE;
    if (post)
        target->PostMessage(WM_COMMAND, id, 0);
    else
        target->SendMessage(WM_COMMAND, id, 0);
    // TRUE says that the message was handed over, not that a handler took it.
    return TRUE;
}

BOOL CKTRibbonPaletteButton::OnKeyTip(BOOL) { return CKTRibbonButton::OnKeyTip(TRUE); }

CRect CKTRibbonPaletteButton::GetKeyTipRect(CDC* dc, BOOL forMenu)
{
    if (IsButtonLook()) return CKTRibbonButton::GetKeyTipRect(dc, forMenu);
    const CSize size = GetKeyTipSize(dc);
    if (KTIsEmptySize(size) || m_rect.IsRectEmpty()) return CRect();
    // By default the tip is centred on the bottom right corner: a corner at (200, 60) and a 20 by
    // 16 tip give (190, 52).
    CPoint at(m_rect.right - size.cx / 2, m_rect.bottom - size.cy / 2);
    const auto* menu = dynamic_cast<const CKTRibbonPaletteIcon*>(GetLastIcon());
    if (menu != nullptr && menu->GetIndex() == CKTRibbonPaletteIcon::kMenuIndex && !menu->GetRect().IsRectEmpty())
        at = CPoint(menu->GetRect().CenterPoint().x, menu->GetRect().bottom - 3);
    return CRect(at, size);
}

void CKTRibbonPaletteButton::CollectVisible(CKTRibbonElementArray& out)
{
    if (!IsButtonLook())
        for (CKTBaseRibbonElement* element : m_elements) element->CollectVisible(out);
    CKTRibbonButton::CollectVisible(out);
}

void CKTRibbonPaletteButton::OnEnableChanged(BOOL enabled)
{
    // Each icon holds its own disabled flag, so the gallery's state has to be copied to them.
    for (CKTBaseRibbonElement* element : m_elements) element->m_bIsDisabled = !enabled;
}

CKTBaseRibbonElement* CKTRibbonPaletteButton::GetHighlighted() const
{
    if (IsButtonLook()) return CKTRibbonButton::GetHighlighted();
    for (CKTBaseRibbonElement* element : m_elements)
        if (CKTBaseRibbonElement* highlighted = element->GetHighlighted()) return highlighted;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonPaletteButton::GetPressed() const
{
    if (IsButtonLook()) return CKTRibbonButton::GetPressed();
    for (CKTBaseRibbonElement* element : m_elements)
        if (CKTBaseRibbonElement* pressed = element->GetPressed()) return pressed;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonPaletteButton::GetDroppedDown() const
{
    const auto* menu = dynamic_cast<const CKTRibbonPaletteIcon*>(GetLastIcon());
    // ShowPopupMenu attached the popup to this icon, so the icon and not the gallery counts as
    // dropped down.
    if (menu != nullptr && menu->GetIndex() == CKTRibbonPaletteIcon::kMenuIndex && menu->IsDroppedDown())
        return GetLastIcon();
    return CKTRibbonButton::GetDroppedDown();
}

void CKTRibbonPaletteButton::OnSetFocus(BOOL on)
{
    auto* menu = dynamic_cast<CKTRibbonPaletteIcon*>(GetLastIcon());
    if (menu == nullptr || menu->GetIndex() != CKTRibbonPaletteIcon::kMenuIndex) return;
    menu->m_bIsFocused = on;
    menu->Redraw();
}

void CKTRibbonPaletteButton::CleanUpSizes()
{
    CKTRibbonButton::CleanUpSizes();
    for (CKTBaseRibbonElement* element : m_elements)
        if (auto* button = dynamic_cast<CKTRibbonButton*>(element)) button->CleanUpSizes();
}

void CKTRibbonPaletteButton::OnRTLChanged(BOOL)
{
    // The new direction is not read; the images are flipped on each call, so this relies on one
    // call for each change of direction.
    for (CKTToolBarImages* images : {&m_images, &m_simplifiedImages, &m_greyImages, &m_greySimplifiedImages})
        images->MirrorAll();
}

// Shown in the backstage view a gallery opens nothing.
BOOL CKTRibbonPaletteButton::HasMenu() const { return m_nItemCount > 0 && !IsInBackstageView(); }

// Unlike HasMenu, this does not depend on the backstage view.
BOOL CKTRibbonPaletteButton::HasSubItems() const { return m_nItemCount > 0; }

// ---- accessibility ---------------------------------------------------------------------------------------

void CKTRibbonPaletteButton::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    data.m_nAccRole = m_bButtonMode ? ROLE_SYSTEM_BUTTONDROPDOWN : ROLE_SYSTEM_BUTTONDROPDOWNGRID;
    if (!m_bButtonMode) return;
    // Any valid selection has a value, the first item too.
    if (const CKTRibbonPaletteIcon* icon = GetItemIcon(m_nSelected)) {
        CString value = icon->GetText();
        // The first text that is not empty wins: the item's text, its label, then its tool tip.
        if (value.IsEmpty()) value = GetItemLabel(icon);
        if (value.IsEmpty()) value = GetItemToolTip(icon);
        data.m_strAccValue = value;
    }
}

// ---- copies ---------------------------------------------------------------------------------------------

void CKTRibbonPaletteButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    const auto* source = dynamic_cast<const CKTRibbonPaletteButton*>(&other);
    if (source == nullptr) return;
    // The old icons go before the fields that describe them are overwritten.
    RemoveAllIcons();
    DropSelectedIcon();
    source->m_images.CopyTo(m_images);
    source->m_simplifiedImages.CopyTo(m_simplifiedImages);
    source->m_greyImages.CopyTo(m_greyImages);
    source->m_greySimplifiedImages.CopyTo(m_greySimplifiedImages);
    m_bSmallIcons = source->m_bSmallIcons;
    m_nSelected = source->m_nSelected;
    m_bOwnPopupSize = source->m_bOwnPopupSize;
    m_bVerticalResizeOnly = source->m_bVerticalResizeOnly;
    m_nPopupColumns = source->m_nPopupColumns;
    m_nPaletteID = source->m_nPaletteID;
    m_bButtonMode = source->m_bButtonMode;
    m_bShowSelectedImage = source->m_bShowSelectedImage;
    m_bShowSelectedText = source->m_bShowSelectedText;
    m_nPanelColumns = source->m_nPanelColumns;
    m_nInitialColumns = source->m_nInitialColumns;
    m_bOwnerDrawn = source->m_bOwnerDrawn;
    m_bFramedItems = source->m_bFramedItems;
    m_nItemCount = source->m_nItemCount;
    m_bGutterImages = source->m_bGutterImages;
    m_bMenuListMode = source->m_bMenuListMode;
    m_bHighlightImageOnly = source->m_bHighlightImageOnly;
    m_bDrawWhenDisabled = source->m_bDrawWhenDisabled;
    m_bItemCheckBoxes = source->m_bItemCheckBoxes;
    m_bCheckBoxOverImage = source->m_bCheckBoxOverImage;
    m_nCheckBoxCorner = source->m_nCheckBoxCorner;
    m_bItemLabels = source->m_bItemLabels;
    m_nLabelPosition = source->m_nLabelPosition;
    m_clrLabel = source->m_clrLabel;
    m_groupNames = source->m_groupNames;
    m_groupStarts = source->m_groupStarts;
    m_itemStrings = source->m_itemStrings;
    m_itemKeys = source->m_itemKeys;
    // Both galleries now point to the same host window; the window itself is not copied.
    m_pHostWnd = source->m_pHostWnd;
    m_bFullWidthIcons = source->m_bFullWidthIcons;
    m_nGroupSpacing = source->m_nGroupSpacing;
    m_szIconArea = source->m_szIconArea;
    m_bInPlace = source->m_bInPlace;
    // This takes no arguments and so works from the members, which is why it follows the
    // assignments.
    CreateIcons();
    // Check states are paired by position, which makes sense only for lists of equal length.
    if (!m_bItemCheckBoxes || m_elements.size() != source->m_elements.size()) return;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        auto* mine = dynamic_cast<CKTRibbonPaletteIcon*>(m_elements[i]);
        const auto* theirs = dynamic_cast<const CKTRibbonPaletteIcon*>(source->m_elements[i]);
        // Written directly, since SetCheckState would also pass the state on to the other
        // galleries.
        if (mine != nullptr && theirs != nullptr) mine->m_bCheckState = theirs->m_bCheckState;
    }
}
