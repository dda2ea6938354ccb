// The program's screen-saver and power time-outs and the X server's own
// screen saver: while all three are 0 the server's saver stays off for the
// program's connection; written back, the server blanks again.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <windows.h>

#include "XvfbServer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/SystemProfile.h"
#include "platform/x11/X11Display.h"

using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;
using marlevo::testkit::HeadlessDesktop;

namespace {

constexpr int kServerSaverSeconds = 1;  // the shortest time-out the server takes
// Half a second more than the server's time-out of 1000 ms, so a saver that was still active would
// have blanked by then.
constexpr unsigned long kIdleBeyondTimeOutMs = 1500;
constexpr int kRoundsForTheServer = 400;  // of 10 ms each: the server's own timer runs in real time

struct SaverState {
    // Stays -1 when the query fails, which equals none of the three states, so a failed query
    // cannot pass as off or on.
    int state = -1;  // ScreenSaverOff, ScreenSaverOn or ScreenSaverDisabled
    unsigned long idleMs = 0;
};

SaverState QuerySaver(Display* x)
{
    SaverState result;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (XScreenSaverQueryInfo(x, DefaultRootWindow(x), info)) {
        result.state = info->state;
        result.idleMs = info->idle;
    }
    XFree(info);
    return result;
}

// Gives all three time-outs the same value, in seconds. The tests flush the display afterwards,
// before they read its status.
void SetTimeOuts(UINT seconds)
{
    for (UINT action : {SPI_SETLOWPOWERTIMEOUT, SPI_SETPOWEROFFTIMEOUT, SPI_SETSCREENSAVETIMEOUT})
        ASSERT_TRUE(SystemParametersInfoA(action, seconds, nullptr, 0));
}

class X11ScreenSaver : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_server.problem().empty())
            GTEST_SKIP() << m_server.problem();
        int events = 0, errors = 0;
        if (!XScreenSaverQueryExtension(m_server.display(), &events, &errors))
            GTEST_SKIP() << "the server has no screen-saver extension";
        // Set over the test's own connection before the program connects, so the short time-out is
        // the server's own setting. The 0 is the interval and turns periodic changes of the
        // saver's picture off.
        XSetScreenSaver(m_server.display(), kServerSaverSeconds, 0, DontPreferBlanking, AllowExposures);
        XSync(m_server.display(), False);
        ASSERT_TRUE(marlevo::x11::StartX11Display(m_server.name().c_str()));
    }
    // Also runs after a skipped SetUp and after the test that has already stopped the display
    // itself.
    void TearDown() override { marlevo::x11::StopX11Display(); }

    XvfbServer m_server;
    HeadlessDesktop m_desktop{320, 240};
};

TEST_F(X11ScreenSaver, TimeOutsOfZeroKeepTheServersSaverOffUntilTheyAreWrittenBack)
{
    Display* x = m_server.display();
    EXPECT_FALSE(marlevo::x11::GetX11Status().screenSaverSuspended) << "the profile's own time-outs are not 0";

    SetTimeOuts(0);
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    EXPECT_TRUE(marlevo::x11::GetX11Status().screenSaverSuspended);
    // The idle time has to pass the time-out first; before that, a saver that is off would prove
    // nothing.
    ASSERT_TRUE(PumpUntil([&] { return QuerySaver(x).idleMs >= kIdleBeyondTimeOutMs; }, kRoundsForTheServer));
    EXPECT_EQ(QuerySaver(x).state, ScreenSaverOff) << "idle past the server's time-out, and still not blanked";

    SetTimeOuts(600);
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    EXPECT_FALSE(marlevo::x11::GetX11Status().screenSaverSuspended);
    EXPECT_TRUE(PumpUntil([&] { return QuerySaver(x).state == ScreenSaverOn; }, kRoundsForTheServer))
        << "the values written back let the server blank again";
}

TEST_F(X11ScreenSaver, OneTimeOutLeftLetsTheServerBlank)
{
    SetTimeOuts(0);
    // Two time-outs stay 0 and one is 1800 seconds. The suspension needs all three at 0, so this
    // one value is enough to lift it.
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETPOWEROFFTIMEOUT, 1800, nullptr, 0));
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    EXPECT_FALSE(marlevo::x11::GetX11Status().screenSaverSuspended) << "power-off still wanted after 30 minutes";
    EXPECT_TRUE(PumpUntil([&] { return QuerySaver(m_server.display()).state == ScreenSaverOn; }, kRoundsForTheServer));
}

TEST_F(X11ScreenSaver, StoppingTheDisplayLiftsTheSuspension)
{
    // This is the test's own connection, so the saver can still be queried after the program's
    // display has stopped.
    Display* x = m_server.display();
    SetTimeOuts(0);
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    ASSERT_TRUE(marlevo::x11::GetX11Status().screenSaverSuspended);
    marlevo::x11::StopX11Display();
    EXPECT_TRUE(PumpUntil([&] { return QuerySaver(x).state == ScreenSaverOn; }, kRoundsForTheServer))
        << "without the program's connection nothing holds the server's saver off";
}

}  // namespace
