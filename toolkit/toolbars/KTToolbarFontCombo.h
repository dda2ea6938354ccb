// The toolbar's font-name combo: lists the installed faces in a font combo
// box. The descriptions live in a process-wide list shared by every
// instance that enumerates the same character set with the same pitch
// filter (a list is never handed to an instance asking for another); the
// last instance on a list frees it. An instance made over an owner's list
// fills that list instead and shares nothing.
// Thread contract: user-interface thread only; the shared lists and their
// counts are unguarded process-wide state.
#pragma once

#include <afx.h>

#include "toolkit/toolbars/KTToolbarComboBoxButton.h"

class CKTFontDesc;

class CKTToolbarFontCombo : public CKTToolbarComboBoxButton {
    DECLARE_SERIAL(CKTToolbarFontCombo)
public:
    static constexpr int kAllFontTypes = 7;  // raster, device and TrueType

    // The form a saved toolbar re-creates: the default filters, the shared
    // list of the default character set, nothing enumerated.
    CKTToolbarFontCombo();
    // Enumerates into the shared list when it is the first instance on it,
    // then lists the descriptions of the wanted types.
    CKTToolbarFontCombo(UINT command, int image, int fontTypes = kAllFontTypes, BYTE charSet = DEFAULT_CHARSET,
                        DWORD style = CBS_DROPDOWN, int width = 0, BYTE pitchAndFamily = 0);
    // Enumerates into the owner's list at once; adds no items.
    CKTToolbarFontCombo(CObList* fontList, int fontTypes, BYTE charSet, BYTE pitchAndFamily);
    ~CKTToolbarFontCombo() override;
    CKTToolbarFontCombo(const CKTToolbarFontCombo&) = delete;
    CKTToolbarFontCombo& operator=(const CKTToolbarFontCombo&) = delete;

    // One enumerated font into the target list: FALSE when skipped (a Mac
    // character set, outside the pitch filter, a face already listed, a
    // vertical face on a double-byte system).
    virtual BOOL AddFont(const LOGFONT* font, int type, LPCSTR script);

    void SerializeButton(CArchive& archive) override;
    void CopyFrom(const CKTToolbarButton& other) override;
    CKTComboBox* CreateCombo(CWnd* parent, const CRect& rect) override;

    int GetFontTypes() const { return m_nFontType; }
    BYTE GetCharSet() const { return m_nCharSet; }
    BYTE GetPitchAndFamily() const { return m_nPitchAndFamily; }
    // The list this instance fills or reads: the owner's, else its shared one.
    CObList& GetFontList() const;
    // The instances on the shared list of a character set and pitch filter.
    static int SharedInstanceCount(BYTE charSet, BYTE pitchAndFamily);

protected:
    // Enumerates the screen's and the default printer's fonts into the target list.
    void RebuildFonts();
    // One item per description of a wanted type, in list order.
    void FillFontList();

private:
    void AttachShared();
    void DetachShared();
    void EnumerateInto(HDC dc, BOOL screen);

    int m_nFontType = kAllFontTypes;
    BYTE m_nCharSet = DEFAULT_CHARSET;
    BYTE m_nPitchAndFamily = 0;
    CObList* m_pFontList = nullptr;  // the owner's list, not owned; null: shared
    BOOL m_bOnShared = FALSE;        // counted on the shared list of its filters
    BYTE m_nSharedCharSet = DEFAULT_CHARSET, m_nSharedPitch = 0;  // the key it is counted under
};
