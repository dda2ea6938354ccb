// The calculator's window: creation as a popup's bar or as a child control,
// its messages, the key faces and their tints, drawing through the look,
// the status prompt, the saved state and accessibility.
#include <cstdio>

#include "platform/afxwin/AfxMsg.h"
#include "toolkit/controls/KTCalculator.h"
#include "toolkit/controls/KTCalculatorButton.h"
#include "toolkit/controls/KTCalculatorDisplay.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

constexpr DWORD kChildCalculatorStyle = 0x50002000;  // child, visible, tab stop
// Create applies this as an AND mask, so the other style bits survive.
constexpr DWORD kChildBarStyleMask = 0xFFBFF0FF;     // no border bits, no gripper
constexpr LONG kCalculatorAccState = 0x100100;
constexpr LONG kCalculatorAccFocused = 0x4;
constexpr int kCalculatorFaceWidth = 25, kCalculatorFaceHeight = 20;
// At this colour depth or below, FaceImagesFor gives no images.
constexpr int kCalculatorMinBitsPerPixel = 8;

BOOL IsHighContrast()
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    return data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
}

// Child id 0 means the object itself. An id that KTChildId does not accept counts as not the
// calculator, so the get_acc methods pass it to the base class.
bool IsCalculatorSelf(const VARIANT& child)
{
    LONG id = -1;
    return KTChildId(child, id) && id == 0;
}

}  // namespace

// ---- creation ----

BOOL CKTCalculator::CreateToolBar(CWnd* parent, DWORD style, UINT id)
{
    // Stays empty until LayoutButtons stores the display's place.
    displayRect.SetRectEmpty();
    return CKTPopupMenuBar::CreateToolBar(parent, style, id);
}

BOOL CKTCalculator::Create(CWnd* parent, const CRect& rect, UINT id)
{
    // Calls CKTToolBar's version directly, so the popup bar's creation is passed over for a child
    // control.
    if (!CKTToolBar::CreateToolBar(parent, kChildCalculatorStyle, id)) return FALSE;
    SetBarStyle(GetBarStyle() & kChildBarStyleMask);
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The call above keeps the z-order, so this second one raises the control without moving or
    // sizing it.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetOwner(parent);
    commandId = id;
    // The faces were already tinted while the window was being created, before this style was
    // taken over. OnChangeVisualManager must follow so that they are tinted again for the look now
    // in force.
    TakeOwnerVisualStyle(this, parent);
    OnChangeVisualManager();
    return TRUE;
}

CWnd* CKTCalculator::Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID /*param*/)
{
    if (!Create(parent, rect, id)) return nullptr;
    // Only adds style bits; those set by the other Create stay.
    if (style != 0) ModifyStyle(0, style);
    return this;
}

// Prepares the master images first, mirrored and scaled, because OnChangeVisualManager makes the
// tinted copies from them. If the strip does not load, the calculator is still built, without face
// images.
int CKTCalculator::OnCreateCalculator(LPCREATESTRUCT)
{
    images.SetImageSize(CSize(kCalculatorFaceWidth, kCalculatorFaceHeight));
    if (images.LoadById(kImageStripId, KTGetResourceModule())) {
        CWnd* parent = GetParent();
        if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0 || (parent != nullptr && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0))
            images.MirrorAll();
        // 96 DPI is scale 1, so a window at 144 DPI gets faces 1.5 times as large.
        images.ScaleBy(KTGetGlobalUtils().GetWindowDpi(GetSafeHwnd()) / 96.0);
    }
    OnChangeVisualManager();
    Rebuild();
    // With an owner the calculator takes the mouse, so that it also sees clicks outside its
    // window.
    if (HasOwner()) SetCapture();
    return 0;
}

// The saved window handle is looked up before ownerEdit is used. The edit object may be gone by
// now, so the pointer is only compared until the lookup has returned that same object.
void CKTCalculator::OnDestroyCalculator()
{
    // Only an edit whose window is still the one the calculator was made for hears it.
    if (ownerEdit != nullptr && ownerEditWindow != nullptr && ::IsWindow(ownerEditWindow) &&
        CWnd::FromHandlePermanent(ownerEditWindow) == ownerEdit) {
        ownerEdit->OnCalculatorClosed(GetParent());
        ownerEdit->SetFocus();
    }
    ownerEdit = nullptr;
}

void CKTCalculator::OnMouseLeaveCalculator()
{
    if (IsMouseHookInstalled()) return;
    // While a button's menu is dropped down in menu mode, the highlight stays although the mouse
    // has left.
    if (IsMenuMode() && !KTToolBarClass::IsCustomizeMode() && FindDroppedDownButton() != nullptr) return;
    const int old = m_iHighlighted;
    // Cleared before the old button is invalidated, so that UpdateWindow already paints it without
    // the highlight.
    m_iHighlighted = -1;
    SetHotButton(-1);
    InvalidateButton(old);
    UpdateWindow();
    OnInputMouseLeave();  // no hot button left: the tracking ends with the idle prompt
}

// Sorts messages into three groups: those handled here and ended with 0, those the base class
// handles first (create, size, change of look), and those that go on to it afterwards, such as
// WM_DESTROY. In customize mode the mouse buttons and moves do nothing here except that a press
// still sets the focus.
LRESULT CKTCalculator::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const BOOL customizing = KTToolBarClass::IsCustomizeMode();
    switch (message) {
    case WM_CREATE: {
        // The base class must have set up the window before the faces and keys are made; its -1 is
        // passed on so that creation fails.
        const LRESULT created = CKTPopupMenuBar::WindowProc(message, wParam, lParam);
        if (created == -1) return -1;
        return OnCreateCalculator(reinterpret_cast<LPCREATESTRUCT>(lParam));
    }
    case WM_DESTROY: OnDestroyCalculator(); break;
    case WM_LBUTTONDOWN:
        SetFocus();
        if (!customizing) OnInputLButtonDown(UINT(wParam), point);
        return 0;
    case WM_LBUTTONUP: {
        // The key released may close the calculator. The handle is kept in a local and tested
        // first, so HasOwner is called only while the window still exists.
        const HWND window = GetSafeHwnd();
        if (!customizing) OnInputLButtonUp(UINT(wParam), point);
        // The pressed key let the mouse go: a popup's calculator keeps it, to
        // see the clicks outside.
        if (::IsWindow(window) && HasOwner() && ::GetCapture() != window) ::SetCapture(window);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (!customizing) OnInputLButtonDblClk(UINT(wParam), point);
        return 0;
    case WM_MOUSEMOVE:
        if (!customizing) OnInputMouseMove(point);
        return 0;
    case WM_MOUSELEAVE:
        if (!HasOwner()) break;
        OnMouseLeaveCalculator();
        return 0;
    case WM_TIMER:
        // Timers other than the release timer belong to the base class.
        if (wParam != kReleaseTimer) break;
        ReleasePressedButton();
        return 0;
    case WM_SIZE: {
        const LRESULT result = CKTPopupMenuBar::WindowProc(message, wParam, lParam);
        Invalidate();
        return result;
    }
    default: break;
    }
    if (message == VIVI_ROUNDED_CORNERS_ALLOWED) return 1;
    if (message == VIVI_CHANGEVISUALMANAGER) {
        // The base class takes in the new look first, then the faces are tinted with its colours.
        const LRESULT result = CKTPopupMenuBar::WindowProc(message, wParam, lParam);
        OnChangeVisualManager();
        return result;
    }
    return CKTPopupMenuBar::WindowProc(message, wParam, lParam);
}

// ---- faces, tints and the look ----

BOOL CKTCalculator::UsesPlainLook() const { return IsInDialog() && !IsVisualManagerStyle(); }

// The qualified call CKTVisualManager:: turns off virtual dispatch: a calculator with the plain
// look gets the base colours even when a derived look is current. The drawing methods below choose
// in the same way.
COLORREF CKTCalculator::KeyTextColor(BOOL ownerKey, UINT command)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    return UsesPlainLook() ? look->CKTVisualManager::GetCalculatorButtonTextColor(ownerKey, int(command))
                           : look->GetCalculatorButtonTextColor(ownerKey, int(command));
}

COLORREF CKTCalculator::DisplayTextColor()
{
    // All bits set is no RGB colour; it stands for "no colour from the look".
    if (UsesPlainLook()) return COLORREF(-1);
    return CKTVisualManager::Current()->GetCalculatorDisplayTextColor(this);
}

// Makes the digit and operator images afresh from the untinted master by replacing black with the
// look's text colours. Starting from the master matters: a copy already tinted may hold no black
// left to replace. Without loaded images only the redraw takes place.
void CKTCalculator::OnChangeVisualManager()
{
    // Both tinted lists are filled together, so the count of one tells for both.
    if (operatorImages.GetCount() > 0) {
        digitImages.Clear();
        operatorImages.Clear();
    }
    if (images.GetCount() > 0) {
        images.CopyTo(digitImages);
        digitImages.ReplaceColor(RGB(0, 0, 0), KeyTextColor(FALSE, 0));
        images.CopyTo(operatorImages);
        operatorImages.ReplaceColor(RGB(0, 0, 0), KeyTextColor(FALSE, kClearEntry));
    }
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Picks the tinted list for a key, or null when images cannot be used: none loaded, 8 bits per
// pixel or fewer, or high contrast. The decimal point goes with the digits.
CKTToolBarImages* CKTCalculator::FaceImagesFor(const CCalculatorButton& key)
{
    if (images.GetCount() == 0 || KTGetGlobalData().nBitsPerPixel <= kCalculatorMinBitsPerPixel || IsHighContrast())
        return nullptr;
    CKTToolBarImages& faces = key.IsDigitKey() || key.keyCommand == kPoint ? digitImages : operatorImages;
    // An index past the end also gives null: with 20 images, index 19 is the last one accepted.
    return faces.GetCount() > key.imageIndex ? &faces : nullptr;
}

BOOL CKTCalculator::DrawButton(CDC* dc, const CRect& rect, CKTToolbarButton* button, int state, UINT command)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (UsesPlainLook()) look->CKTVisualManager::DrawCalculatorButton(dc, rect, button, state, int(command));
    else look->DrawCalculatorButton(dc, rect, button, state, int(command));
    return TRUE;
}

// Only fills the background; the text and the memory flag are not used here.
BOOL CKTCalculator::DrawDisplay(CDC* dc, const CRect& rect, const CString& /*text*/, BOOL /*memory*/)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    return UsesPlainLook() ? look->CKTVisualManager::FillCalculatorDisplay(dc, rect)
                           : look->FillCalculatorDisplay(dc, rect);
}

// ---- status prompt, saved state ----

void CKTCalculator::ShowCommandMessage(UINT)
{
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
    // Sends the calculator's own command whichever key is hot, since the parameter is ignored.
    // SendMessage waits until the owner has handled it.
    owner->SendMessage(WM_SETMESSAGESTRING, commandId == 0xFFFFFFFFu ? kIdlePrompt : commandId);
}

BOOL CKTCalculator::SerializeState(CArchive& archive)
{
    const BOOL result = CKTPopupMenuBar::SerializeState(archive);
    // After loading, the keys are rebuilt from the restored state and only then laid out, because
    // LayoutButtons places the buttons that exist at that moment.
    if (archive.IsLoading()) {
        Rebuild();
        LayoutButtons();
    }
    return result;
}

// ---- accessibility ----

HRESULT CKTCalculator::get_accName(VARIANT child, BSTR* name)
{
    if (!IsCalculatorSelf(child)) return CKTPopupMenuBar::get_accName(child, name);
    if (name == nullptr) return E_INVALIDARG;
    CString text;
    if (GetSafeHwnd() != nullptr) GetWindowText(text);
    // A window without text, or no window yet, is announced as "Calculator".
    return KTAccessibleText(text.IsEmpty() ? CString("Calculator") : text, name);
}

HRESULT CKTCalculator::get_accValue(VARIANT child, BSTR* value)
{
    if (!IsCalculatorSelf(child)) return CKTPopupMenuBar::get_accValue(child, value);
    if (value == nullptr) return E_INVALIDARG;
    char text[512] = {};
    // displayFormat has to contain one conversion for a double. The result is cut at 511
    // characters.
    std::snprintf(text, sizeof text, displayFormat, currentValue);
    return KTAccessibleText(CString(text), value);
}

HRESULT CKTCalculator::get_accState(VARIANT child, VARIANT* state)
{
    if (!IsCalculatorSelf(child)) return CKTPopupMenuBar::get_accState(child, state);
    if (state == nullptr) return E_INVALIDARG;
    state->vt = VT_I4;
    // The focus is asked for at each call, not remembered.
    state->lVal = kCalculatorAccState | (GetSafeHwnd() != nullptr && ::GetFocus() == GetSafeHwnd() ? kCalculatorAccFocused : 0);
    return S_OK;
}

HRESULT CKTCalculator::get_accHelp(VARIANT child, BSTR* help)
{
    if (!IsCalculatorSelf(child)) return CKTPopupMenuBar::get_accHelp(child, help);
    if (help == nullptr) return E_INVALIDARG;
    return KTAccessibleText(CString("Calculator"), help);
}
