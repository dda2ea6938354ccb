// The tasks pane's saved state on the file-backed registry: the stored
// bytes, the versions that restore less, and damaged values.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/toolkit/panes/TasksPaneFixture.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspaceNames.h"

namespace kt_tasks_pane_state_test {

using taskspanetest::TasksPaneTest;

namespace {

// The trailing backslash matters to callers that append to it; the workspace version is kept below
// the same root.
constexpr const char* kProfile = "Software\\Marlevo\\TasksTest\\";
constexpr const char* kSettings = "Settings";

// A workspace whose stored state has the version given (major, minor).
class VersionedWorkspace : public CKTWorkspace {
public:
    // Writes the version to the registry and reads it back through LoadVersionAndPinned, so it
    // arrives the way a stored one does. The tests never pass the workspace to the pane; they only
    // keep it alive around the store and restore calls.
    VersionedWorkspace(int major, int minor)
    {
        const CString path = "Software\\Marlevo\\TasksTest\\Workspace\\";
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        registry.CreateKey(path + kVersionKey);
        registry.Write(kMajorValue, major);
        registry.Write(kMinorValue, minor);
        LoadVersionAndPinned(path);
    }
};

// A pane whose archive fails while it stores.
class FailingPane : public CKTTasksPane {
public:
    // Starts TRUE so that the first store fails; the test clears it to let the same pane store
    // normally.
    BOOL fail = TRUE;
    void Serialize(CArchive& archive) override
    {
        if (fail && archive.IsStoring()) AfxThrowArchiveException(CArchiveException::genericException);
        CKTTasksPane::Serialize(archive);
    }
};

// Returns the raw settings bytes, or an empty vector when the key or the value is missing.
std::vector<BYTE> ReadValue(const CString& key)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    BYTE* bytes = nullptr;
    UINT size = 0;
    if (!registry.Open(key) || !registry.Read(kSettings, bytes, size)) return {};
    std::vector<BYTE> value(bytes, bytes + size);
    // Read hands over an array that the caller must free; the vector holds its own copy by now.
    delete[] bytes;
    return value;
}

void WriteValue(const CString& key, const std::vector<BYTE>& value)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    // A failed ASSERT leaves only this helper, so the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(registry.CreateKey(key));
    ASSERT_TRUE(registry.Write(kSettings, value.data(), UINT(value.size())));
}

// Appends four bytes, lowest first: 9 becomes 09 00 00 00 and -1 becomes FF FF FF FF.
void PutInt(std::vector<BYTE>& bytes, int value)
{
    for (int n = 0; n < 4; ++n) bytes.push_back(BYTE(unsigned(value) >> (8 * n)));
}

// Writes a one-byte length and then the text, so "Tasks" takes 6 bytes. This form holds only up to
// 254 characters, as MFC uses 255 to mark a longer length field.
void PutString(std::vector<BYTE>& bytes, const std::string& text)
{
    bytes.push_back(BYTE(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

}  // namespace

class KTTasksPaneStateTest : public TasksPaneTest {
protected:
    void TearDown() override
    {
        TasksPaneTest::TearDown();
        // The registry store is shared by the whole process. It is emptied last, so that whatever
        // is written during the teardown goes too.
        CRegistryStore::Instance().Reset();
    }
    // The key that StoreStateToRegistry uses when given only a profile. It needs a live pane,
    // since the pane's own ID becomes part of the name.
    CString Key() const { return pane->StateKey(kProfile, -1, UINT(-1)); }
    // Creates the pane as well. Page 0 comes with it and is called "Tasks", so a count of 3 gives
    // "Tasks", "Page 1" and "Page 2".
    void MakePages(int count)
    {
        MakePane(220, 300);
        for (int n = 1; n < count; ++n) pane->AddPage(("Page " + std::to_string(n)).c_str());
    }
};

TEST_F(KTTasksPaneStateTest, TheStoredBytesRoundTrip)
{
    VersionedWorkspace workspace(7, 2);
    MakePages(3);
    pane->SetMetric(CKTTasksPane::kVertMargin, 4);
    pane->SetMetric(CKTTasksPane::kIconTextGap, 9);
    pane->SetActivePage(2);
    pane->SetCaption("Stored");
    ASSERT_TRUE(pane->StoreStateToRegistry(kProfile));
    std::vector<BYTE> expected;
    // One entry for each metric in stored order: the vertical margin is at position 0 and the icon
    // gap at position 7. The rest were never set and are stored as -1.
    const int metrics[] = {4, -1, -1, -1, -1, -1, -1, 9, -1};
    for (int metric : metrics) PutInt(expected, metric);
    // The active page follows the 36 bytes of metrics and ends at byte 40.
    PutInt(expected, 2);
    // The page count is a 16-bit number, low byte first. The names and the caption add 27 bytes,
    // so the whole value is 69 bytes long.
    expected.push_back(3);
    expected.push_back(0);
    PutString(expected, "Tasks");
    PutString(expected, "Page 1");
    PutString(expected, "Page 2");
    PutString(expected, "Stored");
    EXPECT_EQ(ReadValue(Key()), expected);

    // A new pane starts with default values, so what is checked below can only come from the
    // registry.
    pane->DestroyWindow();
    MakePages(3);
    ASSERT_TRUE(pane->RestoreStateFromRegistry(kProfile));
    EXPECT_EQ(pane->GetMetric(CKTTasksPane::kVertMargin), 4);
    EXPECT_EQ(pane->GetMetric(CKTTasksPane::kIconTextGap), 9);
    // A metric stored as -1 stays -1 and follows the look.
    EXPECT_EQ(pane->GetMetric(CKTTasksPane::kHorzMargin), -1);
    EXPECT_EQ(pane->GetActivePage(), 2);
    EXPECT_EQ(std::string(pane->GetCaption()), "Stored");
}

TEST_F(KTTasksPaneStateTest, LongNamesKeepTheirLengths)
{
    VersionedWorkspace workspace(7, 2);
    // The lengths sit where MFC's string prefix changes form: 254 is the last to fit in one byte,
    // 255 needs a marker and two bytes, and from 65534 on the length takes four bytes.
    for (int length : {254, 255, 65534, 65535}) {
        SCOPED_TRACE(length);
        MakePages(2);
        const std::string name(size_t(length), 'n');
        pane->SetPageCaption(1, name.c_str());
        ASSERT_TRUE(pane->StoreStateToRegistry(kProfile));
        pane->DestroyWindow();
        MakePages(2);
        ASSERT_TRUE(pane->RestoreStateFromRegistry(kProfile));
        // The new pane's own name, "Page 1", has 6 characters, so a matching length shows that the
        // stored name was applied.
        EXPECT_EQ(pane->GetPage(1)->m_strName.GetLength(), length);
        pane->DestroyWindow();
    }
}

TEST_F(KTTasksPaneStateTest, OlderVersionsRestoreLess)
{
    struct Case {
        int major, minor;
        // Also stands for the metrics and the active page, which come back or stay away together
        // with the page names.
        bool pages;
        bool caption;
    };
    // Minor 21 packs to 0x210 and minor 5 to 0x500; 7.0 is the version that restores nothing.
    const Case cases[] = {{6, 2, false, false}, {6, 21, true, false}, {6, 5, true, true},
                          {7, 0, false, false}, {7, 2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major * 100 + c.minor);
        {
            // The state is written under 7.2 in every round. The block ends this workspace before
            // the one with the version under test is made.
            VersionedWorkspace stored(7, 2);
            MakePages(3);
            pane->SetMetric(CKTTasksPane::kGroupSpacing, 3);
            pane->SetActivePage(1);
            pane->SetCaption("Saved");
            ASSERT_TRUE(pane->StoreStateToRegistry(kProfile));
            pane->DestroyWindow();
        }
        VersionedWorkspace loading(c.major, c.minor);
        MakePages(3);
        // The result is not checked, because some of the versions restore nothing.
        pane->RestoreStateFromRegistry(kProfile);
        EXPECT_EQ(pane->GetMetric(CKTTasksPane::kGroupSpacing), c.pages ? 3 : -1);
        EXPECT_EQ(pane->GetActivePage(), c.pages ? 1 : 0);
        EXPECT_EQ(std::string(pane->GetCaption()), c.caption ? "Saved" : "Tasks");
        pane->DestroyWindow();
        // The next round must not find this round's state or version.
        CRegistryStore::Instance().Reset();
    }
}

TEST_F(KTTasksPaneStateTest, NamesThatDoNotFitAndPagesOutOfRangeAreIgnored)
{
    VersionedWorkspace workspace(7, 2);
    MakePages(3);
    pane->SetActivePage(2);
    ASSERT_TRUE(pane->StoreStateToRegistry(kProfile));
    pane->DestroyWindow();
    // This pane has two pages where three were stored. The restore still succeeds, but the names
    // are left alone, and the stored page 2 lies outside 0 to 1, so page 0 stays active.
    MakePane(220, 300);
    pane->AddPage("Own");
    ASSERT_TRUE(pane->RestoreStateFromRegistry(kProfile));
    EXPECT_EQ(std::string(pane->GetPage(1)->m_strName), "Own");
    EXPECT_EQ(pane->GetActivePage(), 0);
}

TEST_F(KTTasksPaneStateTest, TheKeyNamesTheBarAndTheExtraIdInHexadecimal)
{
    MakePane(220, 300);
    const CString key = pane->StateKey(kProfile, 5, 0x1F);
    // "DAVITasksPane-51f" has 17 characters: the bar 5 followed by the extra ID 0x1F as "1f". The
    // size is tested first so that the subtraction cannot wrap below zero.
    EXPECT_TRUE(std::string(key).size() > 17 && std::string(key).substr(std::string(key).size() - 17) ==
                                                    "DAVITasksPane-51f");
    // With -1 for both, the pane's own control ID 0xE900 is used and written in decimal, as 59648.
    EXPECT_EQ(std::string(pane->StateKey(kProfile, -1, UINT(-1))),
              std::string(MakeRegistryPath("DAVITasksPanes", kProfile)) + "DAVITasksPane-" +
                  std::to_string(0xE900));
}

TEST_F(KTTasksPaneStateTest, AMissingKeyFailsWithoutSideEffects)
{
    VersionedWorkspace workspace(7, 2);
    MakePages(2);
    // Both values differ from the defaults, so a restore that reset the pane before failing would
    // show.
    pane->SetActivePage(1);
    pane->SetMetric(CKTTasksPane::kVertMargin, 2);
    EXPECT_FALSE(pane->RestoreStateFromRegistry(kProfile));
    EXPECT_EQ(pane->GetActivePage(), 1);
    EXPECT_EQ(pane->GetMetric(CKTTasksPane::kVertMargin), 2);
}

TEST_F(KTTasksPaneStateTest, CutAndDamagedValuesLoseNothingElse)
{
    VersionedWorkspace workspace(7, 2);
    MakePages(2);
    ASSERT_TRUE(pane->StoreStateToRegistry(kProfile));
    // Read before the loop overwrites the value; the damaged versions are all built from this
    // copy.
    const std::vector<BYTE> whole = ReadValue(Key());
    std::vector<std::vector<BYTE>> damaged;
    // Prefixes of 0, 3, 6 and more bytes end inside the metrics, the page number, the count and
    // the strings. The complete value is never among them.
    for (size_t cut = 0; cut < whole.size(); cut += 3) damaged.emplace_back(whole.begin(), whole.begin() + long(cut));
    // The first 40 bytes are the nine metrics and the active page, so the name count comes next.
    std::vector<BYTE> huge(whole.begin(), whole.begin() + 40);
    // A 16-bit count of 0xFFFF tells MFC's archive that the real count follows in 32 bits.
    huge.push_back(0xFF);
    huge.push_back(0xFF);
    PutInt(huge, 0x7FFFFFFF);  // a name count far beyond the bytes
    damaged.push_back(huge);
    for (const auto& value : damaged) {
        SCOPED_TRACE(value.size());
        WriteValue(Key(), value);
        // The result is left open: a damaged value may be refused or partly used, but the pages
        // must survive and the active page must not turn negative.
        pane->RestoreStateFromRegistry(kProfile);
        EXPECT_EQ(pane->GetPagesCount(), 2);
        EXPECT_GE(pane->GetActivePage(), 0);
    }
}

TEST_F(KTTasksPaneStateTest, AStateWhoseSettingsCannotBeWrittenIsNotStored)
{
    VersionedWorkspace workspace(7, 2);
    auto* failing = new FailingPane;
    // The fixture takes ownership before the window is created, so the pane is freed even if a
    // later step fails.
    owned.reset(failing);
    MakePane(220, 300, failing);
    // The pane's own record is lost: the state does not pass for stored,
    // though the docking bar kept its part.
    EXPECT_FALSE(pane->StoreStateToRegistry(kProfile));
    EXPECT_TRUE(ReadValue(Key()).empty());
    // The same pane stores once the archive works again, so the earlier failure leaves nothing
    // behind that blocks it.
    failing->fail = FALSE;
    EXPECT_TRUE(pane->StoreStateToRegistry(kProfile));
}

}  // namespace kt_tasks_pane_state_test
