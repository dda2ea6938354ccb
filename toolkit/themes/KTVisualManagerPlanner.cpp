// The base look's planner drawing options, markers, all-day fills and the
// state the planner views tell it before they paint.
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// DrawPlannerTimeLine compares this with m_nPlannerViewType; it is the single view type that gets
// its time line edge on the right instead of the bottom.
constexpr int kScheduleViewType = 5;
constexpr int kWeekBarType = 1;

}  // namespace

DWORD CKTVisualManager::GetPlannerDrawFlags() { return 0; }

int CKTVisualManager::GetPlannerThemeLevel() { return 0; }

// The set high byte is something RGB() never produces, so a caller can tell this value from real
// black, which is 0.
COLORREF CKTVisualManager::GetPlannerTimeTextColor(CWnd*, BOOL, BOOL, DWORD) { return 0xFF000000u; }

void CKTVisualManager::DrawPlannerTimeLine(CDC* dc, CWnd*, CRect rect)
{
    if (dc == nullptr) return;
    dc->FillSolidRect(rect, globalData.clrHilite);
    // The dark edge goes on after the fill, which would otherwise cover it. Right and bottom are
    // exclusive, so right - 1 and bottom - 1 are the last column and row inside the rectangle.
    if (m_nPlannerViewType == kScheduleViewType) {
        dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), globalData.clrBtnDkShadow);
    } else {
        dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, globalData.clrBtnDkShadow);
    }
}

void CKTVisualManager::FillPlannerAllDayArea(CDC* dc, CWnd*, CRect rect)
{
    if (dc != nullptr) dc->FillSolidRect(rect, globalData.clrBtnShadow);
}

// An unselected cell is left untouched, so whatever was painted beneath it stays visible.
void CKTVisualManager::FillPlannerAllDayCell(CDC* dc, CWnd*, CRect rect, BOOL, BOOL selected)
{
    if (dc != nullptr && selected) dc->FillRect(rect, &globalData.brWindow);
}

int CKTVisualManager::GetPlannerCaptionExtraHeight() { return 0; }

int CKTVisualManager::GetPlannerWeekBarType() { return kWeekBarType; }

BOOL CKTVisualManager::IsPlannerCaptionPerRow() { return FALSE; }

// The base look paints no cell differently; the looks that do read the options.
void CKTVisualManager::SetPlannerCellState(BOOL today, BOOL selected)
{
    m_bPlannerTodayFill = selected;
    m_bPlannerTodayFrame = today;
}

// Days and cells share the same two flags, so the latest call of either setter decides what is
// stored.
void CKTVisualManager::SetPlannerDayState(BOOL today, BOOL selected) { SetPlannerCellState(today, selected); }

// Stored inverted: a nonzero dayCaption clears the plain flag.
void CKTVisualManager::SetPlannerCaptionMode(BOOL dayCaption) { m_bPlannerPlainCaptions = !dayCaption; }

void CKTVisualManager::SetPlannerResourceCaptionMode(BOOL resourceCaption)
{
    m_bPlannerResourceCaption = resourceCaption;
}

COLORREF CKTVisualManager::FillPlannerCaption(CDC*, CWnd*, CRect, BOOL, BOOL, BOOL, BOOL) { return 0; }

// Gives the caller's own colour back, so the base look changes nothing here.
COLORREF CKTVisualManager::GetPlannerDarkColor(CWnd*, BOOL, DWORD, COLORREF defaultColor) { return defaultColor; }

COLORREF CKTVisualManager::GetPlannerAccentColor() { return 0; }
