/*
 * Keeps an owned row of ribbon elements and forwards to it what the group receives: lookups, mode
 * changes, sizing, drawing and command updates. Layout runs in two passes: GetRegularSize measures
 * the items and sums their widths, then UpdateAfterLayout hands out rectangles inside m_rect,
 * leaving an empty one for an item without room. Drawing and hit testing rely on those rectangles,
 * so layout has to come first. Images follow a separate path: SetImages and SetLargeImages fill
 * six lists, ListForItem picks one by the item's state, and DrawItemImage paints from it. Copies
 * scaled for the owner bar are cached beside the lists and must be dropped when a list changes.
 */
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"

#include <algorithm>

#include "platform/a11y/Accessible.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonButtonsGroup, CKTBaseRibbonElement)

CKTRibbonButtonsGroup::CKTRibbonButtonsGroup() = default;

CKTRibbonButtonsGroup::~CKTRibbonButtonsGroup()
{
    // The scaled copies are raw pointers held in an array, so nothing frees them unless this call
    // does.
    ReleaseScaledCopies();
    DeleteItems();
}

void CKTRibbonButtonsGroup::DeleteItems()
{
    // The row is emptied before the first delete, so code that runs in an item's destructor and
    // looks at m_items finds no half-deleted entries.
    std::vector<CKTBaseRibbonElement*> items;
    items.swap(m_items);
    for (CKTBaseRibbonElement* item : items) delete item;
}

// ---- items ------------------------------------------------------------------------------------------------------

void CKTRibbonButtonsGroup::InsertElement(CKTBaseRibbonElement* element, int index)
{
    // A null element is ignored. Otherwise the group takes ownership: DeleteItems or RemoveElement
    // will delete the element later, so it must come from new and must not sit in another owning
    // list.
    if (element == nullptr) return;
    element->SetParentCategory(m_pParentCategory);
    element->m_pParentGroup = this;
    // A mask of -1 counts as not set yet; an element that arrives with its own mask keeps it.
    if (element->m_nVisibilityMask == -1) element->SetVisibilityMask(m_nVisibilityMask);
    // The modes are only switched on here, so an element already in small toolbar or simplified
    // mode stays in it even when the group is not.
    if (m_bSmallToolbarMode) element->SetSmallToolbarMode(TRUE);
    if (m_bSimplifiedMode) element->SetSimplifiedMode(TRUE);
    // An index at or past the end appends, just like a negative one. With 3 items, index 1 inserts
    // before the second item, while 3 and -1 both append.
    if (index < 0 || index >= GetCount())
        m_items.push_back(element);
    else
        m_items.insert(m_items.begin() + index, element);
}

int CKTRibbonButtonsGroup::GetElementIndex(const CKTBaseRibbonElement* element) const
{
    // Answers -1 for null as well as for an element outside the row. Only direct items are
    // compared, not elements nested inside them.
    if (element == nullptr) return -1;
    const auto found = std::find(m_items.begin(), m_items.end(), element);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

BOOL CKTRibbonButtonsGroup::RemoveElement(int index)
{
    if (index < 0 || index >= GetCount()) return FALSE;
    CKTBaseRibbonElement* item = m_items[size_t(index)];
    // The pointer leaves the row before the delete, so the row never holds a dangling entry while
    // the item's destructor runs.
    m_items.erase(m_items.begin() + index);
    delete item;
    return TRUE;
}

void CKTRibbonButtonsGroup::RemoveAll() { DeleteItems(); }

// On TRUE the new element belongs to the row or to the item that took it in; on FALSE nothing took
// it and it stays with the caller. Direct items are all tried before any item is asked to search
// inside itself, so a match in the row wins over a nested one.
BOOL CKTRibbonButtonsGroup::ReplaceElementByID(UINT id, CKTBaseRibbonElement* element)
{
    if (element == nullptr) return FALSE;
    // The loop variable is a reference to the slot, so the assignment below puts the new element
    // at the old one's position.
    for (CKTBaseRibbonElement*& item : m_items) {
        if (item->GetID() == id) {
            // The copy has to precede the delete, because it reads the old item.
            element->CopyFrom(*item);
            delete item;
            item = element;
            // Set after CopyFrom, so the link to this group stands whatever the copy did to it.
            element->m_pParentGroup = this;
            return TRUE;
        }
    }
    for (CKTBaseRibbonElement* item : m_items)
        if (item->ReplaceSubItem(id, element, FALSE)) return TRUE;
    return FALSE;
}

// ---- image lists ------------------------------------------------------------------------------------------------

BOOL CKTRibbonButtonsGroup::OwnerWantsGreyImages() const
{
    // The cast gives null both without a parent window and for a window that is not a ribbon bar;
    // the category then decides alone.
    const auto* bar = dynamic_cast<const CKTRibbonBar*>(m_pParentWnd);
    if (bar != nullptr && bar->IsGrayscaleDisabledImages()) return TRUE;
    return m_pParentCategory != nullptr && m_pParentCategory->UseGrayscaleDisabledImages();
}

// Derives a grey list from the normal one only where the disabled list is empty and the normal one
// is not, so disabled images supplied by the caller are kept and repeated calls do no further
// work. The two flags tell ListForItem that the pixels are already grey.
void CKTRibbonButtonsGroup::MakeGreyLists()
{
    if (m_images[kDisabledImages].GetCount() == 0 && m_images[kImages].GetCount() > 0) {
        m_images[kImages].CopyTo(m_images[kDisabledImages]);
        m_images[kDisabledImages].MakeGrayscale(1.0);
        m_bDisabledImagesMade = TRUE;
    }
    if (m_images[kLargeDisabledImages].GetCount() == 0 && m_images[kLargeImages].GetCount() > 0) {
        m_images[kLargeImages].CopyTo(m_images[kLargeDisabledImages]);
        m_images[kLargeDisabledImages].MakeGrayscale(1.0);
        m_bLargeDisabledImagesMade = TRUE;
    }
}

namespace {

void Rescale(CKTToolBarImages& list, double factor)
{
    // An empty list or a factor of exactly 1.0 is left untouched, which spares the images a
    // needless resampling.
    if (list.GetCount() == 0 || factor == 1.0) return;
    list.SetTransparentColor(globalData.clrBtnFace);
    list.ScaleBy(factor);
}

}  // namespace

// Takes copies of up to three small lists and uses the same pictures as the source of the large
// ones. A null argument leaves its lists as they were. The small lists are scaled for the DPI
// first, and the large ones then follow by a factor worked out from that step.
void CKTRibbonButtonsGroup::SetImages(const CKTToolBarImages* normal, const CKTToolBarImages* hot,
                                      const CKTToolBarImages* disabled, BOOL dontScale)
{
    // The cached copies were made from the lists about to be overwritten, and ScaledCopy would go
    // on returning them.
    ReleaseScaledCopies();
    // Which lists this call fills: only they are rescaled below.
    std::array<bool, kImageListCount> filled{};
    const auto take = [&](const CKTToolBarImages* source, int small, int large, bool alsoLarge) {
        if (source == nullptr) return;
        source->CopyTo(m_images[size_t(small)]);
        filled[size_t(small)] = true;
        if (alsoLarge) {
            source->CopyTo(m_images[size_t(large)]);
            filled[size_t(large)] = true;
        }
    };
    // An empty normal list replaces the small images but leaves the large ones alone.
    take(normal, kImages, kLargeImages, normal != nullptr && normal->GetCount() > 0);
    take(hot, kHotImages, kLargeHotImages, true);
    take(disabled, kDisabledImages, kLargeDisabledImages, true);
    if (OwnerWantsGreyImages()) MakeGreyLists();
    // The scale is read before and after the DPI step, so the ratio shows how much the small list
    // really changed, including not at all when that step is skipped.
    const double before = normal != nullptr ? m_images[kImages].GetScale() : 1.0;
    const double dpiScale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
    const CSize small = m_images[kImages].GetImageSize();
    // Only images of at most 16 by 16 are enlarged for the DPI; bigger ones are taken as they
    // come.
    if (dpiScale != 1.0 && small.cx <= 16 && small.cy <= 16 && !dontScale) {
        for (int list : {kImages, kHotImages, kDisabledImages})
            if (filled[size_t(list)]) Rescale(m_images[size_t(list)], dpiScale);
    }
    const double after = normal != nullptr ? m_images[kImages].GetScale() : 1.0;
    // The large lists still have the size of the source here. If the small scale went from 1.0 to
    // 1.5, the factor is 1.25 * 1.5 = 1.875, so 16 pixel pictures become 30 pixels wide beside
    // small ones of 24. The test for zero guards the division.
    const double largeFactor = 1.25 * (before != 0.0 ? after / before : 1.0);
    for (int list : {kLargeImages, kLargeHotImages, kLargeDisabledImages})
        if (filled[size_t(list)]) Rescale(m_images[size_t(list)], largeFactor);
}

// Fills only the large lists and, unlike SetImages, applies no 1.25 factor, since the pictures
// given are meant for the large lists already.
void CKTRibbonButtonsGroup::SetLargeImages(const CKTToolBarImages* normal, const CKTToolBarImages* hot,
                                           const CKTToolBarImages* disabled, BOOL dontScale)
{
    ReleaseScaledCopies();
    std::array<bool, kImageListCount> filled{};
    const auto take = [&](const CKTToolBarImages* source, int list) {
        if (source == nullptr) return;
        source->CopyTo(m_images[size_t(list)]);
        filled[size_t(list)] = true;
    };
    take(normal, kLargeImages);
    take(hot, kLargeHotImages);
    take(disabled, kLargeDisabledImages);
    if (OwnerWantsGreyImages()) MakeGreyLists();
    const double dpiScale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
    const CSize small = m_images[kImages].GetImageSize();
    if (dpiScale == 1.0 || small.cx > 20 || small.cy > 20 || dontScale) return;
    for (int list : {kLargeImages, kLargeHotImages, kLargeDisabledImages})
        if (filled[size_t(list)]) Rescale(m_images[size_t(list)], dpiScale);
}

CSize CKTRibbonButtonsGroup::GetGroupImageSize(BOOL large) const
{
    // Large images count only in simplified mode and only if there are some; in every other case
    // the small list answers, even when large was asked for.
    const CKTToolBarImages& list =
        large && m_bSimplifiedMode && m_images[kLargeImages].GetCount() > 0 ? m_images[kLargeImages] : m_images[kImages];
    return list.GetCount() > 0 ? list.GetImageSize() : CSize(0, 0);
}

void CKTRibbonButtonsGroup::ReleaseScaledCopies()
{
    for (CKTToolBarImages*& copy : m_scaledCopies) {
        delete copy;
        // The null marks the slot as not built, so ScaledCopy makes a new copy on the next request
        // and a second release does no harm.
        copy = nullptr;
    }
}

// Builds the copy on first use and returns the same one afterwards. The scale matters only at that
// moment: a later call with another scale still gets the old copy until ReleaseScaledCopies has
// run. The group keeps ownership of the result. An empty list is never copied and is returned
// itself.
CKTToolBarImages* CKTRibbonButtonsGroup::ScaledCopy(int which, double scale)
{
    CKTToolBarImages*& copy = m_scaledCopies[size_t(which)];
    if (copy == nullptr && m_images[size_t(which)].GetCount() > 0) {
        copy = new CKTToolBarImages;
        m_images[size_t(which)].CopyTo(*copy);
        Rescale(*copy, scale);
    }
    return copy != nullptr ? copy : &m_images[size_t(which)];
}

// Chooses in three steps: large or small lists by mode, then disabled, hot or normal by the item's
// state, then the scaled copy if the bar asks for one. Disabled wins over highlighted, and a
// missing disabled or hot list falls back to the normal one.
CKTToolBarImages* CKTRibbonButtonsGroup::ListForItem(const CKTBaseRibbonElement* item, BOOL& greyed)
{
    const bool large = m_bSimplifiedMode && m_images[kLargeImages].GetCount() > 0;
    const int normal = large ? kLargeImages : kImages;
    const int disabledList = large ? kLargeDisabledImages : kDisabledImages;
    const BOOL madeGrey = large ? m_bLargeDisabledImagesMade : m_bDisabledImagesMade;
    int which = normal;
    if (item->IsDisabled() && m_images[size_t(disabledList)].GetCount() > 0)
        which = disabledList;
    else if (item->IsHighlighted() && m_images[size_t(normal + 1)].GetCount() > 0)
        which = normal + 1;
    greyed = item->IsDisabled() && (m_images[size_t(disabledList)].GetCount() == 0 || madeGrey);
    // After this line greyed stays TRUE only for a disabled item whose disabled list is empty, so
    // the normal picture is greyed while drawing and a list made by MakeGreyLists is not greyed
    // twice.
    if (which == disabledList && madeGrey) greyed = FALSE;  // already grey
    const auto* bar = dynamic_cast<const CKTRibbonBar*>(GetOwnerWindow());
    const double scale = bar != nullptr ? bar->GetImageScale() : 1.0;
    return scale != 1.0 ? ScaledCopy(which, scale) : &m_images[size_t(which)];
}

void CKTRibbonButtonsGroup::DrawItemImage(CDC* dc, CRect rect, CKTBaseRibbonElement* item, BYTE alpha)
{
    if (dc == nullptr || item == nullptr) return;
    BOOL greyed = FALSE;
    CKTToolBarImages* list = ListForItem(item, greyed);
    if (list == nullptr || list->GetCount() == 0) return;
    const auto* button = dynamic_cast<const CKTRibbonButton*>(item);
    // Only buttons carry an index into the group's lists; other elements get -1 and are not drawn
    // from here.
    const int index = button != nullptr ? button->m_nSmallImageIndex : -1;
    if (index < 0) return;
    CSize size(0, 0);
    // The rectangle's size is passed on only when the images have a scale other than 1.0;
    // otherwise the size stays 0 x 0.
    if (m_dImageScale != 0.0 && m_dImageScale != 1.0) size = rect.Size();
    ImageDrawContext context;
    if (!list->BeginDraw(context, size)) return;
    list->DrawAt(dc->GetSafeHdc(), rect.left + 1, rect.top, index, FALSE, greyed, FALSE, FALSE, FALSE, alpha);
    list->EndDraw(context);
}

// ---- size and layout --------------------------------------------------------------------------------------------

CSize CKTRibbonButtonsGroup::QATPadding() const
{
    const CSize extra = CKTVisualManager::Current()->GetRibbonQATButtonExtraSize();
    return CSize(Scale(extra.cx), Scale(extra.cy));
}

// An ordinary group of a panel: not the tab row's, the quick access toolbar, a status bar's or a popup's.
BOOL CKTRibbonButtonsGroup::HasOuterSeparators() const
{
    return m_pParentPanel != nullptr && !IsQuickAccessToolbar() && !m_bOnStatusBar && m_pParentMenuBar == nullptr;
}

// Adds up the widths and takes the tallest height. Items of 22 x 22 and 30 x 24 give 52 x 24; with
// separators 3 wide, an ordinary panel group becomes 58 x 24. UpdateAfterLayout takes the same
// separators off again, so the two must stay in step.
CSize CKTRibbonButtonsGroup::GetRegularSize(CDC* dc)
{
    // A group hidden in normal mode takes no room unless the simplified ribbon is on.
    if (m_bHiddenInNormalMode && !m_bSimplifiedMode) return CSize(0, 0);
    const CSize pad = QATPadding();
    const BOOL qat = IsQuickAccessToolbar();
    CSize size(0, 0);
    for (CKTBaseRibbonElement* item : m_items) {
        // The display mode and the text size are renewed before GetSize is asked, so the width is
        // not based on an earlier, possibly reduced, state.
        item->ResetDisplayMode(TRUE);
        item->OnCalcTextSize(dc);
        CSize one = item->GetSize(dc);
        if (qat) {
            one.cx += pad.cx;
            one.cy += pad.cy;
        }
        size.cx += one.cx;
        size.cy = std::max(size.cy, one.cy);
    }
    if (m_bOnStatusBar) size.cx += Scale(2);
    if (HasOuterSeparators()) size.cx += 2 * CKTVisualManager::Current()->GetRibbonButtonsGroupSeparatorWidth();
    return size;
}

BOOL CKTRibbonButtonsGroup::AllowsGroupSeparator() const
{
    // The last item decides for the whole row; an empty group answers FALSE.
    return !m_items.empty() && m_items.back()->AllowsGroupSeparator();
}

// Gives one item its rectangle and moves x past it. An item that would cross the right edge gets
// an empty rectangle and x stays put, so a narrower item after it may still fit: with x at 80 and
// the edge at 100, a width of 30 is dropped and a following 15 is placed from 80 to 95.
void CKTRibbonButtonsGroup::PlaceItem(CDC* dc, CKTBaseRibbonElement* item, CRect area, int top, int height, int& x,
                                      BOOL& dropped)
{
    const BOOL qat = IsQuickAccessToolbar();
    const CSize pad = qat ? QATPadding() : CSize(0, 0);
    item->SetParentCategory(m_pParentCategory);
    const CSize size = item->GetSize(dc);
    CRect rect;
    // Items on the quick access toolbar keep their own height and are centred; the others are
    // stretched to the full height of the row.
    if (item->IsOnQAT() && size.cy <= height)
        rect = CRect(CPoint(x, area.top + top + (height - size.cy) / 2), size);
    else
        rect = CRect(x, area.top + top, x + size.cx, area.top + top + height);
    // Ending exactly on the edge still fits. Once something was dropped, separators are dropped
    // too, so that none is left dividing nothing.
    if (rect.right > area.right || (dropped && item->IsSeparator())) {
        dropped = TRUE;
        rect.SetRectEmpty();
    } else if (size.cx > 0) {
        x += size.cx + pad.cx;
    }
    item->SetRect(rect);
}

// Turns m_rect into item rectangles from left to right. dropped and x are carried through the
// calls of PlaceItem, so the items must be visited in their order. Every item is told to lay
// itself out afterwards, including those left without room.
void CKTRibbonButtonsGroup::UpdateAfterLayout(CDC* dc)
{
    const BOOL qat = IsQuickAccessToolbar();
    const CSize pad = qat ? QATPadding() : CSize(0, 0);
    const auto* bar = dynamic_cast<const CKTRibbonBar*>(m_pParentWnd);
    const BOOL inCaption = bar != nullptr && bar->IsReplaceFrameCaption() && bar->IsQuickAccessToolbarOnTop();
    const int top = qat && !inCaption ? 2 : (m_bOnStatusBar ? 1 : 0);
    // For a quick access toolbar 28 high, outside the caption and with a vertical padding of 2,
    // this gives 28 - 1 - 2 - 2 = 23.
    const int height = m_rect.Height() - (qat || m_bOnStatusBar ? 1 : 0) - top - (qat ? pad.cy : 0);
    CRect area = m_rect;
    if (HasOuterSeparators()) {
        const int separator = CKTVisualManager::Current()->GetRibbonButtonsGroupSeparatorWidth();
        area.DeflateRect(separator, 0);
    }
    int x = area.left + (qat ? 2 : 0);
    // The last item of a quick access toolbar is treated apart: its width is reserved before the
    // others are placed, so it keeps its room however many of them are dropped, and it then sits
    // right after the last one placed.
    CKTBaseRibbonElement* customize = qat && !m_items.empty() ? m_items.back() : nullptr;
    if (customize != nullptr) area.right -= customize->GetSize(dc).cx;

    const BOOL declines = dynamic_cast<CKTRibbonBar*>(m_pParentWnd) != nullptr && !m_bOnStatusBar;
    BOOL dropped = FALSE;
    BOOL placedAny = FALSE;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CKTBaseRibbonElement* item = m_items[i];
        const bool last = i + 1 == m_items.size();
        // Without a parent window the flag keeps its earlier value.
        if (m_pParentWnd != nullptr) item->m_bGroupLook = declines ? FALSE : TRUE;
        // An empty group rectangle empties the items' rectangles as well, which keeps stale
        // positions from being drawn or hit.
        if (m_rect.IsRectEmpty()) {
            item->SetRect(CRect());
        } else if (item == customize) {
            item->SetParentCategory(m_pParentCategory);
            const CSize size = item->GetSize(dc);
            const int y = size.cy <= height ? m_rect.top + (height - size.cy) / 2 : m_rect.top;
            const int h = size.cy <= height ? size.cy : height - 1;
            item->SetRect(CRect(x, y, x + size.cx, y + h));
        } else {
            PlaceItem(dc, item, area, top, height, x, dropped);
        }
        item->UpdateAfterLayout(dc);
        if (!placedAny) {
            // The position follows the order in the row, whether or not the item got room: 1 for a
            // single item, 2 for the first, 4 for those between and 3 for the last. Three items
            // thus get 2, 4, 3.
            item->m_nGroupPosition = last ? 1 : 2;
            placedAny = TRUE;
        } else {
            item->m_nGroupPosition = last ? 3 : 4;
        }
    }
}

// ---- drawing ----------------------------------------------------------------------------------------------------

void CKTRibbonButtonsGroup::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    const COLORREF text = CKTVisualManager::Current()->DrawRibbonButtonsGroup(dc, this, m_rect);
    // A colour of -1 means the look has no text colour of its own; the device context is then
    // neither changed nor restored.
    const COLORREF savedText = text != (COLORREF)-1 ? dc->SetTextColor(text) : 0;
    const auto* bar = dynamic_cast<const CKTRibbonBar*>(m_pParentWnd);
    const BOOL backstage = (IsQuickAccessToolbar() || m_bDrawDisabledInBackstage) && bar != nullptr &&
                           bar->IsBackstageViewShown();
    for (CKTBaseRibbonElement* item : m_items) {
        if (item->GetRect().IsRectEmpty()) continue;
        // The state, the draw flag and the label are changed only for the length of the item's
        // OnDraw and put back right after it, so other code never sees the temporary values.
        const BOOL disabled = item->m_bIsDisabled;
        const BOOL inGroup = item->m_bInGroupDraw;
        const CString label = item->m_strText;
        if (backstage) {
            item->m_bIsDisabled = TRUE;
            item->m_bInGroupDraw = TRUE;
        }
        // The label is hidden only if the item has an image to show instead; an item without one
        // would otherwise be drawn blank.
        if (HideItemLabels() && !item->IsPlacement2() && !KTIsEmptySize(item->GetImageSize(TRUE)))
            item->m_strText.Empty();
        item->OnDraw(dc);
        item->m_strText = label;
        item->m_bIsDisabled = disabled;
        item->m_bInGroupDraw = inGroup;
    }
    if (text != (COLORREF)-1) dc->SetTextColor(savedText);
}

// ---- accessibility ----------------------------------------------------------------------------------------------

HRESULT CKTRibbonButtonsGroup::NavigateToChild(LONG id, VARIANT* end)
{
    end->vt = VT_I4;
    end->lVal = id;
    return S_OK;
}

HRESULT CKTRibbonButtonsGroup::NavigateToObject(CCmdTarget* target, VARIANT* end)
{
    if (target == nullptr) return S_FALSE;
    IAccessible* accessible = nullptr;
    // A successful query adds a reference, which passes to the caller inside the VARIANT and must
    // be released there, for instance by VariantClear. When S_FALSE is returned, the VARIANT is
    // left untouched.
    target->ExternalQueryInterface(&IID_IAccessible, reinterpret_cast<void**>(&accessible));
    if (accessible == nullptr) return S_FALSE;
    end->vt = VT_DISPATCH;
    end->pdispVal = accessible;
    return S_OK;
}

// ---- element operations reaching the items ----------------------------------------------------------------------

void CKTRibbonButtonsGroup::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTBaseRibbonElement::FillAccessibilityData(host, data);
    // Set after the base call, so that this role replaces whatever the base filled in.
    data.m_nAccRole = 22;
}

void CKTRibbonButtonsGroup::SetPadding(CSize padding)
{
    CKTBaseRibbonElement::SetPadding(padding);
    for (CKTBaseRibbonElement* item : m_items) item->SetPadding(padding);
}

void CKTRibbonButtonsGroup::OnShow(BOOL show)
{
    for (CKTBaseRibbonElement* item : m_items) item->OnShow(show);
}

// The first item containing the point gives the answer, even if that answer is null. A point on
// the group but between its items yields null, not the group.
CKTBaseRibbonElement* CKTRibbonButtonsGroup::HitTest(CPoint point)
{
    for (CKTBaseRibbonElement* item : m_items)
        if (item->GetRect().PtInRect(point)) return item->HitTest(point);
    return nullptr;
}

void CKTRibbonButtonsGroup::SetParentWnd(CWnd* window)
{
    CKTBaseRibbonElement::SetParentWnd(window);
    for (CKTBaseRibbonElement* item : m_items) item->SetParentWnd(window);
    const auto* bar = dynamic_cast<const CKTRibbonBar*>(window);
    // The bar's wish for grey images can be known only once its window is attached, so lists set
    // before that get their grey versions here.
    if (bar != nullptr && bar->IsGrayscaleDisabledImages()) MakeGreyLists();
}

void CKTRibbonButtonsGroup::SetVisibilityMask(int mask, BOOL recursive)
{
    CKTBaseRibbonElement::SetVisibilityMask(mask, recursive);
    for (CKTBaseRibbonElement* item : m_items) item->SetVisibilityMask(mask, recursive);
}

void CKTRibbonButtonsGroup::SetSimplifiedMode(BOOL on)
{
    CKTBaseRibbonElement::SetSimplifiedMode(on);
    for (CKTBaseRibbonElement* item : m_items) item->SetSimplifiedMode(on);
}

void CKTRibbonButtonsGroup::SetParentCategory(CKTRibbonCategory* category)
{
    CKTBaseRibbonElement::SetParentCategory(category);
    for (CKTBaseRibbonElement* item : m_items) item->SetParentCategory(category);
    // The same holds for a category that arrives after the images were set.
    if (category != nullptr && category->UseGrayscaleDisabledImages()) MakeGreyLists();
}

// Replaces the items by copies and takes over the image lists. Another kind of element passes on
// only the base part, and the row stays as it is.
void CKTRibbonButtonsGroup::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTBaseRibbonElement::CopyFrom(other);
    const auto* group = dynamic_cast<const CKTRibbonButtonsGroup*>(&other);
    if (group == nullptr) return;
    DeleteItems();
    for (CKTBaseRibbonElement* item : group->m_items) {
        CKTBaseRibbonElement* copy = item->CreateCopy();
        // AddElement makes this group the copy's parent and hands it the category. An item that
        // yields no copy is skipped, so the rows may differ in length, which SetOriginal checks
        // for.
        if (copy != nullptr) AddElement(copy);
    }
    ReleaseScaledCopies();
    for (int list = 0; list < kImageListCount; ++list) group->m_images[size_t(list)].CopyTo(m_images[size_t(list)]);
    m_bDisabledImagesMade = group->m_bDisabledImagesMade;
    m_bLargeDisabledImagesMade = group->m_bLargeDisabledImagesMade;
}

void CKTRibbonButtonsGroup::SetParentMenuBar(CKTRibbonPanelMenuBar* bar)
{
    CKTBaseRibbonElement::SetParentMenuBar(bar);
    for (CKTBaseRibbonElement* item : m_items) item->SetParentMenuBar(bar);
}

// Links each item to the item at the same index in the original group. This is done only when both
// rows have the same length, since otherwise the indices might pair unrelated items.
void CKTRibbonButtonsGroup::SetOriginal(CKTBaseRibbonElement* element)
{
    CKTBaseRibbonElement::SetOriginal(element);
    const auto* group = dynamic_cast<const CKTRibbonButtonsGroup*>(m_pOriginal);
    if (group == nullptr || group->GetCount() != GetCount()) return;
    for (size_t i = 0; i < m_items.size(); ++i) m_items[i]->SetOriginal(group->m_items[i]);
}

void CKTRibbonButtonsGroup::OnCalcTextSize(CDC* dc)
{
    for (CKTBaseRibbonElement* item : m_items) item->OnCalcTextSize(dc);
}

void CKTRibbonButtonsGroup::InvalidateSize()
{
    for (CKTBaseRibbonElement* item : m_items) item->InvalidateSize();
}

void CKTRibbonButtonsGroup::OnFontChanged()
{
    for (CKTBaseRibbonElement* item : m_items) item->OnFontChanged();
}

void CKTRibbonButtonsGroup::UpdateTooltips()
{
    for (CKTBaseRibbonElement* item : m_items) item->UpdateTooltips();
}

void CKTRibbonButtonsGroup::OnDPIChanged(int oldDpi, int newDpi)
{
    // The factor accumulates over changes: 96 to 144 makes 1.0 into 1.5, and 144 to 192 then makes
    // it 2.0. An old value of 0 would divide by zero, so it leaves the factor alone.
    if (oldDpi != 0) m_dImageScale *= double(newDpi) / double(oldDpi);
    for (CKTBaseRibbonElement* item : m_items) item->OnDPIChanged(oldDpi, newDpi);
}

BOOL CKTRibbonButtonsGroup::CanShowPartially() const
{
    // One item that declines is enough for FALSE; an empty group answers TRUE.
    return std::all_of(m_items.begin(), m_items.end(), [](const CKTBaseRibbonElement* item) {
        return item->CanShowPartially() != FALSE;
    });
}

CKTBaseRibbonElement* CKTRibbonButtonsGroup::FindByPointer(const CKTBaseRibbonElement* element)
{
    for (CKTBaseRibbonElement* item : m_items)
        if (CKTBaseRibbonElement* found = item->FindByPointer(element)) return found;
    // Items come first, then the base gets its turn. The lookups by id, data and original below
    // have no such step and return null when no item matches.
    return CKTBaseRibbonElement::FindByPointer(element);
}

void CKTRibbonButtonsGroup::DestroyChildControls()
{
    for (CKTBaseRibbonElement* item : m_items) item->DestroyChildControls();
}

void CKTRibbonButtonsGroup::NotifyVisualManagerChanged()
{
    for (CKTBaseRibbonElement* item : m_items) item->NotifyVisualManagerChanged();
}

CKTBaseRibbonElement* CKTRibbonButtonsGroup::FindByID(UINT id)
{
    for (CKTBaseRibbonElement* item : m_items)
        if (CKTBaseRibbonElement* found = item->FindByID(id)) return found;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonButtonsGroup::FindByIDNotExcluded(UINT id)
{
    for (CKTBaseRibbonElement* item : m_items)
        if (CKTBaseRibbonElement* found = item->FindByIDNotExcluded(id)) return found;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonButtonsGroup::FindByData(DWORD_PTR data)
{
    for (CKTBaseRibbonElement* item : m_items)
        if (CKTBaseRibbonElement* found = item->FindByData(data)) return found;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonButtonsGroup::FindByOriginal(CKTBaseRibbonElement* original)
{
    for (CKTBaseRibbonElement* item : m_items)
        if (CKTBaseRibbonElement* found = item->FindByOriginal(original)) return found;
    return nullptr;
}

void CKTRibbonButtonsGroup::CollectByID(UINT id, CKTRibbonElementArray& out)
{
    for (CKTBaseRibbonElement* item : m_items) item->CollectByID(id, out);
}

void CKTRibbonButtonsGroup::CollectAll(CKTRibbonElementArray& out)
{
    for (CKTBaseRibbonElement* item : m_items) item->CollectAll(out);
}

void CKTRibbonButtonsGroup::CollectVisible(CKTRibbonElementArray& out)
{
    for (CKTBaseRibbonElement* item : m_items) item->CollectVisible(out);
}

void CKTRibbonButtonsGroup::CollectCommandIDs(std::vector<UINT>& out) const
{
    for (const CKTBaseRibbonElement* item : m_items) item->CollectCommandIDs(out);
}

void CKTRibbonButtonsGroup::OnUpdateCmdUI(CKTRibbonCmdUI* cmdUI, CFrameWnd* target, BOOL disableIfNoHandler)
{
    for (CKTBaseRibbonElement* item : m_items) item->OnUpdateCmdUI(cmdUI, target, disableIfNoHandler);
}

void CKTRibbonButtonsGroup::CollectByText(const CString& text, CKTRibbonElementArray& out)
{
    for (CKTBaseRibbonElement* item : m_items) item->CollectByText(text, out);
}

BOOL CKTRibbonButtonsGroup::CollectBySimplifiedClass(CKTRibbonElementArray& out, int kind)
{
    if (kind != 2) return CKTBaseRibbonElement::CollectBySimplifiedClass(out, kind);
    int taken = 0;
    // Only items left without a rectangle by the layout are considered. The qualified call runs
    // the base version on the item itself, bypassing any override in its class.
    for (CKTBaseRibbonElement* item : m_items)
        if (item->GetRect().IsRectEmpty() && item->CKTBaseRibbonElement::CollectBySimplifiedClass(out, kind)) ++taken;
    // BOOL is an int, so the count comes back as it is: three items give 3, which is not equal to
    // TRUE.
    return taken;
}

BOOL CKTRibbonButtonsGroup::CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out,
                                              int max, BOOL inDescription, BOOL matchAll)
{
    // The first item that returns TRUE ends the search, and the items after it are not asked.
    for (CKTBaseRibbonElement* item : m_items)
        if (item->CollectByKeywords(keywords, out, max, inDescription, matchAll)) return TRUE;
    return FALSE;
}

void CKTRibbonButtonsGroup::AddToKeyTips(KTRibbonKeyTipArray& out)
{
    for (CKTBaseRibbonElement* item : m_items) item->AddToKeyTips(out);
}

void CKTRibbonButtonsGroup::SetSmallToolbarMode(BOOL on)
{
    CKTBaseRibbonElement::SetSmallToolbarMode(on);
    for (CKTBaseRibbonElement* item : m_items) item->SetSmallToolbarMode(on);
}

void CKTRibbonButtonsGroup::MarkExcludedFromFind()
{
    CKTBaseRibbonElement::MarkExcludedFromFind();
    for (CKTBaseRibbonElement* item : m_items) item->MarkExcludedFromFind();
}

namespace {

// Shared by the state getters below: returns the first item in row order that meets the condition,
// or null if none does.
template <class Pred>
CKTBaseRibbonElement* FirstItem(const std::vector<CKTBaseRibbonElement*>& items, Pred pred)
{
    for (CKTBaseRibbonElement* item : items)
        if (pred(item)) return item;
    return nullptr;
}

}  // namespace

CKTBaseRibbonElement* CKTRibbonButtonsGroup::GetHighlighted() const
{
    return FirstItem(m_items, [](const CKTBaseRibbonElement* item) { return item->IsHighlighted() != FALSE; });
}

CKTBaseRibbonElement* CKTRibbonButtonsGroup::GetPressed() const
{
    return FirstItem(m_items, [](const CKTBaseRibbonElement* item) { return item->IsPressed() != FALSE; });
}

CKTBaseRibbonElement* CKTRibbonButtonsGroup::GetFocused() const
{
    return FirstItem(m_items, [](const CKTBaseRibbonElement* item) { return item->IsFocused() != FALSE; });
}

CKTBaseRibbonElement* CKTRibbonButtonsGroup::GetDroppedDown() const
{
    return FirstItem(m_items, [](const CKTBaseRibbonElement* item) { return item->IsDroppedDown() != FALSE; });
}
