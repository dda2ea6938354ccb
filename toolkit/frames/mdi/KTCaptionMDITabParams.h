// The options of the document tabs a ribbon shows in its caption: when the
// close glyphs show, where tooltips come from, what the documents button
// says, whether tabs close and drag, the glyph colours, the widest tab and
// whether the title is offered to assistive clients. A plain record, copied
// as a whole; InitMDITabParams gives its defaults.
#pragma once

#include <afx.h>

struct CKTCaptionMDITabParams {
    // Close glyphs: 1 room always, glyph on the active tab; 2 and 3 room
    // always, glyph on the active and the hot tab; 4 on every tab; else none.
    int m_nCloseButtonMode = 4;
    BOOL m_bTabIcons = TRUE;              // the tabs show the documents' icons
    BOOL m_bTooltipFromFrame = FALSE;     // the frame supplies a tab's tooltip
    BOOL m_bDocumentsButtonCaption = TRUE;  // "Active Files" rather than "More"
    BOOL m_bReserved = FALSE;
    BOOL m_bCloseFromTabs = TRUE;         // a middle click closes a tab's document
    BOOL m_bDrag = TRUE;                  // tabs are dragged to reorder and tear off
    COLORREF m_clrCloseHighlight = RGB(255, 0, 0);
    COLORREF m_clrClosePressed = RGB(192, 0, 0);
    int m_nReserved = 0;
    int m_nMaxTabWidth = 200;             // pixels at the current DPI; below 10 no limit
    int m_nReserved2 = 0;
    BOOL m_bAccessibleTitle = FALSE;      // the title label is visible to assistive clients

    bool operator==(const CKTCaptionMDITabParams&) const = default;
};

// The defaults, the widest tab scaled for the current DPI.
void InitMDITabParams(CKTCaptionMDITabParams& params);
