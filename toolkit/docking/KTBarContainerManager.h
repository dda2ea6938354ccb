// The owner of one pane group's tree: the panes that share a docking group,
// the inner sliders made between them and the root node. A default slider
// owns one for a group docked at a frame side. It docks a pane next to
// another (splitting the target's place with a new slider), lays the tree
// out, answers how far a slider may be dragged and moves the borders when
// one is.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

class CKTBarContainer;
class CKTDockingControlBar;
class CKTSlider;

class CKTBarContainerManager : public CObject {
public:
    CKTBarContainerManager() = default;
    ~CKTBarContainerManager() override;
    CKTBarContainerManager(const CKTBarContainerManager&) = delete;
    CKTBarContainerManager& operator=(const CKTBarContainerManager&) = delete;

    // The group's record: the tree, then the ids of the listed panes (a pane
    // without an id writes no entry; the count is the entries written).
    // Loading replaces the tree and the list, the panes found by id through
    // the dock site's dock manager; a bad or cut record raises an archive
    // exception and leaves no slider window and the old group as it was.
    void Serialize(CArchive& archive) override;

    // Stores the parent window (the dock site), the owning default slider and
    // the class of the group's containers (null: CKTBarContainer) and makes
    // an empty root.
    virtual BOOL Create(CWnd* parent, CKTSlider* defaultSlider, CRuntimeClass* containerClass = nullptr);
    CRuntimeClass* GetContainerClass() const { return m_pContainerClass; }
    // The root's left slot takes the pane; the pane is appended to the list.
    virtual void AddControlBar(CKTDockingControlBar* pane);
    // Docks the pane at the side (one of the four alignment bits) of a listed
    // target, splitting the target's place with a new slider.
    virtual BOOL InsertControlBar(CKTDockingControlBar* pane, CKTDockingControlBar* target, DWORD alignment);
    // Merges the other group's visible panes, sliders and tree next to a
    // listed target at the side (one of the four alignment bits): the
    // target's place is split as for one pane and the incoming tree laid out
    // in its part. With copy the visible part of the other tree comes over
    // (what is hidden stays there), else the whole tree does and the other
    // group is left empty. The slider is made first, so a refusal (no target,
    // a bad side, nothing visible to merge, no slider window) changes nothing.
    virtual BOOL AddContainer(CKTDockingControlBar* target, DWORD alignment, CKTBarContainerManager& other,
                              BOOL copy);
    // Only into an empty group whose parent has a dock manager: the other
    // group's visible panes, sliders and tree become this group's; the panes
    // take this group's default slider, side and dock site, and the slider is
    // listed with the dock manager if it was not (at its outer edge when asked).
    virtual BOOL AddContainerManager(CKTBarContainerManager& other, BOOL outerEdge);
    // Docks every visible pane of the other group as a tab onto a listed
    // target (onto the tabbed pane the first one makes when the target is a
    // plain pane); FALSE when the target is not listed or held.
    virtual BOOL AddPanesAsTabs(CKTDockingControlBar* target, CKTBarContainerManager& other);
    // Every listed pane shows its caption, or none does.
    virtual void EnablePaneCaptions(BOOL enable);
    // Every listed pane can be a tab.
    virtual BOOL CanBeTabbedAll() const;
    // The root's rectangle less what the panes and sliders cover (parent
    // client coordinates).
    virtual void CalcFreeRect(CRect& rect) const;
    // The visible pane a dragged pane at the screen point would join: over
    // its tab row (onTabs) or caption (onCaption), over it while a central
    // smart-docking marker is highlighted (onCaption for the centre), or
    // within the sensitivity of its edges (anywhere inside with 0); not
    // exact, also the first whose rectangle grown by the sensitivity holds
    // the point. Null for none.
    virtual CKTDockingControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exact, BOOL& onTabs,
                                                      BOOL& onCaption) const;
    // A listed pane still has a window and an id (a tabbed pane, a tab);
    // one that does not leaves the list and the answer is FALSE.
    BOOL CheckBar(CKTDockingControlBar* pane);
    // The tree's slots let go of the panes CheckBar refuses.
    void RemoveNonValidBars();
    // The visible panes and, when asked, the visible sliders of the group.
    void GetVisibleWindows(std::vector<CKTDockingControlBar*>& panes, std::vector<CKTSlider*>* sliders) const;
    // The container that held the pane forgets it; FALSE when none held it.
    // A listed pane's record takes the group's panes as its neighbours.
    virtual BOOL RemoveControlBar(CKTDockingControlBar* pane);
    // Puts the pane back into the container its record names, while that
    // container is still in this tree (sliders handed away are made again);
    // the pane is listed after its nearest earlier recorded neighbour.
    // Answers the pane now in the tree (its tabbed pane when it became a
    // tab), null when the container is gone.
    virtual CKTDockingControlBar* AddRecentBar(CKTDockingControlBar* pane, CKTBarContainer* recent);
    // The container holding the pane is the one its record names.
    virtual BOOL IsBarRecent(const CKTDockingControlBar* pane) const;
    // The references records hold on the tree's containers.
    int GetTotalRefCount() const;
    // The default slider goes when the group holds nothing and no record
    // names a container of it.
    void NotifyDefaultSlider();
    BOOL IsFloatingGroup() const;
    // The replacement takes the listed pane's slot and place in the list.
    virtual BOOL ReplaceControlBar(CKTDockingControlBar* pane, CKTDockingControlBar* replacement);
    // A slider was dragged by the offset: an inner one moves its border, the
    // default one resizes the whole tree at its edge.
    virtual void OnSliderMove(CKTSlider* slider, int offset, HDWP& batch);
    // How far the slider may be dragged before (minimum, not above 0) and
    // after (maximum) its place; answers the resize step.
    virtual int GetMinMaxOffsets(CKTSlider* slider, int& minOffset, int& maxOffset, int& step);
    // Tells every listed pane whether a slider drag is in progress.
    virtual void SetSliderDragState(BOOL inDrag);
    virtual void GetRootRect(CRect& rect) const;
    virtual HDWP ResizeBarContainers(CRect rect, HDWP batch);
    // The root's edge at the far side moves by the amount (a shrink unless
    // grow): side codes 1 and 2 (left, right) stretch the width, the others
    // the height; the inner sliders move with it.
    virtual void StretchBarContainers(int sideCode, BOOL grow, int amount, HDWP batch);
    virtual BOOL UpdateSliderVisibility();
    virtual BOOL IsVisible() const;
    virtual void GetMinSize(CSize& size) const;
    virtual int GetVisiblePaneCount() const;
    virtual void HideAll();
    // Some pane of the group can float.
    virtual BOOL CanFloatAny() const;
    // Some pane of the group is a candidate for floating (its own answer to
    // the dock manager's outer-edge question).
    virtual BOOL CanFloatAnyQuery() const;
    // The pane a point on the caption of a multi-pane floating frame stands
    // for: its first visible pane while it shows at most one; FALSE otherwise.
    virtual BOOL ControlBarFromCaption(CPoint screen, CKTDockingControlBar*& pane) const;
    // Forgets the slider; the container whose slider it was drops it.
    virtual void RemoveSlider(CKTSlider* slider);
    // The container whose left slot (left set) or else right slot holds the pane.
    virtual CKTBarContainer* FindContainer(const CKTDockingControlBar* pane, BOOL& left) const;

    CKTDockingControlBar* GetFirstBar() const { return m_panes.empty() ? nullptr : m_panes.front(); }
    CKTDockingControlBar* GetFirstVisibleBar() const;
    CWnd* GetDockSiteFrame() const { return m_pParent; }
    CKTSlider* GetDefaultSlider() const { return m_pDefaultSlider; }
    CKTBarContainer* GetRoot() const { return m_pRoot; }
    const std::vector<CKTDockingControlBar*>& Panes() const { return m_panes; }
    const std::vector<CKTSlider*>& Sliders() const { return m_sliders; }
    BOOL IsListed(const CKTDockingControlBar* pane) const;
    int GetNodeCount() const;

    // An inner slider at the rect (parent client coordinates); id -1 takes
    // the next free one. Null when its window cannot be made.
    CKTSlider* CreateSlider(const CRect& rect, DWORD style, int id = -1);
    BOOL AddControlBarAndSlider(CKTDockingControlBar* target, CKTDockingControlBar* pane, DWORD alignment);
    // Where a window of the pane's size would go docked at the side of a
    // listed target (screen coordinates).
    CRect CalcExpectedPaneRect(const CKTDockingControlBar* target, const CWnd* incoming, CSize minimum,
                               DWORD alignment) const;
    // The same for two screen rectangles: where a window of the incoming
    // rectangle would go docked at the side of the target's.
    CRect CalcExpectedRect(const CRect& targetScreen, const CRect& incomingScreen, DWORD alignment) const;

private:
    struct Split {
        CRect target, pane, slider;
        DWORD style = 0;
        BOOL paneIsLeft = FALSE;
    };
    // Where the target, the incoming pane and the slider go when the pane
    // docks at the side of the target (parent client coordinates).
    // A merged tree's split is not mirrored in a right-to-left parent (the
    // slots follow the places it gives all the same).
    Split ComputeSplit(CRect target, CRect pane, CSize paneMinimum, DWORD alignment, BOOL mirror = TRUE) const;
    // The node takes the target's slot in the tree.
    static void TakeSlot(CKTBarContainer* holder, BOOL left, CKTBarContainer* node);
    // Takes the windows out of this group's lists (they went to another group).
    void DropWindows(const std::vector<CKTDockingControlBar*>& panes, const std::vector<CKTSlider*>& sliders);
    // After a merge: captions on, every pane redrawn, sliders and shares updated.
    void FinishMerge();
    void GetMinMaxDefault(CKTSlider* slider, int& minOffset, int& maxOffset) const;
    void LoadRecord(CArchive& archive);
    // A container of the group's class (a plain one when the class makes
    // none) for the panes and the slider.
    CKTBarContainer* NewContainer(CKTDockingControlBar* left = nullptr, CKTDockingControlBar* right = nullptr,
                                  CKTSlider* slider = nullptr);

    std::vector<CKTDockingControlBar*> m_panes;
    std::vector<CKTSlider*> m_sliders;
    CKTBarContainer* m_pRoot = nullptr;
    CKTSlider* m_pDefaultSlider = nullptr;
    BOOL m_bOwnsTree = TRUE;
    CWnd* m_pParent = nullptr;
    CRuntimeClass* m_pContainerClass = nullptr;  // null: CKTBarContainer
};
