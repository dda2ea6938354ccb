/*
 * Checks how stored options become the text, ticks and list positions of two preference pages, and
 * how edited pages are written back. A test loads settings in a fresh temporary folder, builds a
 * page with a Show function, edits its fields and hands it to the matching Store function. It then
 * compares the settings and, for the application page, the returned list of problems, which has
 * one entry per refused field. A refused field leaves its old option in place while the others are
 * still stored.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AppSettings.h"
#include "core/PreferencesModel.h"
#include "tests/core/TempFolder.h"

namespace preferences_model_test {

namespace {

class PreferencesModel : public testing::Test {
protected:
    // The folder starts out empty, so Load finds no settings file and the options take their
    // defaults. Tests below rely on these, such as port 1234 and an input-lost time of 4.
    PreferencesModel() : m_settings(m_folder.Folder()) { m_settings.Load(); }

    // Must be declared before m_settings, whose constructor takes this folder's name. Destruction
    // runs in reverse, so the folder is removed after the settings object is gone.
    TempFolder m_folder;
    CAppSettings m_settings;
};

TEST_F(PreferencesModel, ShowingAndStoringUnchangedPagesChangesNoOption)
{
    // The day count of -3 below is one that would be refused if typed. Already stored, it has to
    // pass through the page unharmed and without a problem being reported.
    m_settings.m_showPidsInHeximal = 1;
    m_settings.m_multicastInterface = 1;
    m_settings.m_multicastPort = 5004;
    m_settings.m_configPassword = "bcd";
    m_settings.m_useConfigPassword = 1;
    m_settings.m_clearLogFilesAfterDays = -3;
    m_settings.m_televisionStandard = 1;
    m_settings.m_backupUsePING = 1;
    m_settings.m_backupPingHosts = "127.0.0.2;127.0.0.3";
    // Saving first puts the file in the form Save writes, so the later comparison of bytes shows
    // changes made by the pages and nothing else.
    ASSERT_TRUE(m_settings.Save());
    const std::string before = m_folder.Read("settings.ini");

    const ApplicationPageValues page = ShowApplicationPage(m_settings, 2);
    EXPECT_TRUE(StoreApplicationPage(page, m_settings).empty());
    StoreBackupPage(ShowBackupPage(m_settings), m_settings);
    ASSERT_TRUE(m_settings.Save());
    EXPECT_EQ(m_folder.Read("settings.ini"), before);
}

TEST_F(PreferencesModel, ThePageShowsWhatTheOptionsMean)
{
    // Each stored character is one above the typed one, so "bcd" is shown as "abc".
    m_settings.m_configPassword = "bcd";
    // Item 0 of the list means automatic, so interface 1 appears as item 2.
    m_settings.m_multicastInterface = 1;
    // A value other than 1 still ticks this box, unlike the ping box on the backup page.
    m_settings.m_showPidsInHeximal = 7;
    const ApplicationPageValues page = ShowApplicationPage(m_settings, 3);
    EXPECT_EQ(page.password, "abc");
    EXPECT_EQ(page.interfaceItem, 2);
    EXPECT_TRUE(page.showPidsInHexadecimal);
    EXPECT_EQ(page.multicastPort, "1234");
    EXPECT_EQ(page.inputLostTimeout, "4");
}

TEST_F(PreferencesModel, AnInterfaceBeyondTheListBecomesAutomatic)
{
    // With two interfaces the valid indexes are 0 and 1. Showing the page resets the option itself
    // to -1, so building a page can change the settings before anything is stored.
    m_settings.m_multicastInterface = 5;
    const ApplicationPageValues page = ShowApplicationPage(m_settings, 2);
    EXPECT_EQ(page.interfaceItem, 0);
    EXPECT_EQ(m_settings.m_multicastInterface, -1);  // even when the sheet is cancelled
}

TEST_F(PreferencesModel, TickedBoxesStoreOneAndTheComboStoresItsPositionLessOne)
{
    ApplicationPageValues page = ShowApplicationPage(m_settings, 2);
    page.showPidsInHexadecimal = true;
    page.disableScreenSaver = false;
    page.monitorOutputEnabled = true;
    // Item 2 is stored as interface 1. The television standard below is stored as its position,
    // with nothing subtracted.
    page.interfaceItem = 2;
    page.televisionStandardItem = 1;
    page.errorsAtTheBottom = true;
    StoreApplicationPage(page, m_settings);
    EXPECT_EQ(m_settings.m_showPidsInHeximal, 1);
    EXPECT_EQ(m_settings.m_disableScreenSaverAndPowerManagment, 0);
    EXPECT_EQ(m_settings.m_multicastEnabled, 1);
    EXPECT_EQ(m_settings.m_multicastInterface, 1);
    EXPECT_EQ(m_settings.m_televisionStandard, 1);
    EXPECT_EQ(m_settings.m_sortOnError, 1);
    // No selection is also stored as -1, the automatic value, and not as -2, which plain
    // subtraction would give.
    page.interfaceItem = -1;  // nothing selected
    StoreApplicationPage(page, m_settings);
    EXPECT_EQ(m_settings.m_multicastInterface, -1);
}

struct PasswordCase {
    const char* why;
    bool protect;
    std::string typed;
    std::string stored;
    int useFlag;
    size_t problems;
};

TEST_F(PreferencesModel, ThePasswordIsStoredInItsStoredForm)
{
    // An empty password clears the protection flag even when protection is ticked. Byte 0xFF has
    // no stored form, since one more would not fit in a byte; the old password stays and the flag
    // is still set.
    const PasswordCase cases[] = {
        {"a typed password", true, "abc", "bcd", 1, 0},
        {"an empty password turns protection off", true, "", "", 0, 0},
        {"a password without protection is kept", false, "abc", "bcd", 0, 0},
        {"an unstorable byte keeps the previous password", true, "a\xFF", "old", 1, 1},
    };
    for (const PasswordCase& c : cases) {
        // The rows share one settings object, so the password is reset for each. The last row
        // needs "old" to be there to see it kept.
        m_settings.m_configPassword = "old";
        ApplicationPageValues page = ShowApplicationPage(m_settings, 0);
        page.usePasswordProtection = c.protect;
        page.password = c.typed;
        EXPECT_EQ(StoreApplicationPage(page, m_settings).size(), c.problems) << c.why;
        EXPECT_EQ(m_settings.m_configPassword, c.stored) << c.why;
        EXPECT_EQ(m_settings.m_useConfigPassword, c.useFlag) << c.why;
    }
}

struct NumberCase {
    const char* why;
    std::string port;
    std::string days;
    std::string lost;
    int expectedPort;
    int expectedDays;
    int expectedLost;
    // One problem is expected per refused field, so a row with three bad fields expects 3.
    size_t problems;
};

TEST_F(PreferencesModel, NumberFieldsAreCheckedBeforeTheyAreStored)
{
    // Ports run from 1 to 65535, day counts from 0 to 36500, and input-lost times up to 86400. An
    // input-lost time of 0 or below is raised to 1 without a problem, whereas the other fields
    // refuse a bad value. A number must fill the whole field: "12abc" is refused, not read as 12.
    const NumberCase cases[] = {
        {"plain numbers", "5004", "30", "9", 5004, 30, 9, 0},
        {"a negative day count is refused as the label says 0 = never", "5004", "-5", "9", 5004, 0, 9, 1},
        {"a day count beyond a hundred years is refused", "5004", "36501", "9", 5004, 0, 9, 1},
        {"a hundred years is taken", "5004", "36500", "9", 5004, 36500, 9, 0},
        {"an input-lost time of 0 is 1", "5004", "0", "0", 5004, 0, 1, 0},
        {"a negative input-lost time is 1", "5004", "0", "-3", 5004, 0, 1, 0},
        {"a port above 65535 keeps the port", "70000", "0", "4", 1234, 0, 4, 1},
        {"port 0 keeps the port", "0", "0", "4", 1234, 0, 4, 1},
        {"text keeps every number", "abc", "x", "", 1234, 0, 4, 3},
        {"an input-lost time of a day is taken", "5004", "0", "86400", 5004, 0, 86400, 0},
        {"an input-lost time beyond a day keeps the time", "5004", "0", "99999999", 5004, 0, 4, 1},
        {"a pasted 12abc keeps the number", "12abc", "7days", "9s", 1234, 0, 4, 3},
        {"a port beyond 64 bits keeps the port", "99999999999999999999999", "0", "4", 1234, 0, 4, 1},
    };
    for (const NumberCase& c : cases) {
        // Fresh settings for each row make the kept values predictable: 1234, 0 and 4, as loaded
        // from a folder without a settings file.
        CAppSettings settings(m_folder.Folder());
        settings.Load();
        ApplicationPageValues page = ShowApplicationPage(settings, 0);
        page.multicastPort = c.port;
        page.clearLogFilesAfterDays = c.days;
        page.inputLostTimeout = c.lost;
        EXPECT_EQ(StoreApplicationPage(page, settings).size(), c.problems) << c.why;
        EXPECT_EQ(settings.m_multicastPort, c.expectedPort) << c.why;
        EXPECT_EQ(settings.m_clearLogFilesAfterDays, c.expectedDays) << c.why;
        EXPECT_EQ(settings.m_inputLostTimeout, c.expectedLost) << c.why;
    }
}

TEST_F(PreferencesModel, EditsKeepAtMostTheirLimitWithoutCuttingACharacter)
{
    ApplicationPageValues page = ShowApplicationPage(m_settings, 0);
    // The folder name with its separator plus the run of letters comes to exactly 250 bytes,
    // whatever the length of the temporary path. Storing cuts it to 199.
    page.logOutputPath = m_folder.File(std::string(250 - m_folder.File("").size(), 'l'));
    // The text is 200 bytes long. A cut at 199 would split the two-byte last character, so both
    // its bytes go and 198 remain, each 'p' stored as 'q'.
    page.password = std::string(198, 'p') + "\xC3\xA9";  // the last character spans 199..200
    StoreApplicationPage(page, m_settings);
    EXPECT_EQ(m_settings.m_outputPath, page.logOutputPath.substr(0, 199));
    EXPECT_EQ(m_settings.m_configPassword, std::string(198, 'q'));
}

TEST_F(PreferencesModel, TheLogFolderIsCreatedWhenStored)
{
    ApplicationPageValues page = ShowApplicationPage(m_settings, 0);
    // The backslash counts as a folder separator on disk, giving x/y, while the option keeps the
    // path as typed.
    page.logOutputPath = m_folder.File("x") + "\\y";
    StoreApplicationPage(page, m_settings);
    EXPECT_EQ(m_settings.m_outputPath, page.logOutputPath);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "x" / "y"));
}

TEST_F(PreferencesModel, TheMulticastAddressMustBeAMulticastGroup)
{
    const struct {
        const char* typed;
        // A text is compared in full. An empty one marks a refused address for which just the
        // start of the message is checked.
        const char* problem;  // null: stored
    } cases[] = {
        {"239.1.2.3", nullptr},
        {"224.0.0.1", nullptr},
        {"239.255.255.255", nullptr},
        {"999.1.1.1", "Multicast Address \"999.1.1.1\" is not an IPv4 address like 239.10.10.12; \"239.10.10.12\" is kept."},
        {"192.168.1.10",
         "Multicast Address \"192.168.1.10\" is not a multicast address (224.0.0.0 to 239.255.255.255); "
         "\"239.10.10.12\" is kept."},
        {"240.0.0.1", ""},
        {"239.1.2", ""},
        {"239.1.2.3.4", ""},
        {"239.1.2.x", ""},
        {"239..2.3", ""},
        {"239.1.2.0003", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set again for each row, so that a refused address has a known value to fall back on.
        m_settings.m_multicastAddress = "239.10.10.12";
        ApplicationPageValues page = ShowApplicationPage(m_settings, 0);
        page.multicastAddress = c.typed;
        const std::vector<std::string> problems = StoreApplicationPage(page, m_settings);
        if (c.problem == nullptr) {
            EXPECT_TRUE(problems.empty());
            EXPECT_EQ(m_settings.m_multicastAddress, c.typed);
            continue;
        }
        // ASSERT leaves the test on a mismatch, so problems[0] is not read from an empty list.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].rfind("Multicast Address \"", 0), 0u) << "the field is named: " << problems[0];
        if (*c.problem != '\0')
            EXPECT_EQ(problems[0], c.problem);
        EXPECT_EQ(m_settings.m_multicastAddress, "239.10.10.12");
    }
}

TEST_F(PreferencesModel, ALogFolderThatCannotBeMadeIsRefusedByName)
{
    // An ordinary file in the path makes it impossible to create the folder below it.
    m_folder.Write("file", "x");
    const std::string kept = m_folder.File("logs");
    m_settings.m_outputPath = kept;
    ApplicationPageValues page = ShowApplicationPage(m_settings, 0);
    page.logOutputPath = m_folder.File("file") + "/below";  // a folder under a file
    const std::vector<std::string> problems = StoreApplicationPage(page, m_settings);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Log Output Path \"" + page.logOutputPath + "\" cannot be created or written; \"" + kept +
                               "\" is kept.");
    EXPECT_EQ(m_settings.m_outputPath, kept);
}

TEST_F(PreferencesModel, TheBackupPageShowsOnlyOneAsTicked)
{
    m_settings.m_backupUsePING = 2;  // never loaded so, but the page reads exactly 1
    EXPECT_FALSE(ShowBackupPage(m_settings).usePing);
    // A ticked box replaces the earlier 2 with 1, the value that is shown as ticked.
    StoreBackupPage({true, "127.0.0.5"}, m_settings);
    EXPECT_EQ(m_settings.m_backupUsePING, 1);
    EXPECT_EQ(m_settings.m_backupPingHosts, "127.0.0.5");
    EXPECT_TRUE(ShowBackupPage(m_settings).usePing);
}

}  // namespace

}  // namespace preferences_model_test
