// A ready-made backstage page: the recent documents and, beside them, the
// recent places (their folders), each with its header in the look's large
// font, pins where asked. Every action is the lists' own.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/ribbon/backstage/KTRecentFilesListBox.h"

class CKTRibbonBackstagePageRecent : public CKTDialog {
    DECLARE_DYNCREATE(CKTRibbonBackstagePageRecent)
public:
    // Bit 0: the places column; bit 1: pins in the lists.
    static constexpr UINT kShowPlaces = 1, kShowPins = 2;

    explicit CKTRibbonBackstagePageRecent(CWnd* parent = nullptr);
    // Before the window exists.
    void SetFlags(UINT flags) { m_nFlags = flags; }
    UINT GetFlags() const { return m_nFlags; }
    CKTRecentFilesListBox& GetDocumentsList() { return m_wndDocuments; }
    CKTRecentFilesListBox& GetPlacesList() { return m_wndPlaces; }

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawHeaders(CDC* dc);

    CKTRecentFilesListBox m_wndDocuments;
    CKTRecentFilesListBox m_wndPlaces;
    UINT m_nFlags = kShowPlaces | kShowPins;
};
