// What the main window applies again after the preferences sheet, whichever
// button closed it: the log file, the time-outs, the mirror, the settings
// file, the old log files and the pinger. The settings file is written in
// the test's temporary folder.
#include "MainFrameFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "engine/MulticastSender.h"
#include "tests/engine/LoopbackGroup.h"
#include "platform/base/Path.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "res/app/resource.h"
#include "platform/testkit/MessageBoxAnswerer.h"

namespace frametest {
namespace {

constexpr UINT kSavedScreenSaveTimeOut = 600;
constexpr UINT kSavedLowPowerTimeOut = 900;
constexpr UINT kSavedPowerOffTimeOut = 1200;

UINT ReadTimeOut(UINT action)
{
    UINT value = 12345;
    ::SystemParametersInfoA(action, 0, &value, 0);
    return value;
}

class PreferencesTest : public MainFrameFixture {
protected:
    PreferencesTest()
    {
        // The settings of this test keep their file in its folder.
        CAppSettings& settings = AppSettings();
        CAppSettings inFolder(Folder().Path().string() + "/");
        inFolder.Load();  // no file yet: the defaults, and the file may be written
        inFolder.m_saveToDisk = settings.m_saveToDisk;
        inFolder.m_outputPath = settings.m_outputPath;
        inFolder.m_autoStartInputDevice = 0;
        inFolder.m_multicastEnabled = 0;
        inFolder.m_backupUsePING = 0;
        inFolder.m_backupPingHosts.clear();
        settings = inFolder;
        ::SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, kSavedScreenSaveTimeOut, nullptr, 0);
        ::SystemParametersInfoA(SPI_SETLOWPOWERTIMEOUT, kSavedLowPowerTimeOut, nullptr, 0);
        ::SystemParametersInfoA(SPI_SETPOWEROFFTIMEOUT, kSavedPowerOffTimeOut, nullptr, 0);
    }
    ~PreferencesTest() override
    {
        m_frame.reset();
        AppSettings() = CAppSettings();
    }

    std::string SettingsFile() const { return AppSettings().FilePath(); }

    void MakeScriptedFrame()
    {
        ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) {
            auto frame = std::make_unique<ScriptedMainFrame>(app, SilentPinger());
            m_scripted = frame.get();
            return frame;
        }));
    }
    void Then(std::function<void(HWND)> step) { m_scripted->steps.push_back(std::move(step)); }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    ScriptedMainFrame* m_scripted = nullptr;
};

// A control of the sheet's pages by id (the page shown, or made, last).
HWND SheetControl(HWND sheet, int id)
{
    HWND found = nullptr;
    struct Search {
        int id;
        HWND* found;
    } search{id, &found};
    ::EnumChildWindows(
        sheet,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (::GetDlgCtrlID(child) == s->id && ::IsWindowVisible(child))
                *s->found = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return found;
}

void SheetPress(HWND sheet, int id)
{
    ::SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(sheet, id)));
}


TEST_F(PreferencesTest, TheLogFileFollowsSaveToDisk)
{
    MakeFrame();
    for (const bool save : {false, true, false}) {
        SCOPED_TRACE(save);
        AppSettings().m_saveToDisk = save ? 1 : 0;
        Frame().ApplyPreferences(false);
        if (save) {
            EXPECT_EQ(Frame().LogFilePath().rfind(HostPath(Folder().Path().string().c_str()), 0), 0u)
                << "the daily file in the log folder: " << Frame().LogFilePath();
        }
        EXPECT_EQ(Frame().LogFilePath().empty(), !save);
    }
}

TEST_F(PreferencesTest, TheTimeOutsAreSetToZeroOrRestored)
{
    AppSettings().m_disableScreenSaverAndPowerManagment = 0;
    MakeFrame();
    ASSERT_EQ(ReadTimeOut(SPI_GETSCREENSAVETIMEOUT), kSavedScreenSaveTimeOut);
    AppSettings().m_disableScreenSaverAndPowerManagment = 1;
    Frame().ApplyPreferences(false);
    for (const UINT action : {SPI_GETSCREENSAVETIMEOUT, SPI_GETLOWPOWERTIMEOUT, SPI_GETPOWEROFFTIMEOUT})
        EXPECT_EQ(ReadTimeOut(action), 0u) << action;
    AppSettings().m_disableScreenSaverAndPowerManagment = 0;
    Frame().ApplyPreferences(false);
    EXPECT_EQ(ReadTimeOut(SPI_GETSCREENSAVETIMEOUT), kSavedScreenSaveTimeOut);
    EXPECT_EQ(ReadTimeOut(SPI_GETLOWPOWERTIMEOUT), kSavedLowPowerTimeOut);
    EXPECT_EQ(ReadTimeOut(SPI_GETPOWEROFFTIMEOUT), kSavedPowerOffTimeOut);
}

// The mirror's address is a loopback unicast one, which the multicast
// socket refuses: each attempt to set the mirror up shows its one error box,
// so the boxes count the attempts without any multicast traffic.
TEST_F(PreferencesTest, TheMirrorIsSetUpAgainOnlyWhenItsSettingChanged)
{
    AppSettings().m_multicastAddress = "127.0.0.1";
    AppSettings().m_multicastPort = 47999;
    AppSettings().m_multicastInterface = -1;
    MakeFrame();
    struct Case {
        bool before;
        bool now;
        size_t attempts;
        const char* why;
    } const cases[] = {
        {false, false, 0, "unchanged and off"},
        {false, true, 1, "switched on: set up again"},
        {true, true, 0, "unchanged and on: left as it is"},
        {true, false, 0, "switched off: closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        marlevo::testkit::ScriptedMessageBoxAnswerer answers;
        if (c.attempts > 0)
            answers.Expect("Error making Multicast socket!", MessageBoxAnswer{IDOK});
        AppSettings().m_multicastEnabled = c.now ? 1 : 0;
        Frame().ApplyPreferences(c.before);
        EXPECT_EQ(answers.Presented().size(), c.attempts);
        EXPECT_FALSE(App().MirrorSender().IsEnabled());
    }
}

// The operator moves the mirror to another group and port while it stays
// on: the sender is opened again at once, and the next datagram reaches the
// new group, none the old one. Both groups live on the loopback interface.
TEST_F(PreferencesTest, ANewAddressAndPortApplyWhileTheMirrorStaysOn)
{
    marlevo::test::LoopbackGroup oldGroup("239.255.41.21");
    marlevo::test::LoopbackGroup newGroup("239.255.41.22");
    ASSERT_TRUE(oldGroup.joined && newGroup.joined) << "no multicast membership on the loopback interface";
    const std::vector<in_addr_t> interfaces = CMulticastSender::LocalInterfaceAddresses();
    const auto loopback = std::find(interfaces.begin(), interfaces.end(), marlevo::test::LoopbackGroup::Loopback());
    ASSERT_NE(loopback, interfaces.end());
    AppSettings().m_multicastInterface = static_cast<int>(loopback - interfaces.begin());
    AppSettings().m_multicastAddress = oldGroup.group;
    AppSettings().m_multicastPort = oldGroup.port;
    AppSettings().m_multicastEnabled = 1;
    MakeFrame();
    Frame().ApplyPreferences(false);
    ASSERT_TRUE(App().MirrorSender().IsEnabled());

    const CMirrorSettings before = CMirrorSettings::Of(AppSettings());
    AppSettings().m_multicastAddress = newGroup.group;
    AppSettings().m_multicastPort = newGroup.port;
    Frame().ApplyPreferences(before);
    ASSERT_TRUE(App().MirrorSender().IsEnabled());
    std::vector<uint8_t> batch(CMulticastSender::kBatchPackets * CMulticastSender::kPacketSize, 0xA5);
    App().MirrorSender().Send(batch.data(), static_cast<int>(batch.size()));
    EXPECT_EQ(newGroup.Receive(1).size(), 1u) << "the new group heard nothing";
    EXPECT_TRUE(oldGroup.Receive(1).empty()) << "the mirror still sends to the old group";
    App().MirrorSender().Close();
}

TEST_F(PreferencesTest, TheSettingsFileIsWrittenAndOldLogFilesGo)
{
    const std::filesystem::path old = Folder().Path() / "20200101_log.txt";
    std::ofstream(old) << "old\n";
    std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    MakeFrame();
    AppSettings().m_clearLogFilesAfterDays = 0;
    Frame().ApplyPreferences(false);
    EXPECT_TRUE(std::filesystem::exists(old)) << "0 days keeps every file";
    std::filesystem::remove(SettingsFile());
    AppSettings().m_clearLogFilesAfterDays = 3;
    AppSettings().m_vantorelUsername = "operator";
    Frame().ApplyPreferences(false);
    EXPECT_FALSE(std::filesystem::exists(old));
    std::ifstream written(SettingsFile());
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("operator"), std::string::npos) << text;
}

TEST_F(PreferencesTest, ThePingerRunsAgainOnlyForAListLongerThanOneCharacter)
{
    MakeFrame();
    struct Case {
        int usePing;
        const char* hosts;
        bool running;
    } const cases[] = {
        {1, "main-a;main-b", true}, {1, "a", false}, {1, "", false}, {0, "main-a;main-b", false}, {1, "ab", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hosts);
        AppSettings().m_backupUsePING = c.usePing;
        AppSettings().m_backupPingHosts = c.hosts;
        Frame().ApplyPreferences(false);
        EXPECT_EQ(Frame().Pinger().IsRunning(), c.running);
    }
    Frame().Pinger().Stop();
}

// The shortcut of a locked command does nothing; unlocked, it applies the settings.
TEST_F(PreferencesTest, CtrlPWritesTheSettingsOnlyWhenPreferencesAreEnabled)
{
    MakeScriptedFrame();
    std::filesystem::remove(SettingsFile());
    AppSettings().m_useConfigPassword = 1;
    AppSettings().m_configPassword = "bcd";
    const auto press = [this] {
        Frame().View().SetFocus();
        marlevo::testkit::PressChord(marlevo::testkit::kChordControl, 'P');
        MSG message;
        for (int count = 0; count < 1000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
            if (AfxPreTranslateMessage(&message))
                continue;
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    };
    press();
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "locked: nothing runs";
    App().m_loggedIn = 1;
    Then([](HWND sheet) { SheetPress(sheet, IDCANCEL); });
    press();
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
    App().m_loggedIn = 0;
}

// The window as the screen shows it against its golden; tolerance 2 per
// channel (text edges).
void ExpectScreenPicture(const CRect& rect, const std::string& name)
{
    marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height());
    HDC screen = ::GetDC(nullptr);
    EXPECT_TRUE(::BitBlt(canvas.dc(), 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY));
    ::ReleaseDC(nullptr, screen);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png", 2, name));
}

void ExpectPreferencesPicture(HWND window, const std::string& name)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ExpectScreenPicture(rect, name);
}

// The combo's list dropped open over the sheet, as the screen shows both;
// the list is closed again.
void ExpectListDroppedOver(HWND sheet, HWND combo, const std::string& name)
{
    ::SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    CRect list, shown;
    ::SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    ::GetWindowRect(sheet, &shown);
    shown.UnionRect(shown, list);
    ExpectScreenPicture(shown, name);
    ::SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    marlevo::testkit::PumpUntilIdle();
}

// Both pages with their headers, as the screen shows the sheet, under the
// default look, under the Visual Studio 2010 look (names ending "_vs2010")
// in the three styles of the 2012 one ("_vs2012_light", "_dark", "_blue") and
// in the three of the Office 2010 look ("_o2010_blue", "_silver", "_black").
TEST_F(PreferencesTest, TheSheetsPictures)
{
    MakeScriptedFrame();
    AppSettings().m_saveToDisk = 0;  // a fixed log path that is never made
    AppSettings().m_outputPath = "/srv/marlevo/logs";
    const std::pair<std::string, UINT> looks[] = {
        {"", 0},           {"_vs2010", 32836},      {"_vs2012_light", 32837}, {"_vs2012_dark", 32838},
        {"_vs2012_blue", 32839}, {"_o2010_blue", 32840}, {"_o2010_silver", 32841}, {"_o2010_black", 32842}};
    for (const auto& entry : looks) {
        const std::string suffix = entry.first;
        SCOPED_TRACE(suffix);
        if (entry.second != 0) Frame().SendMessage(WM_COMMAND, entry.second, 0);
        Then([&](HWND sheet) {
            ExpectPreferencesPicture(sheet, "preferences_application" + suffix);
            ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
            marlevo::testkit::PumpUntilIdle();
            ExpectPreferencesPicture(sheet, "preferences_backup" + suffix);
            SheetPress(sheet, IDCANCEL);
        });
        Frame().SendMessage(WM_COMMAND, 32871, 0);
    }
}

// Both pages in the skinned look's black style (names ending
// "_o2007_black"), and the television standard's list dropped open over the
// first page, its items asking the look for their colours.
TEST_F(PreferencesTest, TheSheetsPicturesInTheSkinnedLook)
{
    MakeScriptedFrame();
    AppSettings().m_saveToDisk = 0;
    AppSettings().m_outputPath = "/srv/marlevo/logs";
    Frame().SendMessage(WM_COMMAND, 32832, 0);
    Then([&](HWND sheet) {
        ExpectPreferencesPicture(sheet, "preferences_application_o2007_black");
        HWND combo = SheetControl(sheet, IDC_TELEVISION_STANDARD);
        ASSERT_NE(combo, nullptr);
        ExpectListDroppedOver(sheet, combo, "preferences_combo_list_o2007_black");
        ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
        marlevo::testkit::PumpUntilIdle();
        ExpectPreferencesPicture(sheet, "preferences_backup_o2007_black");
        SheetPress(sheet, IDCANCEL);
    });
    Frame().SendMessage(WM_COMMAND, 32871, 0);
}

// Both pages in the three styles of the 2012 studio look chosen from the
// Style menu, each with the keyboard in an edit ("Input Lost timeout",
// "PING Hosts"; names "preferences_application_focused_vs2012_light" and
// so on), and the television standard's list dropped open over the first
// page ("preferences_combo_list_vs2012_light" ...): the focused edit's and
// the dropped combo's borders in the look's accent.
TEST_F(PreferencesTest, TheSheetsPicturesInTheStudio2012LookWithAFocusedEditAndAnOpenList)
{
    MakeScriptedFrame();
    AppSettings().m_saveToDisk = 0;
    AppSettings().m_outputPath = "/srv/marlevo/logs";
    const std::pair<const char*, UINT> looks[] = {{"vs2012_light", 32837}, {"vs2012_dark", 32838}, {"vs2012_blue", 32839}};
    const auto focusOn = [](HWND sheet, int id) {
        HWND edit = SheetControl(sheet, id);
        ASSERT_NE(edit, nullptr);
        ::SetFocus(edit);
        marlevo::testkit::PumpUntilIdle();
        ASSERT_EQ(::GetFocus(), edit);
    };
    for (const auto& [style, look] : looks) {
        SCOPED_TRACE(style);
        Frame().SendMessage(WM_COMMAND, look, 0);
        Then([&, style = std::string(style)](HWND sheet) {
            focusOn(sheet, IDC_INPUT_LOST_TIMEOUT);
            ExpectPreferencesPicture(sheet, "preferences_application_focused_" + style);
            HWND combo = SheetControl(sheet, IDC_TELEVISION_STANDARD);
            ASSERT_NE(combo, nullptr);
            ::SetFocus(combo);
            ExpectListDroppedOver(sheet, combo, "preferences_combo_list_" + style);
            ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
            marlevo::testkit::PumpUntilIdle();
            focusOn(sheet, IDC_PING_HOSTS);
            ExpectPreferencesPicture(sheet, "preferences_backup_focused_" + style);
            SheetPress(sheet, IDCANCEL);
        });
        Frame().SendMessage(WM_COMMAND, 32871, 0);
    }
}

TEST_F(PreferencesTest, OkStoresThePagesThatWereShownAndCancelStoresNothing)
{
    MakeScriptedFrame();
    AppSettings().m_backupPingHosts = "old-a;old-b";
    AppSettings().m_inputLostTimeout = 9;
    // Cancel after changing fields on both pages: the file stays byte for byte.
    ASSERT_TRUE(AppSettings().Save());
    const std::string before = ReadAll(SettingsFile());
    ASSERT_FALSE(before.empty());
    Then([](HWND sheet) {
        ::SetWindowTextA(SheetControl(sheet, 1227), "44");
        ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
        ::SetWindowTextA(SheetControl(sheet, 1061), "new-a;new-b");
        SheetPress(sheet, IDCANCEL);
    });
    Frame().SendMessage(WM_COMMAND, 32871, 0);
    EXPECT_EQ(ReadAll(SettingsFile()), before);
    EXPECT_EQ(static_cast<int>(AppSettings().m_inputLostTimeout), 9);
    EXPECT_EQ(AppSettings().m_backupPingHosts, "old-a;old-b");

    // OK after showing both pages stores both.
    Then([](HWND sheet) {
        ::SetWindowTextA(SheetControl(sheet, 1227), "44");
        ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
        ::SetWindowTextA(SheetControl(sheet, 1061), "new-a;new-b");
        SheetPress(sheet, IDOK);
    });
    Frame().SendMessage(WM_COMMAND, 32871, 0);
    EXPECT_EQ(static_cast<int>(AppSettings().m_inputLostTimeout), 44);
    EXPECT_EQ(AppSettings().m_backupPingHosts, "new-a;new-b");
    EXPECT_NE(ReadAll(SettingsFile()).find("new-a;new-b"), std::string::npos);

    // OK at once stores only the page shown.
    AppSettings().m_backupPingHosts = "kept";
    AppSettings().m_inputLostTimeout = 0;
    Then([](HWND sheet) { SheetPress(sheet, IDOK); });
    Frame().SendMessage(WM_COMMAND, 32871, 0);
    EXPECT_EQ(AppSettings().m_backupPingHosts, "kept") << "the backup page was never shown";
    EXPECT_EQ(static_cast<int>(AppSettings().m_inputLostTimeout), 1) << "the application page stored its 0 as 1";
    EXPECT_EQ(m_scripted->unexpected, 0);
}

}  // namespace
}  // namespace frametest
