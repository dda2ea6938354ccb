// The gallery's model: construction, images, items and groups, the element
// list of icons and captions, the sizes in the panel and the inline grid.
#include "toolkit/ribbon/KTRibbonPaletteButton.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTSVGImageList.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNCREATE(CKTRibbonPaletteButton, CKTRibbonButton)

namespace {

// The navigation column's own width before the menu glyph's.
constexpr int kNavigationWidth = 6;
// Columns of a gallery that the description gives none.
constexpr int kDefaultColumns = 6, kSimplifiedColumns = 2, kMinColumns = 3;

}  // namespace

// One map shared by all galleries, built at the first call. Clear erases by palette id, or by
// command id where the palette id is 0, so other users of the map must choose the key the same
// way.
std::map<UINT, int>& CKTRibbonPaletteButton::PaletteSelectionMap()
{
    static std::map<UINT, int> map;
    return map;
}

CKTRibbonPaletteButton::CKTRibbonPaletteButton() { CommonInit(); }

CKTRibbonPaletteButton::CKTRibbonPaletteButton(UINT id, LPCSTR text, int smallImageIndex, int largeImageIndex,
                                               UINT imagesResId, int itemWidth, UINT simplifiedResId,
                                               int simplifiedItemWidth, int simplifiedStyle, BOOL hiddenInNormalMode)
    : CKTRibbonButton(id, text, smallImageIndex, largeImageIndex)
{
    // Has to run before the loading below, since it changes the auto-scale setting only of lists
    // that are still empty.
    CommonInit();
    m_nItemCount = LoadImages(m_images, imagesResId, itemWidth);
    const int simplified = LoadImages(m_simplifiedImages, simplifiedResId, simplifiedItemWidth);
    // One item index serves both lists, so their counts must match. With 12 normal and 10
    // simplified images the simplified list is dropped, and GetItemImageSize falls back to the
    // normal one.
    if (simplified > 0 && simplified != m_images.GetCount()) m_simplifiedImages.Clear();
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
    // Comes last because it builds one icon for each of the m_nItemCount items.
    CreateIcons();
}

CKTRibbonPaletteButton::CKTRibbonPaletteButton(UINT id, LPCSTR text, int smallImageIndex, int largeImageIndex,
                                               CSize itemSize, int itemCount, BOOL framedItems,
                                               CSize simplifiedItemSize, int simplifiedStyle, BOOL hiddenInNormalMode)
    : CKTRibbonButton(id, text, smallImageIndex, largeImageIndex)
{
    CommonInit();
    m_bOwnerDrawn = TRUE;
    m_bFramedItems = framedItems;
    m_nItemCount = itemCount;
    // The list carries just the item size here. No icons are made yet: groups may still be added,
    // and GetRegularSize creates the icons when it finds none.
    m_images.SetImageSize(itemSize);
    if (simplifiedItemSize != CSize(0, 0)) m_simplifiedImages.SetImageSize(simplifiedItemSize);
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
}

CKTRibbonPaletteButton::~CKTRibbonPaletteButton()
{
    RemoveAllIcons();
    DropSelectedIcon();
}

void CKTRibbonPaletteButton::CommonInit()
{
    // Lists without images yet are not rescaled by themselves in a per-monitor aware process.
    const BOOL perMonitor = globalData.IsPerMonitorDpiAware();
    for (CKTToolBarImages* images : {&m_images, &m_simplifiedImages, &m_greyImages, &m_greySimplifiedImages})
        if (images->GetCount() == 0 && perMonitor) images->SetAutoScale(FALSE);
}

int CKTRibbonPaletteButton::LoadImages(CKTToolBarImages& images, UINT resId, int itemWidth)
{
    // Returning 0 means no items, and a gallery without items takes the button look.
    if (resId == 0 || itemWidth == 0) return 0;
    CKTSVGImageList svg;
    // The resource is tried as SVG first. The first image must exist because its document gives
    // the size of all items; itemWidth then plays no part.
    if (svg.LoadFromResourceId(resId, AfxGetResourceHandle()) && svg.GetCount() > 0 && svg.GetAt(0) != nullptr) {
        CKTSVG& first = svg.GetAt(0)->GetDocument();
        images.SetImageSize(CSize(int(first.m_width), int(first.m_height)));
        images.AddSVGList(svg);
    } else {
        // The height is known only after loading, so 0 stands in until the strip can be measured.
        // A 320 x 32 strip with an item width of 32 ends as ten items of 32 x 32.
        images.SetImageSize(CSize(itemWidth, 0));
        if (!images.LoadById(resId, AfxGetResourceHandle())) return 0;
        // Items of the given width, as high as the strip; the count follows.
        BITMAP strip{};
        ::GetObject(images.GetImageWell(), sizeof strip, &strip);
        images.SetImageSize(CSize(itemWidth, strip.bmHeight));
    }
    // Outside per-monitor awareness the images are scaled once, here, and GetItemImageSize returns
    // their size as it is. In a per-monitor aware process they stay unscaled and that method
    // scales the size instead, so the factor is applied once either way.
    if (!globalData.IsPerMonitorDpiAware()) {
        const double scale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
        if (scale != 1.0) {
            images.SetTransparentColor(globalData.clrBtnFace);
            images.ScaleBy(scale);
        }
    }
    return images.GetCount();
}

void CKTRibbonPaletteButton::AddGroup(LPCSTR name, int itemCount)
{
    if (!m_bOwnerDrawn) return;
    m_groupNames.push_back(name != nullptr ? name : "");
    // The start is the item count before this group is added: groups of 4 and 3 items in an empty
    // gallery start at 0 and 4, and the count becomes 7.
    m_groupStarts.push_back(m_nItemCount);
    m_nItemCount += itemCount;
    // The old icons no longer match the groups; GetRegularSize rebuilds the list when it finds it
    // empty.
    RemoveAllIcons();
}

void CKTRibbonPaletteButton::AddSubItem(CKTBaseRibbonElement* button, int index, BOOL above)
{
    if (button == nullptr) return;
    button->m_bExtraFlag = above != FALSE;
    InsertSubItem(button, index);
}

void CKTRibbonPaletteButton::AssignItemImages(const CKTToolBarImages& images)
{
    images.CopyTo(m_images);
    m_nItemCount = m_images.GetCount();
}

void CKTRibbonPaletteButton::SetCheckBoxOptions(BOOL on, int corner, BOOL overImage)
{
    m_bItemCheckBoxes = on;
    m_nCheckBoxCorner = corner;
    m_bCheckBoxOverImage = overImage;
}

void CKTRibbonPaletteButton::SetLabelOptions(BOOL on, int position, COLORREF color)
{
    m_bItemLabels = on;
    m_nLabelPosition = position;
    m_clrLabel = color;
}

void CKTRibbonPaletteButton::SetDropDownResize(BOOL on, BOOL verticalOnly)
{
    m_bOwnPopupSize = on;
    m_bVerticalResizeOnly = verticalOnly;
}

void CKTRibbonPaletteButton::Clear()
{
    // Forgets the remembered selection too, under the palette id or, where that is 0, the command
    // id.
    PaletteSelectionMap().erase(m_nPaletteID != 0 ? m_nPaletteID : m_nID);
    RemoveAllIcons();
    m_groupNames.clear();
    m_groupStarts.clear();
    m_itemStrings.clear();
    m_itemKeys.clear();
    for (CKTToolBarImages* images : {&m_images, &m_simplifiedImages, &m_greyImages, &m_greySimplifiedImages})
        images->Clear();
    m_nScrollRow = m_nLastScrollRow = m_nItemCount = 0;
}

BOOL CKTRibbonPaletteButton::IsShownAsMenu() const
{
    // The simplified mode test recurs in IsButtonLook and CanReduceSize, so the three must change
    // together. It relies on m_bSmallIcons, which UpdateIconSizeClass keeps current.
    return (m_bSimplifiedMode && (m_nSimplifiedStyle != 0 || !m_bSmallIcons)) || m_bButtonMode ||
           m_bAddedInCustomization || m_bOnMenuModePanel;
}

void CKTRibbonPaletteButton::SetMenuListMode(BOOL on, BOOL highlightImageOnly)
{
    m_bHighlightImageOnly = highlightImageOnly;
    // List mode holds only for a gallery shown as a menu, so the flags that decide this must be
    // set before the call; otherwise the request is dropped.
    if (!IsShownAsMenu()) {
        m_bMenuListMode = FALSE;
        return;
    }
    m_bMenuListMode = on;
    if (!on) return;
    // CollectPopupElements takes the whole list in this mode, so the navigation icons must leave
    // it or they would turn up in the popup. Erasing already yields the next position, hence the
    // step only in the other branch.
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(*it);
        if (icon != nullptr && icon->IsNavigation()) {
            delete icon;
            it = m_elements.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- structure ----------------------------------------------------------------------------------------------

CKTRibbonPaletteIcon* CKTRibbonPaletteButton::GetIcon(int position) const
{
    if (position < 0 || position >= int(m_elements.size())) return nullptr;
    // Positions count captions as well, and a caption gives null. With one caption in front,
    // GetIcon(0) is null and GetIcon(1) is the icon that GetItemIcon(0) returns.
    return dynamic_cast<CKTRibbonPaletteIcon*>(m_elements[size_t(position)]);
}

std::vector<CKTRibbonPaletteIcon*> CKTRibbonPaletteButton::GetItemIcons() const
{
    // CreateIcons appends the items by rising index, so a place in this vector is the item's
    // index.
    std::vector<CKTRibbonPaletteIcon*> items;
    for (CKTBaseRibbonElement* element : m_elements) {
        auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element);
        if (icon != nullptr && !icon->IsNavigation()) items.push_back(icon);
    }
    return items;
}

CKTRibbonPaletteIcon* CKTRibbonPaletteButton::GetItemIcon(int item) const
{
    // The vector is built anew on each call; a loop over many items does better to call
    // GetItemIcons once.
    const std::vector<CKTRibbonPaletteIcon*> items = GetItemIcons();
    return item >= 0 && item < int(items.size()) ? items[size_t(item)] : nullptr;
}

// Must agree with the row height that LayoutGrid and RepositionIcons work out, with the margin
// above and below the item.
int CKTRibbonPaletteButton::GetRowHeight() const { return int(GetItemSize().cy) + 2 * ItemMargin(); }

void CKTRibbonPaletteButton::CollectPopupElements(CKTRibbonElementArray& out)
{
    out.insert(out.end(), GetSubItems().begin(), GetSubItems().end());
    size_t count = m_elements.size();
    // Cuts off the three navigation icons, which must therefore be the last in the list. Two
    // captions, seven items and three navigation icons make 12 elements, of which 9 go to the
    // popup; a list shorter than three gives none.
    if (!m_bMenuListMode) count = count >= 3 ? count - 3 : 0;
    out.insert(out.end(), m_elements.begin(), m_elements.begin() + std::ptrdiff_t(count));
}

void CKTRibbonPaletteButton::RemoveAllIcons()
{
    // The gallery owns its icons and captions, so pointers obtained from GetIcon or GetItemIcons
    // are dead after this. The sub-items are kept apart and stay.
    for (CKTBaseRibbonElement* element : m_elements) delete element;
    m_elements.clear();
}

void CKTRibbonPaletteButton::CreateIcons()
{
    // Walks the groups in step with the items, putting a caption before the item at which its
    // group starts. It only appends, so the list has to be empty beforehand.
    size_t group = 0;
    for (int j = 0; j < m_nItemCount; ++j) {
        if (group < m_groupStarts.size() && m_groupStarts[group] == j) {
            const CString& name = m_groupNames[group];
            auto* caption = new CKTRibbonLabel("");
            // Set as it stands: the label's setter would trim the indent.
            caption->m_strText = name.IsEmpty() ? CString() : CString("   ") + name;
            caption->SetCaption(TRUE);
            caption->m_dwData = reinterpret_cast<DWORD_PTR>(caption);
            // SetParentWnd and SetParentCategory reach just the elements that exist when they are
            // called, so a caption made later takes its parents here.
            caption->SetParentWnd(GetParentWnd());
            caption->SetParentCategory(GetParentCategory());
            m_elements.push_back(caption);
            ++group;
        }
        auto* icon = new CKTRibbonPaletteIcon(this, j);
        icon->m_bIsChecked = j == m_nSelected;
        // The key list may be shorter than the gallery; items beyond its end get no keys here.
        if (int(m_itemKeys.size()) > j) icon->SetKeys(m_itemKeys[size_t(j)]);
        m_elements.push_back(icon);
    }
    if (!m_bMenuListMode) CreateNavigationButtons();
}

void CKTRibbonPaletteButton::CreateNavigationButtons()
{
    // The order counts: PlaceNavigationIcons stacks the icons as they come in the list, with the
    // menu icon at the bottom.
    for (int index : {CKTRibbonPaletteIcon::kScrollUpIndex, CKTRibbonPaletteIcon::kScrollDownIndex,
                      CKTRibbonPaletteIcon::kMenuIndex})
        m_elements.push_back(new CKTRibbonPaletteIcon(this, index));
}

void CKTRibbonPaletteButton::RedrawIcons()
{
    CKTPopupMenu* popup = GetPopupMenu();
    CKTBaseRibbonElement* last = GetLastIcon();
    // The drop-down may belong to the last icon instead of the gallery itself.
    if (popup == nullptr && last != nullptr) popup = last->GetPopupMenu();
    if (popup != nullptr && popup->GetSafeHwnd() != nullptr) {
        // An open popup is repainted at once with its children, and the inline icons are then left
        // alone.
        popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    for (CKTBaseRibbonElement* element : m_elements) element->Redraw();
}

// ---- sizes ------------------------------------------------------------------------------------------------

CSize CKTRibbonPaletteButton::GetItemImageSize() const
{
    const BOOL simplified = m_bSimplifiedMode && m_simplifiedImages.GetCount() > 0;
    const CKTToolBarImages& images = simplified ? m_simplifiedImages : m_images;
    // A zero size tells LayoutGrid that there is no grid to lay out and keeps it from dividing by
    // zero.
    if (images.GetCount() == 0 && !m_bOwnerDrawn) return CSize(0, 0);
    const CSize size = images.GetImageSize();
    // Loaded lists are scaled already unless the process is per-monitor aware;
    // owner-drawn item sizes are given at 96 DPI.
    if (!m_bOwnerDrawn && !globalData.IsPerMonitorDpiAware()) return size;
    return CSize(Scale(size.cx), Scale(size.cy));
}

CSize CKTRibbonPaletteButton::GetItemSize() const
{
    CSize size = GetItemImageSize();
    // Only the width grows: a 32 x 32 item with a box 13 wide becomes 45 x 32 at 96 DPI. An empty
    // size stays empty, so the callers' zero checks still work.
    if (m_bItemCheckBoxes && !m_bCheckBoxOverImage && !KTIsEmptySize(size)) {
        CSize box;
        CKTVisualManager::Current()->GetCheckBoxSize(box);
        size.cx += Scale(box.cx);
    }
    return size;
}

void CKTRibbonPaletteButton::UpdateIconSizeClass()
{
    const CKTRibbonCategory* category = GetParentCategory();
    const int reference = category != nullptr ? int(category->GetImageSize(CKTRibbonCategory::kSmallImages).cy)
                                              : Scale(16);
    // Items count as large above one and a half times the small image height. With a reference of
    // 16 the limit is 24: a height of 24 is still small, 25 is large unless small icons are
    // forced.
    m_bSmallIcons = !(GetItemSize().cy > reference * 3 / 2 && !IsForceSmallIcons());
}

BOOL CKTRibbonPaletteButton::IsButtonLook() const
{
    // The inline grid appears only when none of these holds. They include every case of
    // IsShownAsMenu, and also a collapsed gallery and one without items.
    return m_nPlacement != 0 || m_nPanelLayoutKind != 0 ||
           (m_bSimplifiedMode && (m_nSimplifiedStyle != 0 || !m_bSmallIcons)) || m_bButtonMode ||
           m_bAddedInCustomization || m_bOnMenuModePanel || m_bCollapsed || m_bHighlightWords ||
           m_pParentGroup != nullptr || m_nItemCount == 0;
}

BOOL CKTRibbonPaletteButton::CanReduceSize() const
{
    // Turns FALSE once the gallery has collapsed, as the button look has nothing further to give
    // up here.
    return !((m_bSimplifiedMode && (m_nSimplifiedStyle != 0 || !m_bSmallIcons)) || m_bButtonMode ||
             m_bAddedInCustomization || m_bOnMenuModePanel || m_bCollapsed);
}

void CKTRibbonPaletteButton::ReduceSize()
{
    if (m_bSimplifiedMode) return;
    // Large items lose one column a call: from 6 columns three calls reach 3 and the fourth
    // collapses the gallery to a button. Small items collapse at the first call.
    if (!m_bSmallIcons && m_nPanelColumns > kMinColumns)
        --m_nPanelColumns;
    else
        m_bCollapsed = TRUE;
}

void CKTRibbonPaletteButton::ResetDisplayMode(BOOL smallLayout)
{
    CKTRibbonButton::ResetDisplayMode(smallLayout);
    // Undoes ReduceSize: the next GetRegularSize restores the starting column count.
    m_bRecalcColumns = TRUE;
    m_bCollapsed = FALSE;
}

CSize CKTRibbonPaletteButton::GetRegularSize(CDC* dc)
{
    // Has to come first, since the column choice and the button look test below both read
    // m_bSmallIcons.
    UpdateIconSizeClass();
    // The columns are reset only on request, so those taken away by ReduceSize stay away when the
    // gallery is measured again.
    if (m_bRecalcColumns && (!m_bSmallIcons || m_bSimplifiedMode)) {
        m_nPanelColumns = m_nInitialColumns >= 1 ? m_nInitialColumns
                                                  : (m_bSimplifiedMode ? kSimplifiedColumns : kDefaultColumns);
        const CKTRibbonPanelMenuBar* bar = GetParentMenuBar();
        // On a menu bar that has no category and is no ribbon popup bar, the least column count
        // replaces even a given one.
        if (bar != nullptr && bar->GetCategory() == nullptr && !bar->IsRibbonPopupBar()) m_nPanelColumns = kMinColumns;
    }
    m_bRecalcColumns = FALSE;
    if (IsButtonLook()) return CKTRibbonButton::GetRegularSize(dc);
    if (m_elements.empty()) CreateIcons();
    const CSize size = GetItemSize();
    const int s4 = S4();
    CSize result;
    if (!m_bSmallIcons) {
        // Six columns of 32 x 32 items with S4 at 4 need (32 + 8) * 6 = 240 by 32 + 3 * 6 = 50.
        result = CSize((size.cx + 2 * s4) * m_nPanelColumns, size.cy + 3 * (s4 + 2));
    } else {
        result.cx = size.cx * m_nPanelColumns;
        const CKTRibbonCategory* category = GetParentCategory();
        const CSize large = category != nullptr ? category->GetImageSize(CKTRibbonCategory::kLargeImages) : CSize();
        const int h = category != nullptr ? int(large.cy) : 32;
        // Outside simplified mode small items fill about two large images in height, but at least
        // three rows. With large images 32 high, items of 16 get 64 / 16 = 4 rows and a height of
        // 70; items of 24 get 64 / 24 = 2, raised to 3, and 78. The zero check guards the
        // division.
        if (m_bSimplifiedMode)
            result.cy = size.cy + 6;
        else if (!KTIsEmptySize(large) && size.cy != 0)
            result.cy = size.cy * std::max(3, 2 * h / int(size.cy)) + 6;
        else
            result.cy = 3 * size.cy + 6;
    }
    // Room for the navigation column and the gaps beside the grid.
    result.cx += 3 * s4 + GetDropDownArrowWidth();
    return result;
}

CSize CKTRibbonPaletteButton::GetCompactSize(CDC* dc)
{
    // The inline grid has no compact form of its own; it becomes narrower through ReduceSize.
    return IsButtonLook() ? CKTRibbonButton::GetCompactSize(dc) : GetRegularSize(dc);
}

CSize CKTRibbonPaletteButton::GetIntermediateSize(CDC* dc)
{
    if (m_bSimplifiedMode && !IsButtonLook() && m_bSmallIcons) return GetRegularSize(dc);
    return CKTRibbonButton::GetIntermediateSize(dc);
}

BOOL CKTRibbonPaletteButton::HasLargeImage() const
{
    if (m_bSimplifiedMode && !m_bSmallIcons) return FALSE;
    if (m_bButtonMode) return CKTRibbonButton::HasLargeImage();
    return TRUE;
}

void CKTRibbonPaletteButton::SetSimplifiedMode(BOOL on)
{
    CKTRibbonButton::SetSimplifiedMode(on);
    for (CKTBaseRibbonElement* element : m_elements) element->SetSimplifiedMode(on);
    // Follows the mode change because the default column count depends on the mode, 2 or 6. The
    // size class comes after it, as the items may now be measured from the simplified images.
    ResetDisplayMode(FALSE);
    UpdateIconSizeClass();
}

void CKTRibbonPaletteButton::SetParentCategory(CKTRibbonCategory* category)
{
    CKTRibbonButton::SetParentCategory(category);
    for (CKTBaseRibbonElement* element : m_elements) element->SetParentCategory(category);
}

void CKTRibbonPaletteButton::SetParentWnd(CWnd* window)
{
    CKTRibbonButton::SetParentWnd(window);
    for (CKTBaseRibbonElement* element : m_elements) element->SetParentWnd(window);
}

// ---- the inline grid -------------------------------------------------------------------------------------

void CKTRibbonPaletteButton::SetRect(const CRect& rect)
{
    CKTRibbonButton::SetRect(rect);
    LayoutGrid();
}

void CKTRibbonPaletteButton::UpdateAfterLayout(CDC* dc)
{
    CKTRibbonButton::UpdateAfterLayout(dc);
    LayoutGrid();
}

CRect CKTRibbonPaletteButton::GetFrameRect() const
{
    CRect frame = m_rect;
    // The same inset as the navigation column's in PlaceNavigationIcons, so that the icons end at
    // the frame. A rectangle of 0, 0, 100, 60 gives 1, 3, 97, 57.
    frame.DeflateRect(1, 3);
    frame.right -= 2;
    return frame;
}

void CKTRibbonPaletteButton::LayoutGrid()
{
    // Each layout takes the gallery back to its first row, whether it comes from SetRect or from
    // UpdateAfterLayout.
    m_nScrollRow = m_nLastScrollRow = 0;
    const CSize size = GetItemSize();
    if (size.cx == 0 || size.cy == 0 || IsButtonLook()) {
        // With no columns RepositionIcons gives every item an empty rectangle, so none is left at
        // an old place.
        m_nColumns = m_nRows = 0;
        RepositionIcons();
        return;
    }
    const int navWidth = Scale(kNavigationWidth) + GetDropDownArrowWidth();
    const int m = ItemMargin();
    CRect grid = m_rect;
    grid.DeflateRect(0, m);
    grid.right -= navWidth;
    // Continues the sizes of GetRegularSize: 240 + 12 + the arrow width, less a navigation column
    // of 6 + the arrow width, leaves 246, and 246 / 40 is 6 columns when the margin is 4.
    m_nColumns = std::max(0, grid.Width()) / (size.cx + 2 * m);
    m_nRows = std::max(0, grid.Height()) / (size.cy + 2 * m);
    // A gallery lower than one item still shows a row.
    if (m_nRows == 0 && m_nColumns > 0) m_nRows = 1;
    if (m_nColumns > 0) {
        // All rows, rounded up, less the visible ones: 20 items in 6 columns make 4 rows, so with
        // 2 visible the last scroll row is 3 - 2 + 1 = 2. The value is negative when there is room
        // to spare.
        m_nLastScrollRow = m_nItemCount / m_nColumns - m_nRows + (m_nItemCount % m_nColumns != 0 ? 1 : 0);
    }
    RepositionIcons();
    PlaceNavigationIcons(navWidth);
}

void CKTRibbonPaletteButton::PlaceNavigationIcons(int navWidth)
{
    CRect column = m_rect;
    column.DeflateRect(1, 3);
    column.right -= 2;
    const int third = column.Height() / 3;
    int top = column.top;
    std::vector<CKTRibbonPaletteIcon*> navigation;
    for (CKTBaseRibbonElement* element : m_elements) {
        auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element);
        if (icon != nullptr && icon->IsNavigation()) navigation.push_back(icon);
    }
    for (CKTRibbonPaletteIcon* icon : navigation) {
        CRect place(column.right - navWidth, top, column.right, top + third);
        // Simplified mode gives the whole column to the menu icon; the scroll icons get empty
        // rectangles.
        if (m_bSimplifiedMode) {
            place = icon->GetIndex() == CKTRibbonPaletteIcon::kMenuIndex
                        ? CRect(column.right - navWidth, column.top, column.right, column.bottom)
                        : CRect();
        } else {
            // The last icon takes what the division by three leaves over: a column 50 high splits
            // into 16, 16 and 18.
            if (icon == GetLastIcon()) place.bottom = column.bottom;
            top += third;
        }
        icon->SetRect(place);
    }
}

void CKTRibbonPaletteButton::RepositionIcons()
{
    const CSize size = GetItemSize();
    const int m = ItemMargin(), s4 = S4();
    CRect r = m_rect;
    r.DeflateRect(0, m);
    const int rowHeight = size.cy + 2 * m, columnWidth = size.cx + 2 * m;
    // Centres the rows in the height left over. The lower limit of 0 matters when LayoutGrid
    // forced one row into less height than it needs.
    const int offset = std::max(0, (r.Height() - rowHeight * m_nRows) / 2);
    CKTRibbonPanelMenuBar* popupBar = GetParentMenuBar();
    int row = 0, column = 0;
    for (CKTBaseRibbonElement* element : m_elements) {
        auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element);
        // Captions take no cell in the inline grid, so the items run on across group borders.
        if (icon == nullptr) continue;
        // Cleared first, so that items scrolled out of view keep no edge flags from an earlier
        // layout.
        icon->m_bFirstColumn = icon->m_bLastColumn = icon->m_bFirstRow = icon->m_bLastRow = FALSE;
        icon->SetParentMenuBar(popupBar);
        if (icon->IsNavigation()) {
            if (icon->GetIndex() == CKTRibbonPaletteIcon::kScrollUpIndex) icon->m_bIsDisabled = m_nScrollRow == 0;
            // The comparison must allow for a last scroll row below 0, where all items fit and
            // scrolling down is disabled at row 0.
            if (icon->GetIndex() == CKTRibbonPaletteIcon::kScrollDownIndex)
                icon->m_bIsDisabled = m_nScrollRow >= m_nLastScrollRow;
            continue;
        }
        // A grid narrower than one column shows no item.
        if (m_nColumns <= 0 || row < m_nScrollRow || row - m_nScrollRow >= m_nRows) {
            icon->SetRect(CRect());
        } else {
            const int left = r.left + s4 / 2 + column * columnWidth;
            const int top = r.top + (row - m_nScrollRow) * rowHeight + offset;
            icon->m_bFirstColumn = column == 0;
            icon->m_bLastColumn = column + 1 == m_nColumns;
            icon->m_bFirstRow = row == m_nScrollRow;
            icon->m_bLastRow = row - m_nScrollRow + 1 == m_nRows;
            icon->SetRect(CRect(left, top, left + columnWidth, top + rowHeight));
        }
        // Row and column advance for hidden items too, so an item's cell does not depend on the
        // scroll position, which only shifts the rows drawn.
        if (column + 1 >= m_nColumns) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
    }
    // The icons may have moved or vanished, so the bar has to place its key tips again.
    if (CKTRibbonBar* bar = GetOwnerRibbonBar()) bar->RefreshKeyTips();
}

void CKTRibbonPaletteButton::UpdateCheckBoxRect(CKTRibbonPaletteIcon* icon) const
{
    // An empty rectangle stands for no check box. The box is worked out from the icon's rectangle,
    // so that must be set before.
    icon->m_rectCheckBox.SetRectEmpty();
    if (!m_bItemCheckBoxes) return;
    CSize box;
    CKTVisualManager::Current()->GetCheckBoxSize(box);
    box = CSize(Scale(box.cx), Scale(box.cy));
    const int s4 = S4();
    CRect rect = icon->GetRect();
    // The item must hold two boxes and the gap each way: with a box of 13 and S4 at 4 an item
    // under 30 pixels shows none. This also leaves out hidden items, whose rectangles are empty.
    if (rect.Width() < s4 + 2 * box.cx || rect.Height() < s4 + 2 * box.cy) return;
    rect.DeflateRect(s4 + 1, s4 + 1);
    // Corner 0 is the top left, 1 the bottom left, 2 the top right, and any other value the bottom
    // right.
    const BOOL left = m_nCheckBoxCorner == 0 || m_nCheckBoxCorner == 1;
    const BOOL top = m_nCheckBoxCorner == 0 || m_nCheckBoxCorner == 2;
    const int x = left ? rect.left : rect.right - box.cx;
    const int y = top ? rect.top : rect.bottom - box.cy;
    CRect result(CPoint(x, y), box);
    // A box beside the image moves two pixels outwards, towards the item's edge.
    if (!m_bCheckBoxOverImage) result.OffsetRect(left ? -2 : 2, 0);
    icon->m_rectCheckBox = result;
}
