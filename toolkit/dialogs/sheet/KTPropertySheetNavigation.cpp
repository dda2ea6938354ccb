// The sheet's navigation controls: which one each look makes, how each is
// filled from the platform tab control's items, its images and width, and
// how its clicks switch pages.
#include <afx.h>

#include <algorithm>

#include "platform/controls/CommCtrl.h"
#include "platform/gdi/ImageList.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr DWORD kSheetTreeStyle = 0x50010227;  // child, visible, tab stop, buttons, lines, root lines, selection kept, tracking
constexpr DWORD kSheetListStyle = 0x50210151;  // child, visible, scroll bar, tab stop, no integral height, strings, owner-drawn, notify
constexpr DWORD kSheetOutlookBarStyle = 0x50001000;  // child, visible, aligned left
// The label buffers hold one character more than this and start zeroed, so a label that fills the
// whole length still ends in a null.
constexpr int kSheetLabelLength = 255;

// The tab style of each themed-tab look; -1 for the others.
int SheetTabStyleOfLook(int look, BOOL themed)
{
    // Only LookTabs depends on the theme: unthemed it gives -1, just as a look without themed tabs
    // does, and CreateNavigation then stays with the platform's tab control.
    switch (look) {
    case CKTPropertySheet::LookTabs: return themed ? CKTTabWnd::TabStyle3D : -1;
    case CKTPropertySheet::LookSlantedTabs: return CKTTabWnd::TabStyleSlanted;
    case CKTPropertySheet::LookStripTabs: return CKTTabWnd::TabStyleStrip;
    case CKTPropertySheet::LookButtonTabs: return CKTTabWnd::TabStyleButtons;
    case CKTPropertySheet::LookDividerTabs: return CKTTabWnd::TabStyleDivider;
    default: return -1;
    }
}

// The bits per pixel of a list's first image; 0 for an empty list.
int SheetImageDepth(HIMAGELIST images)
{
    if (images == nullptr || ImageList_GetImageCount(images) < 1) return 0;
    // An image list doesn't tell the depth of its pictures directly, so the first image is turned
    // into an icon and the colour bitmap of that icon is measured. The icon belongs to this
    // function and is destroyed before it returns.
    HICON icon = ImageList_GetIcon(images, 0, 0);
    if (icon == nullptr) return 0;
    ICONINFO info{};
    int depth = 0;
    if (GetIconInfo(icon, &info)) {
        BITMAP bitmap{};
        // A monochrome icon has no colour bitmap, and its depth stays 0. SetNavigationImageList
        // takes a depth above 31 as the sign of alpha images.
        if (info.hbmColor != nullptr && GetObject(info.hbmColor, sizeof bitmap, &bitmap) != 0) depth = bitmap.bmBitsPixel;
        // GetIconInfo creates both bitmaps for its caller, so each call would leak two GDI objects
        // without these deletions.
        if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    }
    DestroyIcon(icon);
    return depth;
}

}  // namespace

// ---------------------------------------------------------------- making the controls

CWnd* CKTPropertySheet::CreateNavigation()
{
    if (IsWizard()) return nullptr;
    CTabCtrl* platformTabs = GetTabControl();
    switch (m_nLook) {
    case LookOutlookPane: return CreateNavigationPane();
    case LookTree: {
        // The tree takes the look's colours with the sheet's themed look.
        m_wndTree.m_bVisualManagerStyle = IsThemedLook();
        if (!m_wndTree.Create(kSheetTreeStyle, CRect(0, 0, 0, 0), this, kTreeId)) return nullptr;
        // The sunken edge is for the unthemed tree only.
        if (!IsThemedLook()) m_wndTree.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        if (m_imgNavigation.GetSafeHandle() != nullptr) {
            // The tree gets the sheet's own list object, so m_imgNavigation has to stay alive as
            // long as the tree shows images. SetNavigationImageList hands the list over again
            // after it has rebuilt it.
            m_wndTree.SetImageList(&m_imgNavigation, TVSIL_NORMAL);
            m_wndTree.SetImageList(&m_imgNavigation, TVSIL_STATE);
        }
        // The index of -1 asks for the default image, the one with the page's own number. The tree
        // must exist before this loop, because AddPageToNavigation fills just those controls that
        // have a window.
        for (int i = 0; i < GetPageCount(); ++i) AddPageToNavigation(i, FALSE, -1);
        // The selection can only follow once the items are in, since it is found through the item
        // handle stored in each page.
        SyncNavigationToActivePage();
        return &m_wndTree;
    }
    case LookList:
        if (!CreateNavigationList()) return nullptr;
        for (int i = 0; i < GetPageCount(); ++i) AddPageToNavigation(i, FALSE, -1);
        SyncNavigationToActivePage();
        return &m_wndList;
    default: break;
    }
    const int tabStyle = SheetTabStyleOfLook(m_nLook, IsThemedLook());
    // Negative means no themed tabs: LookTabs without a theme, or a look that the switch above and
    // the style table don't know.
    if (tabStyle < 0) {
        // Plain tabs: the platform's tab control takes the images.
        if (m_imgNavigation.GetSafeHandle() != nullptr && platformTabs->GetSafeHwnd() != nullptr) {
            platformTabs->SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imgNavigation.GetSafeHandle()));
            for (int i = 0; i < GetPageCount(); ++i) {
                TCITEMA item{};
                item.mask = TCIF_IMAGE;
                // Page and image numbers run in step here: page 2 shows image 2. The mask names
                // the image alone, so the item's text stays as it is.
                item.iImage = i;
                platformTabs->SendMessage(TCM_SETITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
            }
        }
        return nullptr;
    }
    // Button tabs are the one look with its tabs at the bottom; EraseSheetBackground allows for
    // this by starting its page band at the top of the client area.
    const int location = m_nLook == LookButtonTabs ? CKTBaseTabWnd::LOCATION_BOTTOM : CKTBaseTabWnd::LOCATION_TOP;
    if (!m_wndTab.CreateTabs(tabStyle, CRect(0, 0, 0, 0), this, kTabsId, location)) return nullptr;
    // The back pointer and the flags are set before the first tab is inserted, so they already
    // hold while the loop below runs.
    m_wndTab.m_pSheet = this;
    m_wndTab.m_bBottomButtons = m_nLook == LookButtonTabs;
    // The tabs' windows are the sheet's property pages, whose lifetime is the sheet's business and
    // not that of the tab control.
    m_wndTab.SetAutoDestroyWindows(FALSE);
    m_wndTab.EnableTabSwap(FALSE);
    m_wndTab.SetSizeTabWindows(FALSE);
    if (m_imgNavigation.GetSafeHandle() != nullptr) m_wndTab.SetImageList(m_imgNavigation.GetSafeHandle());
    for (int i = 0; i < GetPageCount(); ++i) AddPageToNavigation(i, FALSE, -1);
    ReactivateActivePage();
    return &m_wndTab;
}

// Builds the pane look in two layers: the Outlook bar is the child of the sheet, and the pane with
// the page buttons is a tab inside it. The bar must come first because it is the pane's parent.
CWnd* CKTPropertySheet::CreateNavigationPane()
{
    if (!m_wndOutlookBar.Create("", this, CRect(0, 0, 100, 100), kOutlookBarId, kSheetOutlookBarStyle)) return nullptr;
    if (CKTOutlookWnd* tabs = m_wndOutlookBar.GetOutlookWnd()) {
        tabs->SetSeparatorLine(FALSE);
        tabs->SetHideSingleTab(TRUE);
    }
    m_wndPane.SetOwnImageListMode(TRUE);
    if (!m_wndPane.Create(&m_wndOutlookBar, CKTOutlookBarPane::kPageWindowStyle, kOutlookPaneId)) {
        // The bar goes as well when the pane fails. GetNavigationControl judges by window handles
        // and would otherwise report a bar with no buttons in it.
        m_wndOutlookBar.DestroyWindow();
        return nullptr;
    }
    // Owner and back pointer are set before any button is added, so the pane knows its sheet by
    // the time it has something to click.
    m_wndPane.SetOwner(this);
    m_wndPane.m_pParent = this;
    m_wndOutlookBar.AddTab(&m_wndPane, TRUE, TRUE, FALSE);
    m_wndPane.SetTextLabels(TRUE);
    for (int i = 0; i < GetPageCount(); ++i) AddPageToNavigation(i, FALSE, -1);
    SyncNavigationToActivePage();
    return &m_wndOutlookBar;
}

// Safe to call again: an existing list is kept and reported as success, without setting its images
// or font anew. The pages are not added here but by CreateNavigation.
BOOL CKTPropertySheet::CreateNavigationList()
{
    if (m_wndList.GetSafeHwnd() != nullptr) return TRUE;
    if (m_bBackstage) m_wndList.SendMessage(VIVI_ONSETCONTROBACKSTAGEMMODE);
    m_wndList.EnableThemedLook(TRUE);
    m_wndList.SetNavigationMode(TRUE);
    m_wndList.m_bVisualManagerStyle = TRUE;
    if (!m_wndList.Create(kSheetListStyle, CRect(0, 0, 0, 0), this, kListId)) return FALSE;
    if (!IsChildSheet()) m_wndList.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    if (m_imgNavigation.GetSafeHandle() != nullptr) m_wndList.SetImageList(m_imgNavigation.GetSafeHandle());
    // Needs the list's window, since the font is sent to it as a message; for a list not yet
    // created UpdateListFont only drops the old font.
    UpdateListFont();
    return TRUE;
}

// Chooses between an enlarged font and the default one. Whether m_fontList holds a font is also
// the mark of the enlarged state: CalcNavigationWidth measures with it if it exists and with the
// regular font otherwise.
void CKTPropertySheet::UpdateListFont()
{
    m_fontList.DeleteObject();
    if (m_wndList.GetSafeHwnd() == nullptr) return;
    if (IsThemedLook() && CKTVisualManager::Current()->IsPropertySheetListFontLarge(this)) {
        LOGFONTA font{};
        globalUtils.GetRegularFont(GetSafeHwnd()).GetLogFont(&font);
        // A negative height asks for a character height and keeps its sign here: -12 becomes -15.
        // The cast cuts off the fraction, so -11 gives -13.75 and then -13.
        font.lfHeight = LONG(font.lfHeight * 1.25);
        m_fontList.CreateFontIndirect(&font);
        m_wndList.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontList.GetSafeHandle()));
    } else {
        // A null font makes the list let go of the handle deleted above.
        m_wndList.SendMessage(WM_SETFONT, 0);
    }
    m_wndList.RedrawWindow();
}

// Finds the control by its window and not by the look, so it also answers correctly while the look
// and the controls differ. Themed tabs are left out: with them the result is null, as it is with
// plain tabs.
CWnd* CKTPropertySheet::GetNavigationControl()
{
    if (m_wndOutlookBar.GetSafeHwnd() != nullptr) return &m_wndOutlookBar;
    if (m_wndTree.GetSafeHwnd() != nullptr) return &m_wndTree;
    if (m_wndList.GetSafeHwnd() != nullptr) return &m_wndList;
    return nullptr;
}

int CKTPropertySheet::GetNavigationWidth() const
{
    // Goes by the look alone, whether or not the control exists yet. The tab looks take no column
    // beside the pages and give 0.
    return m_nLook == LookOutlookPane || m_nLook == LookTree || m_nLook == LookList ? m_nNavigationWidth : 0;
}

// ---------------------------------------------------------------- filling

void CKTPropertySheet::AddPageToNavigation(int index, BOOL insert, int imageIndex)
{
    CPropertyPage* page = GetPage(index);
    CTabCtrl* platformTabs = GetTabControl();
    if (page == nullptr || platformTabs->GetSafeHwnd() == nullptr) return;
    char label[kSheetLabelLength + 1] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = label;
    item.cchTextMax = kSheetLabelLength;
    platformTabs->SendMessage(TCM_GETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    // One page with an image of another number is enough to set this flag for the whole sheet.
    // SetNavigationImageList then no longer hands a new list to the pane, which would assume that
    // button 3 shows image 3.
    if (imageIndex >= 0 && imageIndex != index) m_bCustomImages = TRUE;
    // Stands before the type check below because the pane accepts plain platform pages too.
    if (m_wndPane.GetSafeHwnd() != nullptr) AddPageToPane(index, insert, imageIndex >= 0 ? imageIndex : index, label);
    auto* themed = dynamic_cast<CKTPropertyPage*>(page);
    // A plain page ends here and gets no entry in the tree, the list or the themed tabs.
    if (themed == nullptr) return;

    if (m_wndTree.GetSafeHwnd() != nullptr) {
        TVINSERTSTRUCTA insertion{};
        insertion.hParent = TVI_ROOT;
        insertion.hInsertAfter = TVI_LAST;
        insertion.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insertion.item.pszText = label;
        // The callback value makes the tree ask for the image when it draws the item, so no fixed
        // number is stored and the picture can depend on the item's state.
        insertion.item.iImage = I_IMAGECALLBACK;
        insertion.item.iSelectedImage = I_IMAGECALLBACK;
        // The page pointer leads back from the item to the page: OnTreeSelChanged reads it to find
        // what was clicked.
        insertion.item.lParam = reinterpret_cast<LPARAM>(page);
        // The handle is kept in the page for the opposite direction, used by
        // SyncNavigationToActivePage and RemovePageFromTree.
        themed->m_hTreeItem = m_wndTree.InsertItem(&insertion);
    }
    if (m_wndList.GetSafeHwnd() != nullptr) {
        // A caption whose group starts at this page must be added before the page's own entry, so
        // that it stands above it.
        for (int g = 0; g < m_arGroupStarts.GetSize(); ++g) {
            if (m_arGroupStarts[g] == index) m_wndList.AddCaption(m_arGroupCaptions[g]);
        }
        // Counted after the captions were added, so that a caption just placed is included. With
        // groups starting at pages 0 and 3, page 3 is appended as entry 5 below two captions, and
        // 5 - 2 gives image 3.
        const int captions = m_wndList.GetCaptionCount();
        const int entry = insert ? int(m_wndList.SendMessage(LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(label)))
                                 : int(m_wndList.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label)));
        // The list box answers with a negative number when it can't add the string; no data may be
        // set then.
        if (entry >= 0) {
            // Captions shift the entries against the page numbers, so an entry is tied to its page
            // by this pointer and not by its position.
            m_wndList.SetItemData(entry, reinterpret_cast<DWORD_PTR>(page));
            m_wndList.SetItemImage(entry, imageIndex >= 0 ? imageIndex : entry - captions);
        }
    }
    if (m_wndTab.GetSafeHwnd() != nullptr) {
        // Without an image list the tab gets -1, no image, even if the caller passed a number.
        const int image = m_imgNavigation.GetSafeHandle() == nullptr ? -1 : (imageIndex >= 0 ? imageIndex : index);
        if (insert) m_wndTab.InsertTab(page, label, index, image, FALSE);
        else m_wndTab.InsertTab(page, label, m_wndTab.GetTabsNum(), image, FALSE);
    }
}

// Every page gets a button, a plain platform page too: its icon is taken
// from the navigation images.
void CKTPropertySheet::AddPageToPane(int index, BOOL insert, int image, LPCSTR label)
{
    // The position -1 appends the button.
    const int at = insert ? index : -1;
    HICON icon = m_imgNavigation.GetSafeHandle() != nullptr ? m_imgNavigation.ExtractIcon(image) : nullptr;
    // Reached without navigation images and also when no icon could be extracted for this number;
    // the button then carries its label only.
    if (icon == nullptr) {
        m_wndPane.InsertImageButton(-1, label, CKTPropSheetPane::kPageButtonCommand, at);
        return;
    }
    m_wndPane.AddIconButton(icon, label, CKTPropSheetPane::kPageButtonCommand, at, m_bAlphaImages);
    ::DestroyIcon(icon);
}

// Fails quietly for a page that never had an item: a plain platform page, a sheet without a tree
// or a page already removed.
BOOL CKTPropertySheet::RemovePageFromTree(CPropertyPage* page)
{
    auto* themed = dynamic_cast<CKTPropertyPage*>(page);
    if (themed == nullptr || m_wndTree.GetSafeHwnd() == nullptr || themed->m_hTreeItem == nullptr) return FALSE;
    const BOOL removed = m_wndTree.DeleteItem(themed->m_hTreeItem);
    // Cleared even if the deletion failed, so neither a second call nor SyncNavigationToActivePage
    // uses a handle that may be stale.
    themed->m_hTreeItem = nullptr;
    return removed;
}

// ---------------------------------------------------------------- images

BOOL CKTPropertySheet::SetNavigationIcons(UINT resourceId, int imageWidth, COLORREF mask, BOOL scale)
{
    CKTToolBarImages svg;
    svg.SetImageSize(CSize(imageWidth, imageWidth));
    if (svg.LoadById(resourceId, nullptr, FALSE, "svg") && svg.GetCount() > 0) {
        CImageList exported;
        // Vector images are scaled before the export, and so FALSE goes to SetNavigationImageList
        // below; TRUE would scale them a second time.
        if (scale) svg.ScaleBy(globalUtils.GetDpiScaleForWindow(GetSafeHwnd()));
        if (svg.ExportToImageList(exported)) {
            SetNavigationImageList(exported.GetSafeHandle(), FALSE);
            // Must follow the call above, which sets the flag itself from the depth it measures.
            m_bAlphaImages = TRUE;
            return TRUE;
        }
    }
    CKTToolBarImages png;
    png.SetImageSize(CSize(imageWidth, imageWidth));
    if (png.LoadById(resourceId, nullptr, FALSE, "png") && png.GetImageWell() != nullptr) {
        BITMAP strip{};
        GetObject(png.GetImageWell(), sizeof strip, &strip);
        // Only the width of an image is given by the caller. The height is read from the loaded
        // strip, so images need not be square: a strip 24 high with a width of 16 gives images of
        // 16 by 24.
        png.SetImageSize(CSize(imageWidth, strip.bmHeight));
        CImageList exported;
        if (png.GetCount() > 0 && png.ExportToImageList(exported)) {
            SetNavigationImageList(exported.GetSafeHandle(), scale);
            return TRUE;
        }
    }
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA(resourceId), RT_BITMAP);
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageA(module, MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr) return FALSE;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    // The list gets the depth of the bitmap so that colours aren't reduced on adding. Depths not
    // named below fall back to 4 bits.
    UINT flags = ILC_COLOR4;
    switch (info.bmBitsPixel) {
    case 8: flags = ILC_COLOR8; break;
    case 16: flags = ILC_COLOR16; break;
    case 24: flags = ILC_COLOR24; break;
    case 32: flags = ILC_COLOR32; break;
    default: break;
    }
    // The colour -1 means that no colour is transparent, and the list is made without a mask.
    if (mask != COLORREF(-1)) flags |= ILC_MASK;
    CImageList loaded;
    BOOL ok = loaded.Create(imageWidth, info.bmHeight, flags, 0, 0);
    if (ok) ok = ImageList_AddMasked(loaded.GetSafeHandle(), bitmap, mask) >= 0;
    // The image list keeps its own copy of the pixels, so the bitmap can go whether or not adding
    // it worked.
    DeleteObject(bitmap);
    if (!ok) return FALSE;
    // Only 32-bit images are scaled. The list stays owned by the local object, as the sheet works
    // on a duplicate.
    SetNavigationImageList(loaded.GetSafeHandle(), scale && info.bmBitsPixel == 32);
    m_bAlphaImages = info.bmBitsPixel == 32;
    return TRUE;
}

// Replaces the sheet's images with a copy of the given list and passes it to the control in use.
// The given list remains the caller's. It must not be the sheet's own list, which is deleted
// before the argument is read.
void CKTPropertySheet::SetNavigationImageList(HIMAGELIST images, BOOL scale)
{
    m_imgNavigation.DeleteImageList();
    if (images == nullptr) return;
    m_bAlphaImages = SheetImageDepth(images) > 31;
    const double factor = globalUtils.GetDpiScaleForWindow(GetSafeHwnd());
    // Images without alpha keep their size, and at a factor of 1.0 there is nothing to scale.
    if (scale && m_bAlphaImages && factor != 1.0) {
        CImageList source;
        source.Attach(ImageList_Duplicate(images));
        CKTToolBarImages scaled;
        if (scaled.LoadFromImageList(source) && scaled.ScaleBy(factor)) scaled.ExportToImageList(m_imgNavigation);
    }
    // Still empty if no scaling was wanted or if it failed, so a failed scaling leaves the images
    // at their original size instead of leaving none.
    if (m_imgNavigation.GetSafeHandle() == nullptr) m_imgNavigation.Attach(ImageList_Duplicate(images));
    // One look has one control, so the first match is enough.
    if (m_wndTab.GetSafeHwnd() != nullptr) {
        m_wndTab.SetImageList(m_imgNavigation.GetSafeHandle());
        m_wndTab.RecalcTabLayout();
    } else if (m_wndPane.GetSafeHwnd() != nullptr && !m_bCustomImages) {
        m_wndPane.TakeImages(m_imgNavigation);
    } else if (m_wndList.GetSafeHwnd() != nullptr) {
        m_wndList.SetImageList(m_imgNavigation.GetSafeHandle());
    } else if (m_wndTree.GetSafeHwnd() != nullptr) {
        m_wndTree.SetImageList(&m_imgNavigation, TVSIL_NORMAL);
        m_wndTree.SetImageList(&m_imgNavigation, TVSIL_STATE);
    }
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---------------------------------------------------------------- width

int CKTPropertySheet::CalcNavigationWidth()
{
    CClientDC dc(this);
    CFont* font = m_fontList.GetSafeHandle() != nullptr ? &m_fontList : &globalUtils.GetRegularFont(GetSafeHwnd());
    CFont* previous = dc.SelectObject(font);
    CTabCtrl* platformTabs = GetTabControl();
    int width = 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        char label[kSheetLabelLength + 1] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = label;
        item.cchTextMax = kSheetLabelLength;
        platformTabs->SendMessage(TCM_GETITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        int labelWidth = dc.GetTextExtent(CString(label)).cx;
        // Fixed room for the tree's indent and image, which is why the tree is left out of the
        // image step below.
        if (m_nLook == LookTree) labelWidth += Scale(50);
        width = std::max(width, labelWidth);
    }
    if (m_imgNavigation.GetSafeHandle() != nullptr && m_nLook != LookTree) {
        int imageWidth = 0, imageHeight = 0;
        ImageList_GetIconSize(m_imgNavigation.GetSafeHandle(), &imageWidth, &imageHeight);
        // In the pane the wider of image and label decides, in the list the two add up: 120 and 26
        // give 120 here but 146 there.
        if (m_nLook == LookOutlookPane) width = std::max(width, imageWidth + Scale(10));
        else width += imageWidth + Scale(10);
    }
    if (m_nLook == LookList) width += CKTVisualManager::Current()->GetListMarkerWidth(&m_wndList);
    // Group captions are measured only in the enlarged state. They compete with the full width
    // reached so far, since they have no image beside them.
    if (m_fontList.GetSafeHandle() != nullptr) {  // the enlarged list font
        for (int g = 0; g < m_arGroupCaptions.GetSize(); ++g)
            width = std::max(width, int(dc.GetTextExtent(m_arGroupCaptions[g]).cx));
    }
    // The font must leave the device context before the context is released.
    dc.SelectObject(previous);
    return m_bBackstage ? width + Scale(82) : width + 2 * Scale(10);
}

// ---------------------------------------------------------------- the pane

// Checks the selected page's button alone and scrolls it into view.
void CKTPropertySheet::SelectPaneButton(int index)
{
    if (m_wndPane.GetSafeHwnd() == nullptr) return;
    for (int i = 0; i < m_wndPane.GetCount(); ++i) {
        const UINT style = m_wndPane.GetButtonStyle(i);
        // Only the checked bit changes and the other style bits pass through. An index that
        // matches no button unchecks them all.
        const UINT wanted = i == index ? (style | CKTToolbarButton::kChecked) : (style & ~CKTToolbarButton::kChecked);
        if (wanted != style) m_wndPane.SetButtonStyle(i, wanted);
    }
    m_wndPane.EnsureButtonVisible(index);
}

// A new look measures the buttons anew.
void CKTPropertySheet::RelayoutNavigationPane()
{
    if (m_wndPane.GetSafeHwnd() == nullptr) return;
    m_wndPane.LayoutButtons();
    m_wndOutlookBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---------------------------------------------------------------- switching

BOOL CKTPropertySheet::SwitchFromNavigation(int index)
{
    if (m_effect != kNone && IsThemedLook()) return SetActivePageAnimated(index);
    return SetActivePage(index);
}

// Brings each existing control in line with the active page. It serves after filling and after a
// refused switch, when the control already shows the clicked entry but the page has stayed.
void CKTPropertySheet::SyncNavigationToActivePage()
{
    CPropertyPage* active = GetActivePage();
    if (m_wndList.GetSafeHwnd() != nullptr) {
        for (int i = 0; i < m_wndList.GetCount(); ++i) {
            // Compares page pointers because captions make entry and page numbers differ. Without
            // an active page nothing is selected.
            if (reinterpret_cast<CPropertyPage*>(m_wndList.GetItemData(i)) == active && active != nullptr) {
                m_wndList.SetCurSel(i);
                break;
            }
        }
    }
    auto* themed = dynamic_cast<CKTPropertyPage*>(active);
    if (m_wndTree.GetSafeHwnd() != nullptr && themed != nullptr && themed->m_hTreeItem != nullptr)
        m_wndTree.SelectItem(themed->m_hTreeItem);
    // The qualified name calls the base version directly and passes by any override in the tab
    // control's own class, so the tab is marked without running that override.
    if (m_wndTab.GetSafeHwnd() != nullptr && GetActiveIndex() >= 0) m_wndTab.CKTTabWnd::ActivateTab(GetActiveIndex());
    if (m_wndPane.GetSafeHwnd() != nullptr && GetActiveIndex() >= 0) {
        m_nSelectedPaneButton = GetActiveIndex();
        SelectPaneButton(m_nSelectedPaneButton);
    }
}

void CKTPropertySheet::OnListSelChange()
{
    const int selected = m_wndList.GetCurSel();
    if (selected < 0) return;
    auto* page = reinterpret_cast<CPropertyPage*>(m_wndList.GetItemData(selected));
    // A pointer is looked up among the sheet's pages before use, so an entry that carries no page
    // gives -1 and ends below.
    const int index = page != nullptr ? GetPageIndex(page) : -1;
    // The click on the page already shown ends here, before any redraw is held back.
    if (index < 0 || index == GetActiveIndex()) return;
    const BOOL composed = CKTVisualManager::Current()->IsDwmCompositionUsed();
    // Under composition the sheet's drawing is held back so that the half-finished switch isn't
    // seen. Each path from here must reach the matching TRUE below, or the sheet would stay
    // frozen.
    if (composed) SendMessage(WM_SETREDRAW, FALSE);
    const BOOL switched = SwitchFromNavigation(index);
    if (composed) {
        SendMessage(WM_SETREDRAW, TRUE);
        // Switching redraw on again paints nothing by itself, so the whole sheet and its children
        // are invalidated.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    if (!switched) SyncNavigationToActivePage();
    m_wndList.RedrawWindow();
}

void CKTPropertySheet::OnTreeSelChanged(NMHDR*)
{
    const HTREEITEM caret = m_wndTree.GetSelectedItem();
    auto* page = caret != nullptr ? reinterpret_cast<CPropertyPage*>(m_wndTree.GetItemData(caret)) : nullptr;
    const int index = page != nullptr ? GetPageIndex(page) : -1;
    // This also stops the echo: when SyncNavigationToActivePage selects the active page's item,
    // the index equals the active one and no second switch begins.
    if (index < 0 || index == GetActiveIndex()) return;
    // Has to be read before the switch, after which the old page can no longer be asked for as the
    // active one.
    auto* previous = dynamic_cast<CKTPropertyPage*>(GetActivePage());
    // Marks that the tree itself started the page change. It is held for the whole switch,
    // including the redraw, and cleared on success and failure alike.
    m_bInTreeChange = TRUE;
    const BOOL composed = CKTVisualManager::Current()->IsDwmCompositionUsed();
    if (composed) SendMessage(WM_SETREDRAW, FALSE);
    const BOOL switched = SwitchFromNavigation(index);
    if (composed) {
        SendMessage(WM_SETREDRAW, TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    m_bInTreeChange = FALSE;
    if (!switched) {
        SyncNavigationToActivePage();
    } else if (previous != nullptr && previous->m_hTreeItem != nullptr) {
        CRect item;
        // The item left behind is repainted because its look can depend on whether its page is
        // active. GetItemRect fails for an item that isn't visible, and then nothing needs
        // painting.
        if (m_wndTree.GetItemRect(previous->m_hTreeItem, item, FALSE)) m_wndTree.InvalidateRect(item);
    }
}
