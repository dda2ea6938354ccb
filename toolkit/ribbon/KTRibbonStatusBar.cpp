// The ribbon status bar: creation on its frame, its elements and their
// layout in the two areas, painting, hit tests and the window messages of
// the grip.
#include "toolkit/ribbon/KTRibbonStatusBar.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTParentFrame.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonCmdUI.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonStatusBarPane.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNAMIC(CKTRibbonStatusBar, CKTRibbonBar)

namespace {

constexpr DWORD kBarStyleMask = 0x0040FFFF;  // the bar styles a window style carries
constexpr DWORD kBottomWithTopBorder = 0x8200, kBorderBits = 0x0F80;
constexpr int kMinimumHeight = 24;  // scaled
constexpr int kAreaInset = 2;       // above and below the elements
constexpr int kBottomFrameShift = 2;
constexpr UINT kRedrawShadows = WM_USER + 101;

// The font the owner gave the bar, else the regular font of its DPI.
CFont* FontOf(CKTRibbonStatusBar& bar)
{
    return bar.m_pFont != nullptr ? bar.m_pFont : &globalUtils.GetRegularFont(bar.GetSafeHwnd());
}

BOOL IsSeparator(const CKTBaseRibbonElement* element)
{
    return dynamic_cast<const CKTRibbonSeparator*>(element) != nullptr;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CKTRibbonStatusBar, CKTRibbonBar)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()
// clang-format on

CKTRibbonStatusBar::CKTRibbonStatusBar() : CKTRibbonBar(TRUE) {}

// The bar owns its elements: those still listed are deleted here.
CKTRibbonStatusBar::~CKTRibbonStatusBar() { RemoveAll(); }

// ---- creation ---------------------------------------------------------------------------------------------------

BOOL CKTRibbonStatusBar::CreateStatusBarEx(CWnd* parent, DWORD, DWORD style, UINT id)
{
    // Taken before the grip and clipping bits are added to the style below, so the bar style holds
    // only what the caller passed.
    const DWORD barStyle = style & kBarStyleMask;
    SetBarStyle(barStyle);
    SetControlBarStyle(0);
    // Only a parent with a sizing border gets the grip style, without which CalcGripWidth returns
    // 0.
    if (parent != nullptr && (parent->GetStyle() & WS_THICKFRAME) != 0) style |= kSizeGripStyle;
    style |= WS_CLIPSIBLINGS;
    if (!CKTControlBar::CreateBarEx(0, KTDocking::WindowClass("DAVIRibbonStatusBar"), style, CRect(0, 0, 0, 0),
                                    parent, id, 0))
        return FALSE;
    // The window's creation added its style bits (the grip's among them) to the bar style.
    SetBarStyle(barStyle);
    // Needed again although PreCreateWindow has done it: the line above put back the caller's
    // style, top border included.
    DropTopBorderOfBottomBar();
    // Only a CKTFrameWnd gets the bar registered here; an MDI frame is accepted as it is, and for
    // other parents the creation fails.
    if (auto* frame = dynamic_cast<CKTFrameWnd*>(parent)) {
        frame->RegisterBar(this);
        return TRUE;
    }
    if (dynamic_cast<CKTMDIFrameWnd*>(parent) != nullptr) return TRUE;
    // No frame would ever lay the bar out: the window goes again, so that a
    // caller deleting the bar on the failure leaves nothing behind.
    DestroyWindow();
    return FALSE;
}

BOOL CKTRibbonStatusBar::PreCreateWindow(CREATESTRUCT& cs)
{
    DropTopBorderOfBottomBar();
    return CKTRibbonBar::PreCreateWindow(cs);
}

void CKTRibbonStatusBar::DropTopBorderOfBottomBar()
{
    // The bits 0x8200 become 0x8000. A style with any other bit set under 0xFF00 is left alone, so
    // a second call changes nothing.
    if ((GetBarStyle() & 0xFF00) == kBottomWithTopBorder) SetBarStyle(GetBarStyle() & ~kBorderBits);
}

// ---- elements ---------------------------------------------------------------------------------------------------

void CKTRibbonStatusBar::AddElement(CKTBaseRibbonElement* element, LPCSTR label, BOOL visible)
{
    if (element == nullptr) return;
    element->SetParentWnd(this);
    element->m_bVisible = visible;
    // The bar takes the element over and deletes it in RemoveAll. Elements and labels are parallel
    // lists, so each push here needs its partner, even if the label is empty.
    m_mainElements.push_back(element);
    m_mainLabels.emplace_back(label != nullptr ? label : "");
    DeleteCustomizeItems();
}

void CKTRibbonStatusBar::AddExtendedElement(CKTBaseRibbonElement* element, LPCSTR label, BOOL visible)
{
    if (element == nullptr) return;
    element->SetParentWnd(this);
    element->m_bVisible = visible;
    if (auto* pane = dynamic_cast<CKTRibbonStatusBarPane*>(element)) pane->SetExtended(TRUE);
    m_extendedElements.push_back(element);
    m_extendedLabels.emplace_back(label != nullptr ? label : "");
    DeleteCustomizeItems();
}

void CKTRibbonStatusBar::AddDynamicElement(CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    element->SetParentWnd(this);
    element->m_bVisible = TRUE;
    m_mainElements.push_back(element);
    m_mainLabels.emplace_back();
    // A second listing that only marks the element as dynamic. The main list owns it, which is why
    // RemoveAll clears this list without deleting from it.
    m_dynamicElements.push_back(element);
}

void CKTRibbonStatusBar::AddSeparator()
{
    auto* separator = new CKTRibbonSeparator(FALSE, TRUE);
    separator->SetParentWnd(this);
    m_mainElements.push_back(separator);
    m_mainLabels.emplace_back();
    DeleteCustomizeItems();
}

void CKTRibbonStatusBar::RemoveAll()
{
    DeleteCustomizeItems();
    // Either pointer may refer to an element that is about to be deleted.
    m_pHighlighted = m_pPressed = nullptr;
    // The lists are emptied before the first delete, so code reached from an element's destructor
    // finds no deleted element in them.
    std::vector<CKTBaseRibbonElement*> going;
    going.swap(m_mainElements);
    going.insert(going.end(), m_extendedElements.begin(), m_extendedElements.end());
    m_extendedElements.clear();
    m_dynamicElements.clear();
    m_mainLabels.clear();
    m_extendedLabels.clear();
    for (CKTBaseRibbonElement* element : going) delete element;
}

CKTBaseRibbonElement* CKTRibbonStatusBar::GetElement(int index) const
{
    return index >= 0 && index < GetCount() ? m_mainElements[size_t(index)] : nullptr;
}

CKTBaseRibbonElement* CKTRibbonStatusBar::GetExtendedElement(int index) const
{
    return index >= 0 && index < GetExtendedCount() ? m_extendedElements[size_t(index)] : nullptr;
}

BOOL CKTRibbonStatusBar::IsExtendedElement(const CKTBaseRibbonElement* element) const
{
    return std::find(m_extendedElements.begin(), m_extendedElements.end(), element) != m_extendedElements.end();
}

BOOL CKTRibbonStatusBar::IsDynamicElement(const CKTBaseRibbonElement* element) const
{
    return std::find(m_dynamicElements.begin(), m_dynamicElements.end(), element) != m_dynamicElements.end();
}

BOOL CKTRibbonStatusBar::GetExtendedArea(CRect& rect) const
{
    // LayOutExtended keeps the list order from left to right, so the first element with a
    // rectangle is the leftmost one. The area runs from 5 pixels before it to the right end of the
    // bar, grip included. With no element placed, the caller's rectangle stays untouched.
    for (const CKTBaseRibbonElement* element : m_extendedElements) {
        if (element->GetRect().IsRectEmpty()) continue;
        GetClientRect(rect);
        rect.left = element->GetRect().left - 5;
        return TRUE;
    }
    return FALSE;
}

void CKTRibbonStatusBar::SetBottomFrame(BOOL on)
{
    m_bBottomFrame = on;
    if (GetSafeHwnd() != nullptr) RecalcLayout();
}

void CKTRibbonStatusBar::SetInformation(LPCSTR text)
{
    // While the text isn't empty it takes the place of the main elements, in RecalcLayout as in
    // DrawContent; null or an empty text brings them back. Before the window exists the text is
    // only stored, and the first layout picks it up.
    m_strInformation = text != nullptr ? text : "";
    if (GetSafeHwnd() == nullptr) return;
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

// ---- height and layout ------------------------------------------------------------------------------------------

CSize CKTRibbonStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    CKTClientDC dc(this);
    CFont* old = dc.SelectObject(FontOf(*this));
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // The height is the largest of the font height, each element's height plus 1 and the scaled
    // minimum. With a font of 16 and a tallest element of 27, at a scale of 1, the bar is 28 high.
    // Invisible elements are measured too.
    int height = metrics.tmHeight;
    for (auto* list : {&m_extendedElements, &m_mainElements}) {
        for (CKTBaseRibbonElement* element : *list) {
            element->OnCalcTextSize(&dc);
            element->ResetDisplayMode(FALSE);
            height = std::max(height, int(element->GetSize(&dc).cy) + 1);
        }
    }
    dc.SelectObject(old);
    // The width of 32767 is the MFC way for a bar to ask for the whole width of its frame.
    return CSize(32767, std::max(height, globalUtils.ScaleIntForWindow(kMinimumHeight, GetSafeHwnd())));
}

namespace {

// The grip sizes the frame that holds the bar (a child frame its own, a
// floating mini frame's bar its owner's), not the outermost one.
CWnd* GripFrame(const CWnd& bar)
{
    CWnd* frame = FindParentFrameWnd(const_cast<CWnd*>(&bar), FALSE);
    // The result can still be null, so callers have to check it.
    return frame != nullptr ? frame : bar.GetParent();
}

}  // namespace

int CKTRibbonStatusBar::CalcGripWidth(const CRect& client) const
{
    // As wide as a vertical scroll bar plus 1, but no wider than the bar is high: a scroll bar of
    // 17 gives 18 on a bar 24 high and 16 on one 16 high.
    int width = globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXVSCROLL) + 1;
    if (width >= client.Height()) width = client.Height();
    CWnd* frame = GripFrame(*this);
    // Asked anew at each layout, since the frame can be maximised or restored while the bar lives.
    // A width of 0 leaves the grip rectangle empty, which turns off its drawing and its hit test.
    if (frame == nullptr || frame->IsZoomed() || (frame->GetStyle() & WS_THICKFRAME) == 0) return 0;
    if ((GetStyle() & kSizeGripStyle) == 0) return 0;
    return width;
}

void CKTRibbonStatusBar::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    // Space is given out from the right: first the grip, then the extended elements, and what
    // remains goes to the main elements or the information text. The grip width must therefore be
    // known before anything else is placed.
    m_nGripWidth = CalcGripWidth(client);
    CKTClientDC dc(this);
    CFont* old = dc.SelectObject(FontOf(*this));
    const int right = client.right - m_nGripWidth;

    m_rectBottomFrame.SetRectEmpty();
    m_rectGrip.SetRectEmpty();
    if (m_nGripWidth != 0) {
        m_rectGrip = CRect(right, client.top, right + std::min(m_nGripWidth, int(client.Height())), client.bottom);
        // The grip moves up, and a strip as high as the frame's sizing border, from the left edge
        // to the grip, becomes a handle of its own, for which OnNcHitTest answers HTBOTTOM.
        // Without a grip there is no such strip.
        if (m_bBottomFrame) {
            m_rectGrip.OffsetRect(0, -kBottomFrameShift);
            const int frameHeight = globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CYFRAME);
            m_rectBottomFrame = CRect(client.left, client.bottom - frameHeight, right, client.bottom);
        }
    }
    CRect area = client;
    area.DeflateRect(0, kAreaInset);
    // LayOutExtended returns the left edge of the last element it placed, or the given right edge
    // if it placed none; the main area ends kAreaGap before that.
    const int limit = LayOutExtended(&dc, right, area) - kAreaGap;
    if (!m_strInformation.IsEmpty()) {
        m_rectInformation = CRect(area.left, area.top, limit, area.bottom);
        // An empty rectangle contains no point, so the elements hidden behind the text can't be
        // hit by the mouse.
        for (CKTBaseRibbonElement* element : m_mainElements) element->SetRect(CRect());
    } else {
        m_rectInformation.SetRectEmpty();
        LayOutMain(&dc, limit, area);
    }
    dc.SelectObject(old);
}

int CKTRibbonStatusBar::LayOutExtended(CDC* dc, int x, const CRect& area)
{
    const int h = area.Height();
    // Placed from the last element leftwards. One without room is passed over and x stays, so an
    // earlier, narrower one may still fit: with the area starting at 0 and x at 50, a width of 60
    // is left out, then a width of 40 takes 10 to 50.
    for (auto it = m_extendedElements.rbegin(); it != m_extendedElements.rend(); ++it) {
        CKTBaseRibbonElement* element = *it;
        element->OnCalcTextSize(dc);
        const CSize size = element->GetSize(dc);
        if (x - size.cx < area.left || !element->m_bVisible || element->IsHidden()) {
            element->SetRect(CRect());
            continue;
        }
        if (element->CanStretch()) {
            element->SetRect(CRect(x - size.cx, area.top, x, area.bottom));
        } else {
            // Centred in the area; the lower bound of 0 keeps an element taller than the area from
            // starting above it.
            const int top = area.top + std::max(0, (h - int(size.cy)) / 2);
            element->SetRect(CRect(x - size.cx, top, x, top + size.cy));
        }
        x = element->GetRect().left;
    }
    // Done once all rectangles are final, and also for elements left out, so that they learn of
    // their empty rectangle.
    for (CKTBaseRibbonElement* element : m_extendedElements) element->UpdateAfterLayout(dc);
    return x;
}

void CKTRibbonStatusBar::LayOutMain(CDC* dc, int limit, const CRect& area)
{
    const int h = area.Height();
    int left = area.left;
    // TRUE at the start, so a separator at the left edge is dropped just like one that follows
    // another separator.
    BOOL afterSeparator = TRUE;
    CKTBaseRibbonElement* last = nullptr;
    for (CKTBaseRibbonElement* element : m_mainElements) {
        const BOOL separator = IsSeparator(element);
        if ((separator && afterSeparator) || element->IsHidden()) {
            element->SetRect(CRect());
            continue;
        }
        element->OnCalcTextSize(dc);
        const CSize size = element->GetSize(dc);
        // An element that doesn't fit doesn't end the loop: a later, narrower one may still be
        // placed.
        if (left + size.cx > limit || !element->m_bVisible) {
            element->SetRect(CRect());
        } else if (element->CanStretch()) {
            element->SetRect(CRect(left, area.top, left + size.cx, area.bottom));
        } else {
            const int height = std::min(int(size.cy), h);
            const int top = area.top + std::max(0, (h - height) / 2);
            element->SetRect(CRect(left, top, left + size.cx, top + height));
        }
        // Only an element that got a rectangle moves the position on. If the element between two
        // separators was left out, the second separator still counts as following the first and is
        // dropped.
        if (!element->GetRect().IsRectEmpty()) {
            left += size.cx;
            afterSeparator = separator;
            last = element;
        }
        element->UpdateAfterLayout(dc);
    }
    // Whether a separator ends the row is known only after the loop. Taking away one is enough, as
    // two placed separators never stand side by side. It has already been told of its old
    // rectangle, so it needs the second update.
    if (last != nullptr && IsSeparator(last)) {
        last->SetRect(CRect());
        last->UpdateAfterLayout(dc);
    }
}

// ---- painting ---------------------------------------------------------------------------------------------------

void CKTRibbonStatusBar::DrawContent(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    dc->SetBkMode(TRANSPARENT);
    CRect client;
    GetClientRect(client);
    look->FillBarBackground(dc, this, client, client);
    if (!m_rectGrip.IsRectEmpty()) {
        CRect grip = m_rectGrip;
        // Only the drawing is shifted here; m_rectGrip, which OnNcHitTest uses, was already moved
        // up in RecalcLayout and keeps its place.
        if (m_bBottomFrame) grip.OffsetRect(-kBottomFrameShift, -kBottomFrameShift);
        look->DrawStatusBarSizeBox(dc, this, grip);
    }
    CFont* old = dc->SelectObject(FontOf(*this));
    if (!m_strInformation.IsEmpty()) {
        OnDrawInformation(dc, m_strInformation, m_rectInformation);
    } else {
        for (CKTBaseRibbonElement* element : m_mainElements) element->OnDraw(dc);
    }
    // Outside the test for the information text: the extended elements stay in view beside it.
    for (CKTBaseRibbonElement* element : m_extendedElements) element->OnDraw(dc);
    dc->SelectObject(old);
}

void CKTRibbonStatusBar::OnDrawInformation(CDC* dc, const CString& text, CRect rect)
{
    rect.DeflateRect(2, 0);
    const COLORREF old = dc->SetTextColor(CKTVisualManager::Current()->GetRibbonStatusBarTextColor(this));
    // DT_NOPREFIX shows an ampersand in the text as it is instead of underlining the next
    // character; text too long for the area ends in an ellipsis.
    dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetTextColor(old);
}

// ---- lookups, focus and accessibility ---------------------------------------------------------------------------

CKTBaseRibbonElement* CKTRibbonStatusBar::HitTest(CPoint point, BOOL, BOOL)
{
    // Visibility needs no test here, since elements left out by the layout have empty rectangles.
    // The element found has the last word and may return something other than itself.
    for (auto* list : {&m_mainElements, &m_extendedElements})
        for (CKTBaseRibbonElement* element : *list)
            if (element->GetRect().PtInRect(point)) return element->HitTest(point);
    return nullptr;
}

void CKTRibbonStatusBar::GetVisibleElements(CKTRibbonElementArray& out)
{
    out.clear();
    // This order, main before extended, also numbers the accessibility children in GetAccChild and
    // decides which element OnSetFocus tries first.
    for (auto* list : {&m_mainElements, &m_extendedElements})
        for (CKTBaseRibbonElement* element : *list)
            if (!IsSeparator(element) && element->m_bVisible) element->CollectVisible(out);
}

void CKTRibbonStatusBar::GetElementsByID(UINT id, CKTRibbonElementArray& out)
{
    out.clear();
    for (auto* list : {&m_mainElements, &m_extendedElements})
        for (CKTBaseRibbonElement* element : *list) element->CollectByID(id, out);
}

CKTBaseRibbonElement* CKTRibbonStatusBar::GetFocusedElement()
{
    CKTRibbonElementArray visible;
    GetVisibleElements(visible);
    for (CKTBaseRibbonElement* element : visible)
        if (element->IsFocused()) return element;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonStatusBar::GetDroppedDownElement() const
{
    for (auto* list : {&m_mainElements, &m_extendedElements})
        for (CKTBaseRibbonElement* element : *list)
            if (element->GetPopupMenu() != nullptr) return element;
    return nullptr;
}

BOOL CKTRibbonStatusBar::CanFocus() const
{
    CKTRibbonElementArray visible;
    const_cast<CKTRibbonStatusBar*>(this)->GetVisibleElements(visible);
    return std::any_of(visible.begin(), visible.end(), [](CKTBaseRibbonElement* e) { return e->IsFocusable(); });
}

CKTBaseAccessibleObject* CKTRibbonStatusBar::GetAccChild(int index)
{
    CKTRibbonElementArray visible;
    GetVisibleElements(visible);
    // Child ids count from 1. The id 0, which stands for the bar itself, gives null here, as does
    // one past the end.
    return index >= 1 && index <= int(visible.size()) ? visible[size_t(index - 1)] : nullptr;
}

CKTBaseAccessibleObject* CKTRibbonStatusBar::AccHitTest(CPoint point) { return HitTest(point); }

HRESULT CKTRibbonStatusBar::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    // The bar's own action is left to the base class. Other ids go through GetAccChild, so 1 is
    // the first visible element and an id out of range ends in E_INVALIDARG.
    if (id == 0) return CKTRibbonBar::accDoDefaultAction(child);
    auto* element = dynamic_cast<CKTBaseRibbonElement*>(GetAccChild(int(id)));
    if (element == nullptr) return E_INVALIDARG;
    element->DoDefaultAction();
    return S_OK;
}

void CKTRibbonStatusBar::OnRTLChanged(bool rightToLeft)
{
    // Calls CKTControlBar directly, passing over CKTRibbonBar; the status bar's own two lists are
    // told below.
    CKTControlBar::OnRTLChanged(rightToLeft);
    for (CKTBaseRibbonElement* element : m_mainElements) element->OnRTLChanged(rightToLeft);
    for (CKTBaseRibbonElement* element : m_extendedElements) element->OnRTLChanged(rightToLeft);
}

// ---- commands and options ---------------------------------------------------------------------------------------

void CKTRibbonStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CKTRibbonCmdUI update;
    update.m_pOther = this;
    for (auto* list : {&m_mainElements, &m_extendedElements})
        for (CKTBaseRibbonElement* element : *list) element->OnUpdateCmdUI(&update, target, disableIfNoHandler);
    // The elements were updated one by one above; this call reaches the controls that are child
    // windows of the bar.
    UpdateDialogControls(target, disableIfNoHandler);
}

void CKTRibbonStatusBar::EnableExtraSpacing(BOOL on)
{
    CKTRibbonBar::EnableExtraSpacing(on);
    // In simplified mode the elements keep their padding, and no new layout is asked for here.
    if (m_bSimplifiedMode) return;
    for (auto* list : {&m_mainElements, &m_extendedElements})
        for (CKTBaseRibbonElement* element : *list) element->SetPadding(m_szTabExtra);
    RecalcAll(TRUE, FALSE);
}

// ---- window messages --------------------------------------------------------------------------------------------

LRESULT CKTRibbonStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // Answering a sizing code in OnNcHitTest makes the system send this command to the bar,
        // which would then size itself; passing it on sizes the frame. The low four bits carry the
        // edge, as in 0xF008 for the bottom right corner, so they are masked for the comparison
        // only and wParam goes on whole.
        if (m_nGripWidth != 0 && (wParam & 0xFFF0) == SC_SIZE) {
            CWnd* frame = GripFrame(*this);
            if (frame != nullptr) return frame->SendMessage(WM_SYSCOMMAND, wParam, lParam);
        }
        break;
    case WM_NCHITTEST: {
        // These macros keep the sign: screen coordinates are negative on a monitor to the left of
        // or above the primary one.
        const LRESULT hit = OnNcHitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (hit != HTNOWHERE) return hit;
        break;
    }
    case kRedrawShadows: {
        CRect screen;
        GetWindowRect(screen);
        CKTPopupMenu::RedrawAllShadows(&screen);
        return 0;
    }
    default: break;
    }
    return CKTRibbonBar::WindowProc(message, wParam, lParam);
}

LRESULT CKTRibbonStatusBar::OnNcHitTest(CPoint point)
{
    // While an element is pressed, the grip doesn't answer. An empty grip rectangle also rules out
    // the bottom strip, which RecalcLayout sets only along with a grip.
    if (m_pPressed != nullptr || m_rectGrip.IsRectEmpty()) return HTNOWHERE;
    CPoint client = point;
    ScreenToClient(&client);
    if (m_rectGrip.PtInRect(client)) {
        CancelModes();
        // In a mirrored window client coordinates run from the right, so the grip at the client's
        // right end stands at the left on the screen and has to size that corner.
        return (GetExStyle() & WS_EX_LAYOUTRTL) != 0 ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
    }
    if (m_rectBottomFrame.PtInRect(client)) {
        CancelModes();
        return HTBOTTOM;
    }
    return HTNOWHERE;
}

void CKTRibbonStatusBar::OnSize(UINT type, int cx, int cy)
{
    CKTRibbonBar::OnSize(type, cx, cy);
    RecalcLayout();
    // The whole bar is painted anew, as the grip and the extended elements move with its right
    // edge.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void CKTRibbonStatusBar::OnSetFocus(CWnd* old)
{
    CKTControlBar::OnSetFocus(old);
    CKTRibbonElementArray visible;
    GetVisibleElements(visible);
    for (CKTBaseRibbonElement* element : visible) {
        // The focus goes to the first element that can take it; if none can, only the window has
        // it.
        if (!element->IsFocusable()) continue;
        element->m_bIsFocused = TRUE;
        element->OnSetFocus(TRUE);
        element->Redraw();
        break;
    }
}

void CKTRibbonStatusBar::OnShowWindow(BOOL show, UINT status)
{
    CKTControlBar::OnShowWindow(show, status);
    if (m_bBackstageHiding || !CKTVisualManager::Current()->IsOwnerDrawnFrame()) return;
    // Posted rather than sent, so the frame handles it only after the current show or hide message
    // has returned.
    if (CFrameWnd* frame = GetTopLevelFrame()) frame->PostMessage(VIVI_CHANGEVISUALMANAGER, 0, 0);
}
