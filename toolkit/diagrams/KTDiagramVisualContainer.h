// The visual container of a diagram: it numbers its items and connectors
// (one counter, a table per kind), registers connector ends with the items
// they name, re-lays attached connectors after an item moved (a request made
// during a pass is queued, each connector taken once per pass), lets the ends
// of a selected connector be dragged onto item ports in edit mode, edits an
// item's text in place after a double click, and reports text changes to its
// host window (posted) and moves to the host's owner (sent).
// Anchor positions and ports are in content coordinates: a point under the
// mouse becomes one by adding the scroll offset.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/mfc/List.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/diagrams/KTDiagramAnchorPoint.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/visual/KTVisualContainer.h"

class CKTDiagramConnector;
class CKTDiagramVisualObject;

class CKTDiagramVisualContainer : public CKTVisualContainer {
    DECLARE_DYNCREATE(CKTDiagramVisualContainer)

public:
    using IDList = CList<CKTDiagramItemID, CKTDiagramItemID&>;

    explicit CKTDiagramVisualContainer(CWnd* owner = nullptr);
    ~CKTDiagramVisualContainer() override;

    // ---- members ----
    // The item's id, or {-1, FALSE} when it could not be added or is no diagram item.
    CKTDiagramItemID AddItem(CKTBaseVisualObject* object, BOOL autoDestroy = TRUE);
    // Added with its DPI changes ignored.
    CKTDiagramItemID AddConnector(CKTDiagramConnector* connector, BOOL autoDestroy = TRUE);
    CKTBaseVisualObject* FindItem(const CKTDiagramItemID& id) const;
    CKTDiagramConnector* FindConnector(const CKTDiagramItemID& id) const;
    CKTDiagramItemID GenerateID(BOOL connector);
    // Content position of an anchor point (tracking: the items' tracking rectangles).
    CKTPoint GetAnchorPointPos(const CKTDiagramAnchorPoint& point, BOOL tracking) const;
    BOOL IsAnchorItemSelected(const CKTDiagramAnchorPoint& point) const;
    // The anchor a connector end dropped at a content point gets.
    CKTDiagramAnchorPoint FindConnectionPort(const CKTPoint& point, BOOL skipSelected = FALSE,
                                             BOOL skipConnectors = TRUE);
    // The first connector whose anchor handle holds the window point (the
    // handle's point index in pointIndex); 0 for none.
    int HitTestConnectorPoints(const CKTPoint& point, CKTDiagramAnchorPoint& anchor, CKTDiagramConnector*& connector,
                               int* pointIndex = nullptr);
    void UpdateConnectors(const IDList& ids, BOOL redraw);
    void RemoveAllConnectors(BOOL compact);
    void CompactObjects();

    // ---- container operations ----
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    BOOL OnMouseDblClick(int button, const CKTPoint& point) override;
    void OnMouseMove(const CKTPoint& point) override;
    void OnMouseLeave() override;
    BOOL OnMouseWheel(const CKTPoint& point, short delta) override;
    void OnCancelMode() override;
    BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) override;
    void RemoveAll() override;
    void RemoveSelected() override;
    void OnRemoveObject(CKTBaseVisualObject* object) override;
    void OnAddObject(CKTBaseVisualObject* object) override;

    // ---- diagram operations, in slot order ----
    virtual CKTDiagramVisualObject* CreateCustomItem(const CString&) { return nullptr; }
    virtual BOOL ConnectAnchor(const CKTDiagramAnchorPoint& point, const CKTDiagramItemID& connector, BOOL connect);
    virtual void DisconnectConnector(const CKTDiagramItemID& item, const CKTDiagramItemID& connector);
    virtual BOOL EditItem(CKTDiagramVisualObject* item, const CKTPoint& point);
    // FALSE (editing goes on) when the item refused the text.
    virtual BOOL EndEditItem(BOOL save);
    virtual BOOL IsEndEditKey(UINT key, UINT repeat, UINT flags);
    // A key of the in-place editor; TRUE when Enter ended the edit.
    virtual BOOL OnInplaceEditKeyDown(const MSG* message);
    virtual void OnItemTextChanged(CKTDiagramVisualObject* item, int dataIndex);
    virtual void OnItemPosSizeChanged(CKTDiagramVisualObject* item, const CRect& oldRect);
    virtual void TrackConnectors(const CKTPoint& point);

    // ---- state ----
    void EnableInplaceEdit(BOOL on) { m_bEnableInplaceEdit = on; }
    BOOL IsInplaceEditEnabled() const { return m_bEnableInplaceEdit; }
    CKTDiagramVisualObject* GetInplaceEditItem() const { return m_pInplaceEditItem; }
    BOOL IsTrackingConnector() const { return m_bTrackingConnector; }
    const DAVI_DIAGRAM_ITEM_CHANGED_INFO& GetItemChangedInfo() const { return m_ItemChangedInfo; }
    const CKTBrush& GetConnectedPointFill() const { return m_brConnectedPointFill; }
    const CKTBrush& GetConnectedPointOutline() const { return m_brConnectedPointOutline; }
    // Texts keep their own size whatever the scale ratio (fixed), and each
    // item remembers a text's size before scaling it (remember).
    void SetFixedTextSize(BOOL on) { m_bFixedTextSize = on; }
    BOOL IsFixedTextSize() const { return m_bFixedTextSize; }
    void SetRememberTextSize(BOOL on) { m_bRememberTextSize = on; }
    BOOL IsRememberTextSize() const { return m_bRememberTextSize; }
    int GetItemCount() const { return static_cast<int>(m_mapItems.size()); }
    int GetConnectorCount() const { return static_cast<int>(m_mapConnectors.size()); }

private:
    void CancelConnectorTracking();
    void RedrawAnchorItem(const CKTDiagramAnchorPoint& point);
    // Removes one object from the array: unregistered, detached, deleted when owned.
    void RemoveObjectAt(int index);
    // Keeps the objects the test keeps, in their order, in one pass.
    void KeepObjectsIf(const std::function<bool(CKTBaseVisualObject*)>& keep);

    // Looked up by id only, never walked in order.
    std::unordered_map<int, CKTBaseVisualObject*> m_mapItems;
    std::unordered_map<int, CKTDiagramConnector*> m_mapConnectors;
    int m_nLastID = 0;
    DAVI_DIAGRAM_ITEM_CHANGED_INFO m_ItemChangedInfo;
    BOOL m_bTrackingConnector = FALSE;
    BOOL m_bEnableInplaceEdit = FALSE;
    CKTDiagramVisualObject* m_pInplaceEditItem = nullptr;  // not owned
    CKTBrush m_brConnectedPointFill;
    CKTBrush m_brConnectedPointOutline;
    BOOL m_bUpdatingConnectors = FALSE;
    BOOL m_bFixedTextSize = FALSE;
    BOOL m_bRememberTextSize = FALSE;
    std::deque<CKTDiagramItemID> m_queuedConnectors;  // asked for while a pass runs
};
