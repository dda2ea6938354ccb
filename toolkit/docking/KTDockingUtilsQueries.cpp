/*
 * Answers questions about docking windows for callers that know them only as CWnd pointers. Each
 * window query finds out the real class at run time and then asks the object, giving false, 0 or
 * null when the window is of another kind. A few queries go to the current visual manager instead,
 * and others to a container or dock manager that the caller passes in. KTInstallDockingQueries
 * registers the one shared instance and has to run before callers can reach it.
 */
#include "toolkit/docking/KTDockingUtilsQueries.h"

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CMDIChildWnd.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDialogBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The runtime class check comes before the static cast, so null and windows that are not bars both
// give null. The bar queries below build on this.
CKTBaseControlBar* BarOf(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTBaseControlBar))
               ? static_cast<CKTBaseControlBar*>(window)
               : nullptr;
}

bool IsFrame(CWnd* window) { return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CFrameWnd)); }

CKTMiniFrameWnd* MiniFrameOf(CWnd* window) { return dynamic_cast<CKTMiniFrameWnd*>(window); }

}  // namespace

bool CKTDockingUtilsQueries::GetFrameDockManager(CWnd* window, CKTDockManager*& manager)
{
    // manager is written in either case, so after a false result it is null and not some earlier
    // value.
    manager = IsFrame(window) ? KTDocking::DockManagerOf(static_cast<CFrameWnd*>(window)) : nullptr;
    return manager != nullptr;
}

bool CKTDockingUtilsQueries::IsMainFrame(CWnd* window)
{
    // What counts is that the frame embeds a dock manager, not that it is the application's main
    // window.
    CKTDockManager* manager = nullptr;
    return GetFrameDockManager(window, manager);
}

bool CKTDockingUtilsQueries::IsBaseControlBar(CWnd* window) { return BarOf(window) != nullptr; }

bool CKTDockingUtilsQueries::IsControlBar(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTControlBar));
}

bool CKTDockingUtilsQueries::IsDockingControlBar(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar));
}

bool CKTDockingUtilsQueries::IsSlider(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTSlider));
}

DWORD CKTDockingUtilsQueries::GetDockSide(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    // 0 can also come from a bar that has no side at the moment, so it does not prove that the
    // window is no bar.
    return bar != nullptr ? bar->GetCurrentAlignment() : 0;
}

DWORD CKTDockingUtilsQueries::GetAllowedDockSides(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    return bar != nullptr ? bar->GetEnabledAlignment() : 0;
}

bool CKTDockingUtilsQueries::IsDockingPane(CWnd* window) { return IsDockingControlBar(window); }

bool CKTDockingUtilsQueries::AcceptsBar(CWnd* target, CWnd* bar)
{
    const CKTBaseControlBar* targetBar = BarOf(target);
    // Only the target is tested for null. When the second window is not a bar, CanAcceptBar
    // receives null.
    return targetBar != nullptr && targetBar->CanAcceptBar(BarOf(bar));
}

bool CKTDockingUtilsQueries::IsInTabs(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    return bar != nullptr && bar->IsTabbed();
}

DWORD CKTDockingUtilsQueries::GetBarStyle(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    return bar != nullptr ? bar->GetBarStyle() : 0;
}

void CKTDockingUtilsQueries::MoveBarWindow(CWnd* window, const CRect& rect, UINT flags)
{
    // The null insert-after window means the top of the z-order, so a caller that wants the order
    // kept must pass SWP_NOZORDER.
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), flags);
}

int CKTDockingUtilsQueries::GetCaptionHeight(CWnd* window)
{
    const CKTBaseControlBar* bar = BarOf(window);
    return bar != nullptr ? bar->GetCaptionHeight() : 0;
}

CWnd* CKTDockingUtilsQueries::GetDockSite(CKTDockManager* manager)
{
    return manager != nullptr ? manager->GetDockSite() : nullptr;
}

bool CKTDockingUtilsQueries::IsRibbonBar(CWnd* window)
{
    return dynamic_cast<CKTRibbonBar*>(window) != nullptr;
}

bool CKTDockingUtilsQueries::IsCalendarWithOpenPicker(CWnd* window)
{
    // The picker counts as open for as long as the calendar has a month picker object.
    const auto* calendar = dynamic_cast<CKTCalendar*>(window);
    return calendar != nullptr && calendar->GetMonthPicker() != nullptr;
}

bool CKTDockingUtilsQueries::IsToolkitCaptionDialog(CWnd* window)
{
    // Dialogs and property sheets are tested separately because each class keeps its own themed
    // frame. Windows of other classes have none.
    if (auto* dialog = dynamic_cast<CKTDialog*>(window)) return dialog->Impl().IsThemedFrameActive() != FALSE;
    if (auto* sheet = dynamic_cast<CKTPropertySheet*>(window)) return sheet->Impl().IsThemedFrameActive() != FALSE;
    return false;
}

bool CKTDockingUtilsQueries::IsMDIChildFrame(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CMDIChildWnd));
}

bool CKTDockingUtilsQueries::IsLookDwmCompositionUsed() { return CKTVisualManager::Current()->IsDwmCompositionUsed() != FALSE; }

int CKTDockingUtilsQueries::GetLookWindowCornerType(CWnd* window)
{
    return CKTVisualManager::Current()->GetWindowCornerType(window);
}

bool CKTDockingUtilsQueries::IsDialogBar(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTDialogBar));
}

bool CKTDockingUtilsQueries::GetLookGrayTextColor(COLORREF& color)
{
    // The current look supplies a colour in every case, so this answer is true throughout.
    color = CKTVisualManager::Current()->GetGrayTextColor();
    return true;
}

COLORREF CKTDockingUtilsQueries::GetLookSearchGlyphColor()
{
    // Only the 2012 look paints the glyph in its own edit colour.
    CKTVisualManager* look = CKTVisualManager::Current();
    // Looked up by name, so this code needs no reference to the class itself. The lookup gives
    // null when the program does not contain that look.
    const CRuntimeClass* look2012 = CRuntimeClass::FromName("CKTVisualManagerVS2012");
    // -1 tells the caller that the look has no glyph colour of its own. Looks derived from the
    // 2012 one pass the test too.
    if (look2012 == nullptr || !look->IsKindOf(look2012)) return static_cast<COLORREF>(-1);
    COLORREF text = 0, edit = 0;
    // The call fills both colours, but only the edit colour is wanted.
    look->GetEditColorsForward(text, edit);
    return edit;
}

bool CKTDockingUtilsQueries::GetMiniFrameInfo(CWnd* window, CKTDockManager*& own, CWnd*& owner)
{
    const CKTMiniFrameWnd* frame = MiniFrameOf(window);
    // Both results are set even when the window is no mini frame. A true result says only that it
    // is one, so either pointer may still be null.
    own = frame != nullptr ? frame->GetDockManager() : nullptr;
    owner = frame != nullptr ? frame->GetOwnerFrame() : nullptr;
    return frame != nullptr;
}

CWnd* CKTDockingUtilsQueries::GetMiniFrameOnlyBar(CWnd* window)
{
    const CKTMiniFrameWnd* frame = MiniFrameOf(window);
    // A frame with two panes gives null here, while GetMiniFrameHeldBar still returns the bar that
    // the frame names.
    return frame != nullptr && frame->GetControlBarCount() == 1 ? frame->GetControlBar() : nullptr;
}

CWnd* CKTDockingUtilsQueries::GetMiniFrameHeldBar(CWnd* window)
{
    const CKTMiniFrameWnd* frame = MiniFrameOf(window);
    return frame != nullptr ? frame->GetControlBar() : nullptr;
}

bool CKTDockingUtilsQueries::MiniFrameHoldsDockingPane(CWnd* window)
{
    // Judged by the one bar that GetControlBar names, not by every pane in a multi-pane frame.
    return IsDockingControlBar(GetMiniFrameHeldBar(window));
}

bool CKTDockingUtilsQueries::IsMultiMiniFrame(CWnd* window)
{
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CKTMultiMiniFrameWnd));
}

CWnd* CKTDockingUtilsQueries::GetFloatingFrame(CWnd* window)
{
    // The argument is the bar, not the frame. A window that is not a control bar gives null.
    auto* bar = dynamic_cast<CKTControlBar*>(window);
    return bar != nullptr ? bar->GetParentMiniFrame() : nullptr;
}

int CKTDockingUtilsQueries::GetLowerTabAreaHeight(CWnd* window)
{
    const auto* tabbed = dynamic_cast<CKTTabbedControlBar*>(window);
    if (tabbed == nullptr) return 0;
    CRect top, bottom;
    // Both strips are fetched but only the lower one is measured, so tabs along the top do not
    // count.
    tabbed->GetTabAreaRects(top, bottom);
    return bottom.Height();
}

CWnd* CKTDockingUtilsQueries::FindBarAtPoint(CKTBarContainerManager* container, CPoint point, int sensitivity,
                                             BOOL exact, BOOL& tabArea, BOOL& caption)
{
    // Cleared first, so that the flags are valid even without a container to search.
    tabArea = caption = FALSE;
    return container != nullptr ? container->ControlBarFromPoint(point, sensitivity, exact, tabArea, caption)
                                : nullptr;
}

void CKTDockingUtilsQueries::ComputeSplitRects(CKTBarContainerManager* container, const CRect& target,
                                               CRect& dragged, DWORD sides)
{
    // dragged is both input and result: its present rectangle goes into the calculation and is
    // then overwritten. Without a container it stays as it was.
    if (container != nullptr) dragged = container->CalcExpectedRect(target, dragged, sides);
}

bool CKTDockingUtilsQueries::GetSmartDockingMarker(CKTDockManager* manager, int& marker)
{
    // -1 stands whenever the result is false. A marker is reported only while smart docking has
    // started and its markers are on screen.
    marker = -1;
    const CKTSmartDockingManager* smart = manager != nullptr ? manager->GetSmartDockingManager() : nullptr;
    if (smart == nullptr || !smart->IsStarted() || !smart->AreMarkersShown()) return false;
    marker = smart->GetHighlightedMarker();
    return true;
}

void KTInstallDockingQueries()
{
    // Static, because the registered pointer is used long after this function returns. Calling it
    // again registers the same object.
    static CKTDockingUtilsQueries queries;
    KTSetDockingQueries(&queries);
}
