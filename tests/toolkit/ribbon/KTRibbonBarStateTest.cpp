// The ribbon bar's saved state through the registry's file: the key names,
// a round trip of the toolbar's place, visibility, labels and commands and
// of the minimised and simplified modes, the exact bytes of the command
// list, and damaged state as a table (a damaged or foreign command list
// keeps the toolbar the application built).
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/afxwin/CWinApp.h"
#include "platform/registry/RegistryStore.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeQATPage.h"
#include "platform/afxdlg/CPropertySheet.h"

namespace ribbon_bar_state_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// StoreState and RestoreState append the bar's key name to this path, so it must end in a
// backslash. With id and uid both -1 the result is kKey: the path, then "RUDRibbonBar-", then
// 59398.
constexpr char kProfile[] = "SOFTWARE\\Marlevo\\RibbonStateTest\\";
constexpr char kKey[] = "SOFTWARE\\Marlevo\\RibbonStateTest\\RUDRibbonBar-59398";

// A bar that shows its docking state to the tests.
class ProbedBar : public CKTRibbonBar {
public:
    ProbedBar() : CKTRibbonBar(TRUE) {}
    // Gives the tests read access to the docking value that RestoreState could change, so that a
    // refused restore can be shown to leave it at 0.
    int PinState() const { return m_nPinState; }
};

// Saves into a registry file, forgets the whole registry and reads the file
// back, so that what follows sees only what went through the file.
void ThroughRegistryFile(const std::function<void()>& save)
{
    // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/ribbonstateXXXXXX";
    // A failing ASSERT returns from this helper only; the calling test runs on. It also obliges
    // the helper to return void.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/registry.reg";
    CRegistryStore& store = CRegistryStore::Instance();
    ASSERT_TRUE(store.AttachFile(file));
    // The save runs while the file is attached, and the flush must come before the detach, or the
    // values might not be in the file when the store is cleared.
    save();
    ASSERT_TRUE(store.Flush());
    store.DetachFile();
    // Clears what the save left in memory. Without this the later reads could be answered from
    // memory and would prove nothing about the file.
    store.Reset();
    // Attaching loads the file's values. They stay in the store after the detach, because the
    // callers read them with no file attached.
    ASSERT_TRUE(store.AttachFile(file));
    store.DetachFile();
    // The file has to go first: rmdir removes only an empty folder.
    std::remove(file.c_str());
    ::rmdir(folder);
}

// A value of any type and size under the bar's key.
void WriteRaw(LPCSTR name, DWORD type, const std::vector<BYTE>& bytes)
{
    // Creates the key when it is absent, which the damaged-value test relies on: it deletes the
    // whole key just before calling this.
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Type and size are passed on unchecked, so a REG_DWORD of two bytes can be written, which a
    // typed writer would not produce. EXPECT instead of ASSERT lets a failure still reach the
    // closing of the key.
    EXPECT_EQ(::RegSetValueExA(key, name, 0, type, bytes.data(), DWORD(bytes.size())), ERROR_SUCCESS);
    ::RegCloseKey(key);
}

// The ids in toolbar order, with a 0 entry kept in its place. The customise button is not among
// them: the empty-list case expects no ids here and still finds that button.
std::vector<UINT> QATCommands(const CKTRibbonBar& bar)
{
    std::vector<UINT> ids;
    bar.GetQuickAccessToolbar()->GetElementCommandIDs(ids);
    return ids;
}

// Each test gets a fresh host and ribbon, but the registry store is one instance for the whole
// process, so the fixture has to clear it between tests.
class KTRibbonBarState : public testing::Test {
protected:
    void SetUp() override
    {
        host.frame->ShowWindow(SW_SHOW);
        // The toolbar "the application built". The damaged-value cases expect exactly these two
        // commands back whenever a stored list is refused.
        bar().SetQuickAccessCommands({rf::kPreferences, rf::kLogin});
    }
    // Runs before the host is destroyed, and also after a failed ASSERT, so no saved key leaks
    // into the next test.
    void TearDown() override { CRegistryStore::Instance().Reset(); }
    CKTRibbonBar& bar() { return *host.bar; }

    RibbonFrameHost host;
};

TEST_F(KTRibbonBarState, KeyNamesFollowTheIdTheUidAndThePath)
{
    // The application's name and registry key matter only to the last row: with an empty profile
    // the path is built from them, followed by "DAVIRibbons".
    CWinApp app{"Marlevo"};
    app.SetRegistryKey("Korvadel");
    // An id of -1 stands for the bar's own 59398, any other replaces it (7 gives "-7"). A uid of
    // -1 adds nothing; any other follows the id directly in lowercase hex, so 0x1A turns "59398"
    // into "593981a".
    const struct {
        const char* profile;
        int id;
        UINT uid;
        const char* key;
    } rows[] = {
        {kProfile, -1, UINT(-1), "SOFTWARE\\Marlevo\\RibbonStateTest\\RUDRibbonBar-59398"},
        {kProfile, -1, 0x1A, "SOFTWARE\\Marlevo\\RibbonStateTest\\RUDRibbonBar-593981a"},
        {kProfile, 7, UINT(-1), "SOFTWARE\\Marlevo\\RibbonStateTest\\RUDRibbonBar-7"},
        {"", -1, UINT(-1), "SOFTWARE\\Korvadel\\Marlevo\\DAVIRibbons\\RUDRibbonBar-59398"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // Cleared for each row, so a key that opens below was made by this row's StoreState and
        // not by an earlier one.
        CRegistryStore::Instance().Reset();
        EXPECT_TRUE(bar().StoreState(row.profile, row.id, row.uid));
        // The second argument is TRUE where the tests only read and FALSE where they write or
        // delete.
        CKTRegistry reader(FALSE, TRUE);
        EXPECT_TRUE(reader.Open(row.key));
        EXPECT_TRUE(reader.ValueExists("QuickAccessToolbarCommands"));
        EXPECT_TRUE(bar().RestoreState(row.profile, row.id, row.uid));
    }
}

TEST_F(KTRibbonBarState, TheToolbarAndTheModesComeBackThroughTheRegistryFile)
{
    // Each setting is moved away from the value it is given again before the restore, so a restore
    // that did nothing would fail the checks.
    bar().SetQuickAccessCommands({rf::kAddInput, 0, rf::kLogout});
    bar().SetQATOnTop(FALSE);
    bar().SetQATLabels(TRUE);
    bar().ToggleMinimizeState();
    // ToggleMinimizeState flips whatever is there, so the direction is asserted here and again
    // after the second toggle.
    ASSERT_TRUE(bar().IsMinimized());
    ThroughRegistryFile([&] { EXPECT_TRUE(bar().StoreState(kProfile, -1, UINT(-1))); });

    // The exact bytes of the command list: a 16-bit count, then each id in 32 bits.
    CKTRegistry reader(FALSE, TRUE);
    ASSERT_TRUE(reader.Open(kKey));
    BYTE* raw = nullptr;
    UINT size = 0;
    // Read allocates the buffer and hands it to the caller, who copies it out and frees it with
    // delete[].
    ASSERT_TRUE(reader.Read("QuickAccessToolbarCommands", raw, size));
    const std::vector<BYTE> bytes(raw, raw + size);
    delete[] raw;
    // Low byte first: 03 00 is the count 3, 5C 80 00 00 is 0x805C (kAddInput), four zero bytes are
    // the 0 entry, B3 80 00 00 is 0x80B3 (kLogout). That is 2 + 3 * 4 = 14 bytes. Renumbering
    // either command changes the expected bytes.
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x03, 0x00, 0x5C, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB3, 0x80,
                                         0x00, 0x00}));

    // Everything changed back, then restored from the file.
    bar().SetQuickAccessCommands({rf::kPreferences});
    bar().SetQATOnTop(TRUE);
    bar().SetQATLabels(FALSE);
    bar().ToggleMinimizeState();
    ASSERT_FALSE(bar().IsMinimized());
    EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_EQ(QATCommands(bar()), (std::vector<UINT>{rf::kAddInput, 0, rf::kLogout}));
    EXPECT_FALSE(bar().IsQuickAccessToolbarOnTop());
    EXPECT_TRUE(bar().AreQATLabelsShown());
    EXPECT_TRUE(bar().IsQATVisible());
    EXPECT_TRUE(bar().IsMinimized());
    EXPECT_FALSE(bar().IsSimplifiedMode());
    EXPECT_FALSE(bar().IsAutoHideMode());
    // The place of the toolbar shows in the caption too: with the toolbar below, the caption is
    // the system's height at the window's DPI plus 1.
    EXPECT_EQ(bar().GetRibbonCaptionHeight(),
              globalUtils.GetSystemMetricsForWindow(bar().GetSafeHwnd(), SM_CYCAPTION) + 1)
        << "the toolbar below the ribbon";

    // The simplified mode and a hidden toolbar.
    bar().SetSimplifiedMode(TRUE);
    bar().SetQATVisible(FALSE);
    ThroughRegistryFile([&] { EXPECT_TRUE(bar().StoreState(kProfile, -1, UINT(-1))); });
    // Both settings are reversed on the live bar, so the values checked below can only come from
    // the registry.
    bar().SetSimplifiedMode(FALSE);
    bar().SetQATVisible(TRUE);
    EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_TRUE(bar().IsSimplifiedMode());
    EXPECT_FALSE(bar().IsQATVisible());
}

TEST_F(KTRibbonBarState, TheMinimisedValueKeepsOnlyTheMinimisedBitAndAutoHideWins)
{
    bar().ToggleMinimizeState();
    // Bit 1 is minimised, so the flags are now 1 | 2 = 3, and the saved value must be 3 & 1 = 1. A
    // window that was too small when saved must not come back minimised for that reason.
    bar().m_dwHideFlags |= 2;  // the frame too small as well
    EXPECT_TRUE(bar().StoreState(kProfile, -1, UINT(-1)));
    CKTRegistry reader(FALSE, TRUE);
    ASSERT_TRUE(reader.Open(kKey));
    int minimized = -1;
    ASSERT_TRUE(reader.Read("IsMinimized", minimized));
    EXPECT_EQ(minimized, 1);
    // Both bits are cleared directly, so the restore starts from a bar that is not minimised.
    bar().m_dwHideFlags = 0;

    // Minimised and auto-hide both saved: auto-hide comes back, minimised not.
    CKTRegistry writer(FALSE, FALSE);
    // Open is enough because StoreState made the key. IsMinimized = 1 is still in it from that
    // save, so the next write leaves both modes stored.
    ASSERT_TRUE(writer.Open(kKey));
    ASSERT_TRUE(writer.Write("InAutoHide", 1));
    EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_TRUE(bar().IsAutoHideMode());
    EXPECT_FALSE(bar().IsMinimized());
}

TEST(KTRibbonBarStateMissing, NoKeyAnswersFalseAndChangesNothingNotEvenTheDockingState)
{
    RibbonFrameHost host(96, 900, 500, FALSE);
    host.MakeRibbon(std::make_unique<ProbedBar>());
    // The cast is valid because MakeRibbon was just given a ProbedBar.
    auto& bar = static_cast<ProbedBar&>(*host.bar);
    bar.SetQuickAccessCommands({rf::kPreferences});
    // Only the docking state is there.
    CKTRegistry writer(FALSE, FALSE);
    // The docking state has a key of its own beside the ribbon's. With only this one present, a
    // restore that loaded docking before looking for the ribbon's key would leave 5 in PinState.
    ASSERT_TRUE(writer.CreateKey(CString(kProfile) + "DAVIControlBar-59398"));
    ASSERT_TRUE(writer.Write("PinState", 5));
    EXPECT_FALSE(bar.RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_EQ(bar.PinState(), 0);
    EXPECT_EQ(QATCommands(bar), (std::vector<UINT>{rf::kPreferences}));
    EXPECT_TRUE(bar.IsQuickAccessToolbarOnTop());
    EXPECT_FALSE(bar.IsMinimized());
    // A plain TEST has no TearDown, so the store is cleared by hand.
    CRegistryStore::Instance().Reset();
}

TEST_F(KTRibbonBarState, DamagedValuesKeepWhatTheApplicationBuilt)
{
    // A list that is present but empty differs from a missing one: the count 0 empties the toolbar
    // without a message, while a missing value keeps it. In the first case a count of 2 needs 2 +
    // 2 * 4 = 10 bytes and only 6 are there, so the single readable id is dropped too.
    const struct {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
        std::vector<UINT> commands;  // the toolbar's commands after the restore
        // The number of lines expected on stderr. Values that are merely missing are not reported,
        // so only the damaged one counts.
        int diagnostics;
        const char* why;
    } cases[] = {
        {"QuickAccessToolbarCommands", REG_BINARY, {0x02, 0x00, 0x5C, 0x80, 0x00, 0x00},
         {rf::kPreferences, rf::kLogin}, 1, "two ids announced, one there"},
        {"QuickAccessToolbarCommands", REG_BINARY, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x5C, 0x80, 0x00, 0x00},
         {rf::kPreferences, rf::kLogin}, 1, "a forged count"},
        {"QuickAccessToolbarCommands", REG_DWORD, {0x5C, 0x80, 0x00, 0x00}, {rf::kPreferences, rf::kLogin}, 1,
         "a value of another type"},
        {"QuickAccessToolbarCommands", REG_BINARY, {0x00, 0x00}, {}, 0, "a present empty list empties it"},
        {"QuickAccessToolbarOnTop", REG_BINARY, {0x00, 0x00, 0x00, 0x00}, {rf::kPreferences, rf::kLogin}, 1,
         "a flag of another type counts as missing"},
        {"QuickAccessToolbarOnTop", REG_DWORD, {0x00, 0x00}, {rf::kPreferences, rf::kLogin}, 1,
         "a flag of another size counts as missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CRegistryStore::Instance().Reset();
        // Set again for each case, since the empty-list case leaves the toolbar without commands.
        bar().SetQuickAccessCommands({rf::kPreferences, rf::kLogin});
        bar().SetQATOnTop(TRUE);
        // The docking state is there; the ribbon's key holds this one value only.
        ASSERT_TRUE(bar().StoreState(kProfile, -1, UINT(-1)));
        CKTRegistry writer(FALSE, FALSE);
        // StoreState wrote the docking state as well; deleting only the ribbon's key leaves that
        // in place, and WriteRaw then creates the key anew with its one value.
        ASSERT_TRUE(writer.DeleteKeyTree(kKey, FALSE));
        WriteRaw(c.name, c.type, c.bytes);
        // Capture starts right before the restore, so messages from the set-up are not counted.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_EQ(QATCommands(bar()), c.commands);
        EXPECT_NE(bar().GetQuickAccessToolbar()->GetCustomizeButton(), nullptr) << "the customise button stays";
        // The flag cases hold zero bytes, which would read as FALSE if accepted. TRUE shows they
        // were refused and the default used.
        EXPECT_TRUE(bar().IsQuickAccessToolbarOnTop());
        EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), c.diagnostics) << diagnostics;
        if (c.diagnostics > 0) EXPECT_NE(diagnostics.find(c.name), std::string::npos) << diagnostics;
    }

    // A key without the value keeps the toolbar, quietly.
    CRegistryStore::Instance().Reset();
    ASSERT_TRUE(bar().StoreState(kProfile, -1, UINT(-1)));
    CKTRegistry writer(FALSE, FALSE);
    ASSERT_TRUE(writer.DeleteKeyTree(kKey, FALSE));
    // The empty key is what makes RestoreState answer TRUE here; with no key at all it answers
    // FALSE, as the missing-key test checks.
    ASSERT_TRUE(writer.CreateKey(kKey));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(QATCommands(bar()), (std::vector<UINT>{rf::kPreferences, rf::kLogin}));
}

// ---- the user's customisation on the live ribbon -------------------------------------------------------------

// A user-defined category record with one panel of two commands.
std::unique_ptr<CKTRibbonCustomCategory> UserCategory(int key, LPCSTR name)
{
    auto category = std::make_unique<CKTRibbonCustomCategory>();
    category->m_nKey = key;
    category->m_strName = name;
    auto panel = std::make_unique<CKTRibbonCustomPanel>();
    // The same panel key is used in every category this makes, so the test with ten categories has
    // ten panels numbered 40.
    panel->m_nKey = 40;
    panel->m_strName = "Favourites";
    for (UINT id : {rf::kPreferences, rf::kLogin}) {
        auto element = std::make_unique<CKTRibbonCustomElement>();
        element->m_nID = int(id);
        // These texts belong to the customisation record, and the button made from it must show
        // them: the test below looks for "Sign in".
        element->m_strName = id == rf::kLogin ? "Sign in" : "Settings";
        panel->m_arElements.push_back(std::move(element));
    }
    category->m_arPanels.push_back(std::move(panel));
    return category;
}

// The first category with exactly this name, or null. Look it up again after each
// ApplyCustomization, which makes and removes categories; several may share a name.
CKTRibbonCategory* CategoryNamed(CKTRibbonBar& bar, LPCSTR name)
{
    for (int i = 0; i < bar.GetCategoryCount(); ++i)
        if (bar.GetCategory(i)->GetName() == name) return bar.GetCategory(i);
    return nullptr;
}

TEST_F(KTRibbonBarState, AppliedCustomisationMakesTheUsersTabsAndGroupsAndTakesThemAway)
{
    CKTRibbonCategory* home = bar().GetCategory(0);
    CKTRibbonCustomizationData data;
    data.m_arCustomCategories.push_back(UserCategory(50, "Mine"));
    auto homePanel = std::make_unique<CKTRibbonCustomPanel>();
    homePanel->m_nKey = 41;
    homePanel->m_strName = "Quick";
    auto element = std::make_unique<CKTRibbonCustomElement>();
    element->m_nID = int(rf::kAddInput);
    element->m_strName = "New input";
    homePanel->m_arElements.push_back(std::move(element));
    // The map key packs the panel's key into the high 16 bits and the category's into the low 16,
    // so 41 must match the panel's m_nKey and the category's key must fit in 16 bits.
    data.m_mapCustomPanels[(41u << 16) | UINT(home->m_nKey)] = std::move(homePanel);

    bar().ApplyCustomization(data);
    EXPECT_EQ(CategoryNamed(bar(), "Mine"), nullptr) << "nothing while customisation persistence is off";

    bar().EnableCustomizationPersistence(TRUE);
    // Counted while nothing is applied yet, so it is both the number to return to and the index of
    // the added panel.
    const int panelsBefore = home->GetPanelCount();
    bar().ApplyCustomization(data);
    CKTRibbonCategory* mine = CategoryNamed(bar(), "Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->m_bIsCustom);
    EXPECT_EQ(mine->m_nKey, 50);
    // User categories get key tips starting with Y and the default buttons of user panels ones
    // starting with Z, each numbered from 1.
    EXPECT_STREQ(mine->GetKeys(), "Y1");
    ASSERT_EQ(mine->GetPanelCount(), 1);
    CKTRibbonPanel* favourites = mine->GetPanel(0);
    ASSERT_EQ(favourites->GetElementCount(), 2);
    EXPECT_EQ(favourites->GetElement(0)->GetID(), UINT(rf::kPreferences));
    EXPECT_STREQ(favourites->GetElement(1)->GetText(), "Sign in");
    ASSERT_EQ(home->GetPanelCount(), panelsBefore + 1);
    CKTRibbonPanel* quick = home->GetPanel(panelsBefore);
    EXPECT_STREQ(quick->GetName(), "Quick");
    EXPECT_STREQ(quick->GetDefaultButton()->GetKeys(), "Z1");

    // Applied again: nothing doubles.
    bar().ApplyCustomization(data);
    EXPECT_EQ(home->GetPanelCount(), panelsBefore + 1);
    int mines = 0;
    for (int i = 0; i < bar().GetCategoryCount(); ++i) mines += bar().GetCategory(i)->GetName() == "Mine";
    EXPECT_EQ(mines, 1);

    // An empty customisation takes them away.
    bar().ApplyCustomization(CKTRibbonCustomizationData());
    EXPECT_EQ(CategoryNamed(bar(), "Mine"), nullptr);
    EXPECT_EQ(home->GetPanelCount(), panelsBefore);
    EXPECT_NE(bar().GetActiveCategory(), nullptr);
}

TEST_F(KTRibbonBarState, ACustomisationOfAnotherDescriptionVersionLosesItsRenamedBuiltInItems)
{
    bar().EnableCustomizationPersistence(TRUE);
    // Set before the save, because the stored customisation is compared with the version it was
    // made for.
    bar().SetDescriptionVersion(3);
    CKTRibbonCustomizationData data;
    data.SetCategoryName(bar().GetCategory(0), "Start");
    data.m_arCustomCategories.push_back(UserCategory(50, "Mine"));
    bar().ApplyCustomization(data);
    EXPECT_TRUE(bar().StoreState(kProfile, -1, UINT(-1)));
    const struct {
        int version;
        size_t names;
        const char* why;
    } rows[] = {{3, 1, "the version it was made for keeps the name"}, {4, 0, "a new version drops it"}};
    for (const auto& row : rows) {
        // Emptied before each row, so the names counted afterwards come from the stored state and
        // not from the row before.
        bar().ApplyCustomization(CKTRibbonCustomizationData());
        bar().SetDescriptionVersion(row.version);
        EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
        EXPECT_EQ(bar().GetCustomizationData()->m_mapCategoryNames.size(), row.names) << row.why;
        EXPECT_NE(CategoryNamed(bar(), "Mine"), nullptr) << "the user's own category stays, " << row.why;
    }
}

TEST_F(KTRibbonBarState, TheTenthUserCategoryTakesTheKeyTipYA)
{
    bar().EnableCustomizationPersistence(TRUE);
    CKTRibbonCustomizationData data;
    // The keys run from 60 to 69 but all ten share one name, so the tips are gathered by the
    // custom flag and not through CategoryNamed, which would find only the first.
    for (int i = 0; i < 10; ++i) data.m_arCustomCategories.push_back(UserCategory(60 + i, "Tab"));
    bar().ApplyCustomization(data);
    std::vector<std::string> tips;
    for (int i = 0; i < bar().GetCategoryCount(); ++i)
        if (bar().GetCategory(i)->m_bIsCustom) tips.emplace_back(bar().GetCategory(i)->GetKeys().GetString());
    // After nine the numbering goes on with letters, which keeps every tip at two characters.
    EXPECT_EQ(tips, (std::vector<std::string>{"Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7", "Y8", "Y9", "YA"}));
}

TEST_F(KTRibbonBarState, TheCustomisationTravelsWithTheStateOnlyWithPersistence)
{
    CKTRibbonCustomizationData data;
    data.m_arCustomCategories.push_back(UserCategory(50, "Mine"));
    // Saved with persistence still off, to show that the rest of the state is written and the
    // customisation value is not.
    EXPECT_TRUE(bar().StoreState(kProfile, -1, UINT(-1)));
    {
        CKTRegistry reader(FALSE, TRUE);
        ASSERT_TRUE(reader.Open(kKey));
        EXPECT_FALSE(reader.ValueExists("CustomizationData")) << "never written while persistence is off";
    }
    bar().EnableCustomizationPersistence(TRUE);
    bar().ApplyCustomization(data);
    ThroughRegistryFile([&] { EXPECT_TRUE(bar().StoreState(kProfile, -1, UINT(-1))); });
    CString text;
    {
        CKTRegistry reader(FALSE, TRUE);
        ASSERT_TRUE(reader.Open(kKey));
        ASSERT_TRUE(reader.Read("CustomizationData", text));
    }
    EXPECT_NE(text.Find("Mine"), -1);

    // The user's tab is gone, then comes back with the state; a refused text changes nothing else.
    bar().ApplyCustomization(CKTRibbonCustomizationData());
    ASSERT_EQ(CategoryNamed(bar(), "Mine"), nullptr);
    EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_NE(CategoryNamed(bar(), "Mine"), nullptr);
    CKTRegistry writer(FALSE, FALSE);
    ASSERT_TRUE(writer.Open(kKey));
    // Well-formed text with the wrong root element. RestoreState still answers TRUE, since one
    // refused value does not fail the whole restore.
    ASSERT_TRUE(writer.Write("CustomizationData", "<NOT_A_CUSTOMIZATION/>"));
    bar().SetQATOnTop(TRUE);
    EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_NE(CategoryNamed(bar(), "Mine"), nullptr) << "refused text: the customisation stays as it was";
}

// A stored customisation read only in part is not applied in part: a text
// cut short, an element left open or loose text makes the whole of it
// refused and reported, and the bar stays as it was.
TEST_F(KTRibbonBarState, ADamagedCustomisationIsReportedAndNotAppliedHalfway)
{
    CKTRibbonCustomizationData data;
    data.m_arCustomCategories.push_back(UserCategory(50, "Mine"));
    bar().EnableCustomizationPersistence(TRUE);
    bar().ApplyCustomization(data);
    EXPECT_TRUE(bar().StoreState(kProfile, -1, UINT(-1)));
    // The text the bar itself wrote is the base for the damaged ones, so each differs from a valid
    // customisation by one change only.
    CString whole;
    {
        CKTRegistry reader(FALSE, TRUE);
        ASSERT_TRUE(reader.Open(kKey));
        ASSERT_TRUE(reader.Read("CustomizationData", whole));
    }
    const std::string text(whole.GetString());
    const size_t categories = text.find("</DATA_CATEGORY>");
    ASSERT_NE(categories, std::string::npos) << text;
    // 16 is the length of "</DATA_CATEGORY>", so the position is just past the tag. If the tag's
    // name changes, this number must change with it.
    const size_t after = categories + 16;
    // Text inserted at the first position lands inside the category data, at the second between it
    // and the root's end. Cutting at the second leaves the category data complete but the root
    // unclosed.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"an element left open in the category data",
         text.substr(0, categories) + "<HIDDEN><ITEM>" + text.substr(categories)},
        {"loose text in the category data", text.substr(0, categories) + "garbage" + text.substr(categories)},
        {"cut after the category data", text.substr(0, after)},
        {"an element left open in the root", text.substr(0, after) + "<DATA_PANEL>" + text.substr(after)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tab is removed first; otherwise its absence after the restore could not be told from
        // an earlier state.
        bar().ApplyCustomization(CKTRibbonCustomizationData());
        ASSERT_EQ(CategoryNamed(bar(), "Mine"), nullptr);
        {
            CKTRegistry writer(FALSE, FALSE);
            ASSERT_TRUE(writer.Open(kKey));
            ASSERT_TRUE(writer.Write("CustomizationData", c.text.c_str()));
        }
        testing::internal::CaptureStderr();
        EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CategoryNamed(bar(), "Mine"), nullptr) << "nothing of it applied";
        // Checked in two pieces because the message names the key's path between them.
        EXPECT_NE(diagnostics.find("value \"CustomizationData\" of key"), std::string::npos) << diagnostics;
        EXPECT_NE(diagnostics.find("is damaged; the customisation is not applied"), std::string::npos) << diagnostics;
    }
    // The whole text still applies.
    {
        CKTRegistry writer(FALSE, FALSE);
        ASSERT_TRUE(writer.Open(kKey));
        // The control for the cases above: the unchanged text goes through the same steps and
        // applies without a message, so the refusals come from the damage.
        ASSERT_TRUE(writer.Write("CustomizationData", whole));
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(bar().RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(CategoryNamed(bar(), "Mine"), nullptr);
}

TEST(KTRibbonBarStateApplication, TheToolbarCustomisedOnThePageComesBackAtTheNextStart)
{
    char folder[] = "/tmp/ribbonstartXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/registry.reg";
    CRegistryStore& store = CRegistryStore::Instance();
    {
        RibbonFrameHost host;
        host.bar->SetQuickAccessCommands({rf::kPreferences});
        CKTRibbonCustomizeQATPage page(host.bar.get());
        CPropertySheet sheet("Options");
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create(host.frame));
        RibbonFrameHost::Pump();
        // SetCurSel sends no selection notification, so the page's handlers are called by hand.
        // The category has to be handled first, as it decides which commands FindCommandIndex can
        // find.
        page.m_wndCategories.SetCurSel(page.m_wndCategories.FindStringExact(-1, "Home"));
        page.OnSelEndOkCategory();
        page.m_wndCommands.SetCurSel(page.m_wndCommands.FindCommandIndex(rf::kLogin));
        page.OnSelChangeCommands();
        page.OnAdd();
        ::CheckDlgButton(page.GetSafeHwnd(), 17078, BST_CHECKED);  // below the ribbon
        sheet.PressButton(PSBTN_OK);
        RibbonFrameHost::Pump();
        sheet.DestroyWindow();
        EXPECT_EQ(QATCommands(*host.bar), (std::vector<UINT>{rf::kPreferences, rf::kLogin}));
        host.bar->ToggleMinimizeState();
        // The frame closes: its layout is saved.
        ASSERT_TRUE(store.AttachFile(file));
        EXPECT_TRUE(host.bar->StoreState(kProfile, -1, UINT(-1)));
        // Flushed while the file is attached; the reset after this block then leaves the file as
        // the only place the layout survives.
        ASSERT_TRUE(store.Flush());
        store.DetachFile();
    }
    store.Reset();
    {
        // The next start: the application builds its ribbon, then the layout comes back.
        ASSERT_TRUE(store.AttachFile(file));
        store.DetachFile();
        RibbonFrameHost host;
        // The application's own toolbar, without kLogin. That command can therefore reach the new
        // bar only through the restored list.
        host.bar->SetQuickAccessCommands({rf::kPreferences});
        EXPECT_TRUE(host.bar->RestoreState(kProfile, -1, UINT(-1)));
        EXPECT_EQ(QATCommands(*host.bar), (std::vector<UINT>{rf::kPreferences, rf::kLogin}));
        EXPECT_TRUE(host.bar->IsMinimized());
        // Comes from the box ticked on the page, which sets the toolbar's place when the sheet is
        // closed with OK.
        EXPECT_FALSE(host.bar->IsQuickAccessToolbarOnTop());
    }
    store.Reset();
    std::remove(file.c_str());
    ::rmdir(folder);
}

}  // namespace
}  // namespace ribbon_bar_state_test
