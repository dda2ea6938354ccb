// A tree map: a weighted hierarchy shown as nested rectangles. Leaves get
// areas in proportion to their values inside their group; groups with a
// label draw a caption band. Layout type 0 cuts slices whose direction
// alternates with depth, any other the balanced split (1 unit between the
// parts). A click on a node posts VIVI_ON_CLICK_TREEMAP_NODE to the owner of
// the host window (else its parent): wParam the object's id, lParam the
// node, valid until it is removed. The tooltip is "label: value".
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/diagrams/KTTreeMapGroup.h"
#include "toolkit/diagrams/KTTreeMapNode.h"
#include "toolkit/visual/KTBaseVisualObject.h"

class CKTTreeMap : public CKTBaseVisualObject {
    DECLARE_DYNCREATE(CKTTreeMap)

public:
    enum LayoutType { kLayoutSlices = 0, kLayoutSplit = 1 };

    CKTTreeMap();
    ~CKTTreeMap() override;

    // Adds to the root; takes ownership.
    void Add(CKTBaseTreeMapNode* node);
    void RemoveAll();
    void SetGroupMargin(const CKTSize& margin);
    const CKTSize& GetGroupMargin() const { return m_Root.GetMargin(); }
    void SetLayoutType(int type);
    int GetLayoutType() const { return m_nLayoutType; }
    CKTTreeMapGroup& GetRoot() { return m_Root; }
    // The node under the point; null over the root's own background.
    CKTBaseTreeMapNode* HitTestNode(const CKTPoint& point);
    CKTBaseTreeMapNode* GetPressedNode() const { return m_pPressedNode; }
    virtual void OnClickNode(CKTBaseTreeMapNode* node);

    void SetRect(const CKTRect& rect, BOOL redraw = FALSE) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void OnDpiChanged(UINT dpi) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    BOOL IsInteractive() const override { return TRUE; }
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    void OnMouseLeave() override { m_pPressedNode = nullptr; }
    void OnCancelMode() override { m_pPressedNode = nullptr; }
    BOOL GetToolTip(const CKTPoint& point, CString& text, CString& description) override;

private:
    CKTTreeMapGroup m_Root;
    int m_nLayoutType = kLayoutSplit;
    CKTBaseTreeMapNode* m_pPressedNode = nullptr;
};
