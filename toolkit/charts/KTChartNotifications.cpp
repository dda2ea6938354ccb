// What a chart tells the owner of its host window: drawing, layout, the
// 3-D scene, axis zooming and scrolling, and the mouse with its hit record.
#include "toolkit/charts/KTChartVisualObject.h"

#include "platform/user/Window.h"
#include "toolkit/charts/KTChartBaseEffect.h"
#include "toolkit/charts/KTChartDiagram3D.h"

namespace {

// The after-draw and 3-D messages carry only the low word of the id.
WPARAM LowId(UINT id)
{
    // An id of 0x12345 goes out as 0x2345, which leaves the high word free for the flags that
    // NotifyAfterDraw adds.
    return static_cast<WPARAM>(id & 0xFFFF);
}

}  // namespace

// Prefers the host's owner window and falls back to its parent. The result is null without a host
// window or when it has neither, and the callers then send nothing.
HWND CKTChartVisualObject::GetNotifyTarget() const
{
    const HWND host = GetOwnerHwnd();
    if (host == nullptr) return nullptr;
    const HWND owner = ::GetWindow(host, GW_OWNER);
    return owner != nullptr ? owner : ::GetParent(host);
}

BOOL CKTChartVisualObject::NotifyOwner(UINT message, int button, const CKTPoint& point, BOOL keepHitInfo)
{
    const HWND target = GetNotifyTarget();
    if (target == nullptr) return FALSE;
    // The hit test runs before the button and point are stored, so whatever it writes to the
    // record cannot replace them. With keepHitInfo the earlier hit stays and just these two fields
    // change.
    if (!keepHitInfo) HitTest(point, &m_hitInfo);
    m_hitInfo.m_nMouseButton = button;
    m_hitInfo.m_ptHit = point;
    // SendMessage returns after the receiver has handled the message, so passing the address of a
    // member works. A nonzero reply becomes TRUE.
    return ::SendMessage(target, message, GetID(), reinterpret_cast<LPARAM>(&m_hitInfo)) != 0;
}

LRESULT CKTChartVisualObject::OnAxisScrolled(const CKTChartAxis* axis)
{
    const HWND target = GetNotifyTarget();
    // The receiver's reply is handed back; 0 also stands for nobody to tell.
    return target == nullptr ? 0 : ::SendMessage(target, VIVI_ON_CHART_AXIS_SCROLLED, GetID(), reinterpret_cast<LPARAM>(axis));
}

LRESULT CKTChartVisualObject::OnAxisZoomed(const CKTChartAxis* axis)
{
    const HWND target = GetNotifyTarget();
    return target == nullptr ? 0 : ::SendMessage(target, VIVI_ON_CHART_AXIS_ZOOMED, GetID(), reinterpret_cast<LPARAM>(axis));
}

LRESULT CKTChartVisualObject::OnAfterBegin3DDraw(CKTGraphicsManager* gm)
{
    const HWND target = GetNotifyTarget();
    if (target == nullptr) return 0;
    return ::SendMessage(target, VIVI_ON_CHART_AFTER_BEGIN_3DDRAW, LowId(GetID()), reinterpret_cast<LPARAM>(gm));
}

LRESULT CKTChartVisualObject::OnBeforeEnd3DDraw(CKTGraphicsManager* gm)
{
    const HWND target = GetNotifyTarget();
    if (target == nullptr) return 0;
    return ::SendMessage(target, VIVI_ON_CHART_BEFORE_END_3DDRAW, LowId(GetID()), reinterpret_cast<LPARAM>(gm));
}

void CKTChartVisualObject::NotifyAfterDraw(CKTGraphicsManager* gm, DWORD remainingFlags)
{
    const HWND target = GetNotifyTarget();
    if (target == nullptr) return;
    // The id fills the low word and the remaining flags the high word: id 0x12 with flags 3 gives
    // 0x00030012.
    const WPARAM wParam = LowId(GetID()) | (static_cast<WPARAM>(remainingFlags & 0xFFFF) << 16);
    ::SendMessage(target, VIVI_ON_CHART_AFTER_DRAW, wParam, reinterpret_cast<LPARAM>(gm));
}

void CKTChartVisualObject::OnAfterRecalcLayout()
{
    // The effects follow the new geometry before the owner hears of it.
    if (m_bIsDirty && m_pLayoutGM != nullptr) {
        // GetNext returns the current effect and moves position on, so the loop header has no step
        // of its own.
        for (POSITION position = m_lstChartEffects.GetHeadPosition(); position != nullptr;)
            m_lstChartEffects.GetNext(position)->OnCalcScreenPoints(m_pLayoutGM);
    }
    // Cleared even when there was no layout graphics manager and the effects were passed over.
    m_bIsDirty = 0;
    const HWND target = GetNotifyTarget();
    if (target != nullptr) ::SendMessage(target, VIVI_ON_CHART_AFTER_RECALC_LAYOUT, GetID(), 0);
}
