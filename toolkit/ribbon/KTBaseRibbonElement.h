// The base of every item a ribbon shows: buttons, check boxes, separators,
// status bar panes, the items of panels, groups, popups and the quick access
// toolbar. An element is no window: it is drawn into the device context of
// the window that hosts it (ribbon bar, popup menu bar, status bar) and gets
// its mouse and keyboard calls from that window's code. It holds the command
// id, label and key tips, tooltip and description, rectangle, display states,
// size mode, the links to what holds it, and the link from a copy to its
// original, which runs the copy's command.
#pragma once

#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTAccessibility.h"

class CKTRibbonCategory;
class CKTRibbonPanel;
class CKTRibbonButtonsGroup;
class CKTRibbonPanelMenuBar;
class CKTRibbonBar;
class CKTPopupMenu;
class CKTBaseRibbonElement;
class CKTRibbonCmdUI;
class CKTRibbonQuickAccessToolbar;
class CKTGridCtrl;
class CKTRibbonCustomElement;
class CKTGridRow;

using CKTRibbonElementArray = std::vector<CKTBaseRibbonElement*>;

// One key tip the bar shows: the element, and whether it stands for its menu part.
struct KTRibbonKeyTipEntry {
    CKTBaseRibbonElement* element;
    BOOL forMenu;
};
using KTRibbonKeyTipArray = std::vector<KTRibbonKeyTipEntry>;

// A size with no area (an image that is not there).
inline bool KTIsEmptySize(CSize size) { return size.cx <= 0 || size.cy <= 0; }

class CKTBaseRibbonElement : public CKTBaseAccessibleObject {
    DECLARE_DYNAMIC(CKTBaseRibbonElement)
public:
    // Ids 0 and 0xFFFFFFFF mean no command.
    static BOOL IsCommand(UINT id) { return id - 1u < 0xFFFFFFFDu; }
    // The window-list item id of a menu's MDI children.
    static constexpr UINT kWindowListId = 0xFF00;
    // Leading and trailing blanks of labels are trimmed by SetText while set.
    static BOOL s_bTrimLabels;

    CKTBaseRibbonElement();
    ~CKTBaseRibbonElement() override;
    CKTBaseRibbonElement(const CKTBaseRibbonElement&) = delete;
    CKTBaseRibbonElement& operator=(const CKTBaseRibbonElement&) = delete;

    // ---- id, label, key tips and texts ----
    virtual void SetID(UINT id) { m_nID = id; }
    UINT GetID() const { return m_nID; }
    // "Label\nkeys": the part after the first line feed becomes the key tip.
    virtual void SetText(LPCSTR text);
    const CString& GetText() const { return m_strText; }
    virtual void SetKeys(LPCSTR keys, LPCSTR menuKeys = nullptr);
    const CString& GetKeys() const { return m_strKeys; }
    const CString& GetMenuKeys() const { return m_strMenuKeys; }
    virtual void SetStyle(int style) { m_nStyle = style; }
    virtual CString GetToolTipText() const;
    virtual CString GetDescription() const { return m_strDescription; }
    virtual void SetToolTipText(LPCSTR text) { m_strToolTip = text != nullptr ? text : ""; }
    virtual void SetDescription(LPCSTR text) { m_strDescription = text != nullptr ? text : ""; }
    // Description and tooltip from the string resource whose id is the command id.
    virtual void LoadTextsFromResource();

    // ---- states ----
    virtual BOOL IsHighlighted() const { return m_bIsHighlighted; }
    virtual BOOL IsFocused() const { return m_bIsFocused; }
    virtual BOOL IsPressed() const { return m_bIsPressed; }
    virtual BOOL IsDisabled() const { return m_bIsDisabled; }
    virtual BOOL IsChecked() const { return m_bIsChecked; }
    virtual BOOL IsDroppedDown() const { return m_bIsDroppedDown; }
    // A large button (image above its label); other elements are drawn framed.
    BOOL IsLargeButton() const { return m_bIsLarge; }
    // On a popup panel shown in menu mode.
    BOOL IsOnMenuModePanel() const { return m_bOnMenuModePanel; }
    // Drawn as a menu item (a ribbon element on a popup menu).
    virtual BOOL IsMenuItemMode(CDC*) const { return m_bMenuItemMode; }
    // The look's stored active state of the parent window's frame; TRUE
    // without a parent window or frame.
    BOOL IsParentFrameActive() const;
    // The parent window's frame is maximised; FALSE without one.
    BOOL IsParentFrameMaximized() const;
    // Shown in the quick access toolbar.
    BOOL IsQATVisible() const { return m_bQATVisible; }
    // Drawn as an item of a buttons group, inside the frame the look draws
    // around the group (the group's layout sets it).
    BOOL IsGroupLook() const { return m_bGroupLook; }

    // ---- size modes ----
    virtual BOOL IsAlwaysLarge() const { return m_bAlwaysLarge && !m_bSimplifiedMode; }
    BOOL IsCompactMode() const { return m_bCompactMode; }
    BOOL IsIntermediateMode() const { return m_bIntermediateMode; }
    // One step smaller (shrink) or back from compact.
    virtual void SetCompactMode(BOOL shrink);
    virtual BOOL CanShrink() const;
    virtual void SetPadding(CSize padding) { m_szPadding = padding; }
    virtual CSize GetSize(CDC* dc);
    virtual CSize GetRegularSize(CDC*) { return CSize(0, 0); }
    virtual CSize GetCompactSize(CDC* dc) { return GetRegularSize(dc); }
    virtual CSize GetIntermediateSize(CDC* dc) { return GetRegularSize(dc); }
    virtual BOOL HasLargeImage() const { return FALSE; }
    virtual BOOL HasText() const { return TRUE; }
    virtual BOOL HasSmallImage() const { return FALSE; }
    virtual void ResetDisplayMode(BOOL smallLayout);
    virtual CSize GetImageSize(BOOL /*small*/) const { return CSize(0, 0); }
    virtual BOOL IsSeparator() const { return FALSE; }
    virtual BOOL IsFocusable() const { return TRUE; }
    // The element takes the arrow keys itself (edit boxes): the bar's navigation leaves them to it.
    virtual BOOL HandlesArrowKeys() const { return FALSE; }
    // Left moves inside the element's own group (a gallery's icons) instead of closing its menu.
    virtual BOOL KeepsLeftKey() const { return FALSE; }
    // Tab closes the element's open popup and the ribbon's navigation goes on (an open list).
    virtual BOOL ClosesPopupOnTab() const { return FALSE; }
    virtual void DrawImage(CDC*, BOOL /*small*/, CRect) {}
    // The small image into the rectangle; FALSE for elements that have none to draw.
    virtual BOOL DrawSmallImage(CDC* dc, CRect rect)
    {
        DrawImage(dc, TRUE, rect);
        return TRUE;
    }
    // A new icon of the element's image, which the caller destroys; null without one.
    virtual HICON CopyImageIcon(BOOL /*large*/) const { return nullptr; }
    virtual BOOL StretchToHeight(int height);
    virtual BOOL CanStretch() const { return TRUE; }
    virtual int GetDropDownArrowWidth() const;
    // Called by the holder after it gave the element its rectangle.
    virtual void UpdateAfterLayout(CDC* dc);
    virtual void OnShow(BOOL) {}
    // The element's own child window (an edit box's edit); null for most elements.
    virtual CWnd* GetChildControl() const { return nullptr; }
    virtual CKTBaseRibbonElement* HitTest(CPoint) { return this; }
    // Asked by the panel's layout of every placed element; TRUE lets it call
    // ReduceSize for one step narrower (in-ribbon galleries).
    virtual BOOL CanReduceSize() const;
    virtual void ReduceSize();
    // Whether the panel's column layout gives the element the whole content
    // height (in-ribbon galleries and vertical sliders).
    virtual BOOL IsFullHeight() const { return FALSE; }
    virtual BOOL AllowsColumnAlignment() const { return TRUE; }
    // Whether a panel may draw a group separator after this element.
    virtual BOOL AllowsGroupSeparator() const { return TRUE; }
    virtual BOOL CanShowPartially() const { return TRUE; }
    virtual int GetExtraValue() const { return m_nExtraValue; }
    virtual BOOL IsQATCustomizeButton() const { return FALSE; }
    // The backstage view's close button answers TRUE.
    virtual BOOL IsBackstageCloseButton() const { return FALSE; }
    // A popup menu bar leaves its popup open after such an element ran its command.
    virtual BOOL KeepsParentPopupOpen() const { return FALSE; }
    // Whether the parent panel fills the quick access toolbar's overflow popup; FALSE without a panel.
    virtual BOOL GetPanelValue() const;
    // The caption's own buttons answer TRUE.
    virtual BOOL IsCaptionButton() const { return FALSE; }
    // The image is drawn in the alternate look (as an icon); FALSE here.
    virtual BOOL GetAlternateImageLook() const { return FALSE; }
    virtual void OnCalcTextSize(CDC*) {}
    virtual void InvalidateSize() {}
    virtual void OnFontChanged() {}
    // The look changed; elements that keep something drawn in it renew it.
    virtual void NotifyVisualManagerChanged() {}
    // The element's own child windows go (an edit box's edit); they are made again when it is laid out.
    virtual void DestroyChildControls() {}
    // The tooltip control of the window hosting the element was made again;
    // elements with windows of their own register them with it.
    virtual void UpdateTooltips() {}
    // The width the element takes in the caption row; width comes in as the
    // room offered.
    virtual void GetRegularWidth(CDC* dc, int& width);
    // The bold font the label is drawn in: the owner bar's own, else the
    // global bold font for the font window's (else the owner's, else the
    // host's) DPI.
    virtual CFont* GetBoldFont() const;
    virtual void OnDPIChanged(int /*oldDpi*/, int /*newDpi*/) { OnFontChanged(); }
    // The host's layout direction changed.
    virtual void OnRTLChanged(BOOL isRTL);

    // ---- placement and simplified mode ----
    BOOL IsPlacement2() const { return m_nPlacement == 2; }
    BOOL IsOnQAT() const { return m_nPlacement == 1; }
    // The layout mode of the panel that laid the element out (0: a plain panel).
    int GetPanelLayoutKind() const { return m_nPanelLayoutKind; }
    BOOL IsPanelLayoutKind1() const { return m_nPanelLayoutKind == 1; }
    BOOL IsPanelLayoutKind2() const { return m_nPanelLayoutKind == 2; }
    BOOL IsPlacement2OrKind2() const { return IsPlacement2() || IsPanelLayoutKind2(); }
    virtual BOOL IsNotOnQAT() const { return TRUE; }
    virtual void SetSimplifiedMode(BOOL on) { m_bSimplifiedMode = on; }
    virtual void SetVisibilityMask(int mask, BOOL /*recursive*/ = TRUE) { m_nVisibilityMask = mask; }
    virtual void SetHighlightWords(BOOL on) { m_bHighlightWords = on; }
    virtual void MarkExcludedFromFind() { m_bExcludedFromFind = TRUE; }
    BOOL IsSmallToolbarMode() const { return m_bSmallToolbarMode; }
    virtual void SetSmallToolbarMode(BOOL on) { m_bSmallToolbarMode = on; }

    // ---- the backstage view ----
    // Shown in the backstage view's command column (a button there opens no menu).
    virtual void SetInBackstageView() { m_bInBackstageView = TRUE; }
    BOOL IsInBackstageView() const { return m_bInBackstageView; }
    // The first sub-item of a button with sub-items (a backstage page's item); null for others.
    virtual CKTBaseRibbonElement* GetFirstSubItem() const { return nullptr; }

    // ---- parents ----
    virtual CKTRibbonPanel* GetParentPanel() const;
    virtual void SetParentCategory(CKTRibbonCategory* category) { m_pParentCategory = category; }
    CKTRibbonCategory* GetParentCategory() const { return m_pParentCategory; }
    virtual void SetParentMenuBar(CKTRibbonPanelMenuBar* bar) { m_pParentMenuBar = bar; }
    CKTRibbonPanelMenuBar* GetParentMenuBar() const { return m_pParentMenuBar; }
    virtual void SetParentWnd(CWnd* window);
    // The window the element sits on (ribbon bar, status bar or popup).
    CWnd* GetParentWnd() const { return m_pParentWnd; }
    BOOL HasNoParentWnd() const { return m_pParentWnd == nullptr; }
    void SetHostIsMenuBar(BOOL on) { m_bHostIsMenuBar = on; }
    // The parent window, else the category's ribbon bar, else the menu bar's.
    CWnd* GetOwnerWindow() const;
    // The window the element is drawn on: sizes are scaled for its DPI.
    CWnd* GetHostWindow() const;
    HWND GetHostHwnd() const;
    // A pixel value at 96 DPI scaled for the host window.
    int Scale(int value) const;
    // The owner ribbon bar: the parent window or the category's bar.
    CKTRibbonBar* GetOwnerRibbonBar() const;
    BOOL IsOnPopup() const { return m_pParentMenuBar != nullptr; }
    // Strict: on a popup other than the one showing the whole ribbon.
    BOOL IsOnPopup(BOOL strict) const;
    const CRect& GetRect() const { return m_rect; }
    virtual void SetRect(const CRect& rect) { m_rect = rect; }

    // ---- copies ----
    CKTBaseRibbonElement* GetOriginal() const { return m_pOriginal; }
    // Links to the root original of the element; a temporary root gives none.
    virtual void SetOriginal(CKTBaseRibbonElement* element);
    virtual void CopyFrom(const CKTBaseRibbonElement& other);
    virtual void CopyMissing(const CKTBaseRibbonElement& other);
    // A new element of the same run-time class; the caller owns it.
    virtual CKTBaseRibbonElement* CreateCopy();
    virtual CKTBaseRibbonElement* CreateQATCopy();
    // Puts a copy of the element at the end of the quick access toolbar.
    virtual BOOL AddToQAT(CKTRibbonQuickAccessToolbar& toolbar);

    // ---- commands ----
    virtual BOOL ExecuteCommand(BOOL post);
    // Runs the user tool of the id, closing an open popup menu that does
    // not host the element first; FALSE when no tool ran.
    BOOL RunUserTool(UINT id) const;
    virtual BOOL DoDefaultAction() { return ExecuteCommand(TRUE); }
    virtual CKTBaseRibbonElement* GetDefaultSubItem() const { return nullptr; }
    // The explicit command target, else the parent of the owner window.
    virtual CWnd* GetCommandTarget() const;
    virtual BOOL CanBeAddedToQAT() const;
    virtual BOOL HasCustomizableCommand() const;
    virtual BOOL CanBeRemovedFromQAT() const { return TRUE; }
    virtual UINT GetQATID() const { return m_nID; }
    virtual BOOL HasMenu() const { return FALSE; }
    virtual BOOL HasDropDownArrow() const { return FALSE; }
    virtual BOOL HasSubItems() const { return FALSE; }
    virtual BOOL IsHidden() const;
    virtual BOOL ReplaceSubItem(UINT, CKTBaseRibbonElement*, BOOL) { return FALSE; }

    // ---- command update ----
    // Runs the command's update handlers on the element through the update
    // object (ids 0, 0xF000-0xF1EF and from 0xFF00 are left alone).
    virtual void OnUpdateCmdUI(CKTRibbonCmdUI* cmdUI, CFrameWnd* target, BOOL disableIfNoHandler);
    // A command notification of a child control (accelerator: a key's command
    // that came without a control); TRUE when the element handled it.
    virtual BOOL NotifyControlCommand(BOOL, int, WPARAM, LPARAM) { return FALSE; }
    // Told after the update object changed the disabled or the checked state.
    virtual void OnEnableChanged(BOOL) {}
    virtual void OnCheckChanged(BOOL) {}

    // ---- popup link ----
    virtual LRESULT ShowPopupMenu();
    void SetDroppedDownMenu(CKTPopupMenu* popup);
    // The element's dropped-down menu closed.
    virtual void OnDroppedDownMenuClosed() {}
    virtual void ClosePopupMenu();
    void ClosePopupAfterCommand(BOOL redraw = TRUE);
    virtual LRESULT NotifyParent(int index);
    CKTPopupMenu* GetPopupMenu() const { return m_pPopupMenu; }

    // ---- finding and collecting ----
    virtual CKTBaseRibbonElement* FindByPointer(const CKTBaseRibbonElement* element)
    {
        return element == this ? this : nullptr;
    }
    // The element itself when it is shown; elements made of parts answer their first (last) shown part.
    virtual CKTBaseRibbonElement* GetFirstVisible() { return m_rect.IsRectEmpty() ? nullptr : this; }
    virtual CKTBaseRibbonElement* GetLastVisible() { return m_rect.IsRectEmpty() ? nullptr : this; }
    virtual CKTBaseRibbonElement* FindByID(UINT id) { return m_nID == id ? this : nullptr; }
    virtual CKTBaseRibbonElement* FindByIDNotExcluded(UINT id)
    {
        return m_nID == id && !m_bExcludedFromFind ? this : nullptr;
    }
    virtual CKTBaseRibbonElement* FindByData(DWORD_PTR data) { return m_dwData == data ? this : nullptr; }
    virtual CKTBaseRibbonElement* FindByOriginal(CKTBaseRibbonElement* original)
    {
        return m_pOriginal == original ? this : nullptr;
    }
    virtual void CollectByID(UINT id, CKTRibbonElementArray& out);
    virtual void CollectAll(CKTRibbonElementArray& out) { out.push_back(this); }
    virtual void CollectVisible(CKTRibbonElementArray& out);
    virtual void CollectCommandIDs(std::vector<UINT>& out) const;

    // Search by text: the upper-cased label (else tooltip) contains the text.
    virtual void CollectByText(const CString& text, CKTRibbonElementArray& out);
    // Kinds 0 and 1: simplified style 0 or 1; 2: not 3; 3: only 3. TRUE when taken.
    virtual BOOL CollectBySimplifiedClass(CKTRibbonElementArray& out, int kind);
    // The command search: words of the label and tooltip (or only the
    // description) that begin with the keywords, any or all of them, without
    // regard to case. TRUE when the array holds max elements (the caller stops).
    virtual BOOL CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out, int max,
                                   BOOL inDescription, BOOL matchAll);
    // Above or below the client area of the parent panel's window.
    virtual BOOL IsOutsideParent() const;

    // ---- customisation lists ----
    // The text the customisation lists show: the tooltip, else the label,
    // without mnemonic ampersands.
    CString GetListEntryText() const;
    // Adds the element's row to the command tree under the parent row (at
    // the top level without one); null when the element takes no row (no
    // command, a separator, a recent file, hidden, a user tool, or its
    // command already listed there).
    virtual CKTGridRow* AddToTree(CKTGridCtrl* grid, CKTGridRow* parentRow);
    // The element as a list entry: the image column (imageWidth pixels at
    // the left), then the text.
    virtual void DrawOnList(CDC* dc, const CString& text, int imageWidth, CRect rect);
    // A customisation drag of the element ended: cancelled, it goes back to
    // the panel and place it was taken from, with its category; the drag
    // record is cleared either way.
    virtual void OnEndDrag(BOOL cancelled);
    // The element may show an image of the bar's customisation images.
    virtual BOOL CanShowCustomImage() const { return TRUE; }
    // Takes the name and the image of a user panel's command record.
    void ApplyCustomElement(const CKTRibbonCustomElement& record);
    // The customised image, from the owner bar's customisation images, in
    // the rectangle; FALSE when the element has none to show.
    BOOL DrawCustomImage(CDC* dc, const CRect& rect);

    // ---- key tips ----
    virtual void AddToKeyTips(KTRibbonKeyTipArray& out);
    // The size of the key tip for the dc's font; 0 x 0 without one. On a
    // popup the label's mnemonic letter becomes the key tip.
    virtual CSize GetKeyTipSize(CDC* dc);
    virtual CRect GetKeyTipRect(CDC*, BOOL /*forMenu*/) { return CRect(); }
    // The text of the key tip: the keys, or the menu keys for the menu part.
    virtual CString GetKeyTipText(BOOL forMenu) const { return forMenu ? m_strMenuKeys : m_strKeys; }
    // The key tip's text through the look; nothing when it is empty.
    virtual void DrawKeyTip(CDC* dc, CRect rect, BOOL forMenu);
    // TRUE when the key tip was handled.
    virtual BOOL OnKeyTip(BOOL forMenu);
    virtual BOOL HasOwnKeyTip() const { return FALSE; }

    // ---- mouse (the host calls these for the element under the pointer) ----
    virtual void OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint) {}
    virtual void OnMouseMove(CPoint) {}
    virtual void OnDoubleClick(CPoint) {}
    virtual void OnHighlight(BOOL) {}
    // A character typed on the element's panel; TRUE when the element took it.
    virtual BOOL OnMnemonic(UINT) { return FALSE; }
    // The cursor over the element; null for the window's own.
    virtual HCURSOR GetCursor() const { return nullptr; }
    // Whether the host repeats the element's action while it is held pressed (the delay may change).
    virtual BOOL QueryAutoRepeat(int& /*delay*/) { return FALSE; }
    // The repeated action; FALSE when it did nothing.
    virtual BOOL OnAutoRepeat() { return FALSE; }
    virtual void OnSetFocus(BOOL) {}
    // A key for the focused element before the bar's navigation; TRUE when the element took it.
    virtual BOOL OnProcessKey(UINT) { return FALSE; }
    // The focused item of a group or element, null without one.
    virtual CKTBaseRibbonElement* GetFocusedElement() { return m_bIsFocused ? this : nullptr; }
    // This element while the state is set, else null; elements made of parts
    // answer the part in that state.
    virtual CKTBaseRibbonElement* GetPressed() const;
    virtual CKTBaseRibbonElement* GetDroppedDown() const;
    virtual CKTBaseRibbonElement* GetHighlighted() const;

    // ---- drawing ----
    virtual void OnDraw(CDC*) {}
    // Draws the label the element's way (mnemonics, tab-row case); the text height.
    virtual int DrawElementText(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF color = (COLORREF)-1);
    UINT GetTextFormatFlags() const { return m_bProcessMnemonics ? 0x24u : 0x824u; }
    virtual void Redraw() { RedrawRect(m_rect); }
    void RedrawRect(CRect rect);
    void RedrawIn(CWnd* window);
    virtual void OnAddedToMenu(CWnd*) {}
    virtual BOOL ShowsListMark() const { return TRUE; }

    // ---- accessibility ----
    virtual void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data);
    // "Alt, " and the category's and the element's key tips; empty without a key tip.
    CString AccessibleKeys() const;
    // The rectangle on the screen, through the parent window (else the host window).
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    // The element itself, wherever the point lies.
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;

    // ---- fields the looks, holders and derived elements read ----
    CRect m_rect;
    BOOL m_bIsHighlighted = FALSE, m_bIsFocused = FALSE, m_bIsPressed = FALSE;
    BOOL m_bIsDisabled = FALSE, m_bIsChecked = FALSE, m_bIsDroppedDown = FALSE;
    BOOL m_bOnMenuModePanel = FALSE;
    BOOL m_bIsLarge = FALSE;        // drawn with its large image
    BOOL m_bMenuItemMode = FALSE;   // shown as a menu item (popup menus, window lists)
    BOOL m_bQATVisible = TRUE;
    BOOL m_bGroupLook = FALSE;
    BOOL m_bIsCopy = FALSE;         // set on the copies the element's copy operations make
    BOOL m_bAddedInCustomization = FALSE;  // added by the customisation dialog (deleted when undone)
    // Where the customisation first moved the element from (index -1: not moved).
    CKTRibbonPanel* m_pDragSourcePanel = nullptr;
    int m_nDragSourceIndex = -1;
    CKTRibbonCategory* m_pDragSourceCategory = nullptr;
    BOOL m_bTextOwnColor = FALSE;  // its own text flag (high contrast keeps the window text)
    BOOL m_bCheckable = TRUE;
    BOOL m_bFlat = FALSE;  // drawn flat where the element offers it
    CKTRibbonPanel* m_pParentPanel = nullptr;  // set by the panel that holds it
    BOOL m_bInBackstageView = FALSE;
    CWnd* m_pParentWnd = nullptr;

    int m_nGroupPosition = 0;
    UINT m_nID = 0;
    DWORD_PTR m_dwData = 0;
    int m_nVisibilityMask = -1;
    CString m_strText, m_strKeys, m_strMenuKeys;
    int m_nStyle = 0;
    CKTRibbonCategory* m_pParentCategory = nullptr;
    CKTRibbonButtonsGroup* m_pParentGroup = nullptr;
    CKTRibbonPanelMenuBar* m_pParentMenuBar = nullptr;
    BOOL m_bCompactMode = FALSE, m_bIntermediateMode = FALSE;
    int m_nPanelLayoutKind = 0;
    int m_nPlacement = 0;  // 1 on the quick access toolbar by image, 2 with its label
    BOOL m_bHostIsMenuBar = FALSE, m_bOnStatusBar = FALSE, m_bOwnedByBar = FALSE;
    BOOL m_bNoMnemonicText = FALSE, m_bHighlightWords = FALSE, m_bMenuLookUsesElement = FALSE;
    BOOL m_bInGroupDraw = FALSE, m_bIsRadio = FALSE;
    CKTBaseRibbonElement* m_pOriginal = nullptr;
    CString m_strToolTip, m_strDescription;
    int m_nLayoutRow = -1, m_nLayoutValue = 0;
    CKTPopupMenu* m_pPopupMenu = nullptr;
    int m_nLayoutValue2 = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bAlwaysLarge = FALSE, m_bDrawListMark = TRUE, m_bExtraFlag = FALSE;
    BOOL m_bPopupNotified = FALSE, m_bTabElement = FALSE;
    BOOL m_bLoadTextsFromResource = TRUE, m_bShowShortcutInToolTip = TRUE;
    int m_nExtraValue = 0;
    int m_nGlowSize = 10;
    BOOL m_bSmallToolbarMode = FALSE, m_bKeepImagesInToolbarMode = TRUE;
    int m_nToolbarMarginExtra = 0;
    CWnd* m_pCommandTarget = nullptr;
    BOOL m_bExcludedFromFind = FALSE;
    int m_nCustomImageIndex = -1;  // in the bar's customisation images; -1: none
    int m_nAuxValue = 0, m_nListDisabled = 0;
    CSize m_szPadding{0, 0};
    BOOL m_bTemporary = FALSE, m_bDrawingImageForMenu = FALSE, m_bAlwaysShowDescription = FALSE;
    int m_nListDrawMode = 0;
    BOOL m_bLayoutFlag = FALSE;
    CWnd* m_pRedrawWnd = nullptr;
    BOOL m_bDynamicItem = FALSE, m_bProcessMnemonics = FALSE;
    int m_nSimplifiedStyle = 1;  // 3: not shown in simplified mode
    BOOL m_bHiddenInNormalMode = FALSE, m_bSimplifiedMode = FALSE;
    CWnd* m_pFontWnd = nullptr;
    // Shown in the command search's results: a found element's copy, or an item the owner added.
    BOOL m_bSearchResult = FALSE, m_bCustomSearchItem = FALSE;

protected:
    // The label without mnemonic ampersands.
    CString PlainLabel() const;
    // The character after the label's first single '&'; empty without one.
    CString MnemonicKey() const;
    // Whether one text has words that begin with the keywords (any, or each of them).
    static BOOL TextMatchesKeywords(CString text, const std::vector<CString>& keywords, BOOL matchAll);
    // The frame whose accelerators give the shortcut of the tooltip.
    CFrameWnd* FindShortcutFrame() const;
    // The label composited on glass with the element's glow; the text height.
    int DrawElementTextOnGlass(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF color);
};
