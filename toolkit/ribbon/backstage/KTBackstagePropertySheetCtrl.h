// The property sheet of a backstage page: a sheet control with a list of
// page names at its left that paints its background as the backstage does
// and, above each page, draws the page's caption in the large font with a
// line under it, indented to where the page's own controls begin.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <map>

#include "toolkit/controls/KTPropertySheetCtrl.h"

class CKTBackstagePropertySheetCtrl : public CKTPropertySheetCtrl {
    DECLARE_DYNAMIC(CKTBackstagePropertySheetCtrl)
public:
    CKTBackstagePropertySheetCtrl() = default;

    // Marks the sheet as shown in the backstage view: its background and its
    // pages' come from the look's backstage page fill. Before the window exists.
    void SetBackstageHosted();

    // Draws the caption of the page at the index into the page's header
    // rectangle (page coordinates); nothing for a bad index or a page
    // without a window.
    void DrawPageCaption(CDC* dc, int page, CRect rect);
    // The caption's indent for a page: where its leftmost visible control
    // begins, at most 20 scaled pixels; kept once measured.
    int GetCaptionIndent(CWnd* page);

    int GetPageTransitionDuration() const { return m_duration; }

    void DrawPageHeader(CDC* dc, int page, CRect rect) override { DrawPageCaption(dc, page, rect); }

private:
    std::map<HWND, int> m_captionIndents;
};
