// What the settings make of the main window's creation: the backup pinger
// and the daily log file.
#include "MainFrameFixture.h"

#include "app/Pinger.h"
#include "core/AppSettings.h"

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

}  // namespace
}  // namespace frametest
