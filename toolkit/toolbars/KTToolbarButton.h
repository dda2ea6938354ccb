// One element of a toolbar, a menu bar or a popup menu: a command with an
// image, a text and a style at a rectangle of its parent bar. The bar owns
// its buttons, lays them out and asks each to measure and paint itself; the
// button holds the data, archives itself into the bar's saved state, copies
// itself and travels through drag and drop as a serialised object.
// Every other button kind derives from it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/controls/CommCtrl.h"
#include "platform/mfc/List.h"

class CArchive;
class CDC;
class CKTToolBarImages;
struct CKTLookButtonState;
class CKTAccessibilityData;
class CKTFrameWnd;
class CKTSearchResults;
class CKTToolbarMenuButton;
class CMenu;
class CToolTipCtrl;
class COleDataSource;
class COleDataObject;
class CWnd;

class CKTToolbarButton : public CObject {
    DECLARE_SERIAL(CKTToolbarButton)
public:
    // Style bits.
    static constexpr UINT kSeparator = 0x1;
    static constexpr UINT kChecked = 0x10000;
    static constexpr UINT kPressed = 0x20000;
    static constexpr UINT kDisabled = 0x40000;
    static constexpr UINT kIndeterminate = 0x100000;
    static constexpr UINT kMenuColumnBreak = 0x20000000;
    // Command ids with a meaning of their own.
    static constexpr UINT kSubMenuCommand = 0xFFFFFFFFu;
    static constexpr UINT kMenuTitleCommand = 0xFFFFFFFEu;
    // From this stored-state version on, the archive holds the visible flag.
    static constexpr int kVisibleFieldVersion = 0x60410;

    CKTToolbarButton();
    // A null text is an empty one. Unless locked, the button takes its
    // image from the command manager (index -1) or records it there.
    CKTToolbarButton(UINT command, int image, LPCSTR text = nullptr, BOOL userImage = FALSE, BOOL locked = FALSE);
    ~CKTToolbarButton() override;
    CKTToolbarButton(const CKTToolbarButton&) = delete;
    CKTToolbarButton& operator=(const CKTToolbarButton&) = delete;

    // ---- archive, copy and drag data ----
    // Command, style, image, text, user-image flag, created-from-collection,
    // show text, show image and, when a workspace exists, visible. Reading
    // past the end throws the archive's exception to the caller.
    virtual void SerializeButton(CArchive& archive);
    void Serialize(CArchive& archive) override { SerializeButton(archive); }
    // The class record and the archived button as cached data of the
    // button clipboard format; FALSE when archiving failed.
    virtual BOOL ExportToOleData(COleDataSource& source);
    virtual void CopyFrom(const CKTToolbarButton& other);
    // A copy listed by the customisation sheet takes what a button of its
    // kind already on a bar holds; a plain button has nothing to take.
    virtual void TakeOverExistingSettings() {}
    virtual BOOL CompareWith(const CKTToolbarButton& other) const { return m_nID == other.m_nID; }
    virtual BOOL CanBeStored() const { return TRUE; }
    virtual BOOL CanBeDroppedOn(CWnd* /*bar*/) const { return TRUE; }
    // Asked once more just before a bar takes the dropped button; FALSE
    // drops it without a trace.
    virtual BOOL OnBeforeDrop(CWnd* /*bar*/) { return TRUE; }
    // Greys or checks the customise menu's items itself; TRUE when the bar
    // should leave the menu as the button prepared it.
    virtual BOOL OnCustomizeMenu(CMenu* /*menu*/) { return FALSE; }

    // The format "RUDToolbarButton<module handle in hex>", registered once.
    static CLIPFORMAT GetClipboardFormat();
    // A new button of the archived kind (the caller's), or null when the
    // data object holds none, the data is damaged or the archived class is
    // no button kind.
    static CKTToolbarButton* CreateFromOleData(COleDataObject& data);

    // ---- images ----
    virtual void SetImageIndex(int image);
    // Back to the toolbars' default image of the command (user images and
    // user tools keep theirs); a command without one is shown as text.
    virtual void ResetImageToDefault();
    // The index that applies (user or standard, by the flag).
    int GetImage() const { return m_bUserButton ? m_iUserImage : m_iImage; }
    void SetUserImageFlag(BOOL userImage) { m_bUserButton = userImage; }
    BOOL IsUserImage() const { return m_bUserButton; }
    BOOL IsLocked() const { return m_bLocked; }
    // Whether setting a standard image records it in the command manager
    // (on at start).
    static void SetRecordStandardImages(BOOL record);
    static BOOL IsRecordingStandardImages();

    // ---- texts ----
    // The label without mnemonic ampersands and without the tab part; the
    // command's tooltip when the text is empty.
    virtual void GetPlainText(CString& text) const;
    // The upper-cased character after the first single '&', or 0.
    static char GetMnemonicChar(const CString& text);
    // The part of the command's string after the first newline; empty
    // without one.
    static CString CommandTip(UINT command);

    // ---- style, geometry, kinds ----
    virtual void SetStyle(UINT style) { m_nStyle = style; }
    UINT GetStyle() const { return m_nStyle; }
    BOOL IsSeparator() const { return (m_nStyle & kSeparator) != 0; }
    virtual void SetRect(const CRect& rect);
    const CRect& Rect() const { return m_rect; }
    virtual CRect GetInvalidateRect() const { return m_rect; }
    virtual void OnMove() {}
    virtual void OnSize(int /*width*/) {}
    virtual void Show(BOOL /*show*/) {}
    virtual void SetRadio() {}

    // ---- hooks that only other button kinds give a meaning ----
    virtual BOOL OnClick(CWnd* /*window*/, BOOL /*delayed*/ = TRUE) { return FALSE; }
    virtual BOOL OnClickUp() { return FALSE; }
    virtual BOOL OnClickImmediate(CWnd* /*window*/) { return FALSE; }
    virtual void OnDblClk(CWnd* /*window*/) {}
    virtual void OnCancelMode() {}
    virtual void OnGlobalFontsChanged() {}
    // The colours of the control the button hosts (WM_CTLCOLOR* kind): the
    // brush to paint it with, null for the window's own.
    virtual HBRUSH OnCtlColor(CDC* /*dc*/, UINT /*kind*/) { return nullptr; }
    virtual BOOL NotifyCommand(int /*code*/) { return FALSE; }
    virtual BOOL IsDroppedDown() const { return FALSE; }
    virtual BOOL CloseDropDown() { return TRUE; }
    virtual BOOL HasOwnTextColor() const { return FALSE; }
    virtual BOOL IsCustomLookButton() const { return FALSE; }
    virtual BOOL ForcesStandardLook() const { return FALSE; }
    virtual BOOL HasOnlyUnpermittedItems() const { return FALSE; }
    virtual BOOL OnRecreateWindow() { return FALSE; }
    // A button an explorer toolbar draws itself (back, forward, up, its
    // spacer, the history arrow); such leading buttons are replaced when the
    // bar's navigation ids change.
    virtual BOOL IsNavigationButton() const { return FALSE; }
    // Drawn with the bar's monochrome glyphs instead of its bitmap strips.
    virtual BOOL UsesGlyphLook() const { return FALSE; }

    // ---- parents, menus and the command search ----
    // Stores the bar (or popup menu bar) the button now belongs to; a
    // toolbar hands down its glass state and whether its buttons take the
    // look's extra border.
    virtual void OnAttachToParent(CWnd* parent);
    // A new popup menu handle of the button's menu; null for buttons without one.
    virtual HMENU CreateMenu() const { return nullptr; }
    // Told when the button changed inside a popup menu, so that the menu
    // buttons above it can take the change.
    virtual void UpdateOwnerMenus() {}
    // Whether one of the words occurs in the label (case ignored); when one
    // does, the answer of AddSearchResult.
    virtual BOOL MatchSearchWords(const CStringList& words, const CString& prefix, CKTSearchResults& results,
                                  int limit) const;
    // Appends (command, prefix + label) to the results; TRUE once they
    // reach the limit. Separators, sub-menus and frame commands give FALSE.
    virtual BOOL AddSearchResult(int limit, const CString& prefix, CKTSearchResults& results) const;

    // ---- measuring and painting, through the current look ----
    // The size on a bar whose buttons are defaultSize; sets the text size.
    virtual SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal);
    // Paints the state fill, the image from images (none when null), the
    // label and the border into rect.
    virtual void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE,
                       BOOL customizing = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
                       BOOL grayDisabledButtons = TRUE);
    // A row of the customisation lists: image column, then the label; the
    // width used.
    virtual int PaintInList(CDC* dc, const CRect& rect, BOOL selected);
    // A menu row that stands for this button (in the overflow menu) takes
    // what it should show: a button without text gives its command's tip.
    // TRUE: the button can be shown in a menu.
    virtual BOOL ExportToMenuButton(CKTToolbarMenuButton& menuButton) const;
    // A button with windows of its own registers its tools with the bar's
    // tooltip control (tool text given); FALSE leaves the bar's own tool.
    virtual BOOL OnUpdateToolTip(CWnd* /*bar*/, int /*index*/, CToolTipCtrl* /*tooltip*/, LPCSTR /*text*/) { return FALSE; }
    // A tip of the button's own, asked after the frame's; FALSE: the bar's rule.
    virtual BOOL OnGetCustomToolTipText(CString& /*text*/) const { return FALSE; }
    // The state fill: 0 normal, 1 checked or pressed, 2 highlighted.
    virtual void PaintThemeState(CDC* dc, const CRect& rect, BOOL highlighted, BOOL secondForm = FALSE);
    virtual void DrawButtonText(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF color, int state);
    // The label as the bar shows it.
    virtual CString GetDisplayText() const { return m_strText; }
    // The look's description of this button; kinds of button the look draws
    // apart describe themselves.
    virtual CKTLookButtonState LookState(BOOL customizing) const;

    // ---- a hosted control (none in the base button) ----
    virtual HWND GetHwnd() const { return nullptr; }
    virtual void EnableWindow(BOOL enable = TRUE);
    virtual BOOL IsWindowVisible() const;
    virtual BOOL IsOwnerOf(HWND window) const;
    virtual BOOL HasFocus() const;
    // Stores the value and hands it to the hosted control.
    virtual void SetControlAero(int value);
    virtual BOOL CanBeStretched() const { return FALSE; }
    virtual BOOL HasBorder() const { return TRUE; }
    virtual BOOL HasExtraSize() const { return m_bExtraSize; }
    // FALSE for framework commands, protected commands and protected buttons.
    virtual BOOL IsEditable() const;
    // Commands whose buttons may not be edited.
    static CList<UINT, UINT>& ProtectedCommands();

    // ---- questions to the owning frame (FALSE without one) ----
    // The toolkit frame at the top of the bar's parents (null for a button
    // without a bar window or a bar elsewhere): it answers the button's
    // tooltip, badge and shortcut questions.
    CKTFrameWnd* GetOwningFrame() const;
    // The menu item's tooltip from the toolkit frame at the top of the bar's
    // parents, an MDI frame or an SDI frame; FALSE without one or an answer.
    BOOL GetFrameMenuItemTooltip(CString& text) const;
    virtual BOOL OnToolHitTest(CWnd* window, TOOLINFO* info) const;
    virtual BOOL GetShortcutText(CString& text) const;

    // ---- accessibility and badges ----
    virtual BOOL GetAccName(CString& name) const;
    virtual void SetAccName(LPCSTR name) { m_strAccName = name != nullptr ? name : ""; }
    virtual BOOL HasBadge() const;
    // The bar moved from one DPI to another; TRUE when the button's size
    // depends on it (any real change of DPI, for the base button).
    virtual BOOL OnDpiChanged(int previousDpi, int newDpi) { return previousDpi != newDpi; }
    // A positive counter: the look's badge size for the button. An owner
    // object: what the owning frame says, the look's size when it answers
    // (-1, -1); (0, 0) without a frame or without a badge.
    virtual CSize GetBadgeSize() const;
    // At the button's right edge, at its top when the text sits below the
    // image of a horizontal button, else at its bottom; empty without a size.
    virtual CRect GetBadgeRect() const;
    // A counter through the look, an owner object through the owning frame.
    virtual void DrawBadge(CDC* dc);
    // The look's badge: its default size (scaled for the window), or a
    // square of two thirds of the smaller side of a small button.
    static CSize LookBadgeSize(CSize buttonSize, HWND window);
    static constexpr int kDefaultBadgeSide = 12;
    // Visible, placed and no separator.
    virtual BOOL IsAccessible() const;
    // The record of the button as an accessible child of the window (its
    // bar): name, "Press", the frame's prompt as description, push-button
    // role, shortcut, state and screen location. Always TRUE.
    virtual BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const;

    // The button's data (the bar's layout and painting work on it).
    BOOL m_bUserButton = FALSE;
    UINT m_nID = 0;
    UINT m_nStyle = 0;
    CString m_strText;
    BOOL m_bText = FALSE;
    BOOL m_bImage = TRUE;
    BOOL m_bWrap = FALSE;
    BOOL m_bWholeText = TRUE;
    BOOL m_bTextBelow = FALSE;
    CString m_strTextCustom;  // carried by copies only
    BOOL m_bDragFromCollection = FALSE;
    ULONGLONG m_dwdItemData = 0;
    CSize m_sizeText{0, 0};
    BOOL m_bDisableFill = FALSE;
    BOOL m_bExtraSize = FALSE;
    BOOL m_bHorz = TRUE;
    BOOL m_bVisible = TRUE;
    BOOL m_bHiddenByLayout = FALSE;
    CWnd* m_pWndParent = nullptr;  // not owned
    int m_nAeroValue = 0;
    BOOL m_bImageDrawnByFrame = FALSE;
    BOOL m_bIsProtected = FALSE;
    CString m_strAccName;

protected:
    // Set while the button travels through drag data.
    BOOL m_bDragging = FALSE;

private:
    void SyncWithCommandManager();
    // The padding unit S and the separator thickness for the parent's DPI.
    int Scaled(int value) const;
    BOOL HasImageToShow() const { return m_bImage && GetImage() >= 0; }
    void DrawImage(CDC* dc, CKTToolBarImages& images, CPoint at, BOOL customizing, BOOL highlighted,
                   BOOL grayDisabledButtons, BOOL& textDisabled);

    CRect m_rect{0, 0, 0, 0};
    int m_iImage = -1;      // a separator's width
    int m_iUserImage = -1;
    BOOL m_bLocked = FALSE;
};
