/*
 * Ties an item's lifetime to its container's list: construction joins it, destruction leaves it.
 */
#include "platform/afxframe/COleClientItem.h"

#include "platform/afxframe/COleDocument.h"

IMPLEMENT_DYNAMIC(COleClientItem, CCmdTarget)

COleClientItem::COleClientItem(COleDocument* container)
{
    if (container)
        container->AddItem(this);
}

COleClientItem::~COleClientItem()
{
    if (m_pDocument)
        m_pDocument->RemoveItem(this);
}
