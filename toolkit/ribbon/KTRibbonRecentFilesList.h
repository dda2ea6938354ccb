// The application menu's list of recent files, at the right of its command
// column: a caption, the pinned files, then the application's recent files,
// one full-width entry each. The entries are made anew whenever the list is
// empty at layout time (a copy on a popup is emptied), so each opening shows
// the current files and pins.
#pragma once

#include "toolkit/ribbon/KTRecentFileButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"

class CKTRibbonRecentFilesList : public CKTRibbonButtonsGroup {
    DECLARE_DYNCREATE(CKTRibbonRecentFilesList)
public:
    // The list's width at 96 DPI.
    static constexpr int kWidth = 300;

    CKTRibbonRecentFilesList() = default;
    explicit CKTRibbonRecentFilesList(LPCSTR label, BOOL showPins = FALSE);

    BOOL ShowsPins() const { return m_bShowPins; }
    // Empties the list and makes the caption and one entry per pinned (with
    // pins shown) and recent file, a file listed once, pinned entries first.
    virtual void FillList();
    // The caption of the n-th entry (from 0): "&1 name" to "&9 name", "1&0 name", then the bare name.
    static CString EntryCaption(int n, const CString& path);

    CSize GetRegularSize(CDC* dc) override;
    // Fills an empty list, then stacks the entries from the top in full-width rows.
    void UpdateAfterLayout(CDC* dc) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    BOOL HideItemLabels() const override { return FALSE; }
    // Clicks the first enabled entry whose mnemonic is the character; FALSE for none.
    BOOL OnMnemonic(UINT character) override;

    BOOL m_bShowPins = FALSE;
};
