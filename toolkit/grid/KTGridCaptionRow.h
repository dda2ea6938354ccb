// A row that shows one caption text across its width.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/grid/KTGridRow.h"

class CKTGridCaptionRow : public CKTGridRow {
    DECLARE_SERIAL(CKTGridCaptionRow)
public:
    CKTGridCaptionRow() = default;
    explicit CKTGridCaptionRow(LPCSTR caption, DWORD_PTR data = 0, int blockSize = 10);

    const CString& GetCaption() const { return m_strCaption; }
    void SetCaption(LPCSTR caption) { m_strCaption = caption; }
    // The row layout, then the caption.
    void StoreToArchive(CArchive& archive) const override;
    BOOL LoadFromArchive(CArchive& archive, BOOL testMode) override;
    void GetName(CString& name) const override { name = m_strCaption; }
    // The caption in bold across the row, in the look's caption colours.
    void DrawName(CDC* dc, const CRect& rect) override;
    void GetContentRect(CRect& rect, int /*indent*/) const override { rect = m_Rect; }
    // The caption spans the row: no check box over it.
    BOOL HasCheckBox() const override { return FALSE; }
    // The keyboard steps over a caption.
    BOOL CanBeFocused() const override { return FALSE; }

protected:
    CString m_strCaption;
};
