// A resizable dialog: the control layout that moves and sizes the children
// with the owner, its records from the template's layout resource, the size
// grip, and the minimum size kept across DPI changes.
#include <afx.h>

#include <algorithm>

#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/dialog/KTControlKinds.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr char kLayoutResourceType[] = "AFX_DIALOG_LAYOUT";
constexpr DWORD kLayoutRecordSize = 8;  // four words per child
constexpr int kMostPercent = 100;

// Reads a little-endian word byte by byte, so the offset need not be aligned. The caller must make
// sure that offset + 1 lies within the data.
int WordAt(const BYTE* data, DWORD offset) { return data[offset] | (data[offset + 1] << 8); }

// Words are unsigned, so only the upper end needs a limit: the bytes 2C 01 read as 300 and become
// 100.
int Percent(const BYTE* data, DWORD offset) { return std::min(WordAt(data, offset), kMostPercent); }

// Each coordinate times the ratio, rounded half up.
CSize ScaleSize(CSize size, double ratio) { return CSize(int(size.cx * ratio + 0.5), int(size.cy * ratio + 0.5)); }

}  // namespace

// Replaces the dialog's layout. The old one goes first in every case, along with its anchors, so a
// refused class or a failed creation leaves the dialog without a layout. The two flags change only
// on success.
void CKTDlgImpl::EnableLayout(BOOL enable, CRuntimeClass* layoutClass, BOOL sizeGrip, BOOL fromResource)
{
    delete m_pLayout;
    m_pLayout = nullptr;
    if (!enable) return;
    if (layoutClass == nullptr) layoutClass = KTGetDefaultLayoutClass();
    if (layoutClass == nullptr || !layoutClass->IsDerivedFrom(RUNTIME_CLASS(CKTStaticLayout))) return;
    CObject* made = layoutClass->CreateObject();
    m_pLayout = dynamic_cast<CKTControlsLayout*>(made);
    if (m_pLayout == nullptr) {
        // An object of the wrong type has no other owner yet and is freed here; if creation
        // returned null, the delete does nothing.
        delete made;
        return;
    }
    m_bLayoutFromResource = fromResource;
    m_bSizeGrip = sizeGrip;
}

// Runs the layout for the current client size. The order matters: the scroller goes to its origin,
// the layout moves the children, the scroller is updated, and only then are the tip rectangles
// taken from the controls' new positions.
void CKTDlgImpl::AdjustLayout()
{
    if (!IsOwnerAlive()) return;
    if (m_pLayout == nullptr) {
        m_scroller.Update();
        return;
    }
    BOOL gripMoved = FALSE;
    if (m_bSizeGrip) {
        // The grip's old corner is repainted as well as the new one, or a copy of it would remain
        // inside the dialog when the window grows.
        if (!m_rectSizeGrip.IsRectEmpty()) m_owner.InvalidateRect(m_rectSizeGrip, TRUE);
        CRect client;
        m_owner.GetClientRect(client);
        const HWND window = m_owner.GetSafeHwnd();
        // The grip fills the bottom right corner, as wide as a vertical scroll bar and as high as
        // a horizontal one. With both at 17 pixels, a client area of 400 by 300 gives (383, 283,
        // 400, 300).
        const CRect grip(client.right - globalUtils.GetSystemMetricsForWindow(window, SM_CXVSCROLL),
                         client.bottom - globalUtils.GetSystemMetricsForWindow(window, SM_CYHSCROLL), client.right,
                         client.bottom);
        gripMoved = grip != m_rectSizeGrip;
        m_rectSizeGrip = grip;
        m_owner.InvalidateRect(m_rectSizeGrip, TRUE);
    } else if (!m_rectSizeGrip.IsRectEmpty()) {
        // The grip has been switched off since the last call; an empty rectangle is what makes
        // DrawSizeGrip draw nothing.
        m_rectSizeGrip.SetRectEmpty();
        gripMoved = TRUE;
    }
    // The layout places the children as they lie unscrolled.
    m_scroller.ScrollToOrigin();
    m_pLayout->AdjustLayout();
    m_scroller.Update();
    const BOOL tipsMoved = UpdateInfoTipRects(TRUE);
    // Paints the invalidated places at once instead of waiting for the next WM_PAINT from the
    // queue.
    if (gripMoved || tipsMoved) m_owner.UpdateWindow();
}

void CKTDlgImpl::DrawSizeGrip(CDC* dc)
{
    if (dc == nullptr || m_rectSizeGrip.IsRectEmpty()) return;
    if (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast) dc->SetBkMode(TRANSPARENT);
    CKTVisualManager::Current()->DrawDialogSizeGrip(dc, &m_owner, m_rectSizeGrip);
}

// Finds the layout stored under the same name as the dialog template and hands its bytes to
// LoadLayoutFromBytes. EnableLayout must have run first with fromResource set, and the layout must
// be a CKTStaticLayout, the kind that takes anchors.
BOOL CKTDlgImpl::LoadLayoutResource(LPCSTR templateName)
{
    if (!m_bLayoutFromResource || !IsOwnerAlive() || templateName == nullptr) return FALSE;
    if (dynamic_cast<CKTStaticLayout*>(m_pLayout) == nullptr) return FALSE;
    const HINSTANCE module = AfxGetResourceHandle();
    const HRSRC found = ::FindResourceA(module, templateName, kLayoutResourceType);
    if (found == nullptr) return FALSE;
    const HGLOBAL loaded = ::LoadResource(module, found);
    // The locked pointer refers to the module's own memory: it needs no release and stays valid
    // while the module is loaded.
    const auto* bytes = static_cast<const BYTE*>(loaded != nullptr ? ::LockResource(loaded) : nullptr);
    if (bytes == nullptr) return FALSE;
    return LoadLayoutFromBytes(bytes, ::SizeofResource(module, found));
}

// The data is a version word followed by one record of four words per child: move x, move y, size
// x, size y, in percent. Records are matched to children purely by their order in the window list,
// so a child inserted or reordered before this call would shift the records after it. Returns TRUE
// if at least one anchor was added.
BOOL CKTDlgImpl::LoadLayoutFromBytes(const BYTE* data, DWORD size)
{
    auto* layout = dynamic_cast<CKTStaticLayout*>(m_pLayout);
    if (layout == nullptr || data == nullptr || !IsOwnerAlive()) return FALSE;
    if (size < 2 || WordAt(data, 0) != 0) return FALSE;  // only version 0 is known
    BOOL anchored = FALSE;
    DWORD offset = 2;
    // Stops when either children or whole records run out. With 20 bytes, records at offsets 2 and
    // 10 fit, while one at 18 would end at 26 and is not read.
    for (HWND child = ::GetWindow(m_owner.GetSafeHwnd(), GW_CHILD);
         child != nullptr && offset + kLayoutRecordSize <= size; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int moveX = Percent(data, offset), moveY = Percent(data, offset + 2);
        const int sizeX = Percent(data, offset + 4), sizeY = Percent(data, offset + 6);
        // Advanced before the test below, so that an all-zero record still uses up its child and
        // the following ones stay in step.
        offset += kLayoutRecordSize;
        if (moveX == 0 && moveY == 0 && sizeX == 0 && sizeY == 0) continue;
        // The percentages decide the directions: a record of 100, 0, 0, 50 gives a horizontal move
        // and a vertical resize.
        const int moveType = moveX != 0 && moveY != 0 ? CKTStaticLayout::kBoth
                             : moveX != 0             ? CKTStaticLayout::kHorizontal
                             : moveY != 0             ? CKTStaticLayout::kVertical
                                                      : CKTStaticLayout::kNone;
        const int sizeType = (sizeX != 0 ? CKTStaticLayout::kHorizontal : 0) | (sizeY != 0 ? CKTStaticLayout::kVertical : 0);
        if (layout->AddAnchor(child, moveType, sizeType, moveX, moveY, sizeX, sizeY)) anchored = TRUE;
    }
    return anchored;
}

// Turns the minimum size from pixels into a form independent of the DPI, which GetMinTrackSize
// turns back. Stored base units mark the conversion as done, so a later call does not apply it
// twice. The layout is told to begin adding items in any case, even when the conversion is
// skipped.
void CKTDlgImpl::ComputeMinTrackSize()
{
    if (m_pLayout != nullptr) m_pLayout->BeginAddingItems();
    if (!IsOwnerAlive() || !globalData.IsPerMonitorDpiAware() || m_sizeDialogBaseUnits.cx != 0) return;
    CSize units(0, 0);
    if (!CKTStaticLayout::GetWindowFontCharSize(m_owner.GetSafeHwnd(), units) || units.cx <= 0 || units.cy <= 0) {
        const int dpi = globalUtils.GetWindowDpi(m_owner.GetSafeHwnd());
        // Without font measurements the size is brought to 96 DPI instead: 600 by 450 at 144 DPI
        // becomes 400 by 300. The base units stay zero, which tells GetMinTrackSize to scale by
        // DPI too.
        if (dpi != 0 && dpi != 96) m_sizeMinTrack = ScaleSize(m_sizeMinTrack, 96.0 / dpi);
        return;
    }
    m_sizeDialogBaseUnits = units;
    m_sizeMinTrack = CKTStaticLayout::PixelsToDialogUnitsSize(m_sizeMinTrack, units);
}

// Gives the minimum size in pixels, by whichever route ComputeMinTrackSize took: dialog units if
// base units are stored, otherwise the DPI ratio, where 400 by 300 at 120 DPI gives 500 by 375.
// Without per-monitor awareness the size was never converted and is returned as it is.
CSize CKTDlgImpl::GetMinTrackSize() const
{
    if (!globalData.IsPerMonitorDpiAware()) return m_sizeMinTrack;
    if (m_sizeDialogBaseUnits.cx > 0 && m_sizeDialogBaseUnits.cy > 0)
        return CKTStaticLayout::DialogUnitsToPixelsSize(m_sizeMinTrack, m_sizeDialogBaseUnits);
    const int dpi = IsOwnerAlive() ? globalUtils.GetWindowDpi(m_owner.GetSafeHwnd()) : 0;
    if (dpi == 0 || dpi == 96) return m_sizeMinTrack;
    return ScaleSize(m_sizeMinTrack, dpi / 96.0);
}

// ---------------------------------------------------------------- content larger than the window

int CKTDlgImpl::s_nScrollingWindows = 0;

// A content size of (0, 0) asks for the controls to be measured.
void CKTDlgImpl::EnableContentScroll(CSize content)
{
    const HWND window = m_owner.GetSafeHwnd();
    if (window == nullptr) return;
    if (content == CSize(0, 0)) content = CKTContentScroller::MeasureContent(window, CSize(0, 0));
    // Tested before Attach, so that calling this again for a window already scrolling changes its
    // content size without counting it twice.
    if (!m_scroller.IsAttached()) ++s_nScrollingWindows;
    m_scroller.Attach(window, content);
}

// Shrinks a dialog larger than its monitor's work area and lets its content scroll. One with a
// layout is left alone, as are child windows. With a work area of 1280 by 720 at the origin, a
// 1000 by 900 dialog at (100, 50) is cut to 1000 by 720 and then moved up to top 0.
BOOL CKTDlgImpl::FitOntoWorkArea()
{
    const HWND window = m_owner.GetSafeHwnd();
    if (window == nullptr || !m_bFitOntoWorkArea || m_pLayout != nullptr || (m_owner.GetStyle() & WS_CHILD) != 0)
        return FALSE;
    CRect rect;
    m_owner.GetWindowRect(rect);
    const CRect work = CKTGlobalUtils::GetWorkAreaOfWindow(window);
    // Only the sizes are compared: a dialog that would fit but lies partly outside is not moved.
    if (work.IsRectEmpty() || (rect.Width() <= work.Width() && rect.Height() <= work.Height())) return FALSE;
    // What the controls need is measured while the window still has its full size.
    const CSize content = CKTContentScroller::MeasureContent(window, CSize(0, 0));
    const CRect fitted(rect.TopLeft(), CSize(std::min(rect.Width(), work.Width()), std::min(rect.Height(), work.Height())));
    const CRect inside = CKTGlobalUtils::PullRectInside(fitted, work);
    m_owner.SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    EnableContentScroll(content);
    return TRUE;
}

// Returns true when the message is dealt with and result is set. A follow request is turned into
// show requests, sent to the windows from the focus's parent outwards; each is handled before the
// next is sent, so an outer window sees the focus where the inner one has scrolled it.
bool CKTDlgImpl::HandleContentScrollMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == VIVI_SCROLLONCHANGEFOCUS && wParam == kFollowFocus) {
        // Every scrolling window between the focus and this one shows it.
        const HWND focus = ::GetFocus();
        const HWND owner = m_owner.GetSafeHwnd();
        if (focus != nullptr && (focus == owner || ::IsChild(owner, focus)))
            for (HWND at = ::GetParent(focus); at != nullptr; at = at == owner ? nullptr : ::GetParent(at))
                ::SendMessageA(at, VIVI_SCROLLONCHANGEFOCUS, kShowFocus, reinterpret_cast<LPARAM>(focus));
        result = 0;
        return true;
    }
    if (message == VIVI_SCROLLONCHANGEFOCUS && wParam == kShowFocus) {
        // A window that does not scroll leaves the request unhandled, and the sender's loop simply
        // goes on to the next parent.
        if (!m_scroller.IsAttached()) return false;
        m_scroller.ScrollIntoView(reinterpret_cast<HWND>(lParam));
        result = 0;
        return true;
    }
    return m_scroller.HandleMessage(message, wParam, lParam, result);
}
