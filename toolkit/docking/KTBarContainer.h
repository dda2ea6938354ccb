// A node of the tree in which docked panes share the space of one group: a
// left (upper) part and a right (lower) part, each a pane or a sub-tree,
// with a slider between them. The node does the size arithmetic: minimum
// sizes, the union of its parts, the proportional layout when the group is
// resized and the border move when its slider is dragged. Nodes are plain
// objects; the group's manager makes them and owns the root.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTBarContainerManager;
class CKTDockingControlBar;
class CKTSlider;

class CKTBarContainer : public CObject {
    DECLARE_DYNCREATE(CKTBarContainer)
public:
    CKTBarContainer(CKTBarContainerManager* manager = nullptr, CKTDockingControlBar* left = nullptr,
                    CKTDockingControlBar* right = nullptr, CKTSlider* slider = nullptr);
    ~CKTBarContainer() override;

    // The union of the parts (visible ones, or all), in the panes' parent's
    // client coordinates.
    virtual void CalcRect(CRect& rect, BOOL allParts = FALSE) const;
    virtual void GetMinSize(CSize& size) const;
    virtual void GetMinSizeLeft(CSize& size) const;
    virtual void GetMinSizeRight(CSize& size) const;
    // Lays the parts out in the rectangle (parent client coordinates): each
    // part keeps its share, and a group resized back gets its split back.
    virtual HDWP Resize(CRect rect, HDWP batch, BOOL endOfResize = TRUE);
    // The slider between the parts was dragged by the delta: the left part
    // grows at its far edge, the right part shrinks at its near edge, each
    // kept at its minimum extent.
    virtual int OnMoveInternalSlider(int delta, HDWP& batch);

    // After a pane was hidden, the other part takes the node's whole rectangle.
    virtual void OnShowControlBar(CKTDockingControlBar* pane, BOOL show);
    // How much of the delta the node can take growing at its right and
    // bottom (side set) or left and top without falling below its minimum.
    virtual void CalcAvailableSize(CSize& available, CSize delta, BOOL side) const;
    // Moves the node's edge by the delta: across (horizontal set: along x) at
    // the right and bottom (side set) or the left and top; a positive delta
    // at the right grows the node. In a right-to-left frame a horizontal
    // delta is taken mirrored. The delta is cut to what the node can give
    // above its minimum. Parts split along the stretch share it (the part on
    // that side and, through the slider, the other one); parts stacked
    // across it both take all of it. Answers the delta applied.
    virtual int StretchContainer(int delta, BOOL horizontal, BOOL side, BOOL moveSlider, HDWP batch);
    // Moves the edge of one part, a pane or a sub-tree, by the delta.
    virtual HDWP StretchPart(int delta, CKTDockingControlBar* pane, CKTBarContainer* container, BOOL horizontal,
                             BOOL side, HDWP batch);
    // How much of a growth (positive) or shrink (negative) by the delta the
    // pane or sub-tree can take above its minimum.
    virtual int CalcAvailableSpace(int delta, CKTDockingControlBar* pane, CKTBarContainer* container,
                                   BOOL horizontal) const;
    // The node's record: pane ids, its slider's record and its sub-trees.
    // A record that cannot be used (too deep, an unknown kind of pane, a bad
    // slider) fails the load with an archive exception and leaves nothing.
    void Serialize(CArchive& archive) override;
    static constexpr int kMaxDepth = 64;
    // The window inner sliders read from an archive are made in.
    void SetSliderParent(CWnd* parent) { m_pSliderParent = parent; }
    int GetLeftBarId() const { return m_nLeftBarID; }
    int GetRightBarId() const { return m_nRightBarID; }

    // Grows the left part at its far edge (left) or the right part at its
    // near edge by the delta, never below the part's minimum.
    virtual HDWP ResizePartOfPaneContainer(int delta, BOOL left, HDWP batch);
    // Moves the parts to the top-left point without resizing them.
    virtual void Move(CPoint topLeft);
    // A copy that takes the visible panes, the sub-trees and a visible
    // slider; what is hidden stays here (the slider's place is remembered).
    virtual CKTBarContainer* Copy(CKTBarContainer* newParent);
    // Puts the node in the place of the pane it shares with a node of this
    // tree (its left pane in a left slot, else its right pane in a right slot).
    BOOL AddSubContainer(CKTBarContainer* container, BOOL left);
    // A node left with one part and no references hands that part to its
    // parent and goes (kept for deletion at process end); a group left with
    // nothing lets its default slider go (notify set). Depth first below.
    void ReleaseEmpty(BOOL notify = TRUE);
    void ReleaseEmptyContainers();
    // Over the subtree, each slot whose pane the manager no longer keeps
    // (its CheckBar) is cleared.
    void RemoveNonValidBars();
    BOOL IsDisposed() const { return m_bDisposed; }
    // The node's tree let it go while a record still named it: it holds
    // nothing and is deleted when the last reference goes.
    BOOL IsDetached() const { return m_bDetached; }
    // Deletes a node taken out of a tree (its sub-trees with it); a node
    // still referenced is detached instead.
    static void Discard(CKTBarContainer* container);
    // A record going with its bar gives its reference back without
    // collapsing anything; a detached node goes with its last reference.
    void DropReference();

    // Puts the pane back where its record says it was docked in this node:
    // its side, its recorded share of the node (its exact extent while the
    // node has the size it had then), next to the other part; onto the pane
    // in its old slot as a tab. Answers the pane now in the tree (the tabbed
    // pane when it became a tab), null when nothing changed.
    virtual CKTDockingControlBar* AddRecentBar(CKTDockingControlBar* pane);
    // The pane's record names this node (a docked pane of an auto-hidden
    // group: the group's auto-hide state).
    virtual BOOL IsBarRecent(const CKTDockingControlBar* pane) const;
    // The references held on the node and its sub-trees.
    int GetTotalRefCount() const;
    DWORD GetSavedSliderStyle() const { return m_dwSavedSliderStyle; }
    const CRect& GetSavedSliderRect() const { return m_rectSavedSlider; }

    // Records each part's share of the current layout without moving anything.
    void CalculateRecentSize();
    // Shows each slider of the subtree with something visible on both sides.
    void CheckSliderVisibility();

    enum FindKind { kLeftPane = 0, kRightPane = 1, kSlider = 2, kContainer = 3 };
    // Depth first, the first node whose slot of that kind holds the object.
    CKTBarContainer* FindContainer(const CObject* object, int kind);

    BOOL IsEmpty() const;
    BOOL IsVisible() const;
    BOOL IsLeftPartEmpty(BOOL checkVisibility = FALSE) const;
    BOOL IsRightPartEmpty(BOOL checkVisibility = FALSE) const;
    BOOL IsSliderHorizontal() const;
    int GetNodeCount() const;

    int AddRef() { return ++m_nRefCount; }
    // Gives a reference back; the last one lets an emptied node collapse
    // (or a detached one go).
    int Release();
    int GetRefCount() const { return m_nRefCount; }

    void SetPane(CKTDockingControlBar* pane, BOOL left);
    // The sub-container's parent becomes this node.
    void SetChildContainer(CKTBarContainer* container, BOOL left);
    void SetSlider(CKTSlider* slider) { m_pSlider = slider; }
    // The node (and with deep its sub-trees) belongs to the manager.
    void SetContainerManager(CKTBarContainerManager* manager, BOOL deep);
    // Deletes both sub-trees and destroys their inner sliders.
    void DeleteSubContainers();

    CKTDockingControlBar* GetLeftBar() const { return m_pBarLeftTop; }
    CKTDockingControlBar* GetRightBar() const { return m_pBarRightBottom; }
    CKTBarContainer* GetLeftContainer() const { return m_pLeftContainer; }
    CKTBarContainer* GetRightContainer() const { return m_pRightContainer; }
    CKTBarContainer* GetParentContainer() const { return m_pParentContainer; }
    CKTSlider* GetSlider() const { return m_pSlider; }
    CKTBarContainerManager* GetManager() const { return m_pContainerManager; }
    int GetPercent() const { return m_nSavedPercent; }
    void SetPercent(int percent) { m_nSavedPercent = percent; }

private:
    // One part: its pane or its sub-tree.
    struct Part {
        CKTDockingControlBar* pane;
        CKTBarContainer* container;
        BOOL counted;  // takes part in the layout
        CRect rect;
        CSize minimum;
    };
    Part GetPart(BOOL left) const;
    void SetPartPercent(BOOL left, int percent);
    // Beside the recorded shares: the panes' extents they were taken from.
    static void SetPartExtents(const Part& left, int leftExtent, const Part& right, int rightExtent);
    static HDWP PlacePart(const Part& part, const CRect& rect, HDWP batch, BOOL repaint);
    BOOL CountsHidden() const;
    // The stretch of parts split by the slider along the stretch: the
    // slider's move that leaves both parts at least their minimum.
    int SliderShareOfStretch(int applied, BOOL horizontal, BOOL side) const;
    void StretchAcrossSlider(int applied, BOOL horizontal, BOOL side, BOOL moveSlider);
    BOOL InMirroredFrame() const;
    void Load(CArchive& archive, int depth);
    int PartCount() const;
    CKTBarContainer* FindSlotOf(const CKTDockingControlBar* pane, BOOL left);
    static void StorePane(CArchive& archive, const CKTDockingControlBar* pane);
    // The part of the node's area the pane takes back on its side, and the
    // extent left to the other part.
    CRect RecentPlace(const CKTDockingControlBar* pane, BOOL docked, BOOL left, int& restExtent) const;
    // The slider splits across the group's depth (side by side in a group
    // docked at the left or right, one above the other at the top or
    // bottom): the group grows and shrinks with its parts there.
    BOOL SplitsDepth() const;
    // The node and its sub-trees let go of everything (it stays allocated).
    void Detach();
    int SliderThickness() const;

    CKTDockingControlBar* m_pBarLeftTop = nullptr;
    CKTDockingControlBar* m_pBarRightBottom = nullptr;
    CKTSlider* m_pSlider = nullptr;
    CKTBarContainer* m_pLeftContainer = nullptr;
    CKTBarContainer* m_pRightContainer = nullptr;
    CKTBarContainer* m_pParentContainer = nullptr;
    CKTBarContainerManager* m_pContainerManager = nullptr;
    int m_nSavedPercent = 50;
    // The split this node made last (the left part's extent in the total)
    // and the one its share was measured at: while nothing else moved the
    // split, resizes keep measuring from there, so a group resized back
    // gets its split back to the pixel.
    int m_nMadeExtent = -1;
    int m_nMadeTotal = -1;
    int m_nShareExtent = -1;
    int m_nShareTotal = -1;
    BOOL m_bSavedSliderHorz = FALSE;
    int m_nRefCount = 0;
    BOOL m_bDisposed = FALSE;
    BOOL m_bDetached = FALSE;
    DWORD m_dwSavedSliderStyle = 0;
    CRect m_rectSavedSlider;
    int m_nLeftBarID = -1;
    int m_nRightBarID = -1;
    int m_nSliderPresent = -1;
    CWnd* m_pSliderParent = nullptr;
};
