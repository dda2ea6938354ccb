// What the settings make of the main window's creation: the backup pinger
// and the daily log file.
#include "MainFrameFixture.h"

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "platform/base/SystemProfile.h"

namespace frametest {
namespace {

using SettingsTest = MainFrameFixture;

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
        EXPECT_FALSE(Frame().Pinger().IsRunning());
        m_frame.reset();
    }
}

TEST_F(SettingsTest, TheDailyLogFileLiesInTheOutputFolderOnlyWhenSavingToDisk)
{
    for (const int save : {0, 1}) {
        SCOPED_TRACE(save);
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
    const TimeOuts earlier{600, 900, 1200};
    ::SystemParametersInfoA(SPI_SETLOWPOWERTIMEOUT, earlier.lowPower, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETPOWEROFFTIMEOUT, earlier.powerOff, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, earlier.screenSave, nullptr, 0);
    for (const int disable : {1, 0}) {
        SCOPED_TRACE(disable);
        AppSettings().m_disableScreenSaverAndPowerManagment = disable;
        MakeFrame();
        EXPECT_EQ(SystemTimeOuts(), disable == 1 ? TimeOuts{} : earlier);
        m_frame.reset();
        EXPECT_EQ(SystemTimeOuts(), earlier) << "the earlier values after the window";
    }
    AppSettings().m_disableScreenSaverAndPowerManagment = 1;
    ResetSystemProfile();
}

}  // namespace
}  // namespace frametest
