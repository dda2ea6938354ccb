// Hash maps with POSITION iteration. Keys are hashed with HashKey<ARG_KEY>,
// which a key type may specialise; entries of one bucket are iterated newest
// first, buckets in index order. The table grows as entries are added, so
// lookups stay short for large maps.
// Not synchronised: one thread at a time, or under the owner's lock.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/Position.h"
#include "platform/mfc/SerializeElements.h"

// Hash of a key that reads as a number (a date's day count): its whole part.
UINT HashKeyOfNumber(double value);

template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    using Key = std::decay_t<ARG_KEY>;
    if constexpr (std::is_pointer_v<Key>) {
        return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4);
    } else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
        return static_cast<UINT>(static_cast<uint64_t>(key) >> 4);
    } else {
        return HashKeyOfNumber(static_cast<double>(key));
    }
}

template <>
UINT HashKey<LPCSTR>(LPCSTR key);
template <>
UINT HashKey<const CString&>(const CString& key);
template <>
UINT HashKey<CString>(CString key);

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    static constexpr UINT kDefaultHashTableSize = 17;

    explicit CMap(INT_PTR blockSize = 10) { (void)blockSize; }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0 ? TRUE : FALSE; }
    UINT GetHashTableSize() const { return m_tableSize; }

    // Sets the bucket count; takes effect only while the map is empty.
    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE)
    {
        (void)allocNow;
        if (m_count == 0 && hashSize > 0) {
            m_buckets.clear();
            m_tableSize = hashSize;
        }
    }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const CAssoc* assoc = Find(key, HashKey<ARG_KEY>(key));
        if (assoc == nullptr) return FALSE;
        value = assoc->value;
        return TRUE;
    }

    // The value of the key, added value-initialised when missing.
    VALUE& operator[](ARG_KEY key)
    {
        const UINT hash = HashKey<ARG_KEY>(key);
        if (CAssoc* assoc = Find(key, hash)) return assoc->value;
        return Insert(key, hash)->value;
    }

    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty()) return FALSE;
        const UINT hash = HashKey<ARG_KEY>(key);
        for (CAssoc** link = &m_buckets[hash % m_tableSize]; *link != nullptr; link = &(*link)->pNext) {
            CAssoc* assoc = *link;
            if (assoc->nHashValue == hash && assoc->key == key) {
                *link = assoc->pNext;
                delete assoc;
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }

    void RemoveAll()
    {
        for (CAssoc*& head : m_buckets) {
            for (CAssoc* a = head; a != nullptr;) {
                CAssoc* next = a->pNext;
                delete a;
                a = next;
            }
            head = nullptr;
        }
        m_count = 0;
    }

    // Null when the map is empty.
    POSITION GetStartPosition() const { return m_count == 0 ? nullptr : BEFORE_START_POSITION; }

    // Returns the entry at position and moves position to the next one
    // (null after the last). Removing the returned entry is allowed.
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const
    {
        if (position == nullptr) AfxThrowInvalidArgException();
        const CAssoc* assoc = (position == BEFORE_START_POSITION) ? FirstFrom(0)
                                                                   : reinterpret_cast<const CAssoc*>(position);
        if (assoc == nullptr) AfxThrowInvalidArgException();
        const CAssoc* next = assoc->pNext != nullptr ? assoc->pNext : FirstFrom(assoc->nHashValue % m_tableSize + 1);
        position = reinterpret_cast<POSITION>(const_cast<CAssoc*>(next));
        key = assoc->key;
        value = assoc->value;
    }

    // The count, then key and value of each entry. Loading adds to the map.
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            archive.WriteCount(static_cast<DWORD_PTR>(m_count));
            for (CAssoc* head : m_buckets) {
                for (CAssoc* a = head; a != nullptr; a = a->pNext) {
                    SerializeElements<KEY>(archive, &a->key, 1);
                    SerializeElements<VALUE>(archive, &a->value, 1);
                }
            }
            return;
        }
        if constexpr (std::is_default_constructible_v<KEY>) {
            const DWORD_PTR count = archive.ReadCount();
            for (DWORD_PTR i = 0; i < count; ++i) {
                KEY key{};
                VALUE value{};
                SerializeElements<KEY>(archive, &key, 1);
                SerializeElements<VALUE>(archive, &value, 1);
                (*this)[key] = value;
            }
        } else {
            AfxThrowNotSupportedException();
        }
    }

private:
    static constexpr UINT kMaxLoad = 2;  // entries per bucket before the table grows

    CAssoc* Find(ARG_KEY key, UINT hash) const
    {
        if (m_buckets.empty()) return nullptr;
        for (CAssoc* a = m_buckets[hash % m_tableSize]; a != nullptr; a = a->pNext) {
            if (a->nHashValue == hash && a->key == key) return a;
        }
        return nullptr;
    }

    CAssoc* FirstFrom(UINT bucket) const
    {
        for (UINT b = bucket; b < m_buckets.size(); ++b) {
            if (m_buckets[b] != nullptr) return m_buckets[b];
        }
        return nullptr;
    }

    CAssoc* Insert(ARG_KEY key, UINT hash)
    {
        if (m_buckets.empty()) m_buckets.assign(m_tableSize, nullptr);
        if (static_cast<UINT64>(m_count) >= static_cast<UINT64>(m_tableSize) * kMaxLoad) Grow();
        CAssoc*& head = m_buckets[hash % m_tableSize];
        head = new CAssoc{head, hash, KEY(key), VALUE()};
        ++m_count;
        return head;
    }

    void Grow()
    {
        const UINT newSize = m_tableSize * 2 + 1;
        std::vector<CAssoc*> buckets(newSize, nullptr);
        for (CAssoc* head : m_buckets) {
            for (CAssoc* a = head; a != nullptr;) {
                CAssoc* next = a->pNext;
                CAssoc*& slot = buckets[a->nHashValue % newSize];
                a->pNext = slot;
                slot = a;
                a = next;
            }
        }
        m_buckets.swap(buckets);
        m_tableSize = newSize;
    }

    std::vector<CAssoc*> m_buckets;  // allocated with the first entry
    UINT m_tableSize = kDefaultHashTableSize;
    INT_PTR m_count = 0;
};

class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
public:
    using CMap::CMap;
};

class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
public:
    using CMap::CMap;
};

class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {
public:
    using CMap::CMap;
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
public:
    using CMap::CMap;
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
public:
    using CMap::CMap;
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
public:
    using CMap::CMap;
};
