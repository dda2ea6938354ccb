// The application menu's panel: its layout (command column, right element,
// bottom row from the right with wrapping, the gap under the commands),
// opening from the application button with the button drawn over the popup
// and closing it, the recent files list (pinned files first, each file once,
// the numbered captions, pins toggled and recorded) and the pinned file's
// opening without an application object; its search box.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/InputScript.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTRecentFileButton.h"
#include "toolkit/ribbon/KTRecentFileLabel.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonRecentFilesList.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"

namespace mainpaneltest {

namespace rf = ribbon_fixture;

// Checks the application menu's main panel at three levels. The layout tests fill a panel with
// fake elements of fixed size and compare the rectangles that Reposition gives them. The recent
// files tests fill a list from an application object and a workspace, which the list finds by
// itself. The menu tests open the menu of a ribbon in a frame: its popup shows a copy of the bar's
// panel, so they change the bar's panel before opening and look elements up in the copy
// afterwards. Elements made here with new belong to the panel they are added to.
CFakeRibbonElement* Sized(int width, int height, LPCSTR text = "Item")
{
    auto* element = new CFakeRibbonElement;
    element->SetText(text);
    element->regular = CSize(width, height);
    return element;
}

// Margins 4 and 2, the first command 10 pixels below the top.
struct MainPanelLayout {
    // The expected rectangles start from these values: the first command lies at x = 4 and y = 2 +
    // 10 = 12. The memory DC lets Reposition measure without a window.
    MainPanelLayout()
    {
        panel.m_nMarginX = 4;
        panel.m_nMarginY = 2;
        panel.SetTopOffset(10);
        dc.CreateCompatibleDC(nullptr);
    }
    CRect Rect(CKTBaseRibbonElement* element) const { return element->GetRect(); }

    // Declared first, so the host is built before the panel and torn down after it.
    rf::RibbonHost host;
    CKTRibbonMainPanel panel;
    CDC dc;
};

TEST(KTRibbonMainPanel, TheCommandColumnTheRightElementAndTheBottomRowFromTheRight)
{
    // Worked leftwards from 182: the last button takes 40 + 3 = 43, so 139 to 182; 4 further left,
    // at 135, the other takes 33 and starts at 102. Three buttons of 60 take 63 each: 119 to 182,
    // then 52 to 115. The next would run from -15 to 48, so it moves to a row of its own at the
    // right, 16 lower, at 73 + 16 = 89.
    const struct {
        const char* name;
        std::vector<int> bottomWidths;  // the bottom row, in the order added
        std::vector<CRect> bottomRects;
        // A margin of 2 under the lowest row: 89 + 2 = 91 with one row, 105 + 2 = 107 with two.
        int panelBottom;
    } rows[] = {
        // The last added is rightmost; 3 pixels wider each, 4 apart, below the right element.
        {"two buttons", {30, 40}, {CRect(102, 73, 135, 89), CRect(139, 73, 182, 89)}, 91},
        // A third that passes the row's left limit starts a new row at the right.
        {"wrapping", {60, 60, 60}, {CRect(119, 89, 182, 105), CRect(52, 73, 115, 89), CRect(119, 73, 182, 89)}, 107},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MainPanelLayout layout;
        CKTRibbonMainPanel& panel = layout.panel;
        CFakeRibbonElement* first = Sized(50, 20);
        CFakeRibbonElement* second = Sized(70, 24);
        std::vector<CFakeRibbonElement*> bottom;
        for (int width : row.bottomWidths) {
            bottom.push_back(Sized(width, 16));
            // The bottom row is filled before the panel has a command, so the later Add calls must
            // insert in front of it.
            panel.AddBottomElement(bottom.back());
        }
        CFakeRibbonElement* right = Sized(100, 60);
        panel.AddToRight(right, 0);
        // Commands go before the right element and the bottom row, whenever added.
        panel.Add(first);
        panel.Add(second);
        EXPECT_EQ(panel.GetCommandCount(), 2);
        EXPECT_EQ(panel.GetElement(0), first);
        // Index 2 is the first after the two commands; the bottom elements follow from index 3.
        EXPECT_EQ(panel.GetElement(2), right);
        panel.Reposition(&layout.dc, CRect(0, 0, 1000, 1000));
        // One command per line from the top offset, as wide as the widest.
        EXPECT_EQ(first->GetRect(), CRect(4, 12, 82, 32));
        // Both commands are 78 wide, the wider one's 70 plus 4 on each side, hence 4 to 82. Each
        // starts where the one above ends: 12 + 20 = 32, and 32 + 24 = 56.
        EXPECT_EQ(second->GetRect(), CRect(4, 32, 82, 56));
        // The column's frame, made as high as the right element.
        EXPECT_EQ(panel.GetCommandsRect(), CRect(3, 11, 83, 71));
        // The right element starts on the frame's right edge, 83, and is 100 wide. The commands
        // end at 56, but the frame is stretched to 71 to give the right element's height of 60;
        // the element itself keeps one pixel clear at the top and the bottom, 12 to 70.
        EXPECT_EQ(right->GetRect(), CRect(83, 12, 183, 70));
        for (size_t i = 0; i < bottom.size(); ++i) EXPECT_EQ(bottom[i]->GetRect(), row.bottomRects[i]) << i;
        EXPECT_EQ(panel.GetRect(), CRect(0, 0, 190, row.panelBottom));
        // This frame spans both parts: left, top and bottom from the column's frame, and the right
        // edge, 183, from the right element. The bottom row stays outside.
        EXPECT_EQ(panel.GetMenuModeFrameRect(), CRect(3, 11, 183, 71));
    }
}

TEST(KTRibbonMainPanel, WithoutBottomElementsOneTextHeightFollowsTheCommands)
{
    MainPanelLayout layout;
    layout.panel.Add(Sized(50, 20));
    layout.panel.Reposition(&layout.dc, CRect(0, 0, 1000, 1000));
    const int text = globalUtils.GetTextHeight(nullptr);
    // Margin, top offset and the one command make 2 + 10 + 20 = 32; the text height comes on top,
    // in place of a bottom row.
    EXPECT_EQ(layout.panel.GetRect().Height(), 2 + 10 + 20 + text);
    // 50 + 16 + 4 = 70, which is 4 more than the 66 that RecalcWidths reports below.
    EXPECT_EQ(layout.panel.GetRect().Width(), 50 + 4 * 4 + 4);
    // The width measured at an unbounded size is the panel's only width.
    layout.panel.RecalcWidths(&layout.dc, 0);
    EXPECT_EQ(layout.panel.GetStepWidths(), std::vector<int>{50 + 4 * 4});
    CRect area;
    EXPECT_FALSE(layout.panel.GetSubMenuArea(area)) << "no right element";
}

// An element that counts its drawings.
class CCountedElement : public CFakeRibbonElement {
public:
    // Nothing is painted, so the count shows just whether the panel called the element.
    void OnDraw(CDC*) override { ++draws; }
    int draws = 0;
};

// An element that hands out a part of its own to be drawn (as a toolbar-mode
// button does its default sub-item).
class CElementWithPart : public CCountedElement {
public:
    // The caller gets a plain pointer; the element keeps the part and deletes it with itself.
    CKTBaseRibbonElement* GetDefaultSubItem() const override { return part.get(); }
    std::unique_ptr<CCountedElement> part = std::make_unique<CCountedElement>();
};

TEST(KTRibbonMainPanel, ThePartAnElementHandsOutIsDrawnWithIt)
{
    MainPanelLayout layout;
    auto* element = new CElementWithPart;
    element->regular = CSize(50, 20);
    layout.panel.Add(element);
    layout.panel.Reposition(&layout.dc, CRect(0, 0, 1000, 1000));
    // A new memory DC holds a bitmap of one pixel, so a larger one is selected to give the panel a
    // surface to draw on.
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&layout.dc, 300, 300);
    CBitmap* old = layout.dc.SelectObject(&bitmap);
    layout.panel.OnDraw(&layout.dc);
    EXPECT_EQ(element->draws, 1);
    EXPECT_EQ(element->part->draws, 0) << "a part without a rectangle is not drawn";
    // Reposition placed the element at 4 to 62 but gave its part no rectangle. One set by hand,
    // beside the element, is enough for the next OnDraw to include the part.
    element->part->SetRect(CRect(70, 12, 120, 32));
    layout.panel.OnDraw(&layout.dc);
    EXPECT_EQ(element->draws, 2);
    // Two calls of OnDraw in all: the element was drawn in both, its part in the second alone.
    EXPECT_EQ(element->part->draws, 1);
    // A bitmap cannot be deleted while a DC holds it, and this one is destroyed before the
    // layout's DC.
    layout.dc.SelectObject(old);
}

TEST(KTRibbonMainPanel, ACopyKeepsItsRightElementAndEmptiesTheRecentFilesList)
{
    MainPanelLayout layout;
    layout.panel.Add(Sized(50, 20));
    layout.panel.AddRecentFilesList("Recent", 300, TRUE);
    auto* list = dynamic_cast<CKTRibbonRecentFilesList*>(layout.panel.GetRightElement());
    ASSERT_NE(list, nullptr);
    list->AddElement(new CKTRecentFileLabel("stale"));
    // A second right element replaces (and deletes) the first.
    layout.panel.AddRecentFilesList("Recent documents", 250, TRUE);
    // One command and one right element. The first list is gone by now, so its pointer must not be
    // used after the second AddRecentFilesList.
    EXPECT_EQ(layout.panel.GetElementCount(), 2);
    CKTRibbonMainPanel copy;
    copy.CopyFrom(layout.panel);
    auto* copied = dynamic_cast<CKTRibbonRecentFilesList*>(copy.GetRightElement());
    ASSERT_NE(copied, nullptr);
    // The copy's right element must be the one in its own element list, at index 1 behind the
    // single command, and not a pointer into the source panel.
    EXPECT_EQ(copied, copy.GetElement(1));
    EXPECT_EQ(std::string(copied->GetText()), "Recent documents");
    EXPECT_TRUE(copied->ShowsPins());
    EXPECT_EQ(copied->GetCount(), 0);
    EXPECT_EQ(copy.GetTopOffset(), 10);
    // The width given with the second list, not the 300 of the one it replaced.
    EXPECT_EQ(copy.m_nRightWidth, 250);
}

// ---- the recent files list ----

// An application with a recent file list, a workspace for the pins and a current folder of its own.
struct RecentFiles {
    RecentFiles()
    {
        char buffer[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, buffer);
        savedFolder = buffer;
        ::CreateDirectoryA(Folder().c_str(), nullptr);
        ::SetCurrentDirectoryA(Folder().c_str());
        ::GetCurrentDirectoryA(MAX_PATH, buffer);
        // The folder is read back from the system, so the paths built on it have the spelling that
        // the system reports for the current folder.
        current = buffer;
        // Room for 16 files, more than the twelve that a test adds, so none drops out. The
        // destructor below deletes the list.
        app.m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16);
    }
    // The order matters. The list pointer is cleared after the delete, so that the application
    // object, destroyed later, does not hold a dangling one. The old current folder is restored
    // before the removal, because Windows does not remove a folder that is in use as the current
    // one. RemoveDirectory takes empty folders only, which holds as the tests use names and create
    // no files.
    ~RecentFiles()
    {
        delete app.m_pRecentFileList;
        app.m_pRecentFileList = nullptr;
        ::SetCurrentDirectoryA(savedFolder.c_str());
        ::RemoveDirectoryA(Folder().c_str());
    }
    static std::string Folder() { return std::string(::testing::TempDir()) + "ribbon_recent_files"; }
    std::string InCurrent(const char* name) const { return current + "\\" + name; }
    // The entries' captions and paths, after the caption line.
    std::vector<std::string> Captions(CKTRibbonRecentFilesList& list) const
    {
        std::vector<std::string> captions;
        // Starts at 1 because element 0 is the caption line.
        for (int i = 1; i < list.GetCount(); ++i) captions.push_back(std::string(list.GetElement(i)->GetText()));
        return captions;
    }

    rf::RibbonHost host;
    // The list under test is handed neither this object nor the workspace, so both must exist when
    // FillList runs.
    CWinApp app{"Marlevo"};
    CKTWorkspace workspace;
    std::string savedFolder, current;
};

TEST(KTRibbonRecentFilesList, PinnedFilesFirstEachFileOnceAndNumberedCaptions)
{
    RecentFiles files;
    // Added oldest first: the list shows the newest first.
    for (int i = 12; i >= 1; --i) {
        const std::string name = "f" + std::to_string(i) + ".ts";
        files.app.m_pRecentFileList->Add(files.InCurrent(name.c_str()).c_str());
    }
    files.workspace.SetPinned(TRUE, files.InCurrent("pinned.ts").c_str(), TRUE);
    // Pinned and recent, in another case: listed once, as the pinned entry.
    files.workspace.SetPinned(TRUE, files.InCurrent("F3.TS").c_str(), TRUE);
    // Outside the current folder, so its caption must keep the full path where the others show the
    // bare name.
    files.workspace.SetPinned(TRUE, "Q:\\elsewhere\\far.ts", TRUE);
    CKTRibbonRecentFilesList list("Recent", TRUE);
    list.FillList();
    ASSERT_NE(dynamic_cast<CKTRecentFileLabel*>(list.GetElement(0)), nullptr);
    EXPECT_EQ(std::string(list.GetElement(0)->GetText()), "Recent");
    // Three pinned and twelve recent files make fourteen entries, since F3.TS is in both; the
    // recent ones therefore go from f2 to f4. The first nine have their digit as the access key,
    // the tenth has 0, written "1&0", and the eleventh onwards have no number.
    const std::vector<std::string> expected = {
        "&1 pinned.ts", "&2 F3.TS", "&3 Q:\\elsewhere\\far.ts", "&4 f1.ts", "&5 f2.ts", "&6 f4.ts", "&7 f5.ts",
        "&8 f6.ts", "&9 f7.ts", "1&0 f8.ts", "f9.ts", "f10.ts", "f11.ts", "f12.ts"};
    EXPECT_EQ(files.Captions(list), expected);
    auto* pinned = dynamic_cast<CKTRecentFileButton*>(list.GetElement(1));
    // Index 0 is the caption and 1 to 3 are the pinned files, so 4 is the newest recent file,
    // f1.ts.
    auto* recent = dynamic_cast<CKTRecentFileButton*>(list.GetElement(4));
    ASSERT_NE(pinned, nullptr);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(pinned->GetID(), CKTRecentFileButton::kPinnedFileId);
    EXPECT_TRUE(pinned->IsPinned());
    EXPECT_EQ(std::string(pinned->GetPath()), files.InCurrent("pinned.ts"));
    EXPECT_EQ(recent->GetID(), 57616u) << "the first recent file's command";
    EXPECT_TRUE(recent->IsPinnable());
    EXPECT_FALSE(recent->IsPinned());
    // Without pins: only the recent files, none pinnable.
    CKTRibbonRecentFilesList plain("Recent", FALSE);
    plain.FillList();
    // Here f3.ts is back among the recent files, because no pinned entry stands for it.
    EXPECT_EQ(plain.GetCount(), 1 + 12);
    EXPECT_FALSE(dynamic_cast<CKTRecentFileButton*>(plain.GetElement(1))->IsPinnable());
}

TEST(KTRibbonRecentFilesList, AClickOnThePinTogglesItWithoutOpeningTheFile)
{
    RecentFiles files;
    files.app.m_pRecentFileList->Add(files.InCurrent("clip.ts").c_str());
    CKTRibbonRecentFilesList list("Recent", TRUE);
    list.FillList();
    auto* entry = dynamic_cast<CKTRecentFileButton*>(list.GetElement(1));
    ASSERT_NE(entry, nullptr);
    // The entry is not laid out by a panel here, so its window, its rectangle and the layout step
    // are supplied by hand before the pin's rectangle is read.
    entry->SetParentWnd(files.host.frame);
    entry->SetRect(CRect(0, 0, 300, 24));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    entry->UpdateAfterLayout(&dc);
    const CPoint pin = entry->GetMenuRect().CenterPoint();
    ASSERT_FALSE(entry->GetMenuRect().IsRectEmpty());
    // No bar tracks the mouse in this test, so the highlight that a real move would bring is set
    // directly.
    entry->m_bIsHighlighted = TRUE;
    entry->OnMouseMove(pin);
    EXPECT_EQ(std::string(entry->GetToolTipText()), "Pin this item to the list");
    // The press over the pin must not make the entry look pressed; the release does the toggling.
    entry->OnLButtonDown(pin);
    EXPECT_FALSE(entry->IsPressed());
    entry->OnLButtonUp(pin);
    EXPECT_TRUE(entry->IsPinned());
    EXPECT_TRUE(files.workspace.IsPinned(TRUE, files.InCurrent("clip.ts").c_str()));
    EXPECT_EQ(std::string(entry->GetToolTipText()), "Unpin this item from the list");
    // A second release on the same spot undoes the first, and the workspace must follow each time.
    entry->OnLButtonUp(pin);
    EXPECT_FALSE(files.workspace.IsPinned(TRUE, files.InCurrent("clip.ts").c_str()));
    // A command to open the file might be posted and not sent, so messages are pumped before the
    // check that none came.
    rf::RibbonHost::Pump();
    EXPECT_TRUE(files.host.frame->commands.empty()) << "no file opened";
    // Away from the pin the tooltip is the path.
    entry->OnMouseMove(CPoint(10, 10));
    EXPECT_EQ(std::string(entry->GetToolTipText()), files.InCurrent("clip.ts"));
}

TEST(KTRibbonRecentFilesList, APinnedFileWithoutAnApplicationIsNotReportedAsOpened)
{
    rf::RibbonHost host;
    // A precondition: an application object left alive by another test would make the calls below
    // prove nothing.
    ASSERT_EQ(AfxGetApp(), nullptr);
    CKTRecentFileButton entry(CKTRecentFileButton::kPinnedFileId, "&1 a.ts", "C:\\a.ts", TRUE, TRUE);
    EXPECT_FALSE(entry.ExecuteCommand(TRUE));
    EXPECT_FALSE(entry.ExecuteCommand(FALSE));
}

// ---- the application menu ----

struct MenuHost : rf::RibbonFrameHost {
    // The animation type is shared by all popup menus, so the old value is kept and the destructor
    // puts it back for the tests that follow. Without animation the popup can be examined as soon
    // as the messages are pumped.
    MenuHost() : savedAnimation(CKTPopupMenu::GetAnimationType())
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        frame->SetFocus();
        Pump();
    }
    ~MenuHost() { CKTPopupMenu::SetAnimationType(savedAnimation); }
    int savedAnimation;
};

// Null when no menu is open, and also when the active menu is of another type.
CKTRibbonPanelMenu* OpenPopup() { return dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu()); }

// Opens the application menu; the copy of the main panel it shows, null when none.
CKTRibbonMainPanel* OpenMainPanel(MenuHost& host)
{
    // The returned panel belongs to the popup and must not be used once the menu has closed.
    if (!host.mainButton.OpenMainMenu()) return nullptr;
    rf::RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    return popup != nullptr ? dynamic_cast<CKTRibbonMainPanel*>(popup->GetPanelMenuBar().GetPanel()) : nullptr;
}

TEST(KTRibbonMainPanel, TheApplicationMenuShowsItsCommandsBelowTheButtonDrawnOverIt)
{
    MenuHost host;
    CKTRibbonMainButton& button = host.mainButton;
    ASSERT_TRUE(button.OpenMainMenu());
    rf::RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    auto* panel = dynamic_cast<CKTRibbonMainPanel*>(popup->GetPanelMenuBar().GetPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetMainButton(), &button);
    // The commands start near the middle of the button: one 40 pixels high would give 40 / 2 - 2 =
    // 18.
    EXPECT_EQ(panel->GetTopOffset(), button.GetRect().Height() / 2 - 2);
    CKTBaseRibbonElement* exit = panel->GetElement(0);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->GetRect().top, panel->m_nMarginY + panel->GetTopOffset());
    EXPECT_EQ(exit->GetRect().left, panel->m_nMarginX);
    // The popup holds the whole panel: the commands and a text height below them.
    CRect client;
    popup->GetPanelMenuBar().GetClientRect(&client);
    EXPECT_GE(client.Height(), exit->GetRect().bottom + globalUtils.GetTextHeight(nullptr));
    // A press where the application button lies over the popup closes the menu.
    CRect onPopup = button.GetRect();
    host.bar->ClientToScreen(&onPopup);
    // The button's rectangle is in the bar's client coordinates and this one in the popup's, so
    // both are converted to the screen before they are intersected.
    CRect barOnScreen = client;
    popup->GetPanelMenuBar().ClientToScreen(&barOnScreen);
    CRect both;
    ASSERT_TRUE(both.IntersectRect(onPopup, barOnScreen)) << "the button reaches over the popup";
    marlevo::testkit::ClickAt(both.CenterPoint());
    rf::RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_FALSE(button.IsDroppedDown());
    // The click that closes the menu must not run a command lying under the button.
    EXPECT_TRUE(host.frame->commands.empty());
}

TEST(KTRibbonMainPanel, ACommandsSubMenuCoversTheRecentFilesArea)
{
    MenuHost host;
    auto* main = dynamic_cast<CKTRibbonMainPanel*>(host.bar->GetMainCategory()->GetPanel(0));
    ASSERT_NE(main, nullptr);
    auto* exportButton = new CKTRibbonButton(UINT(-1), "E&xport", 8, 8, FALSE, 1, FALSE);
    exportButton->AddSubItem(new CKTRibbonButton(4901, "&Report"));
    // Added to the bar's own panel before the menu opens, since the popup copies it at that
    // moment.
    main->Add(exportButton);
    main->AddRecentFilesList("Recent", 300);
    CKTRibbonMainPanel* shown = OpenMainPanel(host);
    ASSERT_NE(shown, nullptr);
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(shown->GetRightElement(), nullptr);
    // Index 1, behind the exit command that the panel already had and in front of the recent files
    // list.
    CKTBaseRibbonElement* copy = shown->GetElement(1);
    ASSERT_EQ(std::string(copy->GetText()), "E&xport");
    CRect area;
    ASSERT_TRUE(shown->GetSubMenuArea(area));
    CRect expected = shown->GetRightElement()->GetRect();
    expected.DeflateRect(1, 1);
    EXPECT_EQ(area.TopLeft(), expected.TopLeft());
    EXPECT_LT(area.right, expected.right) << "clear of the frame and the menu shadow";
    // Converted in place: the checks above need panel coordinates, the comparison with the
    // submenu's window below needs screen ones.
    popup->GetPanelMenuBar().ClientToScreen(&area);
    CPoint centre = copy->GetRect().CenterPoint();
    popup->GetPanelMenuBar().ClientToScreen(&centre);
    marlevo::testkit::ClickAt(centre);
    rf::RibbonFrameHost::PumpTranslated();
    auto* sub = dynamic_cast<CKTRibbonPanelMenu*>(copy->GetPopupMenu());
    ASSERT_NE(sub, nullptr);
    CRect window;
    sub->GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), area.TopLeft());
    CRect client;
    sub->GetPanelMenuBar().GetClientRect(&client);
    EXPECT_GE(client.Width(), area.Width()) << "at least as wide as the area";
    EXPECT_FALSE(sub->GetPanelMenuBar().IsPlainMenu());
    // The submenu is closed before the menu it was opened from.
    sub->SendMessage(WM_CLOSE);
    popup->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
}

TEST(KTRibbonMainPanel, TheKeyTipOpensTheMenuWithTheFirstCommandSelectedAndItsLetterRunsIt)
{
    MenuHost host;
    // The return value is FALSE although the menu opens, so success is judged by the popup below.
    EXPECT_FALSE(host.mainButton.OnKeyTip(FALSE));
    rf::RibbonFrameHost::PumpTranslated();
    CKTRibbonPanelMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    CKTRibbonPanel* panel = popup->GetPanelMenuBar().GetPanel();
    ASSERT_TRUE(panel->IsMainPanel());
    EXPECT_TRUE(panel->GetElement(0)->IsFocused()) << "Home selects the first command";
    popup->SendMessage(WM_KEYDOWN, 'X', 0);
    rf::RibbonFrameHost::PumpTranslated();
    // The whole vector is compared, so a command posted twice would fail here.
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{rf::kExit}) << "posted once";
    EXPECT_EQ(OpenPopup(), nullptr);
}

// The application menu's search box: one character shows the commands, the
// second the ribbon's matching commands in the column (those that do not fit
// without a rectangle), which the box's Down and Enter reach.
TEST(KTRibbonMainPanel, TheSearchBoxShowsTheMatchingCommandsFromTheSecondCharacter)
{
    MenuHost host;
    // The results are compared as an exact list, so the ribbon's categories are settled first; a
    // caption with "Print" in it also contains the typed "in".
    host.bar->EnablePrintPreviewCategory(FALSE);
    auto* main = dynamic_cast<CKTRibbonMainPanel*>(host.bar->GetMainCategory()->GetPanel(0));
    ASSERT_NE(main, nullptr);
    main->EnableCommandSearch(TRUE, "Search commands", "S", 150);
    main->EnableCommandSearch(TRUE, "Find", "S", 150);
    ASSERT_NE(main->GetSearchBox(), nullptr);
    EXPECT_EQ(main->GetBottomCount(), 1) << "enabled twice: one box, its prompt replaced";
    EXPECT_EQ(main->GetSearchBox()->GetPrompt(), CString("Find"));
    CKTRibbonMainPanel* shown = OpenMainPanel(host);
    ASSERT_NE(shown, nullptr);
    CKTRibbonEdit* box = shown->GetSearchBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetEditWindow(), nullptr);
    EXPECT_GE(box->GetRect().top, shown->GetCommandsRect().bottom) << "in the bottom row";
    // A copy taken before the search starts, to show later that the column has not moved.
    const CRect column = shown->GetCommandsRect();
    CKTBaseRibbonElement* exit = shown->GetElement(0);
    CRect edit;
    box->GetEditWindow()->GetWindowRect(&edit);
    // The click gives the edit window the keyboard, which the typed characters need to reach it.
    marlevo::testkit::ClickAt(edit.CenterPoint());
    marlevo::testkit::TypeText("i");
    rf::RibbonFrameHost::PumpTranslated();
    EXPECT_FALSE(shown->IsSearchMode());
    EXPECT_FALSE(exit->GetRect().IsRectEmpty()) << "one character: the commands";

    marlevo::testkit::TypeText("n");
    rf::RibbonFrameHost::PumpTranslated();
    ASSERT_TRUE(shown->IsSearchMode());
    EXPECT_TRUE(exit->GetRect().IsRectEmpty());
    const int count = shown->GetElementCount(), results = shown->GetSearchResultCount();
    ASSERT_EQ(results, 5) << "Inputs, Add Input, Delete Input, Configure Input, Login";
    std::vector<std::string> labels;
    int placed = 0;
    // The results are the last elements of the panel, so the first has the index count - results.
    for (int i = count - results; i < count; ++i) {
        CKTBaseRibbonElement* result = shown->GetElement(i);
        labels.emplace_back(result->GetText());
        // An empty rectangle marks a result that found no room in the column; it is still counted
        // and has its label.
        if (result->GetRect().IsRectEmpty()) continue;
        ++placed;
        EXPECT_LE(result->GetRect().bottom, column.bottom);
    }
    // The match ignores case and may lie inside a word: "Inputs" starts with "in", the next three
    // have a later word that does, and "Login" only ends with it.
    EXPECT_EQ(labels, (std::vector<std::string>{"Inputs", "Add Input", "Delete Input", "Configure Input", "Login"}));
    ASSERT_GE(placed, 1);
    ASSERT_LT(placed, results) << "the application menu's one command leaves room for fewer";
    // Relies on the placed results being the first ones. With 8 elements, 5 results and 2 placed,
    // the last placed has the index 8 - 5 + 2 - 1 = 4.
    const CRect lastPlaced = shown->GetElement(count - results + placed - 1)->GetRect();
    EXPECT_GT(lastPlaced.bottom + lastPlaced.Height(), column.bottom) << "the next one would not fit";

    EXPECT_EQ(shown->GetCommandsRect(), column) << "the column keeps its place";
    EXPECT_EQ(shown->GetHighlighted(), shown->GetElement(count - results));
    EXPECT_EQ(::GetFocus(), box->GetEditWindow()->GetSafeHwnd()) << "the box keeps the keyboard";

    host.frame->commands.clear();
    marlevo::testkit::PressKey(VK_DOWN);
    rf::RibbonFrameHost::PumpTranslated();
    // One step down from the first result, so Enter must run the second, "Add Input".
    EXPECT_EQ(shown->GetHighlighted(), shown->GetElement(count - results + 1));
    marlevo::testkit::PressKey(VK_RETURN);
    rf::RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(host.frame->commands, (std::vector<UINT>{rf::kAddInput}));
    EXPECT_EQ(OpenPopup(), nullptr);

    // Switching the search off on the bar's panel removes the box from its bottom row again.
    main->EnableCommandSearch(FALSE, nullptr, nullptr, 0);
    EXPECT_EQ(main->GetSearchBox(), nullptr);
    EXPECT_EQ(main->GetBottomCount(), 0);
}

}  // namespace mainpaneltest
