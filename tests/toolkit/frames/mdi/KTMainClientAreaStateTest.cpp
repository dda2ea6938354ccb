// The client area's saved state: the archive of each mode against golden
// bytes, the documents reopened through the frame's hooks (once by name,
// further windows on it), tabs that cannot come back left out without
// taking the colours of others, the frame's placement, the window list's
// maximised children, pane ids only from the version that stores them,
// state objects of a foreign class refused, and a value cut short at every
// offset failing cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MDIFixture.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

// The state a document hands out with its name (its reopening position).
class CMDIDocState : public CObject {
    DECLARE_SERIAL(CMDIDocState)
public:
    // Reading a stored object back first makes an empty one with this constructor and then calls
    // Serialize on it, so the serial macros need it beside the constructor that takes a position.
    CMDIDocState() = default;
    explicit CMDIDocState(int position) : position(position) {}
    int position = 0;
    void Serialize(CArchive& archive) override
    {
        // The position crosses the archive as a LONG, four bytes in either direction. Both
        // branches have to keep the same width: the golden dump of the window list holds these
        // bytes, and whatever follows the object would be read from the wrong offset.
        if (archive.IsStoring())
            archive << static_cast<LONG>(position);
        else {
            LONG value = 0;
            archive >> value;
            position = static_cast<int>(value);
        }
    }
};
IMPLEMENT_SERIAL(CMDIDocState, CObject, 1)

// A state object of a class the frame's children never hand out.
class CMDIForeignState : public CObject {
    DECLARE_SERIAL(CMDIForeignState)
public:
    // Nothing is written beyond what the archive records about the class itself, so the class is
    // the only thing a reader can refuse the object for.
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(CMDIForeignState, CObject, 1)

namespace {

using mditest::ActiveChild;
using mditest::MDITest;
using mditest::TabLabels;

constexpr char kSection[] = "SOFTWARE\\Korvadel\\Marlevo\\Docs\\";

// A child showing a document by name, with an optional state object.
class DocumentChild : public CKTMDIChildWnd {
public:
    CString document;
    // Below zero the child hands out no state object; from zero up GetDocumentName makes one.
    int position = -1;
    // Has an effect only together with a position of zero or more, because the class is chosen
    // just when an object is made.
    BOOL foreign = FALSE;
    // Set on the first maximising WM_SIZE and not cleared again, so a child that is restored later
    // still shows that it was maximised while the state was loaded.
    BOOL maximisedOnce = FALSE;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE && wParam == SIZE_MAXIMIZED) maximisedOnce = TRUE;
        return CKTMDIChildWnd::WindowProc(message, wParam, lParam);
    }
    // Hands back two results: the name, or null for a child without a document, and through the
    // pointer a new state object. A null pointer asks for the name alone, and then nothing is
    // allocated. The child keeps no pointer to the object it makes, so the caller takes it over.
    // The returned text belongs to the child's own string and lasts until that string changes.
    LPCSTR GetDocumentName(CObject** state) override
    {
        if (state != nullptr && position >= 0)
            *state = foreign ? static_cast<CObject*>(new CMDIForeignState) : new CMDIDocState(position);
        return document.IsEmpty() ? nullptr : document.GetString();
    }
};

// A frame whose documents reopen by name: each reopened window is a child
// titled after its document; names in `gone` cannot be reopened.
class DocumentFrame : public CKTMDIFrameWnd {
public:
    std::vector<std::string> created;
    std::vector<std::string> opened;
    std::vector<int> positions;
    std::set<std::string> gone;

    // The class a stored state object has to be of. An entry with another class does not reach the
    // two hooks below, as the foreign state test shows.
    CRuntimeClass* GetDocumentStateClass() const override { return RUNTIME_CLASS(CMDIDocState); }
    // Notes the name before trying to reopen it, so a name in the set of those gone is recorded
    // here too. The same holds for OpenDocumentWindow, and the two lists tell a test which hook a
    // window came through.
    CKTMDIChildWnd* CreateNewWindow(LPCSTR name, CObject* state) override
    {
        created.emplace_back(name);
        return Reopen(name, state);
    }
    CKTMDIChildWnd* OpenDocumentWindow(LPCSTR name, CObject* state) override
    {
        opened.emplace_back(name);
        return Reopen(name, state);
    }
    // Used by the tests and by Reopen. Reopen passes no position, so a reopened child carries -1:
    // its restored state is seen in the frame's list of positions, not in the child. Returns null
    // when the child could not be made.
    DocumentChild* Open(const std::string& document, const std::string& title, int position = -1)
    {
        DocumentChild* child = mditest::NewChild<DocumentChild>(*this, title);
        if (child != nullptr) {
            child->document = document.c_str();
            child->position = position;
        }
        return child;
    }

private:
    CKTMDIChildWnd* Reopen(LPCSTR name, CObject* state)
    {
        // Casting a null state gives null as well, so an entry stored without an object adds
        // nothing. The position is noted before the check for names that are gone.
        if (auto* doc = dynamic_cast<CMDIDocState*>(state)) positions.push_back(doc->position);
        // Null tells the loading client area that the document cannot come back, and its tab is
        // then left out.
        if (gone.count(name) != 0) return nullptr;
        return Open(name, name);
    }
};

// Returns the stored bytes, or an empty vector when the key or the value is missing; the detached
// frame test uses that to show that no second detached frame was saved. Read hands over a buffer
// that the caller deletes, which is why the bytes are copied first.
std::vector<BYTE> StoredState(int number = 0)
{
    CKTRegistry registry(FALSE, TRUE);
    BYTE* data = nullptr;
    UINT size = 0;
    if (!registry.Open(CKTMainClientAreaWnd::StateKey(kSection, number)) || !registry.Read("MDITabsState", data, size))
        return {};
    std::vector<BYTE> bytes(data, data + size);
    delete[] data;
    return bytes;
}

// Replaces the stored value with bytes a test has altered. The function returns void because the
// fatal assertions need it; when one fails it leaves only this helper, not the test that called
// it.
void StoreState(const std::vector<BYTE>& bytes, int number = 0)
{
    CKTRegistry registry(FALSE, FALSE);
    ASSERT_TRUE(registry.CreateKey(CKTMainClientAreaWnd::StateKey(kSection, number)));
    ASSERT_TRUE(registry.Write("MDITabsState", bytes.data(), static_cast<UINT>(bytes.size())));
}

std::string Hex(const std::vector<BYTE>& bytes)
{
    std::ostringstream out;
    // Sixteen bytes go on a line and the last byte ends its line too: 18 bytes give a line of 16
    // and a line of 2, each with a newline, and no bytes give an empty string. The width is set
    // again for each byte because a stream forgets it after one output, and the cast keeps a BYTE
    // from printing as a character.
    for (size_t i = 0; i < bytes.size(); ++i) {
        out << std::hex << std::setw(2) << std::setfill('0') << int(bytes[i]);
        out << ((i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : " ");
    }
    return out.str();
}

// Compares with the golden hex dump beside the test (MARLEVO_UPDATE_GOLDEN writes it).
void ExpectGoldenBytes(const std::vector<BYTE>& bytes, const std::string& name)
{
    const std::string path = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/mdi/golden/" + name + ".hex";
    // The temporary stream is closed at the end of this statement, so the read below already sees
    // the new dump. Without the variable a missing golden file reads as empty text, and the
    // comparison fails for bytes that are not empty.
    if (std::getenv("MARLEVO_UPDATE_GOLDEN") != nullptr) std::ofstream(path) << Hex(bytes);
    std::ifstream in(path);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(Hex(bytes), golden.str()) << name;
}

class ClientStateTest : public MDITest {
protected:
    void SetUp() override
    {
        MDITest::SetUp();
        // This system's stored version: the pane ids are read.
        workspace = std::make_unique<CKTWorkspace>();
        workspace->LoadState("Settings");
        frame->DestroyWindow();
        // One window under two pointers: the base fixture works through frame, while the tests
        // need docs for the hooks and the lists. The frame the base made is destroyed first, so
        // only this one remains.
        frame = docs = mditest::NewFrame<DocumentFrame>();
        ASSERT_NE(docs, nullptr);
    }
    // A second frame that loads what the first saved.
    DocumentFrame* Reload(BOOL placement = FALSE)
    {
        // The caller destroys the returned frame. The result of LoadState is not checked here,
        // because the pane id test also comes this way with a value that is too short to load.
        auto* again = mditest::NewFrame<DocumentFrame>(CRect(10, 10, 610, 410));
        again->GetClientArea().LoadState(kSection, 0, placement);
        PumpTranslated();
        return again;
    }
    std::vector<std::string> ChildTitles(CKTMDIFrameWnd& of)
    {
        std::vector<std::string> titles;
        // Walks the client's child windows from the top of the z-order down. Tab windows can be
        // among them, so a window that is no MDI child is passed over.
        for (HWND w = ::GetWindow(of.m_hWndMDIClient, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
            if (dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(w)) == nullptr) continue;
            char text[32] = {};
            ::GetWindowTextA(w, text, sizeof(text));
            titles.emplace_back(text);
        }
        // Sorted, so that the expectations do not depend on which child was active last. Names are
        // cut at 31 characters by the buffer above.
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    void TearDown() override
    {
        MDITest::TearDown();
        workspace.reset();
    }

    // Held by pointer so that a test can drop it and make it again: which stored version is known,
    // and so whether pane ids are read, depends on the workspace that was loaded.
    std::unique_ptr<CKTWorkspace> workspace;
    DocumentFrame* docs = nullptr;
};

TEST_F(ClientStateTest, EachModeWritesItsArchive)
{
    // One child with a state object and one without, so the golden bytes cover both forms of an
    // entry.
    docs->Open("a.txt", "A", 7);
    docs->Open("b.txt", "B");
    PumpTranslated();
    ASSERT_TRUE(docs->GetClientArea().SaveState(kSection, 0, FALSE));
    ExpectGoldenBytes(StoredState(), "mdi_state_window_list");

    // Each save in this test goes to the same key and value, so StoredState has to be compared
    // before the next mode overwrites it.
    docs->EnableMDITabs(TRUE);
    PumpTranslated();
    ASSERT_TRUE(docs->GetClientArea().SaveState(kSection, 0, FALSE));
    ExpectGoldenBytes(StoredState(), "mdi_state_mdi_tabs");

    docs->EnableMDITabbedGroups(TRUE);
    CKTMainClientAreaWnd& area = docs->GetClientArea();
    CKTTabWnd* first = area.TabGroups()[0];
    CRect half;
    first->GetWindowRect(half);
    // The right half of the group's rectangle: for one from 0 to 600 the width is 600 and the left
    // edge becomes 600 - 300 = 300.
    half.left = half.right - half.Width() / 2;
    CKTTabWnd* second = area.CreateNewTabGroup(first, half, TRUE);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(area.MoveWindowToTabGroup(first, second, 0));
    PumpTranslated();
    ASSERT_TRUE(area.SaveState(kSection, 0, FALSE));
    ExpectGoldenBytes(StoredState(), "mdi_state_tab_groups");

    docs->EnableMDITabbedGroups(FALSE);
    docs->EnableMDITabs(TRUE);
    CKTRibbonCaptionMDITabs caption;
    area.SetCaptionTabs(&caption);
    ASSERT_TRUE(area.SaveState(kSection, 0, FALSE));
    ExpectGoldenBytes(StoredState(), "mdi_state_caption_tabs");
    // The caption tabs live on this function's stack while the frame stays until TearDown, so the
    // client area has to let go of them here.
    area.SetCaptionTabs(nullptr);
}

TEST_F(ClientStateTest, TabsReopenTheirDocumentsOnceAndKeepTheirOwnColours)
{
    docs->EnableMDITabbedGroups(TRUE);
    docs->Open("a.txt", "A", 1);
    docs->Open("gone.txt", "Gone");
    docs->Open("a.txt", "A:2", 2);
    docs->Open("c.txt", "C");
    PumpTranslated();
    CKTTabWnd& group = *docs->GetClientArea().TabGroups()[0];
    // Taken before the save, since a reopened window is titled by its document and the old labels
    // cannot be read from the restored tabs.
    const std::vector<std::string> saved = TabLabels(group);
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
    for (int i = 0; i < group.GetTabsNum(); ++i) group.SetTabBkColor(i, colours[i]);
    // Four tabs make this index 3. With one tab left out the restored group ends at index 2, so
    // the stored index points past its end and the last tab has to take over.
    group.ActivateTab(group.GetTabsNum() - 1);
    ASSERT_TRUE(docs->GetClientArea().SaveState(kSection, 0, FALSE));

    DocumentFrame* again = mditest::NewFrame<DocumentFrame>(CRect(10, 10, 610, 410));
    // The name has to be in the set before LoadState calls the hooks, so the frame is made here
    // and not through Reload, which loads at once.
    again->gone.insert("gone.txt");
    ASSERT_TRUE(again->GetClientArea().LoadState(kSection, 0, FALSE));
    PumpTranslated();
    ASSERT_EQ(again->GetClientArea().TabGroups().size(), 1u);
    CKTTabWnd& restored = *again->GetClientArea().TabGroups()[0];
    // The reopened windows are titled by their documents.
    std::vector<std::string> expected;
    std::vector<COLORREF> expectedColours;
    // Keeps each surviving tab paired with the colour of its old index. For the labels A, Gone,
    // A:2, C the expected tabs are a.txt, a.txt, c.txt with colours 0, 2 and 3; a loader that
    // counted only restored tabs would give the second one colour 1.
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] == "Gone") continue;
        expected.push_back(saved[i] == "C" ? "c.txt" : "a.txt");
        expectedColours.push_back(colours[i]);
    }
    EXPECT_EQ(TabLabels(restored), expected) << "the tab that could not come back is left out";
    for (int i = 0; i < restored.GetTabsNum(); ++i)
        EXPECT_EQ(restored.GetTabBkColor(i), expectedColours[i]) << "tab " << i << " keeps its own colour";
    EXPECT_EQ(std::count(again->created.begin(), again->created.end(), "a.txt"), 1) << "a.txt reopened once";
    EXPECT_EQ(again->opened, (std::vector<std::string>{"a.txt"})) << "its second tab is a further window";
    std::vector<int> positions = again->positions;
    // The test fixes which states arrive, not the order in which the hooks receive them.
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<int>{1, 2})) << "each window got its own state";
    EXPECT_EQ(restored.GetActiveTab(), restored.GetTabsNum() - 1)
        << "the stored active index lies past the restored tabs: the last one is active";
    again->DestroyWindow();
}

TEST_F(ClientStateTest, AStateObjectOfAForeignClassIsRefused)
{
    docs->EnableMDITabbedGroups(TRUE);
    docs->Open("a.txt", "A", 1);
    DocumentChild* odd = docs->Open("b.txt", "B", 5);
    odd->foreign = TRUE;
    PumpTranslated();
    ASSERT_TRUE(docs->GetClientArea().SaveState(kSection, 0, FALSE));
    DocumentFrame* again = Reload();
    // Position 5 makes b.txt hand out an object and the flag makes it a foreign one. The entry is
    // dropped whole: the document is not reopened without its state either, while a.txt beside it
    // comes back.
    EXPECT_EQ(again->created, (std::vector<std::string>{"a.txt"})) << "b.txt's foreign state never reaches the hooks";
    EXPECT_EQ(again->positions, (std::vector<int>{1}));
    EXPECT_EQ(ChildTitles(*again), (std::vector<std::string>{"a.txt"}));
    again->DestroyWindow();
}

TEST_F(ClientStateTest, TheFramesPlacementComesBackMaximisedOrNormal)
{
    docs->EnableMDITabbedGroups(TRUE);
    docs->Open("a.txt", "A");
    struct Case {
        const char* why;
        int show;
        BOOL zoomed;
    } cases[] = {
        {"stored maximised: maximised", SW_MAXIMIZE, TRUE},
        {"stored minimised: normal", SW_MINIMIZE, FALSE},
    };
    for (const Case& c : cases) {
        docs->ShowWindow(c.show);
        ASSERT_TRUE(docs->GetClientArea().SaveState(kSection, 0, TRUE)) << c.why;
        // Back to normal before the next case, so that each one sets its show state from the same
        // start.
        docs->ShowWindow(SW_RESTORE);
        DocumentFrame* again = Reload(TRUE);
        // Both sides are turned into bool, because a BOOL that is true may be any value other than
        // zero.
        EXPECT_EQ(again->IsZoomed() != FALSE, c.zoomed != FALSE) << c.why;
        EXPECT_FALSE(again->IsIconic()) << c.why;
        again->DestroyWindow();
    }
}

// The border size stored with the options and with a group: a size no tab
// window has (a damaged state) keeps the default border (2) instead of
// reaching the layout; the documents menu comes back as the strip's button.
TEST_F(ClientStateTest, ADamagedBorderSizeKeepsTheDefaultAndTheDocumentsMenuComesBack)
{
    CKTMDITabParams params;
    params.m_bDocumentMenu = TRUE;
    // Differs from the default of 2, so the case "as saved" can tell a size that was read from one
    // that was replaced.
    params.m_nTabBorderSize = 3;
    docs->EnableMDITabbedGroups(TRUE, params);
    docs->Open("a.txt", "A");
    PumpTranslated();
    CKTTabWnd& group = *docs->GetClientArea().TabGroups()[0];
    ASSERT_TRUE(group.IsActiveFilesButton());
    ASSERT_EQ(group.GetTabBorderSize(), 3);
    ASSERT_TRUE(docs->GetClientArea().SaveState(kSection, 0, FALSE));
    const std::vector<BYTE> whole = StoredState();
    ASSERT_GT(whole.size(), 64u);
    // The options' size is their eighth int; the group's comes just before its rectangle, at the end.
    const size_t atOptions = 7 * 4, atGroup = whole.size() - 16 - 4;
    struct Case {
        const char* why;
        int stored;
        int border;
    } cases[] = {
        {"as saved", 3, 3},
        {"no border", 0, 0},
        {"the widest a tab window takes", CKTMDITabParams::kMaxTabBorderSize, CKTMDITabParams::kMaxTabBorderSize},
        {"negative: the default", -7, 2},
        {"one wider than any tab window: the default", CKTMDITabParams::kMaxTabBorderSize + 1, 2},
        {"the largest int: the default", 0x7FFFFFFF, 2},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = whole;
        // Writes the int low byte first into both places, so a good size in one cannot hide how
        // the other is treated. For -7 the bytes are F9 FF FF FF; the cast to unsigned keeps the
        // shift from dragging the sign along.
        for (size_t at : {atOptions, atGroup})
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(static_cast<unsigned>(c.stored) >> (8 * i));
        StoreState(bytes);
        DocumentFrame* again = mditest::NewFrame<DocumentFrame>(CRect(10, 10, 610, 410));
        // A size out of range does not count as a damaged value: loading succeeds, and only the
        // border falls back.
        EXPECT_TRUE(again->GetClientArea().LoadState(kSection, 0, FALSE)) << c.why;
        PumpTranslated();
        ASSERT_EQ(again->GetClientArea().TabGroups().size(), 1u) << c.why;
        CKTTabWnd& restored = *again->GetClientArea().TabGroups()[0];
        EXPECT_EQ(restored.GetTabBorderSize(), c.border) << c.why;
        EXPECT_TRUE(restored.IsActiveFilesButton()) << c.why;
        again->DestroyWindow();
    }
}

TEST_F(ClientStateTest, AMaximisedChildInTheWindowListMaximisesTheLaterOnes)
{
    docs->Open("a.txt", "A");
    docs->Open("b.txt", "B");
    docs->Open("c.txt", "C");
    PumpTranslated();
    ASSERT_TRUE(docs->GetClientArea().SaveState(kSection, 0, FALSE));
    std::vector<BYTE> bytes = StoredState();
    // After the 14 option ints and the count, each entry: its name (a length
    // byte and the text), has-state, flags, 44, 4 position ints and 4
    // rectangle ints, then the show command, active and the pane id.
    size_t at = 14 * 4 + 4;
    std::vector<std::string> names;
    std::vector<size_t> shows;
    // With names of five letters an entry takes 1 + 5 + 44 + 12 = 62 bytes. The walk starts at 60,
    // finds the show commands at 110, 172 and 234, and ends at 246. It relies on names short
    // enough for a single length byte, and on children opened without a position, so that no state
    // object stands inside an entry.
    while (at < bytes.size()) {
        const size_t length = bytes[at];
        names.emplace_back(reinterpret_cast<const char*>(&bytes[at + 1]), length);
        at += 1 + length + 4 * 11;
        shows.push_back(at);
        at += 4 * 3;
    }
    // Ending exactly at the last byte shows that the layout assumed by the walk is the stored one;
    // otherwise the edits below would hit other fields.
    ASSERT_EQ(at, bytes.size());
    ASSERT_EQ(names, (std::vector<std::string>{"c.txt", "b.txt", "a.txt"})) << "in z-order";
    // Only the low byte is changed. Show commands are small numbers, so the other three bytes are
    // zero already.
    bytes[shows[1]] = SW_SHOWMAXIMIZED;
    // The last entry is the active one (activating another would restore the maximised ones).
    bytes[shows[0] + 4] = 0;
    bytes[shows[2] + 4] = 1;
    StoreState(bytes);
    DocumentFrame* again = Reload();
    std::map<std::string, BOOL> maximised;
    for (HWND w = ::GetWindow(again->m_hWndMDIClient, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
        auto* child = dynamic_cast<DocumentChild*>(CWnd::FromHandlePermanent(w));
        if (child != nullptr) maximised[child->document.GetString()] = child->maximisedOnce;
    }
    // Checked before the lookups below, because indexing the map with a missing name would add it
    // with FALSE and could pass for a child that was not maximised.
    ASSERT_EQ(maximised.size(), 3u);
    EXPECT_FALSE(maximised["c.txt"]) << "before the maximised one: as stored";
    EXPECT_TRUE(maximised["b.txt"]);
    EXPECT_TRUE(maximised["a.txt"]) << "after it: maximised too";
    auto* active = dynamic_cast<DocumentChild*>(CWnd::FromHandlePermanent(ActiveChild(*again)));
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->document, "a.txt") << "the entry stored active";
    again->DestroyWindow();
}

TEST_F(ClientStateTest, PaneIdsAreReadOnlyFromTheVersionThatStoresThem)
{
    // A window list of one entry as a store older than 9.2 wrote it: no pane id.
    CMemFile file;
    {
        // The archive gets its own scope so that it is closed and gone before the memory is taken
        // out of the file.
        CArchive out(&file, CArchive::store);
        CKTMDITabParams params;
        params.Serialize(out);
        // These six ints follow the eight of the parameters and complete the fourteen that stand
        // before the count of entries.
        for (LONG value : {0L, 0L, 0L, 0L, 40L, 40L}) out << value;
        out << LONG(1) << CString("a.txt") << LONG(0);
        // After has-state, written above: flags 0, the length 44, four position ints of -1, the
        // rectangle from 10,10 to 210,150, show command 1 and active 1. A current entry would go
        // on with a pane id.
        for (LONG value : {0L, 44L, -1L, -1L, -1L, -1L, 10L, 10L, 210L, 150L, 1L, 1L}) out << value;
        out.Close();
    }
    // The length is read before Detach, which leaves the file empty. The detached block comes from
    // the C heap, hence the free below.
    const auto size = static_cast<UINT>(file.GetLength());
    BYTE* raw = file.Detach();
    StoreState(std::vector<BYTE>(raw, raw + size));
    std::free(raw);
    workspace.reset();
    ASSERT_EQ(StoredStateVersion(), -1) << "nothing loaded: older than every version";
    DocumentFrame* again = Reload();
    // In a window list even a document's first window comes through OpenDocumentWindow, unlike the
    // tabs, where the first goes to CreateNewWindow.
    EXPECT_EQ(again->opened, (std::vector<std::string>{"a.txt"})) << "read without a pane id: the entry is whole";
    EXPECT_EQ(ChildTitles(*again), (std::vector<std::string>{"a.txt"}));
    again->DestroyWindow();

    workspace = std::make_unique<CKTWorkspace>();
    workspace->LoadState("Settings");
    ASSERT_GE(workspace->StoredStateVersion(), 0x90200);
    // The stored bytes are the same as before and only the known version has changed. Reading now
    // asks for four bytes more than the entry has and runs past the end.
    DocumentFrame* newer = Reload();
    EXPECT_TRUE(newer->opened.empty()) << "this version reads a pane id the old store lacks: the value is short";
    EXPECT_TRUE(ChildTitles(*newer).empty());
    newer->DestroyWindow();
}

TEST_F(ClientStateTest, AValueCutShortFailsCleanlyAtEveryOffset)
{
    docs->EnableMDITabbedGroups(TRUE);
    docs->Open("a.txt", "A", 3);
    PumpTranslated();
    ASSERT_TRUE(docs->GetClientArea().SaveState(kSection, 0, FALSE));
    const std::vector<BYTE> whole = StoredState();
    ASSERT_FALSE(whole.empty());
    // Starts with an empty value and stops one byte short of the whole. Each cut gets a fresh
    // frame, so no window from an earlier cut can be counted.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        StoreState(std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        DocumentFrame* again = mditest::NewFrame<DocumentFrame>(CRect(10, 10, 610, 410));
        // The capture has to be ended before the next turn starts another. The check between is
        // not a fatal one, so a failure there cannot leave the capture open.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(again->GetClientArea().LoadState(kSection, 0, FALSE)) << "cut at " << cut;
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        // Said, not silent: the windows go because their state is damaged.
        EXPECT_NE(diagnostics.find("value \"MDITabsState\" of key"), std::string::npos) << "cut at " << cut;
        EXPECT_NE(diagnostics.find("is damaged; the document windows it describes are closed"), std::string::npos)
            << diagnostics;
        PumpTranslated();
        EXPECT_TRUE(ChildTitles(*again).empty()) << "every child closed, cut at " << cut;
        EXPECT_FALSE(again->GetClientArea().IsRestoring()) << cut;
        again->DestroyWindow();
    }
    // The whole value still loads at the end, so the failures above come from the cuts and not
    // from the saved state.
    DocumentFrame* again = mditest::NewFrame<DocumentFrame>(CRect(10, 10, 610, 410));
    StoreState(whole);
    EXPECT_TRUE(again->GetClientArea().LoadState(kSection, 0, FALSE));
    PumpTranslated();
    EXPECT_EQ(ChildTitles(*again), (std::vector<std::string>{"a.txt"}));
    again->DestroyWindow();
}

TEST_F(ClientStateTest, TheFrameSavesItsDetachedFramesAndLoadsThemAgain)
{
    app.m_pMainWnd = docs;
    docs->SetDetachingAllowed(TRUE);
    docs->EnableMDITabbedGroups(TRUE);
    docs->Open("a.txt", "A");
    DocumentChild* b = docs->Open("b.txt", "B");
    PumpTranslated();
    CKTMDIFrameWnd* detached = docs->CreateDetachedFrame(b, CRect(50, 50, 350, 250));
    ASSERT_NE(detached, nullptr);
    PumpTranslated();
    ASSERT_TRUE(docs->SaveMDIState(kSection));
    EXPECT_FALSE(StoredState(1).empty()) << "the detached frame's state is number 1";
    EXPECT_TRUE(StoredState(2).empty());
    // Destroyed before loading, so the detached frame found in the list further down can only be
    // the one made again.
    detached->DestroyWindow();

    DocumentFrame* again = mditest::NewFrame<DocumentFrame>(CRect(10, 10, 610, 410));
    app.m_pMainWnd = again;
    again->SetDetachingAllowed(TRUE);
    ASSERT_TRUE(again->LoadMDIState(kSection));
    PumpTranslated();
    EXPECT_EQ(ChildTitles(*again), (std::vector<std::string>{"a.txt"}));
    CKTMDIFrameWnd* remade = nullptr;
    for (CFrameWnd* each : ToolkitFrameList())
        if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(each); mdi != nullptr && mdi->IsDetached()) remade = mdi;
    ASSERT_NE(remade, nullptr) << "the detached frame is made again";
    EXPECT_EQ(ChildTitles(*remade), (std::vector<std::string>{"b.txt"}));
    // Not the main window any more: destroying it asks no thread to quit.
    app.m_pMainWnd = nullptr;
    remade->DestroyWindow();
    again->DestroyWindow();
}

}  // namespace
