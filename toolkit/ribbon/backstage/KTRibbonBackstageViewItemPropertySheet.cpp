// The backstage item whose page is a property sheet: making the sheet with
// its navigation list, groups and pages, its transitions and its caption row.
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemPropertySheet.h"

#include "platform/user/Paint.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/backstage/KTBackstagePropertySheetCtrl.h"

// Collects property pages and group markers in one ordered list, then replays that list into a new
// sheet control when the page window is made. From then on the sheet is held in m_pPage, and the
// remaining methods reach it through GetSheet, leaving early while it is null. Pages and groups
// must therefore be added before CreatePageWindow runs, because later additions reach just the
// list. The pages are borrowed: they hold pointers to image lists inside the item, so the
// destructor has to clear those pointers.
IMPLEMENT_DYNCREATE(CKTRibbonBackstageViewItemPropertySheet, CKTRibbonBackstageViewItemForm)

namespace {

constexpr int kSheetItemDefaultNavigationWidth = 100;
constexpr COLORREF kSheetItemIconMask = RGB(255, 0, 255);
constexpr DWORD kSheetItemStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

CKTRibbonBackstageViewItemPropertySheet::CKTRibbonBackstageViewItemPropertySheet(LPCSTR caption,
                                                                                 UINT navigationIcons,
                                                                                 int iconWidth, BOOL scaleIcons)
    : CKTRibbonBackstageViewItemForm(0, caption),
      m_nNavigationIcons(navigationIcons),
      m_bScaleIcons(scaleIcons),
      m_nIconWidth(iconWidth)
{
}

CKTRibbonBackstageViewItemPropertySheet::~CKTRibbonBackstageViewItemPropertySheet()
{
    // The pages outlive the item: each one handed our images forgets them, whether
    // or not a sheet was ever made around it.
    for (CKTPropertyPage* page : m_pages)
        if (page != nullptr && (page->m_pBackstageImage == &m_Images || page->m_pBackstageImage == &m_TintedImages))
            page->m_pBackstageImage = nullptr;
}

void CKTRibbonBackstageViewItemPropertySheet::AddPage(CKTPropertyPage* page)
{
    if (page != nullptr) m_pages.push_back(page);
}

void CKTRibbonBackstageViewItemPropertySheet::AddGroup(LPCSTR caption)
{
    // The null entry holds the group's place among the pages, and its caption goes to a parallel
    // array. Group A, page p, group B, page q gives the list null, p, null, q and the captions A,
    // B, so the nth null pairs with the nth caption.
    m_pages.push_back(nullptr);
    m_groupCaptions.Add(CString(caption != nullptr ? caption : ""));
}

CKTBackstagePropertySheetCtrl* CKTRibbonBackstageViewItemPropertySheet::GetSheet() const
{
    // Gives null both before the page window exists and when it is some other kind of window, so
    // callers test the result.
    return dynamic_cast<CKTBackstagePropertySheetCtrl*>(m_pPage);
}

int CKTRibbonBackstageViewItemPropertySheet::GetNavigationCaptionHeight() const
{
    CKTBackstagePropertySheetCtrl* sheet = GetSheet();
    if (!m_bNavigationCaptionRow || sheet == nullptr || sheet->GetSafeHwnd() == nullptr) return 0;
    CKTListBox& list = sheet->GetNavigationList();
    return list.GetSafeHwnd() != nullptr ? int(list.SendMessage(LB_GETITEMHEIGHT, 0, 0)) : 0;
}

CWnd* CKTRibbonBackstageViewItemPropertySheet::CreatePageWindow()
{
    CWnd* host = GetHostWnd();
    if (host == nullptr) return nullptr;
    auto* sheet = new CKTBackstagePropertySheetCtrl;
    // The item deletes the sheet; its window going must not.
    sheet->SetAutoDelete(FALSE);
    sheet->EnableThemedLook(TRUE);
    sheet->EnableLayout(TRUE, nullptr, m_nLayoutOption);
    // A width of 0 or more is passed on unscaled; a negative one selects the default of 100,
    // scaled for the host window.
    const int navigationWidth =
        m_nNavigationWidth >= 0 ? m_nNavigationWidth
                                : globalUtils.ScaleIntForWindow(kSheetItemDefaultNavigationWidth, host->GetSafeHwnd());
    sheet->SetLook(CKTPropertySheet::LookList, navigationWidth);
    if (m_bNavigationCaptionRow) sheet->SetListHeaderOption(TRUE);
    if (m_nNavigationIcons != 0)
        sheet->SetNavigationIcons(m_nNavigationIcons, m_nIconWidth, kSheetItemIconMask, m_bScaleIcons);
    sheet->SetBackstageHosted();
    // Counts the null entries passed so far, which is the index of the next group's caption.
    int group = 0;
    for (CKTPropertyPage* page : m_pages) {
        if (page == nullptr) {
            sheet->AddNavigationGroup(group < m_groupCaptions.GetSize() ? LPCSTR(m_groupCaptions[group]) : "");
            ++group;
        } else {
            // The page keeps a bare pointer to the images, which is what the destructor looks for
            // and resets.
            page->m_pBackstageImage = GetPageImages();
            sheet->AddSheetPage(page);
        }
    }
    // Holds back drawing in the host while the sheet and its children appear. Windows allows one
    // locked window at a time, so the lock is released below only if this call obtained it.
    const BOOL locked = ::LockWindowUpdate(host->GetSafeHwnd());
    // The qualified name calls the base sheet's Create directly, without virtual dispatch.
    const BOOL created = sheet->CKTPropertySheet::Create(host, kSheetItemStyle);
    if (locked) ::LockWindowUpdate(nullptr);
    // Auto-delete is off, so destroying a half-made window does not free the object and the delete
    // is still needed. m_pPage is not assigned until creation has succeeded, so it never points to
    // the deleted sheet.
    if (!created) {
        if (sheet->GetSafeHwnd() != nullptr) sheet->DestroyWindow();
        delete sheet;
        return nullptr;
    }
    m_pPage = sheet;
    CRect window;
    sheet->GetWindowRect(window);
    // The navigation list's width and the caption's height are added to the window's size: a 400
    // by 300 window with a list of 100 and a caption of 20 needs at least 500 by 320.
    m_szMinimum = CSize(window.Width() + sheet->GetNavigationWidth(), window.Height() + GetCaptionHeight());
    return m_pPage;
}

void CKTRibbonBackstageViewItemPropertySheet::SetPageReservedRect(const CRect& rect)
{
    CKTBackstagePropertySheetCtrl* sheet = GetSheet();
    if (sheet == nullptr || sheet->GetSafeHwnd() == nullptr) return;
    // The rectangle arrives in the sheet's client coordinates and is converted once, by the first
    // page that has a window. If that page starts at (100, 20) in the sheet, a corner at (0, 0)
    // becomes (-100, -20). The second loop stores the same result in the pages without a window
    // too.
    CRect mapped = rect;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        if (page == nullptr || page->GetSafeHwnd() == nullptr) continue;
        ::MapWindowPoints(sheet->GetSafeHwnd(), page->GetSafeHwnd(), reinterpret_cast<POINT*>(&mapped), 2);
        break;
    }
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CKTPropertyPage*>(sheet->GetPage(i))) page->m_rectBackstageReserved = mapped;
}

void CKTRibbonBackstageViewItemPropertySheet::GiveImagesToPage()
{
    CKTBackstagePropertySheetCtrl* sheet = GetSheet();
    if (sheet == nullptr) return;
    CKTToolBarImages* images = GetPageImages();
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CKTPropertyPage*>(sheet->GetPage(i))) page->m_pBackstageImage = images;
}

void CKTRibbonBackstageViewItemPropertySheet::SetPageActive(BOOL active)
{
    CKTBackstagePropertySheetCtrl* sheet = GetSheet();
    if (sheet == nullptr) return;
    sheet->SetPagesActive(active);
    int effect = m_nTransitionEffect, duration = m_nTransitionDuration;
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    // The ribbon's effect and duration win only while they are followed and a bar can be found;
    // otherwise the item's own values stand.
    if (m_bFollowRibbonTransitions && bar != nullptr) {
        effect = bar->GetBackstagePageTransitionEffect();
        duration = bar->GetBackstagePageTransitionDuration();
    }
    sheet->SetPageTransitionEffect(effect, duration);
    // The active state and transition above are recorded even for a hidden or windowless sheet;
    // the layout below needs a live window.
    if (!active || sheet->GetSafeHwnd() == nullptr) return;
    // Runs from the outside in: the sheet, then its pages, then the controls of the active page,
    // which depend on the page's size.
    sheet->AdjustAfterResize();
    sheet->ResizePages();
    if (auto* page = dynamic_cast<CKTPropertyPage*>(sheet->GetActivePage()); page != nullptr && page->GetSafeHwnd() != nullptr)
        page->AdjustControlsLayout();
}

void CKTRibbonBackstageViewItemPropertySheet::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonBackstageViewItemForm::CopyFrom(other);
    const auto* sheet = dynamic_cast<const CKTRibbonBackstageViewItemPropertySheet*>(&other);
    // For another kind of item, the base class part is all that is copied.
    if (sheet == nullptr) return;
    m_nNavigationIcons = sheet->m_nNavigationIcons;
    m_bScaleIcons = sheet->m_bScaleIcons;
    m_nIconWidth = sheet->m_nIconWidth;
    m_nNavigationWidth = sheet->m_nNavigationWidth;
    m_nLayoutOption = sheet->m_nLayoutOption;
    m_groupCaptions.Copy(sheet->m_groupCaptions);
    // Copies pointers, so both items now list the same page objects and neither owns them. The
    // destructor compares against its own image lists, so deleting one item leaves a page alone
    // that draws the other's images.
    m_pages = sheet->m_pages;
    m_nTransitionEffect = sheet->m_nTransitionEffect;
    m_nTransitionDuration = sheet->m_nTransitionDuration;
    m_bFollowRibbonTransitions = sheet->m_bFollowRibbonTransitions;
    m_bNavigationCaptionRow = sheet->m_bNavigationCaptionRow;
}
