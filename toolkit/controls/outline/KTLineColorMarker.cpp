/*
 * Fits a block of coloured lines to line deletions; line ranges here include both ends, so a
 * marker with m_lineCount 0 covers one line.
 */
#include "toolkit/controls/outline/KTLineColorMarker.h"

IMPLEMENT_SERIAL(CKTLineColorMarker, CKTEditMarker, 1)

CKTLineColorMarker& CKTLineColorMarker::operator=(const CKTLineColorMarker& source)
{
    CopyFrom(source);
    m_foregroundColor = source.m_foregroundColor;
    m_backgroundColor = source.m_backgroundColor;
    m_lineCount = source.m_lineCount;
    m_lineExtraData = source.m_lineExtraData;
    return *this;
}

int CKTLineColorMarker::IsInLineRange(int fromLine, int toLine) const
{
    if (LastLine() < fromLine || m_lineNumber > toLine) return 0;
    return m_lineNumber >= fromLine && LastLine() <= toLine ? 1 : 2;
}

void CKTLineColorMarker::UpdateOnLinesDeleted(int fromLine, int toLine)
{
    const int last = LastLine();
    if (last < fromLine || m_lineNumber > toLine) return;      // apart
    if (m_lineNumber >= fromLine && last <= toLine) return;   // wholly deleted: the owner's to remove
    if (m_lineNumber >= fromLine) {
        // Starts inside and goes on after the range: what is left starts at fromLine.
        m_lineCount = last - toLine - 1;
        m_lineNumber = fromLine;
    } else if (last <= toLine) {
        m_lineCount = fromLine - 1 - m_lineNumber;
    } else {
        m_lineCount -= toLine - fromLine + 1;
    }
}
