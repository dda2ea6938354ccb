// The themed edit's prompt and overlay: when the prompt shows, what it
// looks like, the overlay that goes at the first change, the full text of
// a cut prompt as a tooltip, the cue-banner messages and the change notice
// of a multi-line edit.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>

#include "ControlsTestSupport.h"
#include "ListBoxTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// A COLORREF keeps red in its lowest byte, while the pictures are counted by 0xRRGGBB. RGB(0xC0,
// 0, 0) is 0x0000C0 as a COLORREF and 0xC00000 here.
uint32_t PromptRgb(COLORREF color) { return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color); }

// The using declaration makes IsPromptVisible public, so tests can ask for the state without
// looking at pixels.
class PromptedEdit : public CKTEdit {
public:
    using CKTEdit::IsPromptVisible;
};

// Creation is checked with EXPECT because ASSERT can't be used in a function that returns a value.
// The caller owns the edit and declares it after the stage, so it is destroyed before its parent
// window. A second edit under the same parent gets its own id.
std::unique_ptr<PromptedEdit> MakePromptedEdit(CWnd& parent, const CRect& rect, DWORD style = ES_AUTOHSCROLL, UINT id = 200)
{
    auto edit = std::make_unique<PromptedEdit>();
    EXPECT_TRUE(edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, rect, &parent, id));
    edit->SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
    PumpAppUntilIdle();
    return edit;
}

struct VisibilityRow {
    bool empty;
    bool focused;
    bool whileFocused;
    bool overlay;
    bool visible;
};

TEST(KTEditPromptTest, PromptShowsByContentFocusAndOverlay)
{
    // The rows follow one rule: something shows when the edit is empty or has an overlay, and the
    // edit is unfocused or whileFocused is set. So typed text with an overlay shows it unfocused,
    // hides it when focused, and keeps it when focused with the flag.
    const VisibilityRow rows[] = {
        {true, false, false, false, true},   {true, true, false, false, false},  {true, true, true, false, true},
        {false, false, false, false, false}, {false, true, true, false, false},  {false, false, false, true, true},
        {false, true, false, true, false},   {false, true, true, true, true},    {true, false, true, true, true},
        {true, true, false, true, false},
    };
    Stage stage(96, 300, 120);
    // Takes the focus in the unfocused rows, so that the edit under test surely doesn't have it.
    auto other = MakePromptedEdit(stage.Parent(), CRect(10, 60, 200, 84), ES_AUTOHSCROLL, 201);
    for (const VisibilityRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "empty " << row.empty << " focused " << row.focused << " while focused "
                                        << row.whileFocused << " overlay " << row.overlay);
        // A new edit for each row, so no prompt or overlay is left from the one before. The text
        // is set before the overlay because a change of text removes the overlay.
        auto edit = MakePromptedEdit(stage.Parent(), CRect(10, 10, 200, 34));
        edit->SetWindowText(row.empty ? "" : "typed");
        edit->SetPromptText("Search channels", COLORREF(-1), FALSE, row.whileFocused);
        if (row.overlay) edit->SetOverlayText("3 results", COLORREF(-1), FALSE, row.whileFocused);
        if (row.focused) edit->SetFocus();
        else other->SetFocus();
        EXPECT_EQ(edit->IsPromptVisible() != FALSE, row.visible);
    }
}

TEST(KTEditPromptTest, PromptIsDrawnInTheLightTextColourAndGoesWithText)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 300, 120);
        auto edit = MakePromptedEdit(stage.Parent(), stage.ScaledRect(10, 10, 250, 34));
        // Set on both edits of this test, as the pixel comparison below is fair only when they are
        // drawn in the same style.
        edit->m_bVisualManagerStyle = TRUE;
        edit->SetPromptText("Channel name");
        const uint32_t light = PromptRgb(CKTVisualManager::Current()->GetLightTextColor());
        // Antialiased letters blend into the background at their edges, so only some pixels have
        // the exact colour. The test asks for a few of them and not for a fixed number.
        EXPECT_GT(controls_test::ScreenOf(*edit, true)->count(light), 5);
        edit->SetWindowText("BBC");
        edit->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // With a text it looks exactly like an edit that never had a prompt.
        auto plain = MakePromptedEdit(stage.Parent(), stage.ScaledRect(10, 50, 250, 74), ES_AUTOHSCROLL, 201);
        plain->m_bVisualManagerStyle = TRUE;
        plain->SetWindowText("BBC");
        EXPECT_EQ(controls_test::DifferingPixels(*controls_test::ScreenOf(*edit, true),
                                                 *controls_test::ScreenOf(*plain, true)),
                  0);
    }
}

TEST(KTEditPromptTest, OverlayGoesAtTheFirstChange)
{
    Stage stage(96, 300, 120);
    auto edit = MakePromptedEdit(stage.Parent(), CRect(10, 10, 200, 34));
    edit->SetWindowText("abc");
    edit->SetOverlayText("2 of 9", RGB(0xC0, 0, 0));
    EXPECT_GT(controls_test::ScreenOf(*edit, true)->count(0xC00000u), 0);
    edit->SetFocus();
    marlevo::testkit::TypeText("d");
    PumpAppUntilIdle();
    EXPECT_TRUE(edit->GetOverlayText().IsEmpty());
    // The focus alone can hide an overlay. Only with the focus gone does the absence of red pixels
    // show that the overlay was removed and not just hidden.
    stage.Parent().SetFocus();
    EXPECT_EQ(controls_test::ScreenOf(*edit, true)->count(0xC00000u), 0);
}

TEST(KTEditPromptTest, ACutPromptEndsInAnEllipsisAndShowsWholeAsATooltip)
{
    Stage stage(96, 300, 120);
    auto edit = MakePromptedEdit(stage.Parent(), CRect(10, 10, 90, 34));
    const CString prompt = "Type the name of the transport stream to record";
    edit->SetPromptText(prompt);
    // Called for the painting it causes, and the picture is dropped. Whether the prompt is cut is
    // asked only after it has been drawn.
    controls_test::ScreenOf(*edit, true);
    EXPECT_TRUE(edit->IsPromptTruncated());
    ASSERT_NE(edit->GetToolTip(), nullptr);
    // Plays the tooltip control's request for its text by hand, so no hovering or waiting is
    // needed. The message is sent and not posted, so the answer is in lpszText when the call
    // returns.
    NMTTDISPINFOA request{};
    request.hdr.hwndFrom = edit->GetToolTip()->GetSafeHwnd();
    request.hdr.idFrom = 1;
    request.hdr.code = TTN_NEEDTEXTA;
    edit->SendMessage(WM_NOTIFY, 0, LPARAM(&request));
    ASSERT_NE(request.lpszText, nullptr);
    EXPECT_STREQ(request.lpszText, prompt.GetString());

    auto wide = MakePromptedEdit(stage.Parent(), CRect(10, 50, 290, 74), ES_AUTOHSCROLL, 202);
    wide->SetPromptText("Name");
    controls_test::ScreenOf(*wide, true);
    EXPECT_FALSE(wide->IsPromptTruncated());
}

TEST(KTEditPromptTest, CueBannerRoundTripsUtf16)
{
    Stage stage(96, 300, 120);
    auto edit = MakePromptedEdit(stage.Parent(), CRect(10, 10, 200, 34));
    // The cue-banner messages carry UTF-16 while the edit keeps UTF-8: U+00E9 becomes the two
    // bytes C3 A9 on the way in and one unit again on the way out. Plain ASCII wouldn't show a
    // missing conversion.
    const std::u16string banner = u"Fr\u00e9quence";
    EXPECT_EQ(edit->SendMessage(EM_SETCUEBANNER, TRUE, LPARAM(banner.c_str())), TRUE);
    EXPECT_EQ(edit->GetPromptText(), "Fr\xc3\xa9quence");
    char16_t buffer[32] = {};
    // The size is in characters and not bytes; the nine letters and the closing zero fit well
    // within 32.
    EXPECT_EQ(edit->SendMessage(EM_GETCUEBANNER, WPARAM(buffer), 32), TRUE);
    EXPECT_EQ(std::u16string(buffer), banner);
    edit->SetFocus();
    EXPECT_TRUE(edit->IsPromptVisible()) << "the first parameter shows it while focused";
}

TEST(KTEditPromptTest, AMultiLineEditWithAPromptPostsAChangeOnSetText)
{
    Stage stage(96, 300, 160);
    controls_test::RecordingParent owner;
    ASSERT_TRUE(owner.Make(stage.Parent()));
    auto edit = MakePromptedEdit(owner, CRect(10, 10, 200, 100), ES_MULTILINE, 100);
    auto count = [&] {
        MSG msg{};
        int found = 0;
        // PeekMessage returns only posted messages, so a notice that was sent directly isn't
        // counted. PM_REMOVE empties the queue of commands, so each call counts from zero.
        while (::PeekMessage(&msg, owner.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
            if (HIWORD(msg.wParam) == EN_CHANGE && HWND(msg.lParam) == edit->GetSafeHwnd()) ++found;
        }
        return found;
    };
    // Windows sends no EN_CHANGE when the text of a multi-line edit is set by WM_SETTEXT. Without
    // a prompt it stays that way; with one, the edit posts exactly one notice itself.
    edit->SetWindowText("no prompt");
    EXPECT_EQ(count(), 0);
    edit->SetPromptText("Notes");
    edit->SetWindowText("");
    EXPECT_EQ(count(), 1);
}

}  // namespace

namespace {

TEST(KTEditPromptTest, SearchModeTurnsItsGlyphIntoAClearButtonAndBack)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 300, 120);
        auto edit = MakePromptedEdit(stage.Parent(), stage.ScaledRect(10, 10, 250, 34));
        edit->EnableSearchMode(TRUE, "Find a service");
        PumpAppUntilIdle();
        ASSERT_EQ(edit->GetBrowseMode(), CKTEdit::BrowseMode_Default);
        // The empty, unfocused edit is the reference for both comparisons: the button must differ
        // from it after typing, and the whole edit must match it again after clearing.
        const auto empty = controls_test::ScreenOf(*edit);
        EXPECT_TRUE(edit->IsTextEmpty());

        edit->SetFocus();
        marlevo::testkit::TypeText("B");
        PumpAppUntilIdle();
        EXPECT_FALSE(edit->IsTextEmpty());
        // The focus is moved away before each picture, so that a caret or focus frame can't add
        // differences.
        stage.Parent().SetFocus();
        const auto typed = controls_test::ScreenOf(*edit);
        const CRect button = edit->GetButtonRect();
        CRect outer;
        // The picture covers the whole window, but the button's rectangle counts from the client
        // area. Going through screen coordinates adds the border: with an edge of 2 pixels, a
        // client x of 220 is 222 in the picture.
        edit->GetWindowRect(outer);
        CRect inWindow = button;
        edit->ClientToScreen(inWindow);
        inWindow.OffsetRect(-outer.TopLeft());
        int changed = 0;
        for (int y = inWindow.top; y < inWindow.bottom; ++y) {
            for (int x = inWindow.left; x < inWindow.right; ++x) changed += empty->rgb(x, y) != typed->rgb(x, y) ? 1 : 0;
        }
        EXPECT_GT(changed, 4) << "the magnifier gave way to the clear button";

        CPoint centre = button.CenterPoint();
        edit->ClientToScreen(&centre);
        marlevo::testkit::ClickAt(centre);
        PumpAppUntilIdle();
        CString text;
        edit->GetWindowText(text);
        EXPECT_TRUE(text.IsEmpty()) << "the clear button empties the edit";
        EXPECT_TRUE(edit->IsTextEmpty());
        stage.Parent().SetFocus();
        EXPECT_EQ(controls_test::DifferingPixels(*controls_test::ScreenOf(*edit), *empty), 0) << "the magnifier is back";
    }
}

}  // namespace

namespace {

TEST(KTEditPromptTest, CalculatorModeTakesOnlyTheCharactersOfANumber)
{
    // The character is judged against the text and selection it would meet. One decimal sign is
    // allowed, comma or point. A minus is taken only at the very start and only if none is there,
    // though over a selection of the whole "15" it is fine since it replaces it. Backspace passes
    // as a control character.
    struct Row {
        const char* text;
        int selStart, selEnd;
        UINT character;
        bool taken;
    } const rows[] = {
        {"", 0, 0, '7', true},       {"12", 2, 2, 'x', false},   {"12", 2, 2, ' ', false},
        {"1", 1, 1, ',', true},      {"1,5", 3, 3, '.', false},  {"1.5", 3, 3, ',', false},
        {"", 0, 0, '-', true},       {"15", 0, 2, '-', true},    {"15", 0, 0, '-', true},
        {"15", 2, 2, '-', false},    {"-15", 0, 0, '-', false},  {"15", 1, 1, VK_BACK, true},
    };
    Stage stage(96, 300, 120);
    auto edit = MakePromptedEdit(stage.Parent(), CRect(10, 10, 200, 34));
    edit->SetBrowseMode(CKTEdit::BrowseMode_Calculator);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "'" << row.text << "' + '" << char(row.character) << "'");
        edit->SetWindowText(row.text);
        edit->SetSel(row.selStart, row.selEnd);
        EXPECT_EQ(edit->IsValidCalculatorChar(row.character) != FALSE, row.taken);
    }
    edit->SetWindowText("");
    edit->SetFocus();
    // The same rule through real typing: "-1,5" is taken, then the second comma, the "x" and the
    // point are dropped, and the 2 is added, which leaves "-1,52".
    marlevo::testkit::TypeText("-1,5,x.2");
    PumpAppUntilIdle();
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "-1,52");
}

}  // namespace
