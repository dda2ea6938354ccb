/*
 * Builds a caption row on the base row and registers it for archives.
 */
#include "toolkit/grid/KTGridCaptionRow.h"

IMPLEMENT_SERIAL(CKTGridCaptionRow, CKTGridRow, VERSIONABLE_SCHEMA | 1)

CKTGridCaptionRow::CKTGridCaptionRow(LPCSTR caption, DWORD_PTR data, int blockSize)
    : CKTGridRow(0, data, blockSize), m_strCaption(caption)
{
}
