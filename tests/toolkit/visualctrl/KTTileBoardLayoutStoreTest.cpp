// The tile board's saved layout on the registry store with a file attached:
// the key names (id and sub-index kept apart), what an all-default board
// stores, the round trip of a badge, the dragged order, the back button and
// an open view left out, and stored values that leave the board as it was.
#include <gtest/gtest.h>

#include <afx.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "TileBoardFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"
#include "toolkit/visualctrl/description/KTVisualCollector.h"

using marlevo::testkit::Drag;

namespace {

class BoardApp : public CWinApp {
public:
    // Both names reappear in kProfileKey as the company and application parts of the path, so they
    // have to change together with it.
    BoardApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

constexpr char kProfileKey[] = "SOFTWARE\\Korvadel\\Marlevo\\DAVIWinUITiles\\";

// The board's description, as the collector sees it.
CString Describe(CKTWinUITiles& board)
{
    // The text covers everything the collector gathers, so comparing two such texts compares whole
    // boards. It is empty when the collector gives no record.
    CKTVisualInfo info;
    std::unique_ptr<CKTVisualInfo::XElement> record(
        CKTVisualCollector(info, CKTVisualCollector::kEverything).CollectElement(board));
    CString text;
    if (record) record->ToTag(text);
    return text;
}

// Lists the tiles in the board's display order, the one a drag changes, and not in the order they
// were added.
std::vector<std::string> OrderedNames(const CKTWinUITiles& board)
{
    std::vector<std::string> names;
    for (int i = 0; i < board.GetTileCount(); ++i) names.emplace_back(board.GetOrderedTile(i)->GetName());
    return names;
}

class TileBoardLayoutStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRegistryStore::Instance().Reset();
        // A writable array, because mkstemp replaces the X characters in place with a unique name.
        char pattern[] = "/tmp/tile-layout-XXXXXX";
        const int descriptor = mkstemp(pattern);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
        m_file = pattern;
        // Only the unique name is wanted. The empty file mkstemp made is removed, so the store is
        // attached to a path where no file exists yet.
        std::remove(m_file.c_str());
        ASSERT_TRUE(CRegistryStore::Instance().AttachFile(m_file));
    }
    void TearDown() override
    {
        // Detached first, so the file is no longer in use by the store when it is deleted.
        CRegistryStore::Instance().DetachFile();
        CRegistryStore::Instance().Reset();
        std::remove(m_file.c_str());
    }

    // The stored text of the board's key, empty when there is none.
    static CString Stored(const CString& key)
    {
        // The holder has to stay in scope as long as the reference that Open returns is used. A
        // missing key and an empty value both come back as empty text, so callers cannot tell them
        // apart here.
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        CString text;
        if (registry.OpenKeyForRead(key)) registry.Read("CustomizationData", text);
        return text;
    }
    static void Store(const CString& key, LPCSTR text)
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        // A failing ASSERT in a helper returns from the helper only; the test that called it is
        // marked as failed but runs on.
        ASSERT_TRUE(registry.CreateKey(key));
        ASSERT_TRUE(registry.Write("CustomizationData", text));
    }

    // Built with the fixture, before SetUp, so each test has its own application object, the one
    // AfxGetApp answers.
    BoardApp m_app;
    std::string m_file;
};

TEST_F(TileBoardLayoutStore, KeyNamesKeepIdAndSubIndexApart)
{
    // The sub-index is written in hexadecimal after a second dash, and -1 leaves it out. The dash
    // matters: id 5 with 26 (1a) and id 51 with 10 (a) would both end in 51a without it.
    CKTWinUITiles board;
    board.SetID(77);
    struct Case {
        const char* why;
        LPCSTR path;
        int id, subIndex;
        CString key;
    } cases[] = {
        {"id 5", nullptr, 5, -1, CString(kProfileKey) + "DAVIWinUITiles-5"},
        {"sub-index 26", nullptr, 5, 26, CString(kProfileKey) + "DAVIWinUITiles-5-1a"},
        {"id 51 with sub-index 10 is another key", nullptr, 51, 10, CString(kProfileKey) + "DAVIWinUITiles-51-a"},
        {"an explicit path is kept", "Studio\\Boards\\", 5, -1, "Studio\\Boards\\DAVIWinUITiles-5"},
        {"id -1 is the object's ID", nullptr, -1, -1, CString(kProfileKey) + "DAVIWinUITiles-77"},
    };
    for (const Case& c : cases) EXPECT_EQ(board.GetLayoutRegistryKey(c.path, c.id, c.subIndex), c.key) << c.why;
}

TEST_F(TileBoardLayoutStore, AllDefaultBoardStoresOnlyTheCommonTagsOnOneLine)
{
    CKTWinUITiles board;
    ASSERT_TRUE(board.StoreLayoutToRegistry(nullptr, 5));
    const CString text = Stored(CString(kProfileKey) + "DAVIWinUITiles-5");
    // The square size is always written: its default follows the font.
    CString expected;
    // The stored numbers have the six decimals of %f, so the comparison is exact down to the text.
    // Any further tag in the stored value means a default was written out.
    expected.Format("<ELEMENT_NAME>WinUITiles</ELEMENT_NAME><SQUARE_WIDTH>%f</SQUARE_WIDTH><SQUARE_HEIGHT>%f</SQUARE_HEIGHT>",
                    board.GetSquareSize().cx, board.GetSquareSize().cy);
    EXPECT_STREQ(text, expected);
    EXPECT_EQ(text.Find('\n'), -1);
}

TEST_F(TileBoardLayoutStore, BadgeNumberComesBack)
{
    CKTWinUITiles board;
    auto* tile = new CKTWinUITile("Mail", DAVI_WINUI_TILE_REGULAR);
    tile->SetBadgeNumber(4);
    board.AddTile(tile);
    ASSERT_TRUE(board.StoreLayoutToRegistry(nullptr, 5));
    // The stored text is checked before the reload, so a failure shows whether saving or loading
    // went wrong. The glyph was never set: it has no tag in the text and reads -1 on the loaded
    // board.
    const CString text = Stored(CString(kProfileKey) + "DAVIWinUITiles-5");
    EXPECT_NE(text.Find("<BADGE_NUMBER>4</BADGE_NUMBER>"), -1) << text;
    EXPECT_EQ(text.Find("BADGE_GLYPH"), -1) << text;

    CKTWinUITiles loaded;
    ASSERT_TRUE(loaded.RestoreLayoutFromRegistry(nullptr, 5));
    ASSERT_EQ(loaded.GetTileCount(), 1);
    EXPECT_EQ(loaded.GetOrderedTile(0)->GetBadgeNumber(), 4);
    EXPECT_EQ(loaded.GetOrderedTile(0)->GetBadgeGlyph(), -1);
}

// In both cases the board is saved with News before Mail. What differs is loading, where the
// importances count: at -1 Mail comes back ahead of News in spite of the saved order, and at 0 the
// dragged order stands.
TEST_F(TileBoardLayoutStore, DraggedOrderIsKeptWhenImportancesAgree)
{
    struct Case {
        const char* why;
        int mailImportance;
        std::vector<std::string> reloadedGroup;
    } cases[] = {
        {"equal importances keep the dragged order", 0, {"News", "Mail"}},
        {"a lower importance puts the tile first again", -1, {"Mail", "News"}},
    };
    for (const Case& c : cases) {
        TileBoardFixture f(640, 300);
        f.BuildScene();
        CKTWinUITile* mail = f.tiles[0];
        CKTWinUITile* news = f.tiles[1];
        // Set after the scene is built and before the drag, so the saved layout carries both the
        // importance and the new order.
        mail->SetImportance(c.mailImportance);
        f.board().SetTilesDragAndDrop(TRUE);
        f.Paint();
        // Mail dropped right of News's centre: last of its group.
        const POINT from = f.Centre(mail);
        const CKTPoint centre = news->GetRect().CenterPoint();
        // Twenty pixels past the centre of News, so the drop counts as after it and not before it.
        const POINT to = f.Screen(CKTPoint(centre.x + 20, centre.y));
        // The pointer first takes a short step sideways, then goes halfway across at the height of
        // the target, then to the target. The pump below lets the board handle these messages
        // before its order is read.
        Drag(from, {{from.x + 10, from.y}, {(from.x + to.x) / 2, to.y}, to});
        PumpTranslated();
        ASSERT_EQ(OrderedNames(f.board())[1], "Mail") << c.why;
        ASSERT_TRUE(f.board().StoreLayoutToRegistry(nullptr, 6)) << c.why;

        CKTWinUITiles loaded;
        ASSERT_TRUE(loaded.RestoreLayoutFromRegistry(nullptr, 6)) << c.why;
        const std::vector<std::string> names = OrderedNames(loaded);
        // The size is asserted first because the next line reads the first two names without a
        // check of its own. Only those two are compared, as the drag stays within their group.
        ASSERT_EQ(names.size(), f.tiles.size()) << c.why;
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2), c.reloadedGroup) << c.why;
    }
}

TEST_F(TileBoardLayoutStore, BackButtonIsNotStoredAndAbsentAfterLoading)
{
    CKTWinUITiles board;
    // An ordinary button stands beside the back button, so a back button that was stored by
    // mistake would make the loaded count 2 instead of 1.
    board.AddCaptionButton(new CKTWinUITilesCaptionButton(40001));
    board.SetNavigationBackButton(TRUE);
    ASSERT_TRUE(board.StoreLayoutToRegistry(nullptr, 7));

    CKTWinUITiles loaded;
    // The target has a back button of its own before loading. Its absence afterwards shows that
    // loading removes it, and not merely that none was stored.
    loaded.SetNavigationBackButton(TRUE);
    ASSERT_TRUE(loaded.RestoreLayoutFromRegistry(nullptr, 7));
    EXPECT_FALSE(loaded.HasNavigationBackButton());
    ASSERT_EQ(loaded.GetCaptionButtonCount(), 1);
    // The class is compared exactly, so a button of a derived class would fail as well.
    EXPECT_EQ(loaded.GetCaptionButton(0)->GetRuntimeClass(), RUNTIME_CLASS(CKTWinUITilesCaptionButton));
    EXPECT_EQ(loaded.GetCaptionButton(0)->GetCommandID(), 40001u);
}

TEST_F(TileBoardLayoutStore, ViewOpenWhileSavingStoresTheTilesOwnVisibility)
{
    TileBoardFixture f(640, 300);
    f.BuildScene();
    f.tiles[0]->SetView(RUNTIME_CLASS(CKTVisualContainerCtrl), 0, "Inbox");
    f.board().OpenView(f.tiles[0]);
    ASSERT_NE(f.board().GetViewWnd(), nullptr);
    // This has to hold for the test to mean anything: the live visibility is off at the moment of
    // saving, so writing it out as it is would load a board of hidden tiles.
    ASSERT_FALSE(f.tiles[1]->IsVisible()) << "the view hides the tiles";
    ASSERT_TRUE(f.board().StoreLayoutToRegistry(nullptr, 8));

    CKTWinUITiles loaded;
    ASSERT_TRUE(loaded.RestoreLayoutFromRegistry(nullptr, 8));
    ASSERT_EQ(loaded.GetTileCount(), static_cast<int>(f.tiles.size()));
    for (int i = 0; i < loaded.GetTileCount(); ++i) EXPECT_TRUE(loaded.GetOrderedTile(i)->IsVisible()) << i;
    EXPECT_FALSE(loaded.HasNavigationBackButton());
    EXPECT_EQ(loaded.GetCaption(), "Start") << "the board's own caption, not the view's title";
}

TEST_F(TileBoardLayoutStore, StoredValuesThatDoNotParseLeaveTheBoardAsItWas)
{
    const CString key = CString(kProfileKey) + "DAVIWinUITiles-9";
    struct Case {
        const char* why;
        const char* stored;  // null: no key at all
    } cases[] = {
        {"a missing key", nullptr},
        {"an empty value", ""},
        {"text that is no description", "<TILES><TILE><TEXT_NAME>x"},
        {"the element of another kind", "<ELEMENT_NAME>TagCloud</ELEMENT_NAME>"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind; otherwise the case without a key could find an
        // older value.
        CRegistryStore::Instance().Reset();
        if (c.stored != nullptr) Store(key, c.stored);
        CKTWinUITiles board;
        board.SetCaption("Kept");
        board.AddTile(new CKTWinUITile("Kept", DAVI_WINUI_TILE_REGULAR));
        // The whole description is compared, not just the caption, so a load that fails halfway
        // must not leave a changed size, a lost tile or an added one.
        const CString before = Describe(board);
        EXPECT_FALSE(board.RestoreLayoutFromRegistry(nullptr, 9)) << c.why;
        EXPECT_STREQ(Describe(board), before) << c.why;
    }
}

TEST_F(TileBoardLayoutStore, ForgedClassAndZeroSquareFallBackToTheDefaults)
{
    const CString key = CString(kProfileKey) + "DAVIWinUITiles-10";
    // The button claims the class of a tile, the first tile that of a button, and the second a
    // class that does not exist. Loading still succeeds: each entry is kept and made with the
    // default class of its own list.
    Store(key,
          "<ELEMENT_NAME>WinUITiles</ELEMENT_NAME><SQUARE_WIDTH>0</SQUARE_WIDTH><SQUARE_HEIGHT>0</SQUARE_HEIGHT>"
          "<CAPTION_BUTTONS><CAPTION_BUTTON><RTC_NAME>CKTWinUITile</RTC_NAME><ID_CMD>3</ID_CMD></CAPTION_BUTTON>"
          "</CAPTION_BUTTONS><TILES><TILE><RTC_NAME>CKTWinUITilesCaptionButton</RTC_NAME><TEXT_NAME>T</TEXT_NAME>"
          "</TILE><TILE><RTC_NAME>NoSuchTile</RTC_NAME><TEXT_NAME>U</TEXT_NAME></TILE></TILES>");
    CKTWinUITiles board;
    // Taken from the new board before loading, since the default follows the font and is no fixed
    // number. The stored zeros must leave it unchanged.
    const CKTSize square = board.GetSquareSize();
    ASSERT_TRUE(board.RestoreLayoutFromRegistry(nullptr, 10));
    EXPECT_EQ(board.GetSquareSize(), square);
    ASSERT_EQ(board.GetCaptionButtonCount(), 1);
    EXPECT_EQ(board.GetCaptionButton(0)->GetRuntimeClass(), RUNTIME_CLASS(CKTWinUITilesCaptionButton));
    ASSERT_EQ(board.GetTileCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(board.GetOrderedTile(i)->GetRuntimeClass(), RUNTIME_CLASS(CKTWinUITile));
}

TEST_F(TileBoardLayoutStore, StoreAnswersWhetherTheValueWasWritten)
{
    CKTWinUITiles board;
    EXPECT_TRUE(board.StoreLayoutToRegistry(nullptr, 11));
    EXPECT_FALSE(Stored(CString(kProfileKey) + "DAVIWinUITiles-11").IsEmpty());
    ASSERT_TRUE(CRegistryStore::Instance().Flush());

    // Without an application there is no key to write to.
    CWinApp* app = AfxGetApp();
    ASSERT_EQ(app, &m_app);
    // The pointer is kept so that it can be put back. The check in between is an EXPECT, because
    // an ASSERT would leave the test with the application still lacking its key.
    const LPCSTR registryKey = m_app.m_pszRegistryKey;
    m_app.m_pszRegistryKey = nullptr;
    EXPECT_FALSE(board.StoreLayoutToRegistry(nullptr, 12));
    m_app.m_pszRegistryKey = registryKey;
    // The path is spelled out from kProfileKey and not asked of the board, so it names the place
    // where the value would have gone.
    EXPECT_TRUE(Stored(CString(kProfileKey) + "DAVIWinUITiles-12").IsEmpty());
}

}  // namespace
