// The date-time control on a headless desktop: a parent window that counts
// the control's WM_COMMAND notifications, the wall clock fixed on the
// virtual clock (Friday 15 March 2024 14:05:09 UTC unless a test moves it),
// a time zone, and the two user locales the tests run under: the default
// English (United States) tables and a German one (day-month-year with ".",
// 24 hours, German month names).
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/CWinThread.h"
#include "platform/afxwin/CWnd.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"

namespace datetimetest {

enum class Locale { kEnglish, kGerman };

// Sets the user locale's tables (the English ones are the platform's own).
void UseLocale(Locale locale);

// Local date and time from its parts (status invalid when they make no date).
COleDateTime Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Sets the virtual wall clock to a UTC instant.
void SetWallClockUtc(int year, int month, int day, int hour, int minute, int second);

// A parent that reflects owner drawing to its children and records the
// WM_COMMAND notifications and system commands it receives.
class SpyParent : public CWnd {
public:
    std::vector<HWND> commands;  // lParam of each WM_COMMAND
    // Runs when WM_APP arrives: a test posts it before a modal loop starts
    // and acts from inside the loop.
    std::function<void()> onApp;
    int systemCommands = 0;  // WM_SYSCOMMAND and WM_CLOSE, both kept from closing the stage

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class Stage {
public:
    explicit Stage(int dpi = 96, Locale locale = Locale::kEnglish, const char* zone = "UTC0");
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    int Scaled(int value) const { return ::MulDiv(value, m_dpi, 96); }
    // Creates the control (or the one given, which the stage then owns) at
    // (10, 10).
    CKTDateTimeCtrl& Create(CKTDateTimeCtrl* control = nullptr, DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                            int width = 200, int height = 24);
    CKTDateTimeCtrl& Control() { return *m_control; }
    SpyParent& Parent() { return m_parent; }
    int Notifications() const { return static_cast<int>(m_parent.commands.size()); }
    void ClearNotifications() { m_parent.commands.clear(); }

    // Focuses the control, presses keys and pumps.
    void Keys(const std::vector<BYTE>& keys);
    // The centre of a part, of the drop button, in screen coordinates.
    POINT PartPoint(int index) const;
    POINT DropButtonPoint() const;
    // What the control shows, printed.
    std::unique_ptr<marlevo::testkit::PixelCanvas> Picture();

private:
    std::unique_ptr<CWinThread> m_thread;  // the thread object modal loops run on, when none exists
    marlevo::testkit::ScopedTimeZone m_zone;
    std::unique_ptr<marlevo::testkit::HeadlessDesktop> m_desktop;
    int m_dpi;
    SpyParent m_parent;
    std::unique_ptr<CKTDateTimeCtrl> m_owned;
    CKTDateTimeCtrl* m_control = nullptr;
};

// The golden folder's picture compared with a tolerance of 2 levels a
// channel in text (fills exact).
::testing::AssertionResult MatchesGolden(const marlevo::testkit::PixelCanvas& canvas, const std::string& name);

}  // namespace datetimetest
