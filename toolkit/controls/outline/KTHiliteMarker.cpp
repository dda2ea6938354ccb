/*
 * Keeps a half-open highlight in step with its text by testing it against a range, cutting out
 * deleted characters and archiving its two ends.
 */
#include "toolkit/controls/outline/KTHiliteMarker.h"

#include "platform/mfc/Archive.h"

IMPLEMENT_SERIAL(CKTHiliteMarker, CKTEditMarker, 1)

CKTHiliteMarker& CKTHiliteMarker::operator=(const CKTHiliteMarker& source)
{
    CopyFrom(source);
    m_startOffset = source.m_startOffset;
    m_endOffset = source.m_endOffset;
    m_extraValue1 = source.m_extraValue1;
    m_extraValue2 = source.m_extraValue2;
    return *this;
}

int CKTHiliteMarker::IsInOffsetRange(int from, int to) const
{
    // An empty highlight is a point: it counts at from itself, even when from equals to, but not
    // at a later to.
    if (m_startOffset == m_endOffset) return m_startOffset == from || (m_startOffset > from && m_startOffset < to) ? 1 : 0;
    if (m_endOffset <= from || m_startOffset >= to) return 0;
    return m_startOffset >= from && m_endOffset <= to ? 1 : 2;
}

void CKTHiliteMarker::UpdateOnTextDeleted(int from, int to)
{
    if (m_endOffset < from || m_startOffset >= to) return;  // wholly before or after
    if (m_startOffset >= from) m_startOffset = from;
    if (m_endOffset <= to) {
        m_endOffset = from;
    } else {
        // Only the characters in front of to are lost: [5, 12) less [3, 8) becomes [3, 7), the
        // four survivors moved up to from.
        m_endOffset -= to - from;
    }
}

void CKTHiliteMarker::Serialize(CArchive& archive)
{
    CKTEditMarker::Serialize(archive);
    if (archive.IsStoring()) {
        archive << static_cast<LONG>(m_startOffset) << static_cast<LONG>(m_endOffset);
    } else {
        LONG start = 0, end = 0;
        archive >> start >> end;
        m_startOffset = start;
        m_endOffset = end;
    }
}
