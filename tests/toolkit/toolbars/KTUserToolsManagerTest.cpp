// User tools: command ids from the manager's range, the tools' icons, running
// a tool through the shell (launch recorder), the "Tools" value through a
// registry file, removal from every toolbar, and damaged stored lists.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "platform/shell/ShellExecute.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/themes/KTVisualManager.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr const char* kToolsKey = "SOFTWARE\\Korvadel\\Marlevo\\ToolsTest";
// The range includes both ends and so has room for three tools. The placeholder lies outside it.
constexpr UINT kPlaceholder = 0x8100, kFirst = 100, kLast = 102;

Bytes StoredTools()
{
    return toolbartest::StoredValue(kToolsKey, "Tools");
}

void StoreTools(const Bytes& bytes)
{
    toolbartest::StoreValue(kToolsKey, "Tools", bytes);
}

// The archive of a list as the registry writer makes it.
Bytes ListBytes(CObList& list)
{
    // The store is emptied first, so the bytes read back can only come from this write. Anything a
    // test stored before is lost.
    CRegistryStore::Instance().Reset();
    CKTRegistry registry(FALSE, FALSE);
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns bytes.
    EXPECT_TRUE(registry.CreateKey(kToolsKey));
    EXPECT_TRUE(registry.Write("Tools", list));
    return StoredTools();
}

// Returns null when the range has no free id. The label is a plain assignment, but the command
// goes through SetCommand because that also loads the icons. The tool stays in the manager's list;
// callers only borrow the pointer.
CKTUserTool* AddTool(CKTUserToolsManager& manager, LPCSTR label, LPCSTR command)
{
    CKTUserTool* tool = manager.CreateNewTool();
    if (tool == nullptr) return nullptr;
    tool->m_strLabel = label;
    tool->SetCommand(command);
    return tool;
}

// The ids come in list order and are not sorted, so the tests can see moves as well as additions
// and removals.
std::vector<UINT> ToolIds(const CKTUserToolsManager& manager)
{
    std::vector<UINT> ids;
    for (POSITION at = manager.GetUserTools().GetHeadPosition(); at != nullptr;)
        ids.push_back(static_cast<CKTUserTool*>(manager.GetUserTools().GetNext(at))->GetCommandId());
    return ids;
}

class KTUserToolsManagerTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        CRegistryStore::Instance().Reset();
        // Recording is switched on first, then the list is taken and dropped, so each test starts
        // with no launches on record.
        marlevo::shell::RecordShellLaunches(true);
        marlevo::shell::TakeShellLaunches();
    }
    // The recorder and the registry store are shared by the whole process, so both are put back
    // before the base fixture goes.
    void TearDown() override
    {
        marlevo::shell::RecordShellLaunches(false);
        CRegistryStore::Instance().Reset();
        ToolbarResourcesTest::TearDown();
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
};

TEST_F(KTUserToolsManagerTest, NewToolsTakeTheLowestFreeIdOfTheRange)
{
    CKTUserToolsManager manager(kPlaceholder, kFirst, kLast);
    // Constructing a manager also registers it in the global pointer.
    EXPECT_EQ(g_pUserToolsManager, &manager);
    CKTUserTool* first = manager.CreateNewTool();
    CKTUserTool* second = manager.CreateNewTool();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(manager.CreateNewTool() != nullptr);
    EXPECT_EQ(ToolIds(manager), (std::vector<UINT>{100, 101, 102}));
    EXPECT_EQ(manager.CreateNewTool(), nullptr) << "three tools fill the range";

    // The middle tool, id 101, goes. The next new tool must fill that gap and not look for an id
    // after 102.
    ASSERT_TRUE(manager.RemoveTool(second));
    EXPECT_EQ(ToolIds(manager), (std::vector<UINT>{100, 102}));
    CKTUserTool* again = manager.CreateNewTool();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetCommandId(), 101u) << "the gap between 100 and 102";

    // The tool is still in the list and now carries id 99, so the null result below comes from the
    // range check, not from a failed search.
    first->SetCommandId(99);
    EXPECT_EQ(manager.FindToolByCommand(99), nullptr) << "99 lies outside the range, whatever a tool claims";
    EXPECT_EQ(manager.FindToolByCommand(101), again);
    EXPECT_FALSE(manager.RemoveTool(nullptr));

    // The last id is below the first, so there is no id to hand out and even the first tool is
    // refused.
    CKTUserToolsManager empty(kPlaceholder, 5, 4);
    EXPECT_EQ(empty.CreateNewTool(), nullptr) << "an empty range";
}

TEST_F(KTUserToolsManagerTest, ToolsMoveAndCopiesKeepTheirOwnList)
{
    CKTUserToolsManager manager(kPlaceholder, kFirst, kLast);
    CKTUserTool* a = AddTool(manager, "A", "http://a.example");
    CKTUserTool* b = AddTool(manager, "B", "no-such-tool");
    EXPECT_FALSE(manager.MoveToolUp(a)) << "the first has no neighbour before it";
    // Moving down swaps the tool with its next neighbour. The ids travel with the tools, so the
    // list reads 101, 100.
    EXPECT_TRUE(manager.MoveToolDown(a));
    EXPECT_EQ(ToolIds(manager), (std::vector<UINT>{101, 100}));
    EXPECT_FALSE(manager.MoveToolDown(a));
    EXPECT_TRUE(manager.MoveToolUp(a));
    EXPECT_EQ(ToolIds(manager), (std::vector<UINT>{100, 101}));

    {
        // The block ends the copy's life before the checks after it, which show that destroying a
        // copy leaves the global pointer alone.
        CKTUserToolsManager copy(manager);
        EXPECT_TRUE(copy.IsCopy());
        EXPECT_EQ(g_pUserToolsManager, &manager) << "a copy is not the workspace's manager";
        ASSERT_EQ(ToolIds(copy), ToolIds(manager));
        auto* copied = static_cast<CKTUserTool*>(copy.GetUserTools().GetHead());
        // The copy holds tool objects of its own, so removing one from it does not touch the
        // manager's list.
        EXPECT_NE(copied, a);
        EXPECT_EQ(copied->m_strLabel, "A");
        EXPECT_EQ(copied->SmallIcon(), a->SmallIcon()) << "a shared icon is taken over, not copied";
        copy.RemoveTool(copied);
        // The manager takes over the shortened list of the copy. From here on the test reaches the
        // tools through the list and no longer through a and b.
        manager.ReplaceAllTools(copy);
    }
    EXPECT_EQ(g_pUserToolsManager, &manager);
    // The remaining tool keeps its id 101 although 100 is free again: replacing the list does not
    // number the tools anew.
    EXPECT_EQ(ToolIds(manager), (std::vector<UINT>{101}));
    EXPECT_EQ(static_cast<CKTUserTool*>(manager.GetUserTools().GetHead())->m_strLabel, "B");
    (void)b;
}

TEST_F(KTUserToolsManagerTest, IconsComeFromTheFileOrTheStockIcons)
{
    KTGLOBAL_DATA& global = KTGetGlobalData();
    // The four stock handles are fetched up front because the test compares handles, not pictures:
    // a shared icon must be the very same handle.
    HICON webSmall = global.GetToolkitIconForWindow(nullptr, FALSE);
    HICON webLarge = global.GetToolkitIconForWindow(nullptr, TRUE);
    HICON documentSmall = global.GetSecondStockIconForWindow(nullptr, FALSE);
    HICON documentLarge = global.GetSecondStockIconForWindow(nullptr, TRUE);
    const struct {
        const char* command;
        bool fileIcon;  // else a stock icon, shared
        HICON small, large;
        const char* why;
    } rows[] = {
        {"sh", true, nullptr, nullptr, "a bare name found on the search path: the file's own icon"},
        {"/bin/sh", true, nullptr, nullptr, "a path: the file's own icon"},
        {"MailTo:someone@example.org", false, webSmall, webLarge, "the mail scheme, any letter case: the web icon"},
        {"https://example.org/", false, webSmall, webLarge, "the secure web scheme"},
        {"ftp://example.org/", false, webSmall, webLarge, "the file-transfer scheme"},
        {"no-such-tool-anywhere", false, documentSmall, documentLarge, "not found: the default icon"},
        {"C:\\no\\such\\tool.exe", false, documentSmall, documentLarge, "no file: the default icon"},
    };
    // The range of 50 ids leaves room for a tool for each row and one more after the loop. The
    // usual range of three would run out.
    CKTUserToolsManager manager(kPlaceholder, 1, 50);
    for (const auto& row : rows) {
        CKTUserTool* tool = AddTool(manager, "tool", row.command);
        ASSERT_NE(tool, nullptr);
        ASSERT_NE(tool->SmallIcon(), nullptr) << row.why;
        ASSERT_NE(tool->LargeIcon(), nullptr) << row.why;
        EXPECT_EQ(!tool->IsSmallIconShared(), row.fileIcon) << row.why;
        EXPECT_EQ(!tool->IsLargeIconShared(), row.fileIcon) << row.why;
        if (row.fileIcon) {
            // The handle of a file's icon cannot be known beforehand, so the test only demands
            // that it is none of the stock ones.
            for (HICON stock : {webSmall, webLarge, documentSmall, documentLarge})
                EXPECT_NE(tool->SmallIcon(), stock) << row.why;
        } else {
            EXPECT_EQ(tool->SmallIcon(), row.small) << row.why;
            EXPECT_EQ(tool->LargeIcon(), row.large) << row.why;
        }
    }
    CKTUserTool* tool = AddTool(manager, "same", "sh");
    HICON before = tool->SmallIcon();
    tool->SetCommand("sh");
    // An equal handle shows that the second SetCommand with the same text did not load the icon
    // again.
    EXPECT_EQ(tool->SmallIcon(), before) << "an unchanged command keeps its icons";
    // The flag starts false, so the test fails both when nothing is thrown and when the error
    // carries another code.
    bool thrown = false;
    try {
        tool->SetCommand(nullptr);
    } catch (COleException* error) {
        thrown = error->m_sc == E_FAIL;
        // MFC exceptions are caught by pointer, and the handler that ends them must call Delete.
        error->Delete();
    }
    EXPECT_TRUE(thrown) << "a null command is refused with E_FAIL";
}

TEST_F(KTUserToolsManagerTest, RunningAToolHandsTheShellItsCommandArgumentsAndFolder)
{
    CKTUserToolsManager manager(kPlaceholder, kFirst, kLast);
    CKTUserTool* tool = AddTool(manager, "&Shell", "/bin/sh");
    // The quotes keep the two words together, so the shell receives "-c" and "echo tool" as two
    // arguments after the command itself.
    tool->m_strArguments = "-c \"echo tool\"";
    tool->m_strInitialDirectory = "/tmp";
    // This tool never gets a command. It takes id 101, which leaves 102, the last of the range,
    // without a tool.
    CKTUserTool* empty = manager.CreateNewTool();

    EXPECT_TRUE(manager.InvokeToolByCommand(tool->GetCommandId()));
    // Taking the launches also empties the record, so the last check of the test sees only what
    // the refused calls might have added.
    const auto launches = marlevo::shell::TakeShellLaunches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{"/bin/sh", "-c", "echo tool"}));
    EXPECT_EQ(launches[0].directory, "/tmp");

    EXPECT_FALSE(manager.InvokeToolByCommand(empty->GetCommandId())) << "an empty command runs nothing";
    EXPECT_FALSE(manager.InvokeToolByCommand(kLast)) << "no tool has the id";
    EXPECT_FALSE(manager.InvokeToolByCommand(kPlaceholder));
    EXPECT_TRUE(marlevo::shell::TakeShellLaunches().empty());
}

TEST_F(KTUserToolsManagerTest, ToolsComeBackFromARegistryFile)
{
    CKTUserToolsManager manager(kPlaceholder, kFirst, kLast);
    CKTUserTool* shell = AddTool(manager, "&Shell", "/bin/sh");
    shell->m_strArguments = "-c true";
    shell->m_strInitialDirectory = "/tmp";
    AddTool(manager, "Site", "http://example.org/");
    // The tool with id 100 now stands behind the one with 101. A restore that sorted the tools or
    // gave out new ids would show in the order checked below.
    manager.MoveToolDown(shell);
    // An ASSERT inside the lambda leaves only the lambda, not the test. If storing fails, the
    // restore further down stops the test.
    toolbartest::ThroughRegistryFile([&] { ASSERT_TRUE(manager.StoreTools(kToolsKey)); });

    CKTUserToolsManager restored(kPlaceholder, kFirst, kLast);
    // This tool is in the list before the restore and must be gone after it: the stored list
    // replaces the present one and is not added to it.
    AddTool(restored, "stale", "sh");
    ASSERT_TRUE(restored.RestoreTools(kToolsKey));
    ASSERT_EQ(ToolIds(restored), (std::vector<UINT>{101, 100}));
    auto* site = static_cast<CKTUserTool*>(restored.GetUserTools().GetHead());
    auto* back = static_cast<CKTUserTool*>(restored.GetUserTools().GetTail());
    EXPECT_EQ(site->m_strLabel, "Site");
    EXPECT_EQ(site->GetCommand(), "http://example.org/");
    EXPECT_EQ(back->m_strLabel, "&Shell");
    EXPECT_EQ(back->GetCommand(), "/bin/sh");
    EXPECT_EQ(back->m_strArguments, "-c true");
    EXPECT_EQ(back->m_strInitialDirectory, "/tmp");
    EXPECT_NE(back->SmallIcon(), nullptr) << "the command was set through SetCommand, which loads the icons";

    // With the store emptied the restore fails, and it also drops the two tools read before, so a
    // failure leaves an empty list and not the old one.
    CRegistryStore::Instance().Reset();
    EXPECT_FALSE(restored.RestoreTools(kToolsKey)) << "no key";
    EXPECT_EQ(restored.GetToolsCount(), 0);
}

// Each row stores one byte string and restores it into a manager that already has a tool. The list
// is taken whole or not at all: one bad element also costs the good ones before it.
TEST_F(KTUserToolsManagerTest, AStoredListWithAnythingButToolsLeavesNoTool)
{
    Bytes good, otherClass, nullElement;
    {
        CKTUserToolsManager source(kPlaceholder, kFirst, kLast);
        AddTool(source, "One", "/bin/sh");
        AddTool(source, "Two", "http://example.org/");
        // The manager gives out its list as const, while ListBytes takes a plain reference, hence
        // the cast.
        good = ListBytes(const_cast<CObList&>(source.GetUserTools()));

        CKTToolbarButton button(7, -1, "not a tool");
        CObList mixed;
        // A CObList does not own its elements, so the tool still belongs to the source manager and
        // the button to this block. Both lists only borrow them.
        mixed.AddTail(source.GetUserTools().GetHead());
        mixed.AddTail(&button);
        otherClass = ListBytes(mixed);

        CObList withNull;
        withNull.AddTail(source.GetUserTools().GetHead());
        // AddTail also has an overload that takes a list, so a bare nullptr would be ambiguous.
        // The cast picks the one for a single element.
        withNull.AddTail(static_cast<CObject*>(nullptr));
        nullElement = ListBytes(withNull);
    }
    // The row that is cut short takes three bytes off the end, which needs an archive longer than
    // that.
    ASSERT_GT(good.size(), 8u);
    const struct {
        Bytes bytes;
        BOOL read;
        INT_PTR tools;
        const char* why;
    } rows[] = {
        {good, TRUE, 2, "two tools"},
        {otherClass, FALSE, 0, "a toolbar button among the tools"},
        {nullElement, FALSE, 0, "a null element"},
        {Bytes(good.begin(), good.end() - 3), FALSE, 0, "cut short"},
        {Bytes{0xFF, 0xFF}, FALSE, 0, "a count without elements"},
        {Bytes{}, FALSE, 0, "empty"},
    };
    for (const auto& row : rows) {
        CRegistryStore::Instance().Reset();
        StoreTools(row.bytes);
        CKTUserToolsManager manager(kPlaceholder, kFirst, kLast);
        // With this tool already there, a count of 2 in the good row shows replacement, since
        // adding would give 3, and a count of 0 in the others shows that a failed restore clears
        // the list.
        AddTool(manager, "kept?", "sh");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(manager.RestoreTools(kToolsKey), row.read) << row.why;
        const std::string diagnostics = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(manager.GetToolsCount(), row.tools) << row.why;
        // Each refused list must write exactly one line to the error output, and a good one none.
        EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), row.read ? 0 : 1) << row.why << diagnostics;
    }
}

// Removal has to reach toolbars the manager was never given, so the test uses two bars on one
// frame.
TEST_F(KTUserToolsManagerTest, RemovingAToolTakesItsButtonsOffEveryToolbar)
{
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "tools", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 200)));
    CKTToolBar first, second;
    ASSERT_TRUE(first.CreateToolBar(frame));
    ASSERT_TRUE(second.CreateToolBar(frame));
    CKTUserToolsManager manager(kPlaceholder, kFirst, kLast);
    CKTUserTool* kept = AddTool(manager, "Kept", "sh");
    CKTUserTool* removed = AddTool(manager, "Removed", "sh");
    for (CKTToolBar* bar : {&first, &second}) {
        // The removed tool's buttons stand on both sides of the kept one, so a removal that stops
        // at the first match leaves a button too many.
        bar->InsertButtonObject(new CKTToolbarButton(removed->GetCommandId(), -1, "R"));
        bar->InsertButtonObject(new CKTToolbarButton(kept->GetCommandId(), -1, "K"));
        bar->InsertButtonObject(new CKTToolbarButton(removed->GetCommandId(), -1, "R"));
    }
    {
        CKTUserToolsManager copy(manager);
        // The tail of the copy is its own tool with the same command id as the removed one. Only
        // the manager itself, not a copy, may act on the toolbars for that id.
        ASSERT_TRUE(copy.RemoveTool(static_cast<CKTUserTool*>(copy.GetUserTools().GetTail())));
        EXPECT_EQ(first.GetCount(), 3) << "a copy leaves the toolbars alone";
        EXPECT_EQ(second.GetCount(), 3);
    }
    ASSERT_TRUE(manager.RemoveTool(removed));
    for (CKTToolBar* bar : {&first, &second}) {
        ASSERT_EQ(bar->GetCount(), 1);
        // Of the three buttons just the middle one is left, and the test checks its id to be sure
        // the right one stayed.
        EXPECT_EQ(bar->GetButton(0)->m_nID, kept->GetCommandId());
    }
    first.DestroyWindow();
    second.DestroyWindow();
    frame->DestroyWindow();
}

// The canvas' pixels as rows of words, for comparing two drawings.
std::vector<uint32_t> PixelsOf(const marlevo::testkit::PixelCanvas& canvas)
{
    // The pixel at x, y lands at index y * width + x. Two drawings compare equal only if their
    // pixel counts match too.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.rgb(x, y));
    return pixels;
}

TEST_F(KTUserToolsManagerTest, AToolDrawsTheIconThatFitsCentredOrStretchedAndGreyWhenTheLookFades)
{
    CKTUserToolsManager manager(kPlaceholder, kFirst, kLast);
    CKTUserTool* tool = AddTool(manager, "Web", "https://example.org/");
    ASSERT_NE(tool, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(tool->LargeIcon(), &info));
    BITMAP mask{};
    ::GetObjectA(info.hbmMask, sizeof mask, &mask);
    // An icon without a colour bitmap keeps two masks stacked in one bitmap, so its height is half
    // the mask's: a mask of 32 by 64 belongs to an icon of 32 by 32.
    const CSize large(mask.bmWidth, info.hbmColor != nullptr ? mask.bmHeight : mask.bmHeight / 2);
    // GetIconInfo creates new bitmaps for the caller, who must delete them. The colour one can be
    // null.
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ASSERT_LE(large.cx, 48);
    // A large icon of 32 by 32 gives an offset of (48 - 32) / 2 = 8 on both axes.
    const CPoint centred((48 - large.cx) / 2, (48 - large.cy) / 2);
    // The first rectangle is what DrawIcon receives, the second where the icon should land. In the
    // 20 by 24 cell a 16 by 16 icon starts at (20 - 16) / 2 = 2 and (24 - 16) / 2 = 4 and so
    // covers (2, 4, 18, 20).
    const struct {
        CRect rect;
        HICON icon;
        CRect drawn;
        const char* why;
    } rows[] = {
        {CRect(0, 0, 48, 48), tool->LargeIcon(), CRect(centred, large), "room for the large icon: centred"},
        {CRect(0, 0, 20, 24), tool->SmallIcon(), CRect(2, 4, 18, 20), "room for the small icon only"},
        {CRect(4, 4, 12, 12), tool->SmallIcon(), CRect(4, 4, 12, 12), "too small: stretched at the corner"},
    };
    for (const auto& row : rows) {
        marlevo::testkit::PixelCanvas drawn(48, 48), expected(48, 48);
        // FromHandle gives a temporary wrapper that does not own the device context, so there is
        // nothing to detach here.
        CDC* dc = CDC::FromHandle(drawn.dc());
        tool->DrawIcon(dc, row.rect);
        ::DrawIconEx(expected.dc(), row.drawn.left, row.drawn.top, row.icon, row.drawn.Width(), row.drawn.Height(), 0,
                     nullptr, DI_NORMAL);
        EXPECT_EQ(PixelsOf(drawn), PixelsOf(expected)) << row.why;
    }

    CKTVisualManager* look = CKTVisualManager::Current();
    ASSERT_NE(look, nullptr);
    // The look object is shared, so its flag is saved and put back right after the one drawing
    // that needs it.
    const BOOL fading = look->m_bFadeInactiveImages;
    look->m_bFadeInactiveImages = TRUE;
    marlevo::testkit::PixelCanvas grey(48, 48);
    tool->DrawIcon(CDC::FromHandle(grey.dc()), CRect(0, 0, 48, 48));
    look->m_bFadeInactiveImages = fading;
    int coloured = 0, drawnPixels = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const uint32_t c = grey.rgb(x, y);
            // White counts as background and is left out of both counters.
            if (c == 0xFFFFFFu) continue;
            ++drawnPixels;
            // Adds 1 when red, green and blue are not all equal: 0x808080 adds nothing, 0x0000FF
            // adds 1.
            coloured += ((c >> 16) & 0xFF) != ((c >> 8) & 0xFF) || ((c >> 8) & 0xFF) != (c & 0xFF);
        }
    }
    // Without this check an empty drawing would pass as grey, since it has no coloured pixels
    // either.
    EXPECT_GT(drawnPixels, 0);
    EXPECT_EQ(coloured, 0) << "the look fades tool icons: the grey copy";
}

TEST_F(KTUserToolsManagerTest, TheIconGoesToTheClipboardOnTheButtonFace)
{
    CKTUserToolsManager manager(kPlaceholder, kFirst, kLast);
    CKTUserTool* tool = AddTool(manager, "Web", "https://example.org/");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->CopyIconToClipboard());
    const KTGLOBAL_DATA& global = KTGetGlobalData();
    // The expected picture is built by hand: the button-face brush over the whole icon size, then
    // the tool's own DrawIcon on top.
    marlevo::testkit::PixelCanvas expected(global.cxIcon, global.cyIcon);
    CDC* dc = CDC::FromHandle(expected.dc());
    const CRect all(0, 0, global.cxIcon, global.cyIcon);
    dc->FillRect(all, const_cast<CBrush*>(&global.brBtnFace));
    tool->DrawIcon(dc, all);

    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The bitmap belongs to the clipboard, so the test does not delete it. Its pixels are copied
    // out before the clipboard is emptied.
    auto* bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    marlevo::testkit::PixelCanvas copied(global.cxIcon, global.cyIcon);
    HDC source = ::CreateCompatibleDC(nullptr);
    // The old bitmap is kept so that it can be selected back before the device context is deleted.
    HGDIOBJ old = ::SelectObject(source, bitmap);
    ::BitBlt(copied.dc(), 0, 0, global.cxIcon, global.cyIcon, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    ::EmptyClipboard();
    ::CloseClipboard();
    // A COLORREF holds red in its lowest byte, while the canvas gives red in the highest of its
    // three, so the parts are put together anew: RGB(212, 208, 200) is 0xC8D0D4 as a COLORREF and
    // 0xD4D0C8 on the canvas.
    const COLORREF face = global.clrBtnFace;
    EXPECT_EQ(copied.rgb(0, 0), uint32_t(GetRValue(face)) << 16 | uint32_t(GetGValue(face)) << 8 | GetBValue(face))
        << "the face shows round the icon";
    EXPECT_EQ(PixelsOf(copied), PixelsOf(expected));
}

}  // namespace
