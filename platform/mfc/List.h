// Doubly linked lists with POSITION cursors. A POSITION stays valid until
// its own element is removed. Reading the head or tail of an empty list, or
// a null POSITION, throws CInvalidArgException*.
// Not synchronised: one thread at a time, or under the owner's lock.
#pragma once

#include <utility>

#include "platform/mfc/CString.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/Position.h"
#include "platform/mfc/SerializeElements.h"

// Each element lives in its own heap node, and a POSITION is simply that node's address, which is
// why it survives changes elsewhere in the list. Insertions end in LinkBefore or LinkAfter and
// single removals in Unlink; these, with RemoveAll, are the places that change the links, the end
// pointers and the count. Public methods pass nodes through NonEmpty or FromPosition, which turn
// null into an exception before it is dereferenced. Elements must be copyable, and Find also needs
// operator==.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The block size is an allocation hint this implementation does not need.
    explicit CList(INT_PTR blockSize = 10) { (void)blockSize; }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0 ? TRUE : FALSE; }

    TYPE& GetHead() { return NonEmpty(m_head)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_head)->data; }
    TYPE& GetTail() { return NonEmpty(m_tail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_tail)->data; }

    TYPE RemoveHead()
    {
        CNode* node = NonEmpty(m_head);
        // The value is moved out first because Unlink deletes the node that holds it.
        TYPE value = std::move(node->data);
        Unlink(node);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* node = NonEmpty(m_tail);
        TYPE value = std::move(node->data);
        Unlink(node);
        return value;
    }

    // In an empty list m_head is null, and LinkBefore then makes the new node both head and tail.
    POSITION AddHead(ARG_TYPE element) { return LinkBefore(m_head, element); }
    POSITION AddTail(ARG_TYPE element) { return LinkAfter(m_tail, element); }

    // Adds the other list's elements keeping their order.
    void AddHead(const CList* other)
    {
        if (other == nullptr) AfxThrowInvalidArgException();
        const INT_PTR count = other->m_count;  // a list added to itself doubles once
        // Walks from tail to head because each AddHead puts its element in front: adding {3, 4} to
        // {1, 2} inserts 4, then 3, giving {3, 4, 1, 2}.
        CNode* n = other->m_tail;
        for (INT_PTR i = 0; i < count && n != nullptr; ++i, n = n->pPrev) AddHead(n->data);
    }
    void AddTail(const CList* other)
    {
        if (other == nullptr) AfxThrowInvalidArgException();
        const INT_PTR count = other->m_count;  // a list appended to itself doubles once
        CNode* n = other->m_head;
        for (INT_PTR i = 0; i < count && n != nullptr; ++i, n = n->pNext) AddTail(n->data);
    }

    // Reads each successor before deleting the node. Only the stored values are destroyed; where
    // TYPE is a pointer, what it points to is left alone.
    void RemoveAll()
    {
        for (CNode* n = m_head; n != nullptr;) {
            CNode* next = n->pNext;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return ToPosition(m_head); }
    POSITION GetTailPosition() const { return ToPosition(m_tail); }

    // Returns the current element and moves the cursor on, leaving null after the last one. Loops
    // therefore test the cursor before calling, as a null cursor throws.
    TYPE& GetNext(POSITION& position)
    {
        CNode* node = FromPosition(position);
        position = ToPosition(node->pNext);
        return node->data;
    }
    const TYPE& GetNext(POSITION& position) const
    {
        CNode* node = FromPosition(position);
        position = ToPosition(node->pNext);
        return node->data;
    }
    TYPE& GetPrev(POSITION& position)
    {
        CNode* node = FromPosition(position);
        position = ToPosition(node->pPrev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& position) const
    {
        CNode* node = FromPosition(position);
        position = ToPosition(node->pPrev);
        return node->data;
    }

    TYPE& GetAt(POSITION position) { return FromPosition(position)->data; }
    const TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }
    void SetAt(POSITION position, ARG_TYPE element) { FromPosition(position)->data = element; }
    void RemoveAt(POSITION position) { Unlink(FromPosition(position)); }

    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE element)
    {
        return LinkBefore(position == nullptr ? m_head : FromPosition(position), element);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE element)
    {
        return LinkAfter(position == nullptr ? m_tail : FromPosition(position), element);
    }

    // The search begins after startAfter, so passing the previous hit continues to the next match;
    // passing the last node gives null.
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        CNode* n = (startAfter == nullptr) ? m_head : FromPosition(startAfter)->pNext;
        for (; n != nullptr; n = n->pNext) {
            if (n->data == value) return ToPosition(n);
        }
        return nullptr;
    }

    // Null when the index lies outside the list.
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0 || index >= m_count) return nullptr;
        CNode* n = m_head;
        // Walks from the head, so the cost grows with the index; index 2 takes two steps to the
        // third node.
        for (INT_PTR i = 0; i < index; ++i) n = n->pNext;
        return ToPosition(n);
    }

    // The count, then the elements (see SerializeElements). Loading appends.
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            archive.WriteCount(static_cast<DWORD_PTR>(m_count));
            for (CNode* n = m_head; n != nullptr; n = n->pNext) SerializeElements<TYPE>(archive, &n->data, 1);
            return;
        }
        // A type without a default constructor can still be stored. The compile-time test drops
        // the loading code for it, so the class compiles and loading throws instead.
        if constexpr (std::is_default_constructible_v<TYPE>) {
            const DWORD_PTR count = archive.ReadCount();
            for (DWORD_PTR i = 0; i < count; ++i) {
                TYPE element{};
                SerializeElements<TYPE>(archive, &element, 1);
                // Elements are appended one by one, so if a read throws midway, those already
                // loaded stay in the list.
                AddTail(element);
            }
        } else {
            AfxThrowNotSupportedException();
        }
    }

private:
    static POSITION ToPosition(CNode* node) { return reinterpret_cast<POSITION>(node); }
    // Rejects only null and the before-start marker. Any other value is taken as a node address,
    // so the caller must pass a live position of this same list.
    static CNode* FromPosition(POSITION position)
    {
        if (position == nullptr || position == BEFORE_START_POSITION) AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(position);
    }
    static CNode* NonEmpty(CNode* node)
    {
        if (node == nullptr) AfxThrowInvalidArgException();
        return node;
    }

    // A null next is right only for an empty list, since the node then becomes both ends. The
    // element is copied before any link changes, so a throwing copy leaves the list as it was.
    // Inserting before B in A, B points the node at both, then A's pNext and B's pPrev at the
    // node.
    POSITION LinkBefore(CNode* next, ARG_TYPE element)
    {
        CNode* node = new CNode{next, next != nullptr ? next->pPrev : nullptr, TYPE(element)};
        (node->pPrev != nullptr ? node->pPrev->pNext : m_head) = node;
        (next != nullptr ? next->pPrev : m_tail) = node;
        ++m_count;
        return ToPosition(node);
    }
    // Mirror of LinkBefore: a null prev is likewise only for an empty list.
    POSITION LinkAfter(CNode* prev, ARG_TYPE element)
    {
        CNode* node = new CNode{prev != nullptr ? prev->pNext : nullptr, prev, TYPE(element)};
        (node->pNext != nullptr ? node->pNext->pPrev : m_tail) = node;
        (prev != nullptr ? prev->pNext : m_head) = node;
        ++m_count;
        return ToPosition(node);
    }
    // Joins the neighbours around the node, or moves m_head or m_tail when it has none on that
    // side; removing the sole node leaves both null. The delete comes last because the links are
    // read from the node.
    void Unlink(CNode* node)
    {
        (node->pPrev != nullptr ? node->pPrev->pNext : m_head) = node->pNext;
        (node->pNext != nullptr ? node->pNext->pPrev : m_tail) = node->pPrev;
        delete node;
        --m_count;
    }

    // Both ends are null exactly when m_count is 0.
    CNode* m_head = nullptr;
    CNode* m_tail = nullptr;
    INT_PTR m_count = 0;
};

// Holds bare pointers: removing an element or destroying the list does not delete the object, and
// Find compares addresses.
class CObList : public CList<CObject*, CObject*> {
public:
    using CList::CList;
};

class CPtrList : public CList<void*, void*> {
public:
    using CList::CList;
};

// Holds its own copy of each string, and Find compares with CString's operator==.
class CStringList : public CList<CString, const CString&> {
public:
    using CList::CList;
};
