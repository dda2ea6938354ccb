/*
 * Gives the length of a node list and fetches its items by zero-based index.
 */
#include "toolkit/graphics/xml/KTXmlNodeList.h"

long CKTXmlNodeList::GetLength()
{
    if (Missing()) return 0;
    LONG length = 0;
    return Record(As<IXMLDOMNodeList>()->get_length(&length)) ? length : 0;
}

BOOL CKTXmlNodeList::GetItem(long index, CKTXmlNode& node)
{
    if (Missing()) return FALSE;
    IXMLDOMNode* item = nullptr;
    const BOOL ok = Record(As<IXMLDOMNodeList>()->get_item(index, &item));
    // An index past the end yields null, which empties the node.
    node.AttachInterface(item);
    return ok;
}
