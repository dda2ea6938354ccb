// The base of every diagram member (plain items, connectors, shapes, tables,
// images): its id, its connection ports (port number -> position, in the
// container's content coordinates less the draw offset), the connector ends
// attached to it (incident edges), its fill, outline and shadow, the default
// rounded-rectangle look, and in-place editing of its texts through the
// platform's edit control made as a child of the host window.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <utility>
#include <vector>

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/diagrams/KTDiagramAnchorPoint.h"
#include "toolkit/diagrams/KTDiagramItemID.h"
#include "toolkit/visual/KTBaseVisualObject.h"

class CWnd;
class CKTDiagramTextDataObject;
class CKTDiagramVisualContainer;

class CKTDiagramVisualObject : public CKTBaseVisualObject {
    DECLARE_DYNCREATE(CKTDiagramVisualObject)

public:
    // Port numbers (shared with the handle codes).
    enum Port : UINT {
        kPortCentre = 1,
        kPortCaption = 2,
        kPortLeft = 10,
        kPortRight = 11,
        kPortTop = 12,
        kPortTopLeft = 13,
        kPortTopRight = 14,
        kPortBottom = 15,
        kPortBottomLeft = 16,
        kPortBottomRight = 17,
        kPortFirstRow = 32,
    };
    // Data index of HitTestDataObject for a plain item.
    static constexpr int kWholeItemData = 2;
    static constexpr UINT kInplaceEditId = 1;

    struct IncidentEdge {
        UINT m_nConnectionPort = 0;
        CKTDiagramItemID m_idConnector;
    };

    // Added to the container (auto destroy) when one is given.
    explicit CKTDiagramVisualObject(CKTVisualContainer* container = nullptr);
    ~CKTDiagramVisualObject() override;

    // ---- base operations ----
    void SetRect(const CKTRect& rect, BOOL redraw = FALSE) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    CKTBaseVisualObject* CreateCopy() const override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    void OnMouseMove(const CKTPoint& point) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    void SetTextScaling(BOOL on) override { m_bAutoScaleText = on; }
    void OnDpiChanged(UINT dpi) override;

    // ---- diagram operations, in slot order ----
    virtual void UpdateConnectionPorts();
    virtual UINT HitTestConnectionPort(const CKTPoint& point);
    virtual void DrawConnectedPorts(CKTGraphicsManager* gm);
    virtual BOOL AddIncidentEdge(UINT port, const CKTDiagramItemID& connector);
    virtual BOOL RemoveIncidentEdge(UINT port, const CKTDiagramItemID& connector);
    virtual void UpdateIncidentConnectors(BOOL redraw);
    virtual void ConnectAnchors(CKTDiagramVisualContainer*) {}
    virtual void DisconnectAll(CKTDiagramVisualContainer* container);
    virtual BOOL BeginInplaceEdit(const CKTPoint& point);
    virtual BOOL EndInplaceEdit();
    // The caller puts the text into the window when putText comes back set.
    virtual CWnd* CreateInplaceEdit(const CRect& rect, CKTDiagramTextDataObject* text, BOOL& putText);
    virtual void DestroyInplaceEdit();
    virtual void AdjustInplaceEditRect(CKTRect& rect);
    virtual void UpdateInplaceEditFont();
    virtual BOOL ValidateInplaceEditText();
    virtual BOOL UpdateDataFromInplaceEdit();
    virtual int HitTestDataObject(const CKTPoint&) { return kWholeItemData; }
    virtual BOOL GetDataObjectRect(int index, CKTRect& rect);
    virtual CKTDiagramTextDataObject* GetEditableDataObject(int index);
    virtual BOOL IsEditingMiddleSegment() const { return FALSE; }
    virtual BOOL MoveMiddleSegment(const CKTPoint&) { return FALSE; }
    virtual BOOL SetCustomProperties(const CString&) { return TRUE; }
    // The name and properties an application's item describes itself by;
    // a standard item leaves both empty.
    virtual void GetCustomProperties(CString& /*name*/, CString& /*properties*/) const {}
    virtual void OnCustomHook() {}
    virtual BOOL IsPortMarkable(UINT port) const { return port != kPortCentre && port != kPortCaption; }

    // ---- non-virtual ----
    BOOL GetConnectionPortPos(UINT port, CKTPoint& point, BOOL tracking = FALSE) const;
    CKTDiagramAnchorPoint MakeAnchorPoint(UINT port, const CKTPoint* point = nullptr) const;
    BOOL GetIncidentConnectors(UINT port, CList<CKTDiagramItemID, CKTDiagramItemID&>& ids) const;
    void GetIncidentConnectors(CList<CKTDiagramItemID, CKTDiagramItemID&>& ids) const;
    BOOL HasIncidentEdges(UINT port) const;
    int GetIncidentEdgeCount() const { return static_cast<int>(m_lstIncidentEdges.size()); }
    // The port whose handle holds the point, the nearest when several do; 0 for none.
    UINT HitTestPortHandles(const CKTPoint& point) const;
    int GetConnectionPortCount() const { return static_cast<int>(m_mapConnectionPorts.size()); }
    // The horizontal ratio when both are equal, else their mean.
    double GetAverageScaleRatio() const;
    // The diagram container the item lives in, else null.
    CKTDiagramVisualContainer* GetDiagramContainer() const;
    // The i-th text data object of the item's data objects, null past the end.
    CKTDiagramTextDataObject* GetTextData(int index) const;
    // Appends a text data object and makes the item its owner.
    int AddTextData(CKTDiagramTextDataObject* text);

    const CKTDiagramItemID& GetItemID() const { return m_id; }
    void SetItemID(const CKTDiagramItemID& id) { m_id = id; }
    CWnd* GetInplaceEdit() const { return m_pInplaceEdit; }
    int GetInplaceEditData() const { return m_nInplaceEditData; }
    HFONT GetInplaceEditFont() const { return static_cast<HFONT>(m_fontInplaceEdit.GetSafeHandle()); }
    const CKTBrush& GetOutlineBrush() const { return m_brOutline; }
    const CKTBrush& GetShadowBrush() const { return m_brShadow; }
    void SetOutlineBrush(const CKTBrush& brush) { m_brOutline.CopyFrom(brush); SetDirty(); }
    void SetItemFillBrush(const CKTBrush& brush) { m_brFill.CopyFrom(brush); SetDirty(); }
    void SetShadowBrush(const CKTBrush& brush) { m_brShadow.CopyFrom(brush); SetDirty(); }
    double GetThickness() const { return m_dblThickness; }
    void SetThickness(double thickness) { m_dblThickness = thickness; SetDirty(); }
    const CKTStrokeStyle& GetStrokeStyle() const { return m_strokeStyle; }
    void SetStrokeStyle(const CKTStrokeStyle& style) { m_strokeStyle = style; SetDirty(); }
    BOOL IsAutoScaleText() const { return m_bAutoScaleText; }

protected:
    // Sets the nine ports of a rectangle (less the draw offset); FALSE below the minimum size.
    BOOL SetRectPorts(const CKTRect& rect);
    BOOL IsBelowMinSize(const CKTRect& rect) const;
    // The item's own rectangle setter, which connectors call past their override.
    void SetItemRect(const CKTRect& rect, BOOL redraw) { CKTDiagramVisualObject::SetRect(rect, redraw); }
    void SetPort(UINT port, const CKTPoint& point);
    void ScaleTexts(const CKTSize& oldRatio);
    // One text after a scale-ratio change, as the container's text-size
    // flags and the item's auto-scaling ask; FALSE when it was left alone.
    BOOL ScaleText(CKTDiagramTextDataObject& text, const CKTSize& oldRatio);

    CKTDiagramItemID m_id;
    // Port number -> position, sorted by port. An item has a handful of
    // ports, kept inline rather than one allocation per port.
    std::vector<std::pair<UINT, CKTPoint>> m_mapConnectionPorts;
    std::vector<IncidentEdge> m_lstIncidentEdges;
    int m_nInplaceEditData = -1;
    CWnd* m_pInplaceEdit = nullptr;  // owned
    CFont m_fontInplaceEdit;
    CKTBrush m_brOutline;
    CKTBrush m_brShadow;
    double m_dblThickness = 1.0;
    CKTStrokeStyle m_strokeStyle;
    BOOL m_bAutoScaleText = TRUE;
};
