/*
 * Owns the client items on its list and keeps each item's back pointer in agreement with it.
 * AddItem and RemoveItem change both together.
 */
#include "platform/afxframe/COleDocument.h"

#include "platform/afxframe/COleClientItem.h"

IMPLEMENT_DYNCREATE(COleDocument, CDocument)

COleDocument::COleDocument() = default;

COleDocument::~COleDocument()
{
    COleDocument::DeleteContents();
}

void COleDocument::AddItem(COleClientItem* item)
{
    if (!item || item->m_pDocument == this)
        return;
    // An item belongs to one document at a time, so it leaves its old list before joining this
    // one.
    if (item->m_pDocument)
        item->m_pDocument->RemoveItem(item);
    m_itemList.AddTail(item);
    item->m_pDocument = this;
}

void COleDocument::RemoveItem(COleClientItem* item)
{
    if (POSITION pos = m_itemList.Find(item)) {
        m_itemList.RemoveAt(pos);
        item->m_pDocument = nullptr;
    }
}

POSITION COleDocument::GetStartPosition() const
{
    return m_itemList.GetHeadPosition();
}

COleClientItem* COleDocument::GetNextClientItem(POSITION& position) const
{
    return static_cast<COleClientItem*>(m_itemList.GetNext(position));
}

COleClientItem* COleDocument::GetInPlaceActiveItem(CWnd*)
{
    return nullptr;
}

void COleDocument::DeleteContents()
{
    // The items go with the contents.
    constexpr int kMaxItems = 100000;
    // Deleting an item shortens the list: its destructor calls RemoveItem. Hence the head is taken
    // again each time, with no position kept.
    for (int i = 0; i < kMaxItems && !m_itemList.IsEmpty(); ++i)
        delete static_cast<COleClientItem*>(m_itemList.GetHead());
    CDocument::DeleteContents();
}
