// Highlights the characters [m_startOffset, m_endOffset).
#pragma once

#include "toolkit/controls/outline/KTEditMarker.h"

class CKTHiliteMarker : public CKTEditMarker {
    DECLARE_SERIAL(CKTHiliteMarker)
public:
    CKTHiliteMarker() { m_markerType = kHiliteType; }
    CKTHiliteMarker(const CKTHiliteMarker&) = delete;

    using CKTEditMarker::operator=;
    CKTHiliteMarker& operator=(const CKTHiliteMarker& source);

    int IsInOffsetRange(int from, int to) const override;
    void UpdateOnTextDeleted(int from, int to) override;

    void Serialize(CArchive& archive) override;

    int m_startOffset = -1;
    int m_endOffset = -1;
    // Two further values the owner keeps with a highlight; copied, never stored.
    int m_extraValue1 = -1;
    int m_extraValue2 = 0;
};
