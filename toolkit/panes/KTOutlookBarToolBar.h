// The row of small page icons at the bottom of an Outlook tab window in its
// navigation-pane look: one button per page whose page button has no room,
// each activating its page; pages that do not fit go into the chevron.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/Map.h"
#include "toolkit/toolbars/KTToolBar.h"

class CKTOutlookWnd;

class CKTOutlookBarToolBar : public CKTToolBar {
    DECLARE_DYNCREATE(CKTOutlookBarToolBar)
public:
    static constexpr UINT kFirstPageCommand = 0xF203;

    CKTOutlookBarToolBar();
    ~CKTOutlookBarToolBar() override;

    void SetOwnerWnd(CKTOutlookWnd* owner) { m_pOwner = owner; }
    // Empties the row and the map of buttons to pages.
    void ClearPages();
    // A button for the page with its image in the row's list, drawn with the
    // icon's alpha or fully opaque where the icon shows; the button's index.
    int AddPageButton(int page, const CString& label, HICON icon, BOOL alpha);
    // The page a button stands for, -1 for none.
    int PageOfButton(int index) const;
    void SetImageSizes(CSize image, CSize button);
    // The shown chevron becomes the Outlook one (menu of the pane's commands).
    void UseOutlookChevron(BOOL iconsOnly);

    CSize CurrentButtonSize(BOOL large = TRUE) const override;
    CSize CurrentImageSize() const override;
    void LayoutButtons() override;
    BOOL HandleButtonClick(CKTToolbarButton& button) override;
    BOOL GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const override;
    // Each page button checked exactly while its page is active.
    void UpdatePageStates();
    void EnableAllButtons(BOOL customizing) override;
    BOOL IsLocked() const override { return TRUE; }
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    // A new look: the high-contrast state is taken again and the tab window
    // lays itself out and rebuilds the row for the look's sizes.
    void OnVisualManagerChanged() override;
    // The system's high-contrast state as last taken (at creation and on a look change).
    void TakeHighContrast();
    BOOL IsHighContrast() const { return m_bHighContrast; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int AddPageImage(HICON icon, BOOL alpha);

    CMap<int, int, int, int> m_pageOfButton{10};
    CKTOutlookWnd* m_pOwner = nullptr;  // not owned
    CSize m_sizeImage{16, 16};
    CSize m_sizeButton{26, 22};
    BOOL m_bHighContrast = FALSE;
};
