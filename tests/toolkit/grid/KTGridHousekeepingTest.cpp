// The grid window's housekeeping: its one-pixel border, fonts, system
// settings, style and colour changes, the editors' colours and
// notifications, the look change, the compact scroll bar's background and
// the registered messages it answers.
#include <gtest/gtest.h>

#include <vector>

#include "GridPaintFixture.h"
#include "platform/testkit/AppSpy.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"

using namespace gridtest;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Counts the calls the housekeeping makes; a row may be put in edit mode.
class HousekeepingGrid : public CKTGridCtrl {
public:
    void CreateFonts() override
    {
        ++fontsMade;
        CKTGridCtrl::CreateFonts();
    }
    void UpdateColors() override
    {
        ++colorsMade;
        CKTGridCtrl::UpdateColors();
    }
    void AdjustLayout() override
    {
        ++layouts;
        CKTGridCtrl::AdjustLayout();
    }
    BOOL IsCustomStyleChange() const override { return customStyle; }
    // Answers for whatever row is asked about, so a test can put the grid in edit mode without
    // starting a real edit.
    BOOL IsRowInEditMode(const CKTGridRow* /*row*/) const override { return editing; }
    // Stands in for the real end of an edit and does not call the base class. It records the store
    // flag with the reason the grid has set, clears the reason so that it cannot turn up again in
    // the next entry, and answers with acceptEnd, where FALSE plays a refused value.
    BOOL EndEditItem(BOOL store) override
    {
        ends.push_back({store, m_dwEndEditReason});
        m_dwEndEditReason = 0;
        return acceptEnd;
    }
    struct End {
        BOOL store;
        DWORD reason;
    };
    int fontsMade = 0, colorsMade = 0, layouts = 0;
    BOOL customStyle = FALSE, editing = FALSE, acceptEnd = TRUE;
    std::vector<End> ends;
};

// A grid of the given styles on a stage of its own.
struct Framed {
    HeadlessDesktop desktop{400, 300};
    MessageSpy spy;
    HWND stage = nullptr;
    HousekeepingGrid grid;
    explicit Framed(DWORD style = 0, DWORD exStyle = 0)
    {
        stage = spy.Create("stage", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300);
        EXPECT_TRUE(grid.CreateEx(exStyle, "DAVIGridCtrl", "", WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 310, 210),
                                  CWnd::FromHandle(stage), 7));
        AddColumns(grid, {"A", "B", "C"});
        // Thirty rows of 20 pixels are 600 pixels of content in a window 200 pixels high, which
        // leaves the scrolling tests room to move.
        grid.m_nCustomRowHeight = 20;
        for (int i = 0; i < 30; ++i) AppendI4(grid, static_cast<DWORD_PTR>(i), i);
        grid.AdjustLayout();
        PumpUntilIdle();
    }
    // The grid's window is destroyed here, while the stage and the desktop still exist; the
    // members are torn down after this body has run.
    ~Framed() { grid.DestroyWindow(); }
    // Clears the counters and the recorded ends but leaves customStyle, editing and acceptEnd as
    // the test set them. Creating the grid already makes fonts, colours and layouts, so tests call
    // this right before the step they count.
    void Reset()
    {
        grid.fontsMade = grid.colorsMade = grid.layouts = 0;
        grid.ends.clear();
    }
};

}  // namespace

TEST(GridBorder, OnePixelOfItsOwnWithoutAClientEdge)
{
    const struct {
        const char* what;
        DWORD style, exStyle;
        BOOL own;
    } cases[] = {
        {"WS_BORDER", WS_BORDER, 0, TRUE},
        {"a static edge", 0, WS_EX_STATICEDGE, TRUE},
        {"a client edge", WS_BORDER, WS_EX_CLIENTEDGE, FALSE},
        {"no border", 0, 0, FALSE},
    };
    for (const auto& c : cases) {
        Framed f(c.style, c.exStyle);
        CRect window, client;
        f.grid.GetWindowRect(window);
        f.grid.GetClientRect(client);
        const CSize frame = window.Size() - client.Size();
        if (c.own) {
            // One pixel on all four sides makes the client area 2 smaller in both directions: 298
            // by 198 in a window of 300 by 200.
            EXPECT_EQ(frame, CSize(2, 2)) << c.what;
        } else {
            // The system's own frame, untouched by the grid.
            CWnd plain;
            // A plain static control with the same styles and size serves as the yardstick, so the
            // expected frame does not depend on the system's edge widths.
            ASSERT_TRUE(plain.CreateEx(c.exStyle, "STATIC", "", WS_CHILD | c.style, CRect(10, 10, 310, 210),
                                       CWnd::FromHandle(f.stage), 8));
            CRect plainWindow, plainClient;
            plain.GetWindowRect(plainWindow);
            plain.GetClientRect(plainClient);
            EXPECT_EQ(frame, plainWindow.Size() - plainClient.Size()) << c.what;
            plain.DestroyWindow();
        }
    }
}

TEST(GridBorder, PaintedOnScreenAndIntoAPrint)
{
    Framed f(WS_BORDER);
    const COLORREF red = RGB(200, 0, 0);
    f.grid.m_ColorData.borderColor = red;
    // SWP_FRAMECHANGED makes the window work out its non-client area again without moving it. The
    // redraw that follows needs RDW_FRAME, as the border lies outside the client area.
    f.grid.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    f.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpUntilIdle();
    CRect window;
    f.grid.GetWindowRect(window);
    for (CPoint corner : {window.TopLeft(), CPoint(window.right - 1, window.bottom - 1),
                          CPoint(window.CenterPoint().x, window.top)})
        EXPECT_EQ(HeadlessDesktop::Pixel(corner.x, corner.y), red) << corner.x << "," << corner.y;
    // One pixel in from the lower left corner of the window is already inside the border, so a
    // second ring of red would be found here.
    EXPECT_NE(HeadlessDesktop::Pixel(window.left + 1, window.bottom - 2), red) << "one pixel only";

    // The canvas starts out green, so pixels the print leaves alone can be told from painted ones.
    // Its origin is the window's corner and not the client area's, which puts the border at 0.
    PixelCanvas print(window.Width(), -window.Height(), 0xFF00FF00u);
    f.grid.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(print.dc()), PRF_NONCLIENT);
    EXPECT_EQ(print.rgb(0, 0), PixelOf(red));
    EXPECT_EQ(print.rgb(window.Width() - 1, window.Height() / 2), PixelOf(red));
    EXPECT_EQ(print.rgb(window.Width() / 2, window.Height() / 2), 0x00FF00u) << "only the frame without PRF_CLIENT";
    f.grid.m_ColorData.borderColor = CKTGridColorData::kNoColor;
}

TEST(GridFonts, SetGetAndZoom)
{
    Framed f;
    // Takes away the fixed height of 20 set by the fixture; with it the rows could not grow with
    // the font.
    f.grid.m_nCustomRowHeight = 0;
    f.grid.AdjustLayout();
    const int before = f.grid.m_nRowHeight;
    LOGFONT big = {};
    big.lfHeight = -30;
    lstrcpyA(big.lfFaceName, "DejaVu Sans");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&big));
    f.Reset();
    EXPECT_EQ(f.grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE), 0);
    EXPECT_EQ(f.grid.fontsMade, 1);
    EXPECT_GE(f.grid.layouts, 1);
    EXPECT_GT(f.grid.m_nRowHeight, before) << "rows follow the font";
    EXPECT_EQ(reinterpret_cast<HFONT>(f.grid.SendMessage(WM_GETFONT)), font.GetSafeHandle());
    // The range has to admit 1.5 before that scale is set.
    f.grid.SetZoomRange(0.5, 2.0);
    f.grid.SetZoomScale(1.5, FALSE);
    const HFONT zoomed = reinterpret_cast<HFONT>(f.grid.SendMessage(WM_GETFONT));
    EXPECT_NE(zoomed, font.GetSafeHandle()) << "the zoomed font";
    LOGFONT answer = {};
    ASSERT_NE(::GetObjectA(zoomed, sizeof answer, &answer), 0);
    // The zoom multiplies the height of the font that was set: -30 * 1.5 = -45. The grid answers
    // WM_GETFONT with this scaled font, not with the handle it was given.
    EXPECT_EQ(answer.lfHeight, -45);
    f.grid.SetZoomScale(1.0, FALSE);
    // The zoom is put back to 1.0 first, since a zoomed grid would answer with a scaled font. A
    // null font then returns the grid to its base font, and it no longer depends on the local one
    // when the test ends.
    f.grid.SendMessage(WM_SETFONT, 0, FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(f.grid.SendMessage(WM_GETFONT)), f.grid.GetBaseFont()) << "the toolkit's font";
}

TEST(GridSettings, OnlyFontSettingsRebuildTheFonts)
{
    const struct {
        UINT flags;
        int fonts;
    } cases[] = {{0x14 /* the desktop wallpaper */, 0}, {0x22, 1}, {0x2A, 1}, {0x2F, 1}, {0x68, 0}};
    Framed f;
    for (const auto& c : cases) {
        f.Reset();
        f.grid.SendMessage(WM_SETTINGCHANGE, c.flags, 0);
        EXPECT_EQ(f.grid.fontsMade, c.fonts) << std::hex << c.flags;
        // The layout has to follow the fonts in both directions: rebuilt fonts need new row
        // heights, and a setting that leaves the fonts alone must not cost a layout.
        EXPECT_EQ(f.grid.layouts > 0, c.fonts > 0) << std::hex << c.flags;
    }
}

TEST(GridStyle, AStyleChangeLaysOutUnlessHandledElsewhere)
{
    for (const BOOL custom : {FALSE, TRUE}) {
        Framed f;
        f.grid.customStyle = custom;
        f.Reset();
        // WS_TABSTOP does not alter the window's frame or size, so a layout counted here comes
        // from the handling of the style change itself.
        f.grid.ModifyStyle(0, WS_TABSTOP);
        EXPECT_EQ(f.grid.layouts > 0, !custom);
    }
}

TEST(GridColors, ASystemColourChangeRebuildsOrFollowsTheLook)
{
    for (const BOOL look : {FALSE, TRUE}) {
        Framed f;
        f.grid.m_bVisualManagerColors = look;
        f.grid.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        // Reset comes after the control mode is set, so colours made by that switch are not
        // counted.
        f.Reset();
        f.grid.SendMessage(WM_SYSCOLORCHANGE);
        EXPECT_EQ(f.grid.colorsMade, look ? 0 : 1) << "at once without the look";
        PumpUntilIdle();
        // One rebuild is expected on both paths. Without the look it has happened inside
        // SendMessage and the pump must not add a second; with the look it arrives with the posted
        // message.
        EXPECT_EQ(f.grid.colorsMade, 1) << "through the posted look change with it";
    }
}

TEST(GridLook, ALookChangeTakesTheLooksColoursInControlMode)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
    // A guard object restores the default manager even when an ASSERT leaves the test early. It is
    // declared before the grid and so runs after the grid is gone.
    struct Restore {
        ~Restore() { CKTVisualManager::SetDefaultManager(nullptr); }
    } restore;
    Framed f;
    f.grid.m_bVisualManagerColors = TRUE;
    f.grid.m_ColorData.evenColors.fillColor = RGB(1, 2, 3);
    // The expected colours start as a copy of the grid's own and are then filled in by the look.
    // Fields the look does not touch therefore stay equal in the full comparison below.
    CKTGridColorData look = f.grid.m_ColorData;
    CKTVisualManager::Current()->GetGridDefaultColors(look);
    // If the look kept this marker colour, the checks before and after the mode switch could not
    // tell a change from no change.
    ASSERT_NE(look.evenColors.fillColor, RGB(1, 2, 3)) << "the look sets the even rows";
    f.grid.SendMessage(VIVI_CHANGEVISUALMANAGER);
    EXPECT_EQ(f.grid.m_ColorData.evenColors.fillColor, RGB(1, 2, 3)) << "not in the look's control mode";
    EXPECT_EQ(f.grid.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE), 0);
    EXPECT_TRUE(f.grid.m_bControlVMMode);
    f.Reset();
    EXPECT_EQ(f.grid.SendMessage(VIVI_CHANGEVISUALMANAGER), 0);
    EXPECT_TRUE(f.grid.m_ColorData == look);
    EXPECT_EQ(f.grid.colorsMade, 1);
    EXPECT_EQ(f.grid.SendMessage(VIVI_ONGETGESTURECONFIG), TRUE) << "it configures its gestures itself";
}

TEST(GridEditing, ASizeChangeScrollingAndZoomingStoreTheEdit)
{
    Framed f;
    f.grid.editing = TRUE;
    f.grid.SetCurSel(CKTGridItemID(1, 1), 0x88);
    f.Reset();
    f.grid.SetWindowPos(nullptr, 0, 0, 280, 180, SWP_NOMOVE | SWP_NOZORDER);
    // The list must not be empty before its first entry is read. Further ends are allowed; the
    // checks look at the first one.
    ASSERT_FALSE(f.grid.ends.empty());
    EXPECT_TRUE(f.grid.ends[0].store) << "a size change keeps what was typed";
    EXPECT_EQ(f.grid.ends[0].reason, 0x40002u);
    f.Reset();
    f.grid.OnVScroll(SB_LINEDOWN, 0, nullptr);
    ASSERT_FALSE(f.grid.ends.empty());
    EXPECT_TRUE(f.grid.ends[0].store);
    // The two scroll directions give different reasons: 0x40004 for the vertical one, 0x40002 for
    // the horizontal one, which shares its value with the size change and the zoom.
    EXPECT_EQ(f.grid.ends[0].reason, 0x40004u);
    f.Reset();
    f.grid.OnHScroll(SB_LINERIGHT, 0, nullptr);
    ASSERT_FALSE(f.grid.ends.empty());
    EXPECT_TRUE(f.grid.ends[0].store) << "a horizontal scroll keeps what was typed";
    EXPECT_EQ(f.grid.ends[0].reason, 0x40002u);
    f.Reset();
    // Raises the upper zoom limit so that the scale of 1.5 is accepted.
    f.grid.m_dblScaleMax = 2.0;
    f.grid.SetZoomScale(1.5, FALSE, CPoint(0, 0));
    ASSERT_FALSE(f.grid.ends.empty()) << "a zoom ends the edit before the cells change size";
    EXPECT_TRUE(f.grid.ends[0].store);
    EXPECT_EQ(f.grid.ends[0].reason, 0x40002u);
    f.Reset();
    f.grid.SetZoomScale(1.5, FALSE, CPoint(0, 0));
    EXPECT_TRUE(f.grid.ends.empty()) << "the same zoom again changes nothing";
}

namespace {

// An item whose in-place editor a test sets (the test keeps owning it).
class EditorItem : public CKTGridItem {
public:
    explicit EditorItem(const VARIANT& value) : CKTGridItem(value) {}
    // Stores a bare pointer in the item, so it has to be taken out again before the editor's
    // window goes away.
    void SetEditor(CWnd* editor) { Extras().m_pWndInPlace = editor; }
};

// The current item (1, 1), a number, with an edit window as its in-place editor.
struct Editing : Framed {
    CWnd editor;
    CWnd other;
    EditorItem* item = nullptr;
    // An edit tells the grid itself when it loses the focus; a static
    // stands in for the editors whose notifications a test sends.
    explicit Editing(const char* editorClass = "EDIT")
    {
        grid.editing = TRUE;
        Value number;
        MakeI4(number, 512);
        item = new EditorItem(number);
        EXPECT_TRUE(grid.GetRowById(1)->ReplaceItem(1, item));
        // The editor is created on the item's rectangle, so the replaced item has to be laid out
        // first.
        grid.AdjustLayout();
        grid.SetCurSel(CKTGridItemID(1, 1), 0x88);
        EXPECT_EQ(grid.GetCurSelItem(), item);
        EXPECT_TRUE(editor.CreateEx(0, editorClass, "512", WS_CHILD | WS_VISIBLE, item->GetRect(), &grid, 1));
        item->SetEditor(&editor);
        // This second edit belongs to the stage and lies to the right of the grid, from x = 320.
        // Moving the focus there means leaving the grid altogether.
        EXPECT_TRUE(other.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(320, 10, 390, 30),
                                   CWnd::FromHandle(stage), 9));
    }
    ~Editing()
    {
        // The pointer is cleared before the editor is destroyed, so the item is not left with a
        // window that no longer exists. All this runs before the base struct destroys the grid.
        item->SetEditor(nullptr);
        editor.DestroyWindow();
        other.DestroyWindow();
    }
    void Notify(WORD code, WORD id)
    {
        // WM_COMMAND carries the control id in the low word and the notification code in the high
        // word, the reverse of this function's parameter order, with the sending window in the
        // last parameter.
        grid.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(editor.GetSafeHwnd()));
        PumpUntilIdle();
    }
};

}  // namespace

TEST(GridEditing, FocusLeavingAnEditorEndsTheEditWithSaving)
{
    const struct {
        const char* what;
        WORD code, id;
        BOOL outside, ends;
    } cases[] = {
        {"an edit, focus to another control", EN_KILLFOCUS, 1, TRUE, TRUE},
        {"an edit, focus to the grid itself", EN_KILLFOCUS, 1, FALSE, FALSE},
        {"a combo box, focus to another control", CBN_KILLFOCUS, 32766, TRUE, TRUE},
        {"a date-time control, focus to another control", BN_KILLFOCUS, 1, TRUE, TRUE},
        {"a date-time control, focus to the grid", BN_KILLFOCUS, 1, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        const BOOL edit = c.code == EN_KILLFOCUS;
        // A real edit control reports its loss of focus by itself. The static control sends no
        // such notification, so for the other codes the test sends it by hand once the focus has
        // moved.
        Editing e(edit ? "EDIT" : "STATIC");
        e.editor.SetFocus();
        // Drops anything recorded while the editor was set up and given the focus, since exactly
        // one end, or none, is expected from the move that follows.
        e.Reset();
        (c.outside ? e.other : static_cast<CWnd&>(e.grid)).SetFocus();
        PumpUntilIdle();
        if (!edit) e.Notify(c.code, c.id);
        ASSERT_EQ(e.grid.ends.size(), c.ends ? 1u : 0u) << c.what;
        if (c.ends) {
            EXPECT_TRUE(e.grid.ends[0].store) << c.what;
            EXPECT_EQ(e.grid.ends[0].reason, 0x10004u) << c.what;
        }
    }
}

TEST(GridEditing, ARefusedValueTakesTheFocusBackAndTheListClosingFocusesTheEditor)
{
    Editing e;
    // With this the recorder answers FALSE to the end of the edit, as the grid would for a value
    // it cannot take.
    e.grid.acceptEnd = FALSE;
    e.editor.SetFocus();
    e.other.SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), e.editor.GetSafeHwnd()) << "back to the editor";
    // Collapses the selection to a caret after the first character, so that the full selection
    // found later can be put down to the list closing. The text is 512, three characters, hence 0
    // to 3.
    e.editor.SendMessage(EM_SETSEL, 1, 1);
    e.Notify(CBN_CLOSEUP, 32766);
    EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), e.editor.GetSafeHwnd());
    DWORD start = 0, end = 0;
    e.editor.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u) << "its whole text selected";
}

TEST(GridEditing, TheEditorsColours)
{
    const COLORREF back = RGB(250, 240, 200), text = RGB(20, 30, 40);
    Editing e;
    // The grid answers with a brush and also sets the colours on the device context it is given.
    // The same context is kept through the test so those colours can be read back from it.
    HDC dc = ::GetDC(e.editor.GetSafeHwnd());
    auto ask = [&] {
        return reinterpret_cast<HBRUSH>(
            e.grid.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(e.editor.GetSafeHwnd())));
    };
    // Without colours of the grid: an editable number takes the defaults, a read-only one the window's.
    const HBRUSH plain = ask();
    EXPECT_NE(plain, static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
    // Making the item read-only changes the answer from the default brush to the window brush. The
    // item stays read-only below, where the grid's own colours take precedence over that.
    e.grid.GetCurSelItem()->AllowEdit(FALSE);
    EXPECT_EQ(ask(), static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
    EXPECT_EQ(::GetBkColor(dc), ::GetSysColor(COLOR_WINDOW));
    // With the grid's background and text colours.
    e.grid.m_ColorData.backgroundColor = back;
    e.grid.m_ColorData.textColor = text;
    // The brushes are made from the colour data by this call; changing the data alone would leave
    // the old brushes in place.
    e.grid.UpdateColors();
    EXPECT_EQ(ask(), static_cast<HBRUSH>(e.grid.m_brBackground.GetSafeHandle()));
    EXPECT_EQ(::GetBkColor(dc), back);
    EXPECT_EQ(::GetTextColor(dc), text);
    // A group row answers with the group brush once the group part has a fill.
    CKTGridRow* group = e.grid.CreateGroupRow("g");
    e.grid.AppendRow(group, FALSE);
    // A group row without a fill of its own falls back to the grid's background brush. The same
    // question is asked again once the group colours have a fill.
    EXPECT_EQ(group->OnCtlColor(CDC::FromHandle(dc)), static_cast<HBRUSH>(e.grid.m_brBackground.GetSafeHandle()));
    e.grid.m_ColorData.groupColors.fillColor = RGB(90, 90, 200);
    e.grid.UpdateColors();
    EXPECT_EQ(group->OnCtlColor(CDC::FromHandle(dc)), static_cast<HBRUSH>(e.grid.m_brGroup.GetSafeHandle()));
    EXPECT_EQ(::GetBkColor(dc), RGB(90, 90, 200));
    ::ReleaseDC(e.editor.GetSafeHwnd(), dc);
}

TEST(GridCompactScrollBar, TheGridFillsTheBackgroundAndPicksTheThumbColour)
{
    const struct {
        const char* what;
        COLORREF line, text;
        // The colour expected in clrColor after the call. Against the white background the line
        // colour is tried first, then the text colour, and kNoColor is left when both are too
        // close to it.
        COLORREF thumb;
    } cases[] = {
        {"the line colour stands out", RGB(0, 0, 160), RGB(200, 0, 0), RGB(0, 0, 160)},
        {"the line colour is too close: the text colour", RGB(250, 250, 250), RGB(200, 0, 0), RGB(200, 0, 0)},
        {"neither stands out", RGB(250, 250, 250), RGB(255, 255, 250), CKTGridColorData::kNoColor},
    };
    for (const auto& c : cases) {
        Framed f;
        f.grid.m_ColorData.backgroundColor = RGB(255, 255, 255);
        f.grid.m_ColorData.horzLineColor = c.line;
        f.grid.m_ColorData.textColor = c.text;
        f.grid.UpdateColors();
        CRect bar;
        f.grid.m_wndScrollVert.GetClientRect(bar);
        // The sizes are kept at 1 or more so the canvas can be made even when the scroll bar has
        // no area. The green start colour shows up any pixel that was not filled.
        PixelCanvas canvas(std::max(bar.Width(), 1), -std::max(bar.Height(), 1), 0xFF00FF00u);
        DAVI_SCROLLBAR_DRAW_INFO info{CDC::FromHandle(canvas.dc()), &f.grid.m_wndScrollVert,
                                      DAVI_SCROLLBAR_DRAW_INFO::kTrack, bar, 1, 0, 0, 0, 0};
        info.bCompact = 1;
        // The drawing data goes in by address and the grid writes the thumb colour back into it,
        // so info is read again after the call.
        EXPECT_EQ(f.grid.SendMessage(VIVI_ON_ERASE_COMPACT_SCROLLBAR, 2, reinterpret_cast<LPARAM>(&info)), TRUE);
        EXPECT_EQ(info.clrColor, c.thumb) << c.what;
        EXPECT_EQ(canvas.count(0x00FF00u), 0) << "the whole bar is filled";
    }
}

TEST(GridScroll, TheEdgeScrollDuringDragSelectionIsTheTrackingsOwn)
{
    Framed f;
    f.grid.m_bSelecting = TRUE;
    const int before = f.grid.m_nVertScrollOffset;
    f.grid.ScrollNearEdges(CPoint(100, f.grid.m_rectList.bottom - 2));
    // A point 2 pixels from the lower edge is near enough to scroll, but while m_bAutoScrolling is
    // off the selection does not move the rows.
    EXPECT_EQ(f.grid.m_nVertScrollOffset, before) << "dropped: the tracking asked for no scroll";
    f.grid.m_bAutoScrolling = TRUE;
    f.grid.ScrollNearEdges(CPoint(100, f.grid.m_rectList.bottom - 2));
    // One call near the edge moves the content by one row, 20 pixels.
    EXPECT_EQ(f.grid.m_nVertScrollOffset, before + 20);
    f.grid.ScrollNearEdges(CPoint(100, f.grid.m_rectList.CenterPoint().y));
    EXPECT_EQ(f.grid.m_nVertScrollOffset, before + 20) << "away from the edges";
    f.grid.m_bSelecting = f.grid.m_bAutoScrolling = FALSE;
    f.grid.ScrollNearEdges(CPoint(100, f.grid.m_rectList.bottom - 2));
    EXPECT_EQ(f.grid.m_nVertScrollOffset, before + 20) << "only during a drag selection";
}

TEST(GridCursors, TheHeaderDragCursorsAreLoadedWithTheFirstGrid)
{
    // A grid has to exist before the table below is filled, because the cursors are loaded along
    // with it.
    Framed f;
    const struct {
        const char* what;
        HCURSOR cursor;
        POINT hotspot;
    } cases[] = {
        {"a column about to be removed", CKTGridCtrl::GetRemoveColumnCursor(), {1, 1}},
        {"no drop", CKTGridCtrl::GetNoDropCursor(), {16, 16}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.cursor, nullptr) << c.what;
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(reinterpret_cast<HICON>(c.cursor), &info)) << c.what;
        EXPECT_FALSE(info.fIcon) << c.what;
        EXPECT_EQ(CPoint(int(info.xHotspot), int(info.yHotspot)), CPoint(c.hotspot)) << c.what;
        // GetIconInfo hands out copies of the cursor's bitmaps that belong to the caller, so they
        // are deleted here. A monochrome cursor has no colour bitmap, hence the null check.
        if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    }
    EXPECT_NE(CKTGridCtrl::GetRemoveColumnCursor(), CKTGridCtrl::GetNoDropCursor());
}
