// The base of the parts of the ribbon caption's document tabs that are
// buttons: the tabs themselves, the new-document button and the documents
// button. It answers what the looks read of such a part and offers the
// close-glyph size and the closing of a tab's document.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonBar;
class CKTRibbonCaptionMDITabs;

class CKTRibbonCaptionMDITabsButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonCaptionMDITabsButton)
public:
    CKTRibbonCaptionMDITabsButton() = default;
    explicit CKTRibbonCaptionMDITabsButton(LPCSTR text);

    // ---- what the looks read ----
    // The active tab carries the check mark.
    BOOL IsActive() const { return IsChecked(); }
    BOOL IsHot() const { return IsHighlighted(); }
    // The part asks for its line even when it is not the active tab.
    BOOL IsOwnLineShown() const { return m_bOwnLine; }
    BOOL IsFullyFramed() const { return m_bFullFrame; }
    BOOL HasOwnFrame() const { return m_bOwnFrame; }
    BOOL HasRightEdge() const { return m_bRightEdge; }
    CKTRibbonBar* GetRibbonBar() const { return GetOwnerRibbonBar(); }

    // The row this part belongs to; null outside one.
    CKTRibbonCaptionMDITabs* GetTabs() const;
    // The close glyph's size: nothing when measuring a part that shows no
    // glyph, 10 scaled when the look asks for small glyphs, else a square of
    // the text height, at least 16 scaled.
    virtual CSize GetCloseButtonSize(BOOL measure) const;
    // Closes the document of the tab (with the check, only when the row's
    // settings let tabs close documents).
    void CloseDocument(BOOL checkSettings);
    // The caption's text colour for the frame's state.
    COLORREF GetCaptionTextColor() const;
    BOOL IsCaptionButton() const override { return TRUE; }
    // Enter or Space on the focused part does what a click does.
    BOOL OnKeyTip(BOOL) override { return DoDefaultAction(); }

    BOOL m_bOwnLine = FALSE, m_bFullFrame = FALSE, m_bOwnFrame = FALSE, m_bRightEdge = FALSE;

protected:
    // The child window of the part; null but for a tab.
    virtual HWND ChildWindow() const { return nullptr; }
    // The look fills the part; the text colour it answers, else the caption's.
    COLORREF FillPart(CDC* dc);
};
