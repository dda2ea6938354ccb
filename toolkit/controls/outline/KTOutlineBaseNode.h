// A collapsible block of an edit control's text, by character offsets
// (-1: not set). The node moves its offsets when text is deleted or inserted.
#pragma once

#include <windows.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"

class CKTOutlineBaseNode : public CObject {
    DECLARE_SERIAL(CKTOutlineBaseNode)
public:
    enum RangeAnswer { kOutside = 0, kInside = 1, kOverlapping = 2 };
    static constexpr int kCanCollapse = 0x1;  // bit of m_flagBits

    CKTOutlineBaseNode();
    ~CKTOutlineBaseNode() override;
    CKTOutlineBaseNode(const CKTOutlineBaseNode&) = delete;

    virtual CKTOutlineBaseNode& operator=(const CKTOutlineBaseNode& source);
    // Every field but the drawn place; user data goes through CopyData.
    virtual void CopyFrom(const CKTOutlineBaseNode& source);
    virtual void CopyData(const CKTOutlineBaseNode& source);
    virtual void DestroyData();
    virtual void SerializeData(CArchive& archive);
    virtual void Offset(int delta);
    // Where the block lies against [from, to]: RangeAnswer.
    virtual int IsInRange(int from, int to) const;
    // The text [from, to) was deleted.
    virtual void UpdateOnDelete(int from, int to);
    virtual void UpdateOnInsert(int position, int length);
    virtual void Collapse(BOOL collapsed);

    void Serialize(CArchive& archive) override;

    BOOL IsSet() const { return m_startOffset != -1 || m_endOffset != -1; }

    int m_startOffset = -1;
    int m_endOffset = -1;
    int m_nameOffset = 0;  // characters of the heading before the start
    int m_collapsed;
    CString m_replaceText;  // shown in place of a collapsed block
    CRect m_toolRect;       // where the collapsed text was last drawn; never stored
    int m_blockType = -2;   // the owner's kind of block
    int m_flagBits = kCanCollapse;
    DWORD_PTR m_itemData = 0;

    // Collapsed state of a new node; no operation changes it.
    static int m_defaultCollapsed;
};
