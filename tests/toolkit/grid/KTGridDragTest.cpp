// Drags of cells through the platform's drag loop with scripted input: in
// one grid and between two grids in one window, moving or (with Ctrl)
// copying; and the drop feedback drawn while data is over a grid.
#include <gtest/gtest.h>

#include "GridPaintFixture.h"
#include "GridSheetFixture.h"
#include "platform/afxole/COleDataObject.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/mfc/CSharedFile.h"
#include "platform/testkit/AppSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

using namespace gridtest;
namespace script = marlevo::testkit;

namespace {

// OLE for the life of a test: drop targets and the drag loop need it.
struct OleSession {
    // SUCCEEDED also accepts S_FALSE, which OleInitialize returns when the thread is initialized
    // already; such a success needs its own OleUninitialize too, which the destructor makes.
    OleSession() { EXPECT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
    ~OleSession() { ::OleUninitialize(); }
};

// Two grids side by side in one window, cells dragged as a user would.
struct TwoGrids {
    // Members are built in this order and destroyed in reverse, so the desktop and OLE are there
    // before the first window and outlast the last one.
    script::HeadlessDesktop desktop{900, 300};
    OleSession ole;
    CWnd stage;
    YesGrid a, b;

    TwoGrids()
    {
        EXPECT_TRUE(stage.CreateEx(0, AfxRegisterWndClass(0), "stage", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                   CRect(0, 0, 860, 220), nullptr, 0));
        Fill(a, CRect(0, 0, 420, 220), 1);
        Fill(b, CRect(440, 0, 860, 220), 2);
        PumpWithPreTranslate();
    }
    // The grids go before their parent, and the messages this leaves are pumped while the desktop
    // and OLE still exist.
    ~TwoGrids()
    {
        a.DestroyWindow();
        b.DestroyWindow();
        stage.DestroyWindow();
        PumpWithPreTranslate();
    }
    // Each cell's text is its own address, such as "B2" for row 1, column 1. After a drag the text
    // therefore tells which cell a value came from.
    void Fill(CKTGridCtrl& grid, const CRect& rect, UINT id)
    {
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, rect, &stage, id));
        for (int c = 0; c < 6; ++c) grid.InsertColumn(c, std::string(1, static_cast<char>('A' + c)).c_str(), 60);
        grid.m_nCustomRowHeight = 20;
        grid.m_bDragDropSelection = TRUE;
        for (int r = 0; r < 8; ++r) {
            CKTGridRow* row = NewRow(grid, static_cast<DWORD_PTR>(r + 1));
            for (int c = 0; c < 6; ++c) {
                Value v;
                MakeText(v, CellName(r, c).c_str());
                SetCell(row, c, v);
            }
            grid.AppendRow(row, FALSE);
        }
        // One layout after all rows are in; ScreenCenter later reads the cell rectangles to aim
        // the pointer.
        grid.AdjustLayout();
    }
    static std::string At(CKTGridCtrl& grid, int row, int column)
    {
        return std::string(grid.GetRowById(row)->GetItem(column)->FormatItem().GetString());
    }
    // Takes columns before rows, unlike At, with both ends included: 2, 3, 3, 4 reads C4, D4, C5,
    // D5. The row by row order has to match that of Names.
    static std::vector<std::string> Block(CKTGridCtrl& grid, int left, int top, int right, int bottom)
    {
        std::vector<std::string> cells;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) cells.push_back(At(grid, r, c));
        return cells;
    }
    static POINT ScreenCenter(CKTGridCtrl& grid, int row, int column)
    {
        CPoint p = grid.GetRowById(row)->GetItem(column)->GetRect().CenterPoint();
        // Cell rectangles are in the grid's client coordinates, while the injected pointer moves
        // on the screen.
        grid.ClientToScreen(&p);
        return p;
    }
    // B2:C3 of a selected, then dragged from B2 to the target cell.
    void DragBlock(CKTGridCtrl& target, int row, int column, BOOL ctrl)
    {
        // The first call selects B2 and the second extends the selection to C3, which makes the
        // block of four cells.
        a.SetCurSel(CKTGridItemID(1, 1), 0x88, FALSE);
        a.SetCurSel(CKTGridItemID(2, 2), 0x148, TRUE);
        PumpWithPreTranslate();
        const POINT from = ScreenCenter(a, 1, 1);
        const POINT to = ScreenCenter(target, row, column);
        // The press is taken first (the grid looks at the button); the rest
        // waits in the queue for the drag loop to take.
        namespace input = marlevo::user;
        input::InjectMouseMove(from);
        input::InjectMouseButton(input::MouseButton::Left, true);
        PumpWithPreTranslate();
        // Ctrl goes down only after the press has been handled, so the press on B2 is a plain one
        // and just the drag sees the key.
        if (ctrl) input::InjectKey(VK_CONTROL, true);
        // Eight even steps, multiplied before dividing so that the last one lands exactly on the
        // target. From B2 to C4 in one grid the way is 60 by 40 pixels: the first step is 7, 5 and
        // the last 60, 40, where dividing first would stop at 56, 40.
        for (int i = 1; i <= 8; ++i)
            input::InjectMouseMove({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
        input::InjectMouseMove(to);
        input::InjectMouseButton(input::MouseButton::Left, false);
        PumpWithPreTranslate();
        // Ctrl stays down until the drop is over, because the key state during the drag decides
        // between copy and move.
        if (ctrl) input::InjectKey(VK_CONTROL, false);
        PumpWithPreTranslate();
    }
};

}  // namespace

TEST(GridDrag, CellsDraggedInOneGridAndBetweenTwo)
{
    struct Case {
        const char* what;
        BOOL intoB, ctrl;
    } cases[] = {
        {"in one grid: a move", FALSE, FALSE},
        {"in one grid with Ctrl: a copy", FALSE, TRUE},
        {"into the other grid: a move", TRUE, FALSE},
        {"into the other grid with Ctrl: a copy", TRUE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New grids for each case, since a move clears cells and a drop overwrites others.
        TwoGrids g;
        CKTGridCtrl& target = c.intoB ? g.b : g.a;
        // Row 3, column 2 is C4, so the block covers C4:D5. That does not overlap B2:C3, and the
        // source can be checked on its own even when both lie in one grid.
        g.DragBlock(target, 3, 2, c.ctrl);
        EXPECT_EQ(TwoGrids::Block(target, 2, 3, 3, 4), Names(1, 1, 2, 2)) << "the block lands at C4";
        const std::vector<std::string> source = TwoGrids::Block(g.a, 1, 1, 2, 2);
        if (c.ctrl)
            EXPECT_EQ(source, Names(1, 1, 2, 2)) << "a copy keeps its source";
        else
            EXPECT_EQ(source, std::vector<std::string>(4, "")) << "a move clears its source";
        // Both grids start with the same texts, so this shows that b's own B2:C3 was not cleared
        // in place of a's.
        if (c.intoB) EXPECT_EQ(TwoGrids::Block(g.b, 1, 1, 2, 2), Names(1, 1, 2, 2)) << "the target's own cells";
        EXPECT_FALSE(g.a.m_bInternalDrag) << "the drag ended";
    }
}

namespace {

// Data of grid a offered over grid b (as a drag would), then b painted.
struct Feedback {
    script::HeadlessDesktop desktop{800, 600};
    CWnd stage;
    CKTGridCtrl source, target;

    Feedback()
    {
        // The toolkit's global data is rebuilt with this desktop in place, and again in the
        // destructor while the desktop still exists.
        KTRebuildGlobalDataForTest();
        // A system colour used as a class brush is passed as its index plus one.
        EXPECT_TRUE(stage.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 320, 180), nullptr, 0));
        for (CKTGridCtrl* grid : {&source, &target}) {
            EXPECT_TRUE(grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 180), &stage, 1));
            for (int c = 0; c < 4; ++c) grid->InsertColumn(c, std::string(1, static_cast<char>('A' + c)).c_str(), 70);
            grid->m_nCustomRowHeight = 20;
            for (int r = 0; r < 6; ++r) {
                CKTGridRow* row = NewRow(*grid, static_cast<DWORD_PTR>(r));
                for (int c = 0; c < 4; ++c) {
                    Value v;
                    MakeText(v, CellName(r, c).c_str());
                    SetCell(row, c, v);
                }
                grid->AppendRow(row, FALSE);
            }
            grid->AdjustLayout();
        }
        // Both grids fill the same rectangle, so the source is hidden to leave the target in view.
        // Its selection can still be serialized.
        source.ShowWindow(SW_HIDE);
    }
    ~Feedback()
    {
        target.DestroyWindow();
        source.DestroyWindow();
        stage.DestroyWindow();
        KTRebuildGlobalDataForTest();
    }
    // The source's selection as drag data, over the target's cell.
    DROPEFFECT Over(int row, int column, CPoint offset = CPoint(0, 0))
    {
        // The data travels as a global memory handle, and OLE expects such memory to be moveable.
        CSharedFile file(GMEM_MOVEABLE, 4096);
        EXPECT_TRUE(source.GetSerializeManager()->PrepareCopy());
        EXPECT_TRUE(source.GetSerializeManager()->SerializeToFile(file));
        auto* data = new COleDataSource;
        // Detach hands the memory over to the data source; otherwise the file would free it on
        // leaving this function.
        data->CacheGlobalData(source.GetSerializeManager()->GetClipboardFormat(), file.Detach());
        COleDataObject object;
        // GetInterface adds no reference, and FALSE keeps the data object from releasing one. The
        // reference from new is thus the only one, and InternalRelease below gives it up.
        object.Attach(reinterpret_cast<LPDATAOBJECT>(data->GetInterface(&IID_IDataObject)), FALSE);
        // The offset picks a part of the cell: rows are 20 tall, so 6 pixels up or down from the
        // centre stays in the same row but changes the half.
        CPoint point = target.GetRowById(row)->GetItem(column)->GetRect().CenterPoint() + offset;
        // A key state of 0 means no Ctrl, hence a move where a drop is possible. The target keeps
        // its feedback rectangles after this returns, and the tests read them until OnDragLeave.
        const DROPEFFECT effect = target.OnDragEnter(&object, 0, point);
        object.Detach();
        data->InternalRelease();
        return effect;
    }
    void ExpectPicture(const char* name)
    {
        // Pending painting is finished first, so that the picture holds the feedback just set.
        target.UpdateWindow();
        script::PumpAppUntilIdle();
        PixelCanvas canvas(320, -180);
        ::PrintWindow(target.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT);
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/grid/golden/" + name + ".png";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, 2, name));
    }
};

}  // namespace

TEST(GridDrag, TheDropFrameCoversTheBlockAtTheTarget)
{
    Feedback f;
    f.source.SetCurSel(CKTGridItemID(1, 1), 0x88, FALSE);
    f.source.SetCurSel(CKTGridItemID(2, 2), 0x148, FALSE);
    // Row 3, column 1 is B4. The selected block is two by two, so the frame spans columns 1 to 2
    // and rows 3 to 4.
    EXPECT_EQ(f.Over(3, 1), DROPEFFECT_MOVE);
    EXPECT_EQ(f.target.m_rectDropFrame,
              f.target.GetRangeRect(CKTGridRange(1, 3, 2, 4), FALSE)) << "two by two from B4";
    EXPECT_TRUE(f.target.m_rectDropMarker.IsRectEmpty());
    f.ExpectPicture("grid_drop_frame");
    // Row 5 is the last of six, and a block two rows tall would need row 6 as well. The drop is
    // refused and the earlier frame has to go, though no OnDragLeave came in between.
    EXPECT_EQ(f.Over(5, 1), DROPEFFECT_NONE) << "past the last row";
    EXPECT_TRUE(f.target.m_rectDropFrame.IsRectEmpty());
    f.target.OnDragLeave();
}

TEST(GridDrag, TheDropMarkerLiesBetweenRows)
{
    Feedback f;
    // Both grids get the whole-row settings, as one writes the data and the other judges it. With
    // them the target shows a line between rows instead of a frame around cells.
    for (CKTGridCtrl* grid : {&f.source, &f.target}) {
        grid->m_bWholeRowSel = TRUE;
        grid->GetSerializeManager()->SetFormatMode(1);
    }
    f.source.SetCurSel(CKTGridItemID(1, 0), 0x8A, FALSE);
    const CRect row = f.target.GetRowById(2)->GetRect();
    // Six pixels above the centre is 4 below the row's top edge, in the upper half. The marker
    // straddles that edge, from 2 pixels above it to 3 below.
    EXPECT_EQ(f.Over(2, 1, CPoint(0, -6)), DROPEFFECT_MOVE);
    EXPECT_EQ(f.target.m_rectDropMarker, CRect(row.left, row.top - 2, row.right, row.top + 3))
        << "upper half: above the row, five pixels tall";
    f.ExpectPicture("grid_drop_marker");
    f.target.OnDragLeave();
    // Six pixels below the centre is 16 down in the 20 pixel row, so the marker moves to the
    // bottom edge, again starting 2 pixels above it.
    EXPECT_EQ(f.Over(2, 1, CPoint(0, 6)), DROPEFFECT_MOVE);
    EXPECT_EQ(f.target.m_rectDropMarker.top, row.bottom - 2) << "lower half: below the row";
    f.target.OnDragLeave();
}
