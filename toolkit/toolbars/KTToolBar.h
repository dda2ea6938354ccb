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
#include "toolkit/toolbars/KTToolBarImages.h"

class CCmdUsageCount;
class CKTToolbarButton;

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

class CKTToolBar : public CKTBaseToolBar {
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
    // The chevron (a customise button) at the end of the bar, or none.
    void ShowCustomizeButton(BOOL show, UINT commandId, LPCSTR text = nullptr);
    CKTToolbarButton* GetCustomizeButton() const { return m_pCustomizeButton; }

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
    BOOL IsLocked() const { return m_bLocked; }

    // ---- saved state (KTToolBarState.cpp) ----
    // The archived bar: the control-bar part, then (unless locked) the
    // buttons that may be stored, the text-labels option, the window text
    // and the row length. A load that meets a damaged or empty element
    // leaves the resource's buttons (or none when the bar cannot go back).
    virtual void SerializeState(CArchive& archive);
    // The key "<path>RUDToolBar-<index>" or, with a second number,
    // "<path>RUDToolBar-<index><uid in hex>"; index -1 is the control id.
    CString ToolbarStateKey(LPCSTR profile, int index, UINT uid) const;
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override;
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override;
    BOOL RemoveStateFromRegistry(LPCSTR profile, int index, UINT uid) const;
    // The bar returns to the buttons of its resource; FALSE when it has none.
    virtual BOOL CanBeRestored() const { return m_uiOriginalResID != 0; }
    virtual BOOL RestoreOriginalState();
    // The original (resource) items the bar compares a stored state with;
    // the bar takes the buttons of the list.
    void SetOriginalButtons(CObList& buttons);
    // A copy of the button among the reset items: before the index, or last
    // for -1 or the count; the position, or -1 for any other index.
    int InsertResetButton(const CKTToolbarButton& button, int index);
    // Brings the bar in step with the resource it was saved against: what
    // the resource dropped leaves the bar, what it added comes in. TRUE
    // when the bar changed.
    virtual BOOL ApplyOriginalItems(const CObList& stored);
    BOOL IsResourceChanged() const { return m_bResourceChanged; }
    // A toolbar the user made in the frame (the frame library's bars answer).
    virtual BOOL IsFrameUserToolbar() const { return FALSE; }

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
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize ButtonSizeForLayout() const;
    int ButtonWidth() const { return ButtonSizeForLayout().cx; }
    int ButtonHeight() const { return ButtonSizeForLayout().cy; }
    // Floating bars (in a mini frame) centre text-label rows and show no chevron.
    BOOL IsFloating() const override { return m_bFloating; }
    void SetFloating(BOOL floating) { m_bFloating = floating; }
    // Text-label mode: every button of a horizontal bar shows its text under
    // its image, all as tall as the tallest.
    void SetTextLabels(BOOL on);
    BOOL IsTextLabels() const { return m_bTextLabels; }
    // The height of the tallest text-label button (0 outside text-label mode).
    int CalcMaxButtonExtent();
    // Labels, sizes and places everything again and redraws.
    virtual void RecalcLayout();
    // The command's short name (after the newline of its string) as the
    // button's text; FALSE when there is none.
    BOOL LoadButtonTextFromResource(CKTToolbarButton& button) const;

    // ---- painting ----
    static constexpr DWORD kTransparentStyle = 0x8000;
    void DoPaint(CDC* dc) override;
    // The image set a button draws from (null without images); usesDisabled
    // tells whether it is the disabled set.
    CKTToolBarImages* ChooseButtonImages(const CKTToolbarButton& button, BOOL highlighted, BOOL& usesDisabled);
    virtual BOOL DrawButton(CDC* dc, CKTToolbarButton& button, CKTToolBarImages* images, BOOL highlighted,
                            BOOL usesDisabled);
    virtual void DrawSeparator(CDC* dc, const CRect& rect, BOOL horizontal);
    virtual void DrawDragMarker(CDC* dc);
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
    static void SetDefaultImage(UINT command, int image);
    static CList<UINT, UINT>& UnpermittedCommands();
    static BOOL IsCommandPermitted(UINT command);
    static const CObList& GetAllToolBars();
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

    // ---- tooltips ----
    static void SetShowTooltips(BOOL show) { s_showTooltips = show; }
    static BOOL IsShowTooltips() { return s_showTooltips; }
    // Tooltips append the command's shortcut in parentheses.
    static void SetShowShortcutKeys(BOOL show) { s_showShortcutKeys = show; }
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

    // The window the bar's commands go to: the owner (else the parent) when
    // it is a frame or frames are not asked for, else the nearest frame.
    virtual CWnd* GetCommandTarget() const;
    BOOL m_bRouteToFrame = TRUE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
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
    // A docked bar's row takes the bar's thickness.
    void FitDockRow();
    void OnSysColorChange();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CKTToolBarImages& ImagesOf(ImageSet kind);
    BOOL LoadImageSet(ImageSet kind, UINT id, HINSTANCE module);
    void RemoveTrailingSeparators();
    // Takes no room: unpermitted and kept hidden.
    BOOL IsHiddenByRule(const CKTToolbarButton& button) const;
    CFont* LayoutFont() const;
    CSize MeasureButton(CKTToolbarButton& button, CDC* dc, CSize layoutSize, BOOL horizontal) const;
    void CentreRow(int first, int last, int rowWidth, int start, const CRect& client);
    void ShiftIndexesAfterRemoval(int index);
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
    BOOL m_bHasSibling = FALSE;
    BOOL m_bSiblingFirst = FALSE;
    CKTToolBar* m_pSibling = nullptr;  // not owned
    BOOL m_bDpiChangePending = FALSE;
    int m_nDpi = 0;  // the DPI the buttons were told last (0: none yet)
    BOOL m_bMenuUsesToolbarSizes = FALSE;
    BOOL m_bRoundedRegion = FALSE;
    BOOL m_bTextLabels = FALSE;
    BOOL m_bResourceChanged = FALSE;
    BOOL m_bLabelsTaller = FALSE;
    int m_nLabelHeight = 0;

    static CSize s_defaultButtonSize, s_defaultImageSize, s_currentButtonSize, s_currentImageSize;
    static double s_largeIconFactor;
    static BOOL s_largeIcons;
    static CSize s_menuButtonSize, s_menuImageSize;
    static BOOL s_showTooltips, s_showShortcutKeys;
    static COLORREF s_buttonTextColor;
    static std::map<UINT, int> s_defaultImages;
    static BOOL s_keepUnpermittedHidden;
};
