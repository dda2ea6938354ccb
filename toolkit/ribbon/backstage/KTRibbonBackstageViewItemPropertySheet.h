// A page of the backstage view that is a property sheet: a list of page
// names (in groups, with optional icons) at the left and the chosen page at
// the right, each page with its caption drawn above it. The item makes the
// sheet the first time it is shown and deletes it with itself; the pages
// stay their creator's, as the pages of any sheet do.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "platform/mfc/Array.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"

class CKTBackstagePropertySheetCtrl;
class CKTPropertyPage;

class CKTRibbonBackstageViewItemPropertySheet : public CKTRibbonBackstageViewItemForm {
    DECLARE_DYNCREATE(CKTRibbonBackstageViewItemPropertySheet)
public:
    CKTRibbonBackstageViewItemPropertySheet() = default;
    // The item's caption; the navigation icons (a bitmap of icons of the
    // width, 0 for none) and whether they follow the DPI.
    explicit CKTRibbonBackstageViewItemPropertySheet(LPCSTR caption, UINT navigationIcons = 0, int iconWidth = 0,
                                                     BOOL scaleIcons = FALSE);
    // The pages outlive the item: they stop drawing its images.
    ~CKTRibbonBackstageViewItemPropertySheet() override;

    // ---- pages, before the sheet is made ----
    void AddPage(CKTPropertyPage* page);
    // Starts a navigation group with the caption at the next page.
    void AddGroup(LPCSTR caption);
    const std::vector<CKTPropertyPage*>& GetPages() const { return m_pages; }

    // ---- options ----
    // The navigation list's width (-1: the sheet's default).
    void SetNavigationWidth(int width) { m_nNavigationWidth = width; }
    void SetLayoutOption(int option) { m_nLayoutOption = option; }
    // The sheet's own page transition, used while the ribbon's is not followed.
    void SetPageTransitionEffect(int effect, int duration = 300)
    {
        m_nTransitionEffect = effect;
        m_nTransitionDuration = duration;
    }
    void FollowRibbonTransitions(BOOL follow) { m_bFollowRibbonTransitions = follow; }
    // A caption row above the pages, as high as one entry of the navigation list.
    void ShowNavigationCaptionRow(BOOL show) { m_bNavigationCaptionRow = show; }

    CKTBackstagePropertySheetCtrl* GetSheet() const;
    // The caption row's height: the navigation list's entry height with the
    // row and a sheet window, else 0.
    int GetNavigationCaptionHeight() const;

    CWnd* CreatePageWindow() override;
    // Maps the corner into the first page that has a window and keeps it in every page.
    void SetPageReservedRect(const CRect& rect) override;
    // Records in the sheet whether its pages are in use, applies the page
    // transition and, when they are, lays the sheet and its page out again.
    void SetPageActive(BOOL active) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;

protected:
    // Every page of the sheet draws the images in its reserved corner.
    void GiveImagesToPage() override;

private:
    UINT m_nNavigationIcons = 0;
    BOOL m_bScaleIcons = FALSE;
    int m_nIconWidth = 0;
    int m_nNavigationWidth = -1;
    int m_nLayoutOption = 0;
    CStringArray m_groupCaptions;
    std::vector<CKTPropertyPage*> m_pages;  // not owned; null starts a group
    int m_nTransitionEffect = 0;
    int m_nTransitionDuration = 300;
    BOOL m_bFollowRibbonTransitions = TRUE;
    BOOL m_bNavigationCaptionRow = FALSE;
};
