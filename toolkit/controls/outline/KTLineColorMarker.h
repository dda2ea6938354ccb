// Colours the lines from m_lineNumber to m_lineNumber + m_lineCount.
#pragma once

#include "toolkit/controls/outline/KTEditMarker.h"

class CKTLineColorMarker : public CKTEditMarker {
    DECLARE_SERIAL(CKTLineColorMarker)
public:
    CKTLineColorMarker() { m_markerType = kLineColorType; }
    CKTLineColorMarker(const CKTLineColorMarker&) = delete;

    using CKTEditMarker::operator=;
    CKTLineColorMarker& operator=(const CKTLineColorMarker& source);

    int IsInLineRange(int fromLine, int toLine) const override;
    void UpdateOnLinesDeleted(int fromLine, int toLine) override;

    COLORREF m_foregroundColor = static_cast<COLORREF>(-1);  // -1: the edit's own
    COLORREF m_backgroundColor = static_cast<COLORREF>(-1);
    int m_lineCount = 0;  // lines after m_lineNumber the marker also covers
    int m_lineExtraData = 0;

private:
    int LastLine() const { return m_lineNumber + m_lineCount; }
};
