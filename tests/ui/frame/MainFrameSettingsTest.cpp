// What the settings make of the main window's creation: the backup pinger,
// the daily log file, the time-outs and the multicast mirror.
#include "MainFrameFixture.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "platform/base/SystemProfile.h"

namespace frametest {
namespace {

using SettingsTest = MainFrameFixture;

// The calling thread inside a network namespace of its own, with only the
// loopback device up and the multicast range routed to it, for as long as the
// object lives; the namespace is removed afterwards.
class OwnNetworkNamespace {
public:
    // Each step needs the one before it, and a failure returns early; the members then tell the
    // destructor how much there is to undo. The process id in the name keeps test programs running
    // side by side apart: process 4711 uses "mlvf4711".
    OwnNetworkNamespace() : m_name("mlvf" + std::to_string(::getpid()))
    {
        if (!Run("ip netns add " + m_name))
            return;
        // Set before the device and the route are tried, so the namespace is removed even when one
        // of those fails.
        m_made = true;
        // A new namespace has its loopback device down and no route for multicast.
        if (!Run("ip -n " + m_name + " link set lo up") || !Run("ip -n " + m_name + " route add 224.0.0.0/4 dev lo"))
            return;
        // Opened before the switch, since afterwards this path would name the new namespace and
        // the way back would be lost. It is the thread's own entry because setns moves only the
        // calling thread.
        m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int inside = ::open(("/var/run/netns/" + m_name).c_str(), O_RDONLY | O_CLOEXEC);
        m_entered = m_home >= 0 && inside >= 0 && ::setns(inside, CLONE_NEWNET) == 0;
        // The descriptor is needed only for the switch; the thread stays in the namespace without
        // it.
        if (inside >= 0)
            ::close(inside);
    }
    // Undoes the steps in reverse: the thread goes home while m_home is still open, then the
    // descriptor is closed, and the name is deleted last.
    ~OwnNetworkNamespace()
    {
        if (m_entered)
            ::setns(m_home, CLONE_NEWNET);
        if (m_home >= 0)
            ::close(m_home);
        if (m_made)
            Run("ip netns del " + m_name);
    }
    // A copy would close the same descriptor and delete the same namespace a second time.
    OwnNetworkNamespace(const OwnNetworkNamespace&) = delete;
    OwnNetworkNamespace& operator=(const OwnNetworkNamespace&) = delete;
    bool Entered() const { return m_entered; }

private:
    // Zero means the shell ran the command and it succeeded. The output is dropped, so a machine
    // without the rights shows just the skip message.
    static bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

    std::string m_name;
    bool m_made = false;
    bool m_entered = false;
    // -1 stands for no descriptor, which is also what a failed open returns, so one test in the
    // destructor covers both.
    int m_home = -1;
};

// The mirror joins its multicast group, so this runs in a namespace of its own.
TEST_F(SettingsTest, TheMirrorOpensWithTheWindowOnlyWhenEnabled)
{
    // Entered before any frame is made: a socket belongs to the namespace its thread was in when
    // creating it.
    OwnNetworkNamespace network;
    if (!network.Entered())
        GTEST_SKIP() << "cannot create network namespaces here (needs root and iproute2); mirror not tested";
    for (const int enabled : {0, 1}) {
        SCOPED_TRACE(std::string("MulticastEnabled ") + std::to_string(enabled));
        AppSettings().m_multicastEnabled = enabled;
        MakeFrame();
        EXPECT_EQ(App().MirrorSender().IsEnabled(), enabled != 0);
        Frame().SendMessage(WM_CLOSE);
        m_frame.reset();
        // The sender belongs to the application and outlives the frame, so it is closed
        // separately.
        App().MirrorSender().Close();
    }
    AppSettings().m_multicastEnabled = 0;
}

// The list counts by its length: "a" is too short to start the pinger, "h1;h2" is enough, and with
// pinging off even that list starts nothing.
TEST_F(SettingsTest, ThePingerStartsOnlyWithPingingOnAndALongEnoughHostList)
{
    struct Case {
        int usePing;
        const char* hosts;
        bool running;
    };
    for (const Case& c : {Case{1, "", false}, Case{1, "a", false}, Case{1, "h1;h2", true}, Case{0, "h1;h2", false}}) {
        SCOPED_TRACE(std::string("BackupUsePING ") + std::to_string(c.usePing) + " hosts \"" + c.hosts + "\"");
        AppSettings().m_backupUsePING = c.usePing;
        AppSettings().m_backupPingHosts = c.hosts;
        MakeFrame();
        EXPECT_EQ(Frame().Pinger().IsRunning(), c.running);
        Frame().SendMessage(WM_CLOSE);
        // Asked before the frame is released, because the pinger is reached through it; the close
        // message alone must have stopped it.
        EXPECT_FALSE(Frame().Pinger().IsRunning());
        m_frame.reset();
    }
}

TEST_F(SettingsTest, TheDailyLogFileLiesInTheOutputFolderOnlyWhenSavingToDisk)
{
    for (const int save : {0, 1}) {
        SCOPED_TRACE(save);
        // Set before MakeFrame, as the window takes the setting at its creation; hence a new frame
        // for each value.
        AppSettings().m_saveToDisk = save;
        MakeFrame();
        const std::string path = Frame().LogFilePath();
        if (save == 0) {
            EXPECT_TRUE(path.empty()) << path;
        } else {
            EXPECT_NE(path.find("_log.txt"), std::string::npos) << path;
        }
        m_frame.reset();
    }
}

// The zero defaults make TimeOuts{} the very value expected while the time-outs are switched off.
struct TimeOuts {
    UINT lowPower = 0;
    UINT powerOff = 0;
    UINT screenSave = 0;
    bool operator==(const TimeOuts&) const = default;
};

TimeOuts SystemTimeOuts()
{
    TimeOuts now;
    ::SystemParametersInfoA(SPI_GETLOWPOWERTIMEOUT, 0, &now.lowPower, 0);
    ::SystemParametersInfoA(SPI_GETPOWEROFFTIMEOUT, 0, &now.powerOff, 0);
    ::SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &now.screenSave, 0);
    return now;
}

TEST_F(SettingsTest, TheTimeOutsAreZeroWhileTheWindowLivesWhenAskedAndComeBackAfter)
{
    // Three different values, none of them zero, so a mixed-up or forgotten time-out shows.
    const TimeOuts earlier{600, 900, 1200};
    ::SystemParametersInfoA(SPI_SETLOWPOWERTIMEOUT, earlier.lowPower, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETPOWEROFFTIMEOUT, earlier.powerOff, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, earlier.screenSave, nullptr, 0);
    for (const int disable : {1, 0}) {
        SCOPED_TRACE(disable);
        AppSettings().m_disableScreenSaverAndPowerManagment = disable;
        MakeFrame();
        EXPECT_EQ(SystemTimeOuts(), disable == 1 ? TimeOuts{} : earlier);
        // No close message is sent here; releasing the frame has to be enough to bring the earlier
        // values back.
        m_frame.reset();
        EXPECT_EQ(SystemTimeOuts(), earlier) << "the earlier values after the window";
    }
    AppSettings().m_disableScreenSaverAndPowerManagment = 1;
    ResetSystemProfile();
}

}  // namespace
}  // namespace frametest
