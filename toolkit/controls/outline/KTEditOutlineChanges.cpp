/*
 * Keeps the books of one tree edit: nodes are noted as they leave, the records of nested steps are
 * joined in, and the destructor frees what the two delete flags hand it.
 */
#include "toolkit/controls/outline/KTEditOutlineChanges.h"

#include "toolkit/controls/outline/KTOutlineNode.h"

DAVI_EDIT_OUTLINE_CHANGES::~DAVI_EDIT_OUTLINE_CHANGES()
{
    if (deleteInserted) {
        for (POSITION pos = insertedNodes.GetHeadPosition(); pos != nullptr;) delete insertedNodes.GetNext(pos);
    }
    if (deleteRemoved) {
        for (POSITION pos = removedNodes.GetHeadPosition(); pos != nullptr;) {
            CKTOutlineNode* node = removedNodes.GetNext(pos);
            // A kept node still hangs in the tree, whose nodes delete their children themselves.
            if (keptNodes.Find(node) == nullptr) delete node;
        }
    }
    insertedNodes.RemoveAll();
    removedNodes.RemoveAll();
    keptNodes.RemoveAll();
}

void DAVI_EDIT_OUTLINE_CHANGES::NoteRemoved(CKTOutlineNode* node, BOOL kept)
{
    if (POSITION inserted = insertedNodes.Find(node); inserted != nullptr) {
        insertedNodes.RemoveAt(inserted);
        if (kept) return;
    }
    removedNodes.AddTail(node);
    if (kept) keptNodes.AddTail(node);
}

void DAVI_EDIT_OUTLINE_CHANGES::Join(DAVI_EDIT_OUTLINE_CHANGES& other)
{
    removedNodes.AddTail(&other.removedNodes);
    insertedNodes.AddTail(&other.insertedNodes);
    keptNodes.AddTail(&other.keptNodes);
    // Only pointers were copied, so the other record must drop them, or its destructor could
    // delete nodes this one now answers for.
    other.removedNodes.RemoveAll();
    other.insertedNodes.RemoveAll();
    other.keptNodes.RemoveAll();
}
