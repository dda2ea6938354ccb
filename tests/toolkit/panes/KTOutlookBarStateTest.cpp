/*
 * Checks how an Outlook bar saves its custom pages to the registry and makes them again from
 * there. The tests store one bar, replace it with an empty one through Rebuild, restore, and
 * compare tab labels, page ids and the count of shown buttons. The stored value is also compared
 * byte by byte, altered, cut short and read under different workspace versions. Bars are made and
 * deleted within a test, while the registry store lasts until TearDown.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/toolkit/panes/PaneStateFixtures.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspaceNames.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookWnd.h"

namespace kt_outlook_bar_state_test {

using outlooktest::OutlookBarTest;

using panestatetest::VersionedWorkspace;

namespace {

// Ends in a backslash because the key names are appended to it directly.
constexpr const char* kProfile = "Software\\Marlevo\\OutlookTest\\";
constexpr const char* kValue = "DAVIOutlookCustomPages";

// A bar whose archive fails after the first field.
class FailingArchiveBar : public CKTOutlookBar {
public:
    BOOL WriteCustomPages(CArchive& archive) const override
    {
        // Leaves four bytes in the archive before the throw, so a store that wrote what it had so
        // far would be noticed.
        archive << 2;
        AfxThrowArchiveException(CArchiveException::genericException);
    }
};

// An absent value reads as an empty vector, which the failing-archive test relies on.
std::vector<BYTE> ReadValue(const CString& key) { return panestatetest::ReadBinaryValue(key, kValue); }

void WriteValue(const CString& key, const std::vector<BYTE>& value)
{
    panestatetest::WriteBinaryValue(key, kValue, value);
}

class KTOutlookBarStateTest : public OutlookBarTest {
protected:
    void TearDown() override
    {
        // The base teardown runs first, so that the reset also clears anything written while the
        // bar is being taken down. Without the reset, stored pages would reach the next test.
        OutlookBarTest::TearDown();
        CRegistryStore::Instance().Reset();
    }
    std::vector<CString> Labels()
    {
        std::vector<CString> labels;
        for (int tab = 0; tab < Tabs().GetTabsNum(); ++tab) {
            CString label;
            Tabs().GetTabLabel(tab, label);
            labels.push_back(label);
        }
        return labels;
    }
    // A second bar in place of the first, nothing restored yet.
    void Rebuild()
    {
        bar->DestroyWindow();
        // Destroying the window does not free the bar object in this fixture, so it is deleted
        // separately, and the pointer is cleared before MakeBar sets it again.
        delete bar;
        bar = nullptr;
        MakeBar(150, 300);
    }
};

}  // namespace

TEST_F(KTOutlookBarStateTest, TwoCustomPagesRoundTripUnderTheKeysAsNamed)
{
    // 59392 is the control id 0xE800 in decimal. An id of 0x2A adds "2a" straight after it, with
    // no separator, while -1 stands for none.
    struct Case {
        const char* why;
        UINT uid;
        const char* key;
    } cases[] = {
        {"no unique id", UINT(-1), "DAVIOutlookBar-59392"},
        {"a unique id: an s before the name, the id in hex after the control id", 0x2A, "sDAVIOutlookBar-593922a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MakeBar(150, 300);
        AddPages(2);
        ASSERT_TRUE(bar->StoreStateToRegistry(kProfile, -1, c.uid));
        const std::vector<BYTE> value = ReadValue(CString(kProfile) + c.key);
        // count 2, then 501 "Page 1", 502 "Page 2" (length byte and text), then the shown count -1.
        const std::vector<BYTE> expected = {2, 0, 0, 0, 0xF5, 1, 0, 0, 6, 'P', 'a', 'g', 'e', ' ', '1',
                                            0xF6, 1, 0, 0, 6, 'P', 'a', 'g', 'e', ' ', '2', 0xFF, 0xFF, 0xFF, 0xFF};
        // Integers take four bytes, low byte first: 501 is 0x01F5, stored as F5 01 00 00. The
        // total is 4 for the count, 2 x (4 + 1 + 6) for the pages and 4 for the shown count, or 30
        // bytes.
        EXPECT_EQ(value, expected);
        Rebuild();
        ASSERT_TRUE(bar->RestoreStateFromRegistry(kProfile, -1, c.uid));
        EXPECT_EQ(Labels(), (std::vector<CString>{"Page 1", "Page 2"}));
        EXPECT_EQ(Tabs().GetTabID(0) >= 0, TRUE);
        EXPECT_EQ(bar->CustomPages().size(), 2u);
        // The id comes from the stored bytes, so a restored page keeps its number instead of
        // getting a new one.
        EXPECT_EQ(bar->CustomPages()[0]->GetDlgCtrlID(), 501);
        EXPECT_TRUE(Tabs().IsTabDetachable(0));
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
}

TEST_F(KTOutlookBarStateTest, TheShownButtonCountIsReadOnlyForTheVersionsThatHoldIt)
{
    // The count is read from 0x60710 up to, but not including, 0x70000. The rows test the lower
    // limit from both sides and the upper limit itself.
    struct Case {
        const char* why;
        int major, minor;
        int shown;
    } cases[] = {
        {"0x60710 holds it", 6, 71, 2},
        {"later versions hold it", 6, 80, 2},
        {"0x70000 does not", 7, 0, -1},
        {"below 0x60710 it is not there", 6, 70, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MakeBar(150, 300);
        AddPages(2);
        // Differs from the -1 a new bar starts with, so the result shows whether the field was
        // read.
        Tabs().SetShownPageButtons(2);
        ASSERT_TRUE(bar->StoreStateToRegistry(kProfile));
        Rebuild();
        {
            // Only the restore runs under the chosen version; the store above wrote the same bytes
            // for all the rows.
            VersionedWorkspace workspace(c.major, c.minor);
            ASSERT_TRUE(bar->RestoreStateFromRegistry(kProfile));
        }
        // The version affects the last field alone: both pages come back in all four cases.
        EXPECT_EQ(Labels().size(), 2u);
        EXPECT_EQ(Tabs().GetShownPageButtons(), c.shown);
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
}

TEST_F(KTOutlookBarStateTest, ADamagedValueMakesNoPageBeyondWhatItHolds)
{
    MakeBar(150, 300);
    AddPages(2);
    ASSERT_TRUE(bar->StoreStateToRegistry(kProfile));
    const CString key = CString(kProfile) + "DAVIOutlookBar-59392";
    const std::vector<BYTE> good = ReadValue(key);
    ASSERT_EQ(good.size(), 30u);
    std::vector<BYTE> forged = good;
    // Low byte first, E8 03 is 0x03E8 = 1000.
    forged[0] = 0xE8;  // 1000 pages in 30 bytes
    forged[1] = 0x03;
    std::vector<BYTE> negative = good;
    // Byte 3 is the high byte of the count, so 0x80 there sets the sign bit and makes the number
    // negative.
    negative[3] = 0x80;
    // The count and the first page take 4 + 11 = 15 bytes, so a cut at 18 leaves three bytes of
    // the second page's id, too few to read it.
    struct Case {
        const char* why;
        std::vector<BYTE> value;
        std::vector<CString> labels;
    } cases[] = {
        {"cut inside the second page: the first stays", std::vector<BYTE>(good.begin(), good.begin() + 18), {"Page 1"}},
        {"a count the bytes cannot hold: no page", forged, {}},
        {"a negative count: no page", negative, {}},
        {"only the count: no page", std::vector<BYTE>(good.begin(), good.begin() + 4), {}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Rebuild();
        WriteValue(key, c.value);
        // The answer is not checked, since the rows are about which pages appear; the first one
        // makes a page from a value that is incomplete.
        bar->RestoreStateFromRegistry(kProfile);
        EXPECT_EQ(Labels(), c.labels);
    }
    // Restoring twice adds nothing the first restore made.
    Rebuild();
    WriteValue(key, good);
    ASSERT_TRUE(bar->RestoreStateFromRegistry(kProfile));
    ASSERT_TRUE(bar->RestoreStateFromRegistry(kProfile));
    EXPECT_EQ(Labels(), (std::vector<CString>{"Page 1", "Page 2"}));
    // The tabs and the bar's own list of pages are separate, so both are checked for duplicates.
    EXPECT_EQ(bar->CustomPages().size(), 2u);
}

TEST_F(KTOutlookBarStateTest, AFailedArchiveAnswersFalseAndWritesNothing)
{
    // Created by hand because MakeBar would not make the failing class. The id 0xE800 gives the
    // key ending in 59392 that is read below.
    bar = new FailingArchiveBar;
    ASSERT_TRUE(bar->Create("Shortcuts", frame, CRect(0, 0, 150, 300), 0xE800, WS_CHILD | WS_VISIBLE, 0));
    EXPECT_FALSE(bar->StoreStateToRegistry(kProfile));
    EXPECT_TRUE(ReadValue(CString(kProfile) + "DAVIOutlookBar-59392").empty());
    // Nothing stored: restoring answers FALSE and changes nothing.
    EXPECT_FALSE(bar->RestoreStateFromRegistry(kProfile));
    EXPECT_EQ(bar->GetOutlookWnd()->GetTabsNum(), 0);
}

TEST_F(KTOutlookBarStateTest, BarsAndPanesWithoutWindowsTouchNoRegistryAndMakeNoWindow)
{
    CRegistryStore::Instance().Reset();
    // Many rounds of construction and destruction, so that a side effect of either one has a
    // chance to show.
    for (int n = 0; n < 1000; ++n) {
        CKTOutlookBar bar;
        CKTOutlookBarPane pane;
        EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
        EXPECT_EQ(pane.GetSafeHwnd(), nullptr);
        EXPECT_EQ(pane.ScrollUpButton().GetSafeHwnd(), nullptr);
    }
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    EXPECT_FALSE(registry.KeyExists(kProfile));
    // The parent key is checked too, as creating the profile key would have made it on the way.
    EXPECT_FALSE(registry.KeyExists("Software\\Marlevo"));
}

}  // namespace kt_outlook_bar_state_test
