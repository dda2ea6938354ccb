// The row's archive form (its items are the caller's to write).
#include "platform/mfc/Archive.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/grid/KTGridRow.h"

// Writes and reads a row as fixed-width fields in one set order, so store and load must list them
// alike. One version test gates the line count in both directions; a version of exactly 0x18000
// has none. Loading gathers the values in a local structure first and assigns them to the row as a
// second step, and a caption row adds its text after the base fields.
BOOL CKTGridRow::ArchiveHasLineCount() { return ::StoredStateVersion() > 0x18000; }

void CKTGridRow::Serialize(CArchive& archive)
{
    if (archive.IsLoading())
        LoadFromArchive(archive, FALSE);
    else
        StoreToArchive(archive);
}

void CKTGridRow::StoreToArchive(CArchive& archive) const
{
    archive << static_cast<ULONGLONG>(m_dwData) << static_cast<LONG>(m_bGroup) << static_cast<LONG>(m_bEnabled)
            << static_cast<LONG>(m_bAllowEdit) << static_cast<LONG>(m_dwFlags);
    if (ArchiveHasLineCount()) archive << static_cast<LONG>(m_nLines);
}

void CKTGridRow::ReadArchiveFields(CArchive& archive, ArchiveFields& fields)
{
    archive >> fields.data >> fields.group >> fields.enabled >> fields.allowEdit >> fields.flags;
    if (ArchiveHasLineCount()) archive >> fields.lines;
}

void CKTGridRow::AssignArchiveFields(const ArchiveFields& fields)
{
    m_dwData = static_cast<DWORD_PTR>(fields.data);
    m_bGroup = fields.group != 0;
    m_bEnabled = fields.enabled != 0;
    m_bAllowEdit = fields.allowEdit != 0;
    m_dwFlags = static_cast<DWORD>(fields.flags);
    // A stored count of 0 becomes 1, since the layout multiplies by the count less one.
    m_nLines = fields.lines < 1 ? 1 : fields.lines;
}

BOOL CKTGridRow::LoadFromArchive(CArchive& archive, BOOL testMode)
{
    ArchiveFields fields;
    ReadArchiveFields(archive, fields);
    if (!testMode) AssignArchiveFields(fields);
    return TRUE;
}

void CKTGridCaptionRow::StoreToArchive(CArchive& archive) const
{
    CKTGridRow::StoreToArchive(archive);
    archive << m_strCaption;
}

BOOL CKTGridCaptionRow::LoadFromArchive(CArchive& archive, BOOL testMode)
{
    ArchiveFields fields;
    ReadArchiveFields(archive, fields);
    CString caption;
    archive >> caption;
    // The caption is read even in test mode, so the archive ends up past this row.
    if (testMode) return TRUE;
    AssignArchiveFields(fields);
    m_strCaption = caption;
    return TRUE;
}
