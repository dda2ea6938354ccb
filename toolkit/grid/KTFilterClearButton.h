// The filter bar's clear button in the grid's row-header corner: the
// toolkit's clear glyph (a light grey copy for looks with light text)
// drawn over the look's clear-button face.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/KTButton.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTFilterClearButton : public CKTButton {
public:
    // The glyph's colour and the light variant's.
    static constexpr COLORREF kGlyphColor = RGB(82, 111, 153);
    static constexpr COLORREF kLightGlyphColor = RGB(192, 192, 192);

    // The glyph images: 17139 in high colour, else 17138; TRUE when loaded.
    BOOL LoadGlyphs();
    // The resource the glyph came from (0 before loading).
    UINT GetGlyphId() const { return m_nGlyphId; }
    const CKTToolBarImages& GetImages() const { return m_Images; }
    const CKTToolBarImages& GetLightImages() const { return m_ImagesLight; }
    void OnDraw(CDC* dc, const CRect& rect, UINT state) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CKTToolBarImages m_Images;
    CKTToolBarImages m_ImagesLight;
    COLORREF m_clrFace = static_cast<COLORREF>(-1);
    UINT m_nGlyphId = 0;
};
