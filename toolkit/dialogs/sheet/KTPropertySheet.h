// The toolkit's property sheet: a platform property sheet themed through the
// look, whose row of tabs can give way to another navigation control (a list
// with group captions, a tree, themed tabs or a pane of page buttons in an
// Outlook bar), with a header strip on every
// page drawn by the sheet, animated page changes, a control layout, wizard
// looks with a header band and a back button, and DPI changes followed.
//
// The platform's tab control stays in the sheet, hidden, as the owner of the
// page order and of the page labels; every navigation control is filled from
// its items and every page change still ends in the platform's activation.
//
// KTPropertySheet.cpp: construction, options, initialisation, messages.
// KTPropertySheetNavigation.cpp: the navigation controls and their images.
// KTPropertySheetLayout.cpp: layout, resizing, activation, buttons, DPI.
// KTPropertySheetPaint.cpp: background, separators, the transition frame.
// KTPropertySheetTransitions.cpp: animated switching and the wizard's steps.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxdlg/CPropertySheet.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxgdi/CImageList.h"
#include "platform/mfc/Array.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTTreeCtrl.h"
#include "toolkit/core/KTPageTransitionManager.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/dialogs/sheet/KTPropSheetBtn.h"
#include "toolkit/dialogs/sheet/KTPropSheetPane.h"
#include "toolkit/dialogs/sheet/KTPropSheetTab.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTPopupMenu;
class CKTPropertyPage;

// The sheet's private messages.
constexpr UINT UM_SHEET_SELECT_PANE_BUTTON = WM_USER + 1001;
constexpr UINT UM_SHEET_REFRESH_BUTTONS = WM_USER + 1002;
constexpr UINT UM_SHEET_FIT_WIZARD_PAGE = WM_USER + 1003;  // wParam: page index + 1, or 0
constexpr UINT UM_SHEET_ANIMATE_TO_PAGE = WM_USER + 1004;  // wParam: page index

class CKTPropertySheet : public CPropertySheet, public CKTPageTransitionManager {
    DECLARE_DYNAMIC(CKTPropertySheet)
    friend class CKTPropertyPage;
    friend class CKTPropSheetTab;
    friend class CKTPropSheetBtn;
    friend class CKTPropSheetPane;

public:
    // Navigation looks (SetLook).
    enum Look {
        LookTabs = 0,          // platform tabs; themed tabs (style 0) with the themed look
        LookOutlookPane = 1,   // a pane of page buttons in an Outlook bar, left
        LookTree = 2,
        LookSlantedTabs = 3,   // themed tabs, style 4
        LookList = 4,
        LookWizard = 5,
        LookWizardBand = 6,    // header band with the back button
        LookStripTabs = 7,     // themed tabs, style 8
        LookButtonTabs = 8,    // themed tabs, style 9, at the bottom
        LookDividerTabs = 9,   // themed tabs, style 10
    };
    // Navigation control ids.
    static constexpr UINT kTreeId = 101;
    static constexpr UINT kTabsId = 102;
    static constexpr UINT kListId = 103;
    static constexpr UINT kOutlookBarId = 0xE800;
    static constexpr UINT kOutlookPaneId = 1;
    static constexpr UINT kWizardSeparatorId = 12326;

    CKTPropertySheet();
    explicit CKTPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CKTPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CKTPropertySheet() override;
    CKTPropertySheet(const CKTPropertySheet&) = delete;
    CKTPropertySheet& operator=(const CKTPropertySheet&) = delete;

    // ---- options, set before the window exists ----
    void SetLook(int look, int navigationWidth = 100, BOOL glassAllowed = TRUE, BOOL textMetrics = TRUE);
    int GetLook() const { return m_nLook; }
    // The header strip above every page (the application calls it its
    // navigation item height); the full-width flag only with the in-band flag.
    void EnablePageHeader(int height, BOOL inBand = FALSE, BOOL fullWidth = FALSE);
    void SetNavigationItemHeight(int height) { EnablePageHeader(height); }
    int GetPageHeaderHeight() const { return m_nPageHeaderHeight; }
    // The list navigation creates its list before the platform's
    // initialisation and takes the list's item height as the header height.
    void SetListHeaderOption(BOOL on) { m_bListHeaderOption = on; }

    // ---- pages ----
    // Adds a page; a toolkit page takes the sheet's look settings and, once
    // the window exists, gets a navigation entry at the last index.
    void AddSheetPage(CPropertyPage* page);
    // Opens a group in the list navigation at the next page added.
    void AddNavigationGroup(LPCSTR caption);

    // ---- look, layout, transitions ----
    void EnableThemedLook(BOOL enable = TRUE, BOOL themedFrame = FALSE);
    BOOL IsThemedLook() const { return m_impl.m_bThemedControls; }
    void EnableLayout(BOOL enable = TRUE, CRuntimeClass* layoutClass = nullptr, BOOL sizeGrip = TRUE,
                      BOOL fromResource = TRUE);
    void InitLayoutSize();
    // Returns the option to animate the first page.
    BOOL SetPageTransitionEffect(int effect, int duration = 300, int flag = 0, const double* parameters = nullptr,
                                 BOOL animateFirstPage = FALSE);
    void SetActivePopupMenu(CKTPopupMenu* menu) { m_impl.SetActivePopupMenu(menu); }
    // While off (a sheet hosted somewhere that hides it) the pages leave
    // without their leave-page check; on by default.
    void SetPagesActive(BOOL active) { m_bPagesActive = active; }
    BOOL ArePagesActive() const { return m_bPagesActive; }

    // ---- navigation ----
    // Loads the page icons: an SVG list, else a PNG strip, else a bitmap
    // (masked with the colour unless it is -1); FALSE when nothing loads.
    BOOL SetNavigationIcons(UINT resourceId, int imageWidth, COLORREF mask = COLORREF(-1), BOOL scale = TRUE);
    // Installs a copy of the list (DPI-scaled with the flag and 32-bit images).
    void SetNavigationImageList(HIMAGELIST images, BOOL scale = TRUE);
    // The Outlook bar, else the tree, else the list, when made; else null.
    CWnd* GetNavigationControl();
    // The navigation width of the tree and list looks; 0 for the others.
    int GetNavigationWidth() const;
    void AddPageToNavigation(int index, BOOL insert, int imageIndex = -1);
    CKTListBox& GetNavigationList() { return m_wndList; }
    CKTTreeCtrl& GetNavigationTree() { return m_wndTree; }
    CKTPropSheetTab& GetThemedTabs() { return m_wndTab; }
    CKTOutlookBar& GetNavigationBar() { return m_wndOutlookBar; }
    CKTPropSheetPane& GetNavigationPane() { return m_wndPane; }
    CImageList& GetNavigationImages() { return m_imgNavigation; }
    BOOL HasAlphaNavigationImages() const { return m_bAlphaImages; }
    CFont& GetListFont() { return m_fontList; }

    // ---- overridable behaviour, in slot order ----
    virtual void AdjustAfterResize();
    virtual BOOL SetActivePageAnimated(int index);
    virtual BOOL IsBackwardTransition(int current, int target) const { return target < current; }
    virtual void OnActivatePage(CPropertyPage* page);
    virtual CWnd* CreateNavigation();
    virtual BOOL RemovePageFromTree(CPropertyPage* page);
    virtual void DrawPageHeader(CDC* dc, int page, CRect rect);
    virtual BOOL ActivateNeighbourPage(CPropertyPage* page, BOOL next);
    virtual BOOL OnDrawNavigationImage(CDC* dc, int page, CImageList* images, int image, CRect rect);
    virtual void DrawPageMarker(CDC* dc, CRect rect, int page, int marker, COLORREF color);
    virtual CSize GetPageMarkerSize(int page, int marker, CSize defaultSize) const;
    virtual BOOL IsPlainPainting() const;
    virtual BOOL UsesOwnerDrawnListControls() const;
    virtual void SetRightToLeft(BOOL rightToLeft);
    virtual int RepositionButtons(BOOL redraw);
    virtual int CalcNavigationWidth();
    virtual BOOL ApplyPlacement(const WINDOWPLACEMENT& placement);
    virtual void UpdateListFont();

    // ---- steps, by the names the toolkit gives them ----
    BOOL HandleInitDialog();
    BOOL HandleCommand(WPARAM wParam, LPARAM lParam);
    BOOL FilterMessage(MSG* msg);
    void LayoutNavigationAndPages(CWnd* navigation, BOOL initial);
    void HandleSizeChange(UINT type, int cx, int cy);
    void HandleDpiChange(WPARAM wParam, LPARAM lParam);
    void RescaleButtonsForDpi(int oldDpi);
    // Draws a header line: style 0 none, 1 shadow and light, 2 shadow one lower.
    void DrawHeaderLine(CDC* dc, CRect rect, int style);
    // Loads the back button's images and sizes the wizard band.
    void LoadBackButtonImages();

    // ---- platform steps ----
    BOOL OnInitDialog() override { return HandleInitDialog(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override { return HandleCommand(wParam, lParam); }
    BOOL PreTranslateMessage(MSG* msg) override { return FilterMessage(msg); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // ---- state the pages, the navigation and tests read ----
    CKTDlgImpl& Impl() { return m_impl; }
    BOOL IsResizeReady() const { return m_bResizeReady; }
    // The sheet was made smaller to fit a small screen: its pages scroll.
    BOOL IsFittedOntoWorkArea() const { return m_bFittedOntoWorkArea; }
    BOOL IsInLayout() const { return m_bInLayout; }
    BOOL IsBackstage() const { return m_bBackstage; }
    BOOL IsChildSheet() const { return (GetStyle() & WS_CHILD) != 0; }
    int GetHeaderBandHeight() const { return m_nHeaderBandHeight; }
    BOOL IsHeaderInBand() const { return m_bHeaderInBand; }
    BOOL GetClipChildren() const { return m_bClipChildren; }
    int GetButtonsRowTop() const { return m_nButtonsRowTop; }
    int GetTargetPage() const { return m_nTargetPage; }
    BOOL HasCustomImages() const { return m_bCustomImages; }
    CFont& GetSheetFont() { return m_fontSheet; }
    CKTPropSheetBtn& GetBackButton() { return m_btnBack; }
    CKTToolBarImages& GetBackButtonImages() { return m_imgBackLook; }
    BOOL HasSeparator() const { return m_bSeparator; }
    int GetCachedDpi() const { return m_nDpi; }
    CSize GetWizardPageMargins() const { return m_sizeWizardMargins; }

    BOOL m_bClipChildren = TRUE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void OnPageTransitionFinished() override;
    // A page's switch was refused or allowed from the navigation: keeps the
    // controls on the active page.
    void SyncNavigationToActivePage();
    BOOL CreateNavigationList();
    CWnd* CreateNavigationPane();
    void AddPageToPane(int index, BOOL insert, int image, LPCSTR label);
    void SelectPaneButton(int index);
    void RelayoutNavigationPane();
    CRect ActivePageRect() const;
    BOOL IsMainWindow() const;
    int Scale(int value) const;
    void FreezeDrawing(BOOL freeze);
    // The page with this template id; -1 when none.
    int PageOfTemplate(LRESULT templateId) const;
    void ReactivateActivePage();

    int m_nLook = LookTabs;
    CKTPropSheetTab m_wndTab;
    CKTTreeCtrl m_wndTree;
    CKTListBox m_wndList;
    CKTOutlookBar m_wndOutlookBar;
    CKTPropSheetPane m_wndPane;
    CFont m_fontList;
    int m_nNavigationWidth = 100;
    int m_nSelectedPaneButton = -1;
    CImageList m_imgNavigation;
    BOOL m_bAlphaImages = FALSE;
    int m_nPageHeaderHeight = 0;
    BOOL m_bListHeaderOption = FALSE;
    int m_nHeaderBandHeight = 0;
    BOOL m_bHeaderInBand = FALSE;
    BOOL m_bFullWidthHeader = FALSE;
    int m_nBackButtonWidth = 0;
    BOOL m_bMaximized = FALSE;
    BOOL m_bSeparator = FALSE;
    CKTPropSheetBtn m_btnBack;
    CKTToolBarImages m_imgBackLook;
    CKTToolBarImages m_imgBackResource;
    BOOL m_bGlassBand = FALSE;
    BOOL m_bGlassAllowed = TRUE;
    BOOL m_bTextMetrics = TRUE;
    BOOL m_bResizeReady = FALSE;
    CSize m_sizeLastClient{0, 0};
    CSize m_sizeWizardMargins{0, 0};
    BOOL m_bInLayout = FALSE;
    BOOL m_bBackstage = FALSE;
    BOOL m_bPagesActive = TRUE;
    int m_nTargetPage = -1;
    BOOL m_bInTreeChange = FALSE;
    CKTDlgImpl m_impl;
    CStringArray m_arGroupCaptions;
    CArray<int, int> m_arGroupStarts;
    int m_nDpi = 0;
    BOOL m_bInDpiChange = FALSE;
    BOOL m_bSystemDpiResize = TRUE;
    BOOL m_bDpiChanged = FALSE;
    int m_nButtonsRowTop = -1;
    BOOL m_bCustomImages = FALSE;
    CFont m_fontSheet;
    // Drawing frozen by a running transition: LockWindowUpdate (main window) or WM_SETREDRAW.
    BOOL m_bTransitionFrozen = FALSE;
    BOOL m_bTransitionLocked = FALSE;
    BOOL m_bStartupTransition = FALSE;
    BOOL m_bFittedOntoWorkArea = FALSE;

private:
    void Construct();
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool HandleToolkitMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy();
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBackground(CDC* dc);
    void EraseSheetBackground(CDC* dc);
    BOOL OnPaintTransition();
    void FillSheetBackground(CDC* dc, const CRect& rect);
    void DrawWizardSeparator(CDC* dc);
    void DrawHeaderBand(CDC* dc);
    void OnRefreshButtons(WPARAM wParam);
    void OnFitWizardPage(WPARAM wParam);
    void EnterBackstageMode();
    // Navigation notifications.
    void OnListSelChange();
    void OnTreeSelChanged(NMHDR* header);
    // Switches to the page from a navigation control; FALSE when refused.
    BOOL SwitchFromNavigation(int index);
    void WizardStepAnimated(BOOL next);
    void RemoveClipStyles();
    void RestoreClipStyles();
    void PlaceBackButton(int bandHeight);
    void AddClipStylesToPages();
    void FitOntoWorkArea();
};
