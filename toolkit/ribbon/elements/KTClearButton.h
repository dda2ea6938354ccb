// The clear button of a ribbon edit in search mode: a themed push button
// with the hand cursor and the toolkit's clear glyph; a click empties the
// edit and leaves the focus in it.
#pragma once

#include "toolkit/dialogs/KTButton.h"

class CKTRibbonEdit;

class CKTClearButton : public CKTButton {
public:
    explicit CKTClearButton(CKTRibbonEdit& edit) : m_edit(edit) {}

    // An invisible child of the host window with an empty text and id -1.
    BOOL CreateFor(CWnd* parent, BOOL onQAT);
    void OnDraw(CDC* dc, const CRect& rect, UINT state) override;
    const CKTToolBarImages& GetGlyph() const { return m_glyph; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void LoadGlyph();

private:
    CKTRibbonEdit& m_edit;
    CKTToolBarImages m_glyph;
};
