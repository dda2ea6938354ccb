// The tab operations every holder of document tabs answers: the toolkit's
// tab windows and the ribbon's caption tabs. The MDI client area drives its
// tabs through this interface only, so it need not know which kind shows
// them.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

class CWnd;

class CKTBaseTabImpl {
public:
    virtual ~CKTBaseTabImpl() = default;

    virtual int GetTabsNum() const = 0;
    // The new-document pseudo tab at the end of a tab row.
    virtual BOOL IsNewTabPseudoTab(int tab) const = 0;
    virtual int GetActiveTab() const = 0;
    virtual BOOL ActivateTab(int tab) = 0;
    virtual CWnd* GetActiveTabWnd() const = 0;
    virtual CWnd* GetTabWnd(int tab) const = 0;
    // FALSE, and an empty rectangle, for a bad index.
    virtual BOOL GetTabRect(int tab, CRect& rect) const = 0;
    virtual BOOL GetTabLabel(int tab, CString& label) const = 0;
    virtual BOOL SetTabLabel(int tab, const CString& label) = 0;
    virtual int GetTabImageIndex(int tab) const = 0;
    virtual BOOL SetTabImageIndex(int tab, int image) = 0;
    virtual COLORREF GetTabBkColor(int tab) const = 0;
    virtual BOOL SetTabBkColor(int tab, COLORREF colour) = 0;
    virtual COLORREF GetTabTextColor(int tab) const = 0;
    virtual BOOL SetTabTextColor(int tab, COLORREF colour) = 0;
    virtual BOOL IsAutoColor() const = 0;
    virtual const std::vector<COLORREF>& GetAutoColors() const = 0;
    virtual void EnableAutoColor(BOOL enable) = 0;
    virtual void SetAutoColors(const std::vector<COLORREF>& colours) = 0;
    virtual int GetTabBorderSize() const = 0;
    virtual void SetTabBorderSize(int size, BOOL repaint) = 0;
    virtual BOOL IsTabSwapEnabled() const = 0;
    virtual void EnableTabSwap(BOOL enable) = 0;
    virtual void AddTab(CWnd* window, LPCSTR label, int image, BOOL detachable) = 0;
    virtual BOOL RemoveTab(int tab, BOOL recalculate) = 0;
    virtual int GetLastInsertedTab() const = 0;
    virtual int GetTabsHeight() const = 0;
    virtual int FindTabByWnd(CWnd* window) const = 0;
    virtual BOOL SetImageList(HIMAGELIST list) = 0;
    virtual HIMAGELIST GetImageList() const = 0;
    virtual void ClearImageList() = 0;
    // An animated tab image: the tab shows the images of the tab image list
    // in turn, one per animation time. Starting needs images and a tab that
    // is not animating yet.
    virtual void SetTabAnimationTime(UINT milliseconds) = 0;
    virtual BOOL StartTabAnimation(int tab, BOOL redraw) = 0;
    virtual void StopTabAnimation(int tab, BOOL redraw) = 0;
};
