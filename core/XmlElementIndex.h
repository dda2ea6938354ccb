// The element index of an XML document: one record per element, kept in
// blocks of 65,536 so that growing a large index copies only its last block
// and records of full blocks never move.
#pragma once

#include "platform/base/Types.h"

#include <memory>
#include <vector>

struct XmlElementRecord {
    static constexpr UINT32 kStartTagMask = 0x3FFFFF;  // low 22 bits
    static constexpr int kEndTagShift = 22;
    static constexpr UINT32 kMaxStartTagLength = kStartTagMask;
    static constexpr UINT32 kMaxEndTagLength = 0x3FF;  // high 10 bits
    static constexpr INT32 kUnended = 0x100000;
    static constexpr INT32 kParseError = 0x800000;  // record 0 only

    INT32 start;         // offset of the element's "<"
    INT32 length;        // to the end of its end tag (start tag only when it has none)
    UINT32 tagLengths;   // start tag length | end tag length << 22
    INT32 flags;
    INT32 parent;        // 0: top level
    INT32 firstChild;
    INT32 nextSibling;
    INT32 prevSibling;   // for a first child: the parent's last child

    int StartTagLength() const { return static_cast<int>(tagLengths & kStartTagMask); }
    int EndTagLength() const { return static_cast<int>(tagLengths >> kEndTagShift); }
    void SetTagLengths(int startTag, int endTag) {
        tagLengths = (static_cast<UINT32>(startTag) & kStartTagMask) | (static_cast<UINT32>(endTag) << kEndTagShift);
    }
    bool IsUnended() const { return (flags & kUnended) != 0; }
};

class CXmlElementIndex {
public:
    static constexpr int kBlockShift = 16;
    static constexpr int kBlockSize = 1 << kBlockShift;

    CXmlElementIndex() = default;
    CXmlElementIndex(const CXmlElementIndex&) = delete;
    CXmlElementIndex& operator=(const CXmlElementIndex&) = delete;

    int GetCapacity() const { return m_capacity; }
    // Grows towards the requested capacity, by at most one block beyond the
    // last one in use; returns the capacity reached.
    int Grow(int requested);
    void Free();

    XmlElementRecord& operator[](int index) { return m_blocks[index >> kBlockShift][index & (kBlockSize - 1)]; }
    const XmlElementRecord& operator[](int index) const {
        return m_blocks[index >> kBlockShift][index & (kBlockSize - 1)];
    }

private:
    void ResizeLastBlock(int oldSize, int newSize);

    std::vector<std::unique_ptr<XmlElementRecord[]>> m_blocks;
    int m_capacity = 0;
};
