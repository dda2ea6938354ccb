// The program as a black box meeting what its earlier runs left: a registry
// file it cannot read, one cut short inside a hex value, an older one without
// the end line, an empty one, a damaged show command, a damaged or missing
// layout version. Each is told in the daily log; the file is left as it was,
// or the damaged one is kept beside it as a numbered backup before the
// program writes it. And a message box raised
// while the splash shows (another program holds the recorder service's
// port) comes above everything, takes the keyboard, and Enter goes on to the
// main window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/TcpAcceptor.h"
#include "platform/display/Png.h"
#include "platform/registry/RegText.h"
#include "platform/testkit/ImageCompare.h"
#include "tests/ui/frame/ProgramOnX.h"

namespace {

namespace fs = std::filesystem;
using namespace programonx;

constexpr XRectangle kPlace{120, 90, 900, 640};

class StoredStateOnXTest : public ProgramOnXTest {
protected:
    void SetUp() override
    {
        ProgramOnXTest::SetUp();
        if (IsSkipped())
            return;
        // The daily log in the folder.
        m_folder.Write("settings.ini", "[Log]\r\nSaveToDisk=1\r\nOutputPath=" + Logs() + "\r\n");
    }
    std::string Logs() const { return m_folder.File("Logs"); }
    std::string DailyLog() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Logs(), error))
            if (entry.path().filename().string().ends_with("_log.txt"))
                return ReadFile(entry.path().string());
        return std::string();
    }
    void Place(Window window) { ProgramOnXTest::Place(window, kPlace); }
    bool Placed(Window window) const { return ProgramOnXTest::Placed(window, kPlace); }
};

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    return at == std::string::npos ? std::string() : text.replace(at, what.size(), with);
}

// A damaged show command costs only itself: the window comes back at its
// place and size, the daily log tells, the value is written whole again and
// the damaged file stays beside it.
TEST_F(StoredStateOnXTest, ADamagedShowCommandIsLoggedAndCostsOnlyItself)
{
    RunShown([&](Window window) { Place(window); });
    const std::string good = ReadFile(Registry());
    const std::string damagedShow = Replaced(good, "\"ShowCmd\"=dword:00000001", "\"ShowCmd\"=\"xy\"");
    ASSERT_FALSE(damagedShow.empty()) << good;
    WriteFile(Registry(), damagedShow);

    RunShown([&](Window window) {
        EXPECT_TRUE(WaitFor([&] { return Placed(window); })) << "the window's place and size are kept";
    });
    std::string log = DailyLog();
    EXPECT_NE(log.find("value \"ShowCmd\" of key \"SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\WindowPlacement"),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadFile(Registry()), good) << "written whole again";
    EXPECT_EQ(ReadFile(Registry() + ".bad"), damagedShow) << "the damaged file is kept beside it";
}

// A damaged layout version: the docking layout is not applied, the log says
// so, and the file is left byte for byte; the backup an earlier run kept
// beside it (here of a damaged show command) is never written over.
TEST_F(StoredStateOnXTest, ADamagedLayoutVersionIsLoggedAndTheFileLeftAsItIs)
{
    RunShown([&](Window window) { Place(window); });
    const std::string good = ReadFile(Registry());
    const std::string damagedShow = Replaced(good, "\"ShowCmd\"=dword:00000001", "\"ShowCmd\"=\"xy\"");
    ASSERT_FALSE(damagedShow.empty()) << good;
    WriteFile(Registry() + ".bad", damagedShow);

    const std::string damagedVersion = Replaced(good, "\"Major\"=dword:00000021", "\"Major\"=\"x\"");
    ASSERT_FALSE(damagedVersion.empty()) << good;
    WriteFile(Registry(), damagedVersion);
    RunShown([&](Window window) { EXPECT_TRUE(WaitFor([&] { return Placed(window); })); });
    const std::string log = DailyLog();
    EXPECT_NE(log.find("the version of the layout in \"SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\\" is damaged; the "
                       "docking layout is not applied and stays stored as it is"),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadFile(Registry()), damagedVersion) << "left byte for byte";
    EXPECT_EQ(ReadFile(Registry() + ".bad"), damagedShow) << "an earlier backup is never written over";
    // Written in between (the start-up deletes the stored shortcuts): kept first.
    if (fs::exists(Registry() + ".bad.2"))
        EXPECT_EQ(ReadFile(Registry() + ".bad.2"), damagedVersion);
}

// The text without the block of the key (its header line up to the blank line after it).
std::string WithoutKey(const std::string& text, const std::string& key)
{
    const size_t at = text.find("[HKEY_CURRENT_USER\\" + key + "]\n");
    if (at == std::string::npos) return std::string();
    return text.substr(0, at) + text.substr(text.find("\n\n", at) + 2);
}

// A layout whose version is missing (a value, or the whole key): the docking
// layout is not applied, the log says so, and the file is left byte for byte.
TEST_F(StoredStateOnXTest, AMissingLayoutVersionIsLoggedAndTheLayoutStaysStored)
{
    RunShown([&](Window window) { Place(window); });
    const std::string good = ReadFile(Registry());
    const std::string versionKey = "SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\RUDControlBarVersion";
    const std::string variants[] = {Replaced(good, "\"Major\"=dword:00000021\n", ""), WithoutKey(good, versionKey)};
    for (const std::string& missing : variants) {
        ASSERT_FALSE(missing.empty()) << good;
        WriteFile(Registry(), missing);
        fs::remove(Registry() + ".bad");
        RunShown([&](Window window) { EXPECT_TRUE(WaitFor([&] { return Placed(window); })); });
        const std::string log = DailyLog();
        EXPECT_NE(log.find("the version of the layout in \"SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\\" is missing; the "
                           "docking layout is not applied and stays stored as it is"),
                  std::string::npos)
            << log;
        EXPECT_EQ(ReadFile(Registry()), missing) << "left byte for byte";
        // Written in between (the start-up deletes the stored shortcuts): kept first.
        if (fs::exists(Registry() + ".bad"))
            EXPECT_EQ(ReadFile(Registry() + ".bad"), missing);
    }
}

// A registry file as the store writes it, in which only a key the program
// does not use wraps a long hex value, so a cut inside it loses nothing the
// program writes again.
std::string NotesFile()
{
    return ProgramRegistryText({{"Notes", {{"Blob", CRegistryValue{REG_BINARY, std::vector<BYTE>(60, 0x5A)}}}},
                                {"Settings", {{"ApplicationLook", CRegistryValue{REG_DWORD, {0x40, 0x80, 0, 0}}}}}});
}

// The line number (from 1) at which the text's first `what` stands.
std::string LineOf(const std::string& text, const std::string& what)
{
    return std::to_string(std::count(text.begin(), text.begin() + static_cast<long>(text.find(what)), '\n') + 1);
}

// Unreadable (a folder in its place): told, left as it is, nothing written.
// Cut after a hex value's continuation at its end, then a continuation lost
// in its middle: told, the file as read kept as a numbered backup each
// time, earlier ones never written over, the cut value not taken as a
// shorter one and the values after it kept.
TEST_F(StoredStateOnXTest, AnUnreadableOrCutRegistryFileIsLoggedAndKept)
{
    fs::create_directory(Registry());
    RunHeadless();
    EXPECT_NE(DailyLog().find("Registry file " + Registry() +
                              ": the file could not be read (Is a directory); it is left as it is, defaults are used "
                              "and nothing is saved to it this run"),
              std::string::npos)
        << DailyLog();
    EXPECT_TRUE(fs::is_directory(Registry()));
    EXPECT_TRUE(fs::is_empty(Registry()));
    EXPECT_FALSE(fs::exists(Registry() + ".bad"));
    EXPECT_FALSE(fs::exists(Registry() + ".tmp"));
    fs::remove(Registry());

    const std::string whole = NotesFile();
    const size_t continuation = whole.find("\\\n");
    ASSERT_NE(continuation, std::string::npos) << whole;
    const std::string cutInHex = whole.substr(0, continuation + 2);
    // The value's first line, then at once the next key: its continuation lines are gone.
    const std::string lostInside =
        whole.substr(0, continuation + 2) + whole.substr(whole.find("\n\n", continuation) + 1);
    ASSERT_NE(lostInside.find("ApplicationLook"), std::string::npos) << lostInside;

    WriteFile(Registry(), cutInHex);
    RunHeadless();
    EXPECT_NE(DailyLog().find("Registry file " + Registry() + ": line " + LineOf(whole, "\"Blob\"") +
                              ": the value continues past the end of the file: it is cut short and not read"),
              std::string::npos)
        << DailyLog();
    EXPECT_NE(DailyLog().find("the file as read is kept beside it as registry.reg.bad\t"), std::string::npos);
    EXPECT_EQ(ReadFile(Registry() + ".bad"), cutInHex);
    EXPECT_EQ(ReadFile(Registry()).find("\"Blob\""), std::string::npos) << "a cut value is not taken as a shorter one";

    WriteFile(Registry(), lostInside);
    RunHeadless();
    EXPECT_NE(DailyLog().find("Registry file " + Registry() + ": line " + LineOf(whole, "\"Blob\"") +
                              ": the value's continuation is missing: it is cut short and not read"),
              std::string::npos)
        << DailyLog();
    EXPECT_NE(DailyLog().find("the file as read is kept beside it as registry.reg.bad.2\t"), std::string::npos);
    EXPECT_EQ(ReadFile(Registry() + ".bad.2"), lostInside);
    EXPECT_EQ(ReadFile(Registry() + ".bad"), cutInHex) << "the earlier backup is kept";
    const std::string rewritten = ReadFile(Registry());
    EXPECT_EQ(rewritten.find("\"Blob\""), std::string::npos) << "a cut value is not taken as a shorter one";
    EXPECT_NE(rewritten.find("\"ApplicationLook\"=dword:00008040"), std::string::npos)
        << "the value after it is kept:\n" << rewritten;
}

// A file written before the end line existed (every value whole, no end
// line) is read quietly: one message says it is written again with the end
// line, no backup is kept, and the program writes it whole in today's form.
// An empty file is an empty tree, and says nothing.
TEST_F(StoredStateOnXTest, AnOlderOrEmptyRegistryFileIsReadQuietly)
{
    const std::string whole = NotesFile();
    const std::string older = whole.substr(0, whole.rfind(';'));
    ASSERT_NE(older, whole);
    WriteFile(Registry(), older);
    RunHeadless();
    const std::string log = DailyLog();
    EXPECT_NE(log.find("Registry file " + Registry() +
                       ": the file has no end line: an older version wrote it; it is read whole and written again "
                       "with the end line"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("cut short"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(Registry() + ".bad"));
    const std::string rewritten = ReadFile(Registry());
    const size_t notes = whole.find("[HKEY_CURRENT_USER\\SOFTWARE\\Korvadel\\Marlevo\\Notes]");
    const std::string notesBlock = whole.substr(notes, whole.find("\n\n", notes) - notes);
    EXPECT_NE(rewritten.find(notesBlock), std::string::npos) << "every value is written whole:\n" << rewritten;
    EXPECT_EQ(rewritten.substr(rewritten.size() - kRegTextEndLine.size() - 1), std::string(kRegTextEndLine) + "\n");

    fs::remove_all(Logs());
    WriteFile(Registry(), "");
    RunHeadless();
    EXPECT_EQ(DailyLog().find("Registry file"), std::string::npos) << DailyLog();
    EXPECT_FALSE(fs::exists(Registry() + ".bad"));
}

// Another program holds the recorder service's port: the box comes above
// the splash (which steps aside), holds the keyboard focus without a window
// manager, and Enter goes on to the main window. The log names the port and
// the system's error. Picture: the box as the screen shows it.
TEST_F(StoredStateOnXTest, AStartUpMessageComesAboveTheSplashAndTakesTheKeys)
{
    Display* display = m_server.display();
    Program program(m_folder, m_server.name(), tcp_server::kListenPort);
    ASSERT_TRUE(program.Started()) << "the port could not be held";
    const Window box = SettledWindowNamed(display, "Error");
    ASSERT_NE(box, 0u) << Console();
    EXPECT_TRUE(WaitFor([&] { return FocusedTopLevel(display) == box; })) << "the box has the keyboard focus";
    const std::vector<Window> mapped = MappedWindows(display);
    ASSERT_FALSE(mapped.empty());
    EXPECT_EQ(mapped.back(), box) << "nothing shows above the box";
    const XWindowAttributes placed = Attributes(display, box);
    const RECT area{placed.x, placed.y, placed.x + placed.width, placed.y + placed.height};
    const auto shown = m_server.RootArea(area);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*shown,
                                                std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/"
                                                                                  "startup_box_on_x.png",
                                                8, "startup_box_on_x"));
    if (const auto screen = m_server.RootArea(RECT{0, 0, kServerWidth, kServerHeight}))
        marlevo::display::WritePng(*screen, marlevo::testkit::TestOutputFolder() + "/startup_box_screen.png", false);

    marlevo::testing::PressKeyOnX(display, XK_Return);
    const Window window = SettledWindowNamed(display, "Marlevo");
    ASSERT_NE(window, 0u) << "the main window comes\n" << Console();
    EXPECT_TRUE(WindowsNamed(display, "Error").empty());
    RequestClose(display, window);
    EXPECT_EQ(program.WaitForExit(), 0) << Console();
    const std::string log = DailyLog();
    EXPECT_NE(log.find("Recorder Service could not listen on TCP port " + std::to_string(tcp_server::kListenPort) +
                       ": bind: Address already in use"),
              std::string::npos)
        << log;
    EXPECT_NE(Console().find("Error starting Recorder Service, application started twice?"), std::string::npos);
}

}  // namespace
