// The document tabs of an MDI frame shown in its ribbon caption: one tab per
// MDI child, then a new-document button, a documents button listing the
// documents whose tabs found no room, and the frame's title in the room
// left. The MDI client area hands its tabs over and drives the row through
// the tab operations every tab holder answers. Tabs close by their glyph,
// reorder by dragging, and are torn off into a frame of their own or moved
// to another frame when dragged out of the caption.
// Thread contract: user-interface thread only; the drag runs its own
// message loop on that thread.
#pragma once

#include <array>
#include <vector>

#include "toolkit/docking/KTBaseTabImpl.h"
#include "toolkit/frames/mdi/KTCaptionMDITabParams.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"

class CKTMainClientAreaWnd;
class CKTMDIFrameWnd;
class CKTRibbonCaptionMDITab;
class CKTRibbonCaptionMDINewTab;
class CKTRibbonCaptionMDIDocumentsButton;
class CKTRibbonMDITabsTitle;

class CKTRibbonCaptionMDITabs : public CKTRibbonButtonsGroup, public CKTBaseTabImpl {
    DECLARE_DYNAMIC(CKTRibbonCaptionMDITabs)
public:
    // Where AddTab puts a new tab: at the end, first, after or at the active tab.
    enum InsertPosition { kInsertAtEnd = 0, kInsertFirst = 1, kInsertAfterActive = 2, kInsertAtActive = 3 };
    // The close glyph in its four colours.
    enum CloseImage { kCloseDark = 0, kCloseLight, kCloseHighlight, kClosePressed };

    explicit CKTRibbonCaptionMDITabs(const CKTCaptionMDITabParams* params = nullptr);
    ~CKTRibbonCaptionMDITabs() override;

    // ---- settings ----
    void SetParams(const CKTCaptionMDITabParams& params);
    const CKTCaptionMDITabParams& GetParams() const { return m_params; }
    void EnableNewTabButton(BOOL on) { m_bNewTabButton = on; }
    BOOL HasNewTabButton() const { return m_bNewTabButton; }
    void SetInsertPosition(int position) { m_nInsertPosition = position; }
    void ShowTitle(BOOL on) { m_bTitle = on; }
    BOOL IsTitleShown() const { return m_bTitle; }
    // The documents menu lists every document, not only those without room.
    void ListAllDocuments(BOOL on) { m_bListAllDocuments = on; }

    // ---- parts ----
    CKTRibbonCaptionMDITab* GetTab(int index) const;
    CKTRibbonCaptionMDINewTab* GetNewTabButton() const;
    CKTRibbonCaptionMDIDocumentsButton* GetDocumentsButton() const;
    CKTRibbonMDITabsTitle* GetTitle() const;
    int IndexOfTab(const CKTRibbonCaptionMDITab* tab) const;

    // ---- the client area and frame ----
    void SetClientArea(CKTMainClientAreaWnd* area) { m_pClientArea = area; }
    CKTMainClientAreaWnd* GetClientArea() const { return m_pClientArea; }
    // The MDI frame of the bar the row sits on; null without one.
    CKTMDIFrameWnd* GetMDIFrame() const;
    // The frame's title (the active detached frame's when that one is shown).
    CString GetFrameTitle() const;
    void CloseTabDocument(HWND child);

    // ---- the tab operations ----
    int GetTabsNum() const override;
    BOOL IsNewTabPseudoTab(int) const override { return FALSE; }
    int GetActiveTab() const override;
    BOOL ActivateTab(int tab) override;
    CWnd* GetActiveTabWnd() const override;
    CWnd* GetTabWnd(int tab) const override;
    BOOL GetTabRect(int tab, CRect& rect) const override;
    BOOL GetTabLabel(int tab, CString& label) const override;
    BOOL SetTabLabel(int tab, const CString& label) override;
    int GetTabImageIndex(int tab) const override;
    BOOL SetTabImageIndex(int tab, int image) override;
    COLORREF GetTabBkColor(int tab) const override;
    BOOL SetTabBkColor(int tab, COLORREF colour) override;
    COLORREF GetTabTextColor(int tab) const override;
    BOOL SetTabTextColor(int tab, COLORREF colour) override;
    BOOL IsAutoColor() const override { return FALSE; }
    const std::vector<COLORREF>& GetAutoColors() const override { return m_tabColours; }
    void EnableAutoColor(BOOL) override {}
    void SetAutoColors(const std::vector<COLORREF>& colours) override { m_tabColours = colours; }
    int GetTabBorderSize() const override { return 0; }
    void SetTabBorderSize(int, BOOL) override {}
    BOOL IsTabSwapEnabled() const override { return m_params.m_bDrag; }
    void EnableTabSwap(BOOL) override {}
    void AddTab(CWnd* window, LPCSTR label, int image, BOOL detachable) override;
    BOOL RemoveTab(int tab, BOOL recalculate) override;
    int GetLastInsertedTab() const override { return m_nLastInserted; }
    int GetTabsHeight() const override { return GetRect().Height(); }
    int FindTabByWnd(CWnd* window) const override;
    BOOL SetImageList(HIMAGELIST list) override;
    HIMAGELIST GetImageList() const override { return m_hTabImages; }
    void ClearImageList() override { m_hTabImages = nullptr; }
    void SetTabAnimationTime(UINT milliseconds) override { m_nAnimationTime = milliseconds; }
    UINT GetTabAnimationTime() const { return m_nAnimationTime; }
    BOOL StartTabAnimation(int tab, BOOL redraw) override;
    void StopTabAnimation(int tab, BOOL redraw) override;
    // The images the tabs animate through: the client area's tab images; null without.
    HIMAGELIST GetTabImageList() const { return m_hTabImages; }
    // The tab is placed, moving it to the front when it has no room.
    BOOL MakeTabVisible(int tab);

    // ---- group overrides ----
    CSize GetRegularSize(CDC* dc) override;
    void UpdateAfterLayout(CDC* dc) override { OnAfterChangeRect(dc); }
    // Places the tabs, buttons and title in the row's rectangle.
    void OnAfterChangeRect(CDC* dc);
    CKTBaseRibbonElement* HitTest(CPoint point) override;
    BOOL HideItemLabels() const override { return FALSE; }
    void OnDraw(CDC* dc) override;

    // ---- close glyphs ----
    void LoadCloseImages();
    void DrawCloseButton(CDC* dc, CKTRibbonCaptionMDITab* tab, CRect rect, BOOL hot, BOOL pressed, COLORREF text);
    const CKTToolBarImages& CloseImages(int which) const { return m_closeImages[size_t(which)]; }

    // ---- dragging ----
    // Runs the drag loop for a tab pressed at the point (bar coordinates).
    void DragTab(CPoint point, CKTRibbonCaptionMDITab* tab);
    BOOL IsDragging() const { return m_bDragging; }
    // Puts the dragged tab at the index.
    void MoveDraggedTab(CKTRibbonCaptionMDITab* tab, int index);
    // While the bar looks up the tooltip's element, the glyphs hit nothing.
    BOOL m_bToolTipHitTest = FALSE;

private:
    void PlaceTabs(int left, int right, int top, int height, int limit, int extra,
                   CKTRibbonCaptionMDITab*& active, BOOL& activePlaced);
    void EmptyAll(CDC* dc);
    // The MDI frame whose window is under the screen point, other than this row's.
    CKTMDIFrameWnd* FrameUnderCursor(CPoint screen) const;
    // The drop of a drag that left the caption; TRUE when the child moved.
    BOOL DropOutside(CKTRibbonCaptionMDITab* tab, CPoint screen);
    void RelayoutBar();

    CKTMainClientAreaWnd* m_pClientArea = nullptr;
    std::vector<COLORREF> m_tabColours;
    std::array<CKTToolBarImages, 4> m_closeImages;
    COLORREF m_clrImagesHighlight = COLORREF(-1), m_clrImagesPressed = COLORREF(-1);
    CKTCaptionMDITabParams m_params;
    BOOL m_bDragging = FALSE;
    int m_nDragHover = -1;  // reset whenever a dragged tab moves
    BOOL m_bNewTabButton = FALSE;
    int m_nInsertPosition = kInsertAtEnd;
    BOOL m_bTitle = TRUE;
    BOOL m_bListAllDocuments = FALSE;
    int m_nNextInsert = -1;
    int m_nLastInserted = -1;
    HIMAGELIST m_hTabImages = nullptr;  // the client area's, not owned
    UINT m_nAnimationTime = 150;        // milliseconds per animation frame
};
