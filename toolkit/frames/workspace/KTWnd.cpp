/*
 * Gives toolkit windows their shared message handling and default accessibility answers. A query
 * about child 0 is answered for the window itself; for a positive id, ElementData clears the
 * single record m_AccData, has the virtual FillAccessibleData fill it, and the answer is read from
 * there. Each such query overwrites the record, so nothing may be kept from it across calls. The
 * mode, glass and font messages merely store what later painting can read. Two free functions pass
 * an owner's visual mode to a window and replace a dialog control with a new one.
 */
#include "toolkit/frames/workspace/KTWnd.h"

#include "platform/com/Variant.h"
#include "platform/user/Gesture.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/docking/KTDialogBar.h"

KTRegisteredMessage VIVI_ONSETCONTROLVMMODE{"VIVI_ONSETCONTROLVMMODE"};
KTRegisteredMessage VIVI_ONSETCONTROLAERO{"VIVI_ONSETCONTROLAERO"};
// Registered before main, so that message maps that read the ids meet them.
namespace {
// The initializer runs for its side effect. It must stay below the two message objects, because
// objects in one source file are constructed in the order of their definitions.
const bool g_controlModeMessagesRegistered = KTRegisteredMessage::RegisterAll(
    {&VIVI_ONSETCONTROLVMMODE, &VIVI_ONSETCONTROLAERO});
}  // namespace

// Read only by the constructor, so a change affects windows constructed afterwards. The
// press-and-hold switch below is read at each query and takes effect at once for existing windows
// too.
BOOL CKTWnd::s_defaultVisualManagerMode = FALSE;
BOOL CKTWnd::s_disablePressAndHold = FALSE;

namespace {

constexpr UINT kTabletQuerySystemGestureStatus = 0x02CC;
constexpr DWORD kRightToLeftLayout = 0x00400000u;
constexpr int kWindowState = 0x100;
constexpr const char* kWindowHelp = "ControlPane";

// Writes through the pointer unchecked; each caller has already refused null.
HRESULT WndIntAnswer(int value, VARIANT* out)
{
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

}  // namespace

IMPLEMENT_DYNCREATE(CKTWnd, CWnd)

BEGIN_MESSAGE_MAP(CKTWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_STYLECHANGED()
    ON_MESSAGE(WM_GETOBJECT, OnGetObjectMessage)
    ON_REGISTERED_MESSAGE(VIVI_ONSETCONTROLVMMODE, OnSetControlVisualMode)
    ON_REGISTERED_MESSAGE(VIVI_ONSETCONTROLAERO, OnSetControlAero)
    ON_MESSAGE(WM_GESTURE, OnGestureMessage)
    ON_MESSAGE(kTabletQuerySystemGestureStatus, OnTabletQuerySystemGestureStatus)
    ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
    ON_MESSAGE(WM_GETFONT, OnGetFontMessage)
END_MESSAGE_MAP()

CKTWnd::CKTWnd() : m_bVisualManagerStyle(s_defaultVisualManagerMode)
{
    EnableActiveAccessibility();
}

// ---- Messages ----------------------------------------------------------------------------

int CKTWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_bCreating = FALSE;
    return 0;
}

void CKTWnd::OnDestroy()
{
    CWnd::OnDestroy();
}

void CKTWnd::OnStyleChanged(int styleType, LPSTYLESTRUCT style)
{
    CWnd::OnStyleChanged(styleType, style);
    // The right-to-left bit belongs to the extended styles, so the same bit in a GWL_STYLE change
    // means something else.
    if (styleType != GWL_EXSTYLE || style == nullptr) return;
    const bool before = (style->styleOld & kRightToLeftLayout) != 0;
    const bool after = (style->styleNew & kRightToLeftLayout) != 0;
    // Only a flip of the bit counts: old 0 and new 0x00400000 reports true, while a change to
    // other extended bits reports nothing.
    if (before != after) OnRTLChanged(after);
}

LRESULT CKTWnd::OnGetObjectMessage(WPARAM wParam, LPARAM lParam)
{
    // Both the process-wide switch and the window's own virtual must agree before the accessible
    // object is offered; otherwise the system's default answer stands.
    if (globalData.bAccessibility && CanAnswerGetObject(wParam, static_cast<DWORD>(lParam)))
        return CWnd::OnGetObject(wParam, lParam);
    return Default();
}

LRESULT CKTWnd::OnSetControlVisualMode(WPARAM wParam, LPARAM)
{
    m_bVisualManagerStyle = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CKTWnd::OnSetControlAero(WPARAM wParam, LPARAM)
{
    m_bOnGlass = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CKTWnd::OnGestureMessage(WPARAM wParam, LPARAM lParam)
{
    // A true result still sends the gesture on to default processing; false ends the message here.
    if (ProcessGestureMessage(m_hWnd, wParam, lParam)) return Default();
    return 0;
}

LRESULT CKTWnd::OnTabletQuerySystemGestureStatus(WPARAM, LPARAM)
{
    // The 1 is the system's flag for switching off press and hold.
    return s_disablePressAndHold ? 1 : 0;
}

LRESULT CKTWnd::OnSetFontMessage(WPARAM wParam, LPARAM lParam)
{
    // Only the handle is stored, neither copied nor deleted here, so the font must outlive its use
    // by this window.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    // The low word of lParam is the sender's redraw request; RDW_UPDATENOW paints before the
    // message returns.
    if (LOWORD(lParam) != 0) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

LRESULT CKTWnd::OnGetFontMessage(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

// ---- Accessibility -----------------------------------------------------------------------

CKTAccessibilityData* CKTWnd::ElementData(const VARIANT& child)
{
    LONG id = 0;
    if (!KTChildId(child, id) || id <= 0) return nullptr;
    // Clearing first keeps the previous element's fields from showing through where an override
    // fills only some of them.
    m_AccData.Clear();
    // The return value is not consulted: an id that the override doesn't know yields the cleared
    // record, not null.
    FillAccessibleData(static_cast<LPARAM>(id));
    return &m_AccData;
}

namespace {

bool IsWindowItself(const VARIANT& child)
{
    LONG id = 0;
    return KTChildId(child, id) && id == 0;
}

CString WindowText(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

}  // namespace

HRESULT CKTWnd::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    HWND owner = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (owner == nullptr) return E_INVALIDARG;
    // Success is judged by the pointer instead of the returned code. The caller receives a
    // reference that it must release.
    CreateStdAccessibleObject(owner, OBJID_CLIENT, IID_IDispatch, reinterpret_cast<void**>(parent));
    return *parent != nullptr ? S_OK : S_FALSE;
}

HRESULT CKTWnd::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = 0;
    // No children are counted, yet a positive id passed to the other queries is still looked up
    // through FillAccessibleData.
    return S_OK;
}

HRESULT CKTWnd::get_accChild(VARIANT, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    // S_FALSE with a null object tells the client that the child is a simple element, to be
    // queried through this window by its id.
    return S_FALSE;
}

// The member pointer lets one routine serve all the text queries. With a null windowText, child 0
// falls through to ElementData, which refuses it, and the answer is S_FALSE.
HRESULT CKTWnd::AnswerText(const VARIANT& child, BSTR* out, CString CKTAccessibilityData::*field,
                           const CString* windowText)
{
    if (out == nullptr) return E_INVALIDARG;
    if (windowText != nullptr && IsWindowItself(child)) return KTAccessibleText(*windowText, out);
    CKTAccessibilityData* data = ElementData(child);
    return data != nullptr ? KTAccessibleText(data->*field, out) : S_FALSE;
}

HRESULT CKTWnd::get_accName(VARIANT child, BSTR* name)
{
    const CString text = WindowText(*this);
    return AnswerText(child, name, &CKTAccessibilityData::m_strAccName, &text);
}

HRESULT CKTWnd::get_accValue(VARIANT child, BSTR* value)
{
    return AnswerText(child, value, &CKTAccessibilityData::m_strAccValue, nullptr);
}

HRESULT CKTWnd::get_accDescription(VARIANT child, BSTR* description)
{
    const CString text = WindowText(*this);
    return AnswerText(child, description, &CKTAccessibilityData::m_strDescription, &text);
}

HRESULT CKTWnd::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return child.lVal == 0 ? WndIntAnswer(ROLE_SYSTEM_PUSHBUTTON, role) : E_INVALIDARG;
    if (id == 0) return WndIntAnswer(ROLE_SYSTEM_TOOLBAR, role);
    // Negative ids have no record, since ElementData accepts only positive ones, so they get a
    // fixed role.
    if (id < 0) return WndIntAnswer(ROLE_SYSTEM_PUSHBUTTON, role);
    // ElementData can't return null here, because the id is known to be above 0.
    return WndIntAnswer(ElementData(child)->m_nAccRole, role);
}

HRESULT CKTWnd::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    if (IsWindowItself(child)) return WndIntAnswer(kWindowState, state);
    CKTAccessibilityData* data = ElementData(child);
    // A child without a record is an invalid argument here, whereas the text queries answer
    // S_FALSE for it.
    return data != nullptr ? WndIntAnswer(data->m_bAccState, state) : E_INVALIDARG;
}

HRESULT CKTWnd::get_accHelp(VARIANT child, BSTR* help)
{
    const CString text(kWindowHelp);
    return AnswerText(child, help, &CKTAccessibilityData::m_strAccHelp, &text);
}

HRESULT CKTWnd::get_accHelpTopic(BSTR*, VARIANT, long*)
{
    return S_FALSE;
}

HRESULT CKTWnd::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    if (shortcut == nullptr) return E_INVALIDARG;
    if (IsWindowItself(child)) {
        *shortcut = SysAllocString(u"");
        return S_OK;
    }
    return AnswerText(child, shortcut, &CKTAccessibilityData::m_strAccKeys, nullptr);
}

HRESULT CKTWnd::get_accDefaultAction(VARIANT child, BSTR* action)
{
    return AnswerText(child, action, &CKTAccessibilityData::m_strAccDefAction, nullptr);
}

HRESULT CKTWnd::accSelect(long, VARIANT)
{
    return E_FAIL;
}

HRESULT CKTWnd::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    CRect rect;
    if (IsWindowItself(child)) {
        GetWindowRect(&rect);
    } else if (CKTAccessibilityData* data = ElementData(child)) {
        // Taken over unconverted, so FillAccessibleData must supply screen coordinates, as
        // GetWindowRect does for the window. A rectangle from (10, 20) to (110, 50) is reported as
        // 10, 20, width 100, height 30.
        rect = data->m_rectAccLocation;
    } else {
        return S_FALSE;
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTWnd::accNavigate(long, VARIANT, VARIANT*)
{
    return S_FALSE;
}

HRESULT CKTWnd::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    // The point (300, 200) packs to 200 * 65536 + 300 = 13107500. Each coordinate keeps just 16
    // bits, so an override must sign-extend them to recover negative positions.
    const LPARAM packed = MAKELPARAM(static_cast<WORD>(left), static_cast<WORD>(top));
    m_AccData.Clear();
    FillAccessibleData(packed);
    // The packed point itself becomes the child id. When the client asks for that child's name or
    // role, ElementData passes the same number to FillAccessibleData, which finds the element
    // again by its position.
    return WndIntAnswer(m_AccData.m_bAccFound ? static_cast<int>(packed) : 0, child);
}

HRESULT CKTWnd::accDoDefaultAction(VARIANT)
{
    return S_FALSE;
}

HRESULT CKTWnd::put_accName(VARIANT, BSTR)
{
    return S_FALSE;
}

HRESULT CKTWnd::put_accValue(VARIANT, BSTR)
{
    return S_FALSE;
}

// ---- Free operations ---------------------------------------------------------------------

void TakeOwnerVisualStyle(CKTWnd* window, CWnd* owner)
{
    if (window == nullptr || owner == nullptr) return;
    // The first matching type decides. The mode is set directly on the window instead of by
    // message, and nothing is repainted here.
    if (const auto* dialog = dynamic_cast<const CKTDialog*>(owner)) {
        window->SetVisualManagerStyle(dialog->IsThemedLook());
    } else if (const auto* page = dynamic_cast<const CKTPropertyPage*>(owner)) {
        window->SetVisualManagerStyle(page->IsThemed());
    } else if (const auto* bar = dynamic_cast<const CKTDialogBar*>(owner)) {
        window->SetVisualManagerStyle(bar->IsVisualManagerStyle());
    }
}

CWnd* SubstituteDlgControl(CWnd* parent, UINT oldId, UINT newId, DWORD style, BOOL destroyOld, LPVOID param,
                           CKTControlCreator& creator)
{
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return nullptr;
    CWnd* old = parent->GetDlgItem(static_cast<int>(oldId));
    if (old == nullptr) return nullptr;
    CRect rect;
    // The place must be read while the old control exists, and converted because a child is
    // positioned in its parent's client coordinates. With the client origin at (100, 50), a
    // control at screen (120, 80) gives (20, 30).
    old->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    CWnd* created = creator.Create(parent, newId != 0 ? newId : oldId, style, rect, param);
    // On failure the old control has not been touched, so the dialog keeps working with it.
    if (created == nullptr || created->GetSafeHwnd() == nullptr) return nullptr;
    // Tab order follows z-order, and the old window is the reference for the insertion, so this
    // must come before it is destroyed.
    if (style & WS_TABSTOP)
        created->SetWindowPos(old, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    if (destroyOld) {
        old->DestroyWindow();
    } else {
        // Hiding alone would leave the control's keyboard mnemonic active, so it is disabled as
        // well.
        old->ShowWindow(SW_HIDE);
        old->EnableWindow(FALSE);
    }
    return created;
}
