// Dropping a toolbar button into a popup menu while the bars are
// customised: where it goes, the marker that shows it, and the menu item
// made from the dragged button.
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// The marker is centred on a row edge, half of it above and half below, so keep the height even:
// an edge at 40 gives a marker from 37 to 43.
constexpr int kMarkerHeight = 6;
constexpr int kMarkerHalf = kMarkerHeight / 2;
constexpr int kStrokeLength = 2;

CRect MarkerOnEdge(const CRect& span, int edge)
{
    return CRect(span.left, edge - kMarkerHalf, span.right, edge + kMarkerHalf);
}

}  // namespace

// Returns the index to insert at, or -1 in palette mode, where nothing can be dropped. Rows hidden
// by the layout or without a rectangle take no part, but the returned index still counts them.
// With no visible row the answer is 0, and below the last visible row it is the button count.
int CKTPopupMenuBar::FindDropIndex(CPoint point, CRect& marker) const
{
    marker.SetRectEmpty();
    if (m_bPaletteMode) return -1;
    CRect client;
    GetClientRect(&client);
    int last = -1;
    for (int index = 0; index < GetCount(); ++index)
        if (!GetButton(index)->m_bHiddenByLayout && !GetButton(index)->Rect().IsRectEmpty()) last = index;
    if (last < 0) {
        marker = CRect(client.left, client.top, client.right, client.top + kMarkerHeight);
        return 0;
    }
    if (point.y > GetButton(last)->Rect().bottom) {
        marker = MarkerOnEdge(client, client.bottom - kMarkerHeight);
        return GetCount();
    }
    for (int index = 0; index <= last; ++index) {
        const CKTToolbarButton* item = GetButton(index);
        const CRect rect = item->Rect();
        if (item->m_bHiddenByLayout || rect.IsRectEmpty() || rect.bottom < point.y) continue;
        // The edge nearer to the point wins, and a tie goes to the top. For a row from 20 to 40, y
        // = 31 is 9 from the bottom and 11 from the top, so the drop goes after the row; y = 30
        // goes before it.
        const bool nearerBottom = point.y > rect.top && rect.bottom - point.y < point.y - rect.top;
        marker = MarkerOnEdge(rect, nearerBottom ? rect.bottom : rect.top);
        return nearerBottom ? index + 1 : index;
    }
    marker = MarkerOnEdge(client, client.bottom - kMarkerHeight);
    return GetCount();
}

void CKTPopupMenuBar::DrawDropMarker(CDC* dc, const CRect& marker)
{
    if (dc == nullptr || marker.IsRectEmpty()) return;
    CPen pen(PS_SOLID, 1, KTGetGlobalData().clrBtnText);
    // The old pen must be selected back before the local pen is destroyed at the end of the
    // function.
    CPen* previous = dc->SelectObject(&pen);
    const int middle = marker.CenterPoint().y;
    for (int y : {middle - 1, middle}) {
        dc->MoveTo(marker.left, y);
        dc->LineTo(marker.right, y);
    }
    for (int x : {marker.left, marker.left + 1, marker.right - kStrokeLength, marker.right - 1}) {
        dc->MoveTo(x, marker.top);
        dc->LineTo(x, marker.bottom);
    }
    dc->SelectObject(previous);
}

// The caller owns the result. A dragged menu button is passed on as it is; another button is
// replaced by a new menu button and deleted. A button without text yields null, because the new
// row always shows its text.
CKTToolbarButton* CKTPopupMenuBar::CreateMenuItemFromData(COleDataObject& data)
{
    CKTToolbarButton* dropped = CKTToolbarButton::CreateFromOleData(data);
    if (dropped == nullptr) return nullptr;
    if (DYNAMIC_DOWNCAST(CKTToolbarMenuButton, dropped) != nullptr) return dropped;
    const BOOL textOnly = !dropped->m_bImage || dropped->GetImage() < 0;
    auto* item = new CKTToolbarMenuButton(dropped->m_nID, nullptr, textOnly ? -1 : dropped->GetImage(),
                                          dropped->m_strText, dropped->IsUserImage());
    item->m_bText = TRUE;
    item->m_bImage = !textOnly;
    delete dropped;
    if (item->m_strText.IsEmpty()) {
        delete item;
        return nullptr;
    }
    return item;
}
