/*
 * Keeps a ribbon's quick access toolbar: copies of ribbon elements in a row, with a customise
 * button as the last item. Commands are set by ID, looked up on the ribbon and copied, and the
 * first list set is remembered as the default. After each layout the commands that got no
 * rectangle go onto the button's overflow list, which decides whether the button opens a popup
 * with copies of them or the customisation menu. That list holds plain pointers to toolbar items,
 * so a removal has to clear them as well. The accessibility methods number the visible items from
 * 1 and share m_AccData.
 */
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"

#include <algorithm>

#include "platform/a11y/Accessible.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonStrings.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonQuickAccessCustomizeButton, CKTRibbonButton)
IMPLEMENT_DYNCREATE(CKTRibbonQuickAccessToolbar, CKTRibbonButtonsGroup)

// ---- default state ----------------------------------------------------------------------------------------------

void CKTRibbonQATDefaultState::AddCommand(UINT id, BOOL visible)
{
    m_ids.push_back(id);
    m_visible.push_back(visible ? 1 : 0);
}

void CKTRibbonQATDefaultState::RemoveAll()
{
    m_ids.clear();
    m_visible.clear();
}

void CKTRibbonQATDefaultState::CopyFrom(const CKTRibbonQATDefaultState& other)
{
    if (&other == this) return;
    m_ids = other.m_ids;
    m_visible = other.m_visible;
}

// ---- customise button -------------------------------------------------------------------------------------------

CKTRibbonQuickAccessCustomizeButton::CKTRibbonQuickAccessCustomizeButton()
    : m_strMoreButtons(KTLoadToolkitString(ktribbon_strings::kMoreButtons))
{
    // The button sets its own placement because the toolbar's GetRegularSize assigns one to the
    // commands and leaves this button out.
    m_nPlacement = 1;
}

CString CKTRibbonQuickAccessCustomizeButton::GetToolTipText() const
{
    // No tip shows while the menu is open. With commands in the overflow the tip speaks of more
    // buttons, otherwise it is the customise text.
    if (IsDroppedDown()) return CString();
    if (!m_hiddenElements.empty()) return m_strMoreButtons;
    return m_strToolTip;
}

CSize CKTRibbonQuickAccessCustomizeButton::GetImageSize(BOOL) const
{
    const CSize glyph = CMenuGlyphs::GlyphSize();
    return CSize(Scale(glyph.cx), Scale(glyph.cy));
}

CSize CKTRibbonQuickAccessCustomizeButton::GetCompactSize(CDC*)
{
    const CSize image = GetImageSize(TRUE);
    const auto* bar = dynamic_cast<const CKTRibbonBar*>(m_pParentWnd);
    // The simplified ribbon's extra width follows the scaling; the ordinary 4 pixels do not.
    const int extra = bar != nullptr && bar->IsSimplifiedMode() ? Scale(16) : 4;
    return CSize(image.cx + m_szPadding.cx + extra, m_szPadding.cy + 2 * image.cy);
}

void CKTRibbonQuickAccessCustomizeButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    // RebuildHiddenList puts this button on its own overflow list, so the popup receives a copy of
    // it. The overflow list is not carried over here; a copy whose list is empty opens the
    // customisation menu when clicked.
    m_pParentWnd = other.GetParentWnd();
    if (const auto* button = dynamic_cast<const CKTRibbonQuickAccessCustomizeButton*>(&other))
        m_strMoreButtons = button->m_strMoreButtons;
}

int CKTRibbonQuickAccessCustomizeButton::GetGlyph() const
{
    // The glyph follows the same test as ShowPopupMenu, so it tells which menu a click opens; the
    // overflow glyph also depends on the reading direction.
    if (m_hiddenElements.empty()) return 29;
    return KTGetGlobalData().bIsRTL ? 25 : 31;
}

void CKTRibbonQuickAccessCustomizeButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    look->FillRibbonButton(dc, this);
    const int glyph = GetGlyph();
    // The light copy goes one pixel lower and is drawn first, so the glyph itself lies on top of
    // it.
    CRect shadow = m_rect;
    shadow.OffsetRect(0, 1);
    CMenuGlyphs::DrawCentered(dc, glyph, shadow, CMenuGlyphs::kLightGray);
    const BOOL hot = m_bIsHighlighted && !m_bIsDroppedDown;
    CMenuGlyphs::DrawCentered(dc, glyph, m_rect, hot ? CMenuGlyphs::kRecolored : CMenuGlyphs::kBlack);
    look->DrawRibbonButtonBorder(dc, this);
}

void CKTRibbonQuickAccessCustomizeButton::OnLButtonDown(CPoint)
{
    // A press while the menu is open does not open a second one; it just restores the highlight.
    if (IsDroppedDown()) {
        m_bIsHighlighted = TRUE;
        Redraw();
        return;
    }
    ShowPopupMenu();
}

// Opens one of two menus below the button and returns nonzero if it opened. An empty overflow list
// leads to the ribbon's customisation menu, any other to a popup with copies of the listed
// elements. Nothing opens without a ribbon window or while the backstage view shows.
LRESULT CKTRibbonQuickAccessCustomizeButton::ShowPopupMenu()
{
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr || bar->IsBackstageViewShown()) return 0;
    // The rectangle is relative to the window the button sits on, which for a copy inside a popup
    // is the popup's bar and not the ribbon.
    CWnd* host = m_pParentMenuBar != nullptr ? static_cast<CWnd*>(m_pParentMenuBar) : GetOwnerWindow();
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return 0;
    CRect screen = m_rect;
    host->ClientToScreen(&screen);
    const BOOL rightToLeft = (host->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (m_hiddenElements.empty()) {
        // Everything fits: the ribbon's customisation menu for the toolbar.
        m_bIsDroppedDown = m_bIsPressed = TRUE;
        Redraw();
        // The handle is kept from before the call because the host may be gone when it returns.
        // The button's state is reset only if that window still exists, since the button may have
        // gone with it.
        const HWND window = host->GetSafeHwnd();
        const BOOL shown = bar->ShowQATCustomizeMenu(host, rightToLeft ? screen.right : screen.left, screen.bottom, this);
        if (!shown && ::IsWindow(window)) {
            m_bIsDroppedDown = m_bIsPressed = FALSE;
            Redraw();
        }
        return shown;
    }
    // Menu mode 2 goes with a toolbar that shows labels, mode 1 with one that shows images alone.
    // The popup copies the elements, so the toolbar keeps its own.
    auto* popup = new CKTRibbonPanelMenu(bar, m_hiddenElements, bar->m_bQATLabels ? 2 : 1, FALSE, bar->IsSimplifiedMode());
    popup->GetPanelMenuBar().m_bQuickAccessPopup = TRUE;
    popup->SetParentRibbonElement(this);
    CWnd* parent = bar->GetTopLevelParent();
    if (parent == nullptr || !popup->CreatePopup(parent, rightToLeft ? screen.right : screen.left, screen.bottom, nullptr)) {
        delete popup;
        return 0;
    }
    SetDroppedDownMenu(popup);
    if (bar->GetKeyTipLevel() >= 0) bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 1;
}

BOOL CKTRibbonQuickAccessCustomizeButton::OnKeyTip(BOOL)
{
    // The result is FALSE on every path. Key tips move on to the popup's panel only if they are
    // showing and ShowPopupMenu really left an overflow popup open.
    if (IsDroppedDown()) return FALSE;
    ShowPopupMenu();
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(m_pPopupMenu);
    if (bar != nullptr && popup != nullptr && popup->GetSafeHwnd() != nullptr && bar->GetKeyTipLevel() >= 0)
        bar->ShowKeyTips(popup->GetPanelMenuBar().GetPanel(), FALSE);
    return FALSE;
}

CRect CKTRibbonQuickAccessCustomizeButton::GetKeyTipRect(CDC* dc, BOOL)
{
    const CSize size = GetKeyTipSize(dc);
    // A copy on a popup gets no rectangle from here. On the toolbar the tip starts at the button's
    // left edge and half its height: a button at (100, 0) to (120, 22) puts it at (100, 11).
    if (KTIsEmptySize(size) || m_rect.IsRectEmpty() || m_pParentMenuBar != nullptr) return CRect();
    return CRect(CPoint(m_rect.left, m_rect.CenterPoint().y), size);
}

// ---- commands ---------------------------------------------------------------------------------------------------

CKTRibbonQuickAccessToolbar::CKTRibbonQuickAccessToolbar() { m_pParentWnd = nullptr; }

CKTRibbonBar* CKTRibbonQuickAccessToolbar::OwnerBar() const
{
    // The parent window may be something other than the ribbon bar; m_pOwnerBar then supplies the
    // ribbon.
    if (auto* bar = dynamic_cast<CKTRibbonBar*>(m_pParentWnd)) return bar;
    return m_pOwnerBar;
}

CKTRibbonQuickAccessCustomizeButton* CKTRibbonQuickAccessToolbar::GetCustomizeButton() const
{
    // The button is recognised only in last place, so whatever adds items must keep it there. An
    // empty toolbar, or one ending in another element, yields null.
    return m_items.empty() ? nullptr : dynamic_cast<CKTRibbonQuickAccessCustomizeButton*>(m_items.back());
}

BOOL CKTRibbonQuickAccessToolbar::IsQuickAccessCustomizeButton(const CKTBaseRibbonElement* element)
{
    return dynamic_cast<const CKTRibbonQuickAccessCustomizeButton*>(element) != nullptr;
}

int CKTRibbonQuickAccessToolbar::GetCommandCount() const
{
    // Separators count as commands. Five items ending in the customise button give 4, which is
    // also the button's index.
    return std::max(0, GetCount() - (GetCustomizeButton() != nullptr ? 1 : 0));
}

void CKTRibbonQuickAccessToolbar::InitCommands(CKTRibbonBar* bar, const std::vector<UINT>& ids, LPCSTR toolTip)
{
    // Handing over a new button makes SetCommands take the path that can record the default list.
    auto* button = new CKTRibbonQuickAccessCustomizeButton;
    button->SetToolTipText(toolTip);
    SetCommands(bar, ids, button);
}

// Replaces the whole content. With a button given, the list also becomes the default if none is
// recorded yet; with null, the present button is kept and the default stays as it is.
void CKTRibbonQuickAccessToolbar::SetCommands(CKTRibbonBar* bar, const std::vector<UINT>& ids,
                                              CKTRibbonQuickAccessCustomizeButton* customizeButton)
{
    if (customizeButton == nullptr && m_items.empty()) {
        // A toolbar never given commands makes its button first, so a
        // restored or customised list is not lost.
        customizeButton = new CKTRibbonQuickAccessCustomizeButton;
        customizeButton->SetToolTipText(KTLoadToolkitString(ktribbon_strings::kCustomizeQAT));
    }
    BOOL recordDefault = FALSE;
    if (customizeButton != nullptr) {
        RemoveAll();
        // This is read once before the loop. Testing it for each ID would stop the recording after
        // the first command, when the state is no longer empty.
        recordDefault = m_DefaultState.IsEmpty();
    } else {
        customizeButton = GetCustomizeButton();
        // The button is taken off the list before RemoveAll so that it survives and can be added
        // again at the end.
        if (customizeButton != nullptr) m_items.pop_back();
        RemoveAll();
    }
    m_pParentWnd = bar;
    for (UINT id : ids) {
        // ID 0 stands for a separator. It is not recorded in the default state.
        if (id == 0) {
            auto* separator = new CKTRibbonSeparator(TRUE, TRUE);
            separator->SetParentWnd(bar);
            separator->m_nPlacement = 1;
            AddElement(separator);
            continue;
        }
        CKTBaseRibbonElement* source = nullptr;
        if (bar != nullptr) {
            source = bar->FindElementByID(id, FALSE, TRUE, TRUE, TRUE);
            if (source == nullptr) source = bar->FindElementByID(id, FALSE, TRUE, TRUE, FALSE);
        }
        CKTBaseRibbonElement* copy = source != nullptr ? source->CreateQATCopy() : nullptr;
        // An ID without an element, or whose element gives no copy, is passed over. From 10, 0, 99
        // with 99 unknown, the toolbar gets a copy of 10, a separator and the button, and a
        // default being recorded gets 10 alone.
        if (copy == nullptr) continue;
        copy->SetParentWnd(bar);
        AddElement(copy);
        if (recordDefault) m_DefaultState.AddCommand(id, TRUE);
    }
    if (customizeButton != nullptr) {
        customizeButton->SetParentWnd(bar);
        // Added last, because GetCustomizeButton looks nowhere else.
        AddElement(customizeButton);
    }
    UpdateKeyTips();
}

void CKTRibbonQuickAccessToolbar::ReplaceCommands(const std::vector<UINT>& ids)
{
    SetCommands(OwnerBar(), ids, nullptr);
}

void CKTRibbonQuickAccessToolbar::AddCommand(CKTBaseRibbonElement* element, int index)
{
    if (element == nullptr) return;
    CKTBaseRibbonElement* copy = element->CreateQATCopy();
    if (copy == nullptr) return;
    copy->SetParentWnd(m_pParentWnd);
    if (element->m_bHostIsMenuBar) {
        copy->SetHostIsMenuBar(TRUE);
        copy->SetParentMenuBar(m_pParentMenuBar);
    }
    const int commands = GetCommandCount();
    // A negative or too large index appends behind the last command, still before the customise
    // button: with 4 commands, index 9 becomes 4 and the button moves to 5. Nothing here rejects a
    // command that is already present.
    InsertElement(copy, index < 0 || index > commands ? commands : index);
    UpdateKeyTips();
}

void CKTRibbonQuickAccessToolbar::DeleteCommandAt(int index)
{
    // The index is not checked, so the caller must pass a valid one. The item leaves the overflow
    // list before it is removed, so no pointer to it stays behind. Renewing the list and the key
    // tips is left to the caller, which can then do it once for several removals.
    CKTBaseRibbonElement* item = m_items[size_t(index)];
    if (CKTRibbonQuickAccessCustomizeButton* button = GetCustomizeButton()) {
        auto& hidden = button->m_hiddenElements;
        hidden.erase(std::remove(hidden.begin(), hidden.end(), item), hidden.end());
    }
    RemoveElement(index);
}

void CKTRibbonQuickAccessToolbar::RemoveCommand(const CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    for (int i = 0; i < GetCommandCount(); ++i) {
        // The match is by ID, so the ribbon's original serves as well as the toolbar's copy. Only
        // the first match goes, and the method returns without touching the element again, as it
        // may be the one just removed.
        if (m_items[size_t(i)]->GetID() != element->GetID()) continue;
        DeleteCommandAt(i);
        RebuildHiddenList();
        UpdateKeyTips();
        return;
    }
}

int CKTRibbonQuickAccessToolbar::RemoveCopiesOf(const CKTRibbonElementArray& originals)
{
    int removed = 0;
    // Running backwards keeps the indexes still to be visited valid after a removal. The match is
    // by original and not by ID, so a copy of another element with the same ID stays.
    for (int i = GetCommandCount() - 1; i >= 0; --i) {
        const CKTBaseRibbonElement* original = m_items[size_t(i)]->GetOriginal();
        if (original == nullptr || std::find(originals.begin(), originals.end(), original) == originals.end())
            continue;
        DeleteCommandAt(i);
        ++removed;
    }
    if (removed > 0) {
        RebuildHiddenList();
        UpdateKeyTips();
    }
    return removed;
}

int CKTRibbonQuickAccessToolbar::RemoveCategoryCommands(CKTRibbonCategory* category)
{
    if (category == nullptr) return 0;
    CKTRibbonElementArray elements;
    category->GetAllElements(elements);
    return RemoveCopiesOf(elements);
}

BOOL CKTRibbonQuickAccessToolbar::HasCommand(UINT id) const
{
    for (int i = 0; i < GetCommandCount(); ++i)
        if (m_items[size_t(i)]->GetID() == id) return TRUE;
    return FALSE;
}

// Lists what the toolbar holds now, with 0 for a separator, the form SetCommands accepts. Other
// items with ID 0 are left out.
void CKTRibbonQuickAccessToolbar::GetElementCommandIDs(std::vector<UINT>& out) const
{
    out.clear();
    for (const CKTBaseRibbonElement* item : m_items) {
        if (item->IsSeparator())
            out.push_back(0);
        else if (item->GetID() != 0)
            out.push_back(item->GetID());
    }
}

// Reads the recorded default state, not the toolbar's present content; GetElementCommandIDs gives
// that.
void CKTRibbonQuickAccessToolbar::GetCommandIDs(std::vector<UINT>& out) const
{
    out.clear();
    for (size_t i = 0; i < m_DefaultState.m_ids.size(); ++i)
        if (m_DefaultState.m_visible[i] != 0) out.push_back(m_DefaultState.m_ids[i]);
}

int CKTRibbonQuickAccessToolbar::GetUsedWidth() const
{
    if (m_items.empty()) return 0;
    // The last item is normally the customise button, so the width includes the gap
    // UpdateAfterLayout puts before it.
    return m_items.back()->GetRect().right - m_rect.left;
}

void CKTRibbonQuickAccessToolbar::UpdateKeyTips()
{
    // Keys follow the position, and separators use up positions too. Indexes 0 to 8 get 1 to 9, 9
    // to 17 get 09 down to 01, 18 to 43 get 0a to 0z, and later ones get an empty text. The text
    // 00 is left for the customise button's overflow.
    const int commands = GetCommandCount();
    for (int i = 0; i < commands; ++i) {
        CString keys;
        if (i < 9)
            keys.Format("%d", i + 1);
        else if (i < 18)
            keys.Format("0%d", 18 - i);
        else if (i < 44)
            keys.Format("0%c", 'a' + (i - 18));
        m_items[size_t(i)]->SetKeys(keys);
    }
}

// ---- layout -----------------------------------------------------------------------------------------------------

CSize CKTRibbonQuickAccessToolbar::GetRegularSize(CDC* dc)
{
    const CKTRibbonBar* bar = OwnerBar();
    const BOOL labels = bar != nullptr && bar->m_bQATLabels;
    for (int i = 0; i < GetCommandCount(); ++i) {
        CKTBaseRibbonElement* item = m_items[size_t(i)];
        // Placement is settled before the base class measures the items. A command without text
        // keeps placement 1 even when labels are on.
        item->m_nPlacement = labels && !item->GetText().IsEmpty() ? 2 : 1;
    }
    CSize size = CKTRibbonButtonsGroup::GetRegularSize(dc);
    const BOOL inCaption = bar != nullptr && bar->IsQuickAccessToolbarInCaption();
    CKTVisualManager* look = CKTVisualManager::Current();
    if (inCaption && GetCommandCount() > 0) {
        const int offset = look->GetRibbonQATCustomizeButtonOffset();
        // Reserves room for the shift UpdateAfterLayout gives the button in the caption, at least
        // 6 pixels: an offset of 3 reserves 6, an offset of 10 reserves 10.
        size.cx += offset > 5 ? offset : 6;
    }
    if (size.cy > 0 && (bar == nullptr || !bar->IsSimplifiedMode())) size.cy += look->GetRibbonQATExtraHeight(inCaption);
    return size;
}

void CKTRibbonQuickAccessToolbar::RebuildHiddenList()
{
    CKTRibbonQuickAccessCustomizeButton* button = GetCustomizeButton();
    if (button == nullptr) return;
    button->m_hiddenElements.clear();
    for (int i = 0; i < GetCommandCount(); ++i) {
        CKTBaseRibbonElement* item = m_items[size_t(i)];
        // An empty rectangle means the layout had no room for the item, so this list is meaningful
        // only after a layout. Items hidden on purpose or not allowed on the toolbar are not
        // offered in the overflow.
        if (item->GetRect().IsRectEmpty() && !item->IsHidden() && item->CanBeAddedToQAT())
            button->m_hiddenElements.push_back(item);
    }
    // The button closes its own list, so the overflow popup still offers customisation. It is not
    // added when the toolbar itself sits on a menu bar.
    if (!button->m_hiddenElements.empty() && m_pParentMenuBar == nullptr) button->m_hiddenElements.push_back(button);
    button->SetKeys(button->m_hiddenElements.empty() ? "" : "00");
}

void CKTRibbonQuickAccessToolbar::UpdateAfterLayout(CDC* dc)
{
    CKTRibbonButtonsGroup::UpdateAfterLayout(dc);
    // The base layout must come first, because the list is built from the rectangles it assigns.
    RebuildHiddenList();
    m_rectCommands = m_rect;
    CKTRibbonQuickAccessCustomizeButton* button = GetCustomizeButton();
    if (button == nullptr) return;
    // Taken before the button is shifted, so the commands' area ends where the button first stood
    // and leaves out the gap.
    m_rectCommands.right = button->GetRect().left;
    if (GetCommandCount() == 0) return;
    const CKTRibbonBar* bar = OwnerBar();
    CRect rect = button->GetRect();
    if (bar != nullptr && bar->IsQuickAccessToolbarInCaption()) {
        CKTVisualManager* look = CKTVisualManager::Current();
        if (!bar->IsScenicLook()) rect.OffsetRect(look->GetRibbonQATCustomizeButtonOffset(), 0);
        if (look->GetRibbonQATRightMargin() > 0) {
            rect.top -= 2;
            rect.bottom -= 1;
        }
    } else {
        // Outside the caption no width was reserved, so the button moves only if 6 pixels are
        // free. With the toolbar ending at 200, a button ending at 193 moves to 199, while one
        // ending at 194 stays.
        if (rect.right < m_rect.right - 6) rect.OffsetRect(6, 0);
        rect.bottom += 1;
    }
    button->SetRect(rect);
    // The button is told again because its rectangle changed after the base layout.
    button->UpdateAfterLayout(dc);
}

// ---- accessibility ----------------------------------------------------------------------------------------------

void CKTRibbonQuickAccessToolbar::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButtonsGroup::FillAccessibilityData(host, data);
    if (m_strText.IsEmpty()) data.m_strAccName = "Quick Access Toolbar";
    data.m_nAccRole = 22;
    if (m_rect.IsRectEmpty()) data.m_bAccState |= 0x8000;
}

// Child n in the accessibility methods is entry n - 1 here. The list is built anew on each call,
// so a child's number can change when a layout moves commands into or out of the overflow.
std::vector<CKTBaseRibbonElement*> CKTRibbonQuickAccessToolbar::VisibleChildren() const
{
    std::vector<CKTBaseRibbonElement*> visible;
    for (CKTBaseRibbonElement* item : m_items)
        if (!item->GetRect().IsRectEmpty()) visible.push_back(item);
    return visible;
}

HRESULT CKTRibbonQuickAccessToolbar::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    if (m_pParentWnd == nullptr || m_pParentWnd->GetSafeHwnd() == nullptr) return S_FALSE;
    // The caller receives a reference to the parent window's object and must release it.
    return ::AccessibleObjectFromWindow(m_pParentWnd->GetSafeHwnd(), OBJID_WINDOW, IID_IAccessible,
                                        reinterpret_cast<void**>(parent));
}

void CKTRibbonQuickAccessToolbar::FillAccessibleDataForChild(LONG id)
{
    // Clearing first means an ID out of range leaves blank data and not that of the previous
    // child.
    m_AccData.Clear();
    const std::vector<CKTBaseRibbonElement*> visible = VisibleChildren();
    if (id < 1 || id > static_cast<LONG>(visible.size())) return;
    visible[size_t(id - 1)]->FillAccessibilityData(m_pParentWnd, m_AccData);
}

HRESULT CKTRibbonQuickAccessToolbar::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    if (m_pParentWnd == nullptr || m_pParentWnd->GetSafeHwnd() == nullptr) return S_FALSE;
    if (id == CHILDID_SELF) return CKTRibbonButtonsGroup::accLocation(left, top, width, height, child);
    FillAccessibleDataForChild(id);
    const CRect rect = m_AccData.m_rectAccLocation;
    // This also catches a child ID out of range, for which the data was left blank.
    if (rect.IsRectEmpty()) return S_FALSE;
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTRibbonQuickAccessToolbar::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    ::VariantInit(child);
    if (m_pParentWnd == nullptr || m_pParentWnd->GetSafeHwnd() == nullptr) return S_FALSE;
    child->vt = VT_I4;
    // The toolbar itself is the answer unless a visible child contains the point, even for a point
    // outside the toolbar. A hit on the second visible item gives 2.
    child->lVal = CHILDID_SELF;
    CPoint point(left, top);
    m_pParentWnd->ScreenToClient(&point);
    const std::vector<CKTBaseRibbonElement*> visible = VisibleChildren();
    for (size_t i = 0; i < visible.size(); ++i) {
        if (!visible[i]->GetRect().PtInRect(point)) continue;
        child->lVal = static_cast<LONG>(i + 1);
        FillAccessibleDataForChild(child->lVal);
        break;
    }
    return S_OK;
}

HRESULT CKTRibbonQuickAccessToolbar::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = static_cast<long>(VisibleChildren().size());
    return S_OK;
}

HRESULT CKTRibbonQuickAccessToolbar::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    // The toolbar as a whole has no action of its own; only its visible children do.
    if (id == CHILDID_SELF) return S_FALSE;
    const std::vector<CKTBaseRibbonElement*> visible = VisibleChildren();
    if (id < 1 || id > static_cast<LONG>(visible.size())) return E_INVALIDARG;
    visible[size_t(id - 1)]->DoDefaultAction();
    return S_OK;
}

HRESULT CKTRibbonQuickAccessToolbar::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (end == nullptr) return E_INVALIDARG;
    ::VariantInit(end);
    LONG id = 0;
    if (!KTChildId(start, id)) return E_INVALIDARG;
    const LONG count = static_cast<LONG>(VisibleChildren().size());
    CKTRibbonBar* bar = OwnerBar();
    switch (direction) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        // Child 1 has nothing before it and gives S_FALSE. From the toolbar itself, the previous
        // object is the ribbon's application button.
        if (id > 1) return NavigateToChild(id - 1, end);
        return id == CHILDID_SELF && bar != nullptr ? NavigateToObject(bar->GetApplicationButton(), end) : S_FALSE;
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT: {
        // Among three children, 2 leads to 3 and 3 leads nowhere. From the toolbar itself the way
        // goes to the first visible context caption, or to the tabs if no context shows.
        if (id != CHILDID_SELF) return id < count ? NavigateToChild(id + 1, end) : S_FALSE;
        if (bar == nullptr) return S_FALSE;
        std::vector<UINT> contexts;
        bar->GetVisibleContextIDs(contexts);
        if (!contexts.empty()) return NavigateToObject(bar->FindContextCaption(contexts.front()), end);
        return NavigateToObject(&bar->GetTabsGroup(), end);
    }
    case NAVDIR_FIRSTCHILD:
        // First and last child are answered only from the toolbar itself, since its children have
        // none of their own here.
        return id == CHILDID_SELF && count > 0 ? NavigateToChild(1, end) : S_FALSE;
    case NAVDIR_LASTCHILD:
        return id == CHILDID_SELF && count > 0 ? NavigateToChild(count, end) : S_FALSE;
    default:
        return S_FALSE;
    }
}
