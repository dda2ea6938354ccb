/*
 * Lets a real child window live inside a visual container as if it were one of its objects. GetWnd
 * creates the window lazily, once the owner has a handle, and AdjustWndRect keeps it at the
 * object's rectangle less the scroll offset. In normal use the window paints itself; in edit mode
 * it is hidden and OnDraw shows a snapshot instead. Changes of font, colour or DPI drop that
 * snapshot, and a dropped font is made anew at the next draw. Accessibility calls are answered by
 * the window itself.
 */
#include "toolkit/visual/KTVisualHelpers.h"
#include "toolkit/visualctrl/KTWndHostVisualObject.h"

#include <algorithm>

#include "platform/a11y/Accessible.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTVisualContainer.h"

IMPLEMENT_DYNAMIC(CKTWndHostVisualObject, CKTBaseVisualObject)

namespace {

// PRF_CHECKVISIBLE is left out, so the window paints into the snapshot even while it is hidden in
// edit mode.
constexpr UINT kPrintEverything = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN;

// Compares without regard to case, so "ComboBox" matches the first name too.
bool IsComboBoxClass(HWND window)
{
    char name[256] = {};
    ::GetClassNameA(window, name, 255);
    return ::lstrcmpiA(name, "COMBOBOX") == 0 || ::lstrcmpiA(name, "ComboBoxEx32") == 0;
}

// The hosted window's own accessible object, with a reference.
IAccessible* WindowAccessible(HWND window)
{
    IAccessible* accessible = nullptr;
    if (window == nullptr ||
        AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&accessible)) !=
            S_OK)
        return nullptr;
    return accessible;
}

bool DeletesItselfWhenDestroyed(CWnd& window)
{
    return window.IsKindOf(RUNTIME_CLASS(CFrameWnd)) || window.IsKindOf(RUNTIME_CLASS(CView));
}

}  // namespace

CKTWndHostVisualObject::CKTWndHostVisualObject(CKTVisualContainer* container, CRuntimeClass* windowClass)
    : m_pWndClass(windowClass)
{
    // Add runs while this class is still being constructed, so virtual calls made from it reach
    // this class and not a derived one. The window class is already set by then.
    if (container != nullptr) container->Add(this);
}

CKTWndHostVisualObject::~CKTWndHostVisualObject()
{
    if (m_pWnd == nullptr) return;
    CWnd* window = m_pWnd;
    // Cleared before the window is destroyed, so code that runs during the destruction finds no
    // hosted window here.
    m_pWnd = nullptr;
    if (window->GetSafeHwnd() == nullptr) {
        delete window;
        return;
    }
    // Frames and views delete their own object after WM_NCDESTROY.
    const bool deletesItself = DeletesItselfWhenDestroyed(*window);
    // The kind was read beforehand because a frame or view may no longer exist as an object after
    // this call.
    window->DestroyWindow();
    if (!deletesItself) delete window;
}

CWnd* CKTWndHostVisualObject::OwnerWindow() const
{
    return GetParentWnd();
}

CWnd* CKTWndHostVisualObject::GetHostedWindow() const
{
    return const_cast<CKTWndHostVisualObject*>(this)->GetWnd();
}

// Returns the live window, or makes one if the owner has a handle. Until then it returns what is
// held, which may be null or an object without a handle, so callers check both. After a failed
// creation the next call tries again.
CWnd* CKTWndHostVisualObject::GetWnd()
{
    if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr) return m_pWnd;
    CWnd* owner = OwnerWindow();
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return m_pWnd;
    // An object whose handle is gone can't be shown again, so it is replaced by a new one.
    if (m_pWnd != nullptr) {
        delete m_pWnd;
        m_pWnd = nullptr;
    }
    m_pWnd = CreateWnd(KTVisualTruncatedRect(GetRect()), GetID(), owner);
    // A format with no family or a size of 0 is filled from the owner's regular font, so that
    // later DPI changes have a size to scale.
    if (m_textFormat.GetFamily().IsEmpty() || m_textFormat.GetSize() == 0.0) {
        LOGFONT logFont{};
        ::GetObjectA(globalUtils.GetRegularFont(owner->GetSafeHwnd()).GetSafeHandle(), sizeof logFont, &logFont);
        m_textFormat = CKTTextFormat(logFont);
    }
    // m_pWnd is already set here, which matters because SetDirty leads through AdjustWndRect back
    // into GetWnd; that inner call returns the new window at once.
    if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr) SetDirty(TRUE, TRUE);
    return m_pWnd;
}

CWnd* CKTWndHostVisualObject::CreateWnd(const CRect& rect, UINT id, CWnd* parent)
{
    CKTVisualContainer* container = GetParentContainer();
    // The container does the actual creation, so an object outside one gets no window. The class
    // must also derive from CWnd.
    if (container == nullptr || m_pWndClass == nullptr || !m_pWndClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)))
        return nullptr;
    CWnd* window = dynamic_cast<CWnd*>(m_pWndClass->CreateObject());
    if (window == nullptr) return nullptr;
    // If the container refuses or fails, the fresh object is still owned here and is deleted.
    if (!container->OnCreateHostedWindow(this, window, rect, id, parent)) {
        delete window;
        return nullptr;
    }
    return window;
}

// ---- placement ----

void CKTWndHostVisualObject::PlaceWindow(CRect rect)
{
    // Object coordinates become window coordinates: a left edge of 120 with a scroll offset of 50
    // puts the window at 70. Fractions of the offset are cut off.
    rect.OffsetRect(-static_cast<int>(GetScrollOffset().x), -static_cast<int>(GetScrollOffset().y));
    const HWND window = m_pWnd->GetSafeHwnd();
    int height = rect.Height();
    // A combo box keeps its present height and takes just position and width from the object.
    if (IsComboBoxClass(window)) {
        CRect current;
        ::GetWindowRect(window, &current);
        height = current.Height();
    }
    ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.Width(), height, SWP_NOACTIVATE | SWP_NOZORDER);
}

// Moves the window to the object's place and creates it if need be, which makes this the usual
// point of first creation. While the object or its container prints, the window on screen stays
// where it is.
void CKTWndHostVisualObject::AdjustWndRect()
{
    if (m_bIsPrinting) return;
    CKTVisualContainer* container = GetParentContainer();
    if (container != nullptr && container->IsPrinting()) return;
    if (GetWnd() == nullptr || m_pWnd->GetSafeHwnd() == nullptr) return;
    CRect rect(static_cast<int>(GetRect().left), static_cast<int>(GetRect().top), static_cast<int>(GetRect().right),
               static_cast<int>(GetRect().bottom));
    PlaceWindow(rect);
    // Named with its class so that an override in a derived class is not called. If the object was
    // dirty this runs AdjustWndRect once more; the second pass finds no change and the recursion
    // ends.
    CKTWndHostVisualObject::SetDirty(FALSE, FALSE);
}

void CKTWndHostVisualObject::SetScrollOffset(const CKTPoint& offset)
{
    CKTBaseVisualObject::SetScrollOffset(offset);
    AdjustWndRect();
}

void CKTWndHostVisualObject::OnRectChanged(const CKTRect&, BOOL)
{
    AdjustWndRect();
}

void CKTWndHostVisualObject::OnAddedToContainer(CKTVisualContainer*)
{
    AdjustWndRect();
}

void CKTWndHostVisualObject::SetDirty(BOOL dirty, BOOL redraw)
{
    // Read before the base stores the new state. Both sides are reduced to true or false, as a
    // BOOL may hold any nonzero value.
    const bool changed = (IsDirty() != FALSE) != (dirty != FALSE);
    if (changed) m_snapshot.Clear();
    CKTBaseVisualObject::SetDirty(dirty, FALSE);
    if (dirty && redraw) Redraw();
    if (changed) AdjustWndRect();
}

// ---- fonts and pictures ----

void CKTWndHostVisualObject::DropFont()
{
    if (m_font.GetSafeHandle() == nullptr) return;
    // Kept until the window holds the next one.
    if (m_oldFont.GetSafeHandle() != nullptr) m_oldFont.DeleteObject();
    // The window still uses this font until WM_SETFONT gives it another, so the handle is parked
    // and not deleted. An empty m_font also tells OnDraw to make a new one.
    m_oldFont.Attach(m_font.Detach());
}

void CKTWndHostVisualObject::MakeFont()
{
    LOGFONT logFont{};
    if (!m_textFormat.GetFamily().IsEmpty())
        m_textFormat.ToLogFont(logFont);
    else
        ::GetObjectA(globalUtils.GetRegularFont(m_pWnd->GetSafeHwnd()).GetSafeHandle(), sizeof logFont, &logFont);
    m_font.CreateFontIndirect(&logFont);
    // Only after this message has the window let go of the old font, so its deletion follows.
    m_pWnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    if (m_oldFont.GetSafeHandle() != nullptr) m_oldFont.DeleteObject();
}

void CKTWndHostVisualObject::SetTextFormat(const CKTTextFormat& format, BOOL redraw)
{
    m_textFormat = format;
    DropFont();
    m_snapshot.Clear();
    SetDirty(TRUE, redraw);
}

void CKTWndHostVisualObject::OnDpiChanged(UINT dpi)
{
    const int old = GetDPI();
    CKTBaseVisualObject::OnDpiChanged(dpi);
    // The factor needs the DPI from before the base call: from 96 to 120 the text grows by 1.25.
    // An unknown old DPI of 0 leaves the size alone.
    if (old > 0) m_textFormat.ApplyScale(static_cast<double>(dpi) / old, FALSE);
    DropFont();
    m_snapshot.Clear();
}

void CKTWndHostVisualObject::OnChangeVisualManager()
{
    m_snapshot.Clear();
    SetDirty(TRUE, FALSE);
}

// The window as WM_PRINT paints it, every pixel opaque.
void CKTWndHostVisualObject::TakeSnapshot()
{
    CRect rect;
    m_pWnd->GetWindowRect(&rect);
    // Shifted to the origin for the bitmap: a window at (100, 50) to (300, 90) gives 200 by 40. An
    // empty one leaves the snapshot untouched.
    rect.OffsetRect(-rect.left, -rect.top);
    if (rect.IsRectEmpty()) return;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(rect.Size(), nullptr);
    if (bitmap == nullptr) return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(dc.GetSafeHdc(), bitmap);
    ::FillRect(dc.GetSafeHdc(), &rect, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    m_pWnd->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), kPrintEverything);
    ::SelectObject(dc.GetSafeHdc(), previous);
    // GDI painting doesn't maintain the alpha channel, so it is set to 255 throughout; otherwise
    // parts could come out transparent. The bitmap is deselected from the DC first.
    CKTDrawManager::SetBitmapAlphaInRect(rect, bitmap, 255);
    m_snapshot = CKTImage(bitmap, FALSE, TRUE);
}

void CKTWndHostVisualObject::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    if (m_pWnd == nullptr || m_pWnd->GetSafeHwnd() == nullptr) return;
    if (m_font.GetSafeHandle() == nullptr) {
        MakeFont();
        const BOOL dirty = IsDirty();
        // A new font can change a combo box's own height, so the window is placed again after it.
        AdjustWndRect();
        CKTWndHostVisualObject::SetDirty(dirty, FALSE);
    }
    // Outside edit mode the live window does the painting, so it is just made visible, without
    // taking the focus, and nothing is drawn.
    if (!IsContainerInEditMode()) {
        if (!m_pWnd->IsWindowVisible()) m_pWnd->ShowWindow(SW_SHOWNOACTIVATE);
        return;
    }
    if (m_pWnd->IsWindowVisible()) m_pWnd->ShowWindow(SW_HIDE);
    if ((flags & kDrawStatic) == 0) return;
    // A snapshot is reused until it is cleared or the object is dirty, which spares a WM_PRINT at
    // each draw.
    if (m_snapshot.IsEmpty() || IsDirty()) TakeSnapshot();
    if (!m_snapshot.IsEmpty() && gm != nullptr) {
        CKTPoint at = GetRect().TopLeft();
        at = CKTPoint(at.x - GetScrollOffset().x, at.y - GetScrollOffset().y);
        gm->DrawImage(m_snapshot, at, CKTSize(), 1.0);
    }
}

// ---- colours ----

void CKTWndHostVisualObject::SetColors(const CKTWndHostColors& colors)
{
    m_colors = colors;
    m_snapshot.Clear();
    SetDirty(TRUE, TRUE);
}

BOOL CKTWndHostVisualObject::SelectColorTheme(int index, BOOL redraw)
{
    if (index < 0 || index >= GetThemeCount()) return FALSE;
    if (index != m_nColorTheme) {
        // In edit mode the colours may have been altered, so they are stored in the theme being
        // left before the new one overwrites them. Selecting the current theme again skips this
        // and keeps them.
        if (IsContainerInEditMode() && m_nColorTheme >= 0 && m_nColorTheme < GetThemeCount())
            StoreCurrentColors(m_nColorTheme);
        ApplyThemeColors(index);
        m_nColorTheme = index;
    }
    if (redraw) Redraw();
    return TRUE;
}

int CKTWndHostVisualObject::AddColorTheme(int baseTheme)
{
    return AddThemeCopy(baseTheme);
}

BOOL CKTWndHostVisualObject::RemoveColorTheme(int index)
{
    return RemoveTheme(index) ? TRUE : FALSE;
}

void CKTWndHostVisualObject::UpdateColorTheme()
{
    if (m_nColorTheme >= 0 && m_nColorTheme < GetThemeCount()) StoreCurrentColors(m_nColorTheme);
}

void CKTWndHostVisualObject::SetColorThemeCount(int count)
{
    ResizeThemes(count);
}

// ---- accessibility: the hosted window answers ----

HRESULT CKTWndHostVisualObject::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr ? 1 : 0;
    return S_OK;
}

HRESULT CKTWndHostVisualObject::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    // Child id 0 means the object itself, so it yields no child; any other id gives the one hosted
    // window. The reference obtained passes to the caller, who releases it.
    if (child.vt != VT_I4 || child.lVal == 0 || m_pWnd == nullptr) return S_FALSE;
    IAccessible* accessible = WindowAccessible(m_pWnd->GetSafeHwnd());
    if (accessible == nullptr) return S_FALSE;
    *object = accessible;
    return S_OK;
}

HRESULT CKTWndHostVisualObject::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    IAccessible* accessible = m_pWnd != nullptr ? WindowAccessible(m_pWnd->GetSafeHwnd()) : nullptr;
    if (accessible == nullptr) {
        return KTAccessibleText("WndHostVisualObject", name);
    }
    VARIANT self{};
    // VT_I4 with the zeroed value is CHILDID_SELF: the window is asked about itself, whatever
    // child the caller named. The role and state queries do the same.
    self.vt = VT_I4;
    const HRESULT result = accessible->get_accName(self, name);
    accessible->Release();
    (void)child;
    return result;
}

HRESULT CKTWndHostVisualObject::get_accRole(VARIANT, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    IAccessible* accessible = m_pWnd != nullptr ? WindowAccessible(m_pWnd->GetSafeHwnd()) : nullptr;
    // Without a hosted window there is no role to report, and the caller's variant stays as it
    // was.
    if (accessible == nullptr) return S_FALSE;
    VARIANT self{};
    self.vt = VT_I4;
    const HRESULT result = accessible->get_accRole(self, role);
    accessible->Release();
    return result;
}

HRESULT CKTWndHostVisualObject::get_accState(VARIANT, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    IAccessible* accessible = m_pWnd != nullptr ? WindowAccessible(m_pWnd->GetSafeHwnd()) : nullptr;
    if (accessible == nullptr) return S_FALSE;
    VARIANT self{};
    self.vt = VT_I4;
    const HRESULT result = accessible->get_accState(self, state);
    accessible->Release();
    return result;
}
