// The toolkit's MDI client window: it subclasses the client an MDI frame
// makes and shows the MDI children as plain MDI windows, as one row of
// tabs (MDI tabs), as tab groups side by side or stacked, or through the
// ribbon's caption tabs. It owns its tab groups, lays them out (keeping
// their proportions, never narrower than the minimal extent), resizes two
// neighbours by the strip between them, and keeps the tabs in step with
// the children: titles, icons, colours, activation and the next-window
// order. Its scroll bars are the toolkit's.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/afxgdi/CImageList.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/frames/mdi/KTMDITabParams.h"

class CKTBaseTabWnd;
class CKTBaseTabImpl;
class CKTMDIChildDragWnd;
class CKTMDIChildWnd;
class CKTMDIFrameWnd;
class CKTRibbonCaptionMDITabs;
class CKTSDPlaceMarkerWnd;

class CKTMainClientAreaWnd : public TKTInternalScrollBarWrapperWnd<CWnd> {
    DECLARE_DYNAMIC(CKTMainClientAreaWnd)
public:
    enum Arrangement { kNoSplit = 0, kSideBySide = 1, kStacked = 2 };
    static constexpr int kMinimalGroupExtent = 40;

    CKTMainClientAreaWnd();
    ~CKTMainClientAreaWnd() override;

    // ---- groups ----
    // A tab window for a group, or (given) the classic tab window made
    // ready; null when its window cannot be made.
    virtual CKTTabWnd* CreateTabGroup(CKTTabWnd* tabWnd);
    CKTTabWnd* CreateNewTabGroup(CKTTabWnd* after, CRect rectNew, BOOL sideBySide);
    void RemoveTabGroup(CKTTabWnd* group);
    void AdjustTabGroups(CRect rect);
    void AdjustGroupChildren(CKTTabWnd* group);
    void CalcWindowRect(LPRECT rect, UINT adjustType = adjustBorder) override;
    void ApplyTabParams(CKTTabWnd* tabWnd);

    // ---- modes ----
    void EnableMDITabs(BOOL enable, const CKTMDITabParams& params);
    void EnableMDITabbedGroups(BOOL enable, const CKTMDITabParams& params);
    void SetCaptionTabs(CKTRibbonCaptionMDITabs* tabs);
    BOOL AreMDITabsEnabled() const { return m_bIsMDITabbedGroup ? FALSE : m_bTabsEnabled; }
    BOOL IsMDITabbedGroup() const { return m_bIsMDITabbedGroup; }
    BOOL AreTabsShown() const { return m_bTabsShown; }
    void SetTabsShown(BOOL shown) { m_bTabsShown = shown; }
    CKTRibbonCaptionMDITabs* GetCaptionTabs() const { return m_pCaptionTabs; }

    // ---- tabs ----
    void UpdateTabs(BOOL makeActiveVisible = FALSE);
    void UpdateMDITabbedGroups(BOOL makeActiveVisible);
    void ActivateTabOfChild(HWND child);
    // The window of the next (or previous) tab, across groups; null without one.
    HWND GetNextMDIChild(BOOL previous);
    HWND FindNextVisibleChild(HWND child);
    // A child window is going (also without WM_MDIDESTROY, as when the
    // frame goes): no tab keeps it.
    void ForgetChild(CKTMDIChildWnd* child);
    CKTBaseTabImpl* GetMDITabs(BOOL onlyWhenShown);
    // A child leaving for another frame loses its tab (an emptied group goes).
    void TakeOutChild(CKTMDIChildWnd& child);
    // A child that could not leave gets its tab back in its group (or by the tab update).
    void PutBackChild(CKTMDIChildWnd& child, CKTTabWnd* group);
    CKTTabWnd& ClassicTabWnd() { return m_wndTab; }
    CKTTabWnd* FindActiveTabGroup() const;
    CKTTabWnd* FindTabGroupOfActiveChild() const;
    BOOL IsMemberOfTabGroup(CWnd* window) const;
    BOOL IsActiveChildOutsideTabs() const;
    BOOL IsTabIconsEnabled() const;
    void CloseAllWindows(CKTTabWnd* group);

    const std::vector<CKTTabWnd*>& TabGroups() const { return m_groups; }
    const std::vector<CKTTabWnd*>& RemovedTabGroups() const { return m_removedGroups; }
    int GetArrangement() const { return m_nArrangement; }
    const CKTMDITabParams& TabParams() const { return m_params; }

    // While set, layout, tab updates and tab activation do nothing.
    void SetRestoring(BOOL restoring) { m_bRestoring = restoring; }
    BOOL IsRestoring() const { return m_bRestoring; }
    BOOL IsResizingGroups() const { return m_bResizingGroups; }
    BOOL m_bDetachingAllowed = FALSE;

    // While set (the default), the children of a hidden group are left
    // alone and closing a child does not lock the client's redrawing.
    static BOOL s_noRedrawLock;
    // The styles a child loses in a tab group and gets back afterwards.
    static DWORD s_groupStyleMask;

    // ---- moving tabs between groups (KTMainClientAreaDrag.cpp) ----
    // The context-menu flags of the group that holds the active child.
    enum MenuFlags : DWORD {
        kNewGroupSideBySide = 1,
        kNewGroupStacked = 2,
        kPreviousGroup = 4,
        kNextGroup = 8,
        kTabbedDocument = 0x10,
    };
    static constexpr int kEdgeZoneWidth = 40;
    // A drag window of dragged children exists.
    static BOOL IsTabDragging();
    // Shows or moves the translucent marker over a screen rectangle; null removes it.
    void ShowNewGroupMarker(const CRect* rect);
    // On another frame's client area under dragged children: with a child the
    // marker covers the whole client area, without one it goes.
    void HighlightDropTarget(CKTMDIChildWnd* child);
    CKTTabWnd* FindTabGroupAtPoint(CPoint screenPoint) const;
    DWORD GetTabGroupMenuFlags() const;
    // The selected tabs (tab -1) or one tab into another group; TRUE when moved.
    BOOL MoveWindowToTabGroup(CKTTabWnd* from, CKTTabWnd* to, int tab = -1);
    const CRect& GetNewGroupRect() const { return m_rectNewGroup; }
    CKTSDPlaceMarkerWnd* GetNewGroupMarker() const { return m_pNewGroupMarker; }
    int m_nEdgeZone = kEdgeZoneWidth;

    // ---- the saved state (KTMainClientAreaState.cpp) ----
    // "<path>MDIClientArea-<number>" below the section path (the
    // application's "MDIClientArea" section for an empty one).
    static CString StateKey(LPCSTR section, int number);
    // TRUE when "MDITabsState" was written (and, asked for, the frame's placement).
    BOOL SaveState(LPCSTR section, int number, BOOL savePlacement);
    // TRUE when the stored state was read to its end; a damaged one closes every child.
    BOOL LoadState(LPCSTR section, int number, BOOL restorePlacement);
    void Serialize(CArchive& archive) override;
    void SerializeTabWindow(CArchive& archive, CKTBaseTabImpl* tabs, BOOL hasTabWindow, BOOL setTabGroup);
    void SerializeOpenWindows(CArchive& archive);

    // The MDI frame that holds the client (null for any other parent).
    CKTMDIFrameWnd* GetMDIFrame() const;

protected:
    BOOL IsThemedScrollBarsEnabled() const override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnEraseBackground(HDC dc);
    void OnStyleChanging(int kind, STYLESTRUCT* styles);
    LRESULT OnMDISetMenu(WPARAM frameMenu, LPARAM windowMenu);
    LRESULT OnMDIDestroy(HWND child);
    LRESULT OnMDINext(HWND current, BOOL previous);
    // A group's active tab changed: the child's taskbar tab takes its place
    // before the next child's (tab groups, a taskbar); 1 when handled.
    LRESULT OnChangeActiveTab(int tab, LPARAM tabWindow);
    LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDragBounds(HWND group, RECT* bounds);
    LRESULT OnDragComplete(HWND group, const RECT* rect);
    BOOL OnTabDragMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT OnTabGroupMouseMove(CPoint point);
    LRESULT OnCancelTabMove();
    LRESULT OnMoveTabComplete(CKTTabWnd* source, CPoint point);
    void StartDragWindow(CKTTabWnd& source);
    // The new-group rectangle for a point over a group (empty for none).
    CRect ProposeDropRect(CKTTabWnd& source, CKTTabWnd& target, CPoint point, BOOL& sideBySide) const;
    // The dragged children go to another frame or a detached one; TRUE when any went.
    BOOL HandOverDraggedChildren();
    BOOL MoveTabToGroup(CKTTabWnd* from, CKTTabWnd* to, int tab);
    void ForgetNewGroupRect();
    void WriteTabRecord(CArchive& archive, CKTBaseTabImpl& tabs, BOOL hasTabWindow);
    void ReadTabEntry(CArchive& archive, CKTBaseTabImpl& tabs, CKTTabWnd* tabWnd, BOOL setTabGroup, BOOL paneIds);
    void ReadTabOptions(CArchive& archive, CKTBaseTabImpl& tabs);
    void ReadTabGroups(CArchive& archive);
    void FinishLoad(BOOL groupsEnabled, BOOL tabsEnabled);
    void WriteOpenWindows(CArchive& archive);
    CWnd* ReopenWindow(const CString& name, std::unique_ptr<CObject>& state, int paneId, BOOL firstByName);
    void DeleteArchiveObjects();
    void OnIdleUpdateCmdUI();
    void PaintBorder();
    // The classic tab window, sized to the rectangle; the rectangle shrinks to its view area.
    void PlaceClassicTabs(CRect& rect);
    void PlaceTabbedChildren(const CRect& rect);
    void SetEdge(BOOL clientEdge);
    void RecalcFrameLayout();
    void RemoveChildTab(CKTMDIChildWnd* child, CKTTabWnd& tabs, BOOL& stripChanged);
    // One child's tab in MDI-tabs or caption mode; TRUE when the tabs changed.
    BOOL UpdateChildTab(CKTBaseTabImpl& tabs, HWND child);
    BOOL UpdateChildInGroups(CKTMDIChildWnd& child, HWND& toActivate);
    int IconIndexOf(HICON icon, HIMAGELIST list, std::map<HICON, int>& map);
    void RecreateIconList(CImageList& list);
    CKTTabWnd* TabGroupOf(HWND child, int& index) const;
    CKTTabWnd* NextGroup(CKTTabWnd* group, BOOL previous) const;
    int IndexOfGroup(const CKTTabWnd* group) const;

    CKTTabWnd m_wndTab;
    BOOL m_bTabsShown = FALSE;
    BOOL m_bTabsEnabled = FALSE;
    CImageList m_tabIcons;
    std::map<HICON, int> m_iconIndex;
    CKTMDITabParams m_params;
    std::vector<CKTTabWnd*> m_groups;
    // A group's image list (the group keeps its icon map).
    struct GroupIcons {
        CImageList list;
    };
    std::map<HWND, GroupIcons*> m_groupIcons;
    BOOL m_bIsMDITabbedGroup = FALSE;
    std::vector<CKTTabWnd*> m_removedGroups;
    int m_nArrangement = kNoSplit;
    BOOL m_bRestoring = FALSE;
    BOOL m_bResizingGroups = FALSE;
    BOOL m_bClientActive = FALSE;
    CKTRibbonCaptionMDITabs* m_pCaptionTabs = nullptr;
    // The state being written or read.
    std::vector<CObject*> m_archiveObjects;
    std::vector<CString> m_restoredNames;
    // The running tab drag.
    CRect m_rectNewGroup;
    BOOL m_bNewGroupSideBySide = FALSE;
    BOOL m_bDetachOnlyDrag = FALSE;
    CKTMDIChildDragWnd* m_pDragWnd = nullptr;
    CKTSDPlaceMarkerWnd* m_pNewGroupMarker = nullptr;
    // The client area whose marker shows and the one running a drag.
    static HWND s_hMarkerClient;
    static HWND s_hDragClient;
};
