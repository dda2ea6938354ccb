// The toolkit's dockable toolbar: a bar window holding an ordered list of
// buttons it owns, with images from image sets shared by all toolbars (or
// its own when locked), loaded from a toolbar resource. This holds the class
// level state, creation, loading and the button list; layout, painting,
// mouse, customisation and saved state come with their own units.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <map>
#include <vector>

#include "toolkit/docking/KTControlBar.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTBarLookQueries.h"

class CArchive;
class CCustomizeButton;
class CCmdUsageCount;
class CKTRegistry;
class CKTToolbarButton;
class CKTToolbarDropSource;
class CKTToolbarDropTarget;
class CMenu;
class COleDataObject;
class CToolTipCtrl;

// The resource ids that name a bar's image sets (0 = not given) and the
// module they load from.
struct CKTToolBarParams {
    UINT coldId = 0;
    UINT normalId = 0;
    UINT disabledId = 0;
    UINT largeColdId = 0;
    UINT largeNormalId = 0;
    UINT largeDisabledId = 0;
    UINT menuId = 0;
    UINT disabledMenuId = 0;
    HINSTANCE instance = nullptr;
};

// The button ids of a toolbar resource: version, image width and height,
// count, then count ids (0 for a separator), all 16-bit words.
struct KTToolbarResource {
    CSize imageSize;
    std::vector<UINT> ids;
};
// FALSE for data shorter than its header or than its count of ids says;
// nothing is read past size bytes.
BOOL ParseToolbarResource(const BYTE* data, DWORD size, KTToolbarResource& resource);

class CKTBaseToolBar : public CKTControlBar {
    DECLARE_DYNCREATE(CKTBaseToolBar)
public:
    static constexpr int kStretchedLength = 32767;
    // Stretched bars span the whole dock side.
    virtual CSize FixedSize(BOOL stretched, BOOL horizontal) const;
    virtual CSize DefaultSize(BOOL horizontal) const { return horizontal ? CSize(40, 16) : CSize(16, 40); }
};

// A new button of the same runtime class as the given one, copied from it;
// null when the class makes no button.
CKTToolbarButton* KTCopyButton(const CKTToolbarButton& button);

class CKTToolBar : public CKTBaseToolBar, public CKTBarLookQueries {
    DECLARE_SERIAL(CKTToolBar)
public:
    // The kinds of image set, shared or a locked bar's own.
    enum ImageSet {
        kNormal, kCold, kDisabled, kLargeNormal, kLargeCold, kLargeDisabled, kMenu, kDisabledMenu, kImageSetCount
    };
    static constexpr DWORD kFlatStyle = 0x800;
    static constexpr UINT kStandardToolBarId = 0xE800;

    CKTToolBar();
    ~CKTToolBar() override;
    CKTToolBar(const CKTToolBar&) = delete;
    CKTToolBar& operator=(const CKTToolBar&) = delete;

    // ---- creation and loading ----
    virtual BOOL CreateToolBar(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    virtual BOOL CreateWithStyles(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id);
    // Images and buttons from the toolbar resource (in the module's resource
    // handle); a zero normal id in params means the resource id itself.
    // FALSE for a missing or damaged resource and when the images cannot be
    // loaded: the buttons then stay as they were.
    virtual BOOL LoadFromResourceWithParams(UINT resourceId, const CKTToolBarParams& params, BOOL locked = FALSE);
    virtual BOOL LoadFromResource(UINT resourceId, UINT coldId = 0, UINT menuId = 0, BOOL locked = FALSE,
                                  UINT disabledId = 0, UINT disabledMenuId = 0, UINT normalId = 0);
    virtual BOOL LoadImagesWithParams(const CKTToolBarParams& params, BOOL locked = FALSE);
    // One button per id (0: a separator). With remapping, images are
    // numbered from the bar's first image and recorded as the commands'
    // default images; without, commands lacking a default image are left out.
    virtual BOOL SetButtonsFromIds(const UINT* ids, int count, BOOL remapImages = TRUE);
    // Unlocked bars: every button without a user image takes its command's
    // default image again.
    virtual void ResetAllImages();

    // ---- the button list (indexes count separators and the chevron) ----
    // The bar takes the button; the position, or -1 when refused (the
    // caller deletes it then). Appending goes before the chevron.
    virtual int InsertButtonObject(CKTToolbarButton* button, int index = -1);
    virtual int InsertButtonCopy(const CKTToolbarButton& button, int index = -1);
    virtual int InsertSeparatorAt(int index = -1);
    // Removes and deletes; the chevron is not removed by index. Separators
    // left doubled or trailing go with it.
    virtual BOOL RemoveButtonAt(int index);
    virtual void RemoveAllButtons();
    // Every button of the command (only the first unless all) becomes a
    // copy of the new one; the number replaced, 0 when an insertion failed.
    int ReplaceButton(UINT command, const CKTToolbarButton& replacement, BOOL all = FALSE);
    // Text (null: the command's short name) shown or not, image shown or not.
    void SetButtonDisplayMode(int index, LPCSTR text, BOOL showText, BOOL showImage);
    // The chevron (a customise button) at the end of the bar, or none; the
    // bar, and its row or mini frame, take the new length. inReset: buttons
    // added or removed for a changed resource change the reset list too.
    void ShowCustomizeButton(BOOL show, UINT commandId, LPCSTR text = nullptr, BOOL inReset = FALSE);
    CKTToolbarButton* GetCustomizeButton() const { return m_pCustomizeButton; }
    // Puts a chevron of a derived class in the place of the shown one,
    // copied from it (the bar takes the button); FALSE without a chevron.
    BOOL ReplaceCustomizeButton(CCustomizeButton* replacement);

    int GetCount() const { return int(m_buttons.GetCount()); }
    CKTToolbarButton* GetButton(int index) const;
    int ButtonToIndex(const CKTToolbarButton* button) const;
    int CommandToIndex(UINT command, int from = 0) const;
    UINT GetItemID(int index) const;
    UINT GetButtonStyle(int index) const;
    virtual void SetButtonStyle(int index, UINT style);
    CString GetButtonText(int index) const;
    BOOL SetButtonText(int index, LPCSTR text);
    virtual void GetItemRect(int index, LPRECT rect) const;
    // The button whose text has the mnemonic (upper case), or null.
    CKTToolbarButton* FindMnemonic(char upper) const;
    virtual void RebuildMnemonicMap();
    const CObList& Buttons() const { return m_buttons; }
    const CObList& OriginalButtons() const { return m_originalButtons; }
    const CObList& ResetButtons() const { return m_resetButtons; }
    UINT GetResourceID() const { return m_uiOriginalResID; }
    int GetImagesOffset() const { return m_iImagesOffset; }
    // A locked bar keeps its own images and cannot be customised; a derived bar
    // may answer otherwise.
    virtual BOOL IsLocked() const { return m_bLocked; }
    // A locked bar draws from its own image sets only.
    void SetLocked(BOOL locked) { m_bLocked = locked; }
    // A locked bar's button and image sizes; with noDpiScaling the sizes are
    // taken as they are (a caller that scaled them already), else they are
    // scaled for the window's DPI when drawn.
    void SetLockedSizes(CSize buttonSize, CSize imageSize, BOOL noDpiScaling = FALSE);

    // A toolbar the user made in its frame: its id lies in the user-toolbar
    // range of the owning frame's implementation.
    virtual BOOL IsFrameUserToolbar() const;

    // The hot, pressed and customise-selected buttons (-1: none).
    int m_iHighlighted = -1;
    int m_iButtonCapture = -1;
    int m_iSelected = -1;

    // ---- layout (the rows are 5 pixels apart) ----
    static constexpr int kRowGap = 5;
    // Places every button (hidden ones get an empty rectangle) and fills the
    // chevron with the buttons that do not fit.
    virtual void LayoutButtons();
    // Sets the wrap flags for a width; the number of rows.
    int CalcWrappedSize(int width, int maxHeight, CDC* dc, int buttonWidth = -1, int buttonHeight = -1);
    // Wraps the buttons to fit the length (a width, or a height).
    void SizeToLength(int length, BOOL byHeight);
    CSize CalcLayoutSize(BOOL vertical);
    // The bar's size for a docking mode (bits: 0x1 stretch, 0x2 horizontal,
    // 0x4 the last length, 0x8/0x10 docked horizontally/vertically, 0x20 the
    // length is a height, 0x40 remember) and a length (-1: none).
    virtual CSize CalcDynamicSize(DWORD mode, int length);
    // The size while the user drags the bar to a length (a width, or a
    // height); a bar outside a dock bar remembers it as its last length.
    CSize CalcSizeForLength(int length, BOOL byHeight);
    int GetMRULength() const { return m_nMRUWidth; }
    // The last length the bar had floating or stretched (32767: as long as
    // its buttons make it).
    void SetMRULength(int length) { m_nMRUWidth = length; }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize ButtonSizeForLayout() const;
    int ButtonWidth() const { return ButtonSizeForLayout().cx; }
    int ButtonHeight() const { return ButtonSizeForLayout().cy; }
    // Floating bars (in a mini frame) centre text-label rows and show no chevron.
    BOOL IsFloating() const override { return m_bFloating; }
    // A toolbar docks at the given sides and may float (and only that).
    void EnableDocking(DWORD alignment) override;
    void SetFloating(BOOL floating) { m_bFloating = floating; }
    // The floating flag follows the bar: set when its new parent is a mini
    // frame and once it has floated, cleared when it docks again.
    void OnAfterChangeParent(CWnd* oldParent) override;
    void OnAfterFloat() override;
    void OnDockedToBar(CKTBaseControlBar* dockBar, LPCRECT rect, int method) override;
    // Text-label mode: every button of a horizontal bar shows its text under
    // its image, all as tall as the tallest.
    void SetTextLabels(BOOL on);
    // Whether the bar's sizes follow the large-icons option (its second size set).
    void SetUseAltSizes(BOOL on) { m_bFollowsLargeIcons = on; }
    BOOL IsUsingAltSizes() const { return m_bFollowsLargeIcons; }
    BOOL IsTextLabels() const { return m_bTextLabels; }
    // The height of the tallest text-label button (0 outside text-label mode).
    // Runs before every measuring pass, so a bar that makes buttons of its
    // own may add them here first.
    virtual int CalcMaxButtonExtent();
    // Labels, sizes and places everything again and redraws.
    virtual void RecalcLayout();
    // The bar takes the thickness of its content (at least its minimum
    // outside customise mode), its dock row follows, and its mini frame or
    // parent frame lays itself out again.
    void ResizeToContent();
    // The command's short name (after the newline of its string) as the
    // button's text; FALSE when there is none.
    BOOL LoadButtonTextFromResource(CKTToolbarButton& button) const;

    // ---- painting ----
    static constexpr DWORD kTransparentStyle = 0x8000;
    void DoPaint(CDC* dc) override;
    // The borders and gripper around the buttons (also into a printed copy
    // of the window), drawn by the docking library's non-client painter.
    void DoNcPaint(CDC* dc) override;

    // ---- what the looks read while they paint the bar ----
    // TRUE only while the bar paints its non-client area.
    BOOL IsPaintingNonClient() const override { return m_bPaintingNonClient; }
    // Docked in a dock bar (not floating).
    BOOL IsDockedInDockBar() const override;
    // The border widths between the window and the client rectangle.
    CRect GetNonClientMargins() const override;
    // The image set a button draws from (null without images); usesDisabled
    // tells whether it is the disabled set.
    CKTToolBarImages* ChooseButtonImages(const CKTToolbarButton& button, BOOL highlighted, BOOL& usesDisabled);
    virtual BOOL DrawButton(CDC* dc, CKTToolbarButton& button, CKTToolBarImages* images, BOOL highlighted,
                            BOOL usesDisabled);
    virtual void DrawSeparator(CDC* dc, const CRect& rect, BOOL horizontal);
    virtual void DrawDragMarker(CDC* dc);
    // The two-pixel frame round the customise selection.
    void DrawSelectionFrame(CDC* dc);
    CRect GetSeparatorRect(const CKTToolbarButton& button, BOOL horizontal) const;
    BOOL IsButtonHighlighted(int index) const;
    // The image size buttons draw at, scaled for the window's DPI.
    CSize DrawImageSize() const;
    void UpdateWindowRegion();
    // The button's rectangle grown by the look's extra button size (the
    // chevron's by 10 more to the right and bottom); empty outside the list.
    virtual CRect GetInvalidateRect(int index) const;
    // Redraws the button; null outside the list.
    CKTToolbarButton* InvalidateButton(int index);
    // The chevron's area (its arrow reaches 10 pixels past its rectangle),
    // with the bar's border where its extra outer size reaches into it.
    void RedrawChevron();
    // After a change of look: its rounded region, size and images.
    virtual void OnVisualManagerChanged();
    virtual void OnFillBackground(CDC* /*dc*/) {}
    // The insertion mark of a dragged button.
    int m_iDragIndex = -1;
    CRect m_rectDrag{0, 0, 0, 0};
    BOOL m_bGrayDisabledButtons = TRUE;
    BOOL m_bDrawButtonBorders = TRUE;

    // ---- sizes ----
    // Menu bars and popup menu bars run in menu mode: menu sizes and image
    // sets, and only the hot button is highlighted.
    BOOL IsMenuMode() const { return m_bMenuMode; }
    void SetMenuMode(BOOL on) { m_bMenuMode = on; }
    // In menu mode, toolbar button and image sizes instead of the menu's.
    void SetMenuUsesToolbarSizes(BOOL on) { m_bMenuUsesToolbarSizes = on; }
    BOOL MenuUsesToolbarSizes() const { return m_bMenuUsesToolbarSizes; }
    // Menu sizes; (-1, -1) means the default sizes.
    static void SetMenuSizes(CSize buttonSize, CSize imageSize);
    static CSize MenuButtonSize();
    static CSize MenuImageSize();
    // The menu image size at the window's DPI (unless scaling is off).
    CSize ScaledMenuImageSize() const;
    // The text colour of buttons; -1 is the system button-text colour.
    static void SetButtonTextColor(COLORREF color) { s_buttonTextColor = color; }
    static COLORREF GetButtonTextColor();
    virtual CSize CurrentButtonSize(BOOL large = TRUE) const;
    virtual CSize CurrentImageSize() const;
    CSize ScaleSizeForDpi(CSize size) const;
    int ScaleIntForDpi(int value) const;
    // A locked bar forgets its own images before they are loaded again.
    void ClearLockedImages();
    // The set buttons draw from: large while large icons are on and the
    // large set holds images, else normal.
    CKTToolBarImages* ChooseImageStore();
    CKTToolBarImages& OwnImages(ImageSet kind) { return m_ownImages[kind]; }

    // ---- class level ----
    static void SetSizes(CSize buttonSize, CSize imageSize);
    static CSize GetDefaultButtonSize();
    static CSize GetDefaultImageSize();
    static CSize GetCurrentButtonSize();
    static CSize GetCurrentImageSize();
    static void SetLargeIcons(BOOL on);
    static BOOL IsLargeIcons();
    static double LargeIconFactor() { return s_largeIconFactor; }
    static CKTToolBarImages& SharedImages(ImageSet kind);
    // The command's index in the shared normal set, or -1.
    static int GetDefaultImage(UINT command);
    static const std::map<UINT, int>& DefaultImages() { return s_defaultImages; }
    static void SetDefaultImage(UINT command, int image);
    static CList<UINT, UINT>& UnpermittedCommands();
    static BOOL IsCommandPermitted(UINT command);
    static const CObList& GetAllToolBars();
    // Drops from the list every bar whose window object is gone (its window
    // destroyed or no longer the bar's).
    static void RemoveDeadToolBars();
    // Commands menus always show (no duplicates).
    static void AddToCommandSet(UINT command);
    static void RecordCommandUse(UINT command);
    static CCmdUsageCount& UsageCounter();
    // Menus that hide rarely used commands hide this one.
    static BOOL IsCommandRarelyUsed(UINT command);
    static int FindButtonsByCommand(UINT command, CObList& found);
    static void CleanUpGlobals();
    // Every shared set and every bar's own sets load again from their
    // sources (after a change of look or of the system colours).
    static void ReloadAllImages();

    // The toolbar family's registered messages.
    static UINT MessageResetToolbar();
    static UINT MessageCreate();
    static UINT MessageCustomize();
    static UINT MessageDelete();
    static UINT MessagePopupMenu();

    // ---- accessibility: the accessible buttons are the children, from 1 ----
    virtual int GetAccessibleButtonCount() const;
    // The accessible child (from 1), or null.
    CKTToolbarButton* AccessibleButton(int child) const;
    // The child number of a button, 0 when it is no accessible child.
    int AccessibleIndexOf(const CKTToolbarButton* button) const;
    BOOL FillAccessibleData(LPARAM child) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    // A child's default action runs its command (a button without one is clicked).
    HRESULT accDoDefaultAction(VARIANT child) override;

    // ---- tooltips ----
    static void SetShowTooltips(BOOL show) { s_showTooltips = show; }
    static BOOL IsShowTooltips() { return s_showTooltips; }
    // Tooltips append the command's shortcut in parentheses.
    static void SetShowShortcutKeys(BOOL show) { s_showShortcutKeys = show; }
    static BOOL IsShowShortcutKeys() { return s_showShortcutKeys; }
    // The tool under the point (a hosted window first): the command (0 for
    // none), or -1 without tooltips, over no button or for an empty text.
    // The text is allocated for the caller (AfxFreeToolInfoText).
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
    // A button's tooltip and status-bar description; FALSE when it has none.
    BOOL GetTooltipTexts(const CKTToolbarButton& button, CString& text, CString& description) const;
    // The owning frame's tooltip for a button; FALSE when it gives none.
    virtual BOOL GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const;
    // The parent frame's status-bar text of a command.
    virtual BOOL ForwardToParentFrame(UINT command, CString& description) const;
    // The bar's tooltip control (made through the tooltip manager when the
    // bar is created), or null.
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    int GetToolTipCount() const { return m_nTooltipsCount; }
    // One tool per button that is no plain separator: deleteAll makes them
    // afresh, otherwise only their rectangles move.
    void RebuildTooltips(BOOL deleteAll);

    // ---- a paired toolbar (nothing pairs bars yet; without a pair these do nothing) ----
    // siblingFirst: the sibling, not this bar, moves when rows join or split.
    void SetSibling(CKTToolBar* sibling, BOOL siblingFirst);
    CKTToolBar* GetSibling() const { return m_bHasSibling ? m_pSibling : nullptr; }
    BOOL IsSiblingInSameRow() const;
    BOOL IsSiblingInSameDockBar() const;
    // Moves one of the pair into the other's row.
    void JoinSiblingRow();
    // Moves one of the pair to a new row after theirs.
    void SplitSiblingRow();

    // ---- mouse, keyboard and command routing ----
    // The button under the point (rectangles grown across by m_nHitInflateX),
    // -1 for none, a separator or a button the layout hid.
    virtual int HitTestButton(CPoint point) const;
    // Changes the highlighted button (asking twice for one means none).
    virtual void SetHotButton(int index);
    // FALSE when the button is not on the bar.
    BOOL SetHotButtonPtr(CKTToolbarButton* button);
    CKTToolbarButton* HotButton() const { return GetButton(m_iHighlighted); }
    // The button whose popup is open, or null.
    CKTToolbarButton* FindDroppedDownButton() const;
    virtual BOOL AllowHighlightDisabled() const { return FALSE; }
    virtual BOOL KeepsHotOnLeave() const { return FALSE; }
    // TRUE when the bar took the click itself and no command goes out.
    virtual BOOL HandleButtonClick(CKTToolbarButton& /*button*/) { return FALSE; }
    // Drops a press or stretch in progress and every hot or pressed state.
    void CancelTracking();
    // Esc drops the highlight and gives the focus back (consumed).
    BOOL PreTranslateMessage(MSG* msg) override;
    // A right click outside customise mode (point (-1, -1) from the keyboard):
    // no button stays hot and the frame shows the bars context menu. TRUE when handled.
    virtual BOOL OnParentContextMenu(CPoint point);
    // Drops the highlight and gives the focus back.
    virtual void Deactivate();
    // The window that had the focus before the bar gets it again.
    virtual void RestoreFocus();
    void SetRememberFocus(BOOL on) { m_bRememberFocus = on; }
    HWND FocusToRestore() const { return m_hwndFocusToRestore; }
    // The command's status-bar text through WM_SETMESSAGESTRING to the owner
    // (skipped while the mouse hook runs).
    virtual void ShowCommandMessage(UINT command);
    // The message id the status bar shows for a command.
    static UINT StatusMessageId(UINT command);
    // The thread mouse hook that keeps bars tracking while a menu is open.
    static void InstallMouseHook(BOOL on);
    static BOOL IsMouseHookInstalled();
    // Runs the button's command as a posted WM_COMMAND; FALSE without a real one.
    BOOL InvokeButtonCommand(CKTToolbarButton* button);
    // The button whose mnemonic is the key: a menu button opens its popup
    // (without animation), another runs its command; FALSE for none.
    virtual BOOL ProcessMnemonicKey(UINT key);
    // While a popup of the bar is open and not busy, the next (previous)
    // enabled and placed menu button, wrapping around, opens its popup with
    // the first item hot and without animation. FALSE when none other is found.
    BOOL HighlightNextMenuButton() { return HighlightMenuButton(1); }
    BOOL HighlightPrevMenuButton() { return HighlightMenuButton(-1); }
    // A menu button of the bar opens its popup with the first item hot and
    // becomes the hot button; FALSE for any other button or when it stays shut.
    BOOL OpenMenuButton(CKTToolbarButton* button);
    // In menu mode with accessibility support, resting on a new button
    // restarts this timer (the menu bar answers it).
    static constexpr UINT kHoverTimer = 20;
    static constexpr UINT kHoverDelay = 500;
    int LastHoverIndex() const { return m_iLastHover; }
    // With accessibility support on, assistive clients hear that the button
    // at the index has the focus (its accessible child number).
    void NotifyAccessibleFocus(int index) const;
    // Every bar redraws the buttons whose text has a mnemonic.
    static void RefreshMnemonicUnderlines();

    // A control hosted in a button reported a command: the button decides
    // whether the notification triggers its command, which is then posted
    // to the owner as WM_COMMAND(MAKEWPARAM(command, code), lParam).
    virtual BOOL OnCommandFromControl(CKTToolbarButton& button, BOOL fromKey, int notifyCode, WPARAM wParam,
                                      LPARAM lParam);
    // The text of the button's keyboard shortcut.
    virtual BOOL DelegateToButton(const CKTToolbarButton& button, CString& shortcut) const;
    // Every button hears that the toolkit's fonts changed.
    virtual void NotifyButtonsFontsChanged();

    // ---- what kinds of bar answer differently (menu bars, popup menu bars, special bars) ----
    virtual int MenuBarFlag() const { return 0; }
    virtual BOOL IsListedForCustomization() const { return TRUE; }
    virtual BOOL OnMenuKey(UINT /*key*/) { return FALSE; }
    virtual BOOL IsMenuModeForButton(const CKTToolbarButton& /*button*/) const { return m_bMenuMode; }
    virtual BOOL AllowAltCustomization() const { return TRUE; }
    virtual BOOL AddsThemePadding() const { return TRUE; }
    // Labels read across (the regular font), else down (the vertical font).
    virtual BOOL DrawsTextAcross() const { return IsHorizontal(); }
    virtual BOOL CanRemoveDraggedButton() const { return TRUE; }
    // Called after a change of large icons relayouted the bar.
    virtual void OnLargeIconsChanged() {}
    // May replace the image set painting chose for a button.
    virtual CKTToolBarImages* OverrideButtonImages(const CKTToolbarButton& /*button*/, CKTToolBarImages* chosen)
    {
        return chosen;
    }

    // ---- command UI, on the frame's idle pass ----
    // Every button asks the target's update handler of its command.
    void UpdateButtonsCmdUI(CCmdTarget* target, BOOL disableIfNoHandler);
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override { UpdateButtonsCmdUI(target, disableIfNoHandler); }
    // One button against the command target (the frame's own rule for
    // commands without a handler).
    void UpdateButtonCmdUI(int index);
    // Every button leaves its state; hosted windows are disabled while customising.
    virtual void EnableAllButtons(BOOL customizing);
    BOOL m_bDisableIfNoHandler = TRUE;
    BOOL m_bIgnoreCmdUiText = FALSE;
    int m_nHitInflateX = 0;

    // ---- saved state ----
    // The options all bars share ("<path>RUDToolbarParameters"): only the
    // values read are applied; TRUE when all nine were read.
    static BOOL LoadParameters(LPCSTR path);
    static BOOL SaveParameters(LPCSTR path);
    // Only "LargeIcons", into the class-level flag without applying it.
    static BOOL LoadLargeIconsOption(LPCSTR path);
    // The bar's key: "<path>RUDToolBar-<id>", then the uid in hex unless it
    // is -1; -1 as id is the control id.
    CString StateKey(LPCSTR profile, int index, UINT uid) const;
    BOOL RestoreState(LPCSTR profile, int index = -1, UINT uid = UINT(-1)) override;
    BOOL StoreState(LPCSTR profile, int index = -1, UINT uid = UINT(-1)) override;
    virtual BOOL RemoveStateFromRegistry(LPCSTR profile, int index = -1, UINT uid = UINT(-1));
    // The "Buttons" archive. Loading replaces the buttons only with a list
    // read completely (buttons only); otherwise a bar with a resource
    // reloads it and one without keeps its buttons (FALSE).
    virtual BOOL SerializeState(CArchive& archive);
    // Merges the original buttons stored with the bar into the bar after its
    // resource changed; TRUE when the bar changed.
    BOOL ApplyOriginalItems(const CObList& stored);
    // The bar takes the list's buttons as its original ones.
    void SetOriginalButtons(CObList& list);
    int InsertResetButton(const CKTToolbarButton& button, int index);
    BOOL RemoveResetButton(UINT command);
    virtual BOOL CanBeRestored() const { return m_uiOriginalResID != 0; }
    // Loads the bar again from its resource; FALSE without one.
    virtual BOOL RestoreOriginalState();
    virtual BOOL AcceptsTextLabelsOption() const { return TRUE; }
    virtual BOOL IsResourceChanged() const { return m_bResourceChanged; }
    // Buttons added or removed for a changed resource also change the reset list.
    BOOL m_bCustomizeInReset = FALSE;

    // ---- customise mode (KTToolBarCustomize.cpp, KTToolBarDrop.cpp, KTToolBarButtonMenu.cpp) ----
    // Every toolbar enters or leaves customise mode: hosted windows are
    // disabled (enabled again) and every bar relayouts; FALSE when the mode
    // already is as asked.
    static BOOL SetCustomizeMode(BOOL on);
    static BOOL IsCustomizeMode();
    // Alt+drag customising outside the sheet (off in this system).
    static void SetAltDragAllowed(BOOL allowed) { s_altDragAllowed = allowed; }
    // The drop target answers (drop effects 0 none, 1 copy, 2 move); the
    // point is in client coordinates.
    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    // TRUE when the drop changed the bar.
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    // The insertion index for a point (-1: none) and the 6-pixel marker.
    virtual int FindDropIndex(CPoint point, CRect& marker) const;
    // The button the drag data makes on this bar, or null.
    virtual CKTToolbarButton* CreateDroppedButton(COleDataObject& data);
    // A drop next to the button's own place: a group separator before it
    // goes (towards the bar's start) or comes (away from it).
    virtual void DragButtonWidth(CKTToolbarButton* button, CPoint start, CPoint end);
    // Greys and checks the items of the customise menu for the button.
    virtual BOOL PrepareButtonContextMenu(CKTToolbarButton* button, CMenu* menu);
    // Asks whether to reset the bar (its caption, or "<Untitled>") and
    // resets it on Yes; TRUE when it was reset.
    BOOL ResetPrompt();
    // A chevron exists and is not suppressed.
    BOOL HasActiveCustomizeButton() const;
    // The drop source all button drags share.
    static CKTToolbarDropSource& DropSource();
    // Frees the shared drop source (the toolkit's clean-up).
    static void ReleaseDropSource();
    // The bar's drop target (null until its window exists or when the bar
    // was told to take none).
    CKTToolbarDropTarget* GetDropTarget() const { return m_pDropTarget; }
    void SetNoDropTarget(BOOL none) { m_bNoDropTarget = none; }
    // A bar that refuses drops takes no dragged button.
    BOOL m_bRefusesDrops = FALSE;
    // The button being dragged (on this bar), and whether Ctrl copies it.
    CKTToolbarButton* DragButton() const { return m_pDragButton; }
    BOOL IsCopyDrag() const { return m_bCopyDrag; }
    // The bar forgets the dragged button; with remove it also leaves the bar.
    void EndButtonDrag(BOOL remove);
    // Opens the appearance dialog for the button; TRUE on OK.
    virtual BOOL EditButtonAppearance(CKTToolbarButton& button);

    // The window the bar's commands go to: the owner (else the parent) when
    // it is a frame or frames are not asked for, else the nearest frame.
    virtual CWnd* GetCommandTarget() const;
    BOOL m_bRouteToFrame = TRUE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A command of the customise menu of the selected button; FALSE for others.
    virtual BOOL OnButtonMenuCommand(UINT command);
    // Answers to the common-control toolbar queries; FALSE for others.
    BOOL AnswerToolbarQuery(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const;
    virtual void OnReset() {}
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);
    // Once the new DPI holds: buttons follow it, the bar and its row relayout.
    LRESULT OnPostDpiChanged(WPARAM wParam, LPARAM lParam);
    // The bar's glass flag, passed on to every button.
    LRESULT OnSetButtonsAero(WPARAM wParam, LPARAM lParam);
    // Mouse, focus, idle and hosted-control messages; FALSE for others.
    BOOL HandleInputMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The tooltip's messages: TTN_NEEDTEXT, VIVI_UPDATETOOLTIPS.
    BOOL HandleTooltipMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void CreateToolTip();
    void RelayToToolTip(const MSG& msg);
    // The borders and gripper around the buttons (WM_NCCALCSIZE, WM_NCPAINT,
    // WM_NCHITTEST).
    BOOL HandleNonClientMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void OnInputMouseMove(CPoint point);
    void OnInputMouseLeave();
    void OnInputLButtonDown(UINT flags, CPoint point);
    void OnInputLButtonUp(UINT flags, CPoint point);
    void OnInputLButtonDblClk(UINT flags, CPoint point);
    void OnInputSetFocus(HWND losing);
    void OnInputKillFocus(HWND gaining);
    BOOL OnHostedCommand(WPARAM wParam, LPARAM lParam);
    // The idle status-bar text to the owner.
    void ShowIdleMessage();
    // Where clicked commands and status texts go: the owner, else the parent.
    CWnd* CommandOwner() const;
    // A bar that grew redraws whole (with its border); the chevron's area
    // is redrawn after every move or size.
    void OnWindowPosChangedLayout(const WINDOWPOS& position);
    // A docked bar's row takes the bar's thickness.
    void FitDockRow();
    // The reset list read from / written to the bar's open section.
    BOOL RestoreResetItems(CKTRegistry& registry);
    BOOL StoreResetItems(CKTRegistry& registry);
    // Menu mode with accessibility support: a new hover index restarts the
    // hover timer.
    void RestartHoverTimer(int index);
    void OnSysColorChange();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bPaintingNonClient = FALSE;
    BOOL StoreOriginalItems(CKTRegistry& registry);
    BOOL RestoreOriginalItems(CKTRegistry& registry);
    static LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam);
    BOOL HighlightMenuButton(int step);
    // The open button is a menu button whose popup is busy tracking.
    static BOOL IsPopupBusy(const CKTToolbarButton* open);
    CKTToolBarImages& ImagesOf(ImageSet kind);
    BOOL LoadImageSet(ImageSet kind, UINT id, HINSTANCE module);
    void RemoveTrailingSeparators();
    // Takes no room: unpermitted and kept hidden.
    BOOL IsHiddenByRule(const CKTToolbarButton& button) const;
    CFont* LayoutFont() const;
    CSize MeasureButton(CKTToolbarButton& button, CDC* dc, CSize layoutSize, BOOL horizontal) const;
    void CentreRow(int first, int last, int rowWidth, int start, const CRect& client);
    void ShiftIndexesAfterRemoval(int index);
    void FitAfterChevronChange();
    static void DeleteButtonList(CObList& list);

    CKTToolBarImages m_ownImages[kImageSetCount];
    BOOL m_bLocked = FALSE;
    BOOL m_bFollowsLargeIcons = TRUE;
    CSize m_lockedButtonSize{23, 22}, m_lockedImageSize{16, 15};
    CSize m_lockedLargeButtonSize{23, 22}, m_lockedLargeImageSize{16, 15};
    BOOL m_bLockedNoDpiScaling = FALSE;
    CObList m_buttons;
    CObList m_originalButtons;
    CObList m_resetButtons;
    int m_iImagesOffset = 0;
    UINT m_uiOriginalResID = 0;
    CKTToolbarButton* m_pCustomizeButton = nullptr;
    std::map<char, CKTToolbarButton*> m_mnemonics;
    BOOL m_bFloating = FALSE;
    BOOL m_bMenuMode = FALSE;
    int m_iLastHover = -1;  // menu mode: the button the hover timer runs for
    BOOL m_bHasSibling = FALSE;
    BOOL m_bSiblingFirst = FALSE;
    CKTToolBar* m_pSibling = nullptr;  // not owned
    BOOL m_bDpiChangePending = FALSE;
    int m_nDpi = 0;  // the DPI the buttons were told last (0: none yet)
    BOOL m_bMenuUsesToolbarSizes = FALSE;
    BOOL m_bRoundedRegion = FALSE;
    BOOL m_bResourceChanged = FALSE;
    CSize m_lastWindowSize{0, 0};
    int m_iRequestedHot = -1;
    CPoint m_lastMousePoint{-1, -1};
    BOOL m_bMouseLeaveTracked = FALSE;
    HWND m_hwndCaptureBefore = nullptr;
    HWND m_hwndFocusToRestore = nullptr;
    BOOL m_bRememberFocus = TRUE;
    BOOL m_bTextLabels = FALSE;
    BOOL m_bLabelsTaller = FALSE;
    int m_nLabelHeight = 0;
    CToolTipCtrl* m_pToolTip = nullptr;  // owned; made and deleted through the tooltip manager
    int m_nTooltipsCount = 0;

    static CSize s_defaultButtonSize, s_defaultImageSize, s_currentButtonSize, s_currentImageSize;
    static double s_largeIconFactor;
    static BOOL s_largeIcons;
    static CSize s_menuButtonSize, s_menuImageSize;
    static BOOL s_showTooltips, s_showShortcutKeys;
    static COLORREF s_buttonTextColor;
    static std::map<UINT, int> s_defaultImages;
    static BOOL s_keepUnpermittedHidden;
    static BOOL s_altDragAllowed;

    // ---- customise mode ----
    BOOL HandleCustomizeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void SelectButtonAt(int index);
    void OnCustomizeLButtonDown(UINT flags, CPoint point);
    BOOL StartsAltCustomizing() const;
    BOOL BeginStretch(int index, CPoint point);
    void TrackStretch(CPoint point);
    void EndStretch(CPoint point);
    void DragSelectedButton(CPoint point);
    void RemoveDraggedButton();
    void OnCustomizeContextMenu(CPoint point);
    BOOL SetSelectedLook(BOOL showText, BOOL showImage);
    void ResetSelectedToDefault(CKTToolbarButton& button);
    void CopySelectedImage(CKTToolbarButton& button);
    void ToggleStartGroup();
    void InsertNewMenuButton();
    void AfterButtonChange();
    void InvalidateMarker();
    void RefreshTabOwner();
    CKTToolbarDropTarget* m_pDropTarget = nullptr;  // owned
    BOOL m_bNoDropTarget = FALSE;
    CKTToolbarButton* m_pDragButton = nullptr;  // not owned: one of the bar's
    CPoint m_dragStartPoint{-1, -1};
    BOOL m_bCopyDrag = FALSE;
    BOOL m_bStretching = FALSE;
    CRect m_stretchRect{0, 0, 0, 0};
    CRect m_stretchShown{0, 0, 0, 0};
};
