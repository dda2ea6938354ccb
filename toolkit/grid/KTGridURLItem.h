// A link cell: a text value drawn in the grid's underlined font with a
// hand cursor; following the link comes with the grid's mouse handling.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/grid/KTGridItem.h"

class CKTGridURLItem : public CKTGridItem {
    DECLARE_SERIAL(CKTGridURLItem)
public:
    CKTGridURLItem();
    explicit CKTGridURLItem(LPCSTR url, DWORD_PTR data = 0);
    // ---- archive form: the item layout, then the kind's own fields ----
    void StoreToArchive(CArchive& archive) const override;
    BOOL LoadFromArchive(CArchive& archive, BOOL testMode) override;
    // The hand over a read-only link or while Ctrl is held.
    BOOL OnSetCursor() const override;

    const CString& GetURL() const { return m_strURL; }
    void SetURL(LPCSTR url) { m_strURL = url; }
    // The link text underlined in the hot-light colour.
    void OnDrawValue(CDC* dc, CRect rect) override;
    // No editor while Ctrl is held (Ctrl+click follows the link).
    BOOL OnEdit(DWORD reason) override;
    // A left press without an editor follows the link.
    BOOL OnClickValue(UINT message, CPoint point) override;
    // The address followed: the URL, else "http://" and the text. Only
    // http, https and mailto addresses are opened; FALSE for any other.
    virtual BOOL OpenLink();
    static BOOL IsOpenableAddress(const CString& address);

protected:
    CString m_strURL;
};
