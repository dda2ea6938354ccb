/*
 * Implements what ribbon elements share: texts, shrinking between the regular, intermediate and
 * compact sizes, running commands, opening and closing popups, search, key tips, drawing and
 * accessibility. An element reaches its surroundings through pointers to a parent window,
 * category, panel or menu bar, and scaling, redrawing and command routing start from the window
 * these yield. A copy linked to an original passes its command on to it. Popup and opener point at
 * each other, so the link has to be cut on both sides before either goes. Everything here runs on
 * window messages and shares unlocked state.
 */
#include "toolkit/ribbon/KTBaseRibbonElement.h"

#include <algorithm>
#include <unordered_map>

#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCmdUI.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/elements/KTRibbonFloaty.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTHighlightedText.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

IMPLEMENT_DYNAMIC(CKTBaseRibbonElement, CKTBaseAccessibleObject)

BOOL CKTBaseRibbonElement::s_bTrimLabels = TRUE;

namespace {

// The command id and resource module whose texts a layout last looked for,
// by element (user-interface thread only; an element leaves it as it goes).
struct TextsLookedUp {
    UINT id = 0;
    HINSTANCE module = nullptr;
};
std::unordered_map<const CKTBaseRibbonElement*, TextsLookedUp>& TextsLookedUpByElement()
{
    // Never destroyed: an element that lives in static storage may go after it would.
    static auto* table = new std::unordered_map<const CKTBaseRibbonElement*, TextsLookedUp>;
    return *table;
}

}  // namespace

// No parent is known during construction, so the glow is scaled without a window.
CKTBaseRibbonElement::CKTBaseRibbonElement() : m_nGlowSize(globalUtils.ScaleIntForWindow(10, nullptr)) {}

// Cuts the links that lead back to this address. The popup goes first, while the members that
// closing it uses are still intact; the lookup table and the registers of panel and bar follow.
CKTBaseRibbonElement::~CKTBaseRibbonElement()
{
    if (m_pPopupMenu != nullptr) {
        // The popup forgets its opener first, even one that stays open.
        if (auto* ribbonPopup = dynamic_cast<CKTRibbonPanelMenu*>(m_pPopupMenu))
            ribbonPopup->SetParentRibbonElement(nullptr);
        ClosePopupMenu();
    }
    // Without this, a new element allocated at the same address could find the old entry and skip
    // loading its own texts.
    TextsLookedUpByElement().erase(this);
    // A click, key or key tip may be running on this element: nobody holds it any longer.
    CKTRibbonPanel::ForgetDestroyedElement(this);
    CKTRibbonBar::ForgetDestroyedElement(this);
}

// ---- label and texts ----------------------------------------------------------------------------------------------

void CKTBaseRibbonElement::SetText(LPCSTR text)
{
    // A null text counts as empty. A text without a line feed leaves the keys as they were.
    m_strText = text != nullptr ? text : "";
    const int lineFeed = m_strText.Find('\n');
    // What follows the first line feed is the key tip: "Save\nS" gives the label "Save" and the
    // keys "S". The keys are taken first, because the next step cuts them off the text.
    if (lineFeed >= 0) {
        m_strKeys = m_strText.Mid(lineFeed + 1);
        m_strText = m_strText.Left(lineFeed);
    }
    if (s_bTrimLabels) m_strText.Trim();
}

void CKTBaseRibbonElement::SetKeys(LPCSTR keys, LPCSTR menuKeys)
{
    m_strKeys = keys != nullptr ? keys : "";
    m_strMenuKeys = menuKeys != nullptr ? menuKeys : "";
}

// Splits the command's string resource at its first line feed: "Opens a file\nOpen" gives the
// description "Opens a file" and the tooltip "Open". Without a line feed the whole string is the
// description and the tooltip ends up empty.
void CKTBaseRibbonElement::LoadTextsFromResource()
{
    if (!m_bLoadTextsFromResource || !IsCommand(m_nID)) return;
    char buffer[1024] = {};
    // Returns before anything is cleared, so an id without a string keeps the texts the element
    // already has.
    if (AfxLoadString(m_nID, buffer, sizeof buffer) <= 0) return;
    const CString texts(buffer);
    m_strToolTip.Empty();
    m_strDescription.Empty();
    if (texts.IsEmpty()) return;
    const int lineFeed = texts.Find('\n');
    m_strDescription = lineFeed >= 0 ? texts.Left(lineFeed) : texts;
    if (lineFeed >= 0) m_strToolTip = texts.Mid(lineFeed + 1);
    globalUtils.RemoveMnemonicAmpersands(m_strToolTip, TRUE);
}

CString CKTBaseRibbonElement::PlainLabel() const
{
    CString label = m_strText;
    globalUtils.RemoveMnemonicAmpersands(label, TRUE);
    return label;
}

// The first pointer that is set decides: parent window, then menu bar, then the category's ribbon
// bar. If that one has no window handle the answer is null, and the later ones are not tried.
CFrameWnd* CKTBaseRibbonElement::FindShortcutFrame() const
{
    CWnd* from = m_pParentWnd;
    if (from == nullptr) from = m_pParentMenuBar;
    if (from == nullptr && m_pParentCategory != nullptr) from = m_pParentCategory->GetParentRibbonBar();
    if (from == nullptr || from->GetSafeHwnd() == nullptr) return nullptr;
    // A window that is itself a frame is used directly, since its top-level frame could be a
    // different one.
    if (auto* frame = dynamic_cast<CFrameWnd*>(from)) return frame;
    return from->GetTopLevelFrame();
}

CString CKTBaseRibbonElement::GetToolTipText() const
{
    // No tip while the element's own menu is open.
    if (IsDroppedDown()) return CString();
    CString tip = m_strToolTip;
    // The label replaces a missing tooltip only where the placement is not 0, or in simplified
    // mode with style 1 off a popup. Elsewhere the tip stays empty unless a shortcut is found
    // below.
    if (tip.IsEmpty() && (m_nPlacement != 0 || (m_bSimplifiedMode && m_nSimplifiedStyle == 1 && !IsOnPopup())))
        tip = PlainLabel();
    if (!m_bShowShortcutInToolTip) return tip;
    CFrameWnd* frame = FindShortcutFrame();
    if (frame == nullptr) return tip;
    CString shortcut;
    BOOL found = CKTKeyboardManager::FindShortcutText(m_nID, shortcut, frame);
    // The shortcut may be defined for the active child frame instead. GetActiveFrame returns the
    // frame itself when no child is active, so that case is excluded to avoid the same search
    // twice.
    if (!found) {
        CFrameWnd* active = frame->GetActiveFrame();
        found = active != nullptr && active != frame && CKTKeyboardManager::FindShortcutText(m_nID, shortcut, active);
    }
    if (!found) return tip;
    // A shortcut alone would say nothing of the command: it follows the label.
    if (tip.IsEmpty()) tip = PlainLabel();
    // For example "Open" with the shortcut "Ctrl+O" becomes "Open (Ctrl+O)".
    return tip + " (" + shortcut + ")";
}

// ---- size modes -------------------------------------------------------------------------------------------------

void CKTBaseRibbonElement::SetCompactMode(BOOL shrink)
{
    // Each call moves at most one step along regular, intermediate, compact. Growing acts only on
    // a compact element: it becomes intermediate if it has a text and regular if not. An
    // intermediate element is not made regular here; ResetDisplayMode does that.
    if (!shrink) {
        if (!m_bCompactMode) return;
        m_bCompactMode = FALSE;
        m_bIntermediateMode = HasText();
        return;
    }
    if (m_bCompactMode) return;
    if (m_bIntermediateMode) {
        // Compact needs a small image, so an element without one stays intermediate however often
        // it is asked to shrink.
        if (!HasSmallImage()) return;
        m_bIntermediateMode = FALSE;
        m_bCompactMode = TRUE;
    } else if (HasText()) {
        m_bIntermediateMode = TRUE;
    }
}

// Tells whether SetCompactMode(TRUE) would change the mode, with one addition: elements that are
// always large are refused here, while SetCompactMode does not test for them. Code that shrinks
// elements has to ask here first.
BOOL CKTBaseRibbonElement::CanShrink() const
{
    if (IsAlwaysLarge() || m_bCompactMode) return FALSE;
    return m_bIntermediateMode ? HasSmallImage() : HasText();
}

void CKTBaseRibbonElement::ResetDisplayMode(BOOL smallLayout)
{
    // At most one of the two flags may be set, and regular means neither; both are cleared before
    // one is chosen.
    m_bCompactMode = m_bIntermediateMode = FALSE;
    // Here the text wins over the small image, the reverse of the last branches, where the small
    // image comes first.
    if (IsPlacement2OrKind2()) {
        if (HasText())
            m_bIntermediateMode = TRUE;
        else if (HasSmallImage())
            m_bCompactMode = TRUE;
    } else if (m_pParentGroup == nullptr && !smallLayout) {
        // Outside a group in the normal layout, an element with a large image starts regular. One
        // with only a text starts intermediate, and one with neither stays regular.
        m_bIntermediateMode = !HasLargeImage() && HasText();
    } else if (HasSmallImage()) {
        m_bCompactMode = TRUE;
    } else {
        m_bIntermediateMode = HasText();
    }
}

// The mode flags choose which size counts. A hidden element measures 0 by 0, so it takes no room
// in a layout.
CSize CKTBaseRibbonElement::GetSize(CDC* dc)
{
    if (IsHidden()) return CSize(0, 0);
    if (m_bIntermediateMode) return GetIntermediateSize(dc);
    if (m_bCompactMode) return GetCompactSize(dc);
    return GetRegularSize(dc);
}

// Only a regular element stretches. The top edge stays and the bottom moves, so the rectangle must
// already be placed when this is called.
BOOL CKTBaseRibbonElement::StretchToHeight(int height)
{
    if (!CanStretch() || m_bCompactMode || m_bIntermediateMode) return FALSE;
    m_rect.bottom = m_rect.top + height;
    return TRUE;
}

// Only the glyph is doubled in simplified mode; the padding for search results is added once
// afterwards. With a scaled glyph of 12 and a padding of 4 the widths are 12, 24 in simplified
// mode, and 28 with both.
int CKTBaseRibbonElement::GetDropDownArrowWidth() const
{
    int width = Scale(CMenuGlyphs::kGlyphSize);
    if (m_bSimplifiedMode) width *= 2;
    if (m_bHighlightWords) width += m_szPadding.cx;
    return width;
}

void CKTBaseRibbonElement::UpdateAfterLayout(CDC*)
{
    // Looked for once per command id and resource module: a menu of thousands
    // of rows without strings would search every module for each of them on
    // each layout (each scroll step), and a description the program set
    // later would be overwritten again.
    if (!m_strToolTip.IsEmpty()) return;
    const TextsLookedUp now{m_nID, AfxGetResourceHandle()};
    // try_emplace leaves an existing entry as it is, so the entry still holds the previous lookup
    // and can be compared with the present one.
    const auto [at, first] = TextsLookedUpByElement().try_emplace(this, now);
    if (!first && at->second.id == now.id && at->second.module == now.module) return;
    // Recorded before loading, so that a lookup that finds no string is remembered as well and is
    // not repeated until the id or the module changes.
    at->second = now;
    LoadTextsFromResource();
}

// ---- parents ----------------------------------------------------------------------------------------------------

namespace {

// The frame of the element's parent window; null without one.
CFrameWnd* ParentFrameOf(CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr ? window->GetParentFrame() : nullptr;
}

}  // namespace

// An element without a parent frame, or without a visual manager, counts as active. The state is
// the one the visual manager stored for the frame, not a fresh question to the system.
BOOL CKTBaseRibbonElement::IsParentFrameActive() const
{
    CFrameWnd* frame = ParentFrameOf(m_pParentWnd);
    if (frame == nullptr) return TRUE;
    CKTVisualManager* look = CKTVisualManager::Current();
    return look == nullptr || look->GetStoredFrameState(frame) != 0;
}

BOOL CKTBaseRibbonElement::IsParentFrameMaximized() const
{
    CFrameWnd* frame = ParentFrameOf(m_pParentWnd);
    return frame != nullptr && frame->IsZoomed();
}

BOOL CKTBaseRibbonElement::GetPanelValue() const
{
    const CKTRibbonPanel* panel = GetParentPanel();
    return panel != nullptr && panel->m_bQuickAccessPopup;
}

// A ribbon bar's own bold font comes first. Otherwise the shared bold font is asked for with the
// handle of the first usable window: the font window, the owner, then the host. Without one the
// handle is null.
CFont* CKTBaseRibbonElement::GetBoldFont() const
{
    CWnd* owner = GetOwnerWindow();
    if (auto* bar = dynamic_cast<CKTRibbonBar*>(owner)) {
        if (CFont* own = bar->GetBoldFont()) return own;
    }
    CWnd* window = m_pFontWnd != nullptr && m_pFontWnd->GetSafeHwnd() != nullptr ? m_pFontWnd
                   : owner != nullptr && owner->GetSafeHwnd() != nullptr        ? owner
                                                                                 : GetHostWindow();
    return &globalUtils.GetBoldFont(window != nullptr ? window->GetSafeHwnd() : nullptr);
}

// The text is measured before the size is asked for. Unlike GetSize, this ignores the present
// mode, so it tells how wide the element would be if it were regular.
void CKTBaseRibbonElement::GetRegularWidth(CDC* dc, int& width)
{
    OnCalcTextSize(dc);
    width = GetRegularSize(dc).cx;
}

// The panel of the menu bar holding the element goes before the stored one, so on a panel's popup
// the answer is the popup's panel.
CKTRibbonPanel* CKTBaseRibbonElement::GetParentPanel() const
{
    if (m_pParentMenuBar != nullptr && m_pParentMenuBar->GetPanel() != nullptr) return m_pParentMenuBar->GetPanel();
    return m_pParentPanel;
}

// The status bar flag is derived from the window here, so the parent window has to be changed
// through this method for the two to agree.
void CKTBaseRibbonElement::SetParentWnd(CWnd* window)
{
    m_pParentWnd = window;
    m_bOnStatusBar = window != nullptr && dynamic_cast<CKTRibbonStatusBar*>(window) != nullptr;
}

CKTRibbonBar* CKTBaseRibbonElement::GetOwnerRibbonBar() const
{
    if (auto* bar = dynamic_cast<CKTRibbonBar*>(m_pParentWnd)) return bar;
    return m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr;
}

// Finds the window the element belongs to, which for an element on a popup is the ribbon behind it
// where one is known. GetHostWindow is the counterpart that answers with the popup's menu bar in
// that case.
CWnd* CKTBaseRibbonElement::GetOwnerWindow() const
{
    if (m_pParentWnd != nullptr) return m_pParentWnd;
    if (m_pParentCategory != nullptr && m_pParentCategory->GetParentRibbonBar() != nullptr)
        return m_pParentCategory->GetParentRibbonBar();
    if (m_pParentMenuBar != nullptr && m_pParentMenuBar->GetPanel() != nullptr) {
        // Once the popup's panel has a category, that category's ribbon bar is the answer even
        // when it is null; the menu bar's own ribbon is then not asked.
        CKTRibbonCategory* category = m_pParentMenuBar->GetPanel()->GetParentCategory();
        if (category != nullptr) return category->GetParentRibbonBar();
    }
    // On a popup of a ribbon: that ribbon.
    if (m_pParentMenuBar != nullptr) return m_pParentMenuBar->GetParentRibbonBar();
    return nullptr;
}

// Finds the window used for scaling and redrawing. Normally the parent window goes before the menu
// bar; m_bHostIsMenuBar reverses this for an element that has both.
CWnd* CKTBaseRibbonElement::GetHostWindow() const
{
    if (m_bHostIsMenuBar && m_pParentMenuBar != nullptr) return m_pParentMenuBar;
    if (m_pParentWnd != nullptr) return m_pParentWnd;
    if (m_pParentMenuBar != nullptr) return m_pParentMenuBar;
    return m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr;
}

HWND CKTBaseRibbonElement::GetHostHwnd() const
{
    CWnd* host = GetHostWindow();
    return host != nullptr ? host->GetSafeHwnd() : nullptr;
}

int CKTBaseRibbonElement::Scale(int value) const { return globalUtils.ScaleIntForWindow(value, GetHostHwnd()); }

// ---- copies -----------------------------------------------------------------------------------------------------

void CKTBaseRibbonElement::SetOriginal(CKTBaseRibbonElement* element)
{
    while (element != nullptr && element->m_pOriginal != nullptr) element = element->m_pOriginal;
    // The loop above has followed the chain to its end, so a copy of a copy points straight at the
    // first element. A temporary element is not accepted as an original: the link stays null and
    // the element does not count as a copy.
    if (element != nullptr && element->m_bTemporary) element = nullptr;
    m_pOriginal = element;
    m_bIsCopy = element != nullptr;
}

// Takes over settings, texts, category and group, but not what belongs to one instance: parent
// window, menu bar, panel, rectangle, pressed or highlighted state, popup and link to an original.
// A new setting reaches the copies only if it is added to this list.
void CKTBaseRibbonElement::CopyFrom(const CKTBaseRibbonElement& other)
{
    m_nID = other.m_nID;
    m_nVisibilityMask = other.m_nVisibilityMask;
    m_dwData = other.m_dwData;
    m_szPadding = other.m_szPadding;
    m_bExcludedFromFind = other.m_bExcludedFromFind;
    m_nCustomImageIndex = other.m_nCustomImageIndex;
    m_nAuxValue = other.m_nAuxValue;
    m_nStyle = other.m_nStyle;
    m_strText = other.m_strText;
    m_strKeys = other.m_strKeys;
    m_strMenuKeys = other.m_strMenuKeys;
    m_pParentCategory = other.m_pParentCategory;
    m_pParentGroup = other.m_pParentGroup;
    m_strToolTip = other.m_strToolTip;
    m_strDescription = other.m_strDescription;
    m_nPlacement = other.m_nPlacement;
    m_bVisible = other.m_bVisible;
    m_bMenuItemMode = other.m_bMenuItemMode;
    m_bIsRadio = other.m_bIsRadio;
    m_bAlwaysLarge = other.m_bAlwaysLarge;
    m_bExtraFlag = other.m_bExtraFlag;
    m_bLoadTextsFromResource = other.m_bLoadTextsFromResource;
    m_bShowShortcutInToolTip = other.m_bShowShortcutInToolTip;
    m_bSmallToolbarMode = other.m_bSmallToolbarMode;
    m_bKeepImagesInToolbarMode = other.m_bKeepImagesInToolbarMode;
    m_pCommandTarget = other.m_pCommandTarget;
    m_bTemporary = other.m_bTemporary;
    m_bAlwaysShowDescription = other.m_bAlwaysShowDescription;
    m_bMenuLookUsesElement = other.m_bMenuLookUsesElement;
    m_bDynamicItem = other.m_bDynamicItem;
    m_bSimplifiedMode = other.m_bSimplifiedMode;
    m_nSimplifiedStyle = other.m_nSimplifiedStyle;
    m_bHiddenInNormalMode = other.m_bHiddenInNormalMode;
    m_pFontWnd = other.m_pFontWnd;
    // OnUpdateCmdUI skips ids from kWindowListId up, so no command update would set the check mark
    // on the copy; it has to be carried over here. Other ids get theirs through the update.
    if (other.m_nID >= kWindowListId) m_bIsChecked = other.m_bIsChecked;
}

// Fills only gaps: an id or data of 0 and empty texts count as missing. Category, group,
// simplified style and the normal-mode hidden flag are an exception and are overwritten in any
// case.
void CKTBaseRibbonElement::CopyMissing(const CKTBaseRibbonElement& other)
{
    if (m_nID == 0) m_nID = other.m_nID;
    if (m_dwData == 0) m_dwData = other.m_dwData;
    if (m_strText.IsEmpty()) m_strText = other.m_strText;
    if (m_strKeys.IsEmpty()) m_strKeys = other.m_strKeys;
    if (m_strToolTip.IsEmpty()) m_strToolTip = other.m_strToolTip;
    if (m_strDescription.IsEmpty()) m_strDescription = other.m_strDescription;
    m_pParentCategory = other.m_pParentCategory;
    m_pParentGroup = other.m_pParentGroup;
    m_nSimplifiedStyle = other.m_nSimplifiedStyle;
    m_bHiddenInNormalMode = other.m_bHiddenInNormalMode;
}

CKTBaseRibbonElement* CKTBaseRibbonElement::GetPressed() const
{
    return m_bIsPressed ? const_cast<CKTBaseRibbonElement*>(this) : nullptr;
}

CKTBaseRibbonElement* CKTBaseRibbonElement::GetDroppedDown() const
{
    return IsDroppedDown() ? const_cast<CKTBaseRibbonElement*>(this) : nullptr;
}

CKTBaseRibbonElement* CKTBaseRibbonElement::GetHighlighted() const
{
    return m_bIsHighlighted ? const_cast<CKTBaseRibbonElement*>(this) : nullptr;
}

void CKTBaseRibbonElement::OnRTLChanged(BOOL) {}

BOOL CKTBaseRibbonElement::CanReduceSize() const { return FALSE; }

void CKTBaseRibbonElement::ReduceSize() {}

// Creates an object of the element's runtime class, so a derived class must support dynamic
// creation; without it the result is null, and callers have to expect that. The copy is marked as
// one but not linked to an original, so unless somebody calls SetOriginal it runs its command
// itself.
CKTBaseRibbonElement* CKTBaseRibbonElement::CreateCopy()
{
    auto* copy = dynamic_cast<CKTBaseRibbonElement*>(GetRuntimeClass()->CreateObject());
    if (copy == nullptr) return nullptr;
    copy->CopyFrom(*this);
    // These resets must follow CopyFrom, which has just copied the source's values.
    copy->m_pParentGroup = nullptr;
    copy->m_bMenuItemMode = FALSE;
    copy->m_bSmallToolbarMode = FALSE;
    copy->m_bAlwaysShowDescription = FALSE;
    copy->m_bIsCopy = TRUE;
    // A source without a label would give a blank copy, so the tooltip stands in.
    if (copy->m_strText.IsEmpty()) copy->m_strText = copy->m_strToolTip;
    return copy;
}

CKTBaseRibbonElement* CKTBaseRibbonElement::CreateQATCopy()
{
    auto* copy = dynamic_cast<CKTBaseRibbonElement*>(GetRuntimeClass()->CreateObject());
    if (copy == nullptr) return nullptr;
    copy->CopyFrom(*this);
    // CopyFrom does not carry the link, so it is set here. Copying a copy links to the first
    // element rather than to the one in between.
    copy->SetOriginal(m_pOriginal != nullptr ? m_pOriginal : this);
    // A placement other than 0 makes GetToolTipText fall back on the label and makes
    // ExecuteCommand clear the copy's own pressed look before passing the command on.
    copy->m_nPlacement = 1;
    copy->m_bSmallToolbarMode = FALSE;
    copy->m_bAlwaysShowDescription = FALSE;
    if (copy->m_strText.IsEmpty()) copy->m_strText = copy->m_strToolTip;
    globalUtils.RemoveMnemonicAmpersands(copy->m_strText, FALSE);
    return copy;
}

// ---- commands ---------------------------------------------------------------------------------------------------

CWnd* CKTBaseRibbonElement::GetCommandTarget() const
{
    // A target set explicitly wins. Otherwise commands go to the parent of the owner window, not
    // to the owner itself.
    if (m_pCommandTarget != nullptr) return m_pCommandTarget;
    CWnd* owner = GetOwnerWindow();
    return owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetParent() : nullptr;
}

namespace {

// Activates the MDI child a window-list item stands for.
BOOL ActivateWindowListChild(CWnd* owner, HWND child, BOOL post)
{
    // The handle was stored in the item earlier, and its window may have been closed since.
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr || !::IsWindow(child)) return FALSE;
    auto* frame = dynamic_cast<CKTMDIFrameWnd*>(owner->GetTopLevelFrame());
    if (frame == nullptr) return FALSE;
    // A child living in a frame of its own is activated there.
    if (frame->IsDetachingAllowed()) {
        CWnd* window = CWnd::FromHandle(child);
        auto* own = window != nullptr ? dynamic_cast<CKTMDIFrameWnd*>(window->GetParentFrame()) : nullptr;
        // From here on the detached frame replaces the main one, so that the activation message
        // below reaches the MDI client that really holds the child.
        if (own != nullptr && own != frame && own->GetSafeHwnd() != nullptr) {
            own->ActivateFrame();
            frame = own;
        }
    }
    // A minimised child is restored first; activation alone would leave it as an icon.
    if (::IsIconic(child)) ::ShowWindow(child, SW_RESTORE);
    const HWND client = frame->m_hWndMDIClient;
    if (post)
        ::PostMessage(client, WM_MDIACTIVATE, (WPARAM)child, 0);
    else
        ::SendMessage(client, WM_MDIACTIVATE, (WPARAM)child, 0);
    return TRUE;
}

}  // namespace

BOOL CKTBaseRibbonElement::RunUserTool(UINT id) const
{
    if (g_pUserToolsManager == nullptr || g_pUserToolsManager->FindToolByCommand(id) == nullptr) return FALSE;
    CKTPopupMenu* popup = CKTPopupMenu::ActivePopup();
    CWnd* host = GetHostWindow();
    // An open popup is closed before the tool starts, unless this element sits directly on it. The
    // message is sent rather than posted, so it has been handled by the time the tool is invoked.
    if (popup != nullptr && (host == nullptr || host->GetParent() != popup)) popup->SendMessage(WM_CLOSE);
    return g_pUserToolsManager->InvokeToolByCommand(id);
}

// A linked copy clears its own look and lets the original do the work. Otherwise the result is
// FALSE if nothing was run: no command id, a default sub-item that stands for the element, or no
// live target window. With post set, TRUE only means the command was queued.
BOOL CKTBaseRibbonElement::ExecuteCommand(BOOL post)
{
    if (m_pOriginal != nullptr) {
        if (m_nPlacement != 0 && (m_bIsPressed || m_bIsHighlighted || m_bIsFocused)) {
            m_bIsPressed = m_bIsHighlighted = m_bIsFocused = FALSE;
            Redraw();
        }
        return m_pOriginal->ExecuteCommand(post);
    }
    const UINT id = GetID();
    if (!IsCommand(id) || GetDefaultSubItem() != nullptr) return FALSE;
    CWnd* target = GetCommandTarget();
    if (target == nullptr || target->GetSafeHwnd() == nullptr) return FALSE;
    // The look is reset and painted before the command runs, because a handler may show a dialog
    // and keep control for a long time.
    m_bIsPressed = m_bIsHighlighted = m_bIsFocused = FALSE;
    Redraw();
    // If the child cannot be activated, the id goes on as an ordinary command.
    if (id == kWindowListId && ActivateWindowListChild(GetOwnerWindow(), (HWND)m_dwData, post)) return TRUE;
    if (RunUserTool(id)) return TRUE;
    // A sent command's handler may destroy this element, so nothing after it uses a member; the id
    // and target are locals for that reason. Keep later additions to the same rule.
    if (post)
        target->PostMessage(WM_COMMAND, id, 0);
    else
        target->SendMessage(WM_COMMAND, id, 0);
    // A click that took the activation from a detached frame gives it back.
    CKTMDIFrameWnd::ReactivateSavedWindow();
    return TRUE;
}

BOOL CKTBaseRibbonElement::CanBeAddedToQAT() const
{
    if (IsUserToolCommand(m_nID)) return FALSE;
    return IsCommand(m_nID) && !IsStandardFrameCommand(m_nID) && !m_bDynamicItem;
}

BOOL CKTBaseRibbonElement::AddToQAT(CKTRibbonQuickAccessToolbar& toolbar)
{
    toolbar.AddCommand(this, -1);
    return TRUE;
}

// Looser than CanBeAddedToQAT: an id only has to be nonzero, and user tool commands are accepted.
BOOL CKTBaseRibbonElement::HasCustomizableCommand() const
{
    return m_nID != 0 && !IsStandardFrameCommand(m_nID) && !m_bDynamicItem;
}

BOOL CKTBaseRibbonElement::IsHidden() const
{
    if (!CKTToolBar::IsCommandPermitted(m_nID)) return TRUE;
    // A copy disappears together with its original.
    if (m_pOriginal != nullptr && m_pOriginal->IsHidden()) return TRUE;
    const CKTRibbonBar* bar = dynamic_cast<const CKTRibbonBar*>(GetOwnerWindow());
    // One common bit is enough to show the element. With a bar mask of 1, an element mask of 3
    // shows it and a mask of 2 hides it; a mask of 0 hides it on a ribbon bar whatever the bar's
    // mask.
    if (bar != nullptr && (bar->GetVisibilityMask() & m_nVisibilityMask) == 0) return TRUE;
    const CKTRibbonPanel* panel = GetParentPanel();
    if (panel != nullptr && panel->IsHiddenByMask()) return TRUE;
    if (g_pUserToolsManager != nullptr && m_nID == g_pUserToolsManager->GetToolsEntryCmd()) return TRUE;
    // Each mode has its own switch: style 3 hides the element in simplified mode, the flag hides
    // it in normal mode, and neither affects the other mode.
    return m_bSimplifiedMode ? m_nSimplifiedStyle == 3 : m_bHiddenInNormalMode;
}

// ---- command update ---------------------------------------------------------------------------------------------

void CKTBaseRibbonElement::OnUpdateCmdUI(CKTRibbonCmdUI* cmdUI, CFrameWnd* target, BOOL disableIfNoHandler)
{
    if (cmdUI == nullptr || m_nID == 0 || (m_nID >= 0xF000 && m_nID <= 0xF1EF) || m_nID >= kWindowListId) return;
    // The element's own command target, if set, replaces the frame passed in.
    CCmdTarget* routed = m_pCommandTarget != nullptr ? static_cast<CCmdTarget*>(m_pCommandTarget) : target;
    if (routed == nullptr) return;
    // Set before the update is routed, so that what a handler does to the command object can reach
    // this element.
    cmdUI->m_pUpdated = this;
    cmdUI->m_nID = m_nID;
    // User tools are started by RunUserTool without a command handler, so the lack of one must not
    // disable them.
    cmdUI->DoUpdate(routed, disableIfNoHandler && !IsUserToolCommand(m_nID));
}

// ---- popup link -------------------------------------------------------------------------------------------------

LRESULT CKTBaseRibbonElement::ShowPopupMenu()
{
    CWnd* owner = GetOwnerWindow();
    CWnd* parent = owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetParent() : nullptr;
    // The parent is told once per opening. The flag stays set until SetDroppedDownMenu or
    // ClosePopupMenu clears it, and further calls return 0 meanwhile.
    if (parent == nullptr || m_bPopupNotified) return 0;
    // Set before the message is sent, because the parent's handler may come back here.
    m_bPopupNotified = TRUE;
    return parent->SendMessage(VIVI_ON_BEFORE_SHOW_RIBBON_ITEM_MENU(), 0, (LPARAM)this);
}

// Called with the popup when it opens and with null when it has closed. This keeps the pointer,
// the dropped-down flag and the look in step.
void CKTBaseRibbonElement::SetDroppedDownMenu(CKTPopupMenu* popup)
{
    const BOOL was = m_bIsDroppedDown;
    m_pPopupMenu = popup;
    if (popup != nullptr) {
        if (auto* ribbonPopup = dynamic_cast<CKTRibbonPanelMenu*>(popup)) ribbonPopup->SetParentRibbonElement(this);
        m_bIsDroppedDown = TRUE;
    } else {
        // Sent while the element is still marked as dropped down, with -1 as there is no item any
        // more; the flags are cleared after the parent has answered.
        NotifyParent(-1);
        m_bIsDroppedDown = m_bIsHighlighted = m_bIsPressed = FALSE;
    }
    if (was != m_bIsDroppedDown) Redraw();
    m_bPopupNotified = FALSE;
    // On a popup, the popup that holds the element is the active one again.
    if (popup == nullptr && m_pParentMenuBar != nullptr && m_pParentMenuBar->GetSafeHwnd() != nullptr) {
        if (CKTRibbonPanelMenu* holder = m_pParentMenuBar->GetPanelMenu();
            holder != nullptr && holder->GetSafeHwnd() != nullptr)
            CKTPopupMenu::SetActiveMenu(holder);
    }
    // Runs last, when the flags, the look and the active menu are settled, and only if a menu was
    // really open before.
    if (popup == nullptr && was) OnDroppedDownMenuClosed();
}

void CKTBaseRibbonElement::ClosePopupMenu()
{
    CKTPopupMenu* popup = m_pPopupMenu;
    // A popup that must stay open stays, and stays the element's.
    if (popup != nullptr && popup->GetSafeHwnd() != nullptr && popup->IsBarKeptOpen()) return;
    // Cleared before the popup is closed, so that a call coming back during the closing finds
    // nothing left to close.
    m_pPopupMenu = nullptr;
    // The popup forgets its opener first: this element may be going.
    if (auto* ribbonPopup = dynamic_cast<CKTRibbonPanelMenu*>(popup)) ribbonPopup->SetParentRibbonElement(nullptr);
    if (popup != nullptr && popup->GetSafeHwnd() != nullptr) popup->CloseMenu(FALSE);
    // A panel popup has just forgotten its opener and can no longer report its end to this
    // element, so the flag is cleared by hand.
    if (popup != nullptr) m_bIsDroppedDown = FALSE;
    m_bPopupNotified = FALSE;
}

void CKTBaseRibbonElement::ClosePopupAfterCommand(BOOL redraw)
{
    // The steps below go from the special cases to the general one, and each ends the work: a
    // search result that keeps its popup, a mini toolbar, the backstage view, a panel popup, and
    // last the window around the menu bar.
    m_bIsDroppedDown = FALSE;
    if (redraw) Redraw();
    if (m_pParentMenuBar == nullptr || m_pParentMenuBar->GetSafeHwnd() == nullptr) return;
    // A found command whose button keeps its popup open still ends the
    // search: the whole ribbon's popup goes, or the frame takes the keys back.
    if (m_bHighlightWords && KeepsParentPopupOpen()) {
        if (CKTRibbonBar* ribbon = GetOwnerRibbonBar(); ribbon != nullptr && ribbon->GetSafeHwnd() != nullptr) {
            // An auto-hidden ribbon is itself shown as a popup, so hiding it also ends the search;
            // otherwise moving the focus to the frame does.
            if (ribbon->IsAutoHideMode()) {
                ribbon->ShowRibbonPopup(FALSE);
                return;
            }
            if (CWnd* frame = ribbon->GetTopLevelFrame(); frame != nullptr && frame->GetSafeHwnd() != nullptr) {
                frame->SetFocus();
                return;
            }
        }
    }
    // A mini toolbar stays open; a command from it ends its context-menu state.
    if (m_pParentMenuBar->IsFloaty()) {
        if (auto* floaty = dynamic_cast<CKTRibbonFloaty*>(m_pParentMenuBar->GetParent());
            floaty != nullptr && floaty->IsContextMenuMode())
            floaty->LeaveContextMenuMode();
        return;
    }
    // Closed after the current message: the handlers still running (the
    // bar's and the panel's button-up and key handlers) return over live
    // objects. The popup of the element that opened this one closes with it.
    if (m_pParentMenuBar->IsBackstageView()) {
        // Here the menu bar itself gets the message, whereas in the other cases it goes to the
        // popup or window around it.
        m_pParentMenuBar->PostMessage(WM_CLOSE);
    } else if (CKTRibbonPanelMenu* popup = m_pParentMenuBar->GetPanelMenu()) {
        if (CKTRibbonPanelMenu* parent = popup->GetParentPanelMenu()) parent->SetCommandRanInSubMenu();
        popup->PostMessage(WM_CLOSE);
    } else if (CWnd* frame = m_pParentMenuBar->GetParent()) {
        frame->PostMessage(WM_CLOSE);
    }
}

// Sends the item index and this element to the owner's parent and waits for the answer.
// SetDroppedDownMenu uses -1 to say that no item is highlighted; without a live owner the result
// is 0.
LRESULT CKTBaseRibbonElement::NotifyParent(int index)
{
    CWnd* owner = GetOwnerWindow();
    CWnd* parent = owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetParent() : nullptr;
    if (parent == nullptr) return 0;
    return parent->SendMessage(VIVI_ON_HIGHLIGHT_RIBBON_LIST_ITEM(), (WPARAM)index, (LPARAM)this);
}

// ---- finding and collecting ---------------------------------------------------------------------------------------

void CKTBaseRibbonElement::CollectByID(UINT id, CKTRibbonElementArray& out)
{
    if (m_nID == id) out.push_back(this);
}

void CKTBaseRibbonElement::CollectVisible(CKTRibbonElementArray& out)
{
    if (!m_rect.IsRectEmpty()) out.push_back(this);
}

void CKTBaseRibbonElement::CollectCommandIDs(std::vector<UINT>& out) const
{
    if (!IsCommand(m_nID)) return;
    // Adds each id once and keeps the order in which the ids were first met.
    for (UINT id : out)
        if (id == m_nID) return;
    out.push_back(m_nID);
}

// ---- drawing ----------------------------------------------------------------------------------------------------

int CKTBaseRibbonElement::DrawElementText(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF color)
{
    // The rectangle is passed by value, so even with DT_CALCRECT the caller learns only the
    // height.
    if (dc == nullptr) return 0;
    if (CKTDrawOnGlass::IsDrawOnGlass()) return DrawElementTextOnGlass(dc, text, rect, format, color);
    // A colour of -1 means the device context's own; then nothing is set and nothing needs
    // restoring.
    const COLORREF saved = color != (COLORREF)-1 ? dc->SetTextColor(color) : 0;
    CString shown = text;
    if (m_bNoMnemonicText) globalUtils.RemoveMnemonicAmpersands(shown, TRUE);
    // Done for measuring as well as drawing, since capitals are usually wider and the measured
    // size would not fit them otherwise.
    if (m_bTabElement && CKTVisualManager::Current()->IsRibbonTextUppercase()) shown.MakeUpper();
    // A search result shows the words searched for highlighted.
    const BOOL highlight = m_bHighlightWords && (format & DT_CALCRECT) == 0;
    const int height = highlight ? DrawTextWithHighlights(dc, shown, rect, format) : dc->DrawText(shown, &rect, format);
    if (color != (COLORREF)-1) dc->SetTextColor(saved);
    return height;
}

int CKTBaseRibbonElement::DrawElementTextOnGlass(CDC* dc, const CString& text, CRect rect, UINT format,
                                                 COLORREF color)
{
    // A default colour on glass: the caption text of an active frame, white
    // for a maximised frame before Windows 7, the DC's for the tab row.
    if (color == (COLORREF)-1) {
        const BOOL newer = globalData.bIsWindows7 || globalData.bIsWindows8 || globalData.bIsWindows10;
        if (m_bTabElement)
            color = dc->GetTextColor();
        else if (IsParentFrameActive())
            color = globalData.clrCaptionText;
        else if (IsParentFrameMaximized() && !newer)
            color = RGB(255, 255, 255);
    }
    CRect measured = rect;
    // Measured on a copy, because DT_CALCRECT changes the rectangle and the text must still be
    // drawn in the one given.
    const int height = dc->DrawText(text, &measured, format | DT_CALCRECT);
    if ((format & DT_CALCRECT) != 0) return height;
    // Composited with the glow where the system composes; else drawn plain in the colour.
    const COLORREF saved = dc->GetTextColor();
    // The colour can still be -1 here, for an inactive frame that is not maximised or on a newer
    // system; then the device context's colour stays.
    if (color != (COLORREF)-1) dc->SetTextColor(color);
    globalData.DrawTextOnGlass(CKTVisualManager::Current()->hThemeButton, dc, 0, 0, text, rect, format, m_nGlowSize,
                               color);
    dc->SetTextColor(saved);
    return height;
}

void CKTBaseRibbonElement::RedrawRect(CRect rect)
{
    if (rect.IsRectEmpty()) return;
    // A window set by RedrawIn gets exactly the rectangle given. Otherwise the area grows by a
    // scaled 2 on each side and goes to the menu bar if it is live, else to the host.
    CWnd* window = m_pRedrawWnd != nullptr && m_pRedrawWnd->GetSafeHwnd() != nullptr ? m_pRedrawWnd : nullptr;
    if (window == nullptr) {
        rect.InflateRect(Scale(2), Scale(2));
        window = m_pParentMenuBar != nullptr && m_pParentMenuBar->GetSafeHwnd() != nullptr ? m_pParentMenuBar
                                                                                          : GetHostWindow();
    }
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Redirects the painting of one Redraw call to the given window. The earlier value is put back
// even after an exception, so calls may nest and the element does not keep the temporary window.
void CKTBaseRibbonElement::RedrawIn(CWnd* window)
{
    CWnd* saved = m_pRedrawWnd;
    m_pRedrawWnd = window;
    try {
        Redraw();
    } catch (...) {
        m_pRedrawWnd = saved;
        throw;
    }
    m_pRedrawWnd = saved;
}

// ---- accessibility ----------------------------------------------------------------------------------------------

void CKTBaseRibbonElement::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    data.Clear();
    // The name falls back from label to tooltip, and a separator with neither gets a fixed word,
    // so that a screen reader has something to say.
    data.m_strAccName = m_strText.IsEmpty() ? m_strToolTip : m_strText;
    if (IsSeparator() && data.m_strAccName.IsEmpty()) data.m_strAccName = "Separator";
    globalUtils.RemoveMnemonicAmpersands(data.m_strAccName, TRUE);
    data.m_strAccName.Trim();
    if (IsSeparator()) {
        data.m_nAccRole = ROLE_SYSTEM_SEPARATOR;
    } else if (IsOnMenuModePanel()) {
        data.m_nAccRole = ROLE_SYSTEM_MENUITEM;
        data.m_strAccDefAction = "Execute";
    } else {
        data.m_nAccRole = ROLE_SYSTEM_PUSHBUTTON;
        data.m_strAccDefAction = "Press";
    }
    data.m_strDescription = m_strDescription;
    // An empty rectangle means the element is not laid out. It then reports invisible alone,
    // without check, disabled or focus state.
    if (m_rect.IsRectEmpty()) {
        data.m_bAccState = STATE_SYSTEM_INVISIBLE;
    } else if (!IsSeparator()) {
        int state = STATE_SYSTEM_FOCUSABLE;
        if (IsChecked()) state |= STATE_SYSTEM_CHECKED;
        if (IsDisabled()) state |= STATE_SYSTEM_UNAVAILABLE;
        // Highlighted and pressed are reported as focused too, so assistive tools can follow the
        // element the user is on.
        if (IsHighlighted() || IsPressed() || IsFocused()) state |= STATE_SYSTEM_FOCUSED;
        data.m_bAccState = state;
    }
    data.m_rectAccLocation = m_rect;
    // Accessibility wants screen coordinates. Without a live host the rectangle stays in client
    // coordinates.
    if (host != nullptr && host->GetSafeHwnd() != nullptr) host->ClientToScreen(&data.m_rectAccLocation);
    data.m_strAccKeys = AccessibleKeys();
    data.m_strAccHelp = m_strDescription.IsEmpty() ? m_strToolTip : m_strDescription;
}

HRESULT CKTBaseRibbonElement::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return S_FALSE;
    // Ids above 0 name children, which the base class answers for; the element itself is handled
    // below.
    if (id > 0) return CKTBaseAccessibleObject::accLocation(left, top, width, height, child);
    if (m_rect.IsRectEmpty()) return S_FALSE;
    CWnd* window = m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr ? m_pParentWnd : GetHostWindow();
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return S_FALSE;
    // Converted on a copy, as m_rect has to stay in client coordinates.
    CRect rect = m_rect;
    window->ClientToScreen(&rect);
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

// The point is not examined: the element answers with itself for whatever point it is asked about.
HRESULT CKTBaseRibbonElement::accHitTest(long, long, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
}

// The child id only has to be readable. The action runs on this element whatever the id, and S_OK
// does not tell whether it had an effect.
HRESULT CKTBaseRibbonElement::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    DoDefaultAction();
    return S_OK;
}

CString CKTBaseRibbonElement::AccessibleKeys() const
{
    CString keys = m_strKeys;
    // The mnemonic letter of the label stands in.
    if (IsOnPopup() && m_nPlacement == 0 && keys.GetLength() < 2) {
        const CString mnemonic = MnemonicKey();
        if (!mnemonic.IsEmpty()) keys = mnemonic;
    }
    // Spells out the key sequence: keys "S" in a category with keys "H" give "Alt, H, S".
    if (keys.IsEmpty()) return CString();
    CString text = "Alt, ";
    if (m_pParentCategory != nullptr) text += m_pParentCategory->GetKeys() + ", ";
    return text + keys;
}

// Finds the letter after the first single ampersand. In "Cut && &Paste" the doubled one is skipped
// as a literal and the result is "P". An ampersand at the very end marks nothing.
CString CKTBaseRibbonElement::MnemonicKey() const
{
    for (int i = 0; i + 1 < m_strText.GetLength(); ++i) {
        if (m_strText[i] != '&') continue;
        if (m_strText[i + 1] == '&') {
            ++i;
            continue;
        }
        return CString(m_strText[i + 1]);
    }
    return CString();
}

// ---- search -----------------------------------------------------------------------------------------------------

void CKTBaseRibbonElement::CollectByText(const CString& text, CKTRibbonElementArray& out)
{
    if (!IsCommand(m_nID)) return;
    CString wanted = text;
    wanted.MakeUpper();
    CString label = m_strText;
    label.MakeUpper();
    // The tooltip is searched only when the label does not contain the text. Both sides are in
    // capitals, so case does not matter.
    if (label.Find(wanted) < 0) {
        CString tip = m_strToolTip;
        tip.MakeUpper();
        if (tip.Find(wanted) < 0) return;
    }
    out.push_back(this);
}

BOOL CKTBaseRibbonElement::CollectBySimplifiedClass(CKTRibbonElementArray& out, int kind)
{
    if (IsHidden()) return FALSE;
    const int style = m_nSimplifiedStyle;
    // Kinds 0 and 1 take styles 0 and 1, kind 2 takes every style but 3, and other kinds take
    // style 3 alone. As IsHidden hides style 3 in simplified mode, that last group is collected
    // only outside it.
    const bool taken = kind == 0 || kind == 1 ? (style == 0 || style == 1) : kind == 2 ? style != 3 : style == 3;
    if (!taken) return FALSE;
    out.push_back(this);
    return TRUE;
}

BOOL CKTBaseRibbonElement::TextMatchesKeywords(CString text, const std::vector<CString>& keywords, BOOL matchAll)
{
    text.Trim();
    // Removed before splitting, so that "Save &As" gives the words SAVE and AS and a keyword "as"
    // can match.
    text.Remove('&');
    if (text.IsEmpty() || keywords.empty()) return FALSE;
    text.MakeUpper();
    std::vector<CString> words;
    // For "SAVE AS", of length 7, the first blank is at 4 and gives SAVE; the next start is 5, no
    // blank follows, and the rest gives AS. Start then becomes 8 and the loop ends. Repeated
    // blanks add no empty words.
    for (int start = 0; start <= text.GetLength();) {
        int blank = text.Find(' ', start);
        if (blank < 0) blank = text.GetLength();
        if (blank > start) words.push_back(text.Mid(start, blank - start));
        start = blank + 1;
    }
    // A keyword matches the beginning of a word, not its middle: "pas" finds PASTE but "ast" does
    // not. An empty keyword matches nothing, so with matchAll it makes the whole test fail.
    const auto begins = [&words](CString keyword) {
        keyword.MakeUpper();
        for (const CString& word : words)
            if (!keyword.IsEmpty() && word.Left(keyword.GetLength()) == keyword) return true;
        return false;
    };
    // Match-all needs every keyword to begin some word: counting matching
    // words would let one keyword that begins two words stand for two.
    for (const CString& keyword : keywords) {
        const bool found = begins(keyword);
        if (found && !matchAll) return TRUE;
        if (!found && matchAll) return FALSE;
    }
    // Reached with matchAll when no keyword failed, and without it when none was found, so the
    // flag itself is the right answer in both cases.
    return matchAll;
}

// The result tells whether the list is full, not whether this element matched: TRUE means max has
// been reached and the search can stop.
BOOL CKTBaseRibbonElement::CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out,
                                             int max, BOOL inDescription, BOOL matchAll)
{
    if (!IsCommand(m_nID) || GetDefaultSubItem() != nullptr) return FALSE;
    const CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (IsDisabled() && bar != nullptr && bar->m_searchOptions[0] != 0) return FALSE;
    bool matched = false;
    if (inDescription) {
        // An element already listed, for instance through its label, must not appear again because
        // of its description.
        if (std::find(out.begin(), out.end(), this) != out.end()) return FALSE;
        matched = TextMatchesKeywords(m_strDescription, keywords, matchAll) != FALSE;
    } else {
        matched = TextMatchesKeywords(m_strText, keywords, matchAll) ||
                  TextMatchesKeywords(m_strToolTip, keywords, matchAll);
    }
    if (!matched) return FALSE;
    out.push_back(this);
    return static_cast<int>(out.size()) >= max;
}

BOOL CKTBaseRibbonElement::IsOutsideParent() const
{
    const CKTRibbonPanel* panel = GetParentPanel();
    CWnd* window = panel != nullptr ? panel->GetHostWindow() : nullptr;
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
    CRect client;
    window->GetClientRect(&client);
    // Only the vertical direction counts, and an element that is partly cut off is already
    // outside.
    return m_rect.bottom > client.bottom || m_rect.top < client.top;
}

// ---- key tips ---------------------------------------------------------------------------------------------------

void CKTBaseRibbonElement::AddToKeyTips(KTRibbonKeyTipArray& out)
{
    if (IsHidden()) return;
    out.push_back({this, FALSE});
    // With menu keys and a menu, the element gets a second key tip that stands for the menu alone.
    if (!m_strMenuKeys.IsEmpty() && HasMenu()) out.push_back({this, TRUE});
}

BOOL CKTBaseRibbonElement::IsOnPopup(BOOL strict) const
{
    // Strict leaves out the ribbon's own popup bar, so an element shown there counts as being on
    // the ribbon and not on a menu.
    if (m_pParentMenuBar == nullptr || !strict) return m_pParentMenuBar != nullptr;
    const CKTRibbonBar* ribbon = GetOwnerRibbonBar();
    return ribbon == nullptr || ribbon->GetRibbonPopupBar() != m_pParentMenuBar;
}

CSize CKTBaseRibbonElement::GetKeyTipSize(CDC* dc)
{
    if (IsOnPopup() && m_nPlacement == 0 && m_strKeys.GetLength() < 2 && !HasOwnKeyTip()) {
        const CString mnemonic = MnemonicKey();
        // Stored and not just measured, so later uses of the keys see the same letter. Measuring
        // thus changes the element.
        if (!mnemonic.IsEmpty()) m_strKeys = mnemonic;
    }
    if (m_strKeys.IsEmpty() || dc == nullptr) return CSize(0, 0);
    const CSize letter = dc->GetTextExtent(CString("O"));
    const CSize keys = dc->GetTextExtent(m_strKeys);
    // The letter O sets a minimum, so narrow keys such as "I" do not get a thinner box. With O 9
    // wide and the keys 4 wide, the width is 9 plus the scaled 10.
    return CSize(std::max(letter.cx, keys.cx) + Scale(10), std::max(letter.cy, keys.cy) + Scale(2));
}

void CKTBaseRibbonElement::DrawKeyTip(CDC* dc, CRect rect, BOOL forMenu)
{
    const CString keys = GetKeyTipText(forMenu);
    if (dc == nullptr || keys.IsEmpty()) return;
    if (CKTVisualManager* look = CKTVisualManager::Current()) look->DrawRibbonKeyTip(dc, this, rect, keys);
}

namespace {

// The copy of an element on a panel popup; null when the popup holds none.
CKTBaseRibbonElement* CopyOnPopup(CKTRibbonPanelMenu& popup, CKTBaseRibbonElement* original)
{
    CKTRibbonPanel* copies = popup.GetPanelMenuBar().GetPanel();
    if (copies == nullptr) return nullptr;
    for (int i = 0; i < copies->GetElementCount(); ++i) {
        CKTBaseRibbonElement* element = copies->GetElement(i);
        if (element == nullptr) continue;
        // The search goes through each element and not just its own link, so a copy nested inside
        // another element can be found.
        if (CKTBaseRibbonElement* found = element->FindByOriginal(original)) return found;
    }
    return nullptr;
}

// A menu needs a place to open from: the collapsed panel opens as a popup
// and the element's copy there answers the key tip.
BOOL KeyTipThroughPanelPopup(CKTBaseRibbonElement& element, CKTRibbonPanel& panel, BOOL forMenu)
{
    if (CKTRibbonBar* ribbon = element.GetOwnerRibbonBar()) ribbon->RefreshKeyTips();
    CKTRibbonPanelMenu* popup = panel.ShowPopup();
    if (popup == nullptr) return FALSE;
    CKTBaseRibbonElement* copy = CopyOnPopup(*popup, &element);
    // The element itself is refused: its rectangle is empty in the collapsed panel, so its
    // OnKeyTip would come straight back here.
    return copy != nullptr && copy != &element && copy->OnKeyTip(forMenu);
}

}  // namespace

BOOL CKTBaseRibbonElement::OnKeyTip(BOOL forMenu)
{
    if (IsDisabled()) return FALSE;
    // A rectangle means the element is visible and can act where it is. The command is posted, so
    // it runs after the key has been handled.
    if (!m_rect.IsRectEmpty()) return ExecuteCommand(TRUE);
    // Hidden in a collapsed panel.
    CKTRibbonPanel* panel = GetParentPanel();
    // An empty rectangle without a collapsed panel means the element is simply not shown, and the
    // key tip does nothing.
    if (panel == nullptr || !panel->IsCollapsed()) return FALSE;
    if (HasMenu()) return KeyTipThroughPanelPopup(*this, *panel, forMenu);
    // The top-level window is looked up before the command runs and the popup is told to close.
    CWnd* owner = GetOwnerWindow();
    CWnd* frame = owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetTopLevelParent() : nullptr;
    // On a popup the command closes it and gives the frame back the activation.
    if (ExecuteCommand(TRUE) && m_pParentMenuBar != nullptr && m_pParentMenuBar->GetSafeHwnd() != nullptr) {
        if (CWnd* popup = m_pParentMenuBar->GetParent()) popup->PostMessage(WM_CLOSE);
        if (frame != nullptr) frame->SetActiveWindow();
    }
    // The key counts as handled even if the command could not be run.
    return TRUE;
}

void CKTBaseRibbonElement::OnLButtonDown(CPoint)
{
    // A press elsewhere closes the menus of the focused elements around it:
    // in its panel, and (not on a popup) in its window and its category.
    if (CKTRibbonPanel* panel = GetParentPanel()) {
        if (CKTBaseRibbonElement* focused = panel->GetFocusedElement()) focused->ClosePopupMenu();
    }
    // On a popup, the focused element of the ribbon may be the one whose menu this popup is;
    // closing its menu would take away the popup being clicked.
    if (IsOnPopup()) return;
    if (auto* bar = dynamic_cast<CKTRibbonBar*>(m_pParentWnd); bar != nullptr && bar->GetSafeHwnd() != nullptr) {
        if (CKTBaseRibbonElement* focused = bar->GetFocusedElement()) focused->ClosePopupMenu();
    }
    if (m_pParentCategory != nullptr) {
        if (CKTBaseRibbonElement* focused = m_pParentCategory->GetFocused()) focused->ClosePopupMenu();
    }
}
