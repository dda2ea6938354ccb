/*
 * Runs the band above a context's tabs: painting, clicking and the accessibility tree under it. No
 * category list is kept. ContextCategories scans the bar for the matching context id on each call,
 * so an accessible child id is a 1-based position in that fresh list and holds only while the
 * bar's categories stay as they are. Navigation results come from the static helpers of
 * CKTRibbonButtonsGroup, and painting is left to the current visual manager.
 */
#include "toolkit/ribbon/KTRibbonContextCaption.h"

#include "platform/a11y/Accessible.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonBarMetrics.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonContextCaption, CKTRibbonButton)

CKTRibbonContextCaption::CKTRibbonContextCaption(LPCSTR text, UINT contextId, int color)
    : m_nContextID(contextId), m_nColor(color)
{
    // The text is a base class member, so it is assigned here; a null pointer becomes an empty
    // caption.
    m_strText = text != nullptr ? text : "";
}

// Null without a parent window and also when the parent is not a ribbon bar, so callers test the
// result.
CKTRibbonBar* CKTRibbonContextCaption::Bar() const { return dynamic_cast<CKTRibbonBar*>(GetParentWnd()); }

void CKTRibbonContextCaption::OnClick(CPoint)
{
    CKTRibbonBar* bar = Bar();
    if (bar == nullptr) return;
    const CKTRibbonCategory* active = bar->GetActiveCategory();
    // Keeps a click from throwing the user from a later tab of the context back to its first. On a
    // minimised bar the click goes on and the first category is activated.
    if (active != nullptr && active->m_nContextId == m_nContextID && !bar->IsMinimized()) return;
    for (int i = 0; i < bar->GetCategoryCount(); ++i) {
        CKTRibbonCategory* category = bar->GetCategory(i);
        if (category->m_nContextId != m_nContextID) continue;
        // Both the look and the bar must allow the animation, and the flag has to be up before the
        // switch it is meant for.
        if (CKTVisualManager::Current()->IsRibbonContextTabAnimated() && bar->IsTabAnimationAllowed())
            bar->m_bAnimateNextTabSwitch = TRUE;
        bar->SetActiveCategory(category, FALSE);
        return;
    }
}

void CKTRibbonContextCaption::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    // The band goes first: it lies under the text, and drawing it yields the text colour.
    const COLORREF text = look->DrawRibbonContextCaption(dc, this);
    const COLORREF oldText = dc->SetTextColor(text);
    CRect rect = m_rect;
    rect.left += ktribbon_metrics::TabMargins(GetHostHwnd()).cx / 2;
    const CKTRibbonBar* bar = Bar();
    // Without a bar the text is drawn as for an active frame and an ordinary caption.
    look->DrawRibbonContextCaptionText(dc, this, m_strText, rect, bar != nullptr && bar->IsDwmCaption(),
                                       bar == nullptr || bar->IsFrameActive());
    dc->SetTextColor(oldText);
}

// The pointers still belong to the bar. Child ids rely on this order, and without a bar the list
// is empty.
std::vector<CKTRibbonCategory*> CKTRibbonContextCaption::ContextCategories() const
{
    std::vector<CKTRibbonCategory*> categories;
    CKTRibbonBar* bar = Bar();
    if (bar == nullptr) return categories;
    for (int i = 0; i < bar->GetCategoryCount(); ++i)
        if (bar->GetCategory(i)->m_nContextId == m_nContextID) categories.push_back(bar->GetCategory(i));
    return categories;
}

CKTRibbonContextCaption* CKTRibbonContextCaption::Neighbour(int step) const
{
    CKTRibbonBar* bar = Bar();
    if (bar == nullptr) return nullptr;
    std::vector<CKTRibbonContextCaption*> captions;
    bar->GetVisibleContextCaptions(captions);
    for (size_t i = 0; i < captions.size(); ++i) {
        if (captions[i] != this) continue;
        // Signed arithmetic, because stepping back from index 0 must give -1 and fail the range
        // test; unsigned it would wrap. With three captions, index 2 and step 1 give 3, hence
        // null.
        const long next = long(i) + step;
        return next >= 0 && next < long(captions.size()) ? captions[size_t(next)] : nullptr;
    }
    // A caption that is not among the visible ones has no neighbours.
    return nullptr;
}

void CKTRibbonContextCaption::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    // Set after the base has filled the data, so that the base's role does not replace it.
    data.m_nAccRole = ROLE_SYSTEM_PUSHBUTTON;
}

HRESULT CKTRibbonContextCaption::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = long(ContextCategories().size());
    return S_OK;
}

HRESULT CKTRibbonContextCaption::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    const std::vector<CKTRibbonCategory*> categories = ContextCategories();
    // With three tabs, ids 1 to 3 read indexes 0 to 2; 0 (the caption itself) and 4 answer
    // S_FALSE.
    if (id < 1 || id > LONG(categories.size())) return S_FALSE;
    VARIANT end;
    ::VariantInit(&end);
    // The variant is not cleared afterwards, since the pointer in it is handed on to the caller.
    if (CKTRibbonButtonsGroup::NavigateToObject(categories[size_t(id - 1)]->GetTab(), &end) != S_OK) return S_FALSE;
    *object = end.pdispVal;
    return S_OK;
}

HRESULT CKTRibbonContextCaption::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (end == nullptr) return E_INVALIDARG;
    ::VariantInit(end);
    LONG id = 0;
    if (!KTChildId(start, id)) return E_INVALIDARG;
    CKTRibbonBar* bar = Bar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return S_FALSE;
    const LONG count = LONG(ContextCategories().size());
    switch (direction) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        // From tab 3 this goes to tab 2. Tab 1 and the caption itself (id 0) fall through and
        // leave the caption to the left.
        if (id >= 2) return CKTRibbonButtonsGroup::NavigateToChild(id - 1, end);
        if (id > count) return S_FALSE;
        if (CKTRibbonContextCaption* before = Neighbour(-1)) return CKTRibbonButtonsGroup::NavigateToObject(before, end);
        // An empty toolbar is passed over, as is a hidden one, and the application button comes
        // next.
        if (bar->IsQATVisible() && bar->GetQuickAccessToolbar()->GetCount() > 0)
            return CKTRibbonButtonsGroup::NavigateToObject(bar->GetQuickAccessToolbar(), end);
        return CKTRibbonButtonsGroup::NavigateToObject(bar->GetApplicationButton(), end);
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        // With three tabs, 2 goes to 3, while 3 and the caption itself leave to the right. The
        // caption's own tabs are reached from it by NAVDIR_FIRSTCHILD, not by this direction.
        if (id >= 1 && id < count) return CKTRibbonButtonsGroup::NavigateToChild(id + 1, end);
        if (id > count) return S_FALSE;
        if (CKTRibbonContextCaption* after = Neighbour(1)) return CKTRibbonButtonsGroup::NavigateToObject(after, end);
        return CKTRibbonButtonsGroup::NavigateToObject(&bar->GetTabsGroup(), end);
    case NAVDIR_FIRSTCHILD:
        // Only the caption has children; a tab's id answers S_FALSE.
        return id == CHILDID_SELF && count > 0 ? CKTRibbonButtonsGroup::NavigateToChild(1, end) : S_FALSE;
    case NAVDIR_LASTCHILD:
        return id == CHILDID_SELF && count > 0 ? CKTRibbonButtonsGroup::NavigateToChild(count, end) : S_FALSE;
    default:
        return S_FALSE;
    }
}

HRESULT CKTRibbonContextCaption::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    CKTRibbonBar* bar = Bar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return S_FALSE;
    // IAccessible derives from IDispatch, so the interface asked for can be stored through the
    // caller's pointer.
    return ::AccessibleObjectFromWindow(bar->GetSafeHwnd(), OBJID_WINDOW, IID_IAccessible,
                                        reinterpret_cast<void**>(parent));
}

HRESULT CKTRibbonContextCaption::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    const std::vector<CKTRibbonCategory*> categories = ContextCategories();
    // Must come before the lookup below, where the caption's own id reads index 0.
    if (categories.empty()) return S_FALSE;
    if (id < 0 || id > LONG(categories.size())) return E_INVALIDARG;
    // Ids 0 and 1 both reach the first category; id 3 reaches index 2.
    categories[size_t(id == CHILDID_SELF ? 0 : id - 1)]->GetTab()->DoDefaultAction();
    return S_OK;
}
