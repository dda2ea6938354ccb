/*
 * Wraps a month calendar in a popup-menu bar, keeps it stretched over the client area and passes
 * chosen days on as commands. The constructors, Create and CreateControl store the style and the
 * control flag first, because OnCreate reads them while it builds the calendar window. OnSize then
 * fits the calendar to the bar, while CalcSize works the other way and derives the bar's size from
 * the calendar's layout. A chosen day goes through OnDateSelected either to the menu button that
 * opened the pop-up or, as WM_COMMAND, to CommandTarget, which also receives selection notices and
 * status prompts.
 */
#include "toolkit/planner/calendar/KTCalendarBar.h"

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/mfc/Archive.h"
#include "toolkit/planner/calendar/KTCalendarMessages.h"
#include "toolkit/toolbars/KTCalendarMenuButton.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_SERIAL(CKTCalendarBar, CKTPopupMenuBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CKTCalendarBar, CKTPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

namespace {

constexpr int kBarTodayRowExtra = 10;
constexpr UINT kNoCommand = static_cast<UINT>(-1);

}  // namespace

void RegisterCalendarRuntimeClasses()
{
    // Each class is looked up by name first, so calling this again does not register it twice.
    if (CRuntimeClass::FromName("CKTCalendar") == nullptr) CRuntimeClass::Register(RUNTIME_CLASS(CKTCalendar));
    if (CRuntimeClass::FromName("CKTCalendarBar") == nullptr) CRuntimeClass::Register(RUNTIME_CLASS(CKTCalendarBar));
}

CKTCalendarBar::CKTCalendarBar() { CommonInit(); }

CKTCalendarBar::CKTCalendarBar(const COleDateTime& date, UINT command) : m_nCommand(command), m_bNotifySelection(FALSE)
{
    m_wndCalendar.SetDate(date);
    CommonInit();
}

CKTCalendarBar::CKTCalendarBar(CKTCalendarBar& source, UINT command, BOOL multiple) : m_nCommand(command)
{
    m_wndCalendar.SetDate(source.m_wndCalendar.GetDate());
    CommonInit();
    // Must follow CommonInit, which resets the style to 27. Bit 4 is not part of 27, so multiple
    // gives 31 and single stays 27.
    m_dwCalendarStyle = multiple ? (m_dwCalendarStyle | kMultipleSelection) : (m_dwCalendarStyle & ~kMultipleSelection);
}

// Shared by the constructors; it leaves m_nCommand and m_bNotifySelection alone, so the values
// from their initializers survive.
void CKTCalendarBar::CommonInit()
{
    SetLocked(TRUE);
    m_iButtonCapture = -1;
    m_dwCalendarStyle = kDefaultStyle;
    m_bCreatedAsControl = FALSE;
    CKTToolBar::SetShowTooltips(TRUE);
}

// ---- creation ----

BOOL CKTCalendarBar::Create(CWnd* parent, DWORD style, UINT id, BOOL multiple)
{
    // Stored before the window exists, since OnCreate hands this style to the calendar.
    m_dwCalendarStyle = multiple ? (m_dwCalendarStyle | kMultipleSelection) : (m_dwCalendarStyle & ~kMultipleSelection);
    return CreateToolBar(parent, style, id);
}

BOOL CKTCalendarBar::CreateControl(CWnd* parent, const CRect& rect, UINT id, BOOL multiple, DWORD style)
{
    // Both flags are set ahead of Create: OnCreate reads m_bCreatedAsControl to decide whether the
    // calendar gets WS_BORDER.
    m_wndCalendar.m_bControlMode = TRUE;
    m_bCreatedAsControl = TRUE;
    if (!Create(parent, style | CBRS_ALIGN_TOP, id, multiple)) return FALSE;
    SetBarStyle(GetBarStyle() & ~(CBRS_BORDER_ANY | CBRS_GRIPPER));
    MoveWindow(rect, TRUE);
    SetOwner(parent);
    m_nCommand = id;
    m_bRouteToFrame = FALSE;
    return TRUE;
}

int CKTCalendarBar::OnCreate(LPCREATESTRUCT create)
{
    if (CKTPopupMenuBar::OnCreate(create) == -1) return -1;
    ModifyStyle(0, WS_CLIPCHILDREN);  // the bar's fill never covers the calendar
    ApplyStyleToCalendar();
    const DWORD style = WS_CHILD | WS_VISIBLE | (m_bCreatedAsControl ? WS_BORDER : 0);
    // Starts with an empty rectangle; OnSize gives the calendar its real size. Returning -1 makes
    // the creation of the whole bar fail.
    if (!m_wndCalendar.Create(style, CRect(0, 0, 0, 0), this, kCalendarId)) return -1;
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

void CKTCalendarBar::OnSize(UINT type, int cx, int cy)
{
    CKTToolBar::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the bar is still being created, before the calendar has a window.
    if (m_wndCalendar.GetSafeHwnd() != nullptr) {
        m_wndCalendar.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CKTCalendarBar::OnDestroy() { CKTPopupMenuBar::OnDestroy(); }

// Goes straight to the default window procedure, passing over the base class's own handling.
int CKTCalendarBar::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }

// ---- style ----

void CKTCalendarBar::ApplyStyleToCalendar()
{
    m_wndCalendar.SetMultipleSelection((m_dwCalendarStyle & kMultipleSelection) != 0, -1, FALSE);
    m_wndCalendar.ShowWeekNumbers((m_dwCalendarStyle & kWeekNumbers) != 0);
}

void CKTCalendarBar::SetStyle(DWORD style, DWORD mask)
{
    // Bits outside mask keep their value: from 27, style 0 with mask 2 gives 25, which turns off
    // week numbers and nothing else.
    m_dwCalendarStyle = (style & mask) | (m_dwCalendarStyle & ~mask);
    if ((m_dwCalendarStyle & kMultipleSelection) == 0) m_wndCalendar.ClearSelection(TRUE, TRUE);
    ApplyStyleToCalendar();
    m_wndCalendar.RecalcLayout(TRUE);
}

// ---- size ----

CSize CKTCalendarBar::CalcSize()
{
    // A zero width means the months have not been measured yet.
    if (m_wndCalendar.GetMonthSize().cx == 0) m_wndCalendar.RecalcLayout(FALSE);
    const KTCalendarMetrics& metrics = m_wndCalendar.GetMetrics();
    int todayRow = 0;
    CKTButton& today = m_wndCalendar.GetTodayButton();
    if (m_wndCalendar.IsTodayButtonShown() && today.GetSafeHwnd() != nullptr) {
        CRect button;
        today.GetClientRect(button);
        todayRow = button.Height() + kBarTodayRowExtra;
    }
    const CSize month = m_wndCalendar.GetMonthSize();
    // With a 150 x 140 month, outer margins of 4 and a Today button 20 high, the result is 158 x
    // 178: 140 + 8 + (20 + 10).
    return CSize(month.cx + 2 * metrics.outerMarginH, month.cy + 2 * metrics.outerMarginV + todayRow);
}

// ---- commands and notifications ----

CWnd* CKTCalendarBar::CommandTarget() const { return GetOwner() != nullptr ? GetOwner() : GetParent(); }

void CKTCalendarBar::NotifySelChanged()
{
    if (!m_bNotifySelection) return;
    CWnd* target = CommandTarget();
    if (target == nullptr) return;
    target->SendMessage(VIVI_CALENDAR_ON_SELCHANGED, GetDlgCtrlID(), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// A button found through the parent pop-up takes the date and runs its own m_nID, and m_nCommand
// is not used. Without such a button, m_nCommand selects the buttons to update and is what the
// target receives.
BOOL CKTCalendarBar::OnDateSelected(const COleDateTime& date)
{
    auto* popup = dynamic_cast<CKTPopupMenu*>(GetParent());
    auto* button = popup != nullptr ? dynamic_cast<CKTCalendarMenuButton*>(popup->GetParentButton()) : nullptr;
    if (button != nullptr) {
        button->SetDate(date, TRUE);
        ExecuteCommand(button->m_nID, button);
        return TRUE;
    }
    CObList buttons;
    CKTToolBar::FindButtonsByCommand(m_nCommand, buttons);
    for (POSITION position = buttons.GetHeadPosition(); position != nullptr;) {
        if (auto* calendarButton = dynamic_cast<CKTCalendarMenuButton*>(buttons.GetNext(position))) {
            calendarButton->SetDate(date, FALSE);
        }
    }
    // The date is stored under the command before WM_COMMAND goes out, so a handler that looks it
    // up there finds the new day.
    CKTCalendarMenuButton::SetDateByCmdID(m_nCommand, date);
    if (CWnd* target = CommandTarget()) target->SendMessage(WM_COMMAND, m_nCommand, 0);
    return TRUE;
}

void CKTCalendarBar::ShowCommandMessage(UINT) { ShowCommandPrompt(); }

void CKTCalendarBar::ShowCommandPrompt()
{
    CWnd* target = CommandTarget();
    if (target == nullptr) return;
    target->SendMessage(WM_SETMESSAGESTRING, m_nCommand == kNoCommand ? AFX_IDS_IDLEMESSAGE : m_nCommand, 0);
}

// ---- archive ----

void CKTCalendarBar::Serialize(CArchive& archive)
{
    CKTPopupMenuBar::Serialize(archive);
    if (archive.IsStoring()) {
        // Load must read these two LONGs in the same order. The id -1 survives the trip through
        // LONG and back to UINT.
        archive << static_cast<LONG>(m_bNotifySelection) << static_cast<LONG>(m_nCommand);
        return;
    }
    LONG notify = 0;
    LONG command = 0;
    archive >> notify >> command;  // a short archive throws before anything changes
    m_bNotifySelection = notify;
    m_nCommand = static_cast<UINT>(command);
    m_wndCalendar.RecalcLayout(TRUE);
}
