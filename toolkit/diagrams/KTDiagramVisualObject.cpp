/*
 * Gives a diagram item its rounded frame, its connection ports, its list of attached connector
 * ends and its text scaling. A new rectangle first rebuilds the ports, then has the container
 * re-lay the attached connectors, then reports the change, so connectors are laid from fresh port
 * positions. Ports are kept sorted by port number, which both insertion and lookup rely on. The
 * item knows its connectors by id only and reaches them through its diagram container; without
 * one, ports and edges are still recorded, but no connector is re-laid.
 */
#include "toolkit/diagrams/KTDiagramVisualObject.h"

#include <algorithm>
#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"

IMPLEMENT_DYNCREATE(CKTDiagramVisualObject, CKTBaseVisualObject)

namespace {

constexpr double kItemCornerRadius = 5.0;
constexpr double kOutlineOpacity = 0.8;
constexpr double kFillOpacity = 0.2;
constexpr std::size_t kRectPortCount = 9;

const CKTColor& ItemGrey()
{
    // Built on first use, so it does not depend on the order in which static objects of different
    // source files are set up.
    static const CKTColor grey = CKTColor::FromColorRef(RGB(105, 105, 105));
    return grey;
}

CKTRect Sorted(CKTRect rect)
{
    rect.Normalize();
    return rect;
}

// Truncated toward zero, as the old rectangle is reported.
CRect Truncated(const CKTRect& rect)
{
    // For example, 10.9 becomes 10 and -3.7 becomes -3. CRect takes left, top, right, bottom,
    // whereas CKTRect is built from left, right, top, bottom.
    return CRect(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                 static_cast<int>(rect.bottom));
}

}  // namespace

CKTDiagramVisualObject::CKTDiagramVisualObject(CKTVisualContainer* container)
    : m_brOutline(ItemGrey(), kOutlineOpacity)
{
    m_brFill.SetColor(ItemGrey(), kFillOpacity);
    // Done last, when the brushes are ready. The object is still under construction, so virtual
    // calls made on it from here do not reach overrides in a derived class.
    if (container != nullptr) container->Add(this, TRUE);
}

CKTDiagramVisualObject::~CKTDiagramVisualObject()
{
    DestroyInplaceEdit();
}

CKTDiagramVisualContainer* CKTDiagramVisualObject::GetDiagramContainer() const
{
    CKTVisualContainer* container = GetParentContainer();
    // The runtime check makes the cast below valid. Callers must expect null, both for an item
    // without a container and for one in a plain visual container.
    if (container == nullptr || !container->IsKindOf(RUNTIME_CLASS(CKTDiagramVisualContainer))) return nullptr;
    return static_cast<CKTDiagramVisualContainer*>(container);
}

double CKTDiagramVisualObject::GetAverageScaleRatio() const
{
    const CKTSize& ratio = GetScaleRatio();
    return ratio.cx == ratio.cy ? ratio.cx : (ratio.cx + ratio.cy) / 2.0;
}

CKTDiagramTextDataObject* CKTDiagramVisualObject::GetTextData(int index) const
{
    int found = 0;
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTVisualDataObject* data = GetDataObject(i);
        if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CKTDiagramTextDataObject))) continue;
        // The index counts text objects only: with the data objects other, text, other, text,
        // index 1 gives the fourth. Past the last text the result is null, which ScaleTexts uses
        // to end its loop.
        if (found++ == index) return static_cast<CKTDiagramTextDataObject*>(data);
    }
    return nullptr;
}

int CKTDiagramVisualObject::AddTextData(CKTDiagramTextDataObject* text)
{
    const int index = AddData(text);
    // The parent is set only once AddData has accepted the text; on a negative index the text is
    // left as it was.
    if (index >= 0) text->SetParentVisual(this);
    return index;
}

// ---- ports ----

BOOL CKTDiagramVisualObject::IsBelowMinSize(const CKTRect& rect) const
{
    const CKTSize min = GetMinSize();
    // A minimum of 0 in either direction switches the whole check off. Sizes are compared without
    // sign, since a rectangle may be inverted: with a minimum of 20 by 10, a width of -30 passes
    // but a height of 8 is too small.
    return min.cx != 0.0 && min.cy != 0.0 && (std::fabs(rect.Width()) < min.cx || std::fabs(rect.Height()) < min.cy);
}

BOOL CKTDiagramVisualObject::SetRectPorts(const CKTRect& rect)
{
    // A rectangle that is too small changes no port, so the former positions stay valid for
    // lookups.
    if (IsBelowMinSize(rect)) return FALSE;
    const CKTPoint& offset = GetDrawOffset();
    // Ports are stored with the draw offset taken off: edges at 110 and 210 with an offset of 10
    // give 100 and 200, and a centre at 150.
    const double l = rect.left - offset.x, r = rect.right - offset.x;
    const double t = rect.top - offset.y, b = rect.bottom - offset.y;
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    m_mapConnectionPorts.reserve(std::max(m_mapConnectionPorts.size(), kRectPortCount));
    SetPort(kPortCentre, {cx, cy});
    SetPort(kPortTopLeft, {l, t});
    SetPort(kPortBottomRight, {r, b});
    SetPort(kPortTopRight, {r, t});
    SetPort(kPortBottomLeft, {l, b});
    SetPort(kPortLeft, {l, cy});
    SetPort(kPortRight, {r, cy});
    SetPort(kPortTop, {cx, t});
    SetPort(kPortBottom, {cx, b});
    return TRUE;
}

void CKTDiagramVisualObject::UpdateConnectionPorts()
{
    SetRectPorts(GetRect());
}

void CKTDiagramVisualObject::SetPort(UINT port, const CKTPoint& point)
{
    // Finds the first entry whose number is not below the port. Replacing or inserting exactly
    // there keeps the sequence sorted and each port number unique.
    const auto at = std::lower_bound(m_mapConnectionPorts.begin(), m_mapConnectionPorts.end(), port,
                                     [](const auto& entry, UINT key) { return entry.first < key; });
    if (at != m_mapConnectionPorts.end() && at->first == port)
        at->second = point;
    else
        m_mapConnectionPorts.emplace(at, port, point);
}

BOOL CKTDiagramVisualObject::GetConnectionPortPos(UINT port, CKTPoint& point, BOOL tracking) const
{
    const auto found = std::lower_bound(m_mapConnectionPorts.begin(), m_mapConnectionPorts.end(), port,
                                        [](const auto& entry, UINT key) { return entry.first < key; });
    // An unknown port leaves the caller's point untouched.
    if (found == m_mapConnectionPorts.end() || found->first != port) return FALSE;
    point = found->second;
    if (!tracking || !IsSelected()) return TRUE;
    const CKTRect& rect = GetRect();
    const CKTRect& track = GetTrackingRect();
    // A rectangle without width or height has no proportion to carry over; a factor of 1 avoids
    // the division by zero.
    const double kx = rect.Width() != 0.0 ? track.Width() / rect.Width() : 1.0;
    const double ky = rect.Height() != 0.0 ? track.Height() / rect.Height() : 1.0;
    // Carries the port to the same relative place in the tracking rectangle: with a left edge of
    // 100 and a width of 100, a port at 150 moves to (150 - 100) * 0.5 + 200 = 225 when the
    // tracking rectangle starts at 200 and is 50 wide.
    point = CKTPoint((point.x - rect.left) * kx + track.left, (point.y - rect.top) * ky + track.top, 0.0);
    return TRUE;
}

CKTDiagramAnchorPoint CKTDiagramVisualObject::MakeAnchorPoint(UINT port, const CKTPoint* point) const
{
    CKTPoint position;
    if (GetConnectionPortPos(port, position, FALSE)) {
        // An anchor names its item by id, so an item without one can only offer the port's
        // position as a free point.
        if (m_id.IsNull()) return CKTDiagramAnchorPoint::Free(position);
        return CKTDiagramAnchorPoint::Attached(m_id, port, position);
    }
    // For a port the item does not have, the caller's point is used, and the centre of the
    // rectangle only when no point was given.
    if (point != nullptr) return CKTDiagramAnchorPoint::Free(*point);
    const CKTPoint centre = GetRect().CenterPoint();
    return CKTDiagramAnchorPoint::Free(CKTPoint(centre.x, centre.y, 0.0));
}

UINT CKTDiagramVisualObject::HitTestPortHandles(const CKTPoint& point) const
{
    // 0 stands for no hit, so a usable port number must not be 0.
    UINT best = 0;
    double bestDistance = 0.0;
    for (const auto& [port, position] : m_mapConnectionPorts) {
        if (!GetHandleRect(position).PtInRect(point)) continue;
        const double distance = std::hypot(point.x - position.x, point.y - position.y);
        // Where handles overlap, the nearest port wins; at equal distance the lower number stays,
        // since ports are visited in ascending order and only a smaller distance replaces the
        // best.
        if (best == 0 || distance < bestDistance) {
            best = port;
            bestDistance = distance;
        }
    }
    return best;
}

UINT CKTDiagramVisualObject::HitTestConnectionPort(const CKTPoint& point)
{
    // Handles are tried before the body, otherwise a point on a handle within the rectangle would
    // count as the centre port.
    if (const UINT port = HitTestPortHandles(point)) return port;
    return Sorted(GetRect()).PtInRect(point) ? static_cast<UINT>(kPortCentre) : 0u;
}

// ---- incident edges ----

BOOL CKTDiagramVisualObject::AddIncidentEdge(UINT port, const CKTDiagramItemID& connector)
{
    // Registering the same pair again succeeds without a second entry. A connector with both ends
    // on this item has one entry for each port it uses.
    for (const IncidentEdge& edge : m_lstIncidentEdges)
        if (edge.m_nConnectionPort == port && edge.m_idConnector == connector) return TRUE;
    m_lstIncidentEdges.push_back(IncidentEdge{port, connector});
    return TRUE;
}

BOOL CKTDiagramVisualObject::RemoveIncidentEdge(UINT port, const CKTDiagramItemID& connector)
{
    // Only the entry for this port goes; the connector's other end may still be attached elsewhere
    // on the item. Removing a pair that is not listed also returns TRUE.
    std::erase_if(m_lstIncidentEdges, [&](const IncidentEdge& edge) {
        return edge.m_nConnectionPort == port && edge.m_idConnector == connector;
    });
    return TRUE;
}

BOOL CKTDiagramVisualObject::GetIncidentConnectors(UINT port, CList<CKTDiagramItemID, CKTDiagramItemID&>& ids) const
{
    ids.RemoveAll();
    // The loop takes copies because AddTail wants a non-const reference, which the elements of a
    // const method's list cannot give.
    for (IncidentEdge edge : m_lstIncidentEdges)
        if (edge.m_nConnectionPort == port) ids.AddTail(edge.m_idConnector);
    return !ids.IsEmpty();
}

void CKTDiagramVisualObject::GetIncidentConnectors(CList<CKTDiagramItemID, CKTDiagramItemID&>& ids) const
{
    // Unlike the overload for a single port, this one appends without emptying the list first, and
    // a connector attached at two ports is added twice.
    for (IncidentEdge edge : m_lstIncidentEdges) ids.AddTail(edge.m_idConnector);
}

BOOL CKTDiagramVisualObject::HasIncidentEdges(UINT port) const
{
    return std::any_of(m_lstIncidentEdges.begin(), m_lstIncidentEdges.end(),
                       [port](const IncidentEdge& edge) { return edge.m_nConnectionPort == port; });
}

void CKTDiagramVisualObject::UpdateIncidentConnectors(BOOL redraw)
{
    CKTDiagramVisualContainer* container = GetDiagramContainer();
    if (container == nullptr || m_lstIncidentEdges.empty()) return;
    // The ids are copied out first, so the container does not work on the edge list itself while
    // it re-lays the connectors.
    CList<CKTDiagramItemID, CKTDiagramItemID&> ids;
    GetIncidentConnectors(ids);
    container->UpdateConnectors(ids, redraw);
}

void CKTDiagramVisualObject::DisconnectAll(CKTDiagramVisualContainer* container)
{
    // Swapped out first: a connector's disconnection may change the list.
    std::vector<IncidentEdge> edges;
    edges.swap(m_lstIncidentEdges);
    // Without a container the edges are still dropped; there is just nobody to pass the
    // disconnection on to.
    if (container == nullptr) return;
    for (const IncidentEdge& edge : edges) container->DisconnectConnector(m_id, edge.m_idConnector);
}

void CKTDiagramVisualObject::DrawConnectedPorts(CKTGraphicsManager* gm)
{
    CKTDiagramVisualContainer* container = GetDiagramContainer();
    if (gm == nullptr || container == nullptr) return;
    const CKTSize& ratio = container->GetScaleRatio();
    for (const auto& [port, position] : m_mapConnectionPorts) {
        if (!IsPortMarkable(port)) continue;
        // The edge registered first at a port decides for the port: its connector supplies the
        // colour, and no mark is drawn while that connector is selected.
        const auto first = std::find_if(m_lstIncidentEdges.begin(), m_lstIncidentEdges.end(),
                                        [port = port](const IncidentEdge& edge) { return edge.m_nConnectionPort == port; });
        if (first == m_lstIncidentEdges.end()) continue;
        CKTDiagramConnector* connector = container->FindConnector(first->m_idConnector);
        if (connector == nullptr || connector->IsSelected()) continue;
        CKTRect handle = GetHandleRect(position);
        // Scales the handle about the port, which stays in place: edges at 96 and 104 around a
        // port at 100 become 92 and 108 at a ratio of 2.
        handle = CKTRect((handle.left - position.x) * ratio.cx + position.x,
                         (handle.right - position.x) * ratio.cx + position.x,
                         (handle.top - position.y) * ratio.cy + position.y,
                         (handle.bottom - position.y) * ratio.cy + position.y);
        // Turns content coordinates into window coordinates, the reverse of adding the scroll
        // offset to a mouse point.
        handle.Offset(-GetScrollOffset().x, -GetScrollOffset().y);
        const CKTEllipse ellipse{handle.CenterPoint(), handle.Width() / 2.0, handle.Height() / 2.0};
        gm->FillEllipse(ellipse, connector->GetOutlineBrush());
        gm->DrawEllipse(ellipse, connector->GetOutlineBrush(), 1.0);
    }
}

// ---- base operations ----

void CKTDiagramVisualObject::SetRect(const CKTRect& rect, BOOL redraw)
{
    // A copy, because the base call below replaces the rectangle and the container is told the old
    // one afterwards.
    const CKTRect old = GetRect();
    // Redrawing is held back here and for the connectors, so that the one repaint at the end shows
    // the item and its connectors in their new places.
    CKTBaseVisualObject::SetRect(rect, FALSE);
    UpdateConnectionPorts();
    UpdateIncidentConnectors(FALSE);
    if (CKTDiagramVisualContainer* container = GetDiagramContainer())
        container->OnItemPosSizeChanged(this, Truncated(old));
    if (redraw) Redraw();
}

void CKTDiagramVisualObject::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    // The frame belongs to the static drawing pass; calls for other passes draw nothing here.
    if (gm == nullptr || (flags & kDrawStatic) == 0) return;
    const CKTRoundedRect rounded{GetRect(), kItemCornerRadius, kItemCornerRadius};
    gm->FillRoundedRectangle(rounded, m_brFill);
    // The outline grows with the mean of both ratios: a thickness of 2 at ratios 1 and 2 is drawn
    // as 1.5 * 2 = 3.
    gm->DrawRoundedRectangle(rounded, m_brOutline, GetAverageScaleRatio() * m_dblThickness, &m_strokeStyle);
}

CKTBaseVisualObject* CKTDiagramVisualObject::CreateCopy() const
{
    // Created through the runtime class, so the copy has the item's own dynamic type, provided
    // that a derived class declares itself with DECLARE_DYNCREATE. The caller receives the new
    // object and has to take ownership of it.
    CObject* made = GetRuntimeClass()->CreateObject();
    if (made == nullptr) return nullptr;
    if (!made->IsKindOf(RUNTIME_CLASS(CKTDiagramVisualObject))) {
        delete made;
        return nullptr;
    }
    auto* copy = static_cast<CKTDiagramVisualObject*>(made);
    copy->CopyFrom(*this);
    return copy;
}

void CKTDiagramVisualObject::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTBaseVisualObject::CopyFrom(source);
    // The base part is copied even from an object that is no diagram item; the look below needs a
    // source of this class. Neither the id nor the incident edges are assigned here.
    if (&source == this || !source.IsKindOf(RUNTIME_CLASS(CKTDiagramVisualObject))) return;
    const auto& other = static_cast<const CKTDiagramVisualObject&>(source);
    m_brFill.CopyFrom(other.m_brFill);
    m_brOutline.CopyFrom(other.m_brOutline);
    m_brShadow.CopyFrom(other.m_brShadow);
    m_dblThickness = other.m_dblThickness;
    m_strokeStyle = other.m_strokeStyle;
    // The data objects now held by this item must name it as their parent, not the item they were
    // copied from.
    for (int i = 0; i < GetDataCount(); ++i)
        if (CKTVisualDataObject* data = GetDataObject(i)) data->SetParentVisual(this);
}

void CKTDiagramVisualObject::OnMouseMove(const CKTPoint& point)
{
    CKTVisualContainer* container = GetParentContainer();
    if (m_pInplaceEdit != nullptr && m_pInplaceEdit->GetSafeHwnd() != nullptr && container != nullptr &&
        container->GetParentWnd() != nullptr && container->GetParentWnd()->GetSafeHwnd() != nullptr) {
        CRect edit;
        m_pInplaceEdit->GetWindowRect(&edit);
        // The editor's rectangle goes from screen to host client coordinates and then to the
        // container's own, to match the point: a left edge at client 200 in a container starting
        // at 50 becomes 150.
        container->GetParentWnd()->ScreenToClient(&edit);
        edit.OffsetRect(-static_cast<int>(container->GetRect().left), -static_cast<int>(container->GetRect().top));
        if (edit.PtInRect(CPoint(static_cast<int>(point.x), static_cast<int>(point.y)))) {
            ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
            return;
        }
    }
    SetCursorForHit(point);
}

BOOL CKTDiagramVisualObject::ScaleText(CKTDiagramTextDataObject& text, const CKTSize& oldRatio)
{
    const CKTDiagramVisualContainer* container = GetDiagramContainer();
    // Fixed text size takes precedence over automatic scaling, so texts are reset even on an item
    // that does not scale them.
    if (container != nullptr && container->IsFixedTextSize()) {
        text.ScaleFont(0.0);  // back to the remembered (else its own) size
        return TRUE;
    }
    if (!m_bAutoScaleText) return FALSE;
    // Must come before ScaleFont, or the size remembered would be one already scaled.
    if (container != nullptr && container->IsRememberTextSize()) text.RememberFontSize();
    // Only the vertical ratio counts, and the factor is relative to the previous one: going from
    // 2.0 to 1.0 halves the font. The old ratio must not be 0; ScaleTexts checks that before
    // calling.
    text.ScaleFont(GetScaleRatio().cy / oldRatio.cy);
    return TRUE;
}

void CKTDiagramVisualObject::ScaleTexts(const CKTSize& oldRatio)
{
    if (oldRatio.cy == 0.0) return;
    for (int i = 0;; ++i) {
        CKTDiagramTextDataObject* text = GetTextData(i);
        if (text == nullptr) break;
        ScaleText(*text, oldRatio);
    }
}

void CKTDiagramVisualObject::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    // The base class goes first; ScaleText then reads the current ratio from the item and compares
    // it with the old one passed in.
    CKTBaseVisualObject::OnScaleRatioChanged(oldRatio);
    ScaleTexts(oldRatio);
}

void CKTDiagramVisualObject::OnDpiChanged(UINT dpi)
{
    CKTBaseVisualObject::OnDpiChanged(dpi);
    // An open editor has its font refreshed too, after the base class has dealt with the new DPI.
    UpdateInplaceEditFont();
}
