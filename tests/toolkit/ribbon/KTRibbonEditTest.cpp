// The ribbon edit element on a frame's ribbon: its sizes (DPI scaling, the
// no-scaling flag, the available width, the text height and the vertical
// margin from the category's images, the menu form), its hosted windows
// (made on the first layout with a rectangle, hidden by an empty one,
// destroyed by a copy, the clear button by leaving search mode, the spin
// range kept until the spin exists), copies on the quick access toolbar kept
// in step, and what accessibility clients read.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/WindowTree.h"
#include "tests/toolkit/ribbon/EditRibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/elements/KTClearButton.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/ribbon/elements/KTRibbonSpinButtonCtrl.h"

namespace edit_test {
namespace {

namespace rf = ribbon_fixture;
using rf::EditRibbonHost;

// The line of the bar's window tree that stands for the window; empty when it is not there.
std::string TreeLine(HWND root, HWND window)
{
    // A destroyed window yields the empty line, so handles kept from before a copy can still be
    // asked about.
    if (!::IsWindow(window)) return "";
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    // The screen rectangle is turned into the parent's coordinates below by mapping its two
    // corners as two points.
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    // Class name, control ID and rectangle are put together exactly as the tree dump writes them.
    // A different spelling would not be found, and the window would then look as if it were
    // missing.
    const std::string key = std::string(name) + " id=" + std::to_string(int(::GetDlgCtrlID(window))) + " (" +
                            std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                            std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")";
    const std::string tree = marlevo::testkit::DumpWindowTree(root);
    const size_t at = tree.find(key);
    // Cuts the line out from the key up to the next line break. On a last line without a break the
    // length is larger than what is left, and substr stops at the end of the text.
    return at == std::string::npos ? "" : tree.substr(at, tree.find('\n', at) - at);
}

// An empty line, from a window that is not there, counts as not shown.
bool Shown(const std::string& line) { return line.find(" shown") != std::string::npos; }

// The element's intermediate size with a font of the given cell height selected.
CSize SizeWithFont(CKTRibbonEdit& edit, CWnd& host, int cellHeight, bool compact = false)
{
    CClientDC dc(&host);
    CFont font;
    // A positive height asks for the cell height, not the height of the characters alone, so the
    // text measures the given number of pixels before any rounding.
    font.CreateFont(cellHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* old = dc.SelectObject(&font);
    // Measuring also stores the text height, text size and margin in the element, which the tests
    // read after this call.
    const CSize size = compact ? edit.GetCompactSize(&dc) : edit.GetIntermediateSize(&dc);
    // The font is destroyed when the function ends, and a font must not be deleted while it is
    // selected into a device context.
    dc.SelectObject(old);
    return size;
}

TEST(KTRibbonEdit, EditWidthsByDpiFlagsAndRoom)
{
    EditRibbonHost h(144);
    CKTRibbonEdit& edit = *h.size;
    // At 144 DPI a width of 80 becomes 80 * 144 / 96 = 120, and the room left is applied to that
    // result: 50 cuts it to 50, 500 leaves 120. An available width of -1 sets no limit.
    const struct {
        const char* why;
        BOOL noScaling, menu;
        int available, expected;
    } rows[] = {
        {"80 scaled for 144 DPI", FALSE, FALSE, -1, 120},
        {"the no-scaling flag keeps 80", TRUE, FALSE, -1, 80},
        {"a menu's edit is not scaled", FALSE, TRUE, -1, 80},
        {"the room left caps the width", FALSE, FALSE, 50, 50},
        {"room wider than the box changes nothing", FALSE, FALSE, 500, 120},
    };
    // The width is set once, while every row sets all three other inputs, so no row depends on the
    // one before.
    edit.SetWidth(80);
    for (const auto& row : rows) {
        edit.m_bNoScaling = row.noScaling;
        edit.m_bMenuItemMode = row.menu;
        edit.SetAvailableWidth(row.available);
        EXPECT_EQ(edit.GetScaledEditWidth(), row.expected) << row.why;
    }
    // The second argument marks 55 as the floaty width. It is kept apart from the normal one, so
    // the element goes on reporting 80.
    edit.SetWidth(55, TRUE);
    EXPECT_EQ(edit.GetEditWidth(), 80) << "the floaty width serves only on the mini toolbar";
}

TEST(KTRibbonEdit, TextHeightAndMarginFromTheCategoryImages)
{
    EditRibbonHost h;
    CKTRibbonEdit& edit = *h.size;
    // The margins worked out below hold only for images 16 pixels high, hence the check before
    // anything is measured.
    ASSERT_EQ(h.category->GetImageSize(0).cy, 16);
    // A cell height of 13 is rounded up to 14, which leaves (16 + 6 - 14) / 2 = 4 for the margin
    // above and below.
    const CSize odd = SizeWithFont(edit, h.bar(), 13);
    EXPECT_EQ(edit.GetTextHeight(), 14) << "rounded up to an even height";
    EXPECT_EQ(edit.m_szMargin.cy, 4) << "max(2, (16 + 6 - 14) / 2)";
    const CSize image = edit.GetImageSize(TRUE);
    // The image and the text each take 2 pixels on either side, so the label is both widths plus
    // 8.
    const int label = image.cx + 2 * 2 + edit.m_szTextSize.cx + 2 * 2;
    EXPECT_EQ(edit.GetLabelWidth(), label);
    // The width is the box's 40 plus the label. In the height the text with its margins takes 14 +
    // 8 = 22, and the image counts only if it is higher than that.
    EXPECT_EQ(odd, CSize(40 + label, edit.m_szPadding.cy - 1 + std::max(14 + 2 * 4, int(image.cy))));
    // With 24 the formula gives (16 + 6 - 24) / 2 = -1, so the lower limit of 2 applies.
    SizeWithFont(edit, h.bar(), 24);
    EXPECT_EQ(edit.m_szMargin.cy, 2) << "a tall font keeps the smallest margin";
    // The compact form leaves the label text out, but not the image.
    const CSize compact = SizeWithFont(edit, h.bar(), 13, true);
    // Compared with the label above, the text's width and its 4 pixels are gone, while the image
    // keeps its own 4.
    EXPECT_EQ(compact.cx, edit.GetScaledEditWidth() + image.cx + 2 * 2);
    EXPECT_EQ(edit.GetText(), CString("Size"));
}

TEST(KTRibbonEdit, HostedWindowsFollowTheLayout)
{
    EditRibbonHost h;
    const HWND bar = h.bar().GetSafeHwnd();
    ASSERT_NE(h.size->GetEditWindow(), nullptr);
    ASSERT_NE(h.size->GetSpinWindow(), nullptr);
    // Raw handles are kept because the window objects are gone after the copy further down, where
    // the test still has to ask whether the windows exist.
    const HWND edit = h.size->GetEditWindow()->GetSafeHwnd();
    const HWND spin = h.size->GetSpinWindow()->GetSafeHwnd();
    EXPECT_TRUE(Shown(TreeLine(bar, edit))) << marlevo::testkit::DumpWindowTree(bar);
    EXPECT_TRUE(Shown(TreeLine(bar, spin))) << marlevo::testkit::DumpWindowTree(bar);
    CRect window;
    ::GetWindowRect(edit, &window);
    // GetEditLeft answers in the bar's client coordinates, so the screen rectangle is converted
    // before the two are compared.
    h.bar().ScreenToClient(&window);
    EXPECT_EQ(h.size->GetEditLeft(), window.left);
    CRect spinRect;
    ::GetWindowRect(spin, &spinRect);
    h.bar().ScreenToClient(&spinRect);
    EXPECT_EQ(spinRect.left, window.right) << "the spin stands at the box's right";
    EXPECT_GT(spinRect.Width(), 0);

    // An empty rectangle hides the windows; the next one shows them again.
    const CRect placed = h.size->GetRect();
    CClientDC dc(&h.bar());
    // Setting the rectangle and then calling UpdateAfterLayout does for this one element what a
    // layout pass does; the windows follow at the second call.
    h.size->SetRect(CRect());
    h.size->UpdateAfterLayout(&dc);
    EXPECT_FALSE(Shown(TreeLine(bar, edit))) << marlevo::testkit::DumpWindowTree(bar);
    EXPECT_FALSE(Shown(TreeLine(bar, spin)));
    // While the box is hidden, -1 is returned in place of a position.
    EXPECT_EQ(h.size->GetEditLeft(), -1);
    h.size->SetRect(placed);
    h.size->UpdateAfterLayout(&dc);
    EXPECT_TRUE(Shown(TreeLine(bar, edit)));

    // A copy over the element takes its windows away until the next layout.
    CKTRibbonEdit other(rf::kSizeBox, 30, "Other");
    h.size->CopyFrom(other);
    EXPECT_EQ(h.size->GetEditWindow(), nullptr);
    EXPECT_EQ(h.size->GetSpinWindow(), nullptr);
    // TreeLine gives an empty line for a dead handle, so this shows that the windows were
    // destroyed and not merely hidden.
    EXPECT_EQ(TreeLine(bar, edit), "");
    EXPECT_EQ(TreeLine(bar, spin), "");
    // The element has taken over the settings of the other one, which was made without spin
    // buttons.
    EXPECT_FALSE(h.size->HasSpinButtons());
}

// A change of the layout direction places the hosted windows afresh, even
// where the element's rectangle stayed the same.
TEST(KTRibbonEdit, ALayoutDirectionChangePlacesTheWindowsAgain)
{
    EditRibbonHost h;
    CWnd* edit = h.size->GetEditWindow();
    ASSERT_NE(edit, nullptr);
    CRect placed;
    edit->GetWindowRect(&placed);
    h.bar().ScreenToClient(&placed);
    // Moves the window without the element's knowledge. Since the element's rectangle stays the
    // same, a later return to the old place can come only from the element placing its window
    // again.
    edit->SetWindowPos(nullptr, 0, 0, 5, 5, SWP_NOZORDER | SWP_NOACTIVATE);
    CClientDC dc(&h.bar());
    h.size->UpdateAfterLayout(&dc);
    CRect now;
    edit->GetWindowRect(&now);
    h.bar().ScreenToClient(&now);
    // The test needs this state: had the layout call already put the window back, the final
    // comparison would pass without the direction change doing anything.
    ASSERT_NE(now, placed) << "an unchanged rectangle moves nothing";
    h.size->OnRTLChanged(FALSE);
    edit->GetWindowRect(&now);
    h.bar().ScreenToClient(&now);
    EXPECT_EQ(now, placed);
}

TEST(KTRibbonEdit, SearchModeOwnsTheClearButtonButNotThePrompt)
{
    EditRibbonHost h;
    CKTRibbonEdit& search = *h.search;
    ASSERT_NE(search.GetClearButton(), nullptr);
    // The handle is kept so that the test can tell, after search mode is left, that the window
    // itself is gone and not only the pointer to it.
    const HWND button = search.GetClearButton()->GetSafeHwnd();
    EXPECT_FALSE(::IsWindowVisible(button)) << "no clear button while the box is empty";
    search.SetEditText("abc");
    // The button's visibility is checked after a new layout, which takes the changed text into
    // account.
    h.Relayout();
    EXPECT_TRUE(::IsWindowVisible(button));
    // Null is passed for the prompt, and yet "Find" stays: leaving search mode removes the button,
    // not the prompt.
    search.EnableSearchMode(FALSE, nullptr);
    EXPECT_EQ(search.GetClearButton(), nullptr);
    EXPECT_FALSE(::IsWindow(button));
    EXPECT_EQ(search.GetPrompt(), CString("Find"));
    EXPECT_FALSE(search.IsSearchMode());
}

TEST(KTRibbonEdit, TheSpinRangeWaitsForTheSpinAndIsSentOnceItExists)
{
    EditRibbonHost h;
    // The element is on no panel yet, so there is no window to hold a spin. The range is read back
    // from the element itself until the layout below makes the spin.
    auto* later = new CKTRibbonEdit(33199, 40, "Later");
    later->EnableSpinButtons(5, 50);
    EXPECT_EQ(later->GetSpinWindow(), nullptr);
    int low = 0, high = 0;
    later->GetSpinRange(low, high);
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 50);
    h.panel->Add(later);
    h.Relayout();
    ASSERT_NE(later->GetSpinWindow(), nullptr);
    const HWND spin = later->GetSpinWindow()->GetSafeHwnd();
    ::SendMessageA(spin, UDM_GETRANGE32, WPARAM(&low), LPARAM(&high));
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 50);
    // The spin's buddy is the edit window it works on, so the edit window has to exist by the time
    // the two are tied together.
    EXPECT_EQ(::SendMessageA(spin, UDM_GETBUDDY, 0, 0), LRESULT(later->GetEditWindow()->GetSafeHwnd()));
    // The spin exists now, so the new range reaches it at once, without another layout. The 32-bit
    // range messages carry signed values, which the lower limit of -3 needs.
    later->EnableSpinButtons(-3, 9);
    ::SendMessageA(spin, UDM_GETRANGE32, WPARAM(&low), LPARAM(&high));
    EXPECT_EQ(low, -3);
    EXPECT_EQ(high, 9);
}

TEST(KTRibbonEdit, CopiesOfOneCommandTakeEachOthersTextOnce)
{
    EditRibbonHost h;
    // The copy on the toolbar is an element and a window of its own; the shared command ID is what
    // ties it to the original.
    auto* copy = h.QATCopy<CKTRibbonEdit>(rf::kSizeBox);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, h.size);
    h.size->SetEditText("12");
    EXPECT_EQ(copy->GetEditText(), CString("12"));
    ASSERT_NE(copy->GetEditWindow(), nullptr);
    CString shown;
    copy->GetEditWindow()->GetWindowText(shown);
    EXPECT_EQ(shown, CString("12")) << "the copy's window shows the text";
    // Reasons travel both ways. Here the copy's reason arrives at the original; below, the
    // original's Enter reaches the copy along with the text "13", replacing the spin reason.
    copy->NotifyCommand(CKTRibbonEdit::kReasonSpin);
    EXPECT_EQ(h.size->GetNotifyReason(), CKTRibbonEdit::kReasonSpin) << "a copy's command is its original's";
    h.size->NotifyCommand(CKTRibbonEdit::kReasonEnter);
    h.size->SetEditText("13");
    EXPECT_EQ(copy->GetEditText(), CString("13"));
    EXPECT_EQ(copy->GetNotifyReason(), CKTRibbonEdit::kReasonEnter) << "the text came with the last reason";
    // Setting a text on one element sets it on the other, which could answer in turn. The flag
    // marks such a round, and it has to be down again on both sides once the round is over.
    EXPECT_FALSE(h.size->m_bSynchronizing);
    EXPECT_FALSE(copy->m_bSynchronizing);
}

TEST(KTRibbonEdit, AccessibilityReadsTheValueAndTheStates)
{
    EditRibbonHost h;
    CKTAccessibilityData data;
    h.search->FillAccessibilityData(&h.bar(), data);
    EXPECT_EQ(data.m_strAccName, CString("Find")) << "the prompt names a search box without a label";
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_TEXT);
    h.size->SetEditText("7");
    // The states are set straight on the fields; no window takes the focus or is disabled here.
    h.size->m_bIsFocused = TRUE;
    h.size->m_bIsDisabled = TRUE;
    h.size->FillAccessibilityData(&h.bar(), data);
    EXPECT_EQ(data.m_strAccValue, CString("7"));
    EXPECT_EQ(data.m_bAccState, STATE_SYSTEM_UNAVAILABLE) << "disabled, and so not focused";
    h.size->m_bIsDisabled = FALSE;
    h.size->m_bReadOnly = TRUE;
    h.size->FillAccessibilityData(&h.bar(), data);
    // The same record is filled again, so the exact comparison also shows that the earlier
    // unavailable state does not linger in it.
    EXPECT_EQ(data.m_bAccState, STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY);
}

}  // namespace
}  // namespace edit_test
