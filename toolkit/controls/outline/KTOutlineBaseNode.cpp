/*
 * Keeps one text block's offsets right while the text around and inside it changes, and copies and
 * archives its state. m_endOffset names the last character of the block, whereas a deleted range
 * stops just before its to. Both update methods treat the heading as the m_nameOffset characters
 * in front of the start. User data passes through CopyData, DestroyData and SerializeData, which a
 * derived class can replace.
 */
#include "toolkit/controls/outline/KTOutlineBaseNode.h"

#include <algorithm>

#include "platform/mfc/Archive.h"
#include "toolkit/controls/outline/KTOutlineArchive.h"

IMPLEMENT_SERIAL(CKTOutlineBaseNode, CObject, 1)

int CKTOutlineBaseNode::m_defaultCollapsed = 0;

CKTOutlineBaseNode::CKTOutlineBaseNode() : m_collapsed(m_defaultCollapsed), m_replaceText("...") {}

// A virtual call from a destructor reaches this class's DestroyData, not an override, so a derived
// class that owns its data must free it in its own destructor.
CKTOutlineBaseNode::~CKTOutlineBaseNode() { DestroyData(); }

CKTOutlineBaseNode& CKTOutlineBaseNode::operator=(const CKTOutlineBaseNode& source)
{
    CopyFrom(source);
    return *this;
}

void CKTOutlineBaseNode::CopyFrom(const CKTOutlineBaseNode& source)
{
    if (&source == this) return;
    m_startOffset = source.m_startOffset;
    m_endOffset = source.m_endOffset;
    m_nameOffset = source.m_nameOffset;
    m_collapsed = source.m_collapsed;
    m_replaceText = source.m_replaceText;
    m_blockType = source.m_blockType;
    m_flagBits = source.m_flagBits;
    m_toolRect.SetRectEmpty();
    CopyData(source);
}

void CKTOutlineBaseNode::CopyData(const CKTOutlineBaseNode&) {}

void CKTOutlineBaseNode::DestroyData() { m_itemData = 0; }

void CKTOutlineBaseNode::SerializeData(CArchive& archive) { OutlineSerializeItemData(archive, m_itemData); }

void CKTOutlineBaseNode::Offset(int delta)
{
    m_startOffset += delta;
    m_endOffset += delta;
}

int CKTOutlineBaseNode::IsInRange(int from, int to) const
{
    // Both ends count, so blocks that share one offset overlap: 5 to 10 against 10 to 20 gives
    // kOverlapping, and so does a block that encloses the range.
    if (m_endOffset < from || m_startOffset > to) return kOutside;
    if (m_startOffset >= from && m_endOffset <= to) return kInside;
    return kOverlapping;
}

void CKTOutlineBaseNode::UpdateOnDelete(int from, int to)
{
    if (!IsSet() || m_endOffset < from) return;
    const int deleted = to - from;
    if (to <= m_startOffset) {
        // The range lies before the block; it may eat into the heading.
        const int headingStart = m_startOffset - m_nameOffset;
        // With the start at 20 and 5 heading characters, deleting [12, 17) leaves 20 - 17 = 3 of
        // them, and deleting [16, 18) leaves 5 - 2 = 3.
        if (to >= headingStart) {
            m_nameOffset = from < headingStart ? m_startOffset - to : std::max(0, m_nameOffset - deleted);
        }
        Offset(from - to);
    } else if (m_startOffset >= from) {
        // The block starts inside the range; one that ends inside too is
        // left for its owner to remove.
        if (m_endOffset < to) return;
        m_startOffset = from;
        // A block at 10 to 20 less [5, 12) becomes 5 to 13.
        m_endOffset -= deleted;
    } else if (m_endOffset < to) {
        // The tail is gone, so the block ends just before the cut: 10 to 20 less [15, 30) ends at
        // 14.
        m_endOffset = from - 1;
    } else {
        m_endOffset -= deleted;
    }
}

void CKTOutlineBaseNode::UpdateOnInsert(int position, int length)
{
    if (!IsSet() || m_endOffset < position) return;
    if (m_startOffset >= position) {
        // Text put inside the heading (the m_nameOffset characters before the
        // start) makes the heading longer.
        if (position >= m_startOffset - m_nameOffset && position < m_startOffset) m_nameOffset += length;
        // Text put exactly at the start lands in front of the block and is not taken into it.
        Offset(length);
    } else {
        m_endOffset += length;
    }
}

void CKTOutlineBaseNode::Collapse(BOOL collapsed)
{
    if ((m_flagBits & kCanCollapse) != 0) m_collapsed = collapsed;
}

void CKTOutlineBaseNode::Serialize(CArchive& archive)
{
    CObject::Serialize(archive);
    if (archive.IsStoring()) {
        archive << static_cast<LONG>(m_startOffset) << static_cast<LONG>(m_endOffset)
                << static_cast<LONG>(m_nameOffset) << static_cast<LONG>(m_collapsed) << m_replaceText
                << static_cast<LONG>(m_blockType) << static_cast<LONG>(m_flagBits);
    } else {
        LONG start = 0, end = 0, name = 0, collapsed = 0, type = 0, flags = 0;
        CString replaceText;
        archive >> start >> end >> name >> collapsed >> replaceText >> type >> flags;
        m_startOffset = start;
        m_endOffset = end;
        m_nameOffset = name;
        m_collapsed = collapsed;
        m_replaceText = replaceText;
        m_blockType = type;
        m_flagBits = flags;
        m_toolRect.SetRectEmpty();
    }
    SerializeData(archive);
}
