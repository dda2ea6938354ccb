/*
 * Keeps the items and connectors of a diagram linked by id. OnAddObject files a diagram object in
 * one of two tables, depending on whether it is a connector, and attaches its anchors;
 * OnRemoveObject undoes both. Anchors store ids, not pointers, and are resolved through FindItem
 * whenever a position is needed. UpdateConnectors lays out connectors again from a queue, which
 * also takes requests made during the pass. When the whole diagram is cleared the connectors go
 * first, since detaching them needs the items to be found. Text and position changes are reported
 * by window message.
 */
#include "toolkit/diagrams/KTDiagramVisualContainer.h"

#include <algorithm>
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"

IMPLEMENT_DYNCREATE(CKTDiagramVisualContainer, CKTVisualContainer)

namespace {

constexpr double kConnectedFillOpacity = 0.5;

CKTDiagramVisualObject* AsDiagramItem(CKTBaseVisualObject* object)
{
    if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CKTDiagramVisualObject))) return nullptr;
    return static_cast<CKTDiagramVisualObject*>(object);
}

CKTDiagramConnector* AsConnector(CKTBaseVisualObject* object)
{
    if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CKTDiagramConnector))) return nullptr;
    return static_cast<CKTDiagramConnector*>(object);
}

}  // namespace

CKTDiagramVisualContainer::CKTDiagramVisualContainer(CWnd* owner)
    : CKTVisualContainer(owner),
      m_brConnectedPointFill(CKTColor(1.0, 140.0 / 255.0, 0.0, 1.0), kConnectedFillOpacity),
      m_brConnectedPointOutline(CKTColor::FromColorRef(RGB(178, 34, 34)), 1.0)
{
}

CKTDiagramVisualContainer::~CKTDiagramVisualContainer()
{
    m_bIsDestroying = TRUE;
    EndEditItem(FALSE);
    // The connectors go while the item table is still filled, so that ConnectAnchor can find the
    // items they let go of.
    RemoveAllConnectors(FALSE);
    m_mapItems.clear();
}

// ---- ids and tables ----

CKTDiagramItemID CKTDiagramVisualContainer::GenerateID(BOOL connector)
{
    const auto taken = [&](int id) {
        return connector ? m_mapConnectors.count(id) != 0 : m_mapItems.count(id) != 0;
    };
    // One counter serves both tables, but a number is checked only against the table it is meant
    // for. With the last id at 4 and a preset 5 in that table, the result is 6.
    ++m_nLastID;
    while (taken(m_nLastID)) ++m_nLastID;
    return CKTDiagramItemID(m_nLastID, connector);
}

CKTDiagramItemID CKTDiagramVisualContainer::AddItem(CKTBaseVisualObject* object, BOOL autoDestroy)
{
    if (!Add(object, autoDestroy)) return CKTDiagramItemID();
    const CKTDiagramVisualObject* item = AsDiagramItem(object);
    // Read after Add, since OnAddObject may have issued a new id. An object that is no diagram
    // item is still added but yields a default id.
    return item != nullptr ? item->GetItemID() : CKTDiagramItemID();
}

CKTDiagramItemID CKTDiagramVisualContainer::AddConnector(CKTDiagramConnector* connector, BOOL autoDestroy)
{
    if (connector == nullptr) return CKTDiagramItemID();
    // The flag is raised only while Add runs, then put back as the caller had it.
    const BOOL ignored = connector->IsIgnoreDpiChange();
    connector->SetIgnoreDpiChange(TRUE);
    const BOOL added = Add(connector, autoDestroy);
    connector->SetIgnoreDpiChange(ignored);
    return added ? connector->GetItemID() : CKTDiagramItemID();
}

void CKTDiagramVisualContainer::OnAddObject(CKTBaseVisualObject* object)
{
    CKTVisualContainer::OnAddObject(object);
    CKTDiagramVisualObject* item = AsDiagramItem(object);
    if (item == nullptr) return;
    CKTDiagramConnector* connector = AsConnector(object);
    const BOOL isConnector = connector != nullptr;
    CKTDiagramItemID id = item->GetItemID();
    // A preset id that its table already holds is issued anew, so that two
    // members never share an id and removing one never drops the other's entry.
    const bool taken = isConnector ? m_mapConnectors.count(id.m_nId) != 0 : m_mapItems.count(id.m_nId) != 0;
    if (id.IsNull() || taken) id = GenerateID(isConnector);
    // The flag must agree with the table used, as FindItem and OnRemoveObject choose the table by
    // it.
    id.m_bConnector = isConnector;
    item->SetItemID(id);
    if (connector != nullptr) {
        m_mapConnectors[id.m_nId] = connector;
        // The id has to be set and filed before this, because items record the connector by its id
        // and look it up later.
        connector->ConnectAnchors(this);
        connector->SetRect(connector->GetPointsBounds(), FALSE);
    } else {
        m_mapItems[id.m_nId] = object;
        item->ConnectAnchors(this);
    }
}

CKTBaseVisualObject* CKTDiagramVisualContainer::FindItem(const CKTDiagramItemID& id) const
{
    if (id.m_bConnector) return FindConnector(id);
    const auto found = m_mapItems.find(id.m_nId);
    return found != m_mapItems.end() ? found->second : nullptr;
}

CKTDiagramConnector* CKTDiagramVisualContainer::FindConnector(const CKTDiagramItemID& id) const
{
    if (!id.m_bConnector) return nullptr;
    const auto found = m_mapConnectors.find(id.m_nId);
    return found != m_mapConnectors.end() ? found->second : nullptr;
}

// ---- anchors ----

CKTPoint CKTDiagramVisualContainer::GetAnchorPointPos(const CKTDiagramAnchorPoint& point, BOOL tracking) const
{
    // Falls back step by step: a free point, or one whose item is gone, uses its stored position,
    // and a port without a position uses the item's centre.
    if (point.IsFree()) return point.m_point;
    const CKTDiagramVisualObject* item = AsDiagramItem(FindItem(point.m_idObject));
    if (item == nullptr) return point.m_point;
    CKTPoint position;
    if (item->GetConnectionPortPos(point.m_nConnectionPort, position, tracking)) return position;
    const CKTPoint centre = item->GetRect().CenterPoint();
    return CKTPoint(centre.x, centre.y, 0.0);
}

BOOL CKTDiagramVisualContainer::IsAnchorItemSelected(const CKTDiagramAnchorPoint& point) const
{
    if (point.IsFree()) return FALSE;
    const CKTBaseVisualObject* item = FindItem(point.m_idObject);
    return item != nullptr && item->IsSelected();
}

BOOL CKTDiagramVisualContainer::ConnectAnchor(const CKTDiagramAnchorPoint& point, const CKTDiagramItemID& connector,
                                              BOOL connect)
{
    // A free point has nothing to attach, which counts as success; a missing item does not.
    if (point.IsFree()) return TRUE;
    CKTDiagramVisualObject* item = AsDiagramItem(FindItem(point.m_idObject));
    if (item == nullptr) return FALSE;
    return connect ? item->AddIncidentEdge(point.m_nConnectionPort, connector)
                   : item->RemoveIncidentEdge(point.m_nConnectionPort, connector);
}

void CKTDiagramVisualContainer::DisconnectConnector(const CKTDiagramItemID& item, const CKTDiagramItemID& connector)
{
    CKTDiagramConnector* found = FindConnector(connector);
    if (found == nullptr) return;
    found->FreePointsAttachedTo(item);
}

CKTDiagramAnchorPoint CKTDiagramVisualContainer::FindConnectionPort(const CKTPoint& point, BOOL skipSelected,
                                                                    BOOL skipConnectors)
{
    // The first match in array order wins, and port 0 means no hit. Without a match the result is
    // a free anchor at the point itself.
    for (int i = 0; i < GetCount(); ++i) {
        CKTDiagramVisualObject* item = AsDiagramItem(GetAt(i));
        if (item == nullptr || (skipSelected && item->IsSelected()) || (skipConnectors && item->IsDiagramConnector()))
            continue;
        if (const UINT port = item->HitTestConnectionPort(point)) return item->MakeAnchorPoint(port, &point);
    }
    return CKTDiagramAnchorPoint::Free(point);
}

int CKTDiagramVisualContainer::HitTestConnectorPoints(const CKTPoint& point, CKTDiagramAnchorPoint& anchor,
                                                      CKTDiagramConnector*& connector, int* pointIndex)
{
    // With the option on, selected objects are tried first and come up a second time in array
    // order, where they simply miss again.
    std::vector<CKTBaseVisualObject*> order;
    if (m_bHitTestSelectedFirst)
        for (POSITION pos = m_lstSelected.GetHeadPosition(); pos != nullptr;) order.push_back(m_lstSelected.GetNext(pos));
    for (int i = 0; i < GetCount(); ++i) order.push_back(GetAt(i));
    for (CKTBaseVisualObject* object : order) {
        CKTDiagramConnector* candidate = AsConnector(object);
        if (candidate == nullptr) continue;
        int index = -1;
        const int code = candidate->HitTestAnchor(point, index);
        // The index, not the return code, decides whether a point was hit.
        if (index < 0 || index >= static_cast<int>(candidate->GetAnchorPoints().size())) continue;
        anchor = candidate->GetAnchorPoints()[index];
        connector = candidate;
        if (pointIndex != nullptr) *pointIndex = index;
        return code;
    }
    anchor = CKTDiagramAnchorPoint::Free(point);
    connector = nullptr;
    if (pointIndex != nullptr) *pointIndex = -1;
    return 0;
}

// ---- connector upkeep ----

void CKTDiagramVisualContainer::UpdateConnectors(const IDList& ids, BOOL redraw)
{
    // Ids are queued rather than pointers, so a connector removed while the pass runs is just not
    // found.
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) m_queuedConnectors.push_back(ids.GetNext(pos));
    // A request made while a pass runs waits in the queue: each connector
    // is laid out once per pass, so chains follow at once and cycles end.
    if (m_bUpdatingConnectors) return;
    m_bUpdatingConnectors = TRUE;
    std::vector<CKTDiagramItemID> done;
    while (!m_queuedConnectors.empty()) {
        const CKTDiagramItemID id = m_queuedConnectors.front();
        m_queuedConnectors.pop_front();
        // If A and B each ask for the other, the queue runs A, B, A, and the second A is dropped
        // here.
        if (std::find(done.begin(), done.end(), id) != done.end()) continue;
        done.push_back(id);
        CKTBaseVisualObject* object = FindItem(id);
        if (CKTDiagramConnector* connector = AsConnector(object))
            connector->SetRect(connector->GetPointsBounds(), redraw);
        else if (object != nullptr)
            object->SetDirty(TRUE, redraw);
    }
    m_bUpdatingConnectors = FALSE;
}

// ---- removal ----

void CKTDiagramVisualContainer::OnRemoveObject(CKTBaseVisualObject* object)
{
    if (CKTDiagramVisualObject* item = AsDiagramItem(object)) {
        if (item == m_pInplaceEditItem) EndEditItem(FALSE);
        // Links are dropped while the id is still in its table, so lookups made during the
        // disconnect can succeed.
        item->DisconnectAll(this);
        const CKTDiagramItemID id = item->GetItemID();
        if (id.m_bConnector) {
            const auto found = m_mapConnectors.find(id.m_nId);
            // An entry that is missing or belongs to another object is left alone.
            if (found != m_mapConnectors.end() && found->second == object) m_mapConnectors.erase(found);
        } else {
            const auto found = m_mapItems.find(id.m_nId);
            if (found != m_mapItems.end() && found->second == object) m_mapItems.erase(found);
        }
    }
    CKTVisualContainer::OnRemoveObject(object);
}

void CKTDiagramVisualContainer::RemoveObjectAt(int index)
{
    CKTBaseVisualObject* object = GetAt(index);
    // The object leaves the array first, so code run by OnRemoveObject no longer meets it there.
    // DetachObject comes last, as nothing here uses the object after it.
    m_arObjects.RemoveAt(index);
    OnRemoveObject(object);
    DetachObject(object);
}

void CKTDiagramVisualContainer::RemoveAllConnectors(BOOL compact)
{
    // The connectors leave the array in one pass (a removal each would move
    // the rest of the array every time), then are let go in array order.
    std::vector<CKTBaseVisualObject*> connectors;
    KeepObjectsIf([&connectors](CKTBaseVisualObject* object) {
        // Null entries stay in the array at this point; only the compact option removes them.
        if (object == nullptr || !object->IsDiagramConnector()) return true;
        connectors.push_back(object);
        return false;
    });
    for (CKTBaseVisualObject* connector : connectors) {
        OnRemoveObject(connector);
        DetachObject(connector);
    }
    m_mapConnectors.clear();
    if (compact) CompactObjects();
    AdjustLayout();
}

void CKTDiagramVisualContainer::CompactObjects()
{
    KeepObjectsIf([](const CKTBaseVisualObject* object) { return object != nullptr; });
}

// Packs the kept entries in place and in order. The write position never passes i, so no unread
// entry is overwritten: with A, X, B and X refused, B moves to slot 1 and the size becomes 2. The
// test must not change the array, as count is read once.
void CKTDiagramVisualContainer::KeepObjectsIf(const std::function<bool(CKTBaseVisualObject*)>& keep)
{
    const int count = GetCount();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        CKTBaseVisualObject* object = m_arObjects[i];
        if (keep(object)) m_arObjects[kept++] = object;
    }
    m_arObjects.SetSize(kept);
}

void CKTDiagramVisualContainer::RemoveAll()
{
    EndEditItem(FALSE);
    RemoveAllConnectors(FALSE);
    m_mapItems.clear();
    m_mapConnectors.clear();
    // Both tables are empty by now, so numbering can restart and the next id tried is 1.
    m_nLastID = 0;
    CKTVisualContainer::RemoveAll();
}

void CKTDiagramVisualContainer::RemoveSelected()
{
    // A copy: removing an object takes it out of the selection being walked.
    std::vector<CKTBaseVisualObject*> selected;
    for (POSITION pos = m_lstSelected.GetHeadPosition(); pos != nullptr;) selected.push_back(m_lstSelected.GetNext(pos));
    for (CKTBaseVisualObject* object : selected) {
        // Looked up afresh each time, as earlier removals shift the indices; an object that has
        // already left the array is skipped.
        const int index = FindIndex(object);
        if (index >= 0) RemoveObjectAt(index);
    }
    m_lstSelected.RemoveAll();
    AdjustLayout();
}

// ---- reports ----

void CKTDiagramVisualContainer::OnItemTextChanged(CKTDiagramVisualObject* item, int dataIndex)
{
    if (m_pWndOwner == nullptr || m_pWndOwner->GetSafeHwnd() == nullptr) return;
    // A posted message is handled after this function has returned, so the details are kept in a
    // member and not in a local.
    m_ItemChangedInfo.pItem = item;
    m_ItemChangedInfo.idItem = item != nullptr ? item->GetItemID() : CKTDiagramItemID();
    m_ItemChangedInfo.nDataIndex = dataIndex;
    const HWND host = m_pWndOwner->GetSafeHwnd();
    ::PostMessage(host, VIVI_DIAGRAM_ITEM_CHANGED, static_cast<WPARAM>(::GetDlgCtrlID(host)),
                  reinterpret_cast<LPARAM>(&m_ItemChangedInfo));
}

void CKTDiagramVisualContainer::OnItemPosSizeChanged(CKTDiagramVisualObject*, const CRect&)
{
    if (m_pWndOwner == nullptr || m_pWndOwner->GetSafeHwnd() == nullptr) return;
    const HWND host = m_pWndOwner->GetSafeHwnd();
    // A child window has no owner, so its parent is the next choice; with neither there is no one
    // to tell.
    HWND target = ::GetWindow(host, GW_OWNER);
    if (target == nullptr) target = ::GetParent(host);
    if (target == nullptr) return;
    // Lives until SendMessage returns, so it spans whatever the receiver does to the container in
    // the meantime.
    DispatchScope scope(*this);
    ::SendMessage(target, VIVI_DIAGRAM_POS_SIZE_CHANGED, reinterpret_cast<WPARAM>(this), 0);
}
