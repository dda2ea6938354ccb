// The element base: labels and key tips, texts from the string table,
// tooltips with the frame's shortcut, size-mode steps, visibility, command
// execution through a recording frame, copies, and the separator.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"

namespace {

using ribbon_fixture::RibbonHost;

// The ids differ in what the string table holds for them: kAddInput has a description and a
// tooltip, kDeleteInput only a description, kConfigureOnly only a tooltip, and kNoString has no
// string.
constexpr UINT kAddInput = 32860, kDeleteInput = 32861, kConfigureOnly = 32862, kNoString = 32870;

// ---- labels and texts ---------------------------------------------------------------------------------------------

TEST(KTBaseRibbonElementTest, SetTextSplitsTheKeyTipOffAndTrimsByTheOption)
{
    // The text is split at its first line break, so "Log\nView\nv" gives the label "Log" and the
    // keys "View\nv". A text without a break leaves the earlier keys in place, which is why those
    // rows expect "old"; a null text empties the label but not the keys.
    const struct {
        const char* text;
        BOOL trim;
        const char* label;
        const char* keys;
    } rows[] = {
        {"Style\ns", TRUE, "Style", "s"},
        {"Inputs\n1", TRUE, "Inputs", "1"},
        {"Log\nView\nv", TRUE, "Log", "View\nv"},
        {"No keys", TRUE, "No keys", "old"},
        {"  Padded  ", TRUE, "Padded", "old"},
        {"  Padded  ", FALSE, "  Padded  ", "old"},
        {nullptr, TRUE, "", "old"},
    };
    // The option is static and shared by all elements, so its value is saved here and put back
    // after the rows.
    const BOOL saved = CKTBaseRibbonElement::s_bTrimLabels;
    for (const auto& row : rows) {
        CKTBaseRibbonElement::s_bTrimLabels = row.trim;
        CFakeRibbonElement element;
        element.SetKeys("old");
        element.SetText(row.text);
        EXPECT_STREQ(element.GetText().GetString(), row.label) << (row.text ? row.text : "null");
        EXPECT_STREQ(element.GetKeys().GetString(), row.keys) << (row.text ? row.text : "null");
    }
    CKTBaseRibbonElement::s_bTrimLabels = saved;
}

TEST(KTBaseRibbonElementTest, TextsFromTheStringTableSplitIntoDescriptionAndTooltip)
{
    RibbonHost host;
    // A string that is found replaces both texts, even when one of its parts is empty:
    // kDeleteInput wipes "kept tip". Without a string, with loading switched off, or with the ids
    // 0 and 0xFFFFFFFF, both texts stay as they were.
    const struct {
        UINT id;
        BOOL load;
        const char* description;
        const char* tooltip;
    } rows[] = {
        {kAddInput, TRUE, "Adds an input to the processor", "Add Input"},
        {kDeleteInput, TRUE, "Deletes the selected input", ""},
        {kConfigureOnly, TRUE, "", "Configure"},
        {kNoString, TRUE, "kept", "kept tip"},
        {kAddInput, FALSE, "kept", "kept tip"},
        {0, TRUE, "kept", "kept tip"},
        {0xFFFFFFFF, TRUE, "kept", "kept tip"},
    };
    for (const auto& row : rows) {
        CFakeRibbonElement element;
        element.SetID(row.id);
        element.m_bLoadTextsFromResource = row.load;
        element.SetDescription("kept");
        element.SetToolTipText("kept tip");
        element.LoadTextsFromResource();
        EXPECT_STREQ(element.GetDescription().GetString(), row.description) << row.id;
        EXPECT_STREQ(element.m_strToolTip.GetString(), row.tooltip) << row.id;
    }
}

// A layout looks for the texts of an element without a tooltip once per
// command id: later layouts keep what the program set since, and a new id
// is looked for again.
TEST(KTBaseRibbonElementTest, ALayoutLooksForTheTextsOncePerCommandId)
{
    RibbonHost host;
    CFakeRibbonElement element;
    element.SetID(kDeleteInput);
    element.UpdateAfterLayout(nullptr);
    EXPECT_STREQ(element.GetDescription().GetString(), "Deletes the selected input");
    EXPECT_STREQ(element.m_strToolTip.GetString(), "") << "its string has no tooltip part";
    // The tooltip is still empty at this point, so an empty tooltip alone must not start a second
    // lookup, or this description would be overwritten.
    element.SetDescription("set by the program");
    element.UpdateAfterLayout(nullptr);
    EXPECT_STREQ(element.GetDescription().GetString(), "set by the program") << "not looked for again";
    element.SetID(kAddInput);
    element.UpdateAfterLayout(nullptr);
    EXPECT_STREQ(element.GetDescription().GetString(), "Adds an input to the processor") << "the new id's texts";
    EXPECT_STREQ(element.m_strToolTip.GetString(), "Add Input");
}

TEST(KTBaseRibbonElementTest, TooltipShowsLabelOnTheToolbarAndTheFramesShortcut)
{
    RibbonHost host;
    // The table maps Ctrl+P to kAddInput alone, so the rows with kDeleteInput expect no shortcut
    // although showing it is switched on.
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'P', kAddInput}};
    host.frame->m_hAccelTable = CreateAcceleratorTable(keys, 1);
    // A dropped-down element shows nothing. Otherwise its own tooltip comes first, and the label
    // steps in when the element is on the toolbar or when there is a shortcut to show. With
    // kAddInput and an empty tooltip, "&Delete Input" loses its ampersand and becomes "Delete
    // Input (Ctrl+P)".
    const struct {
        const char* why;
        UINT id;
        const char* tooltip;
        int placement;
        BOOL droppedDown, shortcut, onBar;
        const char* expected;
    } rows[] = {
        {"dropped down", kAddInput, "Add", 0, TRUE, TRUE, TRUE, ""},
        {"own tooltip and shortcut", kAddInput, "Add", 0, FALSE, TRUE, TRUE, "Add (Ctrl+P)"},
        {"shortcut switched off", kAddInput, "Add", 0, FALSE, FALSE, TRUE, "Add"},
        {"label on the toolbar", kDeleteInput, "", 1, FALSE, TRUE, TRUE, "Delete Input"},
        {"no label off the toolbar", kDeleteInput, "", 0, FALSE, TRUE, TRUE, ""},
        {"a shortcut without a tooltip follows the label", kAddInput, "", 0, FALSE, TRUE, TRUE, "Delete Input (Ctrl+P)"},
        {"no frame, no shortcut", kAddInput, "Add", 0, FALSE, TRUE, FALSE, "Add"},
    };
    for (const auto& row : rows) {
        CFakeRibbonElement element;
        element.SetID(row.id);
        element.SetText("&Delete Input");
        element.SetToolTipText(row.tooltip);
        element.m_nPlacement = row.placement;
        element.m_bIsDroppedDown = row.droppedDown;
        element.m_bShowShortcutInToolTip = row.shortcut;
        // The shortcut is looked up through the parent window's frame, so an element without a
        // parent window shows its tooltip alone.
        if (row.onBar) element.SetParentWnd(&host.bar);
        EXPECT_STREQ(element.GetToolTipText().GetString(), row.expected) << row.why;
    }
    DestroyAcceleratorTable(host.frame->m_hAccelTable);
    // The handle is cleared because the frame outlives the table and must not translate keys with
    // a destroyed one.
    host.frame->m_hAccelTable = nullptr;
}

// ---- size modes ---------------------------------------------------------------------------------------------------

enum Mode { kLarge, kIntermediate, kCompact };

// Compact is asked first, so it wins if both flags should be set.
Mode ModeOf(const CKTBaseRibbonElement& element)
{
    return element.IsCompactMode() ? kCompact : element.IsIntermediateMode() ? kIntermediate : kLarge;
}

// Writes both flags, so that the element is left in exactly one mode whatever it was in before.
void SetMode(CKTBaseRibbonElement& element, Mode mode)
{
    element.m_bCompactMode = mode == kCompact;
    element.m_bIntermediateMode = mode == kIntermediate;
}

TEST(KTBaseRibbonElementTest, CompactModeStepsOneModeAtATime)
{
    // Shrinking from large to intermediate needs a label, and from intermediate to compact a small
    // image; if the need is not met, the mode stays. Growing from compact leads to intermediate
    // with a label and straight to large without one. Growing from intermediate changes nothing
    // here.
    const struct {
        Mode from;
        BOOL shrink, text, smallImage;
        Mode to;
        BOOL canShrink;
    } rows[] = {
        {kLarge, TRUE, TRUE, TRUE, kIntermediate, TRUE},   {kLarge, TRUE, FALSE, TRUE, kLarge, FALSE},
        {kIntermediate, TRUE, TRUE, TRUE, kCompact, TRUE}, {kIntermediate, TRUE, TRUE, FALSE, kIntermediate, FALSE},
        {kCompact, TRUE, TRUE, TRUE, kCompact, FALSE},     {kCompact, FALSE, TRUE, TRUE, kIntermediate, FALSE},
        {kCompact, FALSE, FALSE, TRUE, kLarge, FALSE},     {kIntermediate, FALSE, TRUE, TRUE, kIntermediate, TRUE},
        {kLarge, FALSE, TRUE, TRUE, kLarge, TRUE},
    };
    for (const auto& row : rows) {
        CFakeRibbonElement element;
        element.SetText(row.text ? "Label" : "");
        element.smallImage = row.smallImage;
        SetMode(element, row.from);
        // CanShrink is asked before the step, so the canShrink column describes the mode in "from"
        // and not the one reached.
        EXPECT_EQ(element.CanShrink(), row.canShrink) << row.from << " text " << row.text << " small " << row.smallImage;
        element.SetCompactMode(row.shrink);
        EXPECT_EQ(ModeOf(element), row.to) << row.from << " shrink " << row.shrink << " text " << row.text;
    }
    CFakeRibbonElement large;
    large.SetText("Label");
    large.m_bAlwaysLarge = TRUE;
    EXPECT_FALSE(large.CanShrink()) << "always large";
    large.SetSimplifiedMode(TRUE);
    EXPECT_TRUE(large.CanShrink()) << "always large does not hold in simplified mode";
}

TEST(KTBaseRibbonElementTest, ResetDisplayModeFollowsPlacementGroupAndLayout)
{
    CKTRibbonButtonsGroup group;
    // A smaller mode is chosen only if the element has something to show in it. In a group, a
    // label without a small image gives intermediate, and with neither of them the element falls
    // back to large. On a panel without the small layout, a large image keeps the element large,
    // while a label with only a small image gives intermediate.
    const struct {
        const char* why;
        int placement, layoutKind;
        bool inGroup;
        BOOL smallLayout, text, largeImage, smallImage;
        Mode mode;
    } rows[] = {
        {"toolbar label copy with text", 2, 0, false, FALSE, TRUE, TRUE, TRUE, kIntermediate},
        {"toolbar label copy, image only", 2, 0, false, FALSE, FALSE, TRUE, TRUE, kCompact},
        {"layout kind 2, nothing", 0, 2, false, FALSE, FALSE, TRUE, FALSE, kLarge},
        {"panel, large image", 0, 0, false, FALSE, TRUE, TRUE, TRUE, kLarge},
        {"panel, small image only", 0, 0, false, FALSE, TRUE, FALSE, TRUE, kIntermediate},
        {"panel, no text no large image", 0, 0, false, FALSE, FALSE, FALSE, TRUE, kLarge},
        {"small layout, small image", 0, 0, false, TRUE, TRUE, TRUE, TRUE, kCompact},
        {"in a group, no small image", 0, 0, true, FALSE, TRUE, TRUE, FALSE, kIntermediate},
        {"in a group, nothing", 0, 0, true, FALSE, FALSE, TRUE, FALSE, kLarge},
    };
    for (const auto& row : rows) {
        CFakeRibbonElement element;
        element.SetText(row.text ? "Label" : "");
        element.m_nPlacement = row.placement;
        element.m_nPanelLayoutKind = row.layoutKind;
        element.m_pParentGroup = row.inGroup ? &group : nullptr;
        element.largeImage = row.largeImage;
        element.smallImage = row.smallImage;
        // Starting from compact proves that the reset clears the old mode, since the rows that
        // expect large would otherwise fail.
        SetMode(element, kCompact);
        element.ResetDisplayMode(row.smallLayout);
        EXPECT_EQ(ModeOf(element), row.mode) << row.why;
    }
}

TEST(KTBaseRibbonElementTest, SizeFollowsTheModeAndIsZeroWhenHidden)
{
    CFakeRibbonElement element;
    element.SetText("Label");
    // The sizes are the fake element's defaults, which ignore the device context; that is why null
    // can be passed for it. A hidden element reports 0 x 0 whatever its mode, so it takes no room
    // in a layout.
    const struct {
        Mode mode;
        BOOL hidden;
        CSize size;
    } rows[] = {{kLarge, FALSE, {40, 66}}, {kIntermediate, FALSE, {60, 22}}, {kCompact, FALSE, {22, 22}},
                {kLarge, TRUE, {0, 0}}};
    for (const auto& row : rows) {
        SetMode(element, row.mode);
        element.m_bHiddenInNormalMode = row.hidden;
        EXPECT_EQ(element.GetSize(nullptr), row.size) << row.mode;
    }
}

// ---- visibility ---------------------------------------------------------------------------------------------------

TEST(KTBaseRibbonElementTest, HiddenByCommandListOriginalMaskPanelAndRibbonMode)
{
    RibbonHost host;
    constexpr UINT kBlocked = 0x9100;
    // The list is shared by the whole program, so it is emptied again at the end of the test.
    CKTToolBar::UnpermittedCommands().AddTail(kBlocked);
    CKTRibbonCategory category;
    category.SetParentWnd(&host.bar);
    CKTRibbonPanel panel;
    panel.m_pParentCategory = &category;
    CFakeRibbonElement hiddenOriginal;
    hiddenOriginal.m_bHiddenInNormalMode = TRUE;
    // Masks are compared bit by bit: 2 and 1 share no bit and hide the element, 3 and 1 share the
    // lowest bit and show it. The panel's mask counts as well: 2 against the bar's 1 hides an
    // element whose own mask is -1. The last four rows show that style 3 hides only in simplified
    // mode and the normal-mode flag only in normal mode.
    struct Row {
        const char* why;
        UINT id;
        CKTBaseRibbonElement* original;
        int elementMask, barMask;
        UINT panelMask;
        BOOL simplified;
        int simplifiedStyle;
        BOOL hiddenInNormal;
        BOOL hidden;
    } rows[] = {
        {"plain", 0x9000, nullptr, -1, -1, 0xFFFFFFFF, FALSE, 1, FALSE, FALSE},
        {"in the hidden-command list", kBlocked, nullptr, -1, -1, 0xFFFFFFFF, FALSE, 1, FALSE, TRUE},
        {"copy of a hidden original", 0x9000, &hiddenOriginal, -1, -1, 0xFFFFFFFF, FALSE, 1, FALSE, TRUE},
        {"mask shares no bit with the bar's", 0x9000, nullptr, 2, 1, 0xFFFFFFFF, FALSE, 1, FALSE, TRUE},
        {"mask shares a bit", 0x9000, nullptr, 3, 1, 0xFFFFFFFF, FALSE, 1, FALSE, FALSE},
        {"panel hidden by its mask", 0x9000, nullptr, -1, 1, 2, FALSE, 1, FALSE, TRUE},
        {"style 3 in simplified mode", 0x9000, nullptr, -1, -1, 0xFFFFFFFF, TRUE, 3, FALSE, TRUE},
        {"style 3 in normal mode", 0x9000, nullptr, -1, -1, 0xFFFFFFFF, FALSE, 3, FALSE, FALSE},
        {"hidden in normal mode, normal", 0x9000, nullptr, -1, -1, 0xFFFFFFFF, FALSE, 1, TRUE, TRUE},
        {"hidden in normal mode, simplified", 0x9000, nullptr, -1, -1, 0xFFFFFFFF, TRUE, 1, TRUE, FALSE},
    };
    for (const Row& row : rows) {
        CFakeRibbonElement element;
        element.SetID(row.id);
        element.SetParentCategory(&category);
        element.m_pParentPanel = &panel;
        // The original carries the normal-mode flag itself, so the copy is hidden although none of
        // its own settings hide it.
        element.m_pOriginal = row.original;
        element.SetVisibilityMask(row.elementMask);
        host.bar.m_nVisibilityMask = row.barMask;
        panel.m_nVisibilityMask = row.panelMask;
        element.SetSimplifiedMode(row.simplified);
        element.m_nSimplifiedStyle = row.simplifiedStyle;
        element.m_bHiddenInNormalMode = row.hiddenInNormal;
        EXPECT_EQ(element.IsHidden(), row.hidden) << row.why;
    }
    // The mask with all bits set lets every element through again before the host is torn down.
    host.bar.m_nVisibilityMask = -1;
    CKTToolBar::UnpermittedCommands().RemoveAll();
}

// ---- commands -----------------------------------------------------------------------------------------------------

TEST(KTBaseRibbonElementTest, CommandsAreSentOrPostedToTheFrameAndNoCommandNeverRuns)
{
    RibbonHost host;
    // A sent command reaches the frame inside ExecuteCommand and is listed in both columns; a
    // posted one arrives only once the messages are pumped. The ids 0 and 0xFFFFFFFF stand for no
    // command, so nothing arrives either way and the call returns FALSE.
    const struct {
        UINT id;
        BOOL post;
        BOOL result;
        std::vector<UINT> beforePump, afterPump;
    } rows[] = {
        {0x9001, FALSE, TRUE, {0x9001}, {0x9001}},
        {0x9002, TRUE, TRUE, {}, {0x9002}},
        {0, FALSE, FALSE, {}, {}},
        {0xFFFFFFFF, TRUE, FALSE, {}, {}},
    };
    for (const auto& row : rows) {
        host.frame->commands.clear();
        CFakeRibbonElement element;
        element.SetID(row.id);
        element.SetParentWnd(&host.bar);
        // All three states are set so that a refused command can be seen to leave them alone,
        // while a command that runs clears them.
        element.m_bIsPressed = element.m_bIsHighlighted = element.m_bIsFocused = TRUE;
        EXPECT_EQ(element.ExecuteCommand(row.post), row.result) << row.id;
        EXPECT_EQ(host.frame->commands, row.beforePump) << row.id;
        RibbonHost::Pump();
        EXPECT_EQ(host.frame->commands, row.afterPump) << row.id;
        const BOOL cleared = !element.m_bIsPressed && !element.m_bIsHighlighted && !element.m_bIsFocused;
        EXPECT_EQ(cleared, row.result) << "states are cleared before a command runs, " << row.id;
        EXPECT_EQ(element.CanBeAddedToQAT(), row.result) << row.id;
    }
}

TEST(KTBaseRibbonElementTest, CopiesRunTheRootOriginalOnce)
{
    RibbonHost host;
    CFakeRibbonElement original;
    original.SetID(0x9003);
    original.SetText("Start");
    original.SetParentWnd(&host.bar);
    std::unique_ptr<CKTBaseRibbonElement> copy(original.CreateQATCopy());
    ASSERT_NE(copy, nullptr);
    // Copying the copy makes a chain of two, which has to be flattened: each copy refers to the
    // first element and not to the one it was made from.
    std::unique_ptr<CKTBaseRibbonElement> copyOfCopy(copy->CreateQATCopy());
    ASSERT_NE(copyOfCopy, nullptr);
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CFakeRibbonElement)));
    EXPECT_EQ(copyOfCopy->GetOriginal(), &original) << "a copy of a copy links to the first original";
    EXPECT_TRUE(copyOfCopy->IsOnQAT());
    for (CKTBaseRibbonElement* element : {copy.get(), copyOfCopy.get()}) {
        host.frame->commands.clear();
        element->m_bIsPressed = TRUE;
        EXPECT_TRUE(element->ExecuteCommand(FALSE));
        // Comparing with a list of one command also catches a command that runs twice, once for
        // the copy and once for the original.
        EXPECT_EQ(host.frame->commands, std::vector<UINT>{0x9003});
        EXPECT_FALSE(element->m_bIsPressed) << "the toolbar copy's pressed state is cleared";
    }
    CFakeRibbonElement temporary;
    // A temporary element may be gone before its copy is, so a link to it would be left dangling.
    temporary.m_bTemporary = TRUE;
    CFakeRibbonElement linked;
    linked.SetOriginal(&temporary);
    EXPECT_EQ(linked.GetOriginal(), nullptr) << "a temporary element never becomes an original";
}

TEST(KTBaseRibbonElementTest, AWindowListItemActivatesItsChildInsteadOfSendingTheCommand)
{
    marlevo::testkit::HeadlessDesktop desktop(800, 600);
    auto* frame = new CKTMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    marlevo::testkit::MessageSpy spy;
    // The frame's client handle is exchanged for a spy window so that the activation message can
    // be counted. The real handle is kept, because it has to be back in the frame before the frame
    // is destroyed.
    const HWND realClient = frame->m_hWndMDIClient;
    frame->m_hWndMDIClient = spy.Create("client", WS_CHILD | WS_VISIBLE, 0, 150, 600, 200, frame->GetSafeHwnd());
    CKTRibbonBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), "Ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 150), frame, 1));
    const HWND child = spy.Create("child", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100);
    ::ShowWindow(child, SW_MINIMIZE);
    // Both ways of running the command have to activate the child, so the child is minimised again
    // after each pass and the spy starts each pass empty.
    for (BOOL post : {FALSE, TRUE}) {
        spy.Clear();
        CFakeRibbonElement item;
        item.SetID(CKTBaseRibbonElement::kWindowListId);
        // A window-list item carries the handle of its child window in m_dwData; the id only says
        // that it is such an item.
        item.m_dwData = DWORD_PTR(child);
        item.SetParentWnd(&bar);
        EXPECT_TRUE(item.ExecuteCommand(post));
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(spy.Count("client", WM_MDIACTIVATE), 1) << "post " << post;
        EXPECT_FALSE(::IsIconic(child)) << "a minimised child is restored";
        ::ShowWindow(child, SW_MINIMIZE);
    }
    // The bar is a local object while the frame deletes itself with its window, so the bar's
    // window is taken down first.
    bar.DestroyWindow();
    ::DestroyWindow(frame->m_hWndMDIClient);
    ::DestroyWindow(child);
    frame->m_hWndMDIClient = realClient;
    frame->DestroyWindow();
}

TEST(KTBaseRibbonElementTest, TheFrameHearsOfADropDownOnceAndOfItsClosing)
{
    RibbonHost host;
    CFakeRibbonElement element;
    element.SetParentWnd(&host.bar);
    element.m_bIsHighlighted = element.m_bIsPressed = TRUE;
    // Drops the messages recorded during the set-up, so the counts below belong to the drop-down
    // alone.
    host.frame->registered.clear();
    element.ShowPopupMenu();
    element.ShowPopupMenu();
    ASSERT_EQ(host.frame->registered.size(), 1u) << "once per drop-down";
    EXPECT_EQ(host.frame->registered[0].message, VIVI_ON_BEFORE_SHOW_RIBBON_ITEM_MENU());
    EXPECT_EQ(host.frame->registered[0].lParam, LPARAM(&element));

    host.frame->registered.clear();
    // A null menu means the drop-down has closed. The frame gets the highlight message with -1,
    // which names no item, and the element drops its highlighted, pressed and dropped-down states.
    element.SetDroppedDownMenu(nullptr);
    ASSERT_EQ(host.frame->registered.size(), 1u);
    EXPECT_EQ(host.frame->registered[0].message, VIVI_ON_HIGHLIGHT_RIBBON_LIST_ITEM());
    EXPECT_EQ(int(host.frame->registered[0].wParam), -1);
    EXPECT_FALSE(element.IsHighlighted());
    EXPECT_FALSE(element.IsPressed());
    EXPECT_FALSE(element.IsDroppedDown());
    host.frame->registered.clear();
    // Closing also resets the once-only notice, so that opening again sends one new message.
    element.ShowPopupMenu();
    EXPECT_EQ(host.frame->registered.size(), 1u) << "the next drop-down is told again";

    CFakeRibbonElement alone;
    EXPECT_EQ(alone.ShowPopupMenu(), 0) << "no owner window, nobody to tell";
    EXPECT_EQ(alone.NotifyParent(3), 0);
}

TEST(KTBaseRibbonElementTest, StandardFrameCommandsAndDynamicItemsStayOffTheToolbar)
{
    // The id 0x8000 is accepted until the dynamic flag is set, so that flag alone is enough to
    // refuse an element. 0xE110 is refused and 0xE120 accepted, which marks the end of a refused
    // range between the two.
    const struct {
        UINT id;
        BOOL dynamic;
        BOOL addable;
    } rows[] = {
        {0x8000, FALSE, TRUE},  {0x8000, TRUE, FALSE}, {0xE110, FALSE, FALSE}, {0xE21F, FALSE, FALSE},
        {0xF000, FALSE, FALSE}, {0xFF00, FALSE, FALSE}, {0xE120, FALSE, TRUE},  {0, FALSE, FALSE},
    };
    for (const auto& row : rows) {
        CFakeRibbonElement element;
        element.SetID(row.id);
        element.m_bDynamicItem = row.dynamic;
        EXPECT_EQ(element.CanBeAddedToQAT(), row.addable) << std::hex << row.id;
    }
}

TEST(KTBaseRibbonElementTest, CopyFromTakesPropertiesButNotStatesOrPlace)
{
    CFakeRibbonElement source;
    source.SetID(0x9010);
    source.SetText("Add &Input\ni");
    source.SetKeys("i", "m");
    source.SetToolTipText("tip");
    source.SetDescription("description");
    // The check, rectangle and mode are given values that differ from a new element's, so a copy
    // that took them over would show it.
    source.m_bIsChecked = TRUE;
    source.m_rect = CRect(1, 2, 3, 4);
    source.m_bIntermediateMode = TRUE;
    CFakeRibbonElement target;
    target.CopyFrom(source);
    EXPECT_EQ(target.GetID(), 0x9010u);
    EXPECT_STREQ(target.GetText().GetString(), "Add &Input");
    EXPECT_STREQ(target.GetMenuKeys().GetString(), "m");
    EXPECT_STREQ(target.GetDescription().GetString(), "description");
    EXPECT_FALSE(target.m_bIsChecked) << "ids below the window list keep their own check";
    EXPECT_TRUE(target.m_rect.IsRectEmpty());
    EXPECT_FALSE(target.IsIntermediateMode());
    // With an id from the window list the same copy step does take the check. The two calls differ
    // in nothing but the id.
    source.SetID(0xFF03);
    target.CopyFrom(source);
    EXPECT_TRUE(target.m_bIsChecked) << "window-list items take the check";

    std::unique_ptr<CKTBaseRibbonElement> qat(source.CreateQATCopy());
    EXPECT_STREQ(qat->GetText().GetString(), "Add Input") << "the toolbar copy's label loses its mnemonic";
    // Without a label the copy takes the tooltip as its text, so that it still has something to
    // show.
    CFakeRibbonElement unlabelled;
    unlabelled.SetToolTipText("Only a tip");
    std::unique_ptr<CKTBaseRibbonElement> copy(unlabelled.CreateCopy());
    EXPECT_STREQ(copy->GetText().GetString(), "Only a tip");
}

// ---- text drawing ---------------------------------------------------------------------------------------------------

// The pixels a drawing leaves on a white 120 x 24 canvas in the toolkit's font.
template <class Draw>
std::string Render(Draw draw)
{
    // The bitmap is declared after the device context and so destroyed before it; the old bitmap
    // and font are selected back in at the end because an object must not be deleted while it is
    // still selected.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(120, 24, 1, 32, nullptr);
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    CFont* oldFont = dc.SelectObject(&globalUtils.GetRegularFont(nullptr));
    dc.FillSolidRect(CRect(0, 0, 120, 24), RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    draw(dc);
    std::string pixels;
    // The result has one character for each pixel, 120 x 24 = 2880 in all, row by row. Anything
    // that is not pure white counts as ink, so two drawings match by shape and not by colour.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x) pixels += dc.GetPixel(x, y) == RGB(255, 255, 255) ? '.' : '#';
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    return pixels;
}

TEST(KTBaseRibbonElementTest, TextIsDrawnWithoutMnemonicsWhenAskedAndInItsOwnColour)
{
    const CRect rect(2, 2, 118, 22);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // Draws the reference text directly with DT_NOPREFIX, so an ampersand in it appears as a
    // character. The element's drawing must match it pixel for pixel.
    auto plain = [&](const char* text) {
        return Render([&](CDC& dc) {
            CRect r = rect;
            dc.DrawText(CString(text), &r, format);
        });
    };
    for (BOOL noMnemonic : {FALSE, TRUE}) {
        CFakeRibbonElement element;
        element.m_bNoMnemonicText = noMnemonic;
        const std::string drawn = Render([&](CDC& dc) { element.DrawElementText(&dc, "&Add Input", rect, format); });
        EXPECT_EQ(drawn, plain(noMnemonic ? "Add Input" : "&Add Input")) << "noMnemonic " << noMnemonic;
    }
    CFakeRibbonElement element;
    COLORREF inked = 0, after = 0;
    Render([&](CDC& dc) {
        CRect r = rect;
        element.DrawElementText(&dc, "Add", r, format, RGB(200, 0, 0));
        after = dc.GetTextColor();
        // Both loops stop at the first pixel that is not white; 0 serves as the mark for "none
        // found yet".
        for (int y = 0; y < 24 && inked == 0; ++y)
            for (int x = 0; x < 120 && inked == 0; ++x)
                if (dc.GetPixel(x, y) != RGB(255, 255, 255)) inked = dc.GetPixel(x, y);
    });
    // Comparing red with green instead of testing for the exact colour also accepts a smoothed
    // edge pixel, in which the text colour is mixed with white.
    EXPECT_GT(GetRValue(inked), GetGValue(inked)) << "drawn in the colour asked for";
    EXPECT_EQ(after, RGB(0, 0, 0)) << "the DC's colour comes back";
}

// On glass a label asked for in the default colour takes the caption text
// colour of an active frame; a tab-row label keeps the DC's colour.
TEST(KTBaseRibbonElementTest, OnGlassADefaultColourIsTheCaptionTextOfAnActiveFrame)
{
    RibbonHost host;
    // The colour is global, so the old value is kept and put back after the rows.
    const COLORREF caption = globalData.clrCaptionText;
    globalData.clrCaptionText = RGB(200, 0, 0);
    const struct {
        const char* why;
        BOOL glass, tabRow;
        bool captionColour;
    } rows[] = {
        {"off glass: the DC's colour", FALSE, FALSE, false},
        {"on glass: the caption text", TRUE, FALSE, true},
        {"on glass on the tab row: the DC's colour", TRUE, TRUE, false},
    };
    for (const auto& row : rows) {
        CFakeRibbonElement element;
        element.SetParentWnd(&host.bar);
        element.m_bTabElement = row.tabRow;
        COLORREF inked = RGB(255, 255, 255), after = 0;
        Render([&](CDC& dc) {
            // Blue for the device context and red for the caption make the source of the ink
            // clear: more red than blue means that the caption colour was used.
            dc.SetTextColor(RGB(0, 0, 200));
            // The object has to stay alive while the text is drawn, because it marks the drawing
            // as on glass within this block.
            CKTDrawOnGlass glass(row.glass);
            element.DrawElementText(&dc, "Add", CRect(2, 2, 118, 22), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            after = dc.GetTextColor();
            for (int y = 0; y < 24 && inked == RGB(255, 255, 255); ++y)
                for (int x = 0; x < 120 && inked == RGB(255, 255, 255); ++x) inked = dc.GetPixel(x, y);
        });
        // Without ink the comparison below would judge the white background, so the row stops here
        // in that case.
        ASSERT_NE(inked, RGB(255, 255, 255)) << row.why;
        EXPECT_EQ(GetRValue(inked) > GetBValue(inked), row.captionColour) << row.why;
        EXPECT_EQ(after, RGB(0, 0, 200)) << "the DC's colour comes back, " << row.why;
    }
    globalData.clrCaptionText = caption;
}

// ---- parents, finding and the end of a drag ----------------------------------------------------------------------

TEST(KTBaseRibbonElementTest, TheParentFramesStoredActiveAndMaximisedStatesAreThoseOfItsWindowsFrame)
{
    RibbonHost host;
    CKTVisualManager* look = CKTVisualManager::Current();
    ASSERT_NE(look, nullptr);
    // Only onBar gets a parent window. The other element has no way to a frame and answers with
    // the defaults: active and not maximised.
    CFakeRibbonElement onBar, alone;
    onBar.SetParentWnd(&host.bar);
    EXPECT_TRUE(onBar.IsParentFrameActive()) << "a frame the look keeps no state for is active";
    look->SetFrameActiveState(host.frame, 0);
    EXPECT_FALSE(onBar.IsParentFrameActive()) << "the look's stored state of the bar's frame";
    EXPECT_TRUE(alone.IsParentFrameActive()) << "without a parent window";
    // Besides checking the way back, this leaves the frame stored as active in the look, which is
    // shared beyond this test.
    look->SetFrameActiveState(host.frame, 1);
    EXPECT_TRUE(onBar.IsParentFrameActive());

    EXPECT_FALSE(onBar.IsParentFrameMaximized());
    host.frame->ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(onBar.IsParentFrameMaximized());
    EXPECT_FALSE(alone.IsParentFrameMaximized());
    host.frame->ShowWindow(SW_RESTORE);
}

TEST(KTBaseRibbonElementTest, FindingByPointerReachesSubItemsAndGroupItems)
{
    // The tree is outer, with inner as its sub-item and nested below that, beside a group that
    // holds grouped. The panel holds outer and group directly, so the other three can be found
    // only by going down through their parents.
    auto* nested = new CFakeRibbonElement;
    auto* inner = new CKTRibbonButton(0x9010, "Inner");
    inner->AddSubItem(nested);
    auto* outer = new CKTRibbonButton(0x9011, "Outer");
    outer->AddSubItem(inner);
    auto* grouped = new CFakeRibbonElement;
    auto* group = new CKTRibbonButtonsGroup;
    group->AddElement(grouped);
    CKTRibbonPanel panel("P");
    panel.Add(outer);
    panel.Add(group);
    CFakeRibbonElement stranger;
    // The found column is the answer of the element asked, inPanel the answer of the whole panel.
    // In the last row they differ: nested has nothing below it and does not find inner, though the
    // panel holds both.
    const struct {
        const char* why;
        CKTBaseRibbonElement* from;
        const CKTBaseRibbonElement* wanted;
        bool found, inPanel;
    } rows[] = {
        {"itself", outer, outer, true, true},
        {"a sub-item", outer, inner, true, true},
        {"a sub-item's sub-item", outer, nested, true, true},
        {"a group's item", group, grouped, true, true},
        {"the group itself", group, group, true, true},
        {"another element", outer, &stranger, false, false},
        {"a plain element finds only itself", nested, inner, false, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.from->FindByPointer(row.wanted), row.found ? row.wanted : nullptr) << row.why;
        EXPECT_EQ(panel.HasElement(row.wanted), row.inPanel) << row.why;
    }

    // An element counts as visible here once it has a rectangle that is not empty, so the same
    // element answers null before SetRect and itself afterwards.
    CFakeRibbonElement shown;
    EXPECT_EQ(shown.GetFirstVisible(), nullptr) << "not laid out";
    EXPECT_EQ(shown.GetLastVisible(), nullptr);
    shown.SetRect(CRect(0, 0, 20, 20));
    EXPECT_EQ(shown.GetFirstVisible(), &shown);
    EXPECT_EQ(shown.GetLastVisible(), &shown);
}

TEST(KTBaseRibbonElementTest, ACancelledDragPutsTheElementBackInItsPlaceAndCategory)
{
    const struct {
        const char* why;
        BOOL dropped, cancelled;
        int inSource, inTarget;
    } rows[] = {
        {"dropped on another panel, cancelled: back at its index", TRUE, TRUE, 1, -1},
        {"dropped outside every panel, cancelled: back, not lost", FALSE, TRUE, 1, -1},
        {"dropped on another panel and kept", TRUE, FALSE, -1, 0},
    };
    for (const auto& row : rows) {
        CKTRibbonCategory home;
        CKTRibbonPanel source("Source"), target("Target");
        auto* moved = new CFakeRibbonElement;
        source.Add(new CFakeRibbonElement);
        source.Add(moved);
        source.Add(new CFakeRibbonElement);
        // The drag record is filled in by hand to stand for a drag that has started: the source
        // panel, the index to go back to and the category.
        moved->m_pDragSourcePanel = &source;
        moved->m_nDragSourceIndex = 1;
        moved->m_pDragSourceCategory = &home;
        // With FALSE the element is taken out but not deleted, so the moved pointer stays valid.
        // The source panel keeps its two other elements.
        ASSERT_TRUE(source.RemoveElement(1, FALSE));
        if (row.dropped) ASSERT_TRUE(target.Insert(moved, 0));
        moved->OnEndDrag(row.cancelled);
        // After a cancelled drag the element is back between its two neighbours, at index 1, and
        // the target has lost it. After a kept one it stays at index 0 of the target, and no
        // category is set because the target panel belongs to none.
        EXPECT_EQ(source.IndexOf(moved), row.inSource) << row.why;
        EXPECT_EQ(target.IndexOf(moved), row.inTarget) << row.why;
        EXPECT_EQ(moved->GetParentCategory(), row.cancelled ? &home : nullptr) << row.why;
        EXPECT_EQ(moved->m_pDragSourcePanel, nullptr) << "the drag record is cleared, " << row.why;
        EXPECT_EQ(moved->m_nDragSourceIndex, -1) << row.why;
        EXPECT_EQ(moved->m_pDragSourceCategory, nullptr) << row.why;
        // A panel deletes the elements it holds, so the test may delete this one only if neither
        // panel has it; otherwise it would be freed twice.
        if (source.IndexOf(moved) < 0 && target.IndexOf(moved) < 0) delete moved;
    }
}

// ---- separator ----------------------------------------------------------------------------------------------------

TEST(KTRibbonSeparatorTest, FourPixelsScaledForTheHostsDpi)
{
    // The side is 4 pixels at 96 dpi and grows in proportion: 4 * 144 / 96 = 6 and 4 * 192 / 96 =
    // 8.
    for (const auto& [dpi, side] : {std::pair{96, 4}, std::pair{144, 6}, std::pair{192, 8}}) {
        RibbonHost host(dpi);
        CKTRibbonSeparator separator;
        separator.SetParentWnd(&host.bar);
        EXPECT_EQ(separator.GetRegularSize(nullptr), CSize(side, side)) << dpi;
        EXPECT_TRUE(separator.IsSeparator());
        EXPECT_FALSE(separator.IsFocusable());
    }
}

// How many pixels of a 40 x 40 white canvas the separator drew on.
int InkedPixels(CKTRibbonSeparator& separator)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(40, 40, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 40, 40), RGB(255, 255, 255));
    separator.OnDraw(&dc);
    // Counting starts from a canvas filled with white, so each pixel of another colour comes from
    // OnDraw. The separator's rectangle has to lie within the 40 x 40 pixels to be counted in
    // full.
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (dc.GetPixel(x, y) != RGB(255, 255, 255)) ++inked;
    // The bitmap is destroyed before the device context and so has to be deselected first.
    dc.SelectObject(old);
    return inked;
}

TEST(KTRibbonSeparatorTest, DrawsALineOnlyWhenVisibleWithARectangle)
{
    RibbonHost host;
    // The last row has equal left and right edges, 10 and 10, so its rectangle is empty although
    // it is 40 high; the separator then draws nothing even though it is visible.
    const struct {
        const char* why;
        CRect rect;
        BOOL visible, horizontal;
        bool inked;
    } rows[] = {
        {"vertical", CRect(10, 0, 14, 40), TRUE, FALSE, true},
        {"horizontal", CRect(0, 10, 40, 14), TRUE, TRUE, true},
        {"invisible", CRect(10, 0, 14, 40), FALSE, FALSE, false},
        {"empty rectangle", CRect(10, 0, 10, 40), TRUE, FALSE, false},
    };
    for (const auto& row : rows) {
        CKTRibbonSeparator separator(row.horizontal, row.visible);
        separator.SetParentWnd(&host.bar);
        separator.m_rect = row.rect;
        EXPECT_EQ(InkedPixels(separator) > 0, row.inked) << row.why;
    }
    // The copy starts out vertical, so the check below shows that CopyFrom takes over the
    // direction.
    CKTRibbonSeparator copy;
    CKTRibbonSeparator horizontal(TRUE);
    copy.CopyFrom(horizontal);
    EXPECT_TRUE(copy.IsHorizontal());
}

// A look that keeps the rectangle of the last separator it was asked to draw.
class SeparatorLook : public CKTVisualManager {
public:
    CRect drawn;
    // Only records the rectangle and paints nothing, so the test can compare the exact coordinates
    // instead of searching for pixels.
    void DrawSeparator(CDC*, CWnd*, CRect rect, BOOL) override { drawn = rect; }
};

TEST(KTRibbonSeparatorTest, OnTheBackstageViewTheLineEndsAsFarShortOfItsRightAsItStartsFromTheLeft)
{
    RibbonHost host;
    // Makes the recording look the current one while this object lives, so that the separator's
    // drawing call ends up in it.
    ribbon_fixture::ScopedLook<SeparatorLook> look;
    CKTRibbonBackstageView backstage(&host.bar, nullptr);
    CKTRibbonPanelMenuBar popup;
    // The separator spans 12 to 40. On the backstage view its line starts 12 from the left and so
    // ends at 40 - 12 = 28, while on another popup it runs on to 40. In height it is one pixel at
    // the middle of 10 to 14, from 12 to 13.
    const struct {
        const char* why;
        CKTRibbonPanelMenuBar* host;
        CRect drawn;
    } rows[] = {
        {"on the backstage view", &backstage, CRect(12, 12, 28, 13)},
        {"on another popup", &popup, CRect(12, 12, 40, 13)},
    };
    for (const auto& row : rows) {
        CKTRibbonSeparator separator(TRUE);
        separator.SetParentWnd(&host.bar);
        separator.SetParentMenuBar(row.host);
        separator.m_rect = CRect(12, 10, 40, 14);
        // Emptied for each row, so that a separator that draws nothing cannot pass with the
        // rectangle of the row before.
        look.look->drawn.SetRectEmpty();
        CClientDC dc(&host.bar);
        separator.OnDraw(&dc);
        EXPECT_EQ(look.look->drawn, row.drawn) << row.why;
    }
}

// Strictly on a popup: not on the popup that shows the whole ribbon.
TEST(KTBaseRibbonElementTest, StrictlyOnAPopupLeavesOutTheWholeRibbonsPopup)
{
    RibbonHost host;
    CKTRibbonPanelMenuBar other;
    CFakeRibbonElement element;
    element.SetParentWnd(&host.bar);
    // With a parent window but no menu bar the element sits on the ribbon itself, so both forms of
    // the question say no.
    EXPECT_FALSE(element.IsOnPopup());
    EXPECT_FALSE(element.IsOnPopup(TRUE));
    element.SetParentMenuBar(&other);
    EXPECT_TRUE(element.IsOnPopup(TRUE));
    {
        CKTRibbonPanelMenuBar wholeRibbon(&host.bar);  // the bar's content moves to it
        // The rest of the block depends on the bar knowing this popup as its own, since that is
        // what sets it apart from the other one.
        ASSERT_EQ(host.bar.GetRibbonPopupBar(), &wholeRibbon);
        element.SetParentMenuBar(&wholeRibbon);
        EXPECT_TRUE(element.IsOnPopup());
        EXPECT_FALSE(element.IsOnPopup(TRUE));
        // The whole ribbon's popup still exists here, so the strict answer must depend on the
        // element's own menu bar and not on whether such a popup is open.
        element.SetParentMenuBar(&other);
        EXPECT_TRUE(element.IsOnPopup(TRUE));
    }
    element.SetParentMenuBar(nullptr);
}

}  // namespace
