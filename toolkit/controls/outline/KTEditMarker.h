// A mark on an edit control's text: a type and user data on a line. The line
// colour and highlight markers add what they cover and how they move.
#pragma once

#include <windows.h>

#include "platform/mfc/Object.h"

class CKTEditMarker : public CObject {
    DECLARE_SERIAL(CKTEditMarker)
public:
    static constexpr int kLineColorType = 4;
    static constexpr int kHiliteType = 8;

    CKTEditMarker() = default;
    CKTEditMarker(const CKTEditMarker&) = delete;

    virtual CKTEditMarker& operator=(const CKTEditMarker& source);
    virtual void CopyFrom(const CKTEditMarker& source);
    // 0: outside the lines [from, to], 1: inside, 2: partly inside.
    virtual int IsInLineRange(int fromLine, int toLine) const;
    // The same against the character range [from, to).
    virtual int IsInOffsetRange(int from, int to) const;
    // The lines [from, to] were deleted.
    virtual void UpdateOnLinesDeleted(int fromLine, int toLine);
    // The text [from, to) was deleted.
    virtual void UpdateOnTextDeleted(int from, int to);
    virtual BOOL CompareData(DWORD_PTR data) const;
    virtual void CopyData(const CKTEditMarker& source);
    virtual void DestroyData();
    virtual void SerializeData(CArchive& archive);

    void Serialize(CArchive& archive) override;

    int m_lineNumber = -1;
    int m_markerType = 0;
    int m_extraData = 0;  // kept, copied and stored; its meaning is the owner's
    DWORD_PTR m_itemData = 0;
};
