// The toolkit's themed controls on the headless desktop: one layout pass
// of a host with 200 anchored children, painting a page of 200 themed
// statics and edits in the look's mode into a memory DC, repainting a
// wrapped list box's toolkit-drawn bars, and the scroll-bar engine's hit
// tests and thumb drags; painting the visible page of a 100,000-entry
// owner-drawn list with captions and images; 1,000 type-ahead keys in a
// 10,000-entry drop-down list; painting a themed slider with 100 ticks and a
// selection; painting a themed tab control with 50 tabs; building the
// colour hexagon's cells and the spectrum of a 300 x 300 colour picker;
// filling a font combo from the system's fonts; typing 100,000 characters
// into a masked edit; laying out and painting a print preview of 100 pages
// at 10 %; laying out and painting a breadcrumb's 100-level path with
// 10,000 sub-items under the root; a shell breadcrumb finding the item of
// a folder 30 levels below a scratch desktop.
#include <benchmark/benchmark.h>

#include <afx.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/afxwin/CListBox.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CView.h"
#include "platform/print/Printer.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/controls/KTColorPickerCtrl.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTFontComboBox.h"
#include "toolkit/controls/KTMaskEdit.h"
#include "toolkit/controls/KTPrintPreviewCtrl.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/controls/shell/KTShellBreadcrumb.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The grid is 10 columns by 20 rows. With the 78 by 28 pitch and 70 by 22 cells used below, the
// last column ends at 9 * 78 + 70 = 772 and the last row at 19 * 28 + 22 = 554, so the children
// fit an 800 x 600 parent without overlapping.
constexpr int kChildren = 200;
constexpr int kColumns = 10;

void BM_LayoutAnchoredChildren(benchmark::State& state)
{
    KTStartToolkitWindows();
    // The desktop is declared ahead of the windows, so C++ destroys it after them; keep that order
    // when adding locals.
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
    std::vector<std::unique_ptr<CWnd>> children;
    CKTStaticLayout layout;
    layout.Create(&host);
    layout.BeginAddingItems();
    for (int i = 0; i < kChildren; ++i) {
        children.push_back(std::make_unique<CWnd>());
        const CRect rect(CPoint((i % kColumns) * 78, (i / kColumns) * 28), CSize(70, 22));
        children.back()->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rect, &host, UINT(100 + i));
        // The two arguments taken modulo 4 run through all 16 pairs within each 16 children, so
        // the layout pass meets a mix of anchor kinds rather than one. The next two grow with the
        // column (0 to 90) and the row (0 to 95).
        layout.AddAnchor(children.back()->GetSafeHwnd(), i % 4, (i / 4) % 4, 10 * (i % kColumns), 5 * (i / kColumns),
                         50, 50);
    }
    int width = 800;
    for (auto _ : state) {
        // Alternating the width makes each pass a real size change; setting the same size again
        // would leave the layout nothing to move. The first pass goes from 800 to 1000, the second
        // back to 800. The resize itself is part of the timed work.
        width = width == 800 ? 1000 : 800;
        host.SetWindowPos(nullptr, 0, 0, width, 700, SWP_NOMOVE | SWP_NOZORDER);
        layout.AdjustLayout();
    }
    // The host takes its child windows down with it while their CWnd objects are still alive in
    // the vector, so the objects are freed after their windows are gone.
    host.DestroyWindow();
}
BENCHMARK(BM_LayoutAnchoredChildren)->Unit(benchmark::kMillisecond);

void BM_PaintStaticsAndEdits(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CWnd page;
    // A window class accepts a system colour in place of a brush when the colour index plus one is
    // cast to HBRUSH, which is why 1 is added.
    page.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "page", WS_POPUP | WS_VISIBLE,
                  CRect(0, 0, 800, 600), nullptr, 0);
    std::vector<std::unique_ptr<CWnd>> controls;
    for (int i = 0; i < kChildren; ++i) {
        const CRect rect(CPoint((i % kColumns) * 78, (i / kColumns) * 28), CSize(70, 22));
        // Even indexes become 100 statics and odd ones 100 edits. Of the edits, those with i % 4
        // == 1 (1, 5, 9 and so on) get a browse button, 50 in all, so both the plain and the
        // button form of the non-client area are painted.
        if (i % 2 == 0) {
            auto label = std::make_unique<CKTStatic>();
            label->Create("Multicast Port:", WS_CHILD | WS_VISIBLE | SS_LEFT, rect, &page, UINT(100 + i));
            controls.push_back(std::move(label));
        } else {
            auto edit = std::make_unique<CKTEdit>();
            edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "239.1.1.1", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, &page,
                           UINT(100 + i));
            if (i % 4 == 1) edit->EnableBrowseButton();
            controls.push_back(std::move(edit));
        }
        // The mode is switched on once during setup, so the timed loop measures painting in that
        // mode and not the switch.
        controls.back()->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    }
    CClientDC screen(&page);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // The bitmap is made compatible with the page's DC, not the memory DC: a fresh memory DC holds
    // a 1 x 1 monochrome bitmap, and a bitmap compatible with that would be monochrome too. One 80
    // x 30 surface serves all the controls, since each is 70 x 22 and prints at the origin over
    // the one before.
    bitmap.CreateCompatibleBitmap(&screen, 80, 30);
    CBitmap* old = memory.SelectObject(&bitmap);
    for (auto _ : state) {
        for (auto& control : controls) {
            control->SendMessage(WM_PRINT, WPARAM(memory.GetSafeHdc()), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
        }
    }
    // GDI does not delete a bitmap that is still selected into a DC, and the bitmap is destroyed
    // before the DC because it is declared later. Putting the old one back first lets the deletion
    // succeed.
    memory.SelectObject(old);
    page.DestroyWindow();
}
BENCHMARK(BM_PaintStaticsAndEdits)->Unit(benchmark::kMillisecond);

// A look that draws scroll bars, so the toolkit's bars take the system's place.
class ScrollBarLook : public CKTVisualManager {
public:
    BOOL IsOwnerDrawnScrollBar() override { return TRUE; }
};

// 1,000 repaints of both toolkit-drawn bars (and the size box) of a wrapped list box.
void BM_RepaintWrappedListBoxBars(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    // The current look is dropped before the new one is made, and both steps come before the page
    // and the list exist, so the controls are created under the look that draws scroll bars. The
    // matching call at the end keeps this look from carrying over into the benchmarks that run
    // later.
    CKTVisualManager::DestroyCurrent();
    new ScrollBarLook;
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0);
    TKTInternalScrollBarWrapperWnd<CListBox> list;
    list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, CRect(10, 10, 210, 210), &page,
                1);
    // 200 lines are far more than a box 200 pixels high can show, and the extent of 600 is wider
    // than the box, so both bars have something to scroll.
    for (int item = 0; item < 200; ++item) list.AddString("Transport stream 239.1.1.1:1234");
    list.SetHorizontalExtent(600);
    for (auto _ : state) {
        // One timed pass covers 1,000 repaints, so a reported time of 1 ms means 1 microsecond per
        // repaint.
        for (int repaint = 0; repaint < 1000; ++repaint)
            list.RedrawScrollBars(nullptr, CKTInternalScrollBarWrapper::kAllBars);
    }
    page.DestroyWindow();
    CKTVisualManager::DestroyCurrent();
}
BENCHMARK(BM_RepaintWrappedListBoxBars)->Unit(benchmark::kMillisecond);

// The engine's hit tests along a bar, and a thumb drag of 10,000 moves.
void BM_ScrollBarHitTestsAndThumbDrag(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CKTVisualManager::DestroyCurrent();
    new ScrollBarLook;
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 700), nullptr, 0);
    CKTScrollBar bar;
    bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 610), &page, 1);
    // The fields after the mask are minimum 0, maximum 9999, page 100, position 0 and track
    // position 0. With a page of 100 the highest position a scroll bar can reach is 9999 - 100 + 1
    // = 9900.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 9999, 100, 0, 0};
    bar.SetScrollInfo(&info, FALSE);
    for (auto _ : state) {
        int parts = 0;
        // These points include the bar's offset of 10 within the page, running from (18, 10) to
        // (18, 609), one for each pixel of its length. The mouse messages below use the bar's own
        // client coordinates instead, where the same column is x = 8. Summing the results and
        // handing over the sum keeps the calls from being optimised away.
        for (int y = 0; y < 600; ++y) parts += bar.HitTest(CPoint(18, 10 + y));
        benchmark::DoNotOptimize(parts);
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(8, 20));
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 20));
        // The pointer sweeps from y = 20 to 599 and then jumps back to 20, so the drag includes
        // long backward leaps as well as single-pixel steps. 10,000 moves make 17 full sweeps of
        // 580 and a last one of 140 that stops at y = 159.
        for (int move = 0; move < 10000; ++move)
            bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 20 + move % 580));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 20));
    }
    page.DestroyWindow();
    CKTVisualManager::DestroyCurrent();
}
BENCHMARK(BM_ScrollBarHitTestsAndThumbDrag)->Unit(benchmark::kMillisecond);

// A list box that paints one page into a DC on demand.
class PagePaintedList : public CKTListBox {
public:
    // Calling the item painting directly with the caller's DC leaves out WM_PAINT and its update
    // region, so each call paints whatever the current top index makes visible.
    void PaintPage(CDC* dc) { PaintItems(dc); }
};

void BM_PaintLargeListPage(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 600), nullptr, 0);
    PagePaintedList list;
    list.m_bVisualManagerStyle = TRUE;
    list.CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                  LBS_NOINTEGRALHEIGHT, CRect(0, 0, 380, 580), &page, 100);
    CBitmap strip;
    {
        // The inner scope releases the page's DC as soon as the strip exists. The strip is 32 x
        // 16, which gives two 16 x 16 images, matching the indexes 0 and 1 handed out below.
        CClientDC screen(&page);
        strip.CreateCompatibleBitmap(&screen, 32, 16);
    }
    list.GetImages().SetImageSize(CSize(16, 16));
    list.GetImages().AddImage(static_cast<HBITMAP>(strip.GetSafeHandle()));
    list.SetImageSize(CSize(16, 16));
    // Redrawing is off while the entries are added, so 100,000 insertions do not each trigger
    // repaint work; it has to be switched on again before the list is used.
    list.SendMessage(WM_SETREDRAW, FALSE);
    for (int i = 0; i < 100000; ++i) {
        if (i % 50 == 0) {
            list.AddCaption("Group");
        } else {
            list.AddString("Transport stream entry");
            // The loop counter doubles as the list index. That holds because the list has no
            // LBS_SORT style, so strings are appended in order, and because a caption takes up an
            // entry like any string. Adding sorting or an extra entry would put images on the
            // wrong lines.
            list.SetItemImage(i, i % 2);
        }
    }
    list.SendMessage(WM_SETREDRAW, TRUE);
    // The view starts halfway down, so a paint that walked from the first entry would show up in
    // the timing. Since 50000 % 50 is 0, the top line is a caption.
    list.SetTopIndex(50000);
    CClientDC screen(&list);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 380, 580);
    CBitmap* old = memory.SelectObject(&bitmap);
    for (auto _ : state) list.PaintPage(&memory);
    memory.SelectObject(old);
    list.DestroyWindow();
    page.DestroyWindow();
}
BENCHMARK(BM_PaintLargeListPage)->Unit(benchmark::kMillisecond);

void BM_TypeAheadInLargeDropDownList(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CKTDropDownList list;
    const char* syllables[] = {"ba", "be", "bi", "ca", "ce", "da", "de", "fa", "ga", "ha"};
    for (int i = 0; i < 10000; ++i) {
        CString text;
        // The first two syllables depend on the last two digits of i, so there are 100 different
        // beginnings with 100 entries each. Entry 98, for example, takes syllables 8 and 9 and
        // reads "gaha service 98".
        text.Format("%s%s service %d", syllables[i % 10], syllables[(i / 10) % 10], i);
        list.AddString(text);
    }
    const char keys[] = "bbcedbgah";
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // The clock step before keys 0, 3, 6 and so on splits the typing into the groups
            // "bbc", "edb" and "gah". They differ in outcome: no entry starts with "bb" or with
            // "e", while "gah" is the beginning of entry 98. The modulo 9 keeps the index off the
            // array's terminating zero.
            if (i % 3 == 0) marlevo::testkit::HeadlessDesktop::AdvanceTime(1100);
            list.TypeAhead(keys[i % 9]);
        }
    }
}
BENCHMARK(BM_TypeAheadInLargeDropDownList)->Unit(benchmark::kMillisecond);

void BM_PaintSliderWithTicksAndSelection(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "page", WS_POPUP | WS_VISIBLE,
                  CRect(0, 0, 800, 200), nullptr, 0);
    CKTSliderCtrl slider;
    slider.CreateEx(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | TBS_BOTH | TBS_AUTOTICKS | TBS_ENABLESELRANGE,
                    CRect(10, 10, 710, 60), &page, 100);
    slider.SetRange(0, 100);
    // The frequency takes effect because of TBS_AUTOTICKS; at 1 there is a tick for each unit of
    // the range, and TBS_BOTH puts them on both sides of the channel.
    slider.SetTicFreq(1);
    slider.SetSelection(20, 70);
    slider.m_bSnapSelectionToTicks = TRUE;
    slider.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    CClientDC screen(&page);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 700, 50);
    CBitmap* old = memory.SelectObject(&bitmap);
    for (auto _ : state) slider.SendMessage(WM_PRINTCLIENT, WPARAM(memory.GetSafeHdc()), PRF_CLIENT);
    memory.SelectObject(old);
    page.DestroyWindow();
}
BENCHMARK(BM_PaintSliderWithTicksAndSelection)->Unit(benchmark::kMillisecond);

void BM_PaintTabControlWith50Tabs(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "page", WS_POPUP | WS_VISIBLE,
                  CRect(0, 0, 900, 400), nullptr, 0);
    CKTTabCtrl tabs;
    tabs.m_bVisualManagerStyle = TRUE;
    // TCS_MULTILINE wraps the tabs into rows instead of scrolling them, so all 50 are in view and
    // take part in the paint.
    tabs.Create(WS_CHILD | WS_VISIBLE | TCS_MULTILINE, CRect(0, 0, 880, 380), &page, 100);
    for (int i = 0; i < 50; ++i) {
        CString text;
        text.Format("Service %d", i + 1);
        tabs.InsertItem(i, text);
    }
    CClientDC screen(&page);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 880, 380);
    CBitmap* old = memory.SelectObject(&bitmap);
    for (auto _ : state) tabs.SendMessage(WM_PRINTCLIENT, WPARAM(memory.GetSafeHdc()), PRF_CLIENT);
    memory.SelectObject(old);
    page.DestroyWindow();
}
BENCHMARK(BM_PaintTabControlWith50Tabs)->Unit(benchmark::kMillisecond);

void BM_BuildHexagonAndSpectrum(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "page", WS_POPUP | WS_VISIBLE,
                  CRect(0, 0, 700, 400), nullptr, 0);
    CKTColorPickerCtrl hexagon;
    hexagon.SetType(CKTColorPickerCtrl::kColorHexagon);
    hexagon.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 300, 300), &page, 100);
    CKTColorPickerCtrl spectrum;
    spectrum.SetType(CKTColorPickerCtrl::kSpectrum);
    spectrum.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(310, 0, 610, 300), &page, 101);
    CClientDC screen(&page);
    // The size message is what makes each pass compute the spectrum anew; without it, passes after
    // the first could find the picture already built. The hexagon is rebuilt by a direct call and
    // needs no such reset.
    for (auto _ : state) {
        hexagon.BuildCells();
        spectrum.SendMessage(WM_SIZE);  // drops the picture
        spectrum.BuildSpectrum(&screen);
        benchmark::DoNotOptimize(hexagon.GetCellCount());
    }
    page.DestroyWindow();
}
BENCHMARK(BM_BuildHexagonAndSpectrum)->Unit(benchmark::kMillisecond);

void BM_FillFontComboFromSystemFonts(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
    CKTFontComboBox combo;
    combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(0, 0, 200, 200),
                 &page, 100);
    for (auto _ : state) {
        // Filling is repeated on the same combo box, so passes after the first start from a
        // control that has been filled before.
        combo.FillFonts();
        benchmark::DoNotOptimize(combo.GetCount());
    }
    page.DestroyWindow();
}
BENCHMARK(BM_FillFontComboFromSystemFonts)->Unit(benchmark::kMillisecond);

void BM_TypeIntoMaskedEdit(benchmark::State& state)
{
    constexpr int kCharacters = 100000;
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0);
    CKTMaskEdit edit;
    // Mask and template are both 14 characters long and are read position by position: each D
    // lines up with an underscore, and each blank in the mask with a fixed character of the
    // template. The ten D positions are 1 to 3, 6 to 8 and 10 to 13. Changing one string means
    // changing the other to match.
    edit.EnableMask(" DDD  DDD DDDD", "(___) ___-____", '_');
    edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 200, 24), &page, 100);
    for (auto _ : state) {
        for (int i = 0; i < kCharacters; ++i) {
            // Position 1 is the first digit slot, just after the bracket. Ten keys, 0 to 9, match
            // the ten slots and give "(012) 345-6789"; then the caret goes back, as further digits
            // would have no slot left. Each pass therefore fills the number 10,000 times.
            if (i % 10 == 0) edit.SetSel(1, 1);
            edit.SendMessage(WM_CHAR, WPARAM('0' + i % 10), 0);
        }
        benchmark::DoNotOptimize(edit.GetStoredText().GetLength());
    }
    page.DestroyWindow();
}
BENCHMARK(BM_TypeIntoMaskedEdit)->Unit(benchmark::kMillisecond);

// A document of 100 pages, each with its number in squares.
class HundredPages : public CView {
public:
    static constexpr UINT kPages = 100;
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(kPages);
        // No print dialog runs here, so the printer DC has to be supplied by hand. The null test
        // keeps a second preparation with the same dialog data from replacing a DC that is already
        // there.
        if (info->m_pPD->m_pd.hDC == nullptr)
            info->m_pPD->m_pd.hDC = ::CreateDCA(nullptr, MARLEVO_PRINTER_NAME, nullptr, nullptr);
        return TRUE;
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        // The count is the last digit of the page number plus one: page 1 gets two squares, page 9
        // ten, and pages 10 and 100 one. The tenth square ends at x = 150 + 900 + 80 = 1130.
        for (UINT i = 0; i < info->m_nCurPage % 10 + 1; ++i) dc->FillSolidRect(150 + int(i) * 100, 400, 80, 80, 0);
    }
    // CView declares OnDraw pure virtual, so an override must exist for the class to be
    // instantiated; the page content comes from OnPrint.
    void OnDraw(CDC*) override {}
    // CView's own version deletes the object when its window goes away. This view is a local
    // variable, so the empty override is needed to prevent a delete of stack memory.
    void PostNcDestroy() override {}
};

void BM_PrintPreviewOfAHundredPagesAtTenPercent(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 1000), nullptr, 0);
    HundredPages view;
    view.CWnd::CreateEx(0, AfxRegisterWndClass(0), "document", WS_CHILD, CRect(0, 0, 10, 10), &page, 1);
    CKTPrintPreviewCtrl preview;
    preview.Create(WS_VISIBLE, CRect(0, 0, 1200, 1000), &page, 100);
    preview.SetPrintView(&view);
    for (auto _ : state) {
        preview.SetZoom(10, FALSE);
        preview.RecalcLayout();
        // RDW_UPDATENOW paints before the call returns. With invalidation alone the paint would
        // wait for a message loop, which this function does not run, and the timing would cover
        // layout without drawing.
        preview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // The preview goes first because it was given a pointer to the view, and the view goes before
    // the page that is its parent.
    preview.DestroyWindow();
    view.DestroyWindow();
    page.DestroyWindow();
}
BENCHMARK(BM_PrintPreviewOfAHundredPagesAtTenPercent)->Unit(benchmark::kMillisecond);

void BM_BreadcrumbDeepPathLayoutAndPaint(benchmark::State& state)
{
    constexpr int kDepth = 100, kRootSubItems = 10000;
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 100), nullptr, 0);
    CKTBreadcrumb crumb;
    crumb.Create(CRect(0, 0, 700, 24), &host, 1);
    auto insert = [&crumb](HBREADCRUMBITEM parent, const CString& text) {
        BREADCRUMBITEMINFO info{};
        info.hParent = parent;
        info.pszText = const_cast<LPSTR>(text.GetString());
        info.iImage = -1;
        return HBREADCRUMBITEM(crumb.SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)));
    };
    const HBREADCRUMBITEM root = crumb.GetRootItem();
    CString text;
    for (int i = 0; i < kRootSubItems; ++i) {
        text.Format("Sub-item %d", i);
        insert(root, text);
    }
    // The path hangs from the root's sub-item at index 0, and each insertion returns the parent
    // for the next one. After "Level 0" to "Level 99" the item lies 101 levels below the root. The
    // 102 items on the path share 700 pixels, less than 7 each, so the layout has to cope with far
    // more than fits.
    HBREADCRUMBITEM item = crumb.GetSubItem(root, 0);
    for (int i = 0; i < kDepth; ++i) {
        text.Format("Level %d", i);
        item = insert(item, text);
    }
    crumb.SelectItem(item);
    CClientDC screen(&crumb);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 700, 24);
    memory.SelectObject(&bitmap);
    for (auto _ : state) {
        crumb.SendMessage(WM_SIZE);  // the next print lays out again
        crumb.SendMessage(WM_PRINTCLIENT, WPARAM(memory.GetSafeHdc()), PRF_CLIENT);
    }
    crumb.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_BreadcrumbDeepPathLayoutAndPaint)->Unit(benchmark::kMillisecond);

void BM_ShellBreadcrumbFindsAThirtyLevelFolder(benchmark::State& state)
{
    namespace fs = std::filesystem;
    constexpr int kDepth = 30;
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    // mkdtemp writes the generated name over the trailing X characters, so this must be a writable
    // array and not a pointer to a literal. Leaving early on failure is fine at this point, as
    // HOME has not been changed yet.
    char pattern[] = "/tmp/marlevo-bench-crumb-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string root = pattern;
    const char* home = std::getenv("HOME");
    // The value is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable. Later the pointer is just compared with null, to tell an unset HOME from an
    // empty one.
    const std::string savedHome = home != nullptr ? home : "";
    // HOME must point at the scratch folder before the shell helper is set up, so that the desktop
    // folder is the scratch one and the deep folder lies beneath it.
    setenv("HOME", root.c_str(), 1);
    std::string deepest = root + "/Desktop";
    // The levels add 10 * 3 + 20 * 4 = 110 characters to the 39 of the scratch root and
    // "/Desktop", 149 in total against a MAX_PATH of 260. A larger kDepth has to respect that
    // limit.
    for (int i = 0; i < kDepth; ++i) deepest += "/d" + std::to_string(i);  // within MAX_PATH
    fs::create_directories(deepest);
    {
        // The block ends the lives of the workspace, host and breadcrumb before HOME is restored
        // and the folders are deleted. The helper must be initialised before the global pointer to
        // it is used on the next lines.
        CKTWorkspace workspace;
        workspace.InitShellItemHelper();
        g_pShellItemHelper->LoadShellFunctions();
        CWnd host;
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 100), nullptr, 0);
        CKTShellBreadcrumb crumb;
        LPITEMIDLIST list = nullptr;
        // Without the window or the list every lookup would answer at once.
        if (!crumb.Create(CRect(0, 0, 700, 24), &host, 1)) state.SkipWithError("no breadcrumb window");
        else if (FAILED(g_pShellItemHelper->ItemFromPath(deepest.c_str(), list)) || list == nullptr)
            state.SkipWithError("no item-id list of the deepest folder");
        else if (crumb.FindItemByIdList(list) == nullptr)
            state.SkipWithError("the deepest folder is not found");
        // After SkipWithError this loop runs zero times, so a missing window or list is not used
        // here. That is why the checks above record an error instead of returning: control still
        // reaches the clean-up, which restores HOME and removes the scratch folder.
        for (auto _ : state) benchmark::DoNotOptimize(crumb.FindItemByIdList(list));
        g_pShellItemHelper->FreeItem(list);
        crumb.DestroyWindow();
        host.DestroyWindow();
    }
    if (home != nullptr) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    fs::remove_all(root);
}
BENCHMARK(BM_ShellBreadcrumbFindsAThirtyLevelFolder)->Unit(benchmark::kMicrosecond);

}  // namespace
