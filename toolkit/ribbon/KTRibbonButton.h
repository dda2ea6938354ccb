// A ribbon button: its split command and menu parts and its images.
#pragma once

#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonButton : public CKTBaseRibbonElement {
public:
    // The menu part; empty for a plain button.
    const CRect& GetMenuRect() const { return m_rectMenu; }
    const CRect& GetCommandRect() const { return m_rectCommand; }
    // The menu part lies below the command part (a large split button).
    BOOL IsMenuOnBottom() const { return m_bMenuOnBottom; }
    // The highlight lies on the menu part.
    BOOL IsMenuAreaHighlighted() const { return m_bMenuAreaHighlighted; }
    const CString& GetText() const { return m_strText; }

    // Draws the small or large image into the rect; a button without images draws nothing.
    virtual void DrawImage(CDC*, BOOL /*large*/, CRect) {}
    // The label of a large button, centred below its image.
    virtual void DrawBottomText(CDC* dc, CRect rect)
    {
        if (dc != nullptr) dc->DrawText(m_strText, &rect, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }

    CRect m_rectMenu, m_rectCommand;
    BOOL m_bMenuOnBottom = FALSE;
    BOOL m_bMenuAreaHighlighted = FALSE;
    BOOL m_bIsPinned = FALSE;
    CString m_strText;
};
