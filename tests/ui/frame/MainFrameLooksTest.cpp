// The looks of the main window and what a second start shows again: each look
// id selects its look class and is stored; a stored id and the layout saved on
// close come back with the next frame on the same registry; stored keyboard
// customisations are deleted at start-up.
#include "MainFrameFixture.h"

#include <cstring>
#include <sstream>

#include "platform/afxgdi/Dc.h"
#include "platform/registry/Registry.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "ui/frame/FrameCommands.h"

namespace frametest {
namespace {

using LooksTest = MainFrameFixture;

// Writes one text value under the profile's key (made when missing).
void WriteProfileText(const std::string& path, const char* name, const char* value)
{
    HKEY key = nullptr;
    const std::string full = "Software\\Korvadel\\Marlevo\\" + path;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(std::strlen(value) + 1));
    ::RegCloseKey(key);
}

bool ProfileValueExists(const std::string& path, const char* name)
{
    HKEY key = nullptr;
    const std::string full = "Software\\Korvadel\\Marlevo\\" + path;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool found = ::RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return found;
}

std::string CurrentLookClass()
{
    return CKTVisualManager::Current()->GetRuntimeClass()->m_lpszClassName;
}

// Among the look ids only the one given carries the radio mark.
void ExpectOnlyLookMarked(const framecmd::CFrameContext& context, UINT id)
{
    for (UINT other = framecmd::kFirstLook; other <= framecmd::kLastLook; ++other) {
        const auto state = framecmd::FrameCommandState(other, context);
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ(state->marked, other == id) << other;
    }
}

TEST_F(LooksTest, EachLookIdSelectsItsLookClassAndIsStored)
{
    MakeFrame();
    struct Case {
        UINT id;
        const char* lookClass;
        int colorStyle;  // the Office 2007 looks' colour style; -1 for none
    };
    const Case cases[] = {
        {32826, "CKTVisualManager", -1},
        {32827, "CKTVisualManagerXP", -1},
        {32828, "CKTVisualManager2003", -1},
        {32829, "CKTWinXPVisualManager", -1},
        {32830, "CKTVisualManagerVS2005", -1},
        {32831, "CKTVisualManager2007", CKTVisualManager2007::ColorStyleBlue},
        {32832, "CKTVisualManager2007", CKTVisualManager2007::ColorStyleBlack},
        {32833, "CKTVisualManager2007", CKTVisualManager2007::ColorStyleSilver},
        {32834, "CKTVisualManager2007", CKTVisualManager2007::ColorStyleAqua},
        {32835, "CKTVisualManagerVS2008", -1},
        {32836, "CKTVisualManagerVS2010", -1},
        {32837, "CKTVisualManagerVS2012", -1},
        {32838, "CKTVisualManagerVS2012", -1},
        {32839, "CKTVisualManagerVS2012", -1},
        {32840, "CKTVisualManager2010", -1},
        {32841, "CKTVisualManager2010", -1},
        {32842, "CKTVisualManager2010", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Frame().SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(Frame().CurrentLook(), c.id);
        EXPECT_EQ(CurrentLookClass(), c.lookClass);
        if (c.colorStyle >= 0) {
            EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), c.colorStyle);
        }
        EXPECT_EQ(m_workspace->ReadInt("ApplicationLook", 0), static_cast<int>(c.id));
    }
}

TEST_F(LooksTest, AFirstStartShowsTheOffice2007BlackLook)
{
    MakeFrame();
    EXPECT_EQ(Frame().CurrentLook(), 32832u);
    EXPECT_EQ(CurrentLookClass(), "CKTVisualManager2007");
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), CKTVisualManager2007::ColorStyleBlack);
}

// Stored keyboard customisations are never restored: start-up deletes them
// from the settings and from the saved layout, and keeps the key's other values.
TEST_F(LooksTest, StoredShortcutsAreDeletedAtStartUp)
{
    const std::string keys[] = {"Settings\\RUDKeyboard-0", "LastLayout\\RUDKeyboard-0"};
    for (const std::string& key : keys) {
        WriteProfileText(key, "Accelerators", "stored");
        WriteProfileText(key, "Other", "kept");
    }
    m_workspace->ForgetStoredShortcuts();
    EXPECT_FALSE(ProfileValueExists(keys[0], "Accelerators"));
    EXPECT_TRUE(ProfileValueExists(keys[1], "Accelerators")) << "the layout's go when the window is presented";
    MakeFrame();
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(ProfileValueExists(key, "Accelerators"));
        EXPECT_TRUE(ProfileValueExists(key, "Other"));
    }
}

TEST_F(LooksTest, AStoredLookIsShownByTheNextFrame)
{
    m_workspace->WriteInt("ApplicationLook", 32827);
    MakeFrame();
    EXPECT_EQ(Frame().CurrentLook(), 32827u);
    EXPECT_EQ(CurrentLookClass(), "CKTVisualManagerXP");
}

// A stored id the program does not know gives the default look, and the
// default is what is stored from then on.
TEST_F(LooksTest, AnUnknownStoredLookGivesTheDefault)
{
    for (const int stored : {32825, 32843, 0, -1, 12345}) {
        SCOPED_TRACE(stored);
        m_workspace->WriteInt("ApplicationLook", stored);
        MakeFrame();
        EXPECT_EQ(Frame().CurrentLook(), 32832u);
        EXPECT_EQ(CurrentLookClass(), "CKTVisualManager2007");
        EXPECT_EQ(m_workspace->ReadInt("ApplicationLook", 0), 32832);
        Frame().SendMessage(WM_CLOSE);
        m_frame.reset();
    }
}

// The Visual Studio 2010 look: picked from the Style menu it is stored in
// the registry file and the next frame shows it again.
TEST_F(LooksTest, TheStudio2010LookIsStoredAndShownAgain)
{
    MakeFrame();
    Frame().SendMessage(WM_COMMAND, 32836, 0);
    EXPECT_EQ(CurrentLookClass(), "CKTVisualManagerVS2010");
    Frame().SendMessage(WM_CLOSE);
    m_frame.reset();
    m_workspace->SetRegistryBase(CMarlevoWinApp::kSettingsSection);
    MakeFrame();
    EXPECT_EQ(Frame().CurrentLook(), 32836u);
    EXPECT_EQ(CurrentLookClass(), "CKTVisualManagerVS2010");
}

// The Visual Studio 2012 look's three items: each sets the look's colour
// style before the switch (the bar face shows it), carries the radio mark
// alone among the looks while current and is stored; the next frame shows
// the look in the stored style, whatever style was in force before.
TEST_F(LooksTest, TheStudio2012StylesAreMarkedStoredAndShownAgain)
{
    struct Case {
        UINT id;
        CKTVisualManagerVS2012::VS2012Style style;
        COLORREF barFace;
    };
    const Case cases[] = {{32837, CKTVisualManagerVS2012::VS2012_Light, RGB(239, 239, 242)},
                          {32839, CKTVisualManagerVS2012::VS2012_Blue, RGB(214, 219, 233)},
                          {32838, CKTVisualManagerVS2012::VS2012_Dark, RGB(45, 45, 48)}};
    MakeFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Frame().SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(CurrentLookClass(), "CKTVisualManagerVS2012");
        EXPECT_EQ(CKTVisualManagerVS2012::m_Style, c.style);
        EXPECT_EQ(globalData.clrBarFace, c.barFace);
        ExpectOnlyLookMarked(Frame().CommandContext(), c.id);
        EXPECT_EQ(m_workspace->ReadInt("ApplicationLook", 0), static_cast<int>(c.id));
    }
    Frame().SendMessage(WM_CLOSE);
    m_frame.reset();
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    m_workspace->SetRegistryBase(CMarlevoWinApp::kSettingsSection);
    MakeFrame();
    EXPECT_EQ(Frame().CurrentLook(), 32838u);
    EXPECT_EQ(CurrentLookClass(), "CKTVisualManagerVS2012");
    EXPECT_EQ(CKTVisualManagerVS2012::m_Style, CKTVisualManagerVS2012::VS2012_Dark);
    EXPECT_EQ(globalData.clrBarFace, RGB(45, 45, 48));
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
}

// The Office 2010 look's three items: each selects the look's colour style
// before the switch, shows the main window with that style's description
// loaded, carries the radio mark alone among the looks while current and is
// stored; the next frame shows the look in the stored style.
TEST_F(LooksTest, TheOffice2010StylesAreMarkedStoredAndShownAgain)
{
    struct Case {
        UINT id;
        CKTVisualManager2010::Office2010Style style;
        const char* prefix;
    };
    const Case cases[] = {{32840, CKTVisualManager2010::Office2010_Blue, "2010_BLUE_"},
                          {32842, CKTVisualManager2010::Office2010_Black, "2010_BLACK_"},
                          {32841, CKTVisualManager2010::Office2010_Silver, "2010_SILVER_"},
                          {32842, CKTVisualManager2010::Office2010_Black, "2010_BLACK_"}};
    MakeFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Frame().SendMessage(WM_COMMAND, c.id, 0);
        auto* look = dynamic_cast<CKTVisualManager2010*>(CKTVisualManager::Current());
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(CKTVisualManager2010::GetColorStyle(), c.style);
        EXPECT_TRUE(look->m_bStyleLoaded);
        EXPECT_STREQ(CKTVisualManager2007::m_strImagePrefix, c.prefix);
        ExpectOnlyLookMarked(Frame().CommandContext(), c.id);
        EXPECT_EQ(m_workspace->ReadInt("ApplicationLook", 0), static_cast<int>(c.id));
    }
    // Back to an Office 2007 style and again to this look: each keeps its style.
    Frame().SendMessage(WM_COMMAND, 32833, 0);
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), CKTVisualManager2007::ColorStyleSilver);
    EXPECT_EQ(CKTVisualManager2010::GetColorStyle(), CKTVisualManager2010::Office2010_Black);
    Frame().SendMessage(WM_COMMAND, 32842, 0);
    Frame().SendMessage(WM_CLOSE);
    m_frame.reset();
    CKTVisualManager2010::m_Style = CKTVisualManager2010::Office2010_Silver;
    m_workspace->SetRegistryBase(CMarlevoWinApp::kSettingsSection);
    MakeFrame();
    EXPECT_EQ(Frame().CurrentLook(), 32842u);
    EXPECT_EQ(CurrentLookClass(), "CKTVisualManager2010");
    EXPECT_EQ(CKTVisualManager2010::GetColorStyle(), CKTVisualManager2010::Office2010_Black);
    EXPECT_STREQ(CKTVisualManager2007::m_strImagePrefix, "2010_BLACK_");
    CKTVisualManager2010::m_Style = CKTVisualManager2010::Office2010_Silver;
}

// The application's ribbon in the 2010 studio look: the page of the active
// category is framed in the bar shadow, open at the top where its tab
// stands, and casts a shadow to the right and below.
TEST_F(LooksTest, TheStudio2010CategoryPageIsOpenUnderItsTabAndCastsAShadow)
{
    MakeFrame();
    Frame().SendMessage(WM_COMMAND, 32836, 0);
    auto* look = dynamic_cast<CKTVisualManagerVS2010*>(CKTVisualManager::Current());
    ASSERT_NE(look, nullptr);
    CKTRibbonCategory* category = Frame().Ribbon().GetActiveCategory();
    ASSERT_NE(category, nullptr);
    const CRect tab = category->GetTabRect();
    CRect page = category->GetRect();
    ASSERT_FALSE(tab.IsRectEmpty());
    ASSERT_GT(page.Width(), tab.right + 20);
    const COLORREF background = RGB(255, 255, 255);
    marlevo::testkit::PixelCanvas canvas(page.right + 4, -(page.bottom + 4), marlevo::testkit::PixelOf(background));
    CDC dc;
    dc.Attach(canvas.dc());
    look->FillRibbonCategoryBackground(&dc, category, page);
    dc.Detach();
    const auto at = [&canvas](int x, int y) { return canvas.rgb(x, y); };
    const DWORD edge = marlevo::testkit::PixelOf(globalData.clrBarShadow) & 0xFFFFFF;
    LOGBRUSH menuFace{};
    look->m_brMenuFace.GetLogBrush(&menuFace);
    const DWORD face = marlevo::testkit::PixelOf(menuFace.lbColor) & 0xFFFFFF;
    EXPECT_EQ(at(page.left, page.top + 5), edge) << "the left edge";
    EXPECT_EQ(at(tab.right + 5, page.top), edge) << "the top edge beside the tab";
    EXPECT_EQ(at((tab.left + tab.right) / 2, page.top), face) << "open under the tab";
    EXPECT_EQ(at(page.right - 1, page.top + 5), edge) << "the right edge, two pixels in";
    const DWORD shadow = at(page.right + 1, page.top + 10), below = at(page.left + 20, page.bottom + 1);
    EXPECT_NE(shadow, marlevo::testkit::PixelOf(background) & 0xFFFFFF) << "a shadow at the right";
    EXPECT_NE(below, marlevo::testkit::PixelOf(background) & 0xFFFFFF) << "a shadow below";
}

// The panes' ids, captions, places and visibility under the frame.
std::string PaneDump(const std::multimap<int, WindowRow>& tree)
{
    std::ostringstream dump;
    for (const int id : {CMainFrame::kInputsPaneId, CMainFrame::kOutputsPaneId, CMainFrame::kLogPaneId,
                         CMainFrame::kViewId, CMainFrame::kStatusBarId}) {
        const auto found = tree.find(id);
        if (found == tree.end()) {
            dump << id << " missing\n";
            continue;
        }
        const WindowRow& row = found->second;
        dump << id << " \"" << row.caption << "\" " << row.rect.left << "," << row.rect.top << " " << row.rect.Width()
             << "x" << row.rect.Height() << (row.visible ? " shown" : " hidden") << "\n";
    }
    return dump.str();
}

TEST_F(LooksTest, TheLookAndTheLayoutSavedOnCloseComeBackWithTheNextFrame)
{
    MakeFrame();
    Frame().SendMessage(WM_COMMAND, 32833, 0);
    Frame().ShowControlBar(&Frame().OutputsPane(), FALSE, FALSE, FALSE);
    Frame().RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    const std::string before = PaneDump(WindowTree());
    Frame().SendMessage(WM_CLOSE);
    ASSERT_EQ(Frame().GetSafeHwnd(), nullptr);

    m_frame.reset();
    m_workspace->SetRegistryBase(CMarlevoWinApp::kSettingsSection);
    MakeFrame();
    EXPECT_EQ(Frame().CurrentLook(), 32833u);
    const std::string after = PaneDump(WindowTree());
    EXPECT_NE(after.find(std::to_string(CMainFrame::kOutputsPaneId) + " \"Outputs\""), std::string::npos);
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace frametest
