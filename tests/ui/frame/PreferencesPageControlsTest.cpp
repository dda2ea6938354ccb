// The preferences pages' controls (templates 173 and 261) filled from the
// page model and read back: every check box and edit, the interface list
// with "Automatic" first, the television standard, the password behind
// bullets, and what the model then stores.
#include "MainFrameFixture.h"

#include "app/Pinger.h"

#include <net/if.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/NetworkInterfaceList.h"
#include "core/AppSettings.h"
#include "platform/afxdlg/CDialog.h"
#include "platform/shell/ShellRes.h"
#include "ui/frame/PreferencesPageControls.h"

namespace frametest {
namespace {

constexpr UINT kApplicationTemplate = 173;
constexpr UINT kBackupTemplate = 261;

class PageControlsTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // The fixture takes ownership of the frame; m_scripted is only a borrowed pointer for
        // queuing dialog steps and reading what was recorded, valid while that frame lives.
        ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) {
            auto frame = std::make_unique<ScriptedMainFrame>(app, SilentPinger());
            m_scripted = frame.get();
            return frame;
        }));
        // A made-up list keeps the tests independent of the machine's own interfaces. The
        // addresses are in network byte order as a little-endian machine holds them: 0x0100000A is
        // the bytes 10, 0, 0, 1, shown as 10.0.0.1.
        m_interfaces.Build({{"eth0", IFF_UP | IFF_MULTICAST, 0x0100000A}, {"eth1", IFF_UP | IFF_MULTICAST, 0x0200000A}});
    }
    void TearDown() override
    {
        // The windows go first, while their CDialog objects still exist; the objects themselves
        // are freed later with m_pages.
        for (auto& page : m_pages)
            page->DestroyWindow();
    }

    // The page's template made as a dialog of the class library, which puts
    // the template's list items into its combo boxes.
    HWND MakePage(UINT templateId)
    {
        // The dialog is stored before Create, so it has an owner even when Create fails and null
        // is returned. A test may make several pages, as the loops below do; they all stay until
        // TearDown.
        m_pages.push_back(std::make_unique<CDialog>());
        if (!m_pages.back()->Create(templateId, &Frame()))
            return nullptr;
        return m_pages.back()->GetSafeHwnd();
    }

    std::string ComboText(HWND page, int id, int item)
    {
        // CB_GETLBTEXT takes no buffer size, so the item's text has to fit in 255 characters and
        // the terminator. For an item that doesn't exist nothing is copied and the zeroed buffer
        // gives an empty string.
        char text[256] = {};
        ::SendDlgItemMessageA(page, id, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
        return text;
    }

    CNetworkInterfaceList m_interfaces;
    ScriptedMainFrame* m_scripted = nullptr;
    std::vector<std::unique_ptr<CDialog>> m_pages;
};

ApplicationPageValues SampleValues()
{
    // Fields not set here keep the defaults of ApplicationPageValues. The item numbers count from
    // 0 in their combo boxes: interface item 2 is eth1, because "Automatic" takes item 0, and
    // television item 1 is NTSC.
    ApplicationPageValues v;
    v.showPidsInHexadecimal = true;
    v.autoStartInputs = true;
    v.startFullscreen = true;
    v.monitorOutputEnabled = true;
    v.interfaceItem = 2;
    v.multicastAddress = "239.1.2.3";
    v.multicastPort = "1234";
    v.logOutputPath = "/tmp/logs";
    v.newLogFileEveryday = true;
    v.errorsAtTheBottom = true;
    v.clearLogFilesAfterDays = "7";
    v.televisionStandardItem = 1;
    v.usePasswordProtection = true;
    v.password = "secret";
    v.inputLostTimeout = "5";
    return v;
}

bool SameValues(const ApplicationPageValues& a, const ApplicationPageValues& b)
{
    // A field added to ApplicationPageValues has to be added here too, otherwise the round trip
    // below would pass even if the page lost it.
    return a.showPidsInHexadecimal == b.showPidsInHexadecimal && a.disableScreenSaver == b.disableScreenSaver &&
           a.autoStartInputs == b.autoStartInputs && a.suppressInputStartErrors == b.suppressInputStartErrors &&
           a.startFullscreen == b.startFullscreen && a.monitorOutputEnabled == b.monitorOutputEnabled &&
           a.interfaceItem == b.interfaceItem && a.multicastAddress == b.multicastAddress &&
           a.multicastPort == b.multicastPort && a.logOutputPath == b.logOutputPath &&
           a.saveLogToDisk == b.saveLogToDisk && a.newLogFileEveryday == b.newLogFileEveryday &&
           a.clearLogOnRestart == b.clearLogOnRestart && a.errorsAtTheBottom == b.errorsAtTheBottom &&
           a.clearLogFilesAfterDays == b.clearLogFilesAfterDays &&
           a.televisionStandardItem == b.televisionStandardItem &&
           a.teletextUpdateTimeHeader == b.teletextUpdateTimeHeader &&
           a.usePasswordProtection == b.usePasswordProtection && a.password == b.password &&
           a.inputLostTimeout == b.inputLostTimeout;
}

TEST_F(PageControlsTest, TheApplicationPageShowsAndReadsBackEveryField)
{
    HWND page = MakePage(kApplicationTemplate);
    ASSERT_NE(page, nullptr);
    const ApplicationPageValues values = SampleValues();
    prefpage::FillApplicationControls(page, values, prefpage::InterfaceItems(m_interfaces));
    // Filling and reading are checked against each other here; the texts and item data below are
    // checked directly, since two matching mistakes would cancel out in a round trip.
    EXPECT_TRUE(SameValues(prefpage::ReadApplicationControls(page), values));
    ASSERT_EQ(::SendDlgItemMessageA(page, prefpage::kNetworkInterface, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ComboText(page, prefpage::kNetworkInterface, 0), "Automatic");
    EXPECT_EQ(ComboText(page, prefpage::kNetworkInterface, 1), "10.0.0.1 - eth0");
    EXPECT_EQ(ComboText(page, prefpage::kNetworkInterface, 2), "10.0.0.2 - eth1");
    // CB_ERR is -1 as well, so this value means something only because the count above has shown
    // that item 0 exists.
    EXPECT_EQ(::SendDlgItemMessageA(page, prefpage::kNetworkInterface, CB_GETITEMDATA, 0, 0), -1);
    EXPECT_EQ(::SendDlgItemMessageA(page, prefpage::kNetworkInterface, CB_GETITEMDATA, 2, 0), 2);
    EXPECT_EQ(ComboText(page, prefpage::kTelevisionStandard, 1), "NTSC");
}

TEST_F(PageControlsTest, AnInterfaceBeyondTheListShowsAutomatic)
{
    CAppSettings& settings = AppSettings();
    // The list holds two interfaces, so 5 points past its end. ShowApplicationPage gets the
    // settings by reference and corrects them itself, which the last check relies on.
    settings.m_multicastInterface = 5;
    HWND page = MakePage(kApplicationTemplate);
    prefpage::FillApplicationControls(page, ShowApplicationPage(settings, m_interfaces.Count()),
                                      prefpage::InterfaceItems(m_interfaces));
    const int selected = static_cast<int>(::SendDlgItemMessageA(page, prefpage::kNetworkInterface, CB_GETCURSEL, 0, 0));
    // The selection is compared by its text, so the check holds for what the user reads and not
    // just for an index.
    EXPECT_EQ(ComboText(page, prefpage::kNetworkInterface, selected), "Automatic");
    EXPECT_EQ(static_cast<int>(settings.m_multicastInterface), -1) << "the correction stays in the settings";
}

TEST_F(PageControlsTest, TheStoredPasswordIsShownTypedBehindBullets)
{
    CAppSettings& settings = AppSettings();
    // The stored form has each character moved up by one: "bcd" is shown as "abc", and typing
    // "abc" stores "bcd" again, as the cases further down expect.
    settings.m_configPassword = "bcd";
    HWND page = MakePage(kApplicationTemplate);
    prefpage::FillApplicationControls(page, ShowApplicationPage(settings, 0), prefpage::InterfaceItems(m_interfaces));
    char text[64] = {};
    ::GetDlgItemTextA(page, prefpage::kConfigPassword, text, sizeof text);
    EXPECT_STREQ(text, "abc");
    // ES_PASSWORD changes only the drawing; the text read above still comes back in clear, which
    // is what reading the page back needs.
    EXPECT_NE(::GetWindowLongA(::GetDlgItem(page, prefpage::kConfigPassword), GWL_STYLE) & ES_PASSWORD, 0);
    // AppSettings() hands out a reference, so the password is removed again rather than left for
    // the next user of the settings.
    settings.m_configPassword.clear();
}

// The first three fields are what the page is given, the stored ones what the settings must hold
// afterwards; storedPassword is in the shifted form.
struct StoreCase {
    const char* inputLost;
    const char* password;
    bool protection;
    int storedInputLost;
    const char* storedPassword;
    int storedProtection;
    const char* why;
};

TEST_F(PageControlsTest, WhatTheControlsHoldIsStoredAsTheModelSays)
{
    // Protection is ticked in every row, so the 0 in the last one can come only from the empty
    // password.
    const StoreCase cases[] = {
        {"0", "abc", true, 1, "bcd", 1, "a time-out of 0 becomes 1"},
        {"-3", "abc", true, 1, "bcd", 1, "a negative time-out becomes 1"},
        {"12", "", true, 12, "", 0, "an empty password turns the protection off"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.why);
        HWND page = MakePage(kApplicationTemplate);
        // The values start from the current settings and only the fields under test are replaced;
        // what one row stored is therefore the starting point of the next.
        ApplicationPageValues values = ShowApplicationPage(AppSettings(), m_interfaces.Count());
        values.inputLostTimeout = c.inputLost;
        values.password = c.password;
        values.usePasswordProtection = c.protection;
        values.logOutputPath = Folder().Path().string();
        prefpage::FillApplicationControls(page, values, prefpage::InterfaceItems(m_interfaces));
        // The values go through the real controls before they are stored, so a mistake in filling
        // or reading shows up here too.
        StoreApplicationPage(prefpage::ReadApplicationControls(page), AppSettings());
        EXPECT_EQ(static_cast<int>(AppSettings().m_inputLostTimeout), c.storedInputLost);
        EXPECT_EQ(AppSettings().m_configPassword, c.storedPassword);
        EXPECT_EQ(static_cast<int>(AppSettings().m_useConfigPassword), c.storedProtection);
    }
    AppSettings().m_useConfigPassword = 0;
    AppSettings().m_configPassword.clear();
}

// Typed into the page's edits: each refused text is named with its field and
// the stored setting stays as it was.
TEST_F(PageControlsTest, RefusedFieldsAreNamedAndKeepTheirSetting)
{
    // With an ordinary file in the way, no folder can be made at "a-file/logs", not even by root,
    // whom a lack of permissions would not stop.
    std::ofstream(Folder().Path() / "a-file") << "x";
    const std::string unmakable = (Folder().Path() / "a-file" / "logs").string();
    struct Case {
        // Changes one field of the shown values, as typing into one edit would; the first row
        // changes nothing and proves that the starting values are accepted.
        std::function<void(ApplicationPageValues&)> type;
        const char* field;  // the refusal starts with it; null: taken
        const char* why;
    };
    const Case cases[] = {
        {[](ApplicationPageValues&) {}, nullptr, "the shown values"},
        {[](ApplicationPageValues& v) { v.multicastAddress = "999.1.1.1"; }, "Multicast Address", "no address"},
        {[](ApplicationPageValues& v) { v.multicastAddress = "10.1.1.1"; }, "Multicast Address", "a unicast address"},
        {[](ApplicationPageValues& v) { v.multicastAddress = "239.0.0.9"; }, nullptr, "a group"},
        {[&](ApplicationPageValues& v) { v.logOutputPath = unmakable; }, "Log Output Path", "under a file"},
        {[](ApplicationPageValues& v) { v.inputLostTimeout = "99999999"; }, "Input Lost timeout", "years"},
        {[](ApplicationPageValues& v) { v.multicastPort = "5004abc"; }, "Multicast Port", "text after the port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AppSettings().m_multicastAddress = "239.10.10.12";
        AppSettings().m_outputPath = Folder().Path().string();
        AppSettings().m_inputLostTimeout = 4;
        AppSettings().m_multicastPort = 1234;
        HWND page = MakePage(kApplicationTemplate);
        ApplicationPageValues values = ShowApplicationPage(AppSettings(), m_interfaces.Count());
        c.type(values);
        prefpage::FillApplicationControls(page, values, prefpage::InterfaceItems(m_interfaces));
        const std::vector<std::string> refused =
            StoreApplicationPage(prefpage::ReadApplicationControls(page), AppSettings());
        if (c.field == nullptr) {
            // The streamed part is evaluated only when the check fails, and then the list has an
            // entry, so front() is never called on an empty list.
            EXPECT_TRUE(refused.empty()) << refused.front();
            EXPECT_EQ(AppSettings().m_multicastAddress, values.multicastAddress);
            continue;
        }
        // This has to be an ASSERT, since the next line reads refused[0].
        ASSERT_EQ(refused.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the field's name.
        EXPECT_EQ(refused[0].rfind(c.field, 0), 0u) << refused[0];
        // The three fields that weren't changed were shown from the settings, so they store the
        // same values again; all four must come out as set above, whichever one was refused.
        EXPECT_EQ(AppSettings().m_multicastAddress, "239.10.10.12");
        EXPECT_EQ(AppSettings().m_outputPath, Folder().Path().string());
        EXPECT_EQ(static_cast<int>(AppSettings().m_inputLostTimeout), 4);
        EXPECT_EQ(static_cast<int>(AppSettings().m_multicastPort), 1234);
    }
}

TEST_F(PageControlsTest, TheFolderBrowserGivesTheChosenFolderOrNothing)
{
    // Past the old 260-byte limit: the folder comes back whole, not dropped.
    const std::filesystem::path deep = Folder().Path() / std::string(120, 'd') / std::string(120, 'e');
    const std::filesystem::path logs = deep / "logs";
    // The part below the test folder is 1 + 120 + 1 + 120 + 5 = 247 characters, so the folder's
    // own path must have at least 14. This check stops the test if a shorter one would make it
    // prove nothing.
    ASSERT_GT(logs.string().size(), 260u);
    std::filesystem::create_directories(logs);
    HWND page = MakePage(kApplicationTemplate);
    // The step is queued beforehand because BrowseForLogFolder returns only once its dialog is
    // answered. It captures logs by reference, which outlives the call.
    m_scripted->steps.push_back([&](HWND browser) {
        ::SetDlgItemTextA(browser, IDC_BROWSE_EDIT, logs.string().c_str());
        ::SendMessageA(browser, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(prefpage::BrowseForLogFolder(page), logs.string());
    m_scripted->steps.push_back([](HWND browser) { ::SendMessageA(browser, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(prefpage::BrowseForLogFolder(page), "") << "cancelled";
    // One caption for each of the two calls shows that the cancelled one opened its dialog too and
    // didn't return empty for some other reason.
    EXPECT_EQ(m_scripted->dialogCaptions.size(), 2u);
    EXPECT_EQ(m_scripted->unexpected, 0);
}

TEST_F(PageControlsTest, TheBackupPageShowsAndReadsBack)
{
    HWND page = MakePage(kBackupTemplate);
    ASSERT_NE(page, nullptr);
    // Both hosts are in one string, and the semicolon must come back as typed, since the page
    // values don't split it.
    const BackupPageValues values{true, "main-a;main-b"};
    prefpage::FillBackupControls(page, values);
    const BackupPageValues read = prefpage::ReadBackupControls(page);
    EXPECT_TRUE(read.usePing);
    EXPECT_EQ(read.pingHosts, "main-a;main-b");
}

}  // namespace
}  // namespace frametest
