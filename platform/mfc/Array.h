// Growable arrays. Indexes outside the array throw CInvalidArgException*,
// as the class library does, instead of touching memory.
// Not synchronised: one thread at a time, or under the owner's lock.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/SerializeElements.h"

// The elements sit in one contiguous std::vector, and each method converts signed MFC-style
// indexes to vector positions after its range test. Any call that grows, inserts or removes can
// move the elements, so references and pointers from GetAt, operator[] or GetData must not be kept
// across it.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
    // std::vector<bool> packs its values as bits, so it could supply neither the TYPE& nor the
    // TYPE* that the accessors return.
    static_assert(!std::is_same_v<TYPE, bool>, "use BOOL or BYTE elements");

public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty() ? TRUE : FALSE; }
    // -1 for an empty array, so a loop running up to and including this bound does nothing.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised; growBy is a hint this
    // implementation does not need.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        (void)growBy;
        // Tested before the cast, because a negative size would turn into a huge unsigned one.
        if (newSize < 0) AfxThrowInvalidArgException();
        m_items.resize(static_cast<size_t>(newSize));
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    // Destroys the elements but keeps the capacity for refilling; FreeExtra asks for that memory
    // back. Objects behind pointer elements are not deleted.
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return m_items[Checked(index)]; }
    TYPE& GetAt(INT_PTR index) { return m_items[Checked(index)]; }
    TYPE& ElementAt(INT_PTR index) { return m_items[Checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_items[Checked(index)]; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return GetAt(index); }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_items[Checked(index)] = element; }

    // Null when the array is empty.
    const TYPE* GetData() const { return m_items.empty() ? nullptr : m_items.data(); }
    TYPE* GetData() { return m_items.empty() ? nullptr : m_items.data(); }

    // Writing past the end fills the gap with value-initialised elements: with size 2, index 5
    // gives size 6, and elements 2 to 4 are the filler.
    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        if (index < 0) AfxThrowInvalidArgException();
        if (index >= GetSize()) {
            TYPE copy(element);  // the element may live in this array
            m_items.resize(static_cast<size_t>(index) + 1);
            m_items[static_cast<size_t>(index)] = std::move(copy);
            return;
        }
        m_items[static_cast<size_t>(index)] = element;
    }

    INT_PTR Add(ARG_TYPE element)
    {
        m_items.push_back(element);
        return GetSize() - 1;
    }

    // Returns the index of the first appended element.
    INT_PTR Append(const CArray& source)
    {
        // Taken before growth, as it is both the end of the old contents and the result: appending
        // to 3 elements returns 3.
        const INT_PTR oldSize = GetSize();
        if (&source == this) {
            m_items.reserve(m_items.size() * 2);
            m_items.insert(m_items.end(), m_items.begin(), m_items.begin() + oldSize);
        } else {
            m_items.insert(m_items.end(), source.m_items.begin(), source.m_items.end());
        }
        return oldSize;
    }

    void Copy(const CArray& source)
    {
        if (&source != this) m_items = source.m_items;
    }

    // An index beyond the end grows the array first.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        if (index < 0 || count < 0) AfxThrowInvalidArgException();
        // Copied first because the resize below may move the storage that element refers to. With
        // size 2, index 4 and count 3, elements 2 and 3 are filler, the copies take 4 to 6, and
        // the size becomes 7.
        TYPE copy(element);
        if (index > GetSize()) m_items.resize(static_cast<size_t>(index));
        m_items.insert(m_items.begin() + index, static_cast<size_t>(count), copy);
    }

    void InsertAt(INT_PTR startIndex, const CArray* source)
    {
        if (source == nullptr || startIndex < 0) AfxThrowInvalidArgException();
        // A snapshot of the source keeps the inserted range valid even when an array is inserted
        // into itself.
        const std::vector<TYPE> items = source->m_items;
        if (startIndex > GetSize()) m_items.resize(static_cast<size_t>(startIndex));
        m_items.insert(m_items.begin() + startIndex, items.begin(), items.end());
    }

    // Later elements move down to close the gap. Removing 0 elements at index GetSize() is
    // accepted and changes nothing.
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        if (index < 0 || count < 0 || index + count > GetSize()) AfxThrowInvalidArgException();
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

    // The count, then the elements (see SerializeElements). Loading replaces
    // the contents.
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            archive.WriteCount(static_cast<DWORD_PTR>(GetSize()));
            SerializeElements<TYPE>(archive, GetData(), GetSize());
            return;
        }
        const DWORD_PTR count = archive.ReadCount();
        m_items.clear();
        // Growing step by step means a false count runs into the end of the data before memory for
        // all of it is claimed. The last step takes only the remainder. If a read throws, the
        // array keeps what was loaded plus the elements already added for the failed step.
        for (DWORD_PTR done = 0; done < count;) {
            const auto step = static_cast<INT_PTR>(std::min<DWORD_PTR>(count - done, kArchiveLoadStep));
            const size_t old = m_items.size();
            m_items.resize(old + static_cast<size_t>(step));
            // The address is taken anew in each pass, since the resize may have moved the
            // elements.
            SerializeElements<TYPE>(archive, m_items.data() + old, step);
            done += static_cast<DWORD_PTR>(step);
        }
    }

private:
    // The signed comparison comes before the cast, so -1 is rejected as negative; with size 3,
    // indexes 0 to 2 pass and 3 throws.
    size_t Checked(INT_PTR index) const
    {
        if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
        return static_cast<size_t>(index);
    }

    std::vector<TYPE> m_items;
};

class CStringArray : public CArray<CString, const CString&> {};
class CPtrArray : public CArray<void*, void*> {};
// Holds bare pointers: removing elements or destroying the array leaves the objects alive, so
// their owner must delete them.
class CObArray : public CArray<CObject*, CObject*> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
