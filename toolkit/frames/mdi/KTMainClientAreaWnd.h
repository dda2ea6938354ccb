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
#include <vector>

#include "platform/afxgdi/CImageList.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/frames/mdi/KTMDITabParams.h"

class CKTBaseTabWnd;
class CKTMDIChildWnd;
class CKTMDIFrameWnd;
class CKTRibbonCaptionMDITabs;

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
    void SetCaptionTabs(CKTBaseTabWnd* tabs);
    BOOL AreMDITabsEnabled() const { return m_bIsMDITabbedGroup ? FALSE : m_bTabsEnabled; }
    BOOL IsMDITabbedGroup() const { return m_bIsMDITabbedGroup; }
    BOOL AreTabsShown() const { return m_bTabsShown; }
    void SetTabsShown(BOOL shown) { m_bTabsShown = shown; }
    CKTBaseTabWnd* GetCaptionTabs() const { return m_pCaptionTabs; }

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
    CKTBaseTabWnd* GetMDITabs(BOOL onlyWhenShown);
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
    LRESULT OnGetDragBounds(HWND group, RECT* bounds);
    LRESULT OnDragComplete(HWND group, const RECT* rect);
    void OnIdleUpdateCmdUI();
    void PaintBorder();
    // The classic tab window, sized to the rectangle; the rectangle shrinks to its view area.
    void PlaceClassicTabs(CRect& rect);
    void PlaceTabbedChildren(const CRect& rect);
    void SetEdge(BOOL clientEdge);
    void RecalcFrameLayout();
    void RemoveChildTab(CKTMDIChildWnd* child, CKTTabWnd& tabs, BOOL& stripChanged);
    // One child's tab in MDI-tabs or caption mode; TRUE when the tabs changed.
    BOOL UpdateChildTab(CKTBaseTabWnd& tabs, HWND child);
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
    CKTBaseTabWnd* m_pCaptionTabs = nullptr;
};
