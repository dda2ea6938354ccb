// COleDocument: a document that holds embedded items. It keeps its items
// (deleting those left when its contents go); there is no in-place
// activation, so no item is ever active in place.
#pragma once

#include "platform/afxframe/CDocument.h"

class COleClientItem;
class CWnd;

class COleDocument : public CDocument {
    DECLARE_DYNCREATE(COleDocument)
public:
    COleDocument();
    ~COleDocument() override;

    void AddItem(COleClientItem* item);
    void RemoveItem(COleClientItem* item);
    POSITION GetStartPosition() const;
    COleClientItem* GetNextClientItem(POSITION& position) const;
    // Always null: items are never activated in place.
    virtual COleClientItem* GetInPlaceActiveItem(CWnd* window);
    void DeleteContents() override;

private:
    CPtrList m_itemList;
};
