// What one change of an outline tree did. The record deletes, when it goes,
// what its flags say: the inserted nodes, and the removed nodes that do not
// live on elsewhere in the tree.
#pragma once

#include "platform/mfc/List.h"
#include "platform/mfc/TypedPtr.h"

class CKTOutlineNode;

typedef CTypedPtrList<CObList, CKTOutlineNode*> CKTOutlineNodeList;

struct DAVI_EDIT_OUTLINE_CHANGES {
    DAVI_EDIT_OUTLINE_CHANGES() = default;
    ~DAVI_EDIT_OUTLINE_CHANGES();
    DAVI_EDIT_OUTLINE_CHANGES(const DAVI_EDIT_OUTLINE_CHANGES&) = delete;
    DAVI_EDIT_OUTLINE_CHANGES& operator=(const DAVI_EDIT_OUTLINE_CHANGES&) = delete;

    // A node taken out: recorded as removed, unless this change put it in,
    // in which case it is struck from the inserted list and recorded only
    // when it leaves the tree for good (kept == FALSE). So the two lists
    // never share a node and none is deleted twice.
    void NoteRemoved(CKTOutlineNode* node, BOOL kept);
    // Takes over another record's lists (which it empties).
    void Join(DAVI_EDIT_OUTLINE_CHANGES& other);

    CKTOutlineNodeList removedNodes;
    CKTOutlineNodeList insertedNodes;
    int deleteRemoved = 0;
    int deleteInserted = 0;
    CKTOutlineNodeList keptNodes;  // removed from one place, living on in another
};
