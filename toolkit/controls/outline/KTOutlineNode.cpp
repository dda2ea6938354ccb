/*
 * Keeps the tree of nested text blocks in order while nodes are added, taken out, shifted and
 * loaded. AddNode walks the children in text order and links the node here or passes it down to a
 * child that encloses it; on the way it pulls enclosed children under the node and removes those
 * that cross its borders. RemoveNode can send the children of the node it takes out back through
 * AddNode, so the two call each other. Both log into the caller's change record, which answers for
 * removed nodes, while linked nodes belong to their parent.
 */
#include "toolkit/controls/outline/KTOutlineNode.h"

#include "platform/mfc/Archive.h"
#include "platform/mfc/CArchiveException.h"
#include "toolkit/controls/outline/KTOutlineOwner.h"

IMPLEMENT_SERIAL(CKTOutlineNode, CKTOutlineBaseNode, 1)

namespace {

// The smallest stored child: a class reference and the fixed fields.
constexpr ULONGLONG kMinStoredNode = 2 + 7 * 4 + 1 + 8 + 1;

void DeleteAll(CKTOutlineNodeList& nodes)
{
    for (POSITION pos = nodes.GetHeadPosition(); pos != nullptr;) delete nodes.GetNext(pos);
    nodes.RemoveAll();
}

}  // namespace

CKTOutlineNode::~CKTOutlineNode() { DeleteAll(m_childNodes); }

void CKTOutlineNode::NoteOwnerChanged() const
{
    // A node without an owner, such as one just read from an archive, changes silently.
    if (m_ownerWindow != nullptr) m_ownerWindow->SetOutlineChanged();
}

void CKTOutlineNode::UpdateOnDelete(int from, int to)
{
    CKTOutlineBaseNode::UpdateOnDelete(from, to);
    for (POSITION pos = m_childNodes.GetHeadPosition(); pos != nullptr;) {
        m_childNodes.GetNext(pos)->UpdateOnDelete(from, to);
    }
}

void CKTOutlineNode::UpdateOnInsert(int position, int length)
{
    CKTOutlineBaseNode::UpdateOnInsert(position, length);
    for (POSITION pos = m_childNodes.GetHeadPosition(); pos != nullptr;) {
        m_childNodes.GetNext(pos)->UpdateOnInsert(position, length);
    }
}

void CKTOutlineNode::Collapse(BOOL collapsed)
{
    CKTOutlineBaseNode::Collapse(collapsed);
    NoteOwnerChanged();
}

CKTOutlineNode* CKTOutlineNode::AddNode(const CKTOutlineBaseNode& node, DAVI_EDIT_OUTLINE_CHANGES& changes)
{
    auto* copy = new CKTOutlineNode;
    *copy = node;
    return AddNode(copy, changes);
}

void CKTOutlineNode::MoveUnder(POSITION position, CKTOutlineNode* node, DAVI_EDIT_OUTLINE_CHANGES& changes)
{
    CKTOutlineNode* child = m_childNodes.GetAt(position);
    m_childNodes.RemoveAt(position);
    child->m_parentNode = nullptr;
    changes.NoteRemoved(child, TRUE);
    // The nested record's flags stay 0, so it frees nothing, and it shows the insertions of this
    // step apart from earlier ones.
    DAVI_EDIT_OUTLINE_CHANGES nested;
    node->AddNode(child, nested);
    // The moved child stays in the tree under node: it was recorded as
    // removed and kept (or struck from the inserted list), not inserted.
    if (POSITION again = nested.insertedNodes.Find(child); again != nullptr) nested.insertedNodes.RemoveAt(again);
    changes.Join(nested);
}

CKTOutlineNode* CKTOutlineNode::AddNode(CKTOutlineNode* node, DAVI_EDIT_OUTLINE_CHANGES& changes)
{
    // Set before the walk, because MoveUnder passes this window on to the children it adds under
    // node.
    node->m_ownerWindow = m_ownerWindow;
    const int start = node->m_startOffset;
    const int end = node->m_endOffset;
    POSITION pos = m_childNodes.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION current = pos;
        CKTOutlineNode* child = m_childNodes.GetNext(pos);
        if (child->m_startOffset > end) {
            m_childNodes.InsertBefore(current, node);
            node->m_parentNode = this;
            changes.insertedNodes.AddTail(node);
            NoteOwnerChanged();
            return node;
        }
        // For a node at 10 to 30, a child at 12 to 18 moves under it, one at 5 to 40 takes it in,
        // and one at 25 to 35 is removed. Equal ranges pass the first test, so the new node
        // becomes the parent.
        const int childAgainstNode = child->IsInRange(start, end);
        if (childAgainstNode == kInside) {
            MoveUnder(current, node, changes);
        } else if (node->IsInRange(child->m_startOffset, child->m_endOffset) == kInside) {
            return child->AddNode(node, changes);
        } else if (childAgainstNode == kOverlapping) {
            RemoveNode(current, changes, FALSE);
            // RemoveNode puts the child's own children back into this list, so the saved position
            // may be stale and the walk starts again.
            pos = m_childNodes.GetHeadPosition();
        }
    }
    m_childNodes.AddTail(node);
    node->m_parentNode = this;
    changes.insertedNodes.AddTail(node);
    NoteOwnerChanged();
    return node;
}

CKTOutlineNode* CKTOutlineNode::RemoveNode(POSITION position, DAVI_EDIT_OUTLINE_CHANGES& changes,
                                           BOOL keepChildren)
{
    CKTOutlineNode* child = m_childNodes.GetAt(position);
    m_childNodes.RemoveAt(position);
    changes.NoteRemoved(child, FALSE);
    if (!keepChildren) {
        CKTOutlineNodeList orphans;
        orphans.AddTail(&child->m_childNodes);
        // Emptied first, since the child's destructor would delete the nodes still on its list.
        child->m_childNodes.RemoveAll();
        for (POSITION pos = orphans.GetHeadPosition(); pos != nullptr;) {
            CKTOutlineNode* orphan = orphans.GetNext(pos);
            orphan->m_parentNode = nullptr;
            // The child is already off the list, so its children cannot land under it again.
            AddNode(orphan, changes);
        }
    }
    child->m_parentNode = nullptr;
    NoteOwnerChanged();
    return child;
}

void CKTOutlineNode::SerializeChildren(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive.WriteCount(m_childNodes.GetCount());
        for (POSITION pos = m_childNodes.GetHeadPosition(); pos != nullptr;) {
            archive.WriteObject(m_childNodes.GetNext(pos));
        }
        return;
    }
    const DWORD_PTR count = archive.ReadCount();
    // Bounds the loop by the data present: at 40 bytes a node, 400 bytes left allow at most 10
    // children.
    if (count > archive.GetBytesLeft() / kMinStoredNode) AfxThrowArchiveException(CArchiveException::badIndex);
    // Read into a list of our own, so that a damaged archive leaves this
    // node as it was and frees what it read.
    CKTOutlineNodeList loaded;
    try {
        for (DWORD_PTR i = 0; i < count; ++i) {
            auto* child = static_cast<CKTOutlineNode*>(archive.ReadNewObject(RUNTIME_CLASS(CKTOutlineNode)));
            // An archive can hold a null object, which the tree has no place for.
            if (child == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
            loaded.AddTail(child);
        }
    } catch (...) {
        DeleteAll(loaded);
        throw;
    }
    DeleteAll(m_childNodes);
    for (POSITION pos = loaded.GetHeadPosition(); pos != nullptr;) {
        CKTOutlineNode* child = loaded.GetNext(pos);
        child->m_parentNode = this;
        m_childNodes.AddTail(child);
    }
}

void CKTOutlineNode::Serialize(CArchive& archive)
{
    CKTOutlineBaseNode::Serialize(archive);
    SerializeChildren(archive);
}
