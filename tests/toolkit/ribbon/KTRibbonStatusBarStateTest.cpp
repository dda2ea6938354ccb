// The status bar's hidden elements kept in the registry and read back from
// the registry's file: ids round trip, id 0 is never kept, equal ids hide
// together, a missing key changes nothing, a damaged value or a forged count
// is an empty list with one diagnostic line.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <functional>
#include <string>

#include <unistd.h>

#include "platform/registry/RegistryStore.h"
#include "tests/toolkit/ribbon/StatusBarHost.h"
#include "toolkit/core/KTRegistry.h"

namespace {

namespace rf = ribbon_fixture;
using rf::StatusArea;
using rf::StatusBarHost;

constexpr char kProfile[] = "SOFTWARE\\Marlevo\\StatusBarTest\\";
constexpr char kKey[] = "SOFTWARE\\Marlevo\\StatusBarTest\\RUDRibbonBar-59393";

// Saves into a registry file, forgets the whole registry and reads the file
// back, so that what follows sees only what went through the file.
void ThroughRegistryFile(const std::function<void()>& save)
{
    char folder[] = "/tmp/statusbarregXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/registry.reg";
    CRegistryStore& store = CRegistryStore::Instance();
    ASSERT_TRUE(store.AttachFile(file));
    save();
    ASSERT_TRUE(store.Flush());
    store.DetachFile();
    store.Reset();
    ASSERT_TRUE(store.AttachFile(file));
    store.DetachFile();
    std::remove(file.c_str());
    ::rmdir(folder);
}

void WriteRaw(const std::vector<BYTE>& bytes)
{
    CKTRegistry registry(FALSE, FALSE);
    ASSERT_TRUE(registry.CreateKey(kKey));
    ASSERT_TRUE(registry.Write("StatusBarPanes", bytes.data(), UINT(bytes.size())));
}

std::string Shown(CKTRibbonStatusBar& bar)
{
    std::string shown;
    for (int i = 0; i < bar.GetCount(); ++i) shown += bar.GetElement(i)->m_bVisible ? '1' : '0';
    for (int i = 0; i < bar.GetExtendedCount(); ++i) shown += bar.GetExtendedElement(i)->m_bVisible ? '1' : '0';
    return shown;
}

class KTRibbonStatusBarState : public testing::Test {
protected:
    void TearDown() override { CRegistryStore::Instance().Reset(); }
};

TEST_F(KTRibbonStatusBarState, HiddenIdsRoundTripThroughTheRegistryFile)
{
    StatusBarHost host;
    CKTRibbonStatusBar& bar = *host.bar;
    bar.AddExtendedElement(rf::MakePane(0, "No id"), "No id");
    bar.AddExtendedElement(rf::MakePane(rf::kInputsPane, "Twin"), "Twin of the inputs pane");
    host.Element(rf::kServicesIndex)->m_bVisible = FALSE;
    bar.GetExtendedElement(0)->m_bVisible = FALSE;  // id 0: never kept
    ThroughRegistryFile([&] { EXPECT_TRUE(bar.StoreState(kProfile, -1, UINT(-1))); });

    // What went to the file: one id.
    CKTRegistry reader(FALSE, TRUE);
    ASSERT_TRUE(reader.Open(kKey));
    CDWordArray ids;
    ASSERT_TRUE(reader.Read("StatusBarPanes", ids));
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(ids[0], DWORD(rf::kServicesPane));

    // Everything shown again, then restored: the services pane hides, the id-0 pane stays shown.
    for (int i = 0; i < bar.GetCount(); ++i) bar.GetElement(i)->m_bVisible = TRUE;
    for (int i = 0; i < bar.GetExtendedCount(); ++i) bar.GetExtendedElement(i)->m_bVisible = TRUE;
    EXPECT_TRUE(bar.RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_EQ(Shown(bar), "111111011" "11");
    EXPECT_TRUE(host.Element(rf::kServicesIndex)->GetRect().IsRectEmpty()) << "laid out again";

    // Equal ids hide together: hiding the twin keeps the inputs id.
    bar.GetExtendedElement(1)->m_bVisible = FALSE;
    ThroughRegistryFile([&] { EXPECT_TRUE(bar.StoreState(kProfile, -1, UINT(-1))); });
    EXPECT_TRUE(bar.RestoreState(kProfile, -1, UINT(-1)));
    EXPECT_EQ(Shown(bar), "111101011" "10");
}

TEST_F(KTRibbonStatusBarState, NoStoredStateAnswersFalseAndChangesNothing)
{
    StatusBarHost host;
    CKTRibbonStatusBar& bar = *host.bar;
    host.Element(rf::kInputsIndex)->m_bVisible = FALSE;
    EXPECT_FALSE(bar.RestoreState("SOFTWARE\\Marlevo\\NeverStored\\", -1, UINT(-1)));
    EXPECT_EQ(Shown(bar), "111101111");
}

TEST_F(KTRibbonStatusBarState, ADamagedValueOrAForgedCountIsAnEmptyListWithOneDiagnostic)
{
    const struct {
        std::vector<BYTE> bytes;
        const char* why;
    } cases[] = {
        {{0x02, 0x00, 0x6E, 0x00}, "two ids announced, half of one there"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x6E, 0x00, 0x00, 0x00}, "a count of two thousand million"},
        {{0x01}, "shorter than a count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StatusBarHost host;
        CKTRibbonStatusBar& bar = *host.bar;
        host.Element(rf::kInputsIndex)->m_bVisible = FALSE;
        EXPECT_TRUE(bar.StoreState(kProfile, -1, UINT(-1)));
        WriteRaw(c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(bar.RestoreState(kProfile, -1, UINT(-1)));
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Shown(bar), "111111111") << "an empty list shows every element";
        EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1) << diagnostics;
        EXPECT_NE(diagnostics.find("StatusBarPanes"), std::string::npos) << diagnostics;
        CRegistryStore::Instance().Reset();
    }
}

}  // namespace
