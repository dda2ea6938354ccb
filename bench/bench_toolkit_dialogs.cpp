// The toolkit's tooltip on the headless desktop: measuring, placing and
// painting 1,000 tooltips with a label, a description and an image that
// the owner window supplies. The themed button: painting a dialog of 200
// buttons of mixed kinds into a memory DC. The themed dialog: making and
// theming a dialog of 200 controls from a template, one more swap pass
// over it, and its layout following 100 resizes with every child anchored.
// The themed message box: laying out a box whose message is 20,000
// characters with many line feeds (the message widens ten pixels a try).
// The property sheet: making and laying out a sheet of 30 pages in the list
// look with groups, and switching through all its pages without transitions.
#include <benchmark/benchmark.h>

#include <afx.h>
#include <commctrl.h>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include <memory>
#include <string>
#include <vector>

#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTMessageBox.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "platform/dialog/TemplateWriter.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/frames/KTToolkitStartup.h"

namespace {

// Benchmarks drive tooltips, buttons, dialogs, a message box and property sheets through real
// window messages, with no message loop and no user. Every benchmark calls KTStartToolkitWindows
// before it opens its headless desktop, and destroys its windows before that desktop goes out of
// scope. Dialogs and sheet pages are built from templates written in memory; the wrapper classes
// keep only pointers or references to those bytes, so the vectors must outlive them. Some
// benchmarks build the window inside the timed loop and so measure creation and teardown, others
// build it once and measure a repeated operation.
constexpr int kTips = 1000;

// An owner that hands the tip a 32 x 32 image and fills it.
class ImageOwner : public CWnd {
protected:
    // The size travels back through the pointer in the LPARAM, so the sender must pass a live
    // CSize; the result of 1 reports the message as handled.
    LRESULT OnImageSize(WPARAM, LPARAM size)
    {
        *reinterpret_cast<CSize*>(size) = CSize(32, 32);
        return 1;
    }
    // The WPARAM carries the device context and the LPARAM a pointer to the rectangle to fill.
    // CDC::FromHandle gives a temporary wrapper that does not own the handle, so nothing is
    // released here.
    LRESULT OnDrawImage(WPARAM dc, LPARAM rect)
    {
        CDC::FromHandle(reinterpret_cast<HDC>(dc))->FillSolidRect(reinterpret_cast<LPCRECT>(rect), RGB(30, 90, 160));
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ImageOwner, CWnd)
ON_REGISTERED_MESSAGE(VIVI_GET_TOOLTIP_IMAGE_SIZE, OnImageSize)
ON_REGISTERED_MESSAGE(VIVI_ON_DRAW_TOOLTIP_IMAGE, OnDrawImage)
END_MESSAGE_MAP()

// A tip whose label is fixed, as the tooltip class would give it on show.
class LabelledTip : public CKTToolTipCtrl {
public:
    CString GetLabel() override { return "Add Input (Ctrl+I)"; }
};

void BM_MeasureAndPaintTooltips(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    ImageOwner owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(10, 10, 200, 60), nullptr, 0);
    LabelledTip tip;
    tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX);
    CKTToolTipParams params;
    params.drawSeparator = TRUE;
    tip.ApplyParams(&params);
    // These are the notifications a tooltip control raises as it appears and goes away. Built by
    // hand, they let the loop show and hide the tip without a mouse or a hover delay.
    NMHDR show{tip.GetSafeHwnd(), 0, TTN_SHOW};
    NMHDR pop{tip.GetSafeHwnd(), 0, TTN_POP};
    for (auto _ : state) {
        for (int i = 0; i < kTips; ++i) {
            tip.SetDescription("Adds an input of any kind to the list and starts reading it.");
            // Adding WM_REFLECT_BASE turns the notification into the reflected form that MFC hands
            // back to the control itself, so it goes straight to the tip and bypasses the owner.
            tip.SendMessage(WM_REFLECT_BASE + WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&show));
            tip.SendMessage(WM_PAINT);
            tip.SendMessage(WM_REFLECT_BASE + WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&pop));
        }
    }
    state.SetItemsProcessed(state.iterations() * kTips);
    tip.DestroyWindow();
    owner.DestroyWindow();
}
BENCHMARK(BM_MeasureAndPaintTooltips)->Unit(benchmark::kMillisecond);

constexpr int kButtons = 200;

void BM_PaintButtonDialog(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    CWnd dialog;
    dialog.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "dialog", WS_POPUP | WS_VISIBLE,
                    CRect(0, 0, 800, 600), nullptr, 0);
    // The kinds repeat every six buttons. The check value below repeats every three, so a kind
    // always gets the same one: the three-state box gets 0 and the radio button 1.
    const DWORD kinds[] = {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTO3STATE, BS_AUTORADIOBUTTON,
                           BS_COMMANDLINK};
    // Held by pointer because a window object must keep its address while the vector grows.
    std::vector<std::unique_ptr<CKTButton>> buttons;
    for (int i = 0; i < kButtons; ++i) {
        buttons.push_back(std::make_unique<CKTButton>());
        // Eight buttons to a row, 98 pixels apart, rows 23 apart: button 9 sits at (102, 27). The
        // last, 199, starts at (690, 556) and ends at (784, 577), inside the 800 x 600 bitmap.
        const CRect rect(CPoint(4 + (i % 8) * 98, 4 + (i / 8) * 23), CSize(94, 21));
        buttons.back()->Create("&Button", WS_CHILD | WS_VISIBLE | kinds[i % 6], rect, &dialog, UINT(100 + i));
        buttons.back()->SendMessage(BM_SETCHECK, WPARAM(i % 3));
    }
    CClientDC screen(&dialog);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would yield a
    // monochrome one.
    bitmap.CreateCompatibleBitmap(&screen, 800, 600);
    CBitmap* old = memory.SelectObject(&bitmap);
    for (auto _ : state) {
        for (auto& button : buttons) {
            CRect rect;
            button->GetWindowRect(rect);
            dialog.ScreenToClient(rect);
            // A button paints from its own (0, 0), so the origin is moved to its place in the
            // dialog; without this all the buttons would land on top of each other.
            memory.SetViewportOrg(rect.left, rect.top);
            button->SendMessage(WM_PRINTCLIENT, WPARAM(memory.GetSafeHdc()), PRF_CLIENT);
        }
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
    // The bitmap must be out of the DC before it is deleted. The buttons then go while their
    // parent window still exists.
    memory.SelectObject(old);
    buttons.clear();
    dialog.DestroyWindow();
}
BENCHMARK(BM_PaintButtonDialog)->Unit(benchmark::kMillisecond);

constexpr int kDialogControls = 200;

// 200 children of every standard class: buttons, check boxes, statics,
// edits, combo boxes and group boxes, ten to a row.
std::vector<BYTE> DialogOf200Controls()
{
    struct Kind {
        const char* className;
        DWORD style;
    } const kinds[] = {
        {"Button", BS_PUSHBUTTON}, {"Button", BS_AUTOCHECKBOX}, {"Static", SS_LEFT},
        {"Edit", WS_BORDER | ES_AUTOHSCROLL}, {"ComboBox", CBS_DROPDOWNLIST}, {"Button", BS_GROUPBOX},
    };
    marlevo::dialog::TemplateWriter writer(WS_POPUP | WS_CAPTION, 0, RECT{0, 0, 520, 320}, "Bench", 8, "MS Shell Dlg");
    for (int i = 0; i < kDialogControls; ++i) {
        const Kind& kind = kinds[i % 6];
        // Dialog units, in cells 51 wide and 15 high: item 23 is in column 3, row 2, at (157, 34)
        // to (205, 46). Item 199 ends at (511, 301), within the 520 x 320 dialog.
        const RECT units{4 + (i % 10) * 51, 4 + (i / 10) * 15, 4 + (i % 10) * 51 + 48, 4 + (i / 10) * 15 + 12};
        writer.AddItem(kind.className, "Item", DWORD(1000 + i), WS_CHILD | WS_VISIBLE | kind.style, units);
    }
    return writer.Bytes();
}

// Keeps a reference to the template, not a copy, so the caller's vector must stay alive and
// unchanged until Make has run. Make opens the dialog modeless and returns at once.
class BenchDialog : public CKTDialog {
public:
    explicit BenchDialog(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    BOOL Make() { return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data())); }

private:
    const std::vector<BYTE>& m_bytes;
};

void BM_CreateAndThemeDialog(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    const std::vector<BYTE> bytes = DialogOf200Controls();
    for (auto _ : state) {
        BenchDialog dialog(bytes);
        // Switched on before the window exists, so that theming is part of the creation being
        // timed. Destroying the dialog is timed as well.
        dialog.EnableThemedLook(TRUE, FALSE);
        dialog.Make();
        benchmark::DoNotOptimize(dialog.Impl().m_arWrappers.GetSize());
        dialog.DestroyWindow();
    }
    state.SetItemsProcessed(state.iterations() * kDialogControls);
}
BENCHMARK(BM_CreateAndThemeDialog)->Unit(benchmark::kMillisecond);

void BM_ThemedControlsPass(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    const std::vector<BYTE> bytes = DialogOf200Controls();
    BenchDialog dialog(bytes);
    dialog.EnableThemedLook(TRUE, FALSE);
    dialog.Make();
    // The dialog was already made with the themed look on, so this measures a repeated pass over
    // existing controls, not the first swap.
    for (auto _ : state) dialog.Impl().EnableThemedControls(TRUE, FALSE, nullptr);
    state.SetItemsProcessed(state.iterations() * kDialogControls);
    dialog.DestroyWindow();
}
BENCHMARK(BM_ThemedControlsPass)->Unit(benchmark::kMillisecond);

constexpr int kResizes = 100;

// Every child moves or grows by some share of the size change.
void BM_AdjustLayoutOf200AnchoredControls(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    const std::vector<BYTE> bytes = DialogOf200Controls();
    BenchDialog dialog(bytes);
    dialog.EnableLayout(TRUE, nullptr, TRUE, FALSE);
    dialog.Make();
    // The layout is fetched after Make and cast without a check, so the EnableLayout arguments
    // must keep selecting a CKTStaticLayout.
    auto* layout = static_cast<CKTStaticLayout*>(dialog.Impl().GetLayout());
    int i = 0;
    // The second and third arguments run through all 16 pairs of 0 to 3 in 16 children: child 5
    // gets 1 and 1, child 6 gets 2 and 1. The last four vary too, starting at 10, 90, 5 and 50 for
    // child 0.
    for (HWND child = ::GetWindow(dialog.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT), ++i)
        layout->AddAnchor(child, i % 4, (i / 4) % 4, 10 + i % 90, 90 - i % 80, 5 + i % 50, 50 - i % 40);
    CRect window;
    dialog.GetWindowRect(window);
    for (auto _ : state) {
        for (int step = 0; step < kResizes; ++step) {
            // The size grows from the original by up to 297 x 198 pixels at step 99, and step 0 of
            // the next pass shrinks it back. The flags keep position, order and activation fixed
            // and leave redrawing out of the timing.
            dialog.SetWindowPos(nullptr, 0, 0, window.Width() + step * 3, window.Height() + step * 2,
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    state.SetItemsProcessed(state.iterations() * kResizes);
    dialog.DestroyWindow();
}
BENCHMARK(BM_AdjustLayoutOf200AnchoredControls)->Unit(benchmark::kMillisecond);

constexpr int kMessageCharacters = 20000;

// A box made modeless: the whole layout runs as it opens.
class LaidOutBox : public CKTMessageBox {
public:
    explicit LaidOutBox(const DAVI_MSGBOXPARAMS* params) : CKTMessageBox(params) {}
    BOOL Open() { return Create(CKTMessageBox::kTemplateId, nullptr); }
};

void BM_LayOutALongMessageBox(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    CString message;
    // A line is 52 characters plus the digits of its number, so the loop stops after 366 lines
    // with 20,020 characters.
    for (int line = 0; message.GetLength() < kMessageCharacters; ++line) {
        CString text;
        text.Format("Line %d of a long report on the outputs that stopped.\n", line);
        message += text;
    }
    DAVI_MSGBOXPARAMS params;
    InitMessageBoxParams(&params);
    // Only a pointer into the message is stored, so the string must not change or go away while
    // boxes use these parameters. InitMessageBoxParams comes first so that it cannot overwrite the
    // fields set here.
    params.lpszText = message;
    params.lpszCaption = "Report";
    params.dwStyle = MB_OK;
    for (auto _ : state) {
        LaidOutBox box(&params);
        box.Open();
        benchmark::DoNotOptimize(box.GetButtonArea());
        box.DestroyWindow();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayOutALongMessageBox)->Unit(benchmark::kMillisecond);

constexpr int kSheetPages = 30;
constexpr int kSheetGroupSize = 5;

// Six rows of a label and an edit box, 20 units apart; the last row starts at 107 and fits the
// height of 160. The caption carries the page number.
std::vector<BYTE> SheetPageTemplate(int index)
{
    marlevo::dialog::TemplateWriter writer(DS_SETFONT | DS_CONTROL | WS_CHILD | WS_CAPTION, 0, RECT{0, 0, 240, 160},
                                           "Page " + std::to_string(index), 8, "MS Shell Dlg");
    for (int row = 0; row < 6; ++row) {
        const int y = 7 + row * 20;
        writer.AddItem("Static", "Label", DWORD(1000 + row), WS_CHILD | WS_VISIBLE, RECT{7, y, 60, y + 10});
        writer.AddItem("Edit", "", DWORD(1100 + row), WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{64, y, 230, y + 12});
    }
    return writer.Bytes();
}

class BenchSheetPage : public CKTPropertyPage {
public:
    explicit BenchSheetPage(const std::vector<BYTE>& bytes)
    {
        // This flag makes the sheet read pResource, a template in memory, instead of a resource
        // name. The page stores the bare pointer, so the bytes must outlive it.
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATE>(bytes.data());
    }
};

// 30 pages in six groups of five, the list 160 wide under a 50-pixel header.
struct BenchSheet {
    explicit BenchSheet(const std::vector<std::vector<BYTE>>& templates) : sheet("Bench")
    {
        sheet.SetLook(CKTPropertySheet::LookList, 160);
        sheet.EnablePageHeader(50);
        sheet.EnableThemedLook(TRUE);
        for (int i = 0; i < kSheetPages; ++i) {
            // A group is opened just before its first page is added: pages 0 to 4 follow Group 0,
            // and page 5 opens Group 1.
            if (i % kSheetGroupSize == 0) sheet.AddNavigationGroup(("Group " + std::to_string(i / kSheetGroupSize)).c_str());
            pages.push_back(std::make_unique<BenchSheetPage>(templates[size_t(i)]));
            // The sheet receives a raw pointer while the vector owns the page. Heap allocation
            // keeps that pointer valid as the vector grows.
            sheet.AddSheetPage(pages.back().get());
        }
    }
    CKTPropertySheet sheet;
    std::vector<std::unique_ptr<BenchSheetPage>> pages;
};

std::vector<std::vector<BYTE>> SheetTemplates()
{
    std::vector<std::vector<BYTE>> templates;
    for (int i = 0; i < kSheetPages; ++i) templates.push_back(SheetPageTemplate(i));
    return templates;
}

void BM_MakeAndLayOutSheetOf30Pages(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    const std::vector<std::vector<BYTE>> templates = SheetTemplates();
    for (auto _ : state) {
        BenchSheet bench(templates);
        bench.sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        benchmark::DoNotOptimize(bench.sheet.GetNavigationList().GetCount());
        // The window goes before the BenchSheet members do: pages is declared after sheet and so
        // is destroyed first, and no live window may still be using those pages.
        bench.sheet.DestroyWindow();
    }
    state.SetItemsProcessed(state.iterations() * kSheetPages);
}
BENCHMARK(BM_MakeAndLayOutSheetOf30Pages)->Unit(benchmark::kMillisecond);

void BM_SwitchThroughAllPagesOfTheSheet(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    const std::vector<std::vector<BYTE>> templates = SheetTemplates();
    BenchSheet bench(templates);
    bench.sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    for (auto _ : state) {
        // Visits 1 to 29 and then 0, so a pass ends on the first page and the next one again
        // begins with a real change of page.
        for (int i = 0; i < kSheetPages; ++i) bench.sheet.SetActivePageAnimated((i + 1) % kSheetPages);
        benchmark::DoNotOptimize(bench.sheet.GetActiveIndex());
    }
    bench.sheet.DestroyWindow();
    state.SetItemsProcessed(state.iterations() * kSheetPages);
}
BENCHMARK(BM_SwitchThroughAllPagesOfTheSheet)->Unit(benchmark::kMillisecond);

}  // namespace
