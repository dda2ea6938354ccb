// Drawing toolbar images and buttons into memory: one pass of 1,000 images
// in each state, the painting of a row of buttons, the layout and paint of
// a 200-button toolbar on the headless desktop, one idle command-UI pass
// over 20 bars of 50 buttons, the measuring and layout of a popup menu
// of 1,000 items, and the building and placing of a popup of 200 items
// that runs its owner's command-update handlers, and the layout and paint
// of a colour bar of 140 colours in 14 columns; and the customisation
// sheet's "All Commands" listing 5,000 commands on its commands page and
// on its keyboard page, over a table with a key for every tenth command.
#include <benchmark/benchmark.h>

#include <afx.h>

#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/controls/customize/KTCustomizePage.h"
#include "toolkit/controls/customize/KTKeyboardPage.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace {

constexpr int kImages = 1000;
constexpr int kImageSize = 16;

// A strip of ten 16 x 16 images, each a coloured square with a transparent border.
void FillList(CKTToolBarImages& list)
{
    list.SetImageSize(CSize(kImageSize, kImageSize));
    HBITMAP strip = CKTDrawManager::CreateDibSection32(CSize(10 * kImageSize, kImageSize), nullptr);
    CKTBitmapBits bits;
    bits.AttachBitmap(strip);
    for (int y = 0; y < kImageSize; ++y)
        for (int x = 0; x < 10 * kImageSize; ++x) {
            const bool inside = x % kImageSize > 1 && x % kImageSize < kImageSize - 2 && y > 1 && y < kImageSize - 2;
            const DWORD pixel = inside ? 0xFF000000u | DWORD(x * 1601) : 0u;
            std::memcpy(bits.Row(y) + x * 4, &pixel, 4);
        }
    list.AddImage(strip);
    DeleteObject(strip);
}

// state: 0 normal, 1 disabled, 2 highlighted, 3 shadow.
void BM_ImagesInOnePass(benchmark::State& state)
{
    KTStartToolkitWindows();
    CKTToolBarImages list;
    FillList(list);
    marlevo::testkit::PixelCanvas canvas(40 * kImageSize, 25 * kImageSize);
    const int kind = int(state.range(0));
    for (auto _ : state) {
        ImageDrawContext context;
        list.BeginDraw(context);
        for (int i = 0; i < kImages; ++i)
            list.DrawAt(canvas.dc(), (i % 40) * kImageSize, (i / 40) * kImageSize, i % 10, kind == 2, kind == 1,
                        FALSE, kind == 3);
        list.EndDraw(context);
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_ImagesInOnePass)->DenseRange(0, 3);

void BM_PaintButtonRow(benchmark::State& state)
{
    KTStartToolkitWindows();
    CKTToolBarImages list;
    FillList(list);
    std::vector<std::unique_ptr<CKTToolbarButton>> buttons;
    for (int i = 0; i < 200; ++i) {
        buttons.push_back(std::make_unique<CKTToolbarButton>(1000 + i, i % 10, "Button", FALSE, TRUE));
        buttons.back()->m_bText = i % 3 == 0;
    }
    marlevo::testkit::PixelCanvas canvas(200 * 60, 24);
    CDC dc;
    dc.Attach(canvas.dc());
    CGdiObject* font = dc.SelectObject(&KTGetGlobalData().fontRegular);
    for (auto _ : state) {
        ImageDrawContext context;
        list.BeginDraw(context);
        int x = 0;
        for (auto& button : buttons) {
            const CSize size = button->CalcSize(&dc, CSize(23, 22), TRUE);
            button->Paint(&dc, CRect(CPoint(x, 0), size), &list, TRUE, FALSE, x % 7 == 0);
            x += size.cx;
        }
        list.EndDraw(context);
    }
    dc.SelectObject(font);
    dc.Detach();
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PaintButtonRow);

void BM_LayoutAndPaintToolbar(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    auto* frame = new CFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700));
    CKTToolBar bar;
    bar.CreateToolBar(frame);
    FillList(CKTToolBar::SharedImages(CKTToolBar::kNormal));
    CKTToolBar::SetSizes(CSize(23, 22), CSize(kImageSize, kImageSize));
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 9) {
            bar.InsertSeparatorAt(-1);
            continue;
        }
        CKTToolbarButton button(2000 + i, i % 10, "Button", FALSE, TRUE);
        bar.InsertButtonCopy(button);
    }
    bar.MoveWindow(0, 0, 900, 200);
    marlevo::testkit::PixelCanvas canvas(900, 200);
    CDC dc;
    dc.Attach(canvas.dc());
    for (auto _ : state) {
        bar.SizeToLength(900, FALSE);
        bar.LayoutButtons();
        bar.DoPaint(&dc);
    }
    dc.Detach();
    bar.DestroyWindow();
    frame->DestroyWindow();
    CKTToolBar::CleanUpGlobals();
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LayoutAndPaintToolbar);

// A frame whose handlers enable every third command and check every fifth.
class CIdleFrame : public CFrameWnd {
public:
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        if (code == int(CN_UPDATE_COMMAND_UI) && extra != nullptr && id % 3 == 0) {
            auto* ui = static_cast<CCmdUI*>(extra);
            ui->Enable(TRUE);
            if (id % 5 == 0) ui->SetCheck(1);
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(id, code, extra, info);
    }
};

void BM_IdleCommandUpdate(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    auto* frame = new CIdleFrame;  // deletes itself with its window
    frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 700));
    std::vector<std::unique_ptr<CKTToolBar>> bars;
    for (int b = 0; b < 20; ++b) {
        auto bar = std::make_unique<CKTToolBar>();
        bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800 + UINT(b));
        for (int i = 0; i < 50; ++i) {
            CKTToolbarButton button(3000 + UINT(b * 50 + i), -1, "Go", FALSE, TRUE);
            bar->InsertButtonCopy(button);
        }
        bars.push_back(std::move(bar));
    }
    for (auto _ : state) {
        for (auto& bar : bars) bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    }
    for (auto& bar : bars) bar->DestroyWindow();
    frame->DestroyWindow();
    state.SetItemsProcessed(state.iterations() * 20 * 50);
}
BENCHMARK(BM_IdleCommandUpdate);

void BM_MeasureAndLayoutPopupMenu(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    auto* frame = new CFrameWnd;
    frame->Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400));
    CKTPopupMenuBar bar;
    bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE, 1);
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < kImages; ++i) {
        const CString text = i % 50 == 49 ? CString() : CString("Command ") + CString(std::to_string(i).c_str()) + "\tCtrl+K";
        if (text.IsEmpty())
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuA(menu, MF_STRING | (i % 200 == 199 ? MF_MENUBREAK : 0), 1000 + i, text);
    }
    bar.ImportFromMenu(menu);
    ::DestroyMenu(menu);
    for (auto _ : state) {
        const CSize size = bar.CalcSize();
        bar.MoveWindow(0, 0, size.cx, size.cy);
        bar.LayoutButtons();
        benchmark::DoNotOptimize(size);
    }
    bar.DestroyWindow();
    frame->DestroyWindow();
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_MeasureAndLayoutPopupMenu);

// A popup of 200 items opened near the bottom of the screen (so it is placed
// above its point) for a frame whose handlers answer every third command:
// creation, command update, layout and placement, then destruction.
void BM_BuildAndPlacePopupWithCommandUpdate(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    KTMenuOptions::MenuShadows() = FALSE;
    auto* frame = new CIdleFrame;  // deletes itself with its window
    frame->Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400));
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < 200; ++i)
        ::AppendMenuA(menu, MF_STRING, 4000 + i, (CString("Command ") + CString(std::to_string(i).c_str())).GetString());
    for (auto _ : state) {
        auto* popup = new CKTPopupMenu;  // deletes itself with its window
        popup->KeepMenuHandle();
        if (popup->CreatePopup(frame, 300, 760, menu))
            popup->DestroyWindow();
        else
            delete popup;
    }
    ::DestroyMenu(menu);
    frame->DestroyWindow();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
    KTMenuOptions::MenuShadows() = TRUE;
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_BuildAndPlacePopupWithCommandUpdate)->Iterations(1000);

}  // namespace

// The size, layout and paint of a colour bar of 140 colours in 14 columns
// with its automatic and other-colours buttons.
void BM_LayoutAndPaintColorBar(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    auto* frame = new CFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Colours", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 500));
    CArray<COLORREF, COLORREF> colors;
    for (int i = 0; i < 140; ++i) colors.Add(RGB(i * 7 % 256, i * 13 % 256, i * 29 % 256));
    CList<COLORREF, COLORREF> none;
    CKTColorBar bar(colors, colors[70], "Automatic", "Other...", nullptr, none, 14, -1, -1, RGB(0, 0, 0), 100,
                    nullptr);
    bar.Create(frame, WS_CHILD | WS_VISIBLE, 1);
    const CSize size = bar.CalcColorBarSize(TRUE);
    bar.MoveWindow(0, 0, size.cx, size.cy);
    marlevo::testkit::PixelCanvas canvas(size.cx, size.cy);
    CDC dc;
    dc.Attach(canvas.dc());
    for (auto _ : state) {
        benchmark::DoNotOptimize(bar.CalcColorBarSize(TRUE));
        bar.LayoutButtons();
        bar.DoPaint(&dc);
    }
    dc.Detach();
    bar.DestroyWindow();
    frame->DestroyWindow();
    state.SetItemsProcessed(state.iterations() * 140);
}
BENCHMARK(BM_LayoutAndPaintColorBar);

// 5,000 commands in one category, their texts arriving in no order.
void AddManyCommands(CKTToolbarCustomize& sheet)
{
    for (int i = 0; i < 5000; ++i) {
        CString text;
        text.Format("Command %05d", (i * 7919) % 5000);
        CKTToolbarButton button(UINT(40000 + i), -1, text);
        sheet.AddButton("Many", button);
    }
}

// The commands page fills "All Commands" by ordered insertion: 5,000
// commands whose texts arrive in no order.
void BM_AllCommandsFill(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    auto* frame = new CFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Commands", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400));
    auto* sheet = new CKTToolbarCustomize(frame, FALSE);  // deletes itself with its window
    AddManyCommands(*sheet);
    sheet->Create();
    CKTCustomizePage* page = sheet->CustomizePage();
    const int all = page->CategoriesList().FindStringExact(-1, sheet->AllCommandsName());
    for (auto _ : state) {
        page->CategoriesList().SetCurSel(all);
        page->HandleCategoryChange();
        benchmark::DoNotOptimize(page->CommandsList().GetCount());
    }
    sheet->DestroyWindow();
    frame->DestroyWindow();
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_AllCommandsFill)->Unit(benchmark::kMillisecond);

// The keyboard page's change to "All Commands": 5,000 commands listed with
// their widths measured, and the keys of the first one found in a table of
// 500 entries.
void BM_KeyboardAllCommandsChange(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    CKTKeyboardManager manager;
    auto* frame = new CFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Keys", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400));
    std::vector<ACCEL> keys;
    for (int i = 0; i < 5000; i += 10) keys.push_back({BYTE(FVIRTKEY | FCONTROL), WORD('A' + i % 26), WORD(40000 + i)});
    frame->m_hAccelTable = ::CreateAcceleratorTable(keys.data(), int(keys.size()));
    auto* sheet = new CKTToolbarCustomize(frame, FALSE);  // deletes itself with its window
    AddManyCommands(*sheet);
    sheet->Create();
    CKTKeyboardPage* page = sheet->KeyboardPage();
    sheet->SetActivePage(page);
    const int all = page->CategoryCombo().GetCount() - 1;
    for (auto _ : state) {
        page->CategoryCombo().SetCurSel(all);
        page->HandleCategoryChange();
        benchmark::DoNotOptimize(page->CommandsList().GetCount());
    }
    sheet->DestroyWindow();
    ::DestroyAcceleratorTable(frame->m_hAccelTable);
    frame->m_hAccelTable = nullptr;
    frame->DestroyWindow();
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_KeyboardAllCommandsChange)->Unit(benchmark::kMillisecond);
