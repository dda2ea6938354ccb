// The base look painting a toolbar of 50 buttons (gripper, then each
// button's border in a cycle of states) into a memory bitmap; the gradient
// look painting the same toolbar with its fills; the skinned look in its
// black style painting that toolbar, a popup menu of 20 items, the
// non-client area of a 1280 x 800 frame with its status-bar strip and the
// parts of the application's ribbon, with warm bitmap caches and with the
// caches emptied before each paint; the 2008 studio look painting the tab
// areas of a frame on three monitors; the 2010 studio look filling a
// 1920 x 1080 environment and painting a strip of 20 tabs; the 2012 studio
// look painting a 1280 x 800 frame's non-client area with its status strip,
// a toolbar of 50 buttons and a popup menu of 20 items in its dark style,
// answering its grid colour record in each style and painting a grid
// header row of 50 columns; the application's ribbon in the flat look's
// three styles.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FakeTabWindow.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/visual/KTGridColorData.h"
#include "platform/res/Resource.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTTabWnd.h"

HINSTANCE MarlevoResources_benchlook2007();
HINSTANCE MarlevoResources_benchlook2010();

namespace {

constexpr int kButtons = 50;
constexpr int kButtonSize = 23;

void BM_BaseLookToolbarOf50Buttons(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::PixelCanvas canvas(kButtons * kButtonSize + 10, kButtonSize + 4);
    CDC dc;
    dc.Attach(canvas.dc());
    CKTVisualManager look(TRUE);
    for (auto _ : state) {
        look.DrawBarGripper(&dc, CRect(0, 0, 8, kButtonSize + 4), TRUE, nullptr);
        for (int i = 0; i < kButtons; ++i) {
            const CRect button(10 + i * kButtonSize, 2, 10 + (i + 1) * kButtonSize, 2 + kButtonSize);
            look.DrawButtonBorder(&dc, button, i % 3);
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_BaseLookToolbarOf50Buttons);

// Hot, pressed and checked buttons in turn, each filled with its gradient
// (the scheme's gradients are used as a standard scheme would) and framed.
void BM_GradientLookToolbarOf50Buttons(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::PixelCanvas canvas(kButtons * kButtonSize + 10, kButtonSize + 4);
    CDC dc;
    dc.Attach(canvas.dc());
    CKTVisualManager2003 look(TRUE);
    look.m_bStandardColorScheme = TRUE;
    const CRect bar(0, 0, kButtons * kButtonSize + 10, kButtonSize + 4);
    for (auto _ : state) {
        look.FillBarBackground(&dc, nullptr, bar, bar);
        look.DrawBarGripper(&dc, CRect(0, 0, 8, kButtonSize + 4), TRUE, nullptr);
        for (int i = 0; i < kButtons; ++i) {
            CKTLookButtonState button;
            button.style = i % 3 == 0 ? CKTLookButtonState::kChecked : 0;
            CRect rect(10 + i * kButtonSize, 2, 10 + (i + 1) * kButtonSize, 2 + kButtonSize);
            CRect frame = rect;
            look.FillButtonInterior(&dc, button, rect, 1 + i % 2);
            look.DrawButtonBorder(&dc, button, frame, 1 + i % 2);
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_GradientLookToolbarOf50Buttons);

// The skinned look reading one colour style of the application: the
// description parsed and every skin and icon list it names loaded.
void BM_SkinnedLookLoadsAColourStyle(benchmark::State& state)
{
    KTStartToolkitWindows();
    AfxSetResourceHandle(MarlevoResources_benchlook2007());
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleBlack);
    CKTVisualManager* look = CKTVisualManager::Current();
    for (auto _ : state) {
        look->UpdateColors();
        benchmark::DoNotOptimize(look);
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}
BENCHMARK(BM_SkinnedLookLoadsAColourStyle);

// A look switch from the gradient look to the skinned one (which loads its
// style) and back.
void BM_SwitchToTheSkinnedLookAndBack(benchmark::State& state)
{
    KTStartToolkitWindows();
    AfxSetResourceHandle(MarlevoResources_benchlook2007());
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleBlue);
    for (auto _ : state) {
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
        benchmark::DoNotOptimize(CKTVisualManager::Current());
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
        benchmark::DoNotOptimize(CKTVisualManager::Current());
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}
BENCHMARK(BM_SwitchToTheSkinnedLookAndBack);

// The flat ribbon look reading one colour style of the application.
void BM_FlatLookLoadsAColourStyle(benchmark::State& state)
{
    KTStartToolkitWindows();
    AfxSetResourceHandle(MarlevoResources_benchlook2010());
    CKTVisualManager2010::SelectColorStyle(CKTVisualManager2010::Office2010_Blue);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2010));
    CKTVisualManager* look = CKTVisualManager::Current();
    for (auto _ : state) {
        look->UpdateColors();
        benchmark::DoNotOptimize(look);
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}
BENCHMARK(BM_FlatLookLoadsAColourStyle);

// A look switch from the gradient look to the flat ribbon one (which loads
// its style) and back.
void BM_SwitchToTheFlatLookAndBack(benchmark::State& state)
{
    KTStartToolkitWindows();
    AfxSetResourceHandle(MarlevoResources_benchlook2010());
    CKTVisualManager2010::SelectColorStyle(CKTVisualManager2010::Office2010_Black);
    for (auto _ : state) {
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2010));
        benchmark::DoNotOptimize(CKTVisualManager::Current());
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
        benchmark::DoNotOptimize(CKTVisualManager::Current());
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}
BENCHMARK(BM_SwitchToTheFlatLookAndBack);

// The skinned look made current in the black style for the painting benchmarks.
CKTVisualManager2007* BlackSkinnedLook()
{
    KTStartToolkitWindows();
    AfxSetResourceHandle(MarlevoResources_benchlook2007());
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleBlack);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
    return static_cast<CKTVisualManager2007*>(CKTVisualManager::Current());
}

// Background, gripper and 50 buttons in turn at rest, hot, pressed and checked,
// each with its text colour.
void BM_SkinnedLookToolbarOf50Buttons(benchmark::State& state)
{
    CKTVisualManager2007* look = BlackSkinnedLook();
    marlevo::testkit::PixelCanvas canvas(kButtons * kButtonSize + 10, kButtonSize + 4);
    CDC dc;
    dc.Attach(canvas.dc());
    const CRect bar(0, 0, kButtons * kButtonSize + 10, kButtonSize + 4);
    for (auto _ : state) {
        look->FillBarBackground(&dc, nullptr, bar, bar);
        look->DrawBarGripper(&dc, CRect(0, 0, 8, kButtonSize + 4), TRUE, nullptr);
        for (int i = 0; i < kButtons; ++i) {
            CKTLookButtonState button;
            button.style = i % 4 == 3 ? CKTLookButtonState::kChecked : 0;
            const int buttonState = i % 3;
            CRect rect(10 + i * kButtonSize, 2, 10 + (i + 1) * kButtonSize, 2 + kButtonSize);
            look->FillButtonInterior(&dc, button, rect, buttonState);
            look->DrawButtonBorder(&dc, button, rect, buttonState);
            benchmark::DoNotOptimize(look->GetToolbarButtonTextColor(button, buttonState));
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    CKTVisualManager::SetDefaultManager(nullptr);
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_SkinnedLookToolbarOf50Buttons);

constexpr int kStripTabs = 20;
constexpr int kStripTabWidth = 60;

// A tab window of 20 tabs at the bottom in the 3-D tab skin, its tab area
// and every tab painted (one active, one hot as the mouse leaves it).
void BM_SkinnedLookTabStripOf20Tabs(benchmark::State& state)
{
    CKTVisualManager2007* look = BlackSkinnedLook();
    CWnd host;
    host.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, kStripTabs * kStripTabWidth + 20, 80), nullptr, 0);
    CKTTabWnd tabs;
    tabs.CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, kStripTabs * kStripTabWidth + 20, 80), &host, 1);
    std::vector<std::unique_ptr<CWnd>> pages;
    for (int i = 0; i < kStripTabs; ++i) {
        pages.push_back(std::make_unique<CWnd>());
        pages.back()->CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 10 + i);
        tabs.AddTab(pages.back().get(), "Pane");
    }
    marlevo::testkit::PixelCanvas canvas(kStripTabs * kStripTabWidth + 20, 30);
    CDC dc;
    dc.Attach(canvas.dc());
    const CRect area(0, 0, kStripTabs * kStripTabWidth + 20, 30);
    for (auto _ : state) {
        look->FillTabsBackground(&dc, &tabs, area);
        for (int i = 0; i < kStripTabs; ++i) {
            CRect rect(4 + i * kStripTabWidth, 2, 4 + (i + 1) * kStripTabWidth, 26);
            look->DrawTab(&dc, rect, i, i == 0, &tabs);
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    pages.clear();
    tabs.DestroyWindow();
    host.DestroyWindow();
    CKTVisualManager::SetDefaultManager(nullptr);
    state.SetItemsProcessed(state.iterations() * kStripTabs);
}
BENCHMARK(BM_SkinnedLookTabStripOf20Tabs);

// A popup menu of 20 items: border, background with its image column, a
// separator every fifth item, checked items with their marks, one highlighted.
void BM_SkinnedLookPopupMenuOf20Items(benchmark::State& state)
{
    constexpr int kItems = 20, kItemHeight = 22, kWidth = 220;
    CKTVisualManager2007* look = BlackSkinnedLook();
    marlevo::testkit::PixelCanvas canvas(kWidth, kItems * kItemHeight + 4);
    CDC dc;
    dc.Attach(canvas.dc());
    const CRect menu(0, 0, kWidth, kItems * kItemHeight + 4);
    CKTPopupMenuBar bar;
    for (auto _ : state) {
        look->DrawMenuBorder(&dc, nullptr, menu);
        look->FillBarBackground(&dc, &bar, CRect(2, 2, kWidth - 2, menu.bottom - 2), CRect());
        for (int i = 0; i < kItems; ++i) {
            CRect row(2, 2 + i * kItemHeight, kWidth - 2, 2 + (i + 1) * kItemHeight);
            if (i % 5 == 4) {
                look->DrawSeparator(&dc, &bar, row, FALSE);
                continue;
            }
            CKTLookButtonState item;
            item.kind = CKTLookButtonState::kMenuItem;
            item.style = i % 3 == 0 ? CKTLookButtonState::kChecked : 0;
            if (i == 7) look->FillButtonInterior(&dc, item, row, 2);
            if (item.IsChecked()) {
                CRect image(row.left + 1, row.top + 1, row.left + 23, row.bottom - 1);
                look->DrawMenuItemButtonBorder(&dc, item, image, 1);
                look->DrawMenuImageArea(&dc, item, image, FALSE, i % 2 == 0);
            }
            benchmark::DoNotOptimize(look->GetMenuItemTextColorByState(nullptr, i == 7, FALSE));
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    CKTVisualManager::SetDefaultManager(nullptr);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_SkinnedLookPopupMenuOf20Items);

// A window of the status bar's kind.
class StripBar : public CWnd {
public:
    CRuntimeClass* GetRuntimeClass() const override { return &s_kind; }
    static CRuntimeClass s_kind;
};
CRuntimeClass StripBar::s_kind = {"CKTStatusBar", static_cast<int>(sizeof(CWnd)), 0xFFFF, nullptr, RUNTIME_CLASS(CWnd)};

// A frame the benchmark owns.
class BenchFrame : public CFrameWnd {
protected:
    void PostNcDestroy() override {}
};

// What a frame's WM_NCPAINT costs with the look: caption with icon, text and
// three buttons, the border skin and the status bar's strip, 1280 x 800.
void BM_SkinnedLookFrameNonClientPaint(benchmark::State& state)
{
    CKTVisualManager2007* look = BlackSkinnedLook();
    BenchFrame frame;
    frame.CreateEx(0, "Static", "Doc1 - Marlevo",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE |
                       FWS_ADDTOTITLE | FWS_PREFIXTITLE,
                   CRect(0, 0, 1280, 800), nullptr, 0);
    frame.SetTitle("Marlevo");
    CRect client;
    frame.GetClientRect(client);
    StripBar bar;
    bar.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, client.bottom - 22, client.right, client.bottom),
                 &frame, 59393);
    std::vector<std::unique_ptr<CKTFrameCaptionButton>> owned;
    std::vector<CKTFrameCaptionButton*> buttons;
    int left = 1280 - 8 - 26;
    for (UINT hit : {19u, 26u, 27u}) {
        owned.push_back(std::make_unique<CKTFrameCaptionButton>(hit, &frame));
        owned.back()->SetRect(CRect(left, 6, left + 26, 26));
        buttons.push_back(owned.back().get());
        left -= 26;
    }
    for (auto _ : state) benchmark::DoNotOptimize(look->DrawFrameCaption(&frame, buttons, CRect()));
    bar.DestroyWindow();
    frame.DestroyWindow();
    CKTVisualManager::SetDefaultManager(nullptr);
}
BENCHMARK(BM_SkinnedLookFrameNonClientPaint);

// Four tab strips of a 1920-pixel frame (two docked side by side at the
// bottom, two stacked at the right) on a work area of three monitors: each
// strip's background and its two scroll buttons take one frame-wide
// gradient, painted only where the strip is.
void BM_StudioLookTabAreasOnThreeMonitors(benchmark::State& state)
{
    KTStartToolkitWindows();
    const RECT work = globalData.rectVirtualWork;
    globalData.rectVirtualWork = RECT{0, 0, 3 * 1920, 1040};
    auto* frame = new CFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1920, 1040));
    const CRect strips[] = {CRect(0, 1000, 960, 1022), CRect(960, 1000, 1920, 1022), CRect(1500, 40, 1920, 62),
                            CRect(1500, 500, 1920, 522)};
    std::vector<std::unique_ptr<themetest::FakeTabWindow>> tabs;
    for (const CRect& strip : strips) {
        tabs.push_back(std::make_unique<themetest::FakeTabWindow>());
        tabs.back()->style = 5;
        tabs.back()->CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, strip, frame, 1);
    }
    CKTVisualManagerVS2008 look(TRUE);
    marlevo::testkit::PixelCanvas canvas(960, 22);
    CDC dc;
    dc.Attach(canvas.dc());
    for (auto _ : state) {
        for (const auto& strip : tabs) {
            CRect client;
            strip->GetClientRect(&client);
            look.FillTabsBackground(&dc, strip.get(), client);
            look.FillTabButton(&dc, strip.get(), CRect(client.right - 32, 2, client.right - 16, 20), FALSE, FALSE);
            look.FillTabButton(&dc, strip.get(), CRect(client.right - 16, 2, client.right, 20), FALSE, FALSE);
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    for (const auto& strip : tabs) strip->DestroyWindow();
    frame->DestroyWindow();
    globalData.rectVirtualWork = work;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tabs.size()));
}
BENCHMARK(BM_StudioLookTabAreasOnThreeMonitors);

}  // namespace

// The application's ribbon as the look paints it: the category page, the
// Home tab and two more, four panels with their captions, three large and
// nine small buttons in a cycle of states, and the key tips of six of them.
void PaintApplicationRibbon(CKTVisualManager& look, CDC& dc, std::vector<CKTRibbonButton>& buttons,
                            std::vector<CKTRibbonPanel>& panels, CKTRibbonTab& tab)
{
    CRect page(0, 50, 760, 142);
    look.FillRibbonCategoryBackground(&dc, nullptr, page);
    for (int i = 0; i < 3; ++i) {
        tab.m_rect = CRect(50 + i * 60, 26, 106 + i * 60, 50);
        look.DrawRibbonTab(&dc, &tab, i == 0);
    }
    for (CKTRibbonPanel& panel : panels) {
        CRect rect = panel.m_rect;
        look.DrawRibbonPanel(&dc, &panel, rect);
        CRect caption = panel.m_rectCaption;
        look.DrawRibbonPanelCaption(&dc, &panel, caption);
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        look.FillRibbonButton(&dc, &buttons[i]);
        if (i % 2 == 0) look.DrawRibbonKeyTip(&dc, &buttons[i], CRect(buttons[i].m_rect.TopLeft(), CSize(16, 16)), "h");
    }
}

// Four panels with their captions and twelve buttons (every fourth large)
// in a cycle of highlighted, pressed and checked states.
void LayOutApplicationRibbon(std::vector<CKTRibbonPanel>& panels, std::vector<CKTRibbonButton>& buttons)
{
    panels = std::vector<CKTRibbonPanel>(4);
    buttons = std::vector<CKTRibbonButton>(12);
    for (int p = 0; p < 4; ++p) {
        panels[size_t(p)].m_strName = "Panel";
        panels[size_t(p)].m_rect = CRect(4 + p * 188, 54, 188 + p * 188, 138);
        panels[size_t(p)].m_rectCaption = CRect(4 + p * 188, 122, 188 + p * 188, 138);
    }
    for (int b = 0; b < 12; ++b) {
        CKTRibbonButton& button = buttons[size_t(b)];
        const int panel = b / 3;
        const bool large = b % 4 == 0;
        button.m_rect = large ? CRect(8 + panel * 188, 56, 48 + panel * 188, 120)
                              : CRect(56 + panel * 188, 56 + (b % 3) * 22, 150 + panel * 188, 78 + (b % 3) * 22);
        button.m_bIsHighlighted = b % 3 == 1;
        button.m_bIsPressed = b % 5 == 2;
        button.m_bIsChecked = b % 4 == 3;
    }
}

void BM_SkinnedLookApplicationRibbon(benchmark::State& state)
{
    const bool cold = state.range(0) != 0;
    CKTVisualManager2007* look = BlackSkinnedLook();
    marlevo::testkit::PixelCanvas canvas(760, 150);
    CDC dc;
    dc.Attach(canvas.dc());
    std::vector<CKTRibbonPanel> panels;
    std::vector<CKTRibbonButton> buttons;
    LayOutApplicationRibbon(panels, buttons);
    CKTRibbonTab tab;
    auto clear = [look] {
        for (CKTBitmapCache* cache : {&look->m_cacheRibbonCategoryBack, &look->m_cacheRibbonPanelBackTop,
                                      &look->m_cacheRibbonPanelBackBottom, &look->m_cacheRibbonBtnNormal[0],
                                      &look->m_cacheRibbonBtnNormal[1]})
            cache->Clear();
    };
    for (auto _ : state) {
        if (cold) clear();
        PaintApplicationRibbon(*look, dc, buttons, panels, tab);
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    CKTVisualManager::SetDefaultManager(nullptr);
    state.SetItemsProcessed(state.iterations());
}
// 0: warm caches; 1: the caches emptied before each paint.
BENCHMARK(BM_SkinnedLookApplicationRibbon)->Arg(0)->Arg(1)->Iterations(100);

// The application's ribbon painted by the look for every iteration, with
// the application button's background first when asked.
void RunApplicationRibbon(benchmark::State& state, CKTVisualManager& look, bool applicationButton)
{
    marlevo::testkit::PixelCanvas canvas(760, 150);
    CDC dc;
    dc.Attach(canvas.dc());
    std::vector<CKTRibbonPanel> panels;
    std::vector<CKTRibbonButton> buttons;
    LayOutApplicationRibbon(panels, buttons);
    CKTRibbonTab tab;
    for (auto _ : state) {
        if (applicationButton) look.DrawRibbonMainButtonBackground(&dc, &buttons[0]);
        PaintApplicationRibbon(look, dc, buttons, panels, tab);
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    state.SetItemsProcessed(state.iterations());
}

// The same ribbon and the application button painted in the flat look with
// its style loaded (0 blue, 1 silver, 2 black), the panel caches warm after
// the first paint.
void BM_FlatLookApplicationRibbon(benchmark::State& state)
{
    KTStartToolkitWindows();
    AfxSetResourceHandle(MarlevoResources_benchlook2010());
    CKTVisualManager2010::SelectColorStyle(CKTVisualManager2010::Office2010Style(state.range(0)));
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2010));
    auto* look = static_cast<CKTVisualManager2010*>(CKTVisualManager::Current());
    if (!look->IsStyleInUse()) state.SkipWithError("the flat look's style did not load");
    RunApplicationRibbon(state, *look, true);
    CKTVisualManager::SetDefaultManager(nullptr);
}
BENCHMARK(BM_FlatLookApplicationRibbon)->Arg(0)->Arg(1)->Arg(2);

// The same ribbon painted in the 2012 studio look, in its style given as
// the argument (0 light, 1 dark, 2 blue).
void BM_Studio2012ApplicationRibbon(benchmark::State& state)
{
    KTStartToolkitWindows();
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012Style(state.range(0));
    CKTVisualManagerVS2012 look(TRUE);
    RunApplicationRibbon(state, look, false);
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
}
BENCHMARK(BM_Studio2012ApplicationRibbon)->Arg(0)->Arg(1)->Arg(2);

namespace {

// The dotted environment gradient over a full-HD rectangle, without a window.
void BM_Studio2010EnvironmentFullHd(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::PixelCanvas canvas(1920, -1080);
    CDC dc;
    dc.Attach(canvas.dc());
    CKTVisualManagerVS2010 look(TRUE);
    for (auto _ : state) {
        look.FillEnvironmentBackground(&dc, CRect(0, 0, 1920, 1080), nullptr);
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Studio2010EnvironmentFullHd);

// A strip of 20 tabs, the third active and the fifth hot, on their environment.
void BM_Studio2010StripOf20Tabs(benchmark::State& state)
{
    constexpr int kTabs = 20, kTabWidth = 80, kTabHeight = 22;
    KTStartToolkitWindows();
    marlevo::testkit::PixelCanvas canvas(kTabs * kTabWidth, -(kTabHeight + 4));
    CDC dc;
    dc.Attach(canvas.dc());
    themetest::FakeTabWindow tabs;
    tabs.visible = kTabs;
    tabs.active = 2;
    tabs.hot = 4;
    tabs.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, kTabs * kTabWidth, kTabHeight + 4), nullptr, 0);
    CKTVisualManagerVS2010 look(TRUE);
    for (auto _ : state) {
        look.FillTabsBackground(&dc, &tabs, CRect(0, 0, kTabs * kTabWidth, kTabHeight + 4));
        for (int i = 0; i < kTabs; ++i) {
            CRect tab(i * kTabWidth, 0, (i + 1) * kTabWidth, kTabHeight);
            look.DrawTab(&dc, tab, i, i == 2, &tabs);
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    tabs.DestroyWindow();
    dc.Detach();
    state.SetItemsProcessed(state.iterations() * kTabs);
}
BENCHMARK(BM_Studio2010StripOf20Tabs);

// The 2012 studio look's WM_NCPAINT of a 1280 x 800 frame: caption with
// text and three buttons, border ring, outline and the status strip.
void BM_Studio2012FrameNonClientPaint(benchmark::State& state)
{
    KTStartToolkitWindows();
    CKTVisualManagerVS2012 look(TRUE);
    BenchFrame frame;
    frame.CreateEx(0, "Static", "Marlevo", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE,
                   CRect(0, 0, 1280, 800), nullptr, 0);
    CRect client;
    frame.GetClientRect(client);
    StripBar bar;
    bar.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, client.bottom - 22, client.right, client.bottom),
                 &frame, 59393);
    std::vector<std::unique_ptr<CKTFrameCaptionButton>> owned;
    std::vector<CKTFrameCaptionButton*> buttons;
    int left = 1280 - 47;
    for (UINT hit : {19u, 26u, 27u}) {
        owned.push_back(std::make_unique<CKTFrameCaptionButton>(hit, &frame));
        owned.back()->SetRect(CRect(left, 1, left + 47, 23));
        buttons.push_back(owned.back().get());
        left -= 47;
    }
    for (auto _ : state) benchmark::DoNotOptimize(look.DrawFrameCaption(&frame, buttons, CRect()));
    bar.DestroyWindow();
    frame.DestroyWindow();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Studio2012FrameNonClientPaint);

// The 2012 studio look in its dark style: a toolbar of 50 buttons in turn
// resting, hot, pressed and checked (fill, frame, text colour), then a
// popup menu of 20 items (border, background, image column of a rarely
// used run, separators, checked marks and one highlighted item).
void BM_Studio2012ToolbarOf50Buttons(benchmark::State& state)
{
    KTStartToolkitWindows();
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Dark;
    CKTVisualManagerVS2012 look(TRUE);
    marlevo::testkit::PixelCanvas canvas(kButtons * kButtonSize + 10, kButtonSize + 4);
    CDC dc;
    dc.Attach(canvas.dc());
    const CRect bar(0, 0, kButtons * kButtonSize + 10, kButtonSize + 4);
    for (auto _ : state) {
        look.FillBarBackground(&dc, nullptr, bar, bar);
        look.DrawBarGripper(&dc, CRect(0, 0, 8, kButtonSize + 4), TRUE, nullptr);
        for (int i = 0; i < kButtons; ++i) {
            CKTLookButtonState button;
            button.style = i % 4 == 3 ? CKTLookButtonState::kChecked : 0;
            const int buttonState = i % 3;
            CRect rect(10 + i * kButtonSize, 2, 10 + (i + 1) * kButtonSize, 2 + kButtonSize);
            CRect frame = rect;
            look.FillButtonInterior(&dc, button, rect, buttonState);
            look.DrawButtonBorder(&dc, button, frame, buttonState);
            benchmark::DoNotOptimize(look.GetToolbarButtonTextColor(button, buttonState));
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_Studio2012ToolbarOf50Buttons);

void BM_Studio2012PopupMenuOf20Items(benchmark::State& state)
{
    constexpr int kItems = 20, kItemHeight = 22, kWidth = 220;
    KTStartToolkitWindows();
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Dark;
    CKTVisualManagerVS2012 look(TRUE);
    marlevo::testkit::PixelCanvas canvas(kWidth, kItems * kItemHeight + 4);
    CDC dc;
    dc.Attach(canvas.dc());
    const CRect menu(0, 0, kWidth, kItems * kItemHeight + 4);
    CKTPopupMenuBar bar;
    for (auto _ : state) {
        look.DrawMenuBorder(&dc, nullptr, menu);
        look.FillBarBackground(&dc, &bar, CRect(2, 2, kWidth - 2, menu.bottom - 2), CRect());
        CRect rarelyUsed(2, 2 + 10 * kItemHeight, kWidth - 2, 2 + 13 * kItemHeight);
        look.FillMenuImageColumn(&dc, rarelyUsed);
        for (int i = 0; i < kItems; ++i) {
            CRect row(2, 2 + i * kItemHeight, kWidth - 2, 2 + (i + 1) * kItemHeight);
            if (i % 5 == 4) {
                look.DrawSeparator(&dc, &bar, row, FALSE);
                continue;
            }
            CKTLookButtonState item;
            item.kind = CKTLookButtonState::kMenuItem;
            item.style = i % 3 == 0 ? CKTLookButtonState::kChecked : 0;
            if (i == 7) look.FillButtonInterior(&dc, item, row, 2);
            if (item.IsChecked()) {
                CRect image(row.left + 1, row.top + 1, row.left + 23, row.bottom - 1);
                look.DrawMenuItemButtonBorder(&dc, item, image, 1);
                look.DrawMenuImageArea(&dc, item, image, i == 7, i % 2 == 0);
            }
            benchmark::DoNotOptimize(look.GetMenuItemTextColorByState(nullptr, i == 7, FALSE));
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Studio2012PopupMenuOf20Items);

// The 2012 studio look's grid colour record, every block, in the style of
// the argument (0 Light, 1 Dark, 2 Blue).
void BM_Studio2012GridDefaultColors(benchmark::State& state)
{
    KTStartToolkitWindows();
    const CKTVisualManagerVS2012::VS2012Style styles[] = {
        CKTVisualManagerVS2012::VS2012_Light, CKTVisualManagerVS2012::VS2012_Dark, CKTVisualManagerVS2012::VS2012_Blue};
    CKTVisualManagerVS2012::m_Style = styles[state.range(0)];
    CKTVisualManagerVS2012 look(TRUE);
    for (auto _ : state) {
        CKTGridColorData colors;
        benchmark::DoNotOptimize(look.GetGridDefaultColors(colors, nullptr));
        benchmark::DoNotOptimize(colors);
    }
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Studio2012GridDefaultColors)->Arg(0)->Arg(1)->Arg(2);

// A grid header row of 50 columns in the 2012 studio look: the select-all
// corner, then each column's fill, border (every third pressed), text
// colour and, on the sorted column, the sort arrow.
void BM_Studio2012GridHeaderRowOf50Columns(benchmark::State& state)
{
    constexpr int kColumns = 50, kColumnWidth = 60, kHeaderHeight = 22, kCorner = 20;
    KTStartToolkitWindows();
    CKTVisualManagerVS2012 look(TRUE);
    marlevo::testkit::PixelCanvas canvas(kCorner + kColumns * kColumnWidth, kHeaderHeight);
    CDC dc;
    dc.Attach(canvas.dc());
    for (auto _ : state) {
        const CRect corner(0, 0, kCorner, kHeaderHeight);
        look.FillGridSelectAllArea(&dc, nullptr, corner, FALSE);
        look.DrawGridSelectAllBorder(&dc, nullptr, corner, FALSE);
        for (int i = 0; i < kColumns; ++i) {
            const CRect column(kCorner + i * kColumnWidth, 0, kCorner + (i + 1) * kColumnWidth, kHeaderHeight);
            const BOOL pressed = i % 3 == 2;
            look.FillGridColumnHeader(&dc, nullptr, column);
            look.DrawGridColumnHeaderBorder(&dc, nullptr, column, pressed);
            benchmark::DoNotOptimize(look.GetHeaderItemTextColor(nullptr, pressed, FALSE));
            if (i == 1) look.DrawGridSortArrow(nullptr, &dc, CRect(column.right - 14, 0, column.right - 2, kHeaderHeight), TRUE);
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    state.SetItemsProcessed(state.iterations() * kColumns);
}
BENCHMARK(BM_Studio2012GridHeaderRowOf50Columns);

}  // namespace
