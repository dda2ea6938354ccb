// The fitting pass of a ribbon category of 12 panels of 10 elements each,
// laid out at 20 widths in turn, so that every pass picks new size steps for
// the panels (the steps themselves are measured once, before the loop); and
// one idle command-update pass over a ribbon of 6 categories with 8 panels
// of 10 elements. The bar's layout pass and full paint in a toolkit frame
// 1920 pixels wide: a ribbon shaped as the application's (its main
// category, the "Home" category's four panels and three tab-row buttons)
// and one of 12 categories with 10 panels each. The one-second refresh of the
// application's status bar in a frame 1920 pixels wide: five pane texts set
// and redrawn, and the processor load's progress bar moved with a redraw. A
// menu of 40 items opened, painted and closed, and a key-tip level of 60 tips
// shown and filtered. A font name box of 2,000 faces filled and dropped
// down, and one keystroke of the command search over a ribbon of 500
// commands, its results popup made anew. A gallery's drop-down of 500
// owner-drawn icons opened, laid out, painted and closed; and a description
// of 10 categories with 8 panels each built into a new bar. End and Home in
// a menu of 500, 2,000 and 5,000 sub-items (a long result list) taller than
// the screen: the first row moves straight to where the last or first row
// shows, so a key costs one layout of the menu (goal: End over 5,000 rows in
// at most 50 ms in a release build; moving one row per layout took 152 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTFontDesc.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/KTRibbonStatusBarPane.h"
#include "toolkit/ribbon/description/KTRibbonInfo.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/elements/KTRibbonCommandsComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonFontComboBox.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

constexpr int kPanels = 12, kElements = 10, kWidths = 20;

void BM_CategoryFitting(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1600, 400);
    CKTRibbonBar bar;
    bar.CreateEx(0, AfxRegisterWndClass(0), "Ribbon", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1600, 140), nullptr, 0);
    CKTRibbonCategory category(&bar, "&Bench", 0, 0);
    for (int p = 0; p < kPanels; ++p) {
        CString name;
        name.Format("Panel %d", p);
        CKTRibbonPanel* panel = category.AddPanel(name, nullptr);
        for (int e = 0; e < kElements; ++e) {
            CString text;
            text.Format("Command %d", e);
            panel->Add(new CKTRibbonButton(UINT(1000 + p * kElements + e), text, -1, -1));
        }
    }
    CClientDC dc(&bar);
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(bar.GetSafeHwnd()));
    category.SetRect(CRect(0, 0, 1600, 120));
    category.RecalcLayout(&dc);  // measures every panel's steps once
    int turn = 0;
    for (auto _ : state) {
        const int width = 300 + (turn++ % kWidths) * 65;
        category.SetRect(CRect(0, 0, width, 120));
        category.RecalcLayout(&dc);
        benchmark::DoNotOptimize(category.GetPanel(kPanels - 1)->GetRect());
    }
    dc.SelectObject(old);
    bar.DestroyWindow();
}
BENCHMARK(BM_CategoryFitting);

constexpr int kUpdateCategories = 6, kUpdatePanels = 8;

void BM_IdleCommandUpdate(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1600, 400);
    auto* frame = new CFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1600, 400));
    {
        CKTRibbonBar bar(TRUE);
        bar.CreateEx(0, AfxRegisterWndClass(0), "Ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1600, 140), frame, 1);
        for (int c = 0; c < kUpdateCategories; ++c) {
            CString name;
            name.Format("Category %d", c);
            CKTRibbonCategory* category = bar.AddCategory(name, 0, 0);
            for (int p = 0; p < kUpdatePanels; ++p) {
                CKTRibbonPanel* panel = category->AddPanel("Panel", nullptr);
                for (int e = 0; e < kElements; ++e) {
                    const UINT id = UINT(1000 + (c * kUpdatePanels + p) * kElements + e);
                    panel->Add(new CKTRibbonButton(id, "Command", -1, -1));
                }
            }
        }
        for (auto _ : state) bar.OnUpdateCmdUI(frame, TRUE);
        bar.DestroyWindow();
    }
    frame->DestroyWindow();
}
BENCHMARK(BM_IdleCommandUpdate);

constexpr int kFrameWidth = 1920;

// The panels of the application's "Home" category, without images.
void AddApplicationLike(CKTRibbonBar& bar)
{
    if (CKTRibbonMainPanel* main = bar.AddMainCategory("Marlevo", 0, 0)) main->Add(new CKTRibbonButton(57665, "E&xit"));
    CKTRibbonCategory* home = bar.AddCategory("&Home", 0, 0);
    CKTRibbonPanel* window = home->AddPanel("Window", nullptr);
    for (const char* name : {"Inputs", "Outputs", "Log View"}) window->Add(new CKTRibbonCheckBox(2000, name));
    home->AddPanel("Tools", nullptr)->Add(new CKTRibbonButton(2010, "Preferences", -1, -1));
    CKTRibbonPanel* inputs = home->AddPanel("Inputs", nullptr);
    for (const char* name : {"Add Input", "Delete Input", "Configure Input", "Start Processor", "Stop Processor"})
        inputs->Add(new CKTRibbonButton(2020, name, -1, -1));
    CKTRibbonPanel* privilege = home->AddPanel("Privilege", nullptr);
    for (const char* name : {"Login", "Logout"}) privilege->Add(new CKTRibbonButton(2030, name, -1, -1));
    for (const char* name : {"Style\ns", "Help\nh", "About\na"}) bar.AddToTabRow(new CKTRibbonButton(2040, name));
}

void AddTwelveByTen(CKTRibbonBar& bar)
{
    for (int c = 0; c < 12; ++c) {
        CString name;
        name.Format("Category %d", c);
        CKTRibbonCategory* category = bar.AddCategory(name, 0, 0);
        for (int p = 0; p < 10; ++p) {
            CKTRibbonPanel* panel = category->AddPanel("Panel", nullptr);
            for (int e = 0; e < kElements; ++e) panel->Add(new CKTRibbonButton(UINT(3000 + p * kElements + e), "Command", -1, -1));
        }
    }
}

// Each turn lays the bar out and paints all of it into a bitmap of its size.
void LayoutAndPaint(benchmark::State& state, void (*fill)(CKTRibbonBar&))
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(kFrameWidth + 100, 900);
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, kFrameWidth, 800));
    {
        CKTRibbonBar bar(TRUE);
        fill(bar);
        bar.CreateBar(frame, 0x50002800, 59398);
        frame->RecalcLayout();
        marlevo::testkit::PumpUntilIdle();
        CRect client;
        bar.GetClientRect(client);
        marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
        CDC dc;
        dc.Attach(canvas.dc());
        for (auto _ : state) {
            bar.RecalcLayout();
            bar.DrawContent(&dc);
            benchmark::DoNotOptimize(canvas.rgb(client.Width() / 2, client.Height() / 2));
        }
        dc.Detach();
        frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}

void BM_ApplicationRibbonLayoutAndPaint(benchmark::State& state) { LayoutAndPaint(state, AddApplicationLike); }
BENCHMARK(BM_ApplicationRibbonLayoutAndPaint);

void BM_TwelveCategoriesLayoutAndPaint(benchmark::State& state) { LayoutAndPaint(state, AddTwelveByTen); }
BENCHMARK(BM_TwelveCategoriesLayoutAndPaint);

// The application's status bar: the panes with their sample texts, the
// progress bar and the separators, in the order it adds them.
CKTRibbonProgressBar* FillApplicationStatusBar(CKTRibbonStatusBar& bar)
{
    auto pane = [](UINT id, LPCSTR text, LPCSTR sample) {
        auto* made = new CKTRibbonStatusBarPane(id, text, TRUE);
        if (sample != nullptr) made->SetAlmostLargeText(sample);
        return made;
    };
    auto* progress = new CKTRibbonProgressBar(109, 120, 22);
    progress->SetRange(0, 100);
    bar.AddElement(pane(32848, "CPU", nullptr), "CPU");
    bar.AddDynamicElement(progress);
    bar.AddElement(pane(102, "CPU Percentage", "100%"), "CPU Percentage");
    bar.AddSeparator();
    bar.AddElement(pane(110, "Active Inputs: xxx/xxx", "Active Inputs: 888/888"), "Active Running Inputs");
    bar.AddSeparator();
    bar.AddElement(pane(111, "Active Services: xxx/xxx", "Active Services: 888/888"), "Current Services");
    bar.AddSeparator();
    bar.AddElement(pane(115, "Selected Service: ...",
                        "Selected Service:: xxx/xxx XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
                   "Current Selected Service");
    return progress;
}

void BM_StatusBarRefresh(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(kFrameWidth + 100, 900);
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, kFrameWidth, 800));
    {
        CKTRibbonStatusBar bar;
        CKTRibbonProgressBar* progress = FillApplicationStatusBar(bar);
        bar.CreateStatusBar(frame, 0x50008200, 59393);
        frame->RecalcLayout();
        marlevo::testkit::PumpUntilIdle();
        const int refreshed[] = {0, 2, 4, 6, 8};
        int tick = 0;
        for (auto _ : state) {
            ++tick;
            for (int index : refreshed) {
                CString text;
                text.Format("Active Inputs: %d/%d", tick % 100, 7);
                CKTBaseRibbonElement* element = bar.GetElement(index);
                element->SetText(text);
                element->Redraw();
            }
            progress->SetPos(tick % 101, TRUE);
            benchmark::DoNotOptimize(progress->GetPos());
        }
        frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}
BENCHMARK(BM_StatusBarRefresh);

// A menu button with 40 sub-items: each turn opens its popup (the copies
// made, sized and laid out), paints the popup's bar and closes it.
void BM_PanelMenuOpenPaintClose(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(kFrameWidth + 100, 1200);
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, kFrameWidth, 800));
    {
        CKTRibbonBar bar(TRUE);
        AddApplicationLike(bar);
        auto* button = new CKTRibbonButton(0, "Menu");
        for (int i = 0; i < 40; ++i) {
            CString text;
            text.Format("&Item %d", i);
            button->InsertSubItem(new CKTRibbonButton(UINT(5000 + i), text));
        }
        bar.AddToTabRow(button);
        bar.CreateBar(frame, 0x50002800, 59398);
        frame->RecalcLayout();
        marlevo::testkit::PumpUntilIdle();
        for (auto _ : state) {
            button->ShowPopupMenu();
            auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(button->GetPopupMenu());
            if (popup == nullptr) {
                state.SkipWithError("the menu did not open");
                break;
            }
            CRect client;
            popup->GetPanelMenuBar().GetClientRect(client);
            marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
            CDC dc;
            dc.Attach(canvas.dc());
            popup->GetPanelMenuBar().DoPaint(&dc);
            dc.Detach();
            button->ClosePopupMenu();
        }
        frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}
BENCHMARK(BM_PanelMenuOpenPaintClose);

// A menu of n sub-items on a screen 600 pixels high: each turn presses End
// in its popup, moving the first row across the whole list (Home, untimed,
// takes it back).
void BM_TallMenuEndAndHome(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1024, 600);
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 560));
    {
        CKTRibbonBar bar(TRUE);
        AddApplicationLike(bar);
        auto* button = new CKTRibbonButton(0, "Results");
        for (int i = 0; i < int(state.range(0)); ++i) {
            CString text;
            text.Format("Result %d", i);
            button->InsertSubItem(new CKTRibbonButton(UINT(5000 + i), text));
        }
        bar.AddToTabRow(button);
        bar.CreateBar(frame, 0x50002800, 59398);
        frame->RecalcLayout();
        marlevo::testkit::PumpUntilIdle();
        button->ShowPopupMenu();
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(button->GetPopupMenu());
        if (popup == nullptr || !popup->IsScrollable()) {
            state.SkipWithError("the menu did not open scrollable");
        } else {
            for (auto _ : state) {
                popup->SendMessage(WM_KEYDOWN, VK_END, 0);
                benchmark::DoNotOptimize(popup->GetPanelMenuBar().m_iOffset);
                state.PauseTiming();  // End alone is timed; Home takes the menu back
                popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
                state.ResumeTiming();
            }
            state.SetComplexityN(state.range(0));
            button->ClosePopupMenu();
        }
        frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}
BENCHMARK(BM_TallMenuEndAndHome)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A key-tip level of 60 tips ("A1" to "F0"): each turn shows the level and
// types one letter, which hides the fifty tips it does not begin.
void BM_KeyTipLevelShowAndFilter(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(kFrameWidth + 100, 900);
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, kFrameWidth, 800));
    {
        CKTRibbonBar bar(TRUE);
        CKTRibbonCategory* category = bar.AddCategory("&Keys", 0, 0);
        for (int p = 0; p < 6; ++p) {
            CKTRibbonPanel* panel = category->AddPanel("Panel", nullptr);
            for (int e = 0; e < 10; ++e) {
                auto* element = new CKTRibbonButton(UINT(6000 + p * 10 + e), "Key", -1, -1);
                CString keys;
                keys.Format("%c%d", 'A' + p, e);
                element->SetKeys(keys);
                panel->Add(element);
            }
        }
        bar.CreateBar(frame, 0x50002800, 59398);
        frame->RecalcLayout();
        marlevo::testkit::PumpUntilIdle();
        frame->SetFocus();
        for (auto _ : state) {
            bar.ShowKeyTips(category, TRUE);
            bar.OnKeyTipChar('C');
            benchmark::DoNotOptimize(bar.GetTypedKeyTipChars().GetLength());
        }
        bar.ExitKeyTipMode(FALSE);
        frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}
BENCHMARK(BM_KeyTipLevelShowAndFilter);

// A frame 1920 pixels wide with its ribbon bar, filled by the caller
// before the bar is made; the popups open without animation.
class BenchFrame {
public:
    explicit BenchFrame(void (*fill)(CKTRibbonBar&)) : desktop(kFrameWidth + 100, 1200)
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        frame = new CKTFrameWnd;  // deletes itself with its window
        frame->Create(nullptr, "Marlevo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, kFrameWidth, 800));
        bar = std::make_unique<CKTRibbonBar>(TRUE);
        fill(*bar);
        bar->CreateBar(frame, 0x50002800, 59398);
        frame->RecalcLayout();
        marlevo::testkit::PumpUntilIdle();
    }
    ~BenchFrame()
    {
        frame->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
    BenchFrame(const BenchFrame&) = delete;
    BenchFrame& operator=(const BenchFrame&) = delete;

    marlevo::testkit::HeadlessDesktop desktop;
    CKTFrameWnd* frame = nullptr;
    std::unique_ptr<CKTRibbonBar> bar;
};

constexpr int kFaces = 2000;
CKTRibbonFontComboBox* g_fontBox = nullptr;

void AddFontBox(CKTRibbonBar& bar)
{
    g_fontBox = new CKTRibbonFontComboBox(7000);
    bar.AddCategory("&Home", 0, 0)->AddPanel("Font", nullptr)->Add(g_fontBox);
}

// Each turn fills the box with 2,000 faces (every tenth name given twice,
// in another script) and drops its list down and closes it.
void BM_FontBoxFillAndDropDown(benchmark::State& state)
{
    KTStartToolkitWindows();
    BenchFrame stage(AddFontBox);
    for (auto _ : state) {
        CObList fonts;
        for (int i = 0; i < kFaces; ++i) {
            CString name;
            name.Format("Face %04d", i % 10 == 9 ? i - 1 : i);
            fonts.AddTail(new CKTFontDesc(name, i % 10 == 9 ? "Greek" : "Western", 0, 0, CKTFontDesc::kTrueType, 0));
        }
        g_fontBox->RemoveAllItems();
        g_fontBox->AddFontDescriptions(fonts);
        g_fontBox->DropDownList();
        if (g_fontBox->GetPopupMenu() == nullptr) {
            state.SkipWithError("the list did not open");
            break;
        }
        g_fontBox->ClosePopupMenu();
        benchmark::DoNotOptimize(g_fontBox->GetCount());
    }
}
BENCHMARK(BM_FontBoxFillAndDropDown);

// 5 categories of 10 panels of 10 commands: "Command 0" to "Command 499".
void AddFiveHundredCommands(CKTRibbonBar& bar)
{
    for (int c = 0; c < 5; ++c) {
        CString name;
        name.Format("Category %d", c);
        CKTRibbonCategory* category = bar.AddCategory(name, 0, 0);
        for (int p = 0; p < 10; ++p) {
            CKTRibbonPanel* panel = category->AddPanel("Panel", nullptr);
            for (int e = 0; e < kElements; ++e) {
                const int n = (c * 10 + p) * kElements + e;
                CString text;
                text.Format("Command %d", n);
                panel->Add(new CKTRibbonButton(UINT(8000 + n), text, -1, -1));
            }
        }
    }
}

// Each turn is one keystroke that changes the results ("command 12" and
// "command 13" in turn): the three passes and a new results popup.
void BM_CommandSearchKeystroke(benchmark::State& state)
{
    KTStartToolkitWindows();
    BenchFrame stage(AddFiveHundredCommands);
    stage.bar->EnableCommandSearch(TRUE, "Search");
    CKTRibbonCommandsComboBox* box = stage.bar->GetSearchBox();
    int turn = 0;
    for (auto _ : state) {
        box->SetEditText(turn++ % 2 == 0 ? "command 12" : "command 13");
        box->OnEditChange();
        if (box->GetCommandsMenu() == nullptr) {
            state.SkipWithError("no results");
            break;
        }
    }
    box->ClearFoundCommands();
}
BENCHMARK(BM_CommandSearchKeystroke);

constexpr int kGalleryItems = 500;
CKTRibbonPaletteButton* g_gallery = nullptr;

void AddGallery(CKTRibbonBar& bar)
{
    CKTRibbonCategory* category = bar.AddCategory("&Gallery", 0, 0);
    g_gallery = new CKTRibbonPaletteButton(9000, "Styles", -1, -1, CSize(32, 32), kGalleryItems);
    g_gallery->SetDropDownColumns(20);
    category->AddPanel("Styles", nullptr)->Add(g_gallery);
}

// Each turn opens the drop-down (its panel laid out), paints it whole and closes it.
void BM_GalleryDropDown500(benchmark::State& state)
{
    KTStartToolkitWindows();
    BenchFrame stage(AddGallery);
    for (auto _ : state) {
        if (g_gallery->ShowPopupMenu() == 0) {
            state.SkipWithError("no drop-down");
            break;
        }
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
        CKTRibbonPanelMenuBar& menuBar = popup->GetPanelMenuBar();
        CRect client;
        menuBar.GetClientRect(client);
        marlevo::testkit::PixelCanvas canvas(std::max(1, int(client.Width())), std::max(1, int(client.Height())));
        CDC dc;
        dc.Attach(canvas.dc());
        menuBar.DoPaint(&dc);
        dc.Detach();
        popup->SendMessage(WM_CLOSE);
        marlevo::testkit::PumpUntilIdle();
    }
}
BENCHMARK(BM_GalleryDropDown500);

// A description of 10 categories with 8 panels of 6 buttons each.
CString TenCategoriesDescription()
{
    CString text = "<DAVI_RIBBON><HEADER><VERSION>1</VERSION></HEADER><RIBBON_BAR><ELEMENT_NAME>RibbonBar"
                   "</ELEMENT_NAME><CATEGORIES>";
    int id = 10000;
    for (int c = 0; c < 10; ++c) {
        CString category;
        category.Format("<CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME><NAME>Category %d</NAME><PANELS>", c);
        text += category;
        for (int p = 0; p < 8; ++p) {
            text += "<PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME><NAME>Panel</NAME><ELEMENTS>";
            for (int e = 0; e < 6; ++e) {
                CString element;
                element.Format("<ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><VALUE>%d</VALUE></ID>"
                               "<TEXT>Command %d</TEXT></ELEMENT>",
                               id, id);
                ++id;
                text += element;
            }
            text += "</ELEMENTS></PANEL>";
        }
        text += "</PANELS></CATEGORY>";
    }
    return text + "</CATEGORIES></RIBBON_BAR></DAVI_RIBBON>";
}

// Each turn reads the description and builds it into a new bar (no window).
void BM_BuildDescription(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1600, 400);
    const CString text = TenCategoriesDescription();
    for (auto _ : state) {
        CKTRibbonBar bar(TRUE);
        if (!bar.LoadFromBuffer(text)) {
            state.SkipWithError("the description was not read");
            break;
        }
        benchmark::DoNotOptimize(bar.GetCategoryCount());
    }
}
BENCHMARK(BM_BuildDescription);

// One panel of N buttons: reading the description takes each list in one
// pass, so the time grows with N.
CString ButtonsDescription(int count)
{
    std::string text = "<DAVI_RIBBON><HEADER><VERSION>1</VERSION></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY>"
                       "<ELEMENT_NAME>Category</ELEMENT_NAME><PANELS><PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME>"
                       "<ELEMENTS>";
    for (int i = 0; i < count; ++i)
        text += "<ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><VALUE>" + std::to_string(1000 + i) +
                "</VALUE></ID><TEXT>Command</TEXT></ELEMENT>";
    return CString(text + "</ELEMENTS></PANEL></PANELS></CATEGORY></CATEGORIES></RIBBON_BAR></DAVI_RIBBON>");
}

void BM_ReadDescriptionButtons(benchmark::State& state)
{
    const CString text = ButtonsDescription(int(state.range(0)));
    for (auto _ : state) {
        CKTRibbonInfo info;
        if (!info.FromTag(text) || info.m_RibbonBar.m_arCategories.empty()) {
            state.SkipWithError("the description was not read");
            break;
        }
        benchmark::DoNotOptimize(info.m_RibbonBar.m_arCategories.front().get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadDescriptionButtons)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A short description asking for 8000 x 8000 images: the sizes are refused
// as they are read, so building the bar makes no image of that size.
void BM_BuildDescriptionWithHugeImageSizes(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1600, 400);
    const CString text =
        "<DAVI_RIBBON><HEADER><VERSION>1</VERSION><SIZES><IMAGE_SMALL>8000, 8000</IMAGE_SMALL><IMAGE_LARGE>8000, "
        "8000</IMAGE_LARGE><IMAGE_MEDIUM>8000, 8000</IMAGE_MEDIUM><IMAGE_SBGROUP>8000, 8000</IMAGE_SBGROUP></SIZES>"
        "</HEADER><RIBBON_BAR><ELEMENT_NAME>RibbonBar</ELEMENT_NAME><CATEGORIES><CATEGORY><ELEMENT_NAME>Category"
        "</ELEMENT_NAME><NAME>Home</NAME><IMAGE_SMALL><NAME>IDB_SMALL</NAME></IMAGE_SMALL><IMAGE_LARGE><NAME>"
        "IDB_LARGE</NAME></IMAGE_LARGE><PANELS><PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME><NAME>Panel</NAME>"
        "<ELEMENTS><ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ID><VALUE>100</VALUE></ID><TEXT>Go</TEXT>"
        "<INDEX_SMALL>0</INDEX_SMALL><INDEX_LARGE>0</INDEX_LARGE></ELEMENT></ELEMENTS></PANEL></PANELS></CATEGORY>"
        "</CATEGORIES></RIBBON_BAR></DAVI_RIBBON>";
    for (auto _ : state) {
        CKTRibbonBar bar(TRUE);
        benchmark::DoNotOptimize(bar.LoadFromBuffer(text));
    }
}
BENCHMARK(BM_BuildDescriptionWithHugeImageSizes)->Unit(benchmark::kMillisecond);

}  // namespace
