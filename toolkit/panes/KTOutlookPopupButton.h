// The two buttons a collapsible Outlook tab window draws in the
// navigation-pane look: the collapse button in the caption and, while the
// bar is collapsed, the strip button showing the active page's name
// written upwards.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTAccessibility.h"

class CKTOutlookWnd;
class CDC;
class CFont;

class CKTOutlookPopupButton : public CObject {
public:
    static constexpr int kCollapseButton = 0;
    static constexpr int kStripButton = 1;
    static constexpr int kCollapsedGlyph = 14;
    static constexpr int kExpandedGlyph = 17;

    CKTOutlookPopupButton(CKTOutlookWnd* owner, int kind) : m_pOwner(owner), m_nKind(kind) {}
    ~CKTOutlookPopupButton() override = default;

    // Draws the button (nothing for an empty rect); the text goes upwards in the font.
    void Draw(CDC* dc, CFont* verticalFont) const;
    // The accessibility answers for the button; FALSE without an owner window.
    virtual BOOL FillAccData(CKTAccessibilityData& data) const;

    CKTOutlookWnd* m_pOwner;  // not owned
    BOOL m_bPressed = FALSE;
    BOOL m_bHot = FALSE;
    BOOL m_bExpanded = TRUE;
    int m_nKind;
    CRect m_rect;
    CString m_strText;
    int m_nGlyph = -1;
};
