// The shipped plug-ins' own settings dialogs, as the settings dialogs'
// "Configure" runs them over the application's window: what they look like,
// what they take and refuse as typed (the field named), that Cancel changes
// nothing, and that a UDP input configured through its dialog receives a
// stream on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "PaneFixture.h"
#include "engine/PluginManager.h"
#include "engine/TSInputContainer.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "plugins/common/DialogIds.h"
#include "tests/plugins/PluginTestSupport.h"
#include "engine/DVBOutputContainer.h"
#include "ui/panes/InputSettingsDialog.h"
#include "ui/panes/OutputSettingsDialog.h"
#include "ui/panes/PaneCommands.h"
#include "ui/panes/PluginConfigure.h"

namespace plugindialogs {
namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;
using panetest::PaneFixture;
using panetest::Press;
using panetest::SetText;

// Tolerance 2, as the panes' other dialog pictures: drawn by this process
// alone on the bundled faces.
constexpr int kGoldenTolerance = 2;
// Bytes in one transport stream packet. The one-packet stream.ts of SetUp and the datagram sizes
// of the two loopback tests are counted in it.
constexpr size_t kPacket = 188;

// Selects the plug-in a test case works on. NameOf, IsInput, Stored and Baseline each branch on
// it, so a new value has to be considered in all four.
enum class EPlugin { UdpInput, UdpOutput, FileInput, FileOutput };

// The same text serves as the key for finding the plug-in's record, as the caption its dialog must
// show and as the caption of its refusal boxes, so it must match exactly.
const char* NameOf(EPlugin plugin)
{
    switch (plugin) {
    case EPlugin::UdpInput: return "UDP Input";
    case EPlugin::UdpOutput: return "UDP Output";
    case EPlugin::FileInput: return "File Input";
    case EPlugin::FileOutput: return "File Output";
    }
    return "";
}

// Decides in Configure which list of the plug-in manager is searched and which plug-in interface
// the dialog is run with.
bool IsInput(EPlugin plugin) { return plugin == EPlugin::UdpInput || plugin == EPlugin::FileInput; }

// A parameter field as the dialog's control `id` of the plug-in writes it.
std::string Stored(EPlugin plugin, int id, const CDeviceParameters& p)
{
    // The UDP output uses the parameter fields the other way round: the destination is in
    // szBindAddress and BindPort, the interface in szIPAddress. IPPort is then free to hold the
    // packets per datagram. For the UDP input, address and port are in szIPAddress and IPPort and
    // the interface is in szBindAddress.
    const bool udpOut = plugin == EPlugin::UdpOutput;
    switch (id) {
    case IDC_PLUGIN_ADDRESS: return udpOut ? p.szBindAddress : p.szIPAddress;
    case IDC_PLUGIN_PORT: return std::to_string(udpOut ? p.BindPort : p.IPPort);
    case IDC_PLUGIN_INTERFACE: return udpOut ? p.szIPAddress : p.szBindAddress;
    case IDC_PLUGIN_PACKETS: return std::to_string(p.IPPort);
    case IDC_PLUGIN_FILE: return p.szLastTSFile;
    case IDC_PLUGIN_LOOP: return std::to_string(p.Looped);
    // The tick and the number are joined so that one comparison covers both: a ticked box with
    // 5000000 typed reads "1/5000000".
    case IDC_PLUGIN_BITRATE: return std::to_string(p.Lock2FixedBitrate) + "/" + std::to_string(p.FixedBitrate);
    }
    // Equals none of the texts in kTypedCases, so a control without a mapping here fails the
    // comparison rather than passing unnoticed.
    return "?";
}

// Forwards the idle notice of a dialog owned by another dialog to the frame,
// whose script then answers it too (the plug-in's dialog over "Configure Input").
class CIdleForwarder {
public:
    // Needs to live for as long as the nested dialogs run. The target window is held in a static,
    // so one forwarder at a time may exist; a second would replace the first one's frame, and its
    // destructor would clear it.
    explicit CIdleForwarder(HWND frame)
    {
        s_frame = frame;
        // A thread hook on sent messages: it sees those going to windows of the calling thread,
        // which is the thread the tests run their dialogs on.
        m_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CIdleForwarder()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_frame = nullptr;
    }
    CIdleForwarder(const CIdleForwarder&) = delete;
    CIdleForwarder& operator=(const CIdleForwarder&) = delete;

private:
    // WM_ENTERIDLE goes to the owner of a modal dialog. When that owner is itself a dialog, the
    // frame would hear nothing and its next step would never run, so the notice is sent on to the
    // frame with the same parameters.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // The comparison with s_frame also ends the recursion: the message sent below passes
        // through this hook again, now addressed to the frame, and is not forwarded a second time.
        // A negative code must not be processed, hence the test on it comes before the message is
        // read.
        if (code >= 0 && call->message == WM_ENTERIDLE && call->hwnd != s_frame && s_frame != nullptr)
            ::SendMessageA(s_frame, WM_ENTERIDLE, call->wParam, call->lParam);
        // Reached for forwarded messages as well, so the dialog that owns the idle one still gets
        // its own notice.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // Static because a hook procedure is given no pointer to an object.
    static inline HWND s_frame = nullptr;
    HHOOK m_hook = nullptr;
};

// Runs the plug-ins' modal dialogs from a script. A test queues steps with Then and afterwards
// makes the call that opens the dialog; the frame hands each dialog to the next step while that
// call is still blocked. Steps are therefore queued in the order the dialogs open, and the results
// are checked once the call has returned.
class PluginDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The plug-in root is set before the manager scans, so that the scan looks among the
        // project's own built plug-ins.
        plugintest::SetCommonFilesDir(plugintest::ProjectPluginRoot());
        m_plugins = std::make_unique<CPluginManager>();
        m_plugins->ScanInputPlugins();
        m_stream = m_folder.File("stream.ts");
        // The file has to exist because the file input refuses a path that does not. Its content
        // is one packet's length of 0x47, the transport stream sync byte, and no more is needed
        // for checking a path.
        plugintest::WriteFileBytes(m_stream, std::vector<unsigned char>(kPacket, 0x47));
    }
    void TearDown() override
    {
        // Together the two checks tie the script to the dialogs one to one: this one catches a
        // dialog that had no step left, the next one a step whose dialog never opened.
        EXPECT_EQ(pane.Frame().unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(pane.Frame().steps.empty()) << "steps left over";
    }
    // Must be called before the dialog is opened, since the opening call does not return until the
    // dialog is closed. The steps capture the test's locals by reference, so those locals have to
    // outlive that call.
    void Then(std::function<void(HWND)> step) { pane.Frame().steps.push_back(std::move(step)); }

    // Valid parameters of the plug-in, as an operator left them.
    CDeviceParameters Baseline(EPlugin plugin) const
    {
        // Fields not set below keep their initial value; for the file input this means Loop and
        // the fixed bitrate start unticked. Every plug-in gets values its dialog accepts, so a
        // typed case can be refused for no other field than the one it changes.
        CDeviceParameters p{};
        switch (plugin) {
        case EPlugin::UdpInput:
            plugintest::SetText(p.szIPAddress, "127.0.0.1");
            p.IPPort = 5000;
            break;
        case EPlugin::UdpOutput:
            plugintest::SetText(p.szBindAddress, "127.0.0.1");
            p.BindPort = 5000;
            // Packets per datagram, not a port: the UDP output keeps that count in this field.
            p.IPPort = 7;
            break;
        case EPlugin::FileInput:
            plugintest::SetText(p.szLastTSFile, m_stream);
            break;
        case EPlugin::FileOutput:
            // This file is not created. The file output asks for a folder it can write to, not for
            // an existing file.
            plugintest::SetText(p.szLastTSFile, m_folder.File("out.ts"));
            break;
        }
        return p;
    }

    // Runs the plug-in's dialog as "Configure" does, over the frame.
    bool Configure(EPlugin plugin, CDeviceParameters& parameters)
    {
        // Inputs and outputs have separate records and separate interfaces, so the lookup and the
        // template argument differ while the rest is the same. The result is true when the dialog
        // was confirmed, and the parameters then carry what was typed.
        if (IsInput(plugin)) {
            const CInputPluginRecord* record = m_plugins->FindInputPlugin(NameOf(plugin));
            EXPECT_NE(record, nullptr) << NameOf(plugin);
            // A plug-in that was not found has already been reported as a failure above; the null
            // check turns it into "not confirmed" instead of dereferencing it.
            return record != nullptr &&
                   pluginconfigure::RunPluginDialog<CSourcePlugin>(*record, parameters, pane.Owner());
        }
        const COutputPluginRecord* record = m_plugins->FindOutputPlugin(NameOf(plugin));
        EXPECT_NE(record, nullptr) << NameOf(plugin);
        return record != nullptr && pluginconfigure::RunPluginDialog<COutputPlugin>(*record, parameters, pane.Owner());
    }

    // "{dir}" in a typed text stands for the test's folder.
    std::string Typed(const char* text) const
    {
        std::string typed = text;
        // Replaces the first "{dir}", whose five characters are the 5 below, so "{dir}/missing.ts"
        // becomes the folder's path followed by "/missing.ts". Text without the mark is returned
        // unchanged, spaces included.
        const size_t at = typed.find("{dir}");
        if (at != std::string::npos)
            typed.replace(at, 5, m_folder.Path());
        return typed;
    }

    // Declared first and so destroyed last: the frame and the application outlive the plug-in
    // manager and the temporary folder.
    PaneFixture pane;
    plugintest::CTempFolder m_folder;
    std::unique_ptr<CPluginManager> m_plugins;
    // Path of the one-packet file written in SetUp; it lies in m_folder and goes with it.
    std::string m_stream;
};

// Returns at most 1023 characters, the buffer less its terminator; a longer text would come back
// cut. An empty control gives an empty string.
std::string DialogText(HWND dialog, int id)
{
    char text[1024] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void ExpectDialogPicture(HWND dialog, const std::string& name)
{
    panetest::ExpectDialogMatchesGolden(dialog, name, kGoldenTolerance);
}

// Each case lays its own values over the baseline, opens the dialog, compares it with its stored
// picture and cancels. The checks on the window are made inside the step because the dialog is
// gone once Configure returns.
TEST_F(PluginDialogsTest, EachShippedPluginShowsItsSettings)
{
    struct {
        EPlugin plugin;
        const char* golden;
        // Applied after Baseline, so it needs to name just the fields whose display matters for
        // the picture.
        std::function<void(CDeviceParameters&)> values;
    } const cases[] = {
        {EPlugin::UdpInput, "plugin_udp_input",
         [](CDeviceParameters& p) {
             plugintest::SetText(p.szIPAddress, "239.1.2.3");
             p.IPPort = 1234;
             plugintest::SetText(p.szBindAddress, "127.0.0.1");
         }},
        {EPlugin::UdpOutput, "plugin_udp_output",
         [](CDeviceParameters& p) {
             // Destination in the bind fields and interface in szIPAddress, as the UDP output
             // reads them.
             plugintest::SetText(p.szBindAddress, "239.1.2.3");
             p.BindPort = 1234;
             plugintest::SetText(p.szIPAddress, "127.0.0.1");
             p.IPPort = 0;  // unset: the plug-in's 7 is shown
         }},
        {EPlugin::FileInput, "plugin_file_input",
         [](CDeviceParameters& p) {
             plugintest::SetText(p.szLastTSFile, "/srv/streams/news.ts");
             p.Looped = 1;
             p.Lock2FixedBitrate = 0;
             p.FixedBitrate = 0;
         }},
        {EPlugin::FileOutput, "plugin_file_output",
         [](CDeviceParameters& p) { plugintest::SetText(p.szLastTSFile, "/srv/recordings/air.ts"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.plugin));
        CDeviceParameters parameters = Baseline(c.plugin);
        c.values(parameters);
        std::string caption;
        Then([&](HWND dialog) {
            char text[64] = {};
            ::GetWindowTextA(dialog, text, sizeof text);
            // Copied out of the step so that it can be compared after the run. If no step ran, the
            // caption stays empty and the comparison below fails.
            caption = text;
            EXPECT_EQ(::GetWindow(dialog, GW_OWNER), pane.Owner()) << "over the window that asked";
            // Centred over its owner, not at the owner's top-left corner.
            RECT own{}, shown{};
            ::GetWindowRect(pane.Owner(), &own);
            ::GetWindowRect(dialog, &shown);
            // One pixel of slack for the halving of odd sizes. With an owner from 0 to 801 the
            // centre is 400; a dialog 300 wide placed at 251 has its centre at 401 and is still
            // centred.
            EXPECT_NEAR((shown.left + shown.right) / 2, (own.left + own.right) / 2, 1);
            EXPECT_NEAR((shown.top + shown.bottom) / 2, (own.top + own.bottom) / 2, 1);
            ExpectDialogPicture(dialog, c.golden);
            Press(dialog, IDCANCEL);
        });
        EXPECT_FALSE(Configure(c.plugin, parameters));
        EXPECT_EQ(caption, NameOf(c.plugin));
    }
}

// One row types one text into one control and presses OK. The other controls keep their baseline
// values, so the outcome depends on that text alone.
struct CTypedCase {
    EPlugin plugin;
    int field;
    const char* typed;
    // A piece of the expected message rather than the whole, because the temporary folder's path
    // in front of "/missing.ts" differs from run to run.
    const char* refusal;  // null: taken
    const char* stored;   // what the parameter then reads (null: as typed)
};

const CTypedCase kTypedCases[] = {
    {EPlugin::UdpInput, IDC_PLUGIN_ADDRESS, "999.1.1.1", "Address \"999.1.1.1\" is not an IPv4 address", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_ADDRESS, "1.2.3", "Address \"1.2.3\" is not an IPv4 address", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_ADDRESS, "192.0.2.1",
     "Address 192.0.2.1 is neither a multicast group nor an address of this machine.", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_ADDRESS, "239.1.2.3", nullptr, nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_ADDRESS, " 127.0.0.1 ", nullptr, "127.0.0.1"},
    {EPlugin::UdpInput, IDC_PLUGIN_ADDRESS, "", nullptr, nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_PORT, "", "Port is empty.", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_PORT, "0", "Port is too small (below 1).", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_PORT, "65536", "Port is too large (above 65535).", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_PORT, "-5", "Port is too small (below 1).", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_PORT, "12abc", "Port has text after the number.", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_PORT, "abc", "Port is not a number.", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_PORT, "99999999999999999999", "Port is too large.", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_PORT, "1", nullptr, nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_PORT, "65535", nullptr, nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_INTERFACE, "239.1.1.1",
     "Interface 239.1.1.1 is a multicast group, not an address of this machine.", nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_INTERFACE, "192.0.2.1", "Interface 192.0.2.1 is not an address of this machine.",
     nullptr},
    {EPlugin::UdpInput, IDC_PLUGIN_INTERFACE, "127.0.0.1", nullptr, nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_ADDRESS, "", "Destination is empty.", nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_ADDRESS, "0.0.0.0", "Destination 0.0.0.0 names no host.", nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_ADDRESS, "256.1.1.1", "Destination \"256.1.1.1\" is not an IPv4 address",
     nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_ADDRESS, "239.1.2.3", nullptr, nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_ADDRESS, "192.0.2.1", nullptr, nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_PORT, "70000", "Port is too large (above 65535).", nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_PORT, "1234", nullptr, nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_INTERFACE, "192.0.2.1", "Interface 192.0.2.1 is not an address of this machine.",
     nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_PACKETS, "0", "Packets per datagram is too small (below 1).", nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_PACKETS, "349", "Packets per datagram is too large (above 348).", nullptr},
    {EPlugin::UdpOutput, IDC_PLUGIN_PACKETS, "348", nullptr, nullptr},
    {EPlugin::FileInput, IDC_PLUGIN_FILE, "", "File is empty.", nullptr},
    {EPlugin::FileInput, IDC_PLUGIN_FILE, "{dir}/missing.ts", "/missing.ts\" does not exist.", nullptr},
    {EPlugin::FileInput, IDC_PLUGIN_FILE, "{dir}", "\" is a folder.", nullptr},
    {EPlugin::FileInput, IDC_PLUGIN_FILE, "{dir}/stream.ts", nullptr, nullptr},
    {EPlugin::FileInput, IDC_PLUGIN_BITRATE, "fast", "Fixed bitrate is not a number.", nullptr},
    {EPlugin::FileInput, IDC_PLUGIN_BITRATE, "999", "Fixed bitrate is too small (below 1000).", nullptr},
    {EPlugin::FileInput, IDC_PLUGIN_BITRATE, "5000000", nullptr, "1/5000000"},
    {EPlugin::FileOutput, IDC_PLUGIN_FILE, "", "File is empty.", nullptr},
    {EPlugin::FileOutput, IDC_PLUGIN_FILE, "{dir}/gone/out.ts", "/gone\" does not exist.", nullptr},
    {EPlugin::FileOutput, IDC_PLUGIN_FILE, "{dir}", "\" is a folder.", nullptr},
    {EPlugin::FileOutput, IDC_PLUGIN_FILE, "/proc/out.ts", "File \"/proc/out.ts\": the folder \"/proc\" cannot be written to.",
     nullptr},
    {EPlugin::FileOutput, IDC_PLUGIN_FILE, "{dir}/air.ts", nullptr, nullptr},
};

TEST_F(PluginDialogsTest, TypedValuesAreTakenOrRefusedNamingTheField)
{
    for (const CTypedCase& c : kTypedCases) {
        const std::string typed = Typed(c.typed);
        SCOPED_TRACE(std::string(NameOf(c.plugin)) + ": \"" + typed + "\"");
        const CDeviceParameters before = Baseline(c.plugin);
        CDeviceParameters parameters = before;
        // Made anew for each row, so the count of presented boxes below belongs to this row alone.
        ScriptedMessageBoxAnswerer answers;
        if (c.refusal != nullptr)
            answers.Expect(c.refusal, MessageBoxAnswer{IDOK});
        Then([&](HWND dialog) {
            // The bitrate field is disabled until its box is ticked. CheckDlgButton changes the
            // tick without notifying the dialog, so the press that follows is what makes the
            // dialog react and enable the field.
            if (c.field == IDC_PLUGIN_BITRATE) {
                ::CheckDlgButton(dialog, IDC_PLUGIN_FIXED_BITRATE, BST_CHECKED);
                Press(dialog, IDC_PLUGIN_FIXED_BITRATE);
                EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_PLUGIN_BITRATE))) << "ticked, it can be typed";
            }
            SetText(dialog, c.field, typed);
            Press(dialog, IDOK);
            // An accepted OK has closed the dialog, so its handle must not be used any further.
            if (c.refusal == nullptr)
                return;
            // Checked before Cancel, while the refused dialog is still open and holds the focus.
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, c.field)) << "the caret is put in the refused field";
            Press(dialog, IDCANCEL);  // the refusal kept the dialog open
        });
        const bool confirmed = Configure(c.plugin, parameters);
        // An assertion that ends the test, since the first presented box is indexed right after
        // it. For an accepted row it proves that no box appeared at all.
        ASSERT_EQ(answers.Presented().size(), c.refusal != nullptr ? 1u : 0u);
        if (c.refusal != nullptr) {
            EXPECT_EQ(answers.Presented()[0].caption, NameOf(c.plugin));
            EXPECT_FALSE(confirmed);
            // Compares the whole structure, so a field other than the typed one that was changed
            // before the refusal is caught too.
            EXPECT_EQ(std::memcmp(&parameters, &before, sizeof parameters), 0) << "nothing of a refused dialog stays";
            continue;
        }
        EXPECT_TRUE(confirmed);
        // Reads the value back through Stored, which knows the field each plug-in keeps it in.
        EXPECT_EQ(Stored(c.plugin, c.field, parameters), c.stored != nullptr ? std::string(c.stored) : typed);
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("air.ts"))) << "checking the output file leaves nothing behind";
}

// Fills in values and leaves by Cancel, then compares the whole structure with its copy from
// before. No message box is expected, since nothing is confirmed.
TEST_F(PluginDialogsTest, CancelLeavesTheParametersAsTheyWere)
{
    struct {
        EPlugin plugin;
        std::vector<std::pair<int, const char*>> typed;
        // A check box to tick besides the typed texts, or 0 for none. The file input's typed path
        // is the one it already had, so for that plug-in the Loop tick is the change that Cancel
        // has to discard.
        int tick;
    } const cases[] = {
        {EPlugin::UdpInput, {{IDC_PLUGIN_ADDRESS, "239.9.9.9"}, {IDC_PLUGIN_PORT, "6000"}, {IDC_PLUGIN_INTERFACE, "127.0.0.1"}}, 0},
        {EPlugin::UdpOutput, {{IDC_PLUGIN_ADDRESS, "239.9.9.9"}, {IDC_PLUGIN_PORT, "6000"}, {IDC_PLUGIN_PACKETS, "20"}}, 0},
        {EPlugin::FileInput, {{IDC_PLUGIN_FILE, "{dir}/stream.ts"}}, IDC_PLUGIN_LOOP},
        {EPlugin::FileOutput, {{IDC_PLUGIN_FILE, "{dir}/other.ts"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.plugin));
        const CDeviceParameters before = Baseline(c.plugin);
        CDeviceParameters parameters = before;
        Then([&](HWND dialog) {
            for (const auto& [id, text] : c.typed)
                SetText(dialog, id, Typed(text));
            if (c.tick != 0)
                ::CheckDlgButton(dialog, c.tick, BST_CHECKED);
            Press(dialog, IDCANCEL);
        });
        EXPECT_FALSE(Configure(c.plugin, parameters));
        EXPECT_EQ(std::memcmp(&parameters, &before, sizeof parameters), 0);
    }
}

// Ticks Loop but leaves the fixed bitrate unticked, and checks that the first is stored while the
// second keeps its old number.
TEST_F(PluginDialogsTest, LoopAndFixedBitrateOfAFileInputAreTakenTogether)
{
    CDeviceParameters parameters = Baseline(EPlugin::FileInput);
    parameters.FixedBitrate = 7000000;  // kept while unticked
    Then([&](HWND dialog) {
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_PLUGIN_BITRATE))) << "unticked, the bitrate rests";
        EXPECT_EQ(::IsDlgButtonChecked(dialog, IDC_PLUGIN_LOOP), UINT(BST_UNCHECKED));
        ::CheckDlgButton(dialog, IDC_PLUGIN_LOOP, BST_CHECKED);
        // If the field were read, this text would be refused as not a number, as "fast" is in
        // kTypedCases, and the dialog would stay open. Being accepted shows that the unticked
        // field is skipped.
        SetText(dialog, IDC_PLUGIN_BITRATE, "not read while unticked");
        Press(dialog, IDOK);
    });
    ASSERT_TRUE(Configure(EPlugin::FileInput, parameters));
    EXPECT_EQ(parameters.Looped, 1);
    EXPECT_EQ(parameters.Lock2FixedBitrate, 0);
    // The earlier number survives, neither cleared nor overwritten with the text in the disabled
    // field.
    EXPECT_EQ(parameters.FixedBitrate, 7000000);
}

// Two dialogs are nested here. Pressing Browse in the first step opens the file dialog and does
// not return until the second step has confirmed it, so the first step can read the chosen path on
// its next statement.
TEST_F(PluginDialogsTest, BrowseWritesTheFileChosenInTheHostsFileDialog)
{
    CIdleForwarder forwarder(pane.Owner());  // the file dialog is owned by the plug-in's
    for (const EPlugin plugin : {EPlugin::FileInput, EPlugin::FileOutput}) {
        SCOPED_TRACE(NameOf(plugin));
        // An input has to be given a file that exists; an output is given a new name in an
        // existing folder.
        const std::string chosen = plugin == EPlugin::FileInput ? m_stream : m_folder.File("picked.ts");
        CDeviceParameters parameters = Baseline(plugin);
        std::string title;
        Then([&](HWND dialog) {
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_PLUGIN_BROWSE)));
            Press(dialog, IDC_PLUGIN_BROWSE);
            EXPECT_EQ(DialogText(dialog, IDC_PLUGIN_FILE), chosen) << "the field shows the choice";
            Press(dialog, IDOK);
        });
        // Queued before Configure like the first step, although it runs in the middle of it. It
        // types the path into edt1, the common file dialog's name field.
        Then([&](HWND files) {
            char text[64] = {};
            ::GetWindowTextA(files, text, sizeof text);
            title = text;
            ::SetDlgItemTextA(files, edt1, chosen.c_str());
            Press(files, IDOK);
        });
        ASSERT_TRUE(Configure(plugin, parameters));
        // The title tells which of the two common dialogs was opened: the one for existing files
        // or the one for saving.
        EXPECT_EQ(title, plugin == EPlugin::FileInput ? "Open" : "Save As");
        EXPECT_EQ(std::string(parameters.szLastTSFile), chosen);
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("picked.ts"))) << "choosing makes no file";
}

// A plain socket on 127.0.0.1 that sends the test's datagrams.
class CLoopbackSender {
public:
    // Owns the descriptor and closes it in the destructor, which is why copying is deleted: a copy
    // would close the same descriptor twice. The socket is not bound; the system gives it a port
    // on the first send.
    CLoopbackSender() : m_socket(::socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~CLoopbackSender() { ::close(m_socket); }
    CLoopbackSender(const CLoopbackSender&) = delete;
    CLoopbackSender& operator=(const CLoopbackSender&) = delete;
    void SendTo(int port, const unsigned char* bytes, size_t size)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port and address go into the structure in network byte order.
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(m_socket, bytes, size, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }

private:
    int m_socket;
};

// Gives an empty string when the file cannot be opened, so a settings file that was not written
// shows up as a failed search in the test.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes from the typed settings to received bytes in three parts: the input is configured through
// two nested dialogs, the stored and saved parameters are checked, and a plug-in object is then
// run with exactly those parameters.
TEST_F(PluginDialogsTest, AUdpInputConfiguredThroughConfigureReceivesAStreamOnLoopback)
{
    const std::vector<unsigned char> stream = plugintest::MakeTransportStream(m_folder.Path(), 1.0);
    ASSERT_FALSE(stream.empty()) << "ffmpeg made no stream";
    // Whole packets only, so the stream splits into datagrams without cutting a packet.
    ASSERT_EQ(stream.size() % kPacket, 0u);
    const int port = plugintest::FreeUdpPort();

    // The operator's way: the input's "Configure", the device "UDP Input",
    // its own "Configure", address and port typed, OK twice.
    CTSInputContainer& input = pane.AddInput(3, "Studio feed");
    input.m_pluginName = "UDP Input";
    pane.Inputs().RefreshTree();
    pane.Inputs().Tree().SelectItem(pane.Inputs().ItemOf(&input));
    // The command sent further down names no input, so the one to be configured is selected and
    // made current beforehand.
    pane.Inputs().SetCurrentInput(&input);
    // Removed so that the address and port found in the file later can only have been written by
    // this configuration.
    std::filesystem::remove(pane.App().InputsXmlPath());
    CIdleForwarder forwarder(pane.Owner());
    Then([&](HWND settings) {
        // Starting at -1 searches the list from its beginning. The result is negative when no
        // entry matches exactly.
        const int index = int(::SendDlgItemMessageA(settings, CInputSettingsDialog::kPluginId, CB_FINDSTRINGEXACT,
                                                   WPARAM(-1), reinterpret_cast<LPARAM>("UDP Input")));
        // The dialog must be closed on this path as well, or the command that opened it would not
        // return. That is why the failure is recorded without leaving the step at once. The
        // plug-in's own step then stays queued and TearDown reports it too.
        if (index < 0) {
            ADD_FAILURE() << "the shipped UDP Input is not listed";
            Press(settings, IDCANCEL);
            return;
        }
        ::SendDlgItemMessageA(settings, CInputSettingsDialog::kPluginId, CB_SETCURSEL, WPARAM(index), 0);
        // Returns after the plug-in's dialog, answered by the next step, has closed. The OK after
        // it confirms the outer dialog, which by then has the new parameters.
        Press(settings, CInputSettingsDialog::kConfigureId);
        Press(settings, IDOK);
    });
    Then([&](HWND plugin) {
        SetText(plugin, IDC_PLUGIN_ADDRESS, "127.0.0.1");
        SetText(plugin, IDC_PLUGIN_PORT, std::to_string(port));
        SetText(plugin, IDC_PLUGIN_INTERFACE, "");
        Press(plugin, IDOK);
    });
    // Blocks through both dialogs; from here on the input holds the result.
    pane.Command(pane.Inputs(), panecmd::kConfigureInput);
    ASSERT_EQ(input.m_pluginName, "UDP Input");
    EXPECT_STREQ(input.m_deviceParameters.szIPAddress, "127.0.0.1");
    EXPECT_EQ(input.m_deviceParameters.IPPort, port);
    const std::string saved = ReadText(pane.App().InputsXmlPath());
    EXPECT_NE(saved.find("127.0.0.1"), std::string::npos) << "Inputs.xml keeps the address";
    EXPECT_NE(saved.find(std::to_string(port)), std::string::npos) << "and the port";

    // The engine's sequence with what the dialog stored.
    const CInputPluginRecord* record = m_plugins->FindInputPlugin("UDP Input");
    ASSERT_NE(record, nullptr);
    CSourcePluginObject source = CSourcePluginObject::Create(*record);
    ASSERT_TRUE(source);
    // Parameters are handed over before Open, so that the plug-in opens with the typed address and
    // port.
    source->SetParameters(&input.m_deviceParameters);
    source->SetOption(0);
    ASSERT_EQ(source->Open(pane.Owner(), 0), 1);
    ASSERT_EQ(source->Start(), 1);
    // Sending starts after the plug-in has been started; a datagram sent to a port nobody has
    // bound is lost.
    CLoopbackSender sender;
    std::vector<unsigned char> received;
    std::vector<unsigned char> buffer(kPacket * 7);
    // Datagram by datagram, each waited for, so no burst outruns the socket.
    for (size_t at = 0; at < stream.size(); at += kPacket * 7) {
        // Seven packets, 1316 bytes, at a time, with the last datagram taking the remainder: 20
        // packets go out as 7, 7 and 6.
        const size_t size = std::min(stream.size() - at, kPacket * 7);
        sender.SendTo(port, stream.data() + at, size);
        // Each round reads all it sent, so the count waited for belongs to the current datagram.
        // The position in the message tells where a stream stalled.
        ASSERT_TRUE(plugintest::WaitFor([&] { return source->GetAvailable() >= size; }, 5000)) << "at byte " << at;
        source->Read(buffer.data(), unsigned(size));
        received.insert(received.end(), buffer.begin(), buffer.begin() + long(size));
    }
    source->Stop();
    source->Close();
    EXPECT_TRUE(received == stream) << "every byte of the stream, in order";
}

// Module names match in either case and with or without ".dll". An unknown call, another module or
// a null name yields a null pointer.
TEST(PluginSystemCalls, AModuleIsHandedOnlyTheSystemModulesCalls)
{
    struct {
        const char* module;
        const char* name;
        bool answered;
    } const cases[] = {
        {"user32.dll", "DialogBoxIndirectParamA", true},
        {"USER32", "MessageBoxA", true},
        {"user32.dll", "NoSuchCall", false},
        {"UdpInput.so", "GetClass", false},  // never another module's exports
        {nullptr, "MessageBoxA", false},
        {"user32.dll", nullptr, false},
    };
    for (const auto& c : cases) {
        // A null name is printed as "(null)", because building a std::string from a null pointer
        // is undefined.
        SCOPED_TRACE(std::string(c.module != nullptr ? c.module : "(null)") + "!" + (c.name != nullptr ? c.name : "(null)"));
        EXPECT_EQ(pluginconfigure::LookUpSystemCall(c.module, c.name) != nullptr, c.answered);
    }
}

// A socket on 127.0.0.1 at a port of the system's choice that takes the
// datagrams an output sends, waiting at most five seconds for each.
class CLoopbackReceiver {
public:
    CLoopbackReceiver() : m_socket(::socket(AF_INET, SOCK_DGRAM, 0))
    {
        // The port stays zero, which asks the system for a free one at bind; getsockname then
        // tells which it chose, and the test types that number into the dialog.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Keeps a test from hanging when nothing arrives: recv fails after the five seconds and
        // Receive returns an empty vector.
        timeval timeout{5, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~CLoopbackReceiver() { ::close(m_socket); }
    CLoopbackReceiver(const CLoopbackReceiver&) = delete;
    CLoopbackReceiver& operator=(const CLoopbackReceiver&) = delete;
    int Port() const { return m_port; }
    // Returns one datagram at its exact length, so the caller can check how packets were grouped
    // as well as their bytes.
    std::vector<unsigned char> Receive()
    {
        // Larger than any UDP datagram, so none is cut short.
        std::vector<unsigned char> datagram(65536);
        const ssize_t got = ::recv(m_socket, datagram.data(), datagram.size(), 0);
        datagram.resize(got > 0 ? size_t(got) : 0);
        return datagram;
    }

private:
    int m_socket;
    int m_port = 0;
};

// The way back of the input test: the output is configured through its dialogs, then a plug-in
// object writes packets that must arrive at a socket opened beforehand.
TEST_F(PluginDialogsTest, AUdpOutputConfiguredThroughConfigureSendsToTheTypedDestination)
{
    const std::vector<unsigned char> stream = plugintest::MakeTransportStream(m_folder.Path(), 0.2);
    // Enough for the four datagrams of five packets sent below, 3760 bytes in all.
    ASSERT_GE(stream.size(), kPacket * 5 * 4) << "ffmpeg made no stream";
    CLoopbackReceiver receiver;
    // The application's manager lists the output plug-ins it loaded; the
    // shipped one joins the test plug-ins.
    const std::string module = plugintest::ProjectPluginRoot() + "/Korvadel/Devices/Output/UdpOutput.so";
    // Two managers are in play: the settings dialog offers what the application's manager has
    // loaded, while the sending part at the end takes its record from m_plugins.
    ASSERT_EQ(pane.App().PluginManager().LoadOutputPlugin(module.c_str(), "UDP Output"), 1);
    CDVBOutputContainer& output = pane.AddOutput(4, "Contribution", 1, -1);
    output.m_pluginName = "UDP Output";
    pane.Outputs().RefreshTree();
    pane.Outputs().Tree().SelectItem(pane.Outputs().ItemOf(&output));
    // As with the input, a file from before must not be able to satisfy the search for the port.
    std::filesystem::remove(pane.App().OutputsXmlPath());
    CIdleForwarder forwarder(pane.Owner());
    Then([&](HWND settings) {
        const int index = int(::SendDlgItemMessageA(settings, COutputSettingsDialog::kPluginId, CB_FINDSTRINGEXACT,
                                                   WPARAM(-1), reinterpret_cast<LPARAM>("UDP Output")));
        if (index < 0) {
            ADD_FAILURE() << "the shipped UDP Output is not listed";
            Press(settings, IDCANCEL);
            return;
        }
        ::SendDlgItemMessageA(settings, COutputSettingsDialog::kPluginId, CB_SETCURSEL, WPARAM(index), 0);
        Press(settings, COutputSettingsDialog::kConfigureId);
        Press(settings, IDOK);
    });
    Then([&](HWND plugin) {
        SetText(plugin, IDC_PLUGIN_ADDRESS, "127.0.0.1");
        SetText(plugin, IDC_PLUGIN_PORT, std::to_string(receiver.Port()));
        // Differs from the 7 the plug-in shows when the count is unset, so datagrams of five
        // packets prove that the typed value was used.
        SetText(plugin, IDC_PLUGIN_PACKETS, "5");
        Press(plugin, IDOK);
    });
    pane.Command(pane.Outputs(), panecmd::kConfigureOutput);
    ASSERT_EQ(output.m_pluginName, "UDP Output");
    // The typed destination is expected in the bind fields and the packet count in IPPort, the UDP
    // output's own layout.
    EXPECT_STREQ(output.m_parameters.szBindAddress, "127.0.0.1");
    EXPECT_EQ(output.m_parameters.BindPort, receiver.Port());
    EXPECT_EQ(output.m_parameters.IPPort, 5);
    const std::string saved = ReadText(pane.App().OutputsXmlPath());
    EXPECT_NE(saved.find(std::to_string(receiver.Port())), std::string::npos) << "Outputs.xml keeps the port";

    // The engine's sequence with what the dialog stored: datagrams of five packets.
    const COutputPluginRecord* record = m_plugins->FindOutputPlugin("UDP Output");
    ASSERT_NE(record, nullptr);
    COutputPluginObject sink = COutputPluginObject::Create(*record);
    ASSERT_TRUE(sink);
    sink->SetParameters(&output.m_parameters);
    ASSERT_EQ(sink->Open(pane.Owner()), 1);
    ASSERT_EQ(sink->Start(18000000), 1);
    // Packets are written one by one and the plug-in gathers them. After the fifth a datagram must
    // arrive, which is received before the next group is written.
    for (size_t datagram = 0; datagram < 4; ++datagram) {
        const unsigned char* first = stream.data() + datagram * kPacket * 5;
        for (size_t packet = 0; packet < 5; ++packet)
            sink->Write(first + packet * kPacket, int(kPacket));
        const std::vector<unsigned char> received = receiver.Receive();
        // Compares length and content together: 5 x 188 is 940 bytes, so a datagram with four or
        // six packets fails as surely as one with wrong bytes.
        EXPECT_TRUE(received == std::vector<unsigned char>(first, first + kPacket * 5)) << "datagram " << datagram;
    }
    sink->Stop();
    sink->Close();
}

}  // namespace
}  // namespace plugindialogs
