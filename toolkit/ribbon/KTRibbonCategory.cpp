/*
 * Holds the panels, hidden elements and image lists behind one ribbon tab, and fits the panels
 * into the rectangle it is given. RecalcLayout measures panels that have no step widths yet,
 * chooses how far to narrow them, places them through ArrangePanels or ArrangePanelsVertically,
 * and ends in UpdateScrollButtons. Scrolling changes m_nScrollOffset and places the panels again
 * without a new fit. Methods that make the fit stale set m_nLastLayoutWidth to -1, which forces
 * the next horizontal RecalcLayout to fit again.
 */
#include "toolkit/ribbon/KTRibbonCategory.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonCategory, CKTBaseAccessibleObject)

namespace {

constexpr int kCategoryMarginX = 2, kCategoryMarginY = 4;  // at 96 DPI
constexpr int kCategoryTopOffset = 3;                       // the looks' offset, not scaled
constexpr int kPanelSpacing = 2;                            // the looks' spacing, not scaled
constexpr int kScrollButtonWidth = 13, kScrollButtonHeight = 16;  // at 96 DPI

// Indexed by image list in the order small, large, medium, the same order as m_imageResIds.
// LoadImageList compares against these to decide whether a list may be scaled for the DPI.
const CSize kDefaultSizes[3] = {CSize(16, 16), CSize(32, 32), CSize(20, 20)};

}  // namespace

// The other constructors delegate to this one, and CreateObject uses it too, so the links that
// hold for any category are set here. The tab points back at its category, which is why
// CloneCategory has to set both links again after copying a tab.
CKTRibbonCategory::CKTRibbonCategory()
{
    m_scrollRight.m_bIsLeft = FALSE;
    m_tab.m_pCategory = this;
    m_tab.SetParentCategory(this);
}

CKTRibbonCategory::CKTRibbonCategory(CKTRibbonBar* bar) : CKTRibbonCategory()
{
    m_pParentWnd = bar;
    // InsertPanel passes this mark on to the panels it receives, and CloneCategory leaves panels
    // so marked out of a clone.
    m_bIsCustom = TRUE;
    m_scrollLeft.SetParentCategory(this);
    m_scrollRight.SetParentCategory(this);
}

CKTRibbonCategory::CKTRibbonCategory(CKTRibbonBar* bar, LPCSTR name, UINT smallImagesResId, UINT largeImagesResId,
                                     CSize smallImageSize, CSize largeImageSize, UINT mediumImagesResId,
                                     CSize mediumImageSize)
    : CKTRibbonCategory()
{
    Init(bar, name, smallImagesResId, largeImagesResId, smallImageSize, largeImageSize, mediumImagesResId,
         mediumImageSize);
}

void CKTRibbonCategory::Init(CKTRibbonBar* bar, LPCSTR name, UINT smallImagesResId, UINT largeImagesResId,
                             CSize smallImageSize, CSize largeImageSize, UINT mediumImagesResId, CSize mediumImageSize)
{
    // The parent comes first because later steps read it: LoadImageList takes the DPI from its
    // window, and MakeGreyLists asks the bar whether grey copies are wanted.
    m_pParentWnd = bar;
    m_tab.SetParentWnd(bar);
    m_nSmallImagesResId = smallImagesResId;
    m_imageResIds = {smallImagesResId, largeImagesResId, mediumImagesResId};
    SetName(name);
    LoadImageList(kSmallImages, smallImagesResId, smallImageSize, kDefaultSizes[0]);
    LoadImageList(kLargeImages, largeImagesResId, largeImageSize, kDefaultSizes[1]);
    LoadImageList(kMediumImages, mediumImagesResId, mediumImageSize, kDefaultSizes[2]);
    if (bar != nullptr) m_bSimplified = bar->IsSimplifiedMode();
    // Runs after the three loads, since it copies from the plain lists and skips those that are
    // empty.
    MakeGreyLists();
    m_scrollLeft.SetParentCategory(this);
    m_scrollRight.SetParentCategory(this);
}

// The category owns its panels and hidden elements. A panel taken out with RemovePanel and destroy
// FALSE is no longer in the list, so it survives and belongs to the caller.
CKTRibbonCategory::~CKTRibbonCategory()
{
    for (CKTRibbonPanel* panel : m_panels) delete panel;
    for (CKTBaseRibbonElement* element : m_hiddenElements) delete element;
}

void CKTRibbonCategory::LoadImageList(int which, UINT resId, CSize size, CSize defaultSize)
{
    CKTToolBarImages& images = m_images[size_t(which)];
    // The size is set before loading because a bitmap strip is cut into cells of that size. If
    // either side is 0, the list keeps the size it already has.
    if (size.cx != 0 && size.cy != 0) images.SetImageSize(size);
    if (resId != 0) images.LoadById(resId, AfxGetResourceHandle());
    const double scale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
    // Only lists whose unscaled size is the standard one are scaled. With a window scale of 1.5 a
    // 16x16 small list is enlarged, while a small list supplied at 24x24 is left as it came.
    if (scale != 1.0 && images.GetCount() > 0 && images.GetImageSize(TRUE) == defaultSize) images.ScaleBy(scale);
}

HWND CKTRibbonCategory::GetHostHwnd() const
{
    // A category shown in a popup takes its DPI from the popup's window, which need not be on the
    // same monitor as the bar.
    if (m_pPopupMenuBar != nullptr) return m_pPopupMenuBar->GetSafeHwnd();
    return m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
}

int CKTRibbonCategory::Scale(int value) const { return globalUtils.ScaleIntForWindow(value, GetHostHwnd()); }
int CKTRibbonCategory::Margin() const { return Scale(kCategoryMarginX); }
int CKTRibbonCategory::VerticalMargin() const { return Scale(kCategoryMarginY); }

CKTRibbonBar* CKTRibbonCategory::GetParentRibbonBar() const { return dynamic_cast<CKTRibbonBar*>(m_pParentWnd); }

BOOL CKTRibbonCategory::IsScenicLook() const
{
    const CKTRibbonBar* bar = GetParentRibbonBar();
    return bar != nullptr && bar->IsScenicLook();
}

// ---- names ------------------------------------------------------------------------------------------------------

void CKTRibbonCategory::SetName(LPCSTR name)
{
    CString text = name != nullptr ? name : "";
    const int lineFeed = text.Find('\n');
    CString tabKeys;
    if (lineFeed >= 0) {
        tabKeys = text.Mid(lineFeed + 1);
        text = text.Left(lineFeed);
    }
    CString keys;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != '&') continue;
        // After the deletion position i holds the marked character, and the loop's ++i then steps
        // past it. That is why "&&" leaves a single '&' in the name.
        text.Delete(i);
        // A trailing '&' adds nothing.
        if (i < text.GetLength()) keys += text[i];
    }
    m_strName = text;
    m_strKeys = lineFeed >= 0 ? tabKeys : keys;
}

// ---- panels -----------------------------------------------------------------------------------------------------

CKTRibbonPanel* CKTRibbonCategory::AddPanel(LPCSTR name, HICON icon, CRuntimeClass* panelClass, BOOL ownsIcon,
                                            int index)
{
    CKTRibbonPanel* panel = nullptr;
    // A panel made from a runtime class is built without constructor arguments, so its name,
    // button text and icon are filled in by hand below. An object that turns out not to be a panel
    // is deleted and null is returned.
    if (panelClass == nullptr) {
        panel = new CKTRibbonPanel(name, icon, ownsIcon);
    } else {
        CObject* made = panelClass->CreateObject();
        panel = dynamic_cast<CKTRibbonPanel*>(made);
        if (panel == nullptr) {
            delete made;
            return nullptr;
        }
        panel->m_strName = name != nullptr ? name : "";
        panel->GetDefaultButton()->SetText(panel->m_strName);
        panel->GetDefaultButton()->m_hSmallIcon = icon;
        // A null icon is not marked as owned, whatever the caller passed.
        panel->GetDefaultButton()->m_bOwnsIcons = icon != nullptr && ownsIcon;
    }
    // Keys are handed out here and in CloneCategory. A panel given directly to InsertPanel keeps
    // the key it came with.
    if (CKTRibbonBar* bar = GetParentRibbonBar()) panel->m_nKey = bar->TakeNextPanelKey();
    InsertPanel(panel, index);
    return panel;
}

// Takes ownership of the panel. An index outside the list appends: with three panels, -1 and 7
// both become 3. The panel takes over the category's simplified mode and custom mark, and both
// cached widths are dropped so that the next layout counts it.
void CKTRibbonCategory::InsertPanel(CKTRibbonPanel* panel, int index)
{
    if (panel == nullptr) return;
    if (index < 0 || index > GetPanelCount()) index = GetPanelCount();
    m_panels.insert(m_panels.begin() + index, panel);
    panel->SetParentCategory(this);
    panel->SetSimplifiedMode(m_bSimplified);
    if (m_bIsCustom) panel->m_bIsCustom = TRUE;
    m_nLastLayoutWidth = -1;
    m_nMinWidth = -1;
}

// With destroy FALSE the caller must keep its own pointer to the panel and delete it later,
// because the category forgets it here. An index out of range changes nothing and returns FALSE.
BOOL CKTRibbonCategory::RemovePanel(int index, BOOL destroy)
{
    if (index < 0 || index >= GetPanelCount()) return FALSE;
    CKTRibbonPanel* panel = m_panels[size_t(index)];
    m_panels.erase(m_panels.begin() + index);
    if (destroy) {
        // Must come before the delete, as the panel itself does the removing.
        panel->RemoveQATCopies();
        delete panel;
    }
    return TRUE;
}

CKTRibbonPanel* CKTRibbonCategory::GetPanel(int index) const
{
    return index >= 0 && index < GetPanelCount() ? m_panels[size_t(index)] : nullptr;
}

int CKTRibbonCategory::GetPanelIndex(const CKTRibbonPanel* panel) const
{
    const auto found = std::find(m_panels.begin(), m_panels.end(), panel);
    return found == m_panels.end() ? -1 : int(found - m_panels.begin());
}

CKTRibbonPanel* CKTRibbonCategory::FindPanelWithElement(const CKTBaseRibbonElement* element) const
{
    for (CKTRibbonPanel* panel : m_panels)
        if (panel->HasElement(element)) return panel;
    return nullptr;
}

// Finds the panel that was copied from source, passing over copies that have since been
// customised. They no longer stand for the original.
CKTRibbonPanel* CKTRibbonCategory::FindPanelByOriginal(const CKTRibbonPanel* source) const
{
    if (source == nullptr) return nullptr;
    for (CKTRibbonPanel* panel : m_panels)
        if (panel->m_pCopiedFrom == source && !panel->m_bCustomised) return panel;
    return nullptr;
}

CKTRibbonPanel* CKTRibbonCategory::HitTestPanel(CPoint point) const
{
    for (CKTRibbonPanel* panel : m_panels)
        if (panel->GetRect().PtInRect(point)) return panel;
    return nullptr;
}

// Answers only when the main panel is the category's sole panel; with a second panel beside it the
// result is null.
CKTRibbonMainPanel* CKTRibbonCategory::GetMainPanel() const
{
    return m_panels.size() == 1 ? dynamic_cast<CKTRibbonMainPanel*>(m_panels.front()) : nullptr;
}

// Walks from the popup's menu bar to its panel menu and on to the element that opened it. The
// result is null when there is no popup or the host is another kind of window.
CKTBaseRibbonElement* CKTRibbonCategory::GetPopupParentElement() const
{
    auto* bar = dynamic_cast<CKTRibbonPanelMenuBar*>(m_pPopupMenuBar);
    CKTRibbonPanelMenu* popup = bar != nullptr ? bar->GetPanelMenu() : nullptr;
    return popup != nullptr ? popup->GetParentRibbonElement() : nullptr;
}

// The part of the row not covered by scroll buttons. A button that is not shown has an empty
// rectangle of width 0, so it takes nothing off.
CRect CKTRibbonCategory::GetVisibleRect() const
{
    CRect visible = m_rect;
    visible.left += m_scrollLeft.GetRect().Width();
    visible.right -= m_scrollRight.GetRect().Width();
    return visible;
}

// Takes ownership. The same element must not be added twice, because the destructor deletes every
// entry of the list.
void CKTRibbonCategory::AddHiddenElement(CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    element->SetParentCategory(this);
    element->SetSimplifiedMode(m_bSimplified);
    m_hiddenElements.push_back(element);
}

// Hidden elements are searched first, so one of them wins over a panel element with the same ID
// unless ignoreHidden is set. skipModeHidden affects the panels only.
CKTBaseRibbonElement* CKTRibbonCategory::FindElementByID(UINT id, BOOL ignoreHidden, BOOL notExcluded,
                                                         BOOL skipModeHidden)
{
    if (!ignoreHidden) {
        for (CKTBaseRibbonElement* element : m_hiddenElements) {
            CKTBaseRibbonElement* found = notExcluded ? element->FindByIDNotExcluded(id) : element->FindByID(id);
            if (found != nullptr) return found;
        }
    }
    for (CKTRibbonPanel* panel : m_panels)
        if (CKTBaseRibbonElement* found = panel->FindElementByID(id, notExcluded, skipModeHidden)) return found;
    return nullptr;
}

// Appends every match, panels before hidden elements. FindElementByID searches in the opposite
// order, so its result need not be the first entry here.
void CKTRibbonCategory::CollectByID(UINT id, CKTRibbonElementArray& out)
{
    for (CKTRibbonPanel* panel : m_panels) panel->CollectByID(id, out);
    for (CKTBaseRibbonElement* element : m_hiddenElements) element->CollectByID(id, out);
}

void CKTRibbonCategory::CollectCommandIDs(std::vector<UINT>& out) const
{
    for (const CKTRibbonPanel* panel : m_panels) panel->CollectCommandIDs(out);
    for (const CKTBaseRibbonElement* element : m_hiddenElements) element->CollectCommandIDs(out);
}

void CKTRibbonCategory::CollectByText(const CString& text, CKTRibbonElementArray& out)
{
    for (CKTRibbonPanel* panel : m_panels) panel->CollectByText(text, out);
    for (CKTBaseRibbonElement* element : m_hiddenElements) element->CollectByText(text, out);
}

// The first TRUE from a panel or hidden element ends the search and is passed on. What was
// collected up to then stays in out.
BOOL CKTRibbonCategory::CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out, int max,
                                          BOOL inDescription, BOOL matchAll)
{
    for (CKTRibbonPanel* panel : m_panels)
        if (panel->CollectByKeywords(keywords, out, max, inDescription, matchAll)) return TRUE;
    for (CKTBaseRibbonElement* element : m_hiddenElements)
        if (element->CollectByKeywords(keywords, out, max, inDescription, matchAll)) return TRUE;
    return FALSE;
}

// The first panel to return TRUE ends the round, so at most one panel handles the notification.
// Hidden elements are not asked.
BOOL CKTRibbonCategory::NotifyControlCommand(BOOL accelerator, int notifyCode, WPARAM wParam, LPARAM lParam)
{
    for (CKTRibbonPanel* panel : m_panels)
        if (panel->NotifyControlCommand(accelerator, notifyCode, wParam, lParam)) return TRUE;
    return FALSE;
}

void CKTRibbonCategory::OnUpdateCmdUI(CKTRibbonCmdUI* cmdUI, CFrameWnd* target, BOOL disableIfNoHandler)
{
    for (CKTRibbonPanel* panel : m_panels) {
        for (int i = 0; i < panel->GetElementCount(); ++i)
            panel->GetElement(i)->OnUpdateCmdUI(cmdUI, target, disableIfNoHandler);
    }
    for (CKTBaseRibbonElement* element : m_hiddenElements) element->OnUpdateCmdUI(cmdUI, target, disableIfNoHandler);
}

void CKTRibbonCategory::GetAllElements(std::vector<CKTBaseRibbonElement*>& out) const
{
    for (CKTRibbonPanel* panel : m_panels) panel->CollectAllElements(out);
    for (CKTBaseRibbonElement* element : m_hiddenElements) element->CollectAll(out);
}

// Appends to out and returns its whole size, so the result is the number of visible panels only if
// out was empty on entry.
int CKTRibbonCategory::GetVisiblePanels(std::vector<CKTRibbonPanel*>& out) const
{
    for (CKTRibbonPanel* panel : m_panels)
        if (!panel->IsHiddenByMask()) out.push_back(panel);
    return static_cast<int>(out.size());
}

// ---- images -----------------------------------------------------------------------------------------------------

CSize CKTRibbonCategory::GetImageSize(int which) const
{
    if (which == kSmallImages && m_bSimplified && m_images[kMediumImages].GetCount() > 0)
        return m_images[kMediumImages].GetImageSize();
    const int list = which == kSmallImages ? kSmallImages : kLargeImages;
    if (m_images[size_t(list)].GetCount() > 0) return m_images[size_t(list)].GetImageSize();
    const int side = list == kSmallImages ? 16 : 32;
    return CSize(Scale(side), Scale(side));
}

int CKTRibbonCategory::GetImageCount(BOOL large) const { return m_images[large ? kLargeImages : kSmallImages].GetCount(); }

BOOL CKTRibbonCategory::UseGrayscaleDisabledImages() const
{
    const CKTRibbonBar* bar = GetParentRibbonBar();
    return bar != nullptr && bar->IsGrayscaleDisabledImages();
}

// Builds the grey copies in advance for disabled elements. Adding kSmallGrey to a plain list's
// index gives its grey list, which relies on both groups having the same small, large, medium
// order and on the plain group starting at 0.
void CKTRibbonCategory::MakeGreyLists()
{
    if (!UseGrayscaleDisabledImages()) return;
    for (int list = kSmallImages; list <= kMediumImages; ++list) {
        const CKTToolBarImages& plain = m_images[size_t(list)];
        CKTToolBarImages& grey = m_images[size_t(list + kSmallGrey)];
        if (plain.GetCount() == 0) continue;
        plain.CopyTo(grey);
        grey.MakeGrayscale(1.0);
    }
}

// Picks the list for an element and builds a missing variant on first use. Simplified mode with
// medium images overrides the large flag. A disabled element's grey list comes before the scaled
// one, so with grey images on, a disabled element is drawn from the unscaled group even if the bar
// has an image scale.
CKTToolBarImages* CKTRibbonCategory::ImagesToDraw(CKTBaseRibbonElement* element, BOOL large)
{
    const BOOL medium = m_bSimplified && m_images[kMediumImages].GetCount() > 0;
    const int plainList = medium ? kMediumImages : large ? kLargeImages : kSmallImages;
    const CKTRibbonBar* bar = GetParentRibbonBar();
    const double scale = bar != nullptr ? bar->GetImageScale() : 1.0;
    int list = plainList;
    if (UseGrayscaleDisabledImages() && element != nullptr && element->IsDisabled())
        list = plainList + kSmallGrey;
    else if (scale != 1.0)
        list = plainList + kSmallScaled;
    CKTToolBarImages& images = m_images[size_t(list)];
    const CKTToolBarImages& plain = m_images[size_t(plainList)];
    // A variant that is already filled is reused as it is. After the plain lists change, the
    // variants must be cleared, as OnDPIChanged does, or the old pictures would go on being drawn.
    if (list != plainList && images.GetCount() == 0 && plain.GetCount() > 0) {
        if (list == plainList + kSmallGrey) {
            plain.CopyTo(images);
            images.MakeGrayscale(1.0);
        } else {
            // Scaled from the resource's own pixels, at the plain list's unscaled size.
            images.SetImageSize(plain.GetImageSize(TRUE));
            const UINT resId = m_imageResIds[size_t(plainList)];
            if (resId == 0 || !images.LoadById(resId, AfxGetResourceHandle())) plain.CopyTo(images);
            // The pictures start again from the resource's own size, so the plain list's own scale
            // has to be included: a plain list at 1.5 and a bar scale of 2 give a factor of 3.
            images.ScaleBy(scale * plain.GetScale());
        }
    }
    return &images;
}

// Returns FALSE when nothing was drawn: no device context, an index outside the chosen list, or a
// failed BeginDraw.
BOOL CKTRibbonCategory::DrawImage(CDC* dc, CRect rect, CKTBaseRibbonElement* element, BOOL large, int index,
                                  BOOL center)
{
    if (dc == nullptr || index < 0) return FALSE;
    CKTToolBarImages* images = ImagesToDraw(element, large);
    if (index >= images->GetCount()) return FALSE;
    const CSize size = images->GetImageSize();
    CPoint at = rect.TopLeft();
    if (center) {
        // An image larger than the rectangle starts at its left or top edge instead of before it:
        // 16 pixels in 40 are moved by 12, 16 in 10 by 0.
        at.x += std::max(0, (rect.Width() - int(size.cx)) / 2);
        at.y += std::max(0, (rect.Height() - int(size.cy)) / 2);
    }
    ImageDrawContext context;
    if (!images->BeginDraw(context, size)) return FALSE;
    const BOOL disabled = element != nullptr && element->IsDisabled();
    images->DrawAt(dc->GetSafeHdc(), at.x, at.y, index, FALSE, disabled);
    images->EndDraw(context);
    return TRUE;
}

// ---- measuring --------------------------------------------------------------------------------------------------

BOOL CKTRibbonCategory::IsHiddenByMask() const
{
    const CKTRibbonBar* bar = GetParentRibbonBar();
    // Hidden when the two masks share no bit: category mask 2 under bar mask 1 is hidden, 3 under
    // 1 is shown. Without a bar nothing is hidden.
    return bar != nullptr && (m_nVisibilityMask & bar->GetVisibilityMask()) == 0;
}

// Adds the tallest panel, the height of the category's name, the scaled lower margin and the fixed
// top offset. RecalcLayout passes the result to the panels as the height they are measured for. A
// null device context counts the name as 0 high.
int CKTRibbonCategory::GetMaxHeight(CDC* dc)
{
    int tallest = 0;
    for (CKTRibbonPanel* panel : m_panels)
        if (!IsPanelLeftOut(panel)) tallest = std::max(tallest, panel->GetHeight(dc));
    const int text = dc != nullptr ? int(dc->GetTextExtent(GetDisplayName()).cy) : 0;
    return tallest + text + VerticalMargin() + kCategoryTopOffset;
}

// The width below which narrowing no longer helps. At 96 DPI two panels with a minimum of 50 give
// 2 + 52 + 52 = 106; RecalcLayout collapses the whole row when the room is not above this.
int CKTRibbonCategory::CalcMinWidth(CDC* dc)
{
    int width = Margin();
    for (CKTRibbonPanel* panel : m_panels)
        if (!IsPanelLeftOut(panel)) width += kPanelSpacing + panel->GetMinWidth(dc);
    return width;
}

// Adds up the panels at their current steps and compares the total with width. This is not a pure
// test: it also renews m_bCollapseRequested on the panels it visits, and it stops at the first
// panel that exceeds the width, leaving later flags as they were.
BOOL CKTRibbonCategory::FitsInWidth(int width)
{
    int total = 0;
    for (CKTRibbonPanel* panel : m_panels) {
        if (IsPanelLeftOut(panel)) continue;
        const int steps = int(panel->m_stepWidths.size());
        if (panel->m_bAlwaysCollapsed && !m_bSimplified)
            panel->m_bCollapseRequested = TRUE;
        else
            panel->m_bCollapseRequested = panel->m_nCurrentStep == steps - 1 && steps > 1 &&
                                          !panel->m_bCollapseMode1 && !m_bSimplified;
        const int step = steps > 0 ? panel->m_stepWidths[size_t(std::min(panel->m_nCurrentStep, steps - 1))] : 0;
        // A panel with a 100 pixel step and a margin of 4 takes 2 + 100 + 8 = 110.
        total += kPanelSpacing + step + 2 * panel->m_nMarginX;
        if (total > width) return FALSE;
    }
    return TRUE;
}

// ---- fitting ----------------------------------------------------------------------------------------------------

void CKTRibbonCategory::ResetSteps()
{
    for (CKTRibbonPanel* panel : m_panels) {
        panel->m_nCurrentStep = 0;
        panel->m_bNoCaptionStretch = FALSE;
        panel->m_bCollapseRequested = FALSE;
    }
    m_nScrollOffset = 0;
}

void CKTRibbonCategory::CollapseAll()
{
    for (CKTRibbonPanel* panel : m_panels) panel->PrepareLayoutFlags();
}

// Follows the list of panel indices in m_collapseOrder until the row fits. An index takes its
// panel one step narrower, and an index followed by -1 prepares the panel for collapsing instead.
// With {2, 2, -1} panel 2 first loses one step and is then prepared for collapse. An index that
// names no panel gives up with FALSE.
BOOL CKTRibbonCategory::ApplyCollapseOrder(int width)
{
    for (size_t i = 0; i < m_collapseOrder.size(); ++i) {
        if (FitsInWidth(width)) return TRUE;
        CKTRibbonPanel* panel = GetPanel(m_collapseOrder[i]);
        if (panel == nullptr) return FALSE;
        if (i + 1 < m_collapseOrder.size() && m_collapseOrder[i + 1] == -1) {
            panel->PrepareLayoutFlags();
            // Passes over the -1 just used, which would otherwise be read as a panel index and end
            // the loop.
            ++i;
        } else if (panel->m_nCurrentStep < int(panel->m_stepWidths.size()) - 1) {
            ++panel->m_nCurrentStep;
        }
    }
    return FitsInWidth(width);
}

// Narrows one panel by one step per round, choosing the one with the most steps left. Panels with
// 4 and 3 steps go 3 and 3 first; on a tie the later panel is taken because of the >=. Each round
// uses up a step, so the loop ends when the row fits or no panel has a narrower step.
void CKTRibbonCategory::ReduceGenerally(int width)
{
    while (!FitsInWidth(width)) {
        CKTRibbonPanel* widest = nullptr;
        int mostLeft = 1;
        for (CKTRibbonPanel* panel : m_panels) {
            if (IsPanelLeftOut(panel)) continue;
            const int left = int(panel->m_stepWidths.size()) - panel->m_nCurrentStep;
            if (left > 1 && left >= mostLeft) {
                mostLeft = left;
                widest = panel;
            }
        }
        if (widest == nullptr) return;
        ++widest->m_nCurrentStep;
    }
}

// Order matters here: step widths are measured first, then the minimum width, which decides
// between collapsing and narrowing, and only then are panels placed. An empty rectangle leaves
// everything as it was.
void CKTRibbonCategory::RecalcLayout(CDC* dc)
{
    if (m_rect.IsRectEmpty()) return;
    // In a popup the element sizes are dropped each time, so the panels are laid out afresh rather
    // than from an earlier width.
    if (m_pPopupMenuBar != nullptr) {
        for (CKTRibbonPanel* panel : m_panels) {
            panel->ResetElementSizes();
            panel->m_bCollapseRequested = FALSE;
        }
        m_nLastLayoutWidth = -1;
        m_nMinWidth = -1;
    }
    int height = -1;
    for (CKTRibbonPanel* panel : m_panels) {
        if (!panel->m_stepWidths.empty()) continue;
        // Computed at most once per call, and only if some panel lacks step widths, because it
        // asks the panels for their heights.
        if (height < 0) height = GetMaxHeight(dc);
        panel->RecalcWidths(dc, height);
        m_nLastLayoutWidth = -1;
    }
    m_nMinWidth = -1;
    // Marks the extent as unknown, so that ArrangePanelsVertically computes it on its next run.
    m_nVerticalExtent = -1;
    for (CKTRibbonPanel* panel : m_panels) panel->SetStacked(m_bVertical);
    if (m_panels.empty()) {
        UpdateScrollButtons();
        return;
    }
    if (m_bVertical) {
        // Needed before the vertical placing, which derives the full extent from a row that has
        // not been scrolled.
        ResetSteps();
        ArrangePanelsVertically(dc);
        UpdateScrollButtons();
        return;
    }
    m_nMinWidth = CalcMinWidth(dc);
    const CKTRibbonBar* bar = GetParentRibbonBar();
    // Either of the two low hide flags empties the panels' rectangles and hides their elements.
    // SetRibbonMinimized sets the lowest one. A popup is exempt, so its panels still show while
    // the bar is minimized.
    if (bar != nullptr && (bar->m_dwHideFlags & 3) != 0 && m_pPopupMenuBar == nullptr) {
        for (CKTRibbonPanel* panel : m_panels) {
            panel->Reposition(dc, CRect());
            panel->ShowElements(FALSE);
        }
        // Without this, showing the ribbon again at the same width would take the shortcut below
        // and leave the panels with empty rectangles.
        m_nLastLayoutWidth = -1;
        m_nMinWidth = -1;
        UpdateScrollButtons();
        return;
    }
    // Same width and top as in the last fit: the panels stay where they are, and the scroll offset
    // is kept too.
    if (m_rect.Width() == m_nLastLayoutWidth && m_rect.top == m_nLastLayoutTop) {
        UpdateScrollButtons();
        return;
    }
    m_nLastLayoutWidth = m_rect.Width();
    m_nLastLayoutTop = m_rect.top;
    ++m_nFittingPasses;
    // Two margins are left free on each side, the same room ArrangePanels uses. A 600 pixel
    // rectangle at 96 DPI leaves 592.
    const int width = (m_rect.right - 2 * Margin()) - (m_rect.left + 2 * Margin());
    ResetSteps();
    if (width <= m_nMinWidth) {
        CollapseAll();
    } else if (!m_collapseOrder.empty() && ApplyCollapseOrder(width)) {
        // the ordered narrowing made the row fit
    } else {
        // A collapse order that failed may have narrowed some panels already, so the general
        // narrowing starts again from the widest steps.
        ResetSteps();
        ReduceGenerally(width);
    }
    ArrangePanels(dc);
    UpdateScrollButtons();
}

// Places the row at the current steps and scroll offset, and records m_bOverflow and m_nRowExtent
// for the scroll buttons and the scroll limit. Panels left out get an empty rectangle and take no
// room.
void CKTRibbonCategory::ArrangePanels(CDC* dc)
{
    m_bOverflow = FALSE;
    m_nPanelsRight = 0;
    const int left = m_rect.left + 2 * Margin();
    const int right = m_rect.right - 2 * Margin();
    const int top = m_rect.top + kCategoryTopOffset;
    const int bottom = m_rect.bottom - VerticalMargin();
    const int width = right - left;
    int x = left - m_nScrollOffset;
    for (CKTRibbonPanel* panel : GetPanelsInDisplayOrder()) {
        if (IsPanelLeftOut(panel)) {
            panel->Reposition(dc, CRect());
            panel->OnAfterChangeRect(dc);
            continue;
        }
        if (width <= m_nMinWidth || (panel->m_bAlwaysCollapsed && !m_bSimplified)) panel->PrepareLayoutFlags();
        const int steps = int(panel->m_stepWidths.size());
        const int step = steps > 0 ? panel->m_stepWidths[size_t(std::min(panel->m_nCurrentStep, steps - 1))] : 0;
        panel->Reposition(dc, CRect(x, top, x + step + 2 * panel->m_nMarginX, bottom));
        // The row goes on from the rectangle the panel reports, not from the one it was offered,
        // so a panel that settles on another width leaves no gap or overlap.
        const CRect placed = panel->GetRect();
        CKTRibbonElementArray withoutRoom;
        // Overflow means that a panel reaches past the right edge by more than its margins, or
        // that some of its elements found no room.
        if (right < placed.right - 2 * panel->m_nMarginX || panel->CollectHiddenElements(withoutRoom) > 0)
            m_bOverflow = TRUE;
        x = placed.right + kPanelSpacing;
        // A panel wholly outside the row is emptied only after x has moved past it. Its neighbours
        // therefore keep their positions, and EnsureVisible can recognise scrolled-out panels by
        // the empty rectangle.
        if (x <= left || right <= placed.left) panel->Reposition(dc, CRect());
        if (!panel->m_bCollapseMode1 && !m_bSimplified)
            panel->m_bCollapseRequested = width <= m_nMinWidth || panel->m_bAlwaysCollapsed;
        panel->GetDefaultButton()->SetText(panel->GetDisplayName());
        panel->OnAfterChangeRect(dc);
        m_nPanelsRight = std::max(m_nPanelsRight, int(panel->GetRect().right));
    }
    // The scroll offset is taken out again, so the extent is the same at any scroll position. From
    // left 4, two panels of 100 end with x at 208, giving 208 - 2 - 4 = 202. With no panel placed
    // it is -2, which GetScrollLimit turns into 0.
    m_nRowExtent = x - kPanelSpacing - (left - m_nScrollOffset);
}

// How far the row extends beyond its room: an extent of 700 in a room of 592 allows 108. A row
// that fits gives 0.
int CKTRibbonCategory::GetScrollLimit() const
{
    const int width = (m_rect.right - 2 * Margin()) - (m_rect.left + 2 * Margin());
    return std::max(0, m_nRowExtent - width);
}

// Must follow each placing, as it depends on the offset and on m_bOverflow. The left button
// appears once the row is scrolled, the right one while something is cut off. When stacked, the
// same two buttons serve as top and bottom.
void CKTRibbonCategory::UpdateScrollButtons()
{
    m_scrollLeft.SetParentMenuBar(nullptr);
    m_scrollRight.SetParentMenuBar(nullptr);
    m_scrollLeft.m_rect.SetRectEmpty();
    m_scrollRight.m_rect.SetRectEmpty();
    if (!m_bScrollEnabled || m_rect.IsRectEmpty()) return;
    if (m_bVertical) {
        const int buttonHeight = Scale(kScrollButtonHeight);
        if (m_nScrollOffset > 0) m_scrollLeft.m_rect = CRect(m_rect.left, m_rect.top, m_rect.right, m_rect.top + buttonHeight);
        if (m_bOverflow)
            m_scrollRight.m_rect = CRect(m_rect.left, m_rect.bottom - buttonHeight, m_rect.right, m_rect.bottom);
        return;
    }
    const int buttonWidth = Scale(m_bSimplified ? 40 : kScrollButtonWidth);
    if (m_nScrollOffset > 0) m_scrollLeft.m_rect = CRect(m_rect.left, m_rect.top, m_rect.left + buttonWidth, m_rect.bottom);
    if (m_bOverflow) m_scrollRight.m_rect = CRect(m_rect.right - buttonWidth, m_rect.top, m_rect.right, m_rect.bottom);
    if (m_bSimplified) return;
    // The child windows of elements under a scroll button would cover it.
    for (const CKTRibbonCategoryScroll* button : {&m_scrollLeft, &m_scrollRight}) {
        if (button->m_rect.IsRectEmpty()) continue;
        for (CKTRibbonPanel* panel : m_panels) {
            CRect common;
            if (panel->GetRect().IsRectEmpty() || panel->IsCollapsed()) continue;
            if (common.IntersectRect(panel->GetRect(), button->m_rect)) panel->HideControlsInRect(button->m_rect);
        }
    }
}

// Stacks the panels at full width, one below the other. Used both for the first layout and for
// each vertical scroll, where the device context is null.
void CKTRibbonCategory::ArrangePanelsVertically(CDC* dc)
{
    m_bOverflow = FALSE;
    // Room for the lower button is kept whenever scrolling is enabled; room for the upper one only
    // once the stack is scrolled, since that button is absent at the start.
    const int scrollHeight = m_bScrollEnabled ? Scale(kScrollButtonHeight) : 0;
    const int upperMargin = m_nScrollOffset > 0 ? scrollHeight : 0;
    const int left = m_rect.left + 2 * Margin();
    const int right = m_rect.right - 2 * Margin();
    const int top = m_rect.top + 2 * kCategoryTopOffset;
    const int bottom = m_rect.bottom - 2 * VerticalMargin();
    int y = top - m_nScrollOffset;
    for (CKTRibbonPanel* panel : m_panels) {
        const int steps = int(panel->m_stepWidths.size());
        int step = panel->m_nCurrentStep;
        while (step < steps - 1 && panel->m_stepWidths[size_t(step)] + 2 * panel->m_nMarginX > right - left) ++step;
        panel->m_nCurrentStep = step >= steps - 1 ? 0 : step;
        panel->Reposition(dc, CRect(left, y, right, y + panel->GetHeight(dc) + Scale(16)));
        CRect placed = panel->GetRect();
        for (int e = 0; e < panel->GetElementCount(); ++e) {
            CKTBaseRibbonElement* element = panel->GetElement(e);
            if (element->CanShowPartially()) continue;
            // An element that would be cut off at an edge or lie under a scroll button is emptied,
            // unless it can be shown in part.
            if (element->m_rect.top < top + upperMargin || element->m_rect.bottom > bottom - scrollHeight)
                element->m_rect.SetRectEmpty();
        }
        // The panel is widened to the common right edge after its elements were placed, so the
        // launch button has to be moved to that edge separately.
        placed.right = right;
        panel->SetRect(placed);
        CKTBaseRibbonElement* launch = panel->GetLaunchButton();
        if (!launch->m_rect.IsRectEmpty()) launch->m_rect.OffsetRect(right - 1 - launch->m_rect.right, 0);
        y = placed.bottom + 2 * VerticalMargin();
        if (placed.bottom >= bottom) m_bOverflow = TRUE;
        if (placed.top > bottom - 2 * VerticalMargin() || placed.bottom < top + 2 * kCategoryTopOffset)
            panel->Reposition(dc, CRect());
        panel->OnAfterChangeRect(dc);
    }
    // Computed only on the first pass after RecalcLayout, when the offset is 0. On a scrolled pass
    // y is smaller by the offset, and the extent would shrink with it.
    if (m_nVerticalExtent == -1) m_nVerticalExtent = y - top + scrollHeight;
}

BOOL CKTRibbonCategory::ScrollVertical(BOOL up, int step)
{
    if (!m_bVertical || !m_bScrollEnabled) return FALSE;
    if (step == 0) step = kScrollStep;
    const int previous = m_nScrollOffset;
    const int wanted = up ? m_nScrollOffset - step : m_nScrollOffset + step;
    // An extent of 500 in a height of 300 stops the offset at 200. If the stack is shorter than
    // the rectangle, the inner result is negative and the outer max makes it 0.
    m_nScrollOffset = std::max(0, std::min(wanted, m_nVerticalExtent - m_rect.Height()));
    if (m_nScrollOffset == previous) return FALSE;
    ArrangePanelsVertically(nullptr);
    UpdateScrollButtons();
    return TRUE;
}

// Places the row again at the present scroll offset and repaints it at once. It goes through
// ArrangePanels because RecalcLayout could reset the offset.
void CKTRibbonCategory::Rearrange()
{
    CWnd* host = m_pPopupMenuBar != nullptr ? m_pPopupMenuBar : m_pParentWnd;
    if (host != nullptr && host->GetSafeHwnd() != nullptr) {
        CClientDC dc(host);
        // Measuring needs the ribbon's font in the device context. The old font goes back in
        // before the context is released at the end of the block.
        CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(host->GetSafeHwnd()));
        ArrangePanels(&dc);
        dc.SelectObject(old);
        UpdateScrollButtons();
        host->RedrawWindow(&m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    ArrangePanels(nullptr);
    UpdateScrollButtons();
}

// Moves the row by step pixels, or by kScrollStep when step is 0. Returns FALSE when nothing
// moved, which the loops in EnsureVisible rely on to end.
BOOL CKTRibbonCategory::ScrollHorizontal(BOOL left, int step)
{
    if (m_bVertical || !m_bScrollEnabled || m_bSimplified) return FALSE;
    if (step == 0) step = kScrollStep;
    const int previous = m_nScrollOffset;
    const int wanted = left ? m_nScrollOffset - step : m_nScrollOffset + step;
    // The upper bound is at least the present offset, so a limit that has shrunk does not pull the
    // row back during a scroll to the right. With a limit of 108 and an offset of 0, a step of 150
    // stops at 108.
    m_nScrollOffset = std::clamp(wanted, 0, std::max(GetScrollLimit(), previous));
    if (m_nScrollOffset == previous) return FALSE;
    Rearrange();
    return TRUE;
}

void CKTRibbonCategory::EnsureVisible(CKTBaseRibbonElement* element)
{
    if (m_rect.IsRectEmpty() || element == nullptr) return;
    const int m = Margin();
    const CRect area(m_rect.left + 2 * m, m_rect.top, m_rect.right - 2 * m, m_rect.bottom);
    // A placed element gives the exact distance. With a margin of 2 and the rectangle starting at
    // 0, an element at -30 needs 4 + 30 = 34, which brings it to the inner edge at 4.
    if (!element->m_rect.IsRectEmpty()) {
        if (element->m_rect.left < m_rect.left - m)
            ScrollHorizontal(TRUE, area.left - element->m_rect.left);
        else if (element->m_rect.right > m_rect.right + m)
            ScrollHorizontal(FALSE, element->m_rect.right - area.right);
        return;
    }
    // An element without a rectangle may sit in a panel that is scrolled out, so the distance is
    // unknown. The panel's position relative to the first and last placed panels tells the
    // direction.
    CKTRibbonPanel* panel = FindPanelWithElement(element);
    const int index = GetPanelIndex(panel);
    if (index < 0) return;
    int first = -1, last = -1;
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (m_panels[size_t(i)]->GetRect().IsRectEmpty()) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first >= 0 && index < first) {
        // Scrolls in default steps. Each successful step places the panels again, so GetRect gives
        // a new answer in the next test, and at the end of the range ScrollHorizontal stops the
        // loop.
        while ((panel->GetRect().IsRectEmpty() || panel->GetRect().left < area.left) && ScrollHorizontal(TRUE)) {
        }
    } else if (last >= 0 && index > last) {
        while ((panel->GetRect().IsRectEmpty() || panel->GetRect().right > area.right) && ScrollHorizontal(FALSE)) {
        }
    }
}

// ---- forwarding and modes -----------------------------------------------------------------------------------------

void CKTRibbonCategory::ShowElements(BOOL show)
{
    for (CKTRibbonPanel* panel : m_panels) panel->ShowElements(show);
}

void CKTRibbonCategory::OnFontChanged()
{
    for (CKTRibbonPanel* panel : m_panels) panel->OnFontChanged();
}

void CKTRibbonCategory::OnRTLChanged(BOOL isRTL)
{
    for (CKTRibbonPanel* panel : m_panels) panel->OnRTLChanged(isRTL);
    m_nLastLayoutWidth = -1;
}

void CKTRibbonCategory::UpdateTooltips()
{
    for (CKTRibbonPanel* panel : m_panels) panel->UpdateTooltips();
}

void CKTRibbonCategory::OnDPIChanged(int oldDpi, int newDpi)
{
    // The lists scaled for the old DPI are loaded again for the new one; their copies follow.
    for (int list = kSmallImages; list <= kMediumImages; ++list) {
        CKTToolBarImages& images = m_images[size_t(list)];
        const UINT resId = m_imageResIds[size_t(list)];
        if (resId == 0 || images.GetCount() == 0) continue;
        // Read before Clear and handed to LoadImageList, so the list is loaded at its original
        // size and scaled from there, not from the old DPI's pixels.
        const CSize unscaled = images.GetImageSize(TRUE);
        images.Clear();
        LoadImageList(list, resId, unscaled, kDefaultSizes[list]);
        // Emptied so that the copies are not kept at the old DPI: MakeGreyLists refills the grey
        // ones below, and ImagesToDraw the scaled ones when they are next needed.
        m_images[size_t(list + kSmallGrey)].Clear();
        m_images[size_t(list + kSmallScaled)].Clear();
    }
    MakeGreyLists();
    for (CKTRibbonPanel* panel : m_panels) panel->OnDPIChanged(oldDpi, newDpi);
    m_nLastLayoutWidth = -1;
}

// Passes the mode to the scroll buttons, panels and hidden elements. The medium images are loaded
// before the panels switch, so image sizes asked for during the switch already come from the
// medium list.
void CKTRibbonCategory::SetSimplifiedMode(BOOL on)
{
    m_bSimplified = on;
    if (on) LoadMediumImages();
    m_scrollLeft.SetSimplifiedMode(on);
    m_scrollRight.SetSimplifiedMode(on);
    for (CKTRibbonPanel* panel : m_panels) panel->SetSimplifiedMode(on);
    for (CKTBaseRibbonElement* element : m_hiddenElements) element->SetSimplifiedMode(on);
}

// Fills an empty medium list from the source of the small one, by resource ID or else by resource
// name. It does nothing if medium images exist or there are no small ones.
void CKTRibbonCategory::LoadMediumImages()
{
    CKTToolBarImages& medium = GetImages(kMediumImages);
    const CKTToolBarImages& small = GetImages(kSmallImages);
    // Only a small list made wholly of loaded sources (drawn at any size) can
    // be loaded again at 20 pixels: a bitmap strip would be cut into cells of
    // the wrong width.
    if (medium.GetCount() > 0 || small.GetCount() == 0 || small.GetCount() != small.GetFixedImageCount()) return;
    const BOOL loaded =
        m_nSmallImagesResId != 0 ? medium.LoadById(m_nSmallImagesResId, AfxGetResourceHandle())
        : !m_strMediumImagesResourceName.IsEmpty() ? medium.LoadResource(m_strMediumImagesResourceName, AfxGetResourceHandle())
                                                    : FALSE;
    const double scale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
    if (!loaded) return;
    if (scale != 1.0 && medium.GetImageSize(TRUE) == CSize(20, 20)) {
        medium.SetTransparentColor(globalData.clrBtnFace);
        medium.ScaleBy(scale);
    }
    // MakeGreyLists skipped this list while it was empty, so its grey copy is made here.
    if (UseGrayscaleDisabledImages()) {
        CKTToolBarImages& grey = GetImages(kMediumGrey);
        medium.CopyTo(grey);
        grey.MakeGrayscale(1.0);
    }
}

void CKTRibbonCategory::SetActive(BOOL active)
{
    CKTRibbonBar* bar = GetParentRibbonBar();
    if (m_bActive == active || bar == nullptr) return;
    // While the bar is minimized only the flag changes; the panels' elements are neither shown nor
    // hidden.
    if (bar->IsMinimized()) {
        m_bActive = active;
        return;
    }
    // A composed caption keeps the ribbon as it is while print preview can take it over.
    if (!(bar->m_bPrintPreviewEnabled && CKTVisualManager::Current()->IsDwmCompositionUsed()))
        SetRibbonMinimized(TRUE, FALSE);
    m_bActive = active;
    ShowElements(active);
    m_nActivationTime = active ? int(::GetTickCount()) : -1;
}

// Minimizing sets the lowest hide flag, which makes the next horizontal RecalcLayout empty the
// panels' rectangles. Expanding clears all hide flags, not just that one.
void CKTRibbonCategory::SetRibbonMinimized(BOOL expand, BOOL)
{
    CKTRibbonBar* bar = GetParentRibbonBar();
    if (bar == nullptr) return;
    bar->m_dwHideFlags = expand ? 0 : 1;
    ShowElements(expand);
}

// ---- copies -----------------------------------------------------------------------------------------------------

void CKTRibbonCategory::CopyFrom(const CKTRibbonCategory& source)
{
    m_strName = source.m_strName;
    m_strKeys = source.m_strKeys;
    m_bActive = source.m_bActive;
    m_bVisible = source.m_bVisible;
    m_nKey = source.m_nKey;
    m_nVisibilityMask = source.m_nVisibilityMask;
    m_bIsCustom = source.m_bIsCustom;
    m_nSmallImagesResId = source.m_nSmallImagesResId;
    m_strMediumImagesResourceName = source.m_strMediumImagesResourceName;
    m_imageResIds = source.m_imageResIds;
    for (const CKTRibbonPanel* panel : source.m_panels) {
        // Creating through the runtime class keeps a derived panel's type; a class that cannot
        // produce a panel is skipped.
        auto* copy = dynamic_cast<CKTRibbonPanel*>(panel->GetRuntimeClass()->CreateObject());
        if (copy == nullptr) continue;
        copy->CopyFrom(*panel);
        CKTRibbonDefaultPanelButton* button = copy->GetDefaultButton();
        button->CopyFrom(*panel->GetDefaultButton());
        // The copied button must belong to the new panel, while SetOriginal keeps the link to the
        // button it came from.
        button->m_pPanel = copy;
        button->SetOriginal(panel->GetDefaultButton());
        copy->SetParentCategory(this);
        m_panels.push_back(copy);
    }
    m_pParentWnd = source.m_pParentWnd;
    m_rect = source.m_rect;
    m_rectTab = source.m_rectTab;
    m_nContextId = source.m_nContextId;
    m_nContextColor = source.m_nContextColor;
    m_bScrollEnabled = source.m_bScrollEnabled;
    m_pPopupMenuBar = source.m_pPopupMenuBar;
    // Copies the plain and grey lists. Scaled ones are not needed, as ImagesToDraw builds them
    // when they are empty.
    for (int list = kSmallImages; list <= kMediumGrey; ++list) source.m_images[size_t(list)].CopyTo(m_images[size_t(list)]);
    m_collapseOrder = source.m_collapseOrder;
    m_scrollLeft.CopyFrom(source.m_scrollLeft);
    m_scrollRight.CopyFrom(source.m_scrollRight);
    m_scrollLeft.m_bIsLeft = TRUE;
    m_scrollRight.m_bIsLeft = FALSE;
    m_scrollLeft.SetParentCategory(this);
    m_scrollRight.SetParentCategory(this);
    m_nLastLayoutWidth = -1;
    m_nMinWidth = -1;
    // Comes last so that it reaches the copied panels, and so that a medium list can be loaded
    // using the image sources copied above.
    SetSimplifiedMode(source.m_bSimplified);
}

// Makes a custom category for bar, which the caller then owns. Panels that are custom themselves
// are left out, and the copies get new keys from the source's bar.
CKTRibbonCategory* CKTRibbonCategory::CloneCategory(CKTRibbonBar* bar) const
{
    auto* clone = dynamic_cast<CKTRibbonCategory*>(GetRuntimeClass()->CreateObject());
    if (clone == nullptr) return nullptr;
    clone->m_strName = m_strName;
    clone->m_bIsCustom = TRUE;
    CKTRibbonBar* keys = GetParentRibbonBar();
    for (const CKTRibbonPanel* panel : m_panels) {
        if (panel->m_bIsCustom) continue;
        CKTRibbonPanel* copy = panel->CloneForCategory(clone);
        if (copy == nullptr) continue;
        if (keys != nullptr) copy->m_nKey = keys->TakeNextPanelKey();
        clone->m_panels.push_back(copy);
    }
    clone->m_pParentWnd = bar;
    clone->m_tab.CopyFrom(m_tab);
    clone->m_tab.m_pCategory = clone;
    clone->m_tab.SetParentCategory(clone);
    clone->m_tab.SetParentWnd(bar);
    clone->m_nContextId = m_nContextId;
    // The clone of a category with a context ID starts hidden; any other starts visible, even if
    // its source is hidden.
    clone->m_bVisible = m_nContextId == 0;
    clone->m_bScrollEnabled = m_bScrollEnabled;
    clone->m_scrollLeft.CopyFrom(m_scrollLeft);
    clone->m_scrollRight.CopyFrom(m_scrollRight);
    clone->m_scrollLeft.m_bIsLeft = TRUE;
    clone->m_scrollRight.m_bIsLeft = FALSE;
    clone->m_scrollLeft.SetParentCategory(clone);
    clone->m_scrollRight.SetParentCategory(clone);
    clone->SetSimplifiedMode(m_bSimplified);
    return clone;
}
