// A node of an edit control's outline tree: children in text order, owned
// by the node. Every change of the tree sets the owner's outline-changed flag.
#pragma once

#include "toolkit/controls/outline/KTEditOutlineChanges.h"
#include "toolkit/controls/outline/KTOutlineBaseNode.h"

class CKTOutlineOwner;

class CKTOutlineNode : public CKTOutlineBaseNode {
    DECLARE_SERIAL(CKTOutlineNode)
public:
    CKTOutlineNode() = default;
    ~CKTOutlineNode() override;
    CKTOutlineNode(const CKTOutlineNode&) = delete;
    CKTOutlineNode& operator=(const CKTOutlineNode&) = delete;
    using CKTOutlineBaseNode::operator=;

    void UpdateOnDelete(int from, int to) override;
    void UpdateOnInsert(int position, int length) override;
    void Collapse(BOOL collapsed) override;

    // A new node with the base node's fields, added as below.
    virtual CKTOutlineNode* AddNode(const CKTOutlineBaseNode& node, DAVI_EDIT_OUTLINE_CHANGES& changes);
    virtual void SerializeChildren(CArchive& archive);
    // Puts the node into this node's subtree where its offsets place it.
    virtual CKTOutlineNode* AddNode(CKTOutlineNode* node, DAVI_EDIT_OUTLINE_CHANGES& changes);
    // Takes the child at the position out; its children go back into this
    // node's subtree unless keepChildren.
    virtual CKTOutlineNode* RemoveNode(POSITION position, DAVI_EDIT_OUTLINE_CHANGES& changes,
                                       BOOL keepChildren = FALSE);

    void Serialize(CArchive& archive) override;

    CKTOutlineNodeList m_childNodes;
    CKTOutlineNode* m_parentNode = nullptr;
    CKTOutlineOwner* m_ownerWindow = nullptr;

private:
    void NoteOwnerChanged() const;
    // Takes the child out and adds it under node, with the record's lists
    // joined from a nested record.
    void MoveUnder(POSITION position, CKTOutlineNode* node, DAVI_EDIT_OUTLINE_CHANGES& changes);
};
