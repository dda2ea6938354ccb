// What accessibility clients see of the ribbon bar: its fixed children (the
// application button, the quick access toolbar, the tabs, the context
// captions, the active category, the tab row's elements, the search box and
// the caption buttons; only the close button over the backstage; the MDI
// tabs, caption elements and buttons of a caption bar) or, in its status-bar
// form, its visible elements; every child id a client names is checked
// against them.
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonBackstageCloseButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"

namespace {

// Turns a child into the IDispatch a client receives. IAccessible derives from IDispatch, so the
// queried pointer is stored as it is, and the reference taken by the query passes to the caller. A
// null child and one without IAccessible both give S_FALSE with a null result, which accHitTest
// reads as "no child here".
HRESULT AsDispatch(CKTBaseAccessibleObject* object, IDispatch** out)
{
    *out = nullptr;
    if (object == nullptr) return S_FALSE;
    IAccessible* accessible = nullptr;
    object->ExternalQueryInterface(&IID_IAccessible, reinterpret_cast<void**>(&accessible));
    if (accessible == nullptr) return S_FALSE;
    *out = accessible;
    return S_OK;
}

}  // namespace

// The order of this list is the numbering clients use: GetAccChild takes an id as a 1-based
// position in it. The list is built anew on each call, so ids shift when something is shown or
// hidden. The pointers are borrowed. Anything added here needs a matching test in AccHitTest.
std::vector<CKTBaseAccessibleObject*> CKTRibbonBar::AccChildren()
{
    std::vector<CKTBaseAccessibleObject*> children;
    // Tested before the caption bar form, so an open backstage wins over it and id 1 is then the
    // close button.
    if (m_bBackstageShown) {
        children.push_back(m_pBackstageCloseButton.get());
        return children;
    }
    if (IsCaptionBarMode()) {
        if (m_pCaptionMDITabs != nullptr)
            for (int i = 0; i < m_pCaptionMDITabs->GetTabsNum(); ++i) children.push_back(m_pCaptionMDITabs->GetTab(i));
        children.insert(children.end(), m_captionElements.begin(), m_captionElements.end());
        for (CKTRibbonCaptionButton& button : m_CaptionButtons) children.push_back(&button);
        return children;
    }
    // An empty rectangle means the layout gave the button no place, so it takes no id and the
    // children after it move up.
    if (m_pMainButton != nullptr && !m_pMainButton->GetRect().IsRectEmpty()) children.push_back(m_pMainButton);
    if (m_bQATVisible && !m_QAToolbar.GetRect().IsRectEmpty()) children.push_back(&m_QAToolbar);
    children.push_back(&m_Tabs);
    std::vector<CKTRibbonContextCaption*> captions;
    GetVisibleContextCaptions(captions);
    for (CKTRibbonContextCaption* caption : captions) children.push_back(caption);
    if (IsActiveCategoryAccessible()) children.push_back(m_pActiveCategory);
    CKTRibbonElementArray tabRow;
    m_TabElements.CollectVisible(tabRow);
    for (CKTBaseRibbonElement* element : tabRow) children.push_back(element);
    if (IsSearchBoxInCaptionRow()) children.push_back(m_pSearchBox);
    if (AreCaptionButtonsShown())
        for (CKTRibbonCaptionButton& button : m_CaptionButtons) children.push_back(&button);
    return children;
}

// AccChildren and AccHitTest both ask this, so the category is listed and hit under the same
// conditions. With m_bNoActiveCategory set it counts only while print preview is enabled.
BOOL CKTRibbonBar::IsActiveCategoryAccessible() const
{
    return m_pActiveCategory != nullptr && IsCategoryShown(m_pActiveCategory) && !IsMinimized() &&
           !(m_bNoActiveCategory && !m_bPrintPreviewEnabled);
}

BOOL CKTRibbonBar::IsSearchBoxInCaptionRow() const
{
    return m_pSearchBox != nullptr && GetSearchPlacement() == 1 && !m_pSearchBox->GetRect().IsRectEmpty();
}

// The caption buttons count as a group: a single empty rectangle takes the whole set out of both
// the child list and the hit test.
BOOL CKTRibbonBar::AreCaptionButtonsShown() const
{
    return std::all_of(m_CaptionButtons.begin(), m_CaptionButtons.end(),
                       [](const CKTRibbonCaptionButton& b) { return !b.GetRect().IsRectEmpty(); });
}

int CKTRibbonBar::GetAccChildCount() { return int(AccChildren().size()); }

// Id 0, negative ids and ids past the end give null. With five children, id 5 is children[4] and
// id 6 is null.
CKTBaseAccessibleObject* CKTRibbonBar::GetAccChild(int index)
{
    const std::vector<CKTBaseAccessibleObject*> children = AccChildren();
    return index >= 1 && index <= int(children.size()) ? children[size_t(index - 1)] : nullptr;
}

// Takes a point in client coordinates; accHitTest converts from the screen first. The first match
// wins, so the order of the tests decides where rectangles overlap.
CKTBaseAccessibleObject* CKTRibbonBar::AccHitTest(CPoint point)
{
    if (m_bBackstageShown)
        return m_pBackstageCloseButton->GetRect().PtInRect(point) ? m_pBackstageCloseButton.get() : nullptr;
    if (!m_QAToolbar.GetRect().IsRectEmpty() && m_QAToolbar.GetRect().PtInRect(point)) return &m_QAToolbar;
    if (m_pMainButton != nullptr && m_pMainButton->GetRect().PtInRect(point)) return m_pMainButton;
    if (m_Tabs.GetRect().PtInRect(point)) return &m_Tabs;
    if (m_pSearchBox == nullptr || GetSearchPlacement() == 0)
        for (CKTRibbonContextCaption* caption : m_contextCaptions)
            if (caption->GetRect().PtInRect(point)) return caption;
    if (IsActiveCategoryAccessible() && m_pActiveCategory->GetRect().PtInRect(point)) return m_pActiveCategory;
    CKTRibbonElementArray tabRow;
    m_TabElements.CollectVisible(tabRow);
    for (CKTBaseRibbonElement* element : tabRow)
        if (!element->IsHidden() && element->GetRect().PtInRect(point)) return element;
    if (m_pSearchBox != nullptr && m_pSearchBox->GetRect().PtInRect(point)) return m_pSearchBox;
    if (AreCaptionButtonsShown())
        for (CKTRibbonCaptionButton& button : m_CaptionButtons)
            if (button.GetRect().PtInRect(point)) return &button;
    for (CKTBaseRibbonElement* element : m_captionElements)
        if (element->GetRect().PtInRect(point)) return element;
    // The tabs object picks the single tab under the point, since AccChildren lists tabs one by
    // one and not their container.
    if (m_pCaptionMDITabs != nullptr && m_pCaptionMDITabs->GetRect().PtInRect(point))
        return m_pCaptionMDITabs->HitTest(point);
    return nullptr;
}

// Ids come in two ranges. Up to 500000 they are 1-based positions, among AccChildren or, in the
// status-bar form, among the visible elements. Above that they name a visible element as 500001
// plus its index, and only the id held in m_nFocusedAccChild is accepted.
BOOL CKTRibbonBar::FillAccessibleData(LPARAM id)
{
    // Cleared before any test, so a refused id doesn't leave the previous child's data behind.
    m_AccData.Clear();
    if (id > 500000 && id != m_nFocusedAccChild) return FALSE;
    if (!IsStatusBarHost() && id <= 500000) {
        // A ribbon element writes straight into the bar's own record; other children take the
        // copying path below.
        auto* child = dynamic_cast<CKTBaseRibbonElement*>(GetAccChild(int(id)));
        if (child != nullptr) {
            child->FillAccessibilityData(this, m_AccData);
            return TRUE;
        }
        // A category or a group fills its own record; copy it.
        if (CKTBaseAccessibleObject* object = GetAccChild(int(id))) {
            object->FillAccessibleDataForChild(0);
            m_AccData = object->m_AccData;
            return TRUE;
        }
        return FALSE;
    }
    CKTRibbonElementArray visible;
    GetVisibleElements(visible);
    // Both ranges end as a zero-based index: 500003 gives 2, and so does plain id 3 in the
    // status-bar form. Id 0 gives -1 and is refused by the next test.
    const LPARAM index = id > 500000 ? id - 500001 : id - 1;
    if (index < 0 || index >= LPARAM(visible.size())) return FALSE;
    visible[size_t(index)]->FillAccessibilityData(this, m_AccData);
    return TRUE;
}

HRESULT CKTRibbonBar::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    // The status-bar form counts the same visible elements that FillAccessibleData and accHitTest
    // index, so the ids agree.
    if (IsStatusBarHost()) {
        CKTRibbonElementArray visible;
        GetVisibleElements(visible);
        *count = long(visible.size());
    } else {
        *count = GetAccChildCount();
    }
    return S_OK;
}

HRESULT CKTRibbonBar::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    // Status-bar elements and focus ids have no object of their own here. S_FALSE with a null
    // object tells the client to keep asking the bar, passing the child id.
    if (id > 500000 || IsStatusBarHost()) return S_FALSE;
    return AsDispatch(GetAccChild(int(id)), object);
}

HRESULT CKTRibbonBar::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    // Only the bar itself is answered here, as a title bar or a toolbar; the role of a child comes
    // from the base class.
    if (id == 0) {
        role->vt = VT_I4;
        role->lVal = IsCaptionBarMode() ? ROLE_SYSTEM_TITLEBAR : ROLE_SYSTEM_TOOLBAR;
        return S_OK;
    }
    return CKTControlBar::get_accRole(child, role);
}

HRESULT CKTRibbonBar::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    CWnd* frame = GetParent();
    // The frame's window text names the bar only when the bar serves as the frame's caption and is
    // itself the one asked about. Other requests go to the base class.
    if (id != 0 || !IsFrameCaptionBar() || frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return CKTControlBar::get_accName(child, name);
    CString text;
    frame->GetWindowText(text);
    return KTAccessibleText(text, name);
}

// Moves by id arithmetic alone, with target 0 standing for "nowhere". With four children, next
// from 3 gives 4, while next from 4 gives S_FALSE and an empty variant. Sideways moves from the
// bar itself (id 0) also lead nowhere, and the first and last child can be asked for only from id
// 0.
HRESULT CKTRibbonBar::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (end == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(start, id)) return E_INVALIDARG;
    end->vt = VT_EMPTY;
    // Must count as get_accChildCount does, or navigation would reach ids the bar doesn't report.
    const long count = IsStatusBarHost() ? [this] {
        CKTRibbonElementArray visible;
        GetVisibleElements(visible);
        return long(visible.size());
    }()
                                          : long(GetAccChildCount());
    long target = 0;
    switch (direction) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS: target = id > 1 && id <= count ? id - 1 : 0; break;
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT: target = id >= 1 && id < count ? id + 1 : 0; break;
    case NAVDIR_FIRSTCHILD: target = id == 0 && count > 0 ? 1 : 0; break;
    case NAVDIR_LASTCHILD: target = id == 0 ? count : 0; break;
    default: break;
    }
    if (target <= 0) return S_FALSE;
    end->vt = VT_I4;
    end->lVal = target;
    return S_OK;
}

HRESULT CKTRibbonBar::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    CPoint point(left, top);
    ScreenToClient(&point);
    // Child id 0, the bar itself, is the answer when no child lies under the point.
    child->vt = VT_I4;
    child->lVal = 0;
    if (!IsStatusBarHost()) {
        IDispatch* dispatch = nullptr;
        if (AsDispatch(AccHitTest(point), &dispatch) == S_OK) {
            // The variant now carries the reference that AsDispatch took, and the client releases
            // it.
            child->vt = VT_DISPATCH;
            child->pdispVal = dispatch;
        }
        return S_OK;
    }
    CKTRibbonElementArray visible;
    GetVisibleElements(visible);
    for (size_t i = 0; i < visible.size(); ++i) {
        if (!visible[i]->GetRect().PtInRect(point)) continue;
        // The record is filled for the element just found, using the same 1-based id that is
        // returned: index 0 is id 1.
        FillAccessibleData(LPARAM(i + 1));
        child->lVal = long(i + 1);
        break;
    }
    return S_OK;
}
