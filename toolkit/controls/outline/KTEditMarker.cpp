/*
 * Implements the base marker of an edit control: copying, line tests and archiving. Copying and
 * archiving each handle the common fields and then call a virtual hook for the item data, so
 * derived markers can replace that part alone.
 */
#include "toolkit/controls/outline/KTEditMarker.h"

#include "platform/mfc/Archive.h"
#include "toolkit/controls/outline/KTOutlineArchive.h"

IMPLEMENT_SERIAL(CKTEditMarker, CObject, 1)

CKTEditMarker& CKTEditMarker::operator=(const CKTEditMarker& source)
{
    CopyFrom(source);
    return *this;
}

void CKTEditMarker::CopyFrom(const CKTEditMarker& source)
{
    if (&source == this) return;
    m_lineNumber = source.m_lineNumber;
    m_markerType = source.m_markerType;
    m_extraData = source.m_extraData;
    // The base hook copies nothing, so the target keeps its own m_itemData unless a derived class
    // overrides it.
    CopyData(source);
}

int CKTEditMarker::IsInLineRange(int fromLine, int toLine) const
{
    // Both ends are included; a base marker sits on one line and never answers 2.
    return m_lineNumber >= fromLine && m_lineNumber <= toLine ? 1 : 0;
}

int CKTEditMarker::IsInOffsetRange(int, int) const { return 0; }

void CKTEditMarker::UpdateOnLinesDeleted(int, int) {}

void CKTEditMarker::UpdateOnTextDeleted(int, int) {}

BOOL CKTEditMarker::CompareData(DWORD_PTR data) const { return data == m_itemData ? TRUE : FALSE; }

void CKTEditMarker::CopyData(const CKTEditMarker&) {}

void CKTEditMarker::DestroyData() {}

void CKTEditMarker::SerializeData(CArchive& archive) { OutlineSerializeItemData(archive, m_itemData); }

void CKTEditMarker::Serialize(CArchive& archive)
{
    CObject::Serialize(archive);
    if (archive.IsStoring()) {
        archive << static_cast<LONG>(m_lineNumber) << static_cast<LONG>(m_markerType)
                << static_cast<LONG>(m_extraData);
    } else {
        LONG line = 0, type = 0, extra = 0;
        // The order and LONG width must match the storing branch.
        archive >> line >> type >> extra;
        m_lineNumber = line;
        m_markerType = type;
        m_extraData = extra;
    }
    SerializeData(archive);
}
