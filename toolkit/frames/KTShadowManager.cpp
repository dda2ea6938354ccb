/*
 * Keeps four side windows around a target window and the renderer whose image they share. Create
 * stores the settings, builds the image through Repaint and then makes the sides; they become
 * visible only when UpdateShadows places them. After that the manager's owner calls UpdateShadows
 * to follow the target, while Enable and ShowOrHide switch the sides on and off. The sides call
 * back into the manager for the thickness, the alpha and the renderer, so the manager has to
 * outlive them.
 */
#include "toolkit/frames/KTShadowManager.h"

#include <algorithm>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxdlg/CPropertySheet.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/KTShadowSideWnd.h"
#include "toolkit/graphics/KTShadowRenderer.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr double kShadowFactor1 = 2.0;
constexpr double kShadowFactor2 = 0.65;
constexpr UINT kShadowPlaceFlags = SWP_NOACTIVATE | SWP_NOOWNERZORDER;
constexpr UINT kShadowHideFlags =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOOWNERZORDER;

bool ShadowTargetLives(const CWnd* window)
{
    return window != nullptr && ::IsWindow(window->GetSafeHwnd());
}

bool RibbonDrawsCaption(const CKTRibbonBar* ribbon)
{
    return ribbon != nullptr && ribbon->IsReplaceFrameCaption();
}

// A frame whose caption the ribbon or the look draws counts its caption
// in the border the shadow takes.
bool DrawsOwnCaption(CWnd* target)
{
    // A toolkit frame counts if either its ribbon or its custom look draws the caption; an MDI
    // frame is asked for its ribbon only.
    if (CKTFrameWnd* frame = CKTFrameWnd::FromWindow(target))
        return RibbonDrawsCaption(frame->GetRibbonBar()) || frame->Impl().IsCustomLookActive();
    if (target->IsKindOf(RUNTIME_CLASS(CKTMDIFrameWnd)))
        return RibbonDrawsCaption(static_cast<CKTMDIFrameWnd*>(target)->GetRibbonBar());
    return false;
}

bool IsDialogShadowTarget(CWnd* target)
{
    return target->IsKindOf(RUNTIME_CLASS(CDialog)) || target->IsKindOf(RUNTIME_CLASS(CPropertySheet));
}

}  // namespace

CKTShadowManager::CKTShadowManager(CWnd* target, BOOL resizable)
    : m_pTarget(target), m_bResizable(resizable), m_renderer(std::make_unique<CKTShadowRenderer>())
{
}

CKTShadowManager::~CKTShadowManager()
{
    // The windows are destroyed while their C++ objects still exist, because destroying a window
    // sends it messages. The IsWindow test covers a side whose window already went with its owner,
    // the target. The renderer goes last since the sides draw through it.
    for (auto& side : m_sides) {
        if (side && ::IsWindow(side->GetSafeHwnd())) side->DestroyWindow();
        side.reset();
    }
    m_renderer.reset();
}

BOOL CKTShadowManager::Create(CSize size, int minimumPercent, int maximumPercent, double factor1, double factor2)
{
    // One value alone is not enough: 8 by 0 is stored as 0 by 0, which makes GetShadowSize derive
    // the thickness from the target.
    m_explicitSize = size.cx > 0 && size.cy > 0 ? size : CSize(0, 0);
    m_nMinimumPercent = std::clamp(minimumPercent, 0, 100);
    // The cast turns a negative maximum into a huge unsigned number, so -5 becomes 100 and not 0,
    // unlike the minimum, which is clamped to the nearer end.
    m_nMaximumPercent = static_cast<unsigned>(maximumPercent) <= 100u ? maximumPercent : 100;
    m_dFactor1 = factor1 == 0.0 ? kShadowFactor1 : factor1;
    m_dFactor2 = factor2 == 0.0 ? kShadowFactor2 : factor2;
    // On a first Create no side exists yet, so this only builds the renderer's image; each side
    // draws its own bitmap once it gets a size.
    Repaint();
    BOOL created = TRUE;
    for (int side = 0; side < static_cast<int>(m_sides.size()); ++side) {
        auto window = std::make_unique<CKTShadowSideWnd>(*this, side);
        if (!window->CreateSide()) {
            created = FALSE;
            // Sides made before the failure stay in the array and the rest stay null, which is why
            // the loops over the sides test each pointer.
            break;
        }
        m_sides[static_cast<size_t>(side)] = std::move(window);
    }
    m_bEnabled = TRUE;
    m_nAlpha = 255;
    return created;
}

void CKTShadowManager::Repaint(COLORREF colour)
{
    m_clrRequested = colour;
    if (colour == static_cast<COLORREF>(-1)) colour = CKTVisualManager::Current()->GetFrameShadowColor(TRUE);
    const CSize size = GetShadowSize();
    // The depth is twice the larger thickness: a size of 8 by 6 gives 16.
    // CKTShadowSideWnd::RebuildBitmap relies on this factor when it extends its rectangle.
    m_renderer->BuildShadow(2 * std::max(size.cx, size.cy), colour, m_nMinimumPercent, m_nMaximumPercent, FALSE,
                            m_dFactor1, m_dFactor2);
    m_renderer->SetSideFlags(CKTControlRenderer::kAllSides);
    for (auto& side : m_sides) {
        if (!side || !::IsWindow(side->GetSafeHwnd())) continue;
        side->RebuildBitmap();
        // A hidden side only refreshes its bitmap here; the image is pushed when the side is shown
        // again and gets its position message.
        if (side->IsWindowVisible()) side->UpdateLayered(TRUE);
    }
}

CSize CKTShadowManager::GetShadowSize() const
{
    if (m_explicitSize.cx != 0 || m_explicitSize.cy != 0) return m_explicitSize;
    if (!ShadowTargetLives(m_pTarget)) return CSize(0, 0);
    DWORD style = m_pTarget->GetStyle();
    // Adding WS_CAPTION to the local copy of the style changes the border calculation only, not
    // the window itself.
    if (DrawsOwnCaption(m_pTarget)) style |= WS_CAPTION;
    return globalUtils.CalcFrameBorderForStyle(style, globalUtils.GetWindowDpi(m_pTarget->GetSafeHwnd()));
}

CKTShadowSideWnd* CKTShadowManager::GetSide(int side) const
{
    return side >= 0 && side < static_cast<int>(m_sides.size()) ? m_sides[static_cast<size_t>(side)].get() : nullptr;
}

void CKTShadowManager::UpdateShadows()
{
    if (!ShadowTargetLives(m_pTarget) || !m_bEnabled) return;
    // ShowOrHide(FALSE) never calls back into this method, so the two cannot recurse endlessly.
    if (m_pTarget->IsZoomed() || m_pTarget->IsIconic() || !m_pTarget->IsWindowVisible()) {
        ShowOrHide(FALSE);
        return;
    }
    CRect target;
    m_pTarget->GetWindowRect(target);
    const CSize size = GetShadowSize();
    BOOL shownNow = FALSE;
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(m_sides.size()));
    for (auto& side : m_sides) {
        if (!side || !::IsWindow(side->GetSafeHwnd())) continue;
        const CRect rect = side->PlaceAround(target, size);
        UINT flags = kShadowPlaceFlags;
        if (!side->IsWindowVisible()) {
            flags |= SWP_SHOWWINDOW;
            shownNow = TRUE;
        }
        // The target's handle as the insert-after window puts the side directly behind the target.
        // Batching moves the sides together, so they don't trail one after another during a drag.
        if (batch != nullptr)
            batch = ::DeferWindowPos(batch, side->GetSafeHwnd(), m_pTarget->GetSafeHwnd(), rect.left, rect.top,
                                     rect.Width(), rect.Height(), flags);
        // Without a batch the side is placed by a call of its own, with the same rectangle and
        // flags.
        if (batch == nullptr)
            side->SetWindowPos(m_pTarget, rect.left, rect.top, rect.Width(), rect.Height(), flags);
    }
    if (batch != nullptr) ::EndDeferWindowPos(batch);
    // Only a pass that turned at least one side from hidden to visible raises and activates a
    // dialog or property sheet; doing it on each move would keep taking the foreground.
    if (shownNow && IsDialogShadowTarget(m_pTarget)) {
        m_pTarget->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        m_pTarget->SetForegroundWindow();
        m_pTarget->SetActiveWindow();
    }
}

void CKTShadowManager::ShowOrHide(BOOL show)
{
    if (show) {
        UpdateShadows();
        return;
    }
    for (auto& side : m_sides) {
        // The hide flags leave place and size alone, so the zeros passed here are ignored.
        if (side && ::IsWindow(side->GetSafeHwnd()) && side->IsWindowVisible())
            side->SetWindowPos(nullptr, 0, 0, 0, 0, kShadowHideFlags);
    }
}

void CKTShadowManager::Enable(BOOL on)
{
    // Both values are reduced to true or false first, so 1 and 2 count as the same state and cause
    // no second update.
    if ((on != FALSE) == (m_bEnabled != FALSE)) return;
    // The flag is set before ShowOrHide because UpdateShadows returns at once while it is off.
    m_bEnabled = on;
    ShowOrHide(on);
}
