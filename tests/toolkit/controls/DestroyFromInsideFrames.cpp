// The destroy-from-inside fixture's frames and what lives in them: the
// frame itself, an MDI child, a docked pane, a floating pane and its mini
// frame, a toolbar and the menu bar, a toolbar's drop-down, the customise
// window, the ribbon bar, a ribbon panel's popup, the application menu, a
// ribbon button's menu, the mini toolbar, the backstage view, and the
// Outlook bar's popup. Each is made in a frame of its own that hears the
// trip (owned by the stage's host), which goes after the case.
#include <afx.h>

#include <memory>

#include "DestroyFromInside.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookPopupWnd.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/ribbon/elements/KTRibbonFloaty.h"
#include "toolkit/toolbars/KTDropDownFrame.h"
#include "toolkit/toolbars/KTDropDownToolBar.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace destroy_from_inside {
namespace {

const CRect kFrameRect(20, 20, 420, 320);
constexpr UINT kFirstCommand = 101;
constexpr UINT kTopDockBar = 0xE81B;

// A frame owned by the host with docking on every side (it deletes itself
// with its window).
template <class Frame>
Frame* NewFrame(CWnd& host)
{
    auto* frame = new Frame;
    frame->m_bAutoMenuEnable = FALSE;  // the commands stay enabled without update handlers
    if (!frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrameRect, &host)) return nullptr;
    frame->DockManager().Create(frame);
    frame->EnableDockSides(0xF000);
    return frame;
}

std::function<void()> DestroyLater(CWnd* frame)
{
    return [window = frame->GetSafeHwnd()] {
        if (::IsWindow(window)) ::DestroyWindow(window);
    };
}

HMENU MakeMenu()
{
    HMENU bar = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    for (UINT id = kFirstCommand; id < kFirstCommand + 3; ++id) ::AppendMenuA(file, MF_STRING, id, "Item");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    ::AppendMenuA(bar, MF_STRING, kFirstCommand + 3, "&Run");
    return bar;
}

Made MakeFrameKind(CWnd& host)
{
    auto* frame = NewFrame<CKTFrameWnd>(host);
    if (frame == nullptr) return {};
    frame->RecalcLayout();
    return {frame};
}

// An MDI child defaults through the MDI child procedure directly: the trip
// waits there.
class TrippedMDIChild : public CKTMDIChildWnd {
protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (TripAtDefault(m_hWnd, message)) return 0;
        return CKTMDIChildWnd::DefWindowProc(message, wParam, lParam);
    }
};

Made MakeMDIChild(CWnd& host)
{
    auto* frame = new HearsTheTrip<CKTMDIFrameWnd>;
    if (!frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrameRect, &host)) return {};
    HMENU menu = MakeMenu();
    ::SetMenu(frame->GetSafeHwnd(), menu);
    frame->m_hMenuDefault = menu;
    frame->RecalcLayout();
    auto* child = new TrippedMDIChild;  // deletes itself with its window
    if (!child->Create(nullptr, "Child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 250, 200),
                       frame)) {
        ::DestroyWindow(frame->GetSafeHwnd());
        return {};
    }
    child->RecalcLayout();
    Made made{child};
    made.cleanUp = DestroyLater(frame);
    return made;
}

CKTDockingControlBar* DockPane(CKTFrameWnd& frame)
{
    auto* pane = new FreedWithItsWindow<CKTDockingControlBar>;
    if (!pane->CreatePaneSized("Pane", &frame, CSize(160, 160), TRUE, 301,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, 0x20, 0x0F))
        return nullptr;
    pane->EnableDocking(0xF000);
    pane->DockAtFrameSide(CBRS_LEFT);
    frame.RecalcLayout();
    return pane;
}

Made MakeDockedPane(CWnd& host)
{
    auto* frame = NewFrame<HearsTheTrip<CKTFrameWnd>>(host);
    if (frame == nullptr) return {};
    CKTDockingControlBar* pane = DockPane(*frame);
    Made made{pane};
    made.cleanUp = DestroyLater(frame);
    return made;
}

CKTDockingControlBar* FloatingPane(CKTFrameWnd& frame)
{
    CKTDockingControlBar* pane = DockPane(frame);
    if (pane == nullptr || !pane->FloatBar(CRect(120, 120, 300, 300), kDockShow, TRUE)) return nullptr;
    return pane;
}

Made MakeFloatingPane(CWnd& host)
{
    auto* frame = NewFrame<HearsTheTrip<CKTFrameWnd>>(host);
    if (frame == nullptr) return {};
    Made made{FloatingPane(*frame)};
    made.cleanUp = DestroyLater(frame);
    return made;
}

Made MakeMiniFrame(CWnd& host)
{
    auto* frame = NewFrame<HearsTheTrip<CKTFrameWnd>>(host);
    if (frame == nullptr) return {};
    CKTDockingControlBar* pane = FloatingPane(*frame);
    Made made{pane != nullptr ? pane->GetParentMiniFrame() : nullptr};
    made.cleanUp = DestroyLater(frame);
    return made;
}

Made MakeToolBar(CWnd& host)
{
    auto* frame = NewFrame<HearsTheTrip<CKTFrameWnd>>(host);
    if (frame == nullptr) return {};
    auto* bar = new FreedWithItsWindow<CKTToolBar>;
    if (!bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 201)) return {};
    for (UINT id = kFirstCommand; id < kFirstCommand + 4; ++id)
        bar->InsertButtonObject(new CKTToolbarButton(id, -1, "Tool"));
    bar->EnableDocking(0xF000);
    frame->RegisterBar(bar);
    frame->DockBarAt(bar, kTopDockBar);
    frame->RecalcLayout();
    Made made{bar};
    made.cleanUp = DestroyLater(frame);
    return made;
}

Made MakeMenuBar(CWnd& host)
{
    auto* frame = NewFrame<HearsTheTrip<CKTFrameWnd>>(host);
    if (frame == nullptr) return {};
    ::SetMenu(frame->GetSafeHwnd(), MakeMenu());
    if (!frame->Impl().CreateMenuBar()) return {};
    frame->RecalcLayout();
    Made made{frame->Impl().GetMenuBar()};
    made.outlivesItsWindow = true;  // the frame's: deleted with the frame
    made.cleanUp = DestroyLater(frame);
    return made;
}

// The drop-down of a toolbar's buttons (it deletes itself with its window),
// its source bar hidden in a frame.
Made MakeDropDownFrame(CWnd& host)
{
    auto* frame = NewFrame<HearsTheTrip<CKTFrameWnd>>(host);
    if (frame == nullptr) return {};
    auto source = std::make_shared<CKTDropDownToolBar>();
    Made made;
    made.cleanUp = [source, window = frame->GetSafeHwnd()] {
        CKTDropDownFrame::CloseFramesOf(source.get());
        if (::IsWindow(window)) ::DestroyWindow(window);
    };
    if (!source->CreateToolBar(frame, WS_CHILD | CBRS_TOP, 202)) return made;
    for (UINT id = kFirstCommand; id < kFirstCommand + 4; ++id)
        source->InsertButtonObject(new CKTToolbarButton(id, -1, "Tool"));
    auto* dropDown = new CKTDropDownFrame;
    if (dropDown->Create(frame, 120, 120, source.get())) made.wnd = dropDown;
    return made;
}

// A ribbon bar in a frame, its object the maker's (the bar does not delete
// itself), with one category of one panel, and a backstage behind the
// application button.
struct RibbonOnFrame {
    HearsTheTrip<CKTFrameWnd>* frame = nullptr;  // deletes itself with its window
    HWND frameWindow = nullptr;
    std::unique_ptr<CKTRibbonMainButton> mainButton = std::make_unique<CKTRibbonMainButton>();
    std::unique_ptr<CKTRibbonBar> bar = std::make_unique<CKTRibbonBar>(TRUE);
    CKTRibbonPanel* panel = nullptr;
    CKTRibbonButton* menuButton = nullptr;  // a button with a menu of three
};

enum class MainMenu { Backstage, ApplicationMenu };

std::shared_ptr<RibbonOnFrame> MakeRibbon(CWnd& host, MainMenu mainMenu = MainMenu::Backstage)
{
    auto ribbon = std::make_shared<RibbonOnFrame>();
    ribbon->frame = NewFrame<HearsTheTrip<CKTFrameWnd>>(host);
    if (ribbon->frame == nullptr) return nullptr;
    ribbon->frameWindow = ribbon->frame->GetSafeHwnd();
    CKTRibbonBar& bar = *ribbon->bar;
    CKTRibbonCategory* home = bar.AddCategory("Home", 0, 0);
    ribbon->panel = home->AddPanel("Outputs", nullptr);
    for (UINT id = kFirstCommand; id < kFirstCommand + 3; ++id) ribbon->panel->Add(new CKTRibbonButton(id, "Run"));
    ribbon->menuButton = new CKTRibbonButton(kFirstCommand + 4, "More");
    for (UINT id = kFirstCommand + 5; id < kFirstCommand + 8; ++id)
        ribbon->menuButton->AddSubItem(new CKTRibbonButton(id, "Item"));
    ribbon->panel->Add(ribbon->menuButton);
    if (mainMenu == MainMenu::Backstage) {
        CKTRibbonBackstageViewPanel* backstage = bar.AddBackstageCategory("File", 0);
        backstage->Add(new CKTRibbonButton(kFirstCommand + 10, "&Close"));
        backstage->Add(new CKTRibbonButton(kFirstCommand + 11, "&Options"));
        bar.SetBackstageMode(TRUE);
    } else {
        CKTRibbonMainPanel* main = bar.AddMainCategory("File", 0, 0);
        main->Add(new CKTRibbonButton(kFirstCommand + 10, "&Close"));
        main->Add(new CKTRibbonButton(kFirstCommand + 11, "&Options"));
    }
    bar.SetApplicationButton(ribbon->mainButton.get(), CSize(45, 45));
    if (!bar.CreateBar(ribbon->frame, 0x50002800, 59398)) return nullptr;
    ribbon->frame->RecalcLayout();
    return ribbon;
}

// The frame goes, then the bar (as the application ends its ribbon).
std::function<void()> EndRibbon(std::shared_ptr<RibbonOnFrame> ribbon)
{
    return [ribbon] {
        if (::IsWindow(ribbon->frameWindow)) ::DestroyWindow(ribbon->frameWindow);
        if (::IsWindow(ribbon->bar->GetSafeHwnd())) ribbon->bar->DestroyWindow();
        ribbon->bar.reset();
        ribbon->mainButton.reset();
    };
}

Made MakeRibbonBar(CWnd& host)
{
    std::shared_ptr<RibbonOnFrame> ribbon = MakeRibbon(host);
    if (ribbon == nullptr) return {};
    Made made{ribbon->bar.get()};
    made.outlivesItsWindow = true;
    made.cleanUp = EndRibbon(ribbon);
    return made;
}

Made MakeRibbonPanelPopup(CWnd& host)
{
    std::shared_ptr<RibbonOnFrame> ribbon = MakeRibbon(host);
    if (ribbon == nullptr) return {};
    Made made{ribbon->panel->ShowPopup()};  // deletes itself with its window
    made.cleanUp = EndRibbon(ribbon);
    return made;
}

// The bar of a ribbon popup (it deletes itself with its window); the
// ribbon goes after the case.
Made RibbonPopupBar(const std::shared_ptr<RibbonOnFrame>& ribbon, CKTPopupMenu* popup)
{
    Made made = popup != nullptr ? BarOfPopup(popup->GetMenuBar(), popup) : Made{};
    made.cleanUp = EndRibbon(ribbon);
    return made;
}

Made MakeRibbonApplicationMenu(CWnd& host)
{
    std::shared_ptr<RibbonOnFrame> ribbon = MakeRibbon(host, MainMenu::ApplicationMenu);
    if (ribbon == nullptr) return {};
    ribbon->mainButton->OpenMainMenu();
    return RibbonPopupBar(ribbon, ribbon->mainButton->GetPopupMenu());
}

Made MakeRibbonButtonMenu(CWnd& host)
{
    std::shared_ptr<RibbonOnFrame> ribbon = MakeRibbon(host);
    if (ribbon == nullptr) return {};
    ribbon->menuButton->ShowPopupMenu();
    return RibbonPopupBar(ribbon, ribbon->menuButton->GetPopupMenu());
}

// The mini toolbar with copies of the panel's first buttons.
Made MakeRibbonMiniToolbar(CWnd& host)
{
    std::shared_ptr<RibbonOnFrame> ribbon = MakeRibbon(host);
    if (ribbon == nullptr) return {};
    CKTRibbonElementArray elements{ribbon->panel->GetElement(0), ribbon->panel->GetElement(1)};
    auto* floaty = new CKTRibbonFloaty(ribbon->bar.get(), elements, FALSE);
    if (!floaty->CreatePopup(ribbon->frame, 200, 200, nullptr)) return RibbonPopupBar(ribbon, nullptr);
    return RibbonPopupBar(ribbon, floaty);
}

Made MakeBackstage(CWnd& host)
{
    std::shared_ptr<RibbonOnFrame> ribbon = MakeRibbon(host);
    if (ribbon == nullptr) return {};
    ribbon->bar->OpenBackstageAt(-1);
    Made made{CKTRibbonBackstageView::GetOpenView()};
    made.cleanUp = EndRibbon(ribbon);
    return made;
}

// The customise window over a frame (it deletes itself with its window).
Made MakeCustomizeWindow(CWnd& host)
{
    auto* frame = NewFrame<HearsTheTrip<CKTFrameWnd>>(host);
    if (frame == nullptr) return {};
    auto* sheet = new CKTToolbarCustomize(frame);
    Made made;
    made.cleanUp = DestroyLater(frame);
    if (sheet->Create()) made.wnd = sheet;
    return made;
}

// The popup of a collapsed Outlook bar's page (it deletes itself with its
// window); the bar docked at the frame's left.
Made MakeOutlookPopup(CWnd& host)
{
    auto* frame = NewFrame<HearsTheTrip<CKTFrameWnd>>(host);
    if (frame == nullptr) return {};
    auto* bar = new CKTOutlookBar;  // the maker's: deleted after the frame
    Made made;
    made.cleanUp = [bar, window = frame->GetSafeHwnd()] {
        if (::IsWindow(window)) ::DestroyWindow(window);
        delete bar;
    };
    if (!bar->Create("Shortcuts", frame, CRect(0, 0, 180, 300), 0xE800,
                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, 0))
        return made;
    bar->SetNavigationPaneLook(TRUE);
    for (UINT page = 0; page < 2; ++page)
        if (bar->CreateCustomPage(page == 0 ? "Inputs" : "Outputs", 501 + page) == nullptr) return made;
    bar->EnableDocking(kBarAlignAny);
    bar->DockAtFrameSide(CBRS_LEFT);
    frame->RecalcLayout();
    CKTOutlookWnd& tabs = *bar->GetOutlookWnd();
    tabs.SetCollapsible(TRUE);
    tabs.ActivateTab(1);
    if (!tabs.ToggleCollapsed(FALSE) || !tabs.OpenPopup()) return made;
    made.wnd = tabs.GetPopup();
    return made;
}

}  // namespace

std::vector<WindowKind> FrameWindowKinds()
{
    return {
        {"frame", MakeFrameKind},
        {"mdi_child", MakeMDIChild},
        {"docked_pane", MakeDockedPane},
        {"floating_pane", MakeFloatingPane},
        {"mini_frame", MakeMiniFrame},
        {"toolbar", MakeToolBar},
        {"menu_bar", MakeMenuBar},
        {"drop_down_frame", MakeDropDownFrame},
        {"ribbon_bar", MakeRibbonBar},
        {"ribbon_panel_popup", MakeRibbonPanelPopup},
        {"backstage", MakeBackstage},
        {"ribbon_application_menu", MakeRibbonApplicationMenu},
        {"ribbon_button_menu", MakeRibbonButtonMenu},
        {"ribbon_mini_toolbar", MakeRibbonMiniToolbar},
        {"customize_window", MakeCustomizeWindow},
        {"outlook_popup", MakeOutlookPopup},
    };
}

}  // namespace destroy_from_inside
