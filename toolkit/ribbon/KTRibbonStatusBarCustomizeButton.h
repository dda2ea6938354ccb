// An item of the status bar's configuration menu: the element's label and,
// after a tab, its current text, checked while the element is shown. A click
// shows or hides the element and lays the bar out again; the menu stays open.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonStatusBar;

class CKTRibbonStatusBarCustomizeButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonStatusBarCustomizeButton)
public:
    // Element texts longer than this are cut to kShownLength characters.
    static constexpr int kLongText = 50, kShownLength = 49;

    CKTRibbonStatusBarCustomizeButton() = default;
    CKTRibbonStatusBarCustomizeButton(LPCSTR label, CKTBaseRibbonElement* target);

    CKTBaseRibbonElement* GetTargetElement() const { return m_pTarget; }
    // The element's current text as the item shows it.
    CString ShownElementText() const;
    // The item's text: label, tab, element text.
    CString ItemText() const;
    void SetStatusBar(CKTRibbonStatusBar* bar) { m_pStatusBar = bar; }

    CSize GetIntermediateSize(CDC* dc) override;
    void OnDraw(CDC* dc) override;
    void OnClick(CPoint point) override;

private:
    CKTBaseRibbonElement* m_pTarget = nullptr;  // not owned
    CKTRibbonStatusBar* m_pStatusBar = nullptr;
};
