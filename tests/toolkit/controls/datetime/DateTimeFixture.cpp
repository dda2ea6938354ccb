/*
 * Gives date and time control tests a repeatable world: a headless desktop, a fixed UTC clock, a
 * chosen locale and a parent window that records the commands it receives. A Stage sets these up
 * in its constructor, then Create puts one control on the parent, Keys and the point methods help
 * drive it, and Picture captures it for MatchesGolden. Create must come before the methods that
 * use the control. The destructor takes everything down again, because the locale overrides and
 * the toolkit's global data are shared by the whole process.
 */
#include "DateTimeFixture.h"

#include <cstdlib>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/Locale.h"
#include "platform/base/VirtualClock.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "tests/toolkit/DateTimeProfiles.h"

namespace datetimetest {

namespace {

// Indexed from 0 for January. The names are UTF-8, where C3 A4 is the a with umlaut.
const char* const kGermanMonths[] = {"Januar", "Februar", "M\xC3\xA4rz",  "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const char* const kGermanShortMonths[] = {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun",
                                          "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};

}  // namespace

void UseLocale(Locale locale)
{
    // English is simply the state without overrides, so clearing comes first and nothing is left
    // from a locale used before.
    ResetLocaleOverrides();
    if (locale == Locale::kEnglish) return;
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, ".");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, ":");
    // "1" means day-month-year order here, and a 24-hour clock in the next line; the AM and PM
    // marks are therefore empty.
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITIME, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, "dd.MM.yyyy");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S1159, "");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S2359, "");
    // The month constants are consecutive, so LOCALE_SMONTHNAME1 + 2 is March.
    for (DWORD month = 0; month < 12; ++month) {
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + month, kGermanMonths[month]);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVMONTHNAME1 + month, kGermanShortMonths[month]);
    }
}

COleDateTime Local(int year, int month, int day, int hour, int minute, int second)
{
    COleDateTime date;
    date.SetDateTime(year, month, day, hour, minute, second);
    return date;
}

void SetWallClockUtc(int year, int month, int day, int hour, int minute, int second)
{
    SetVirtualUtcTime(year, month, day, hour, minute, second);
}

LRESULT SpyParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A non-zero lParam is the handle of the control that sent the command; menus and accelerators
    // send 0. The message still goes on to the base class.
    if (message == WM_COMMAND && lParam != 0) commands.push_back(reinterpret_cast<HWND>(lParam));
    if (message == WM_APP && onApp) {
        // The hook is taken out before it runs, so it runs once and may set a new one from inside.
        const std::function<void()> hook = std::move(onApp);
        onApp = nullptr;
        hook();
        return 0;
    }
    if (message == WM_SYSCOMMAND || message == WM_CLOSE) {
        ++systemCommands;  // the stage stays open
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

Stage::Stage(int dpi, Locale locale, const char* zone)
    : m_thread(AfxGetThread() == nullptr ? std::make_unique<CWinThread>() : nullptr),
      m_zone(zone),
      m_desktop(std::make_unique<marlevo::testkit::HeadlessDesktop>(800, 600, dpi)), m_dpi(dpi)
{
    // Clock and locale are in place before the global data is rebuilt, and both before the first
    // window exists.
    SetWallClockUtc(2024, 3, 15, 14, 5, 9);
    UseLocale(locale);
    KTRebuildGlobalDataForTest();
    const CRect rect(0, 0, Scaled(320), Scaled(240));
    EXPECT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                  WS_POPUP | WS_VISIBLE | WS_SYSMENU | WS_CLIPCHILDREN, rect, nullptr, 0));
}

Stage::~Stage()
{
    // The control's window goes before its object, and the parent after both. The desktop is
    // dropped only when no stage window is left.
    if (m_control != nullptr && m_control->GetSafeHwnd() != nullptr) m_control->DestroyWindow();
    m_owned.reset();
    m_parent.DestroyWindow();
    marlevo::user::ResetInputState();
    m_desktop.reset();
    ResetLocaleOverrides();
    KTRebuildGlobalDataForTest();
}

// Takes ownership of the control passed in, or makes a plain one for null. An earlier control is
// deleted, so references to it end here.
CKTDateTimeCtrl& Stage::Create(CKTDateTimeCtrl* control, DWORD style, int width, int height)
{
    if (control == nullptr) control = new CKTDateTimeCtrl;
    m_owned.reset(control);
    m_control = control;
    EXPECT_TRUE(control->Create("", style, CRect(CPoint(Scaled(10), Scaled(10)), CSize(Scaled(width), Scaled(height))),
                                &m_parent, 5));
    marlevo::testkit::PumpAppUntilIdle();
    // Commands sent while the control was being created must not count in the test.
    m_parent.commands.clear();
    return *control;
}

void Stage::Keys(const std::vector<BYTE>& keys)
{
    // Focus is set only when it is elsewhere, so a second call continues where the first left the
    // control.
    if (::GetFocus() != m_control->GetSafeHwnd()) m_control->SetFocus();
    for (const BYTE key : keys) {
        marlevo::testkit::PressKey(key);
        marlevo::testkit::PumpAppUntilIdle();
    }
}

POINT Stage::PartPoint(int index) const
{
    CPoint point = m_control->GetPartRect(index).CenterPoint();
    m_control->ClientToScreen(&point);
    return point;
}

POINT Stage::DropButtonPoint() const
{
    CPoint point = m_control->GetDropButtonRect().CenterPoint();
    m_control->ClientToScreen(&point);
    return point;
}

std::unique_ptr<marlevo::testkit::PixelCanvas> Stage::Picture()
{
    // Lets pending input and painting finish, so the picture shows the settled state.
    marlevo::testkit::PumpAppUntilIdle();
    CRect rect;
    m_control->GetWindowRect(rect);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(rect.Width(), -rect.Height());
    ::PrintWindow(m_control->GetSafeHwnd(), canvas->dc(), PW_RENDERFULLCONTENT);
    return canvas;
}

::testing::AssertionResult MatchesGolden(const marlevo::testkit::PixelCanvas& canvas, const std::string& name)
{
    const std::string path =
        std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/controls/datetime/golden/" + name + ".png";
    // Only the variable's presence counts: even set to 0 it selects the first value.
    return marlevo::testkit::CanvasMatchesGolden(canvas, path, std::getenv("MARLEVO_UPDATE_GOLDEN") ? 0 : 2, name);
}

}  // namespace datetimetest
