/*
 * Passes each operation of the control window straight to the one visual object it holds, and
 * answers with a neutral value (FALSE, 0, an empty rectangle) while there is none. SetVisualObject
 * stores the object, and InitVisualObject attaches it by making this window its owner, at once if
 * the window exists and otherwise when it is called later. From then on input, drawing and state
 * go through m_pObject with no copy kept here. Whether the object dies with the control depends on
 * the flag given along with it.
 */
#include "toolkit/visualctrl/KTVisualCtrl.h"

#include "toolkit/core/KTBrush.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTVisualHelpers.h"

IMPLEMENT_DYNCREATE(CKTVisualCtrl, CKTBaseVisualCtrl)

CKTVisualCtrl::CKTVisualCtrl() = default;

CKTVisualCtrl::~CKTVisualCtrl()
{
    // The object is detached first, since with the flag off it outlives this window and must not
    // keep a pointer to it. Deleting a null object does nothing, so the next line needs no check.
    if (m_pObject != nullptr) m_pObject->SetOwnerWnd(nullptr);
    if (m_bAutoDestroy) delete m_pObject;
}

// Replaces the object shown. The previous one is detached and, if the control owned it, deleted,
// so pointers to it end here. Passing the object already held skips both steps and changes just
// the ownership flag. Null leaves the control empty.
void CKTVisualCtrl::SetVisualObject(CKTBaseVisualObject* object, BOOL autoDestroy)
{
    if (m_pObject != nullptr && m_pObject != object) {
        m_pObject->SetOwnerWnd(nullptr);
        if (m_bAutoDestroy) delete m_pObject;
    }
    m_pObject = object;
    m_bAutoDestroy = autoDestroy;
    // Without a window there is nothing to attach to yet, so the object is just stored.
    if (m_pObject != nullptr && GetSafeHwnd() != nullptr) InitVisualObject();
}

CKTBaseAccessibleObject* CKTVisualCtrl::GetVisualObject()
{
    return m_pObject;
}

void CKTVisualCtrl::InitVisualObject()
{
    if (m_pObject != nullptr) m_pObject->SetOwnerWnd(this, FALSE);
}

void CKTVisualCtrl::EnableVisualObject(BOOL enable)
{
    if (m_pObject != nullptr) m_pObject->SetEnabled(enable);
}

// The object keeps the DPI it was laid out for, so that the next change
// scales from there.
void CKTVisualCtrl::OnDpiChanged(UINT dpi)
{
    // The object must still report its old DPI while it scales, because objects such as
    // CKTWndHostVisualObject derive their factor from it. For 96 to 144 it scales by 1.5 and 144
    // is recorded afterwards; a second call with 144 returns here, so nothing is scaled twice.
    if (m_pObject == nullptr || m_pObject->GetDPI() == static_cast<int>(dpi)) return;
    m_pObject->OnDpiChanged(dpi);
    m_pObject->SetDPI(static_cast<int>(dpi));
}

CKTRect CKTVisualCtrl::GetRect()
{
    return m_pObject != nullptr ? m_pObject->GetRect() : CKTRect();
}

void CKTVisualCtrl::SetRect(const CKTRect& rect, BOOL redraw)
{
    if (m_pObject != nullptr) m_pObject->SetRect(rect, redraw);
}

BOOL CKTVisualCtrl::IsDirty()
{
    return m_pObject != nullptr && m_pObject->IsDirty();
}

// Marks the object without asking it to redraw; repainting is left to the caller.
void CKTVisualCtrl::SetDirty(BOOL dirty)
{
    if (m_pObject != nullptr) m_pObject->SetDirty(dirty, FALSE);
}

void CKTVisualCtrl::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip)
{
    if (m_pObject != nullptr) m_pObject->OnDraw(gm, clip, CKTBaseVisualObject::kDrawAll);
}

BOOL CKTVisualCtrl::CopyToClipboard()
{
    // The picture is rendered through the control's graphics manager, so without one there is no
    // copy. A white brush goes along as background.
    if (m_pObject == nullptr || GetGraphicsManager() == nullptr) return FALSE;
    return KTVisualPictureToClipboard(
        m_pObject->CopyToBitmap(GetGraphicsManager(), CKTBrush(CKTColor::FromColorRef(RGB(255, 255, 255)))));
}

BOOL CKTVisualCtrl::ExportToFile(const CString& path)
{
    // The file name is checked before anything is rendered, so an unsuitable path costs no drawing
    // and returns FALSE.
    if (m_pObject == nullptr || GetGraphicsManager() == nullptr || !KTVisualIsPictureFile(path)) return FALSE;
    return KTVisualPictureToFile(
        m_pObject->CopyToBitmap(GetGraphicsManager(), CKTBrush(CKTColor::FromColorRef(RGB(255, 255, 255)))), path);
}

// The point is not tested against the object's rectangle here, so the object also gets presses
// outside it and has to do its own hit testing.
BOOL CKTVisualCtrl::OnMouseDown(int button, const CKTPoint& point)
{
    return m_pObject != nullptr && m_pObject->OnMouseDown(button, point);
}

void CKTVisualCtrl::OnMouseUp(int button, const CKTPoint& point)
{
    if (m_pObject != nullptr) m_pObject->OnMouseUp(button, point);
}

BOOL CKTVisualCtrl::OnMouseDblClick(int button, const CKTPoint& point)
{
    return m_pObject != nullptr && m_pObject->OnMouseDblClick(button, point);
}

void CKTVisualCtrl::OnMouseMove(const CKTPoint& point)
{
    if (m_pObject != nullptr) m_pObject->OnMouseMove(point);
}

void CKTVisualCtrl::OnNcMouseMove(const CKTPoint& screen)
{
    if (m_pObject != nullptr) m_pObject->OnNcMouseMove(screen);
}

void CKTVisualCtrl::OnMouseLeave()
{
    if (m_pObject != nullptr) m_pObject->OnMouseLeave();
}

BOOL CKTVisualCtrl::OnMouseWheel(const CKTPoint& point, short delta)
{
    return m_pObject != nullptr && m_pObject->OnMouseWheel(point, delta);
}

void CKTVisualCtrl::OnCancelMode()
{
    if (m_pObject != nullptr) m_pObject->OnCancelMode();
}

BOOL CKTVisualCtrl::OnSetMouseCursor(const CKTPoint& point)
{
    return m_pObject != nullptr && m_pObject->SetCursorForHit(point);
}

UINT CKTVisualCtrl::GetClickAndHoldID()
{
    return m_pObject != nullptr ? m_pObject->GetClickAndHoldID() : 0;
}

CKTRect CKTVisualCtrl::GetClickAndHoldRect()
{
    return m_pObject != nullptr ? m_pObject->GetClickAndHoldRect() : CKTRect();
}

void CKTVisualCtrl::OnClickAndHoldEvent(UINT id, const CKTPoint& point)
{
    if (m_pObject != nullptr) m_pObject->OnClickAndHoldEvent(id, point);
}

BOOL CKTVisualCtrl::OnKeyboardDown(UINT key, UINT repeat, UINT flags)
{
    return m_pObject != nullptr && m_pObject->OnKeyboardDown(key, repeat, flags);
}

BOOL CKTVisualCtrl::OnKeyboardUp(UINT key, UINT repeat, UINT flags)
{
    return m_pObject != nullptr && m_pObject->OnKeyboardUp(key, repeat, flags);
}

BOOL CKTVisualCtrl::OnGestureEventZoom(const CKTPoint& centre, double factor)
{
    return m_pObject != nullptr && m_pObject->OnGestureEventZoom(centre, factor);
}

// Without an object overPan stays as the caller set it.
BOOL CKTVisualCtrl::OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan)
{
    return m_pObject != nullptr && m_pObject->OnGestureEventPan(from, to, overPan);
}

BOOL CKTVisualCtrl::OnGestureEventRotate(const CKTPoint& centre, double angle)
{
    return m_pObject != nullptr && m_pObject->OnGestureEventRotate(centre, angle);
}

BOOL CKTVisualCtrl::OnGestureEventTwoFingerTap(const CKTPoint& point)
{
    return m_pObject != nullptr && m_pObject->OnGestureEventTwoFingerTap(point);
}

BOOL CKTVisualCtrl::OnGestureEventPressAndTap(const CKTPoint& point, long delta)
{
    return m_pObject != nullptr && m_pObject->OnGestureEventPressAndTap(point, delta);
}

BOOL CKTVisualCtrl::GetGestureConfig(CKTGestureConfig& config)
{
    return m_pObject != nullptr && m_pObject->GetGestureConfig(config);
}

BOOL CKTVisualCtrl::GetToolTip(const CKTPoint& point, CString& tip, CString& description)
{
    return m_pObject != nullptr && m_pObject->GetToolTip(point, tip, description);
}

COLORREF CKTVisualCtrl::GetToolTipColor(const CKTPoint& point, int kind)
{
    // All bits set is no RGB value, as a COLORREF colour has a zero high byte, so it can't be
    // mistaken for a real tip colour.
    return m_pObject != nullptr ? m_pObject->GetToolTipColor(point, kind) : static_cast<COLORREF>(-1);
}

void CKTVisualCtrl::OnSettingChange(UINT flags, LPCTSTR section)
{
    if (m_pObject != nullptr) m_pObject->OnSettingChange(flags, section);
}

void CKTVisualCtrl::OnChangeVisualManager()
{
    if (m_pObject != nullptr) m_pObject->OnChangeVisualManager();
}
