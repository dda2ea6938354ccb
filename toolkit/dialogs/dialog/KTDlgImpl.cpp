// The dialog implementation: the object, the swap of standard children for
// toolkit controls, colours, glass, backstage, DPI and destruction.
#include "toolkit/dialogs/dialog/KTDlgImpl.h"

#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTControlsLayout.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTGroup.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kImplClassNameLength = 256;  // at most 255 characters are read
// The button type is a number in the low four bits, not a set of flags, so it is masked and
// compared: 0x50000007 gives 7, which is BS_GROUPBOX.
constexpr DWORD kColorButtonTypeMask = 0xF;
constexpr DWORD kImplStaticTypeMask = 0x3;
constexpr DWORD kImplStaticIcon = 0x3;
constexpr DWORD kImplButtonFlatBit = 0x4;  // style bit 2: the button keeps its opaque background

CString ImplClassName(HWND window)
{
    char name[kImplClassNameLength] = {};
    ::GetClassNameA(window, name, kImplClassNameLength);
    return CString(name);
}

// Finds the class by its registered name at run time. A name that is not registered in the program
// gives false, the same as a window of another class.
bool ImplIsKindOf(const CWnd& window, const char* className)
{
    const CRuntimeClass* known = CRuntimeClass::FromName(className);
    return known != nullptr && window.IsKindOf(known);
}

bool ImplListHas(const CList<UINT, UINT>* list, UINT id)
{
    return list != nullptr && list->Find(id) != nullptr;
}

}  // namespace

// While this is FALSE, ShowOnFirstModalIdle does nothing.
BOOL CKTDlgImpl::s_bShowAtFirstModalIdle = FALSE;
BOOL CKTDlgImpl::s_bKeepBackstageHover = FALSE;

// Only a reference to the owner is kept, so the owner must outlive this object; CKTDialog ensures
// that by holding it as a member.
CKTDlgImpl::CKTDlgImpl(CWnd& owner) : m_owner(owner) {}

CKTDlgImpl::~CKTDlgImpl()
{
    // A window that was never destroyed through its owner still gives its
    // objects back.
    for (INT_PTR i = 0; i < m_arWrappers.GetSize(); ++i) delete m_arWrappers[i];
    m_arWrappers.RemoveAll();
    m_captionButtons.clear();
    // The layout is owned through a raw pointer. HandleCreate may already have deleted and cleared
    // it, and deleting null does nothing.
    delete m_pLayout;
    m_pLayout = nullptr;
    m_pShadowManager.reset();
}

// ---------------------------------------------------------------- the swap

bool CKTDlgImpl::IsExcludedId(UINT id, const CList<UINT, UINT>* extra) const
{
    // The caller's list, which may be null, adds to the stored one; an id in either is excluded.
    return ImplListHas(extra, id) || ImplListHas(&m_lstExcludedIds, id);
}

// The comparison is exact and case-sensitive: an entry "button" does not exclude a window of class
// "Button".
bool CKTDlgImpl::IsExcludedClass(const CString& className) const
{
    for (POSITION pos = m_lstExcludedClasses.GetHeadPosition(); pos != nullptr;) {
        // GetNext returns the current entry and moves pos on, so the loop needs no step of its
        // own.
        if (m_lstExcludedClasses.GetNext(pos) == className) return true;
    }
    return false;
}

// Records the choice, then walks the direct children and has SwapChild convert each one that is
// not excluded. It may run before the window exists, when it only stores the settings.
void CKTDlgImpl::EnableThemedControls(BOOL enable, BOOL themedFrame, const CList<UINT, UINT>* excludedIds)
{
    m_bThemedControls = enable;
    m_bThemedFrame = themedFrame;
    // The first list that is not empty is the one remembered. If {10, 11} is stored and a later
    // call passes {12}, that call skips 10, 11 and 12, but the stored list stays {10, 11}.
    if (m_lstExcludedIds.IsEmpty() && excludedIds != nullptr) {
        for (POSITION pos = excludedIds->GetHeadPosition(); pos != nullptr;) m_lstExcludedIds.AddTail(excludedIds->GetNext(pos));
    }
    if (!IsOwnerAlive()) return;  // the owner calls again once its window exists

    HWND child = ::GetWindow(m_owner.GetSafeHwnd(), GW_CHILD);
    while (child != nullptr) {
        // The sibling is read first because SwapChild may recreate the control as another window,
        // and the old handle could no longer lead on to the next one.
        const HWND next = ::GetWindow(child, GW_HWNDNEXT);
        if (!IsExcludedId(UINT(::GetDlgCtrlID(child)), excludedIds)) SwapChild(*CWnd::FromHandle(child), enable, excludedIds);
        child = next;
    }
    ApplyNonClientLook();
    if (m_owner.IsWindowVisible()) RedrawAll();
}

// Gives a plain child a toolkit object where one fits, then tells the control about the look.
// Turning the look off deletes no wrapper: the control stays subclassed and just gets the message
// with FALSE.
void CKTDlgImpl::SwapChild(CWnd& child, BOOL enable, const CList<UINT, UINT>*)
{
    const HWND window = child.GetSafeHwnd();
    if (auto* button = dynamic_cast<CKTButton*>(&child)) button->m_bVisualManagerStyle = enable;
    // A child that already has a permanent object, from the program or from an earlier call, must
    // not be subclassed again, since a window can belong to one such object only.
    if (enable && CWnd::FromHandlePermanent(window) == nullptr) {
        const CString className = ImplClassName(window);
        if (IsExcludedClass(className)) return;
        const KTControlKind kind = KTControlKindOf(className, DWORD(::GetWindowLongA(window, GWL_STYLE)));
        if (kind != KT_CONTROL_NONE) {
            if (CWnd* wrapper = CreateControlWrapper(kind)) {
                // From here on the array owns the wrapper; HandleDestroy deletes it, or the
                // destructor if that never ran.
                m_arWrappers.Add(wrapper);
                wrapper->SubclassWindow(window);
            }
        }
    }
    ::SendMessageA(window, VIVI_ONSETCONTROLVMMODE, WPARAM(enable), 0);
    // Kept last, because the switch may replace the window and leave this handle stale.
    if (WantsOwnerDrawnLists()) SwitchOwnerDrawnList(window, enable);
}

// A CKTDialog decides through its virtual method, so a derived dialog can differ; owners of other
// types follow the global setting.
BOOL CKTDlgImpl::WantsOwnerDrawnLists() const
{
    if (auto* dialog = dynamic_cast<CKTDialog*>(&m_owner)) return dialog->UsesOwnerDrawnListControls();
    return globalData.bOwnerDrawnListControls;
}

// Switches a combo box or list box to owner drawing and back. Only controls switched here are
// switched back, so one the program created as owner-drawn keeps its style when the look is turned
// off.
void CKTDlgImpl::SwitchOwnerDrawnList(HWND window, BOOL enable)
{
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (auto* combo = dynamic_cast<CKTComboBox*>(object); combo != nullptr && combo->GetSafeHwnd() != nullptr) {
        constexpr DWORD kOwnerDrawn = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
        // The first argument holds the styles to remove and the second those to add. Enabling
        // removes 0 and adds CBS_OWNERDRAWFIXED | CBS_HASSTRINGS (0x210); disabling does the
        // reverse, and only for a combo box whose flag is set.
        if ((enable && !(combo->GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) || combo->m_bSwitchedToOwnerDraw) {
            const BOOL done = combo->RecreateWithStyle(enable ? 0 : kOwnerDrawn, enable ? kOwnerDrawn : 0, 0xFFFF);
            // The flag is set only after success, so a switch that failed is not undone later.
            if (done && enable) combo->m_bSwitchedToOwnerDraw = TRUE;
        }
        return;
    }
    if (auto* list = dynamic_cast<CKTListBox*>(object); list != nullptr && list->GetSafeHwnd() != nullptr) {
        // LBS_HASSTRINGS goes along because an owner-drawn list box without it keeps only item
        // data, not the texts.
        constexpr DWORD kOwnerDrawn = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
        if ((enable && !(list->GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) || list->m_bSwitchedToOwnerDraw) {
            const BOOL done = list->RecreateWithStyle(enable ? 0 : kOwnerDrawn, enable ? kOwnerDrawn : 0, 0xFFFF);
            if (done && enable) list->m_bSwitchedToOwnerDraw = TRUE;
        }
    }
}

// Returns a new object not yet attached to a window, which the caller must own, or null to leave
// the child plain. A class registered for the kind takes precedence over the built-in factory.
CWnd* CKTDlgImpl::CreateControlWrapper(int kind)
{
    // The kind is an index into the class table, so only 0 to KT_CONTROL_KIND_COUNT - 1 may pass.
    if (kind < 0 || kind >= KT_CONTROL_KIND_COUNT) return nullptr;
    CRuntimeClass*& registered = KTDialogControlClasses()[kind];
    if (registered != nullptr) {
        CObject* object = registered->CreateObject();
        // The cast also gives null when CreateObject returned null; the delete below is then
        // harmless.
        if (auto* window = dynamic_cast<CWnd*>(object)) return window;
        delete object;  // not a window: the child stays as it is
        return nullptr;
    }
    const KTControlFactory factory = KTGetControlFactory(kind);
    CWnd* made = factory != nullptr ? factory(*this) : nullptr;
    // The default group box is painted by the dialog when the dialog paints
    // its group boxes on its background.
    if (auto* group = dynamic_cast<CKTGroup*>(made); group != nullptr && kind == KT_CONTROL_GROUP)
        group->m_bPaintedByParent = m_bGroupBoxesOnBackground;
    return made;
}

void CKTDlgImpl::RedrawAll()
{
    // RDW_UPDATENOW has the window and its children painted before the call returns.
    m_owner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- window steps

int CKTDlgImpl::HandleCreate()
{
    if (globalData.bIsRTL) m_owner.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    const BOOL child = (m_owner.GetStyle() & WS_CHILD) != 0;
    // A child window has no sizing border of its own, so it gets no grip whatever EnableLayout
    // asked for.
    if (child) m_bSizeGrip = FALSE;
    CRect rect;
    if (ImplIsKindOf(m_owner, "CFormView")) m_owner.GetWindowRect(rect);
    else m_owner.GetClientRect(rect);
    // The size at creation becomes the smallest tracking size; it is read before
    // MakeResizablePopup changes the frame.
    m_sizeMinTrack = rect.Size();
    if (m_pLayout == nullptr) return 0;
    if (!m_pLayout->Create(&m_owner)) {
        // With the pointer cleared, later steps that test m_pLayout act as if no layout had been
        // asked for. As an answer to WM_CREATE, -1 makes the creation fail.
        delete m_pLayout;
        m_pLayout = nullptr;
        return -1;
    }
    const bool sheet = ImplIsKindOf(m_owner, "CKTPropertySheet");
    // Only top-level sheets and dialogs get the sizing frame; form views and child windows keep
    // the frame they have.
    if (!child && (sheet || dynamic_cast<CKTDialog*>(&m_owner) != nullptr)) {
        MakeResizablePopup();
        if (sheet) return 0;
        CRect window;
        m_owner.GetWindowRect(window);
        // Measured after the frame change, so it includes the thick frame.
        m_sizeInitialWindow = window.Size();
    }
    // Property pages and child sheets stop before the minimum is set. For the rest, the client
    // size at creation becomes the limit below which the layout does not shrink.
    if ((sheet && child) || ImplIsKindOf(m_owner, "CKTPropertyPage")) return 0;
    CRect client;
    m_owner.GetClientRect(client);
    m_pLayout->SetMinSize(client.Size());
    return 0;
}

// Replaces the fixed dialog frame with a sizing one and enlarges the window so that the client
// area keeps its size.
void CKTDlgImpl::MakeResizablePopup()
{
    const HWND window = m_owner.GetSafeHwnd();
    m_owner.ModifyStyle(DS_MODALFRAME, WS_POPUP | WS_THICKFRAME);
    CRect rect;
    // The style change does not recompute the client area until SWP_FRAMECHANGED below, so this
    // still reads the old size, the one to preserve.
    m_owner.GetClientRect(rect);
    const int dpi = globalUtils.GetWindowDpi(window);
    // Grows the client rectangle by the new frame. With 8-pixel borders and a 31-pixel caption,
    // (0,0,400,300) becomes (-8,-31,408,308), a window of 416 by 339.
    globalData.AdjustWindowRectExForDpi(rect, m_owner.GetStyle(), ::GetMenu(window) != nullptr, m_owner.GetExStyle(), dpi);
    if (m_bThemedFrame && !KeepsStandardFrameMetrics() && IsThemedFrameActive() &&
        !CKTVisualManager::Current()->IsDwmCompositionUsed()) {
        // The look's caption sits inside the window where the system's frame was.
        const int caption = globalData.GetSystemMetricsForDpi(SM_CYCAPTION, dpi);
        // Only the height counts in the end. Subtracting the half keeps odd captions whole: 31
        // gives 15 above and 16 below.
        rect.top -= caption / 2;
        rect.bottom += caption - caption / 2;
    }
    // The position 0, 0 is ignored because of SWP_NOMOVE. SWP_FRAMECHANGED makes the system apply
    // the new frame styles.
    m_owner.SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

// Sets the text colour and background mode in the DC and returns the brush for the control's
// background. Null means no opinion, and the caller has to choose an answer.
HBRUSH CKTDlgImpl::HandleCtlColor(CDC* dc, CWnd* child, UINT type)
{
    // Check boxes, radio buttons and group boxes ask with the static colour message too, which is
    // why the "Button" class is handled below.
    if (type != CTLCOLOR_STATIC || dc == nullptr || child == nullptr || child->GetSafeHwnd() == nullptr)
        return nullptr;
    const HWND window = child->GetSafeHwnd();
    // Excluded ids count only while the themed look is on; excluded classes are left alone in
    // either case.
    if (m_bThemedControls && IsExcludedId(UINT(::GetDlgCtrlID(window)), nullptr)) return nullptr;
    const CString className = ImplClassName(window);
    if (IsExcludedClass(className)) return nullptr;
    const DWORD style = DWORD(::GetWindowLongA(window, GWL_STYLE));
    CKTVisualManager* look = CKTVisualManager::Current();

    if (className == "Static") {
        dc->SetBkMode(TRANSPARENT);
        if (m_bThemedControls) dc->SetTextColor(look->GetDialogTextColor(&m_owner));
        // With the null brush the text is drawn straight onto what the dialog painted. Icons are
        // kept out of this and get a real brush further down.
        if (m_bTransparentStatics && (style & kImplStaticTypeMask) != kImplStaticIcon)
            return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
        if (IsLightBackstagePage()) return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        return static_cast<HBRUSH>(look->GetDialogBackgroundBrush(&m_owner).GetSafeHandle());
    }
    if (className == "Button") {
        // A themed group box gets the look's brush; the other buttons get white on a light
        // backstage page and the null brush elsewhere.
        if ((style & kColorButtonTypeMask) == BS_GROUPBOX && m_bThemedControls) {
            dc->SetTextColor(globalData.clrBtnText);
            dc->SetBkMode(TRANSPARENT);
            return static_cast<HBRUSH>(look->GetDialogBackgroundBrush(&m_owner).GetSafeHandle());
        }
        if ((style & kImplButtonFlatBit) == 0) dc->SetBkMode(TRANSPARENT);
        if (IsLightBackstagePage()) return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return nullptr;
}

// Loads the data for the new DPI first, since the metrics, layout and painting below depend on it,
// then renews what was measured or loaded for the old one.
void CKTDlgImpl::HandleDpiChange(int dpi)
{
    globalData.EnsureDpiData(dpi);
    // The base units are renewed only if they were recorded before; when the font cannot be
    // measured, the old ones stay.
    if (m_sizeDialogBaseUnits.cx != 0) {
        CSize units;
        if (CKTStaticLayout::GetWindowFontCharSize(m_owner.GetSafeHwnd(), units)) m_sizeDialogBaseUnits = units;
    }
    if (IsThemedFrameActive() && !KeepsStandardFrameMetrics() && m_bHasCaption &&
        !ImplIsKindOf(m_owner, "CKTPropertySheet")) {
        // The look's caption of the new DPI is part of the window.
        CRect window;
        m_owner.GetWindowRect(window);
        m_owner.SetWindowPos(nullptr, 0, 0, window.Width(),
                             window.Height() + globalData.GetSystemMetricsForDpi(SM_CYCAPTION, dpi),
                             SWP_NOMOVE | SWP_NOZORDER);
    }
    // Noted now, because the test at the end needs to know whether a grip has to be repainted.
    const BOOL hadGrip = m_bSizeGrip && m_pLayout != nullptr;
    m_rectSizeGrip.SetRectEmpty();
    if (m_pLayout != nullptr) {
        // The layout learns the new DPI before it is asked to place the children again.
        m_pLayout->OnDpiChanged(dpi);
        AdjustLayout();
    }
    // The glyphs are loaded again for the new DPI at the next paint.
    const BOOL hadGlyphs = m_imgInfoTips.GetCount() > 0;
    if (hadGlyphs) m_imgInfoTips.Clear();
    // A new shadow is made for the new DPI by the next look.
    m_pShadowManager.reset();
    // The main window alone passes the change on to the look, and it is always repainted; other
    // windows are repainted only if a grip or info tip glyphs were affected.
    if (AfxGetMainWnd() == &m_owner) {
        CKTVisualManager::Current()->OnDpiChanged();
        m_owner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else if (hadGrip || hadGlyphs) {
        m_owner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

// Takes down in order what depends on the window: wrapped children, scroller, hook, the look's
// record of the frame, placement and tooltip. Pointers and lists are cleared on the way, so the
// destructor finds no wrapper to delete twice.
void CKTDlgImpl::HandleDestroy()
{
    m_mapInfoTipsById.RemoveAll();
    // Each child goes while its object still lives, so its last messages
    // run through the object and every procedure chained below it (a
    // tooltip's subclass included) down to the window's own, which frees
    // its state; only then is the object deleted.
    for (INT_PTR i = 0; i < m_arWrappers.GetSize(); ++i) {
        CWnd* wrapper = m_arWrappers[i];
        // A wrapper whose window has already gone has no handle and is only deleted.
        if (wrapper->GetSafeHwnd() != nullptr) wrapper->DestroyWindow();
        delete wrapper;
    }
    m_arWrappers.RemoveAll();
    if (m_scroller.IsAttached()) {
        m_scroller.Detach();
        // The count is shared by all dialogs, so it goes down only for a window whose scroller was
        // attached.
        --s_nScrollingWindows;
    }
    // The pointer is shared too; if another dialog has set the hook since, its entry must survive.
    if (s_pHookedDialog == this) s_pHookedDialog = nullptr;
    CKTVisualManager::Current()->OnFrameDestroyed(&m_owner);
    SavePlacement(nullptr);
    if (m_pInfoTipTooltip != nullptr) {
        auto* tooltip = static_cast<CToolTipCtrl*>(m_pInfoTipTooltip);
        CKTTooltipManager::DeleteTooltip(tooltip);
        m_pInfoTipTooltip = nullptr;
    }
}

// ---------------------------------------------------------------- glass, backstage, look

BOOL CKTDlgImpl::EnableAero(const MARGINS& margins)
{
    // Kept even without a window, so that RefreshLook can apply the margins later. RefreshLook
    // passes this very member, which makes the assignment a harmless copy onto itself.
    m_glassMargins = margins;
    const bool any = margins.cxLeftWidth != 0 || margins.cxRightWidth != 0 || margins.cyTopHeight != 0 ||
                     margins.cyBottomHeight != 0;
    // Glass turns on the themed controls if they were off, but without the themed frame.
    if (any && !m_bThemedControls) EnableThemedControls(TRUE, FALSE, nullptr);
    if (!IsOwnerAlive()) return TRUE;
    const BOOL result = globalData.DwmExtendFrameIntoClientArea(m_owner.GetSafeHwnd(), &margins, FALSE);

    CRect client;
    m_owner.GetClientRect(client);
    // The strips are in client coordinates, like the child rectangles after the conversion below.
    // They overlap in the corners, and one with a zero margin is empty and gets skipped.
    const CRect strips[] = {
        CRect(client.left, client.top, client.left + margins.cxLeftWidth, client.bottom),
        CRect(client.right - margins.cxRightWidth, client.top, client.right, client.bottom),
        CRect(client.left, client.top, client.right, client.top + margins.cyTopHeight),
        CRect(client.left, client.bottom - margins.cyBottomHeight, client.right, client.bottom),
    };
    // Without composition, or with all margins zero, each child is told FALSE, which also takes
    // back an earlier TRUE.
    const bool glass = any && CKTVisualManager::Current()->IsDwmCompositionUsed();
    for (HWND child = ::GetWindow(m_owner.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect rect;
        ::GetWindowRect(child, &rect);
        m_owner.ScreenToClient(&rect);
        bool onGlass = false;
        for (const CRect& strip : strips) {
            CRect meet;
            // Touching a strip is enough. On a 400 by 300 client with a bottom margin of 40 the
            // strip is (0,260,400,300), so a button at (10,250,90,274) counts as on glass.
            onGlass = onGlass || (glass && !strip.IsRectEmpty() && meet.IntersectRect(rect, strip));
        }
        ::SendMessageA(child, VIVI_ONSETCONTROLAERO, onGlass ? TRUE : FALSE, 0);
    }
    if (m_owner.IsWindowVisible()) RedrawAll();
    return result;
}

// Runs at each erase, so it must do nothing when no margin is set; without composition the margins
// would show as plain black bars and are not drawn.
void CKTDlgImpl::DrawAeroMargins(CDC* dc)
{
    const MARGINS& m = m_glassMargins;
    if (dc == nullptr || !CKTVisualManager::Current()->IsDwmCompositionUsed()) return;
    CRect client;
    m_owner.GetClientRect(client);
    const COLORREF glass = RGB(0, 0, 0);  // shown as glass by the composition
    if (m.cxLeftWidth != 0) dc->FillSolidRect(client.left, client.top, m.cxLeftWidth, client.Height(), glass);
    if (m.cxRightWidth != 0)
        dc->FillSolidRect(client.right - m.cxRightWidth, client.top, m.cxRightWidth, client.Height(), glass);
    if (m.cyTopHeight != 0) dc->FillSolidRect(client.left, client.top, client.Width(), m.cyTopHeight, glass);
    if (m.cyBottomHeight != 0)
        dc->FillSolidRect(client.left, client.bottom - m.cyBottomHeight, client.Width(), m.cyBottomHeight, glass);
}

void CKTDlgImpl::EnableBackstageMode()
{
    m_bBackstageMode = TRUE;
    // Statics must now paint a background of their own: HandleCtlColor stops giving them the null
    // brush and picks white or the look's brush.
    m_bTransparentStatics = FALSE;
    m_bLightBackstagePage = CKTVisualManager::Current()->IsRibbonBackstageLight();
    if (!IsOwnerAlive()) return;
    for (HWND child = ::GetWindow(m_owner.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageA(child, VIVI_ONSETCONTROBACKSTAGEMMODE, 0, 0);
}

// Sets the gestures of the dialog and of its direct children. The children only ever get panning
// configured; the further gestures are switched off on the dialog alone.
void CKTDlgImpl::ConfigureGestures(BOOL enable)
{
    if (!IsOwnerAlive()) return;
    constexpr DWORD kPanAll = CKTGestureConfig::kAllPanBits;  // single-finger both ways, gutter, inertia
    constexpr DWORD kPanOff = 24;                             // gutter and inertia
    CKTGestureConfig own;
    if (enable) {
        // Only panning is set here; for the other gestures the configuration object's defaults
        // stay.
        own.EnablePan(TRUE, kPanAll);
    } else {
        own.EnablePan(FALSE, kPanOff);
        own.EnableZoom(FALSE);
        own.EnableRotate(FALSE);
        own.EnableTwoFingerTap(FALSE);
        own.EnablePressAndTap(FALSE);
    }
    KTGetGestureManager().ApplyGestureConfig(m_owner.GetSafeHwnd(), own, IsGestureLegacy(m_owner.GetSafeHwnd()));

    CKTGestureConfig children;
    children.EnablePan(enable, kPanOff);
    for (HWND child = ::GetWindow(m_owner.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // A child that answers nonzero gets nothing applied here. For the others the configuration
        // is applied as it stands after the message, which passed its address.
        if (::SendMessageA(child, VIVI_ONGETGESTURECONFIG, 0, reinterpret_cast<LPARAM>(&children)) == 0)
            KTGetGestureManager().ApplyGestureConfig(child, children, IsGestureLegacy(child));
    }
}

void CKTDlgImpl::RefreshLook()
{
    ApplyNonClientLook();
    const MARGINS& m = m_glassMargins;
    // Whether a child lies on glass depends on the composition in use now, so the stored margins
    // are worked out again.
    if (m.cxLeftWidth != 0 || m.cxRightWidth != 0 || m.cyTopHeight != 0 || m.cyBottomHeight != 0) EnableAero(m);
    if (IsOwnerAlive()) RedrawAll();
}

void CKTDlgImpl::BroadcastToChildren(WPARAM wParam, LPARAM lParam)
{
    if (globalData.bSysKeyboardCues || !IsOwnerAlive()) return;
    // Only descendants with a permanent object: a plain child has no cues to change.
    struct Walk {
        static void Send(HWND parent, WPARAM w, LPARAM l)
        {
            for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
                if (CWnd::FromHandlePermanent(child) != nullptr) ::SendMessageA(child, VIVI_ONCHANGEUNDERLINE, w, l);
                // The descent goes on below children without a permanent object as well, since
                // toolkit controls may sit inside a plain container.
                Send(child, w, l);
            }
        }
    };
    Walk::Send(m_owner.GetSafeHwnd(), wParam, lParam);
}

// ---------------------------------------------------------------- background

BOOL CKTDlgImpl::IsLightBackstagePage() const
{
    // The flag dates from EnableBackstageMode, and the look may have changed since. Asking both
    // makes a page stop being white under a dark look without resetting the flag.
    return m_bLightBackstagePage && CKTVisualManager::Current()->IsRibbonBackstageLight();
}

// The rectangle is taken by value because the offset below moves it.
void CKTDlgImpl::DrawBackgroundImage(CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    if (m_imgBackground.GetCount() == 0) {
        // CKTDialog sets this brush only while it paints its non-client area; during a normal
        // erase it is null and nothing is filled.
        if (m_hFrameBackgroundBrush != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, m_hFrameBackgroundBrush);
        return;
    }
    rect.OffsetRect(m_ptBackgroundOffset);
    const CSize image = m_imgBackground.GetImageSize();
    // An empty image would also keep the tiling loops from advancing, so they would never end.
    if (image.cx <= 0 || image.cy <= 0) return;
    const HDC hdc = dc->GetSafeHdc();
    auto drawAt = [&](int x, int y) {
        m_imgBackground.DrawInRect(hdc, CRect(CPoint(x, y), image), 0, 0, 0, CRect(), 255);
    };
    switch (m_nBackgroundLocation) {
    case BACKGR_TILE:
        // Tiles run over the right and bottom edges and are not cut here. A 150 by 100 image on a
        // 400 by 300 area without offset starts at x 0, 150, 300 and y 0, 100, 200: nine draws,
        // the last column reaching 450.
        for (int y = rect.top; y < rect.bottom; y += image.cy)
            for (int x = rect.left; x < rect.right; x += image.cx) drawAt(x, y);
        break;
    case BACKGR_TOPLEFT: drawAt(rect.left, rect.top); break;
    case BACKGR_TOPRIGHT: drawAt(rect.right - image.cx, rect.top); break;
    case BACKGR_BOTTOMLEFT: drawAt(rect.left, rect.bottom - image.cy); break;
    case BACKGR_BOTTOMRIGHT: drawAt(rect.right - image.cx, rect.bottom - image.cy); break;
    default: break;
    }
}

// Paints the group boxes that CreateControlWrapper marked as painted by their parent, as part of
// the dialog's own background.
void CKTDlgImpl::DrawGroupBoxesOnBackground(CDC* dc)
{
    if (!m_bGroupBoxesOnBackground || dc == nullptr || !IsOwnerAlive()) return;
    CRect clip;
    dc->GetClipBox(clip);
    for (HWND child = ::GetWindow(m_owner.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* group = dynamic_cast<CKTGroup*>(CWnd::FromHandlePermanent(child));
        // A group with a caption check paints itself.
        if (group == nullptr || !group->m_bPaintedByParent || group->m_nCheckKind != CKTGroup::kNoCheck) continue;
        // Tests the child's own style bit; IsWindowVisible would also fail while the dialog itself
        // is still hidden.
        if ((::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) == 0) continue;
        CRect rect;
        ::GetWindowRect(child, &rect);
        m_owner.ScreenToClient(&rect);
        CRect meet;
        // Groups outside the area being repainted are skipped.
        if (meet.IntersectRect(rect, clip)) group->DrawGroup(dc, rect);
    }
}

// FALSE means nothing was painted and the child's background is still to be erased. The rectangle
// is in the child's coordinates, so dc must be the child's as well.
BOOL CKTDlgImpl::EraseChildBackground(CDC* dc, CWnd* child)
{
    if (!m_bEraseChildBackgrounds || !m_bThemedControls || dc == nullptr || child == nullptr) return FALSE;
    CRect rect;
    child->GetClientRect(rect);
    const HBRUSH brush = IsLightBackstagePage()
                             ? static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))
                             : static_cast<HBRUSH>(CKTVisualManager::Current()->GetDialogBackgroundBrush(&m_owner).GetSafeHandle());
    ::FillRect(dc->GetSafeHdc(), &rect, brush);
    return TRUE;
}

// ---------------------------------------------------------------- deferred settings

void CKTDlgImpl::ApplyDeferredSettings()
{
    // Meant for when the window and its wrapped children exist. The minimum size is computed last,
    // after the controls have been fitted to their content.
    CreateInfoTips();
    if (m_bSizeControlsToContent) AdjustControlsToContent();
    // -1 stands for nothing pending. The setter now finds a living owner, applies the value and
    // resets the field.
    if (m_nPendingEditAlignment != -1) SetEditsVerticalAlignment(m_nPendingEditAlignment);
    if (m_nPendingEditRecolor != -1) SetEditsBrowseImageRecolor(m_nPendingEditRecolor);
    ComputeMinTrackSize();
}

namespace {

// Calls apply for every direct child of the owner that is a themed edit.
template <typename Apply>
void ForEachEditChild(CWnd& owner, Apply apply)
{
    // The next sibling is read after apply has run, so apply must not destroy or recreate the
    // edit.
    for (HWND child = ::GetWindow(owner.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        if (auto* edit = dynamic_cast<CKTEdit*>(CWnd::FromHandlePermanent(child))) apply(*edit);
}

}  // namespace

void CKTDlgImpl::SetEditsVerticalAlignment(int alignment)
{
    if (!IsOwnerAlive()) {
        // Without a window the value just waits for ApplyDeferredSettings; of several early calls
        // the last one counts.
        m_nPendingEditAlignment = alignment;
        return;
    }
    m_nPendingEditAlignment = -1;
    ForEachEditChild(m_owner, [alignment](CKTEdit& edit) { edit.SetVerticalAlignment(alignment); });
}

void CKTDlgImpl::SetEditsBrowseImageRecolor(BOOL recolor)
{
    if (!IsOwnerAlive()) {
        // Stored as 1 or 0 so that no BOOL value can be mistaken for the -1 that means nothing
        // pending.
        m_nPendingEditRecolor = recolor ? 1 : 0;
        return;
    }
    m_nPendingEditRecolor = -1;
    ForEachEditChild(m_owner, [recolor](CKTEdit& edit) { edit.EnableBrowseImageRecolor(recolor); });
}

void CKTDlgImpl::AdjustControlsToContent()
{
    if (!IsOwnerAlive()) return;
    for (HWND child = ::GetWindow(m_owner.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Controls on this list keep the size their template gave them.
        if (ImplListHas(&m_lstNotSizedIds, UINT(::GetDlgCtrlID(child)))) continue;
        CWnd* object = CWnd::FromHandlePermanent(child);
        auto* button = dynamic_cast<CKTButton*>(object);
        // Push buttons are left out on purpose of the test: only check boxes, radio buttons and
        // the toolkit's static labels are fitted to their text. A child without a toolkit object
        // fails both casts and stays unchanged.
        if (button != nullptr && (button->IsCheckBox() || button->IsRadio())) button->SizeToContent();
        if (auto* label = dynamic_cast<CKTStatic*>(object)) label->SizeToContent();
    }
}

// Shows a dialog that is still hidden while its modal loop runs.
void CKTDlgImpl::ShowOnFirstModalIdle()
{
    if (!s_bShowAtFirstModalIdle || m_bShownOnce || !IsOwnerAlive()) return;
    // The loop flag rules out modeless dialogs, and a window that is already visible needs no
    // showing.
    if ((m_owner.m_nFlags & WF_MODALLOOP) == 0 || m_owner.IsWindowVisible()) return;
    m_owner.ShowWindow(SW_SHOWNORMAL);
    m_owner.UpdateWindow();
    // Once shown from here, a dialog that the program hides again is not brought back at the next
    // idle.
    m_bShownOnce = TRUE;
}
