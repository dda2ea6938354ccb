/*
 * Checks how CAppSettings reads settings.ini, corrects bad values and writes the file back. The
 * fixture tests put raw bytes into a TempFolder, load them, compare option fields and load
 * warnings, then save and look at the file again, either byte for byte or parsed by a second
 * CIniSystem. FullFile supplies the complete file that the round-trip tests compare against. A
 * save depends on the load before it: without one, or after a load that refused the file, Save
 * returns false and the disk stays as it was. The last test leaves the fixture and looks at the
 * global instance beside the executable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "core/AppSettings.h"
#include "core/ExecutableFolder.h"
#include "core/IniSystem.h"
#include "platform/base/Path.h"
#include "tests/core/TempFolder.h"

namespace {

constexpr char kFile[] = "settings.ini";

// The search goes on behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty: an empty one is found at every
// position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Every key with a value other than its default, in the order a save adds keys, plus a
// key and sections that the settings do not define.
std::string FullFile(const std::string& logFolder)
{
    // The text has to match the writer's own form, because tests compare it byte for byte: CRLF
    // line ends, a blank line after each section and sections in byte order, which puts zz after
    // the capitals. TimeSlice and TimeGate equal the user pair because TimeGateMode=3 copies that
    // pair over them, and TimeDisplayMode is 0 because a save writes 0 whatever was read. The
    // blank after "Card 2" and the second "=" in Foo check that a value is taken unchanged from
    // behind the first "=".
    return "[Application]\r\n"
           "ShowPidsInHeximal=1\r\n"
           "RefreshTime=5\r\n"
           "LastDevice=DVB-T Card 2 \r\n"
           "DisableScreenSaverAndPowerManagment=0\r\n"
           "UseDXVA2=1\r\n"
           "DisableAVCLoopFilter=1\r\n"
           "TSMode=2\r\n"
           "ExtendedLogBar=1\r\n"
           "TimeDisplayMode=0\r\n"
           "TelevisionStandard=1\r\n"
           "AutoStartInputDevice=1\r\n"
           "InputTimeout=3500\r\n"
           "LogNewVideoInfo=1\r\n"
           "LogNewAudioInfo=1\r\n"
           "CheckNullPIDCCErrors=1\r\n"
           "ApplicationLook=7\r\n"
           "SuppressInputStartErrors=1\r\n"
           "StartFullscreen=1\r\n"
           "TeletextUseRealtimeClock=0\r\n"
           "UseConfigPassword=1\r\n"
           "ConfigPassword=bcd\r\n"
           "ColorLogError=65280\r\n"
           "ColorLogCleared=16711680\r\n"
           "BackupUsePING=1\r\n"
           "BackupPingHosts=127.0.0.2;127.0.0.3\r\n"
           "SubMinimalClearTime=200\r\n"
           "SubMinimalDisplayTime_1Line=1500\r\n"
           "SubMinimalDisplayTime_2Line=2500\r\n"
           "SubMinimalDisplayTime_3Line=3500\r\n"
           "InputLostTimeout=9\r\n"
           "Foo=bar = baz\r\n"
           "\r\n"
           "[BitrateCalculation]\r\n"
           "TimeSlice=250\r\n"
           "TimeGate=20000\r\n"
           "TimeSliceUser=250\r\n"
           "TimeGateUser=20000\r\n"
           "TimeGateMode=3\r\n"
           "\r\n"
           "[Custom]\r\n"
           "Anything=[x] y\r\n"
           "\r\n"
           "[Log]\r\n"
           "OutputPath=" + logFolder + "\r\n"
           "SaveToDisk=1\r\n"
           "MaxPidErrors=25\r\n"
           "NewFileEveryday=1\r\n"
           "ClearLogOnRestart=1\r\n"
           "SortOnError=1\r\n"
           "ClearLogFilesAfterDays=30\r\n"
           "\r\n"
           "[MulticastService]\r\n"
           "Enabled=1\r\n"
           "Interface=2\r\n"
           "Address=239.1.2.3\r\n"
           "Port=5004\r\n"
           "\r\n"
           "[Vantorel]\r\n"
           "VantorelEnabled=1\r\n"
           "VantorelPath=monitor-host\r\n"
           "VantorelDBase=VDb\r\n"
           "VantorelUsername=op\r\n"
           "VantorelPassword=secret\r\n"
           "\r\n"
           "[zz]\r\n"
           "k=v\r\n"
           "\r\n";
}

// GoogleTest builds a new fixture object for each test, so m_folder is shared only within one
// test. Tests that loop over cases write the same settings.ini again for every case.
class AppSettingsFile : public testing::Test {
protected:
    // Returns the settings by value after the load. The returned object must still be able to save
    // into m_folder, since callers go on to call Save on it.
    CAppSettings LoadFrom(const std::string& text)
    {
        m_folder.Write(kFile, text);
        CAppSettings settings(m_folder.Folder());
        settings.Load();
        return settings;
    }
    std::string Saved() const { return m_folder.Read(kFile); }
    // Parses the file on disk rather than asking the settings object, so it shows what a later
    // load would find. The fallback text keeps a missing key apart from a key with an empty value.
    std::string SavedValue(const std::string& section, const std::string& key) const
    {
        CIniSystem ini;
        ini.Parse(Saved());
        return ini.GetString(section, key, "<absent>");
    }

    TempFolder m_folder;
};

TEST_F(AppSettingsFile, AFullFileRoundTripsByteForByte)
{
    const std::string logFolder = m_folder.File("Logs2");
    const std::string full = FullFile(logFolder);
    CAppSettings settings = LoadFrom(full);
    ASSERT_TRUE(settings.Save());
    // One comparison covers key order, section order, line ends, unknown keys and the trailing
    // blank in LastDevice.
    EXPECT_EQ(Saved(), full);
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));
    EXPECT_TRUE(settings.LoadWarnings().empty());
}

// Written from the fields alone (no file to merge with), the same keys and values come
// back: every key of the file was read into its option.
TEST_F(AppSettingsFile, EveryKeyIsReadIntoItsOption)
{
    const std::string full = FullFile(m_folder.File("Logs2"));
    CAppSettings settings = LoadFrom(full);
    // Save is still allowed here because the load before it succeeded; the file itself need not
    // exist any more.
    std::filesystem::remove(m_folder.Path() / kFile);
    ASSERT_TRUE(settings.Save());
    std::string known = ReplaceAll(full, "Foo=bar = baz\r\n", "");
    // The blank line behind the section goes too, otherwise the expected text would hold one empty
    // line more than a save writes.
    known = ReplaceAll(known, "[Custom]\r\nAnything=[x] y\r\n\r\n", "");
    known = ReplaceAll(known, "[zz]\r\nk=v\r\n\r\n", "");
    EXPECT_EQ(Saved(), known);
}

TEST_F(AppSettingsFile, OptionsCarryTheValuesOfTheFile)
{
    const CAppSettings s = LoadFrom(FullFile(m_folder.File("Logs2")));
    EXPECT_EQ(s.m_inputTimeout, 3500);
    EXPECT_EQ(s.m_tsMode, 2);
    EXPECT_EQ(s.m_lastDevice, "DVB-T Card 2 ");
    // The option holds the stored form as it stands in the file, not the password that was typed.
    EXPECT_EQ(s.m_configPassword, "bcd");
    EXPECT_EQ(s.m_useConfigPassword, 1);
    EXPECT_EQ(s.m_timeSlice, 250);
    EXPECT_EQ(s.m_timeGate, 20000);
    EXPECT_EQ(s.m_multicastInterface, 2);
    EXPECT_EQ(s.m_multicastAddress, "239.1.2.3");
    EXPECT_EQ(s.m_multicastPort, 5004);
    EXPECT_EQ(s.m_vantorelEnabled, 1);
    EXPECT_EQ(s.m_subMinimalDisplayTime3Line, 3500);
    // The full file has no key for the web server, so these two values come from the defaults and
    // not from the text.
    EXPECT_EQ(s.m_webServerAddress, "0.0.0.0");
    EXPECT_EQ(s.m_webServerPort, "2970");
}

TEST_F(AppSettingsFile, WithoutAFileEveryOptionHasItsDefaultAndASaveWritesThemAll)
{
    CAppSettings s(m_folder.Folder());
    // The slice is 100 before Load and 1000 after it, although there is no file to read. Code that
    // uses the pair before a Load therefore works with another slice.
    EXPECT_EQ(s.m_timeSlice, 100);  // the effective pair before Load
    EXPECT_EQ(s.m_timeGate, 1000);
    s.Load();
    EXPECT_EQ(s.m_timeSlice, 1000);
    EXPECT_EQ(s.m_timeGate, 1000);
    EXPECT_EQ(s.m_inputTimeout, 2000);
    EXPECT_EQ(s.m_inputLostTimeout, 4);
    EXPECT_EQ(s.m_disableScreenSaverAndPowerManagment, 1);
    EXPECT_EQ(s.m_teletextUseRealtimeClock, 1);
    EXPECT_EQ(s.m_colorLogError, 255);
    EXPECT_EQ(s.m_colorLogCleared, 13107320);
    EXPECT_EQ(s.m_multicastInterface, -1);
    EXPECT_EQ(s.m_multicastAddress, "239.10.10.12");
    EXPECT_EQ(s.m_multicastPort, 1234);
    EXPECT_EQ(s.m_vantorelDBase, "Vantorel");
    EXPECT_EQ(s.m_vantorelPath, "localhost");
    // The name is appended without a separator, so Folder() has to end in one.
    EXPECT_EQ(s.m_outputPath, m_folder.Folder() + "Logs");
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "Logs"));
    EXPECT_TRUE(s.LoadWarnings().empty());

    ASSERT_TRUE(s.Save());
    CIniSystem ini;
    ini.Parse(Saved());
    std::map<std::string, int> keysPerSection;
    // Entries yields one pair of section and entry per key, so counting the pairs by section gives
    // the number of keys in each.
    for (const auto& [section, entry] : ini.Entries()) {
        ++keysPerSection[section];
    }
    // The whole map is compared, so an unexpected section fails as well as a wrong count. The
    // counts match FullFile without its unknown key and sections, for example 31 lines under
    // Application less Foo. A new option needs a new count here and a new line in FullFile,
    // because a save adds the missing key and breaks the byte comparison.
    EXPECT_EQ(keysPerSection, (std::map<std::string, int>{{"Application", 30},
                                                          {"BitrateCalculation", 5},
                                                          {"Log", 7},
                                                          {"MulticastService", 4},
                                                          {"Vantorel", 5}}));
    EXPECT_EQ(ini.GetString("Application", "SubMinimalClearTime", ""), "120");
    // The user pair has defaults of its own: TimeGateUser is saved as 10000 while the effective
    // gate is 1000.
    EXPECT_EQ(ini.GetString("BitrateCalculation", "TimeGateUser", ""), "10000");
}

// If a save went through here, the defaults would replace a file whose contents had not been read
// yet.
TEST_F(AppSettingsFile, NothingIsSavedBeforeALoad)
{
    CAppSettings s(m_folder.Folder());
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / kFile));
}

TEST_F(AppSettingsFile, TheWindowsFormOfTheFolderWorksToo)
{
    // The constructor gets backslashes while SavedValue reads through the host path. The value is
    // found only if both forms lead to the same file.
    CAppSettings s(WindowsPath(m_folder.Path().string()) + "\\");
    s.Load();
    s.m_inputTimeout = 1234;
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(SavedValue("Application", "InputTimeout"), "1234");
}

// bitrateSection is the text below the section header; slice and gate are the effective pair after
// the load, not necessarily the numbers in that text.
struct ProfileCase {
    const char* why;
    const char* bitrateSection;
    int slice;
    int gate;
};

TEST_F(AppSettingsFile, TheTimeGateModeChoosesTheEffectiveSliceAndGate)
{
    // Modes 0, 1 and 2 bring fixed pairs, so mode 0 gives 100 and 1000 although the text says
    // TimeSlice=300. Mode 7 has no pair of its own: it keeps the 300 that was read and takes 1000
    // for the missing gate.
    const ProfileCase cases[] = {
        {"mode 0", "TimeGateMode=0\r\nTimeSlice=300\r\n", 100, 1000},
        {"mode 1", "TimeGateMode=1\r\n", 1000, 1000},
        {"mode 2", "TimeGateMode=2\r\n", 1000, 50000},
        {"mode 3 takes the user pair",
         "TimeGateMode=3\r\nTimeSliceUser=250\r\nTimeGateUser=20000\r\n", 250, 20000},
        {"another mode keeps the values read", "TimeGateMode=7\r\nTimeSlice=300\r\n", 300, 1000},
        {"another mode without keys has 1000 and 1000", "TimeGateMode=7\r\n", 1000, 1000},
    };
    for (const ProfileCase& c : cases) {
        CAppSettings s = LoadFrom(std::string("[BitrateCalculation]\r\n") + c.bitrateSection);
        EXPECT_EQ(s.m_timeSlice, c.slice) << c.why;
        EXPECT_EQ(s.m_timeGate, c.gate) << c.why;
        ASSERT_TRUE(s.Save());
        // The effective pair is written, not the one that was read: the mode 0 case comes with
        // TimeSlice=300 and leaves with 100.
        EXPECT_EQ(SavedValue("BitrateCalculation", "TimeSlice"), std::to_string(c.slice)) << c.why;
        EXPECT_EQ(SavedValue("BitrateCalculation", "TimeGate"), std::to_string(c.gate)) << c.why;
    }
}

// The meter divides a second into whole slices and averages over the slices of a gate:
// a pair outside that would divide by zero or never publish a rate.
struct ClampCase {
    const char* why;
    const char* bitrateSection;
    int slice;
    int gate;
    size_t warnings;
};

TEST_F(AppSettingsFile, BitratePairsAreClampedSoTheMeterWorks)
{
    // The slice is brought into 1 to 1000 first, then the gate is raised to at least that slice.
    // With 0 and 0 the slice becomes 1 and the gate is below it, which gives 1 and 1 with two
    // warnings; against the uncorrected slice the gate would have passed. Only the effective pair
    // is checked, so mode 1 replaces TimeSlice=0 without a warning.
    const ClampCase cases[] = {
        {"no slice", "TimeGateMode=3\r\nTimeSliceUser=0\r\nTimeGateUser=10\r\n", 1, 10, 1},
        {"negative slice", "TimeGateMode=3\r\nTimeSliceUser=-5\r\nTimeGateUser=1\r\n", 1, 1, 1},
        {"slice over a second", "TimeGateMode=3\r\nTimeSliceUser=5000\r\nTimeGateUser=5000\r\n",
         1000, 5000, 1},
        {"gate shorter than a slice", "TimeGateMode=3\r\nTimeSliceUser=500\r\nTimeGateUser=100\r\n",
         500, 500, 1},
        {"a long gate is the meter's own matter",
         "TimeGateMode=3\r\nTimeSliceUser=250\r\nTimeGateUser=20000\r\n", 250, 20000, 0},
        {"both wrong", "TimeGateMode=3\r\nTimeSliceUser=0\r\nTimeGateUser=0\r\n", 1, 1, 2},
        {"another mode with no slice", "TimeGateMode=9\r\nTimeSlice=0\r\nTimeGate=0\r\n", 1, 1, 2},
        {"another mode with a valid pair", "TimeGateMode=9\r\nTimeSlice=40\r\nTimeGate=2000\r\n",
         40, 2000, 0},
        {"a fixed profile ignores a broken read pair", "TimeGateMode=1\r\nTimeSlice=0\r\n", 1000,
         1000, 0},
    };
    for (const ClampCase& c : cases) {
        CAppSettings s = LoadFrom(std::string("[BitrateCalculation]\r\n") + c.bitrateSection);
        EXPECT_EQ(s.m_timeSlice, c.slice) << c.why;
        EXPECT_EQ(s.m_timeGate, c.gate) << c.why;
        EXPECT_EQ(s.LoadWarnings().size(), c.warnings) << c.why;
        // These three hold for any pair the meter may get, whatever the table says, so a new case
        // with an impossible expected pair fails here too.
        EXPECT_GE(s.m_timeSlice, 1) << c.why;
        EXPECT_LE(s.m_timeSlice, 1000) << c.why;
        EXPECT_GE(s.m_timeGate, s.m_timeSlice) << c.why;
    }
}

// value is the raw text behind the "=". Where warns is set, expected is the option's default.
struct ValidationCase {
    const char* why;
    const char* section;
    const char* key;
    const char* value;
    int expected;
    bool warns;
};

// Finds the option by key alone, without the section. A key used in a new case needs a branch
// here; without one the test fails explicitly, since the returned 0 could otherwise pass for an
// expected 0.
int OptionNamed(const CAppSettings& s, const std::string& key)
{
    if (key == "InputTimeout") return s.m_inputTimeout;
    if (key == "Port") return s.m_multicastPort;
    if (key == "Interface") return s.m_multicastInterface;
    if (key == "TSMode") return s.m_tsMode;
    if (key == "TelevisionStandard") return s.m_televisionStandard;
    if (key == "InputLostTimeout") return s.m_inputLostTimeout;
    if (key == "BackupUsePING") return s.m_backupUsePING;
    if (key == "ColorLogError") return s.m_colorLogError;
    if (key == "ClearLogFilesAfterDays") return s.m_clearLogFilesAfterDays;
    if (key == "ShowPidsInHeximal") return s.m_showPidsInHeximal;
    if (key == "SubMinimalClearTime") return s.m_subMinimalClearTime;
    ADD_FAILURE() << "no option for " << key;
    return 0;
}

TEST_F(AppSettingsFile, NumbersAreValidatedOnLoad)
{
    // A refused number falls back to the default and not to the nearest limit: port 70000 becomes
    // 1234, not 65535. This differs from the bitrate pair, which is moved to its limit. The cases
    // sit right at the edges where they can, such as 16777216, the first value that needs more
    // than 24 bits, or interface -2 next to the permitted -1.
    const ValidationCase cases[] = {
        {"a plain number", "Application", "InputTimeout", "1500", 1500, false},
        {"blanks around a number are fine", "Application", "InputTimeout", " 1500 ", 1500, false},
        {"a sign is fine", "MulticastService", "Interface", "+1", 1, false},
        {"text is no number", "Application", "InputTimeout", "abc", 2000, true},
        {"a unit after the digits is no number", "Application", "InputTimeout", "1500ms", 2000, true},
        {"an empty value is no number", "Application", "InputTimeout", "", 2000, true},
        {"hexadecimal is no number", "Application", "ColorLogError", "0xFF", 255, true},
        {"a time-out below 1 ms", "Application", "InputTimeout", "0", 2000, true},
        {"beyond 32 bits", "Application", "InputTimeout", "99999999999", 2000, true},
        {"far beyond 32 bits", "Application", "ShowPidsInHeximal", "123456789012345678901", 0, true},
        {"a port above 65535", "MulticastService", "Port", "70000", 1234, true},
        {"port 0", "MulticastService", "Port", "0", 1234, true},
        {"interface below automatic", "MulticastService", "Interface", "-2", -1, true},
        {"interface automatic", "MulticastService", "Interface", "-1", -1, false},
        {"an unknown table mode", "Application", "TSMode", "3", 0, true},
        {"an unknown television standard", "Application", "TelevisionStandard", "5", 0, true},
        {"no input-lost time", "Application", "InputLostTimeout", "0", 4, true},
        {"a colour beyond 24 bits", "Application", "ColorLogError", "16777216", 255, true},
        {"a negative subtitle time", "Application", "SubMinimalClearTime", "-1", 120, true},
        {"a negative day count means never", "Log", "ClearLogFilesAfterDays", "-3", -3, false},
        {"a flag may be any number", "Application", "ShowPidsInHeximal", "-7", -7, false},
        {"a bool counts any non-zero number as 1", "Application", "BackupUsePING", "5", 1, false},
    };
    for (const ValidationCase& c : cases) {
        CAppSettings s = LoadFrom(std::string("[") + c.section + "]\r\n" + c.key + "=" + c.value +
                                  "\r\n");
        EXPECT_EQ(OptionNamed(s, c.key), c.expected) << c.why;
        // This has to stop the test on a mismatch, because the lines below read the first warning
        // and an empty list has none.
        ASSERT_EQ(s.LoadWarnings().size(), c.warns ? 1u : 0u) << c.why;
        if (c.warns) {
            EXPECT_NE(s.LoadWarnings()[0].find(c.key), std::string::npos) << c.why;
        }
    }
}

TEST_F(AppSettingsFile, EachBadValueIsReportedOncePerLoad)
{
    // RefreshTime=3 is valid and stands beside the two bad values, so the count shows that good
    // keys raise nothing.
    const std::string text = "[Application]\r\nInputTimeout=abc\r\nTSMode=9\r\nRefreshTime=3\r\n";
    CAppSettings s = LoadFrom(text);
    EXPECT_EQ(s.LoadWarnings().size(), 2u);
    ASSERT_TRUE(s.Save());
    // Loading again on the same object starts the warning list afresh; otherwise the two messages
    // of the first load would still be counted.
    s.Load();
    EXPECT_EQ(s.LoadWarnings().size(), 0u);  // the save wrote the values in use
}

// The value is reduced to 1 at load and reaches the file in that form, unlike ShowPidsInHeximal,
// which keeps a number such as -7 when read.
TEST_F(AppSettingsFile, BackupUsePingIsSavedAsOne)
{
    CAppSettings s = LoadFrom("[Application]\r\nBackupUsePING=5\r\n");
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(SavedValue("Application", "BackupUsePING"), "1");
}

// An empty password and a missing key have the same effect: the flag is read as 1 and then
// switched off. The third line shows that one stored byte is enough to keep it on.
TEST_F(AppSettingsFile, APasswordFlagWithoutPasswordIsOff)
{
    EXPECT_EQ(LoadFrom("[Application]\r\nUseConfigPassword=1\r\nConfigPassword=\r\n").m_useConfigPassword, 0);
    EXPECT_EQ(LoadFrom("[Application]\r\nUseConfigPassword=1\r\n").m_useConfigPassword, 0);
    EXPECT_EQ(LoadFrom("[Application]\r\nUseConfigPassword=1\r\nConfigPassword=b\r\n").m_useConfigPassword, 1);
}

TEST_F(AppSettingsFile, AnEmptyLogFolderIsTheDefault)
{
    const CAppSettings s = LoadFrom("[Log]\r\nOutputPath=\r\n");
    EXPECT_EQ(s.m_outputPath, m_folder.Folder() + "Logs");
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "Logs"));
}

TEST_F(AppSettingsFile, AMissingLogFolderIsCreatedWithItsParents)
{
    // The path mixes the host's separators with backslashes. The option keeps that text, while the
    // folders are made from the converted path; without the conversion there would be a single
    // folder with backslashes in its name instead of three nested ones.
    const std::string deep = m_folder.File("a") + "\\b\\c";
    const CAppSettings s = LoadFrom("[Log]\r\nOutputPath=" + deep + "\r\n");
    EXPECT_EQ(s.m_outputPath, deep);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "a" / "b" / "c"));
}

// A folder is saved back exactly as the person wrote it, and used in either form.
TEST_F(AppSettingsFile, ALogFolderSurvivesALoadSaveRoundTripAsWritten)
{
    const std::string host = m_folder.File("host") + "/Logs";
    const std::string stored = WindowsPath(m_folder.File("stored")) + "\\Logs";
    // The saved text must equal the written one in both forms, so the conversion for the file
    // system must not flow back into m_outputPath.
    for (const std::string& written : {host, stored}) {
        CAppSettings s = LoadFrom("[Log]\r\nOutputPath=" + written + "\r\n");
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(SavedValue("Log", "OutputPath"), written);
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "host" / "Logs"));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "stored" / "Logs"));
}

TEST_F(AppSettingsFile, UnknownKeysSurviveAndCommentsGo)
{
    // The lower-case inputtimeout counts as an unknown key. It is kept with its 5, and the save
    // adds InputTimeout=2000 beside it.
    CAppSettings s = LoadFrom("; written by hand\r\n[Application]\r\nFoo=1 2\r\ninputtimeout=5\r\n"
                              "[Extra]\r\nk=v\r\n");
    EXPECT_EQ(s.m_inputTimeout, 2000);  // names are case-sensitive
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(SavedValue("Application", "Foo"), "1 2");
    EXPECT_EQ(SavedValue("Application", "inputtimeout"), "5");
    EXPECT_EQ(SavedValue("Application", "InputTimeout"), "2000");
    EXPECT_EQ(SavedValue("Extra", "k"), "v");
    // The save works from parsed entries, and a comment line is not one of them.
    EXPECT_EQ(Saved().find("written by hand"), std::string::npos);
}

// ShowPidsInHeximal stands next to it to show that the reset touches this one key and not its
// neighbours.
TEST_F(AppSettingsFile, TimeDisplayModeIsAlwaysSavedAsZero)
{
    CAppSettings s = LoadFrom("[Application]\r\nTimeDisplayMode=5\r\nShowPidsInHeximal=1\r\n");
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(SavedValue("Application", "TimeDisplayMode"), "0");
    EXPECT_EQ(SavedValue("Application", "ShowPidsInHeximal"), "1");
}

TEST_F(AppSettingsFile, ChangedOptionsAreSaved)
{
    CAppSettings s = LoadFrom(FullFile(m_folder.File("Logs2")));
    // Options are plain fields without setters, so a change reaches the file with the next Save.
    // That save merges with the file, which is why the unknown section zz is still there.
    s.m_multicastPort = 6000;
    s.m_backupPingHosts = "127.0.0.9";
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(SavedValue("MulticastService", "Port"), "6000");
    EXPECT_EQ(SavedValue("Application", "BackupPingHosts"), "127.0.0.9");
    EXPECT_EQ(SavedValue("zz", "k"), "v");
}

// A file that is there but cannot be read is reported and never replaced by a save, which
// would otherwise drop every key the settings do not define.
TEST_F(AppSettingsFile, AnUnreadableFileIsReportedAndKept)
{
    m_folder.Write(kFile, "[Application]\r\nInputTimeout=3000\r\n[Other]\r\nkeep=me\r\n");
    // The file begins with a valid InputTimeout=3000 and is then stretched with zero bytes to one
    // byte over the limit. The 2000 below shows that nothing was taken from the readable start.
    std::filesystem::resize_file(m_folder.Path() / kFile, CIniSystem::kMaxFileBytes + 1);
    CAppSettings s(m_folder.Folder());
    s.Load();
    EXPECT_EQ(s.m_inputTimeout, 2000);
    EXPECT_EQ(s.LoadWarnings().size(), 1u);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(std::filesystem::file_size(m_folder.Path() / kFile), CIniSystem::kMaxFileBytes + 1);
}

// UTF-8 text (of one- and two-byte characters) as UTF-16 units.
std::string Utf16(const std::string& text, bool bigEndian)
{
    std::string units;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: a byte such as 0xC3 would otherwise turn into a
        // huge number.
        unsigned code = static_cast<unsigned char>(text[i]);
        if (code >= 0xC0 && i + 1 < text.size())
            code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
        const char high = static_cast<char>(code >> 8);
        const char low = static_cast<char>(code & 0xFF);
        units += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return units;
}

// Gives 0 when the file cannot be examined. Comparing the number before and after a save shows
// whether a new file took the place of the old one.
ino_t InodeOf(const std::filesystem::path& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

struct MarkedForm {
    const char* mark;
    size_t markLength;
    int wide;  // 0 UTF-8, 1 UTF-16LE, 2 UTF-16BE
    const char* why;
};

const MarkedForm kMarkedForms[] = {
    {"\xFF\xFE", 2, 1, "UTF-16LE, as a Windows editor saves \"Unicode\""},
    {"\xFE\xFF", 2, 2, "UTF-16BE"},
    {"\xEF\xBB\xBF", 3, 0, "UTF-8 with a byte-order mark"},
};

// The mark is already spelled in the byte order of its form, so only the text is converted.
std::string InForm(const MarkedForm& form, const std::string& text)
{
    const std::string body = form.wide == 0 ? text : Utf16(text, form.wide == 2);
    return std::string(form.mark, form.markLength) + body;
}

// An editor's Unicode file is read as the editor meant it, never replaced by the defaults,
// and a save keeps its form.
TEST_F(AppSettingsFile, TextWithAByteOrderMarkIsReadAsMeantAndSavedInItsForm)
{
    const std::string full = FullFile(m_folder.File("Logs2"));
    for (const MarkedForm& form : kMarkedForms) {
        const std::string bytes = InForm(form, full);
        CAppSettings s = LoadFrom(bytes);
        EXPECT_EQ(s.m_inputTimeout, 3500) << form.why;
        EXPECT_EQ(s.m_multicastAddress, "239.1.2.3") << form.why;
        EXPECT_EQ(s.m_lastDevice, "DVB-T Card 2 ") << form.why;
        // The UTF-16 forms load completely but still raise one warning; the UTF-8 mark raises
        // none.
        EXPECT_EQ(s.LoadWarnings().size(), form.wide != 0 ? 1u : 0u) << form.why;
        const ino_t before = InodeOf(m_folder.Path() / kFile);
        ASSERT_TRUE(s.Save()) << form.why;
        EXPECT_EQ(Saved(), bytes) << form.why;
        EXPECT_EQ(InodeOf(m_folder.Path() / kFile), before) << form.why << ": nothing to write, nothing written";

        // A character outside ASCII makes the save encode it anew for each form, which a changed
        // digit would not test as well.
        s.m_backupPingHosts = "h\xC3\xB6st";  // "höst"
        ASSERT_TRUE(s.Save()) << form.why;
        const std::string expected = ReplaceAll(full, "BackupPingHosts=127.0.0.2;127.0.0.3", "BackupPingHosts=h\xC3\xB6st");
        // Guards against a changed ping host line in FullFile: ReplaceAll would then find nothing
        // and return the text unaltered.
        ASSERT_NE(expected, full) << "the full file names its ping hosts";
        EXPECT_EQ(Saved(), InForm(form, expected)) << form.why;
    }
}

// bytes is a std::string because the cases contain NUL bytes, at which a plain C string would end.
// problem is a part of the expected warning.
struct RefusedBytes {
    std::string bytes;
    const char* problem;
    const char* why;
};

// Bytes that are no text of a form read here keep the defaults and stay as they are.
TEST_F(AppSettingsFile, BytesThatAreNoTextOfAReadFormAreRefusedAndKept)
{
    const std::string text = "[Application]\r\nInputTimeout=3000\r\n";
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one must be
    // recognised first. ASCII text in UTF-16 has a NUL in every second byte, which gives it away
    // when the mark is missing. The last case is the unit D800, the first half of a pair, followed
    // by an ordinary "[".
    const RefusedBytes cases[] = {
        {std::string("\xFF\xFE\0\0", 4) + "[\0\0\0", "is UTF-32 text", "a UTF-32 mark"},
        {Utf16(text, false), "holds NUL bytes", "UTF-16 without its mark"},
        {"\xFF\xFE" + Utf16(text, false) + "x", "cut inside a character", "UTF-16 of an odd length"},
        {"\xFF\xFE" + std::string("\x00\xD8[\x00", 4), "broken characters", "a lone surrogate"},
    };
    for (const RefusedBytes& c : cases) {
        CAppSettings s = LoadFrom(c.bytes);
        EXPECT_EQ(s.m_inputTimeout, 2000) << c.why;
        ASSERT_EQ(s.LoadWarnings().size(), 1u) << c.why;
        EXPECT_NE(s.LoadWarnings()[0].find(c.problem), std::string::npos) << c.why << ": " << s.LoadWarnings()[0];
        // The refusal at load carries over to the save: writing the defaults now would destroy
        // text that the operator may still recover.
        EXPECT_FALSE(s.Save()) << c.why;
        EXPECT_NE(s.SaveError().find("not overwritten"), std::string::npos) << c.why << ": " << s.SaveError();
        EXPECT_EQ(Saved(), c.bytes) << c.why;
    }
}

// A read-only file is the operator's "leave it": its own mode is honoured, also by a
// process that could replace it.
TEST_F(AppSettingsFile, AReadOnlyFileIsLeftAsItIsWithAMessage)
{
    const std::string partial = "[Application]\r\nInputTimeout=3000\r\n";
    m_folder.Write(kFile, partial);
    ASSERT_EQ(chmod((m_folder.Path() / kFile).c_str(), 0444), 0);
    CAppSettings s(m_folder.Folder());
    // Being read-only does not stop the reading: 3000 is taken from the file, and the warning
    // comes at load, before anyone changes options that could not be saved.
    s.Load();
    EXPECT_EQ(s.m_inputTimeout, 3000);
    ASSERT_EQ(s.LoadWarnings().size(), 1u);
    EXPECT_NE(s.LoadWarnings()[0].find("read-only"), std::string::npos) << s.LoadWarnings()[0];
    EXPECT_FALSE(s.Save()) << "the save would add every missing key";
    EXPECT_NE(s.SaveError().find("is read-only; left as it is"), std::string::npos) << s.SaveError();
    EXPECT_EQ(Saved(), partial);
}

TEST(AppSettingsGlobal, OneInstanceNextToTheExecutable)
{
    // Comparing addresses shows that both calls return the same object and not two equal ones.
    CAppSettings& first = AppSettings();
    EXPECT_EQ(&first, &AppSettings());
    const std::string folder = ExecutableFolder();
    // Stops the test on an empty folder, because front() and back() below need at least one
    // character.
    ASSERT_FALSE(folder.empty());
    // The host's form, so the default log folder is saved and shown the way the host writes it.
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder.find('\\'), std::string::npos);
    EXPECT_EQ(first.FilePath(), folder + "settings.ini");
    EXPECT_EQ(first.m_outputPath, folder + "Logs");
    // Ties the folder to the real location of the program. It relies on the test program being
    // named test_core, so renaming that target means changing this line.
    EXPECT_TRUE(std::filesystem::is_regular_file(HostPath((folder + "test_core").c_str())));
}

}  // namespace
