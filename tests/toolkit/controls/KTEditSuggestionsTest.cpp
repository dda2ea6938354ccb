// The themed edit's suggestion list, with an owner that answers from a
// table of words: typing opens and narrows it, no answer closes it, the
// same entries keep it, Down opens it, a chosen entry becomes the text,
// focus loss, Escape and cancel close it; the typed text is marked in the
// entries and the list has a gripper.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTEditDropDownList.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// Answers the edit's question with the words of its table that begin with the text.
class WordOwner : public CWnd {
public:
    // Each prefix the tests type has a known count here: "b" finds bear, bison and bbc one (3),
    // "bi" and "bis" find only bison, "bisq" finds nothing, and "c" finds only cat. A change to
    // the table changes those expected counts.
    std::vector<CString> words{"bear", "bison", "bbc one", "cat"};
    int questions = 0;

protected:
    // The question comes to the edit's parent, with the edit's control id in wParam and the list
    // to fill in lParam. Leaving the list untouched is the answer "no suggestions". Other messages
    // go on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST) {
            ++questions;
            CString text;
            GetDlgItem(int(wParam))->GetWindowText(text);
            auto* list = reinterpret_cast<CStringList*>(lParam);
            for (const CString& word : words) {
                // Left gives the whole word when the text is longer than it, so a longer text
                // cannot match. An empty text would match every word.
                if (word.Left(text.GetLength()).CompareNoCase(text) == 0) list->AddTail(word);
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A fresh window tree for one scenario: the stage's parent holds the owner, which holds the edit.
// Members are destroyed in reverse order, so the edit goes before the owner it asks, and the stage
// goes last.
struct SuggestionStage {
    SuggestionStage() : stage(96, 320, 200)
    {
        CRect rect;
        stage.Parent().GetClientRect(rect);
        // The owner is placed between the stage and the edit because the question is answered by
        // the edit's direct parent.
        EXPECT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_CHILD | WS_VISIBLE, rect, &stage.Parent(), 1));
        edit = std::make_unique<CKTEdit>();
        EXPECT_TRUE(edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                   CRect(10, 10, 200, 34), &owner, 50));
        // Typed keys go to the focused window, so the edit needs the focus before a test calls
        // TypeText.
        edit->SetFocus();
        PumpAppUntilIdle();
    }
    // Gives -1 when no list is open, which keeps a closed list apart from an open one with 0
    // entries.
    int Entries()
    {
        CKTEditDropDownList* list = edit->GetSuggestionList();
        return list != nullptr ? list->GetCount() : -1;
    }
    Stage stage;
    WordOwner owner;
    std::unique_ptr<CKTEdit> edit;
};

TEST(KTEditSuggestionsTest, TypingOpensNarrowsKeepsAndCloses)
{
    SuggestionStage scene;
    marlevo::testkit::TypeText("b");
    PumpAppUntilIdle();
    EXPECT_EQ(scene.Entries(), 3);
    marlevo::testkit::TypeText("i");
    PumpAppUntilIdle();
    EXPECT_EQ(scene.Entries(), 1) << "narrowed to bison";
    // The list object itself is remembered: "bi" and "bis" both answer just bison, so the third
    // letter must leave this same object open.
    CKTEditDropDownList* kept = scene.edit->GetSuggestionList();
    marlevo::testkit::TypeText("s");
    PumpAppUntilIdle();
    EXPECT_EQ(scene.edit->GetSuggestionList(), kept) << "the same entries keep the open list";
    marlevo::testkit::TypeText("q");
    PumpAppUntilIdle();
    EXPECT_EQ(scene.Entries(), -1) << "an empty answer closes it";
}

TEST(KTEditSuggestionsTest, DownOpensAndAChosenEntryBecomesTheText)
{
    SuggestionStage scene;
    marlevo::testkit::TypeText("c");
    PumpAppUntilIdle();
    ASSERT_EQ(scene.Entries(), 1);
    // Sent straight to the edit, so the message has been handled when the call returns and the
    // closed list can be checked without pumping.
    scene.edit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(scene.Entries(), -1) << "Escape closes it";
    scene.edit->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    PumpAppUntilIdle();
    ASSERT_EQ(scene.Entries(), 1) << "Down opens it";
    // Writing the chosen entry changes the edit's text just as typing does. The count taken here
    // shows whether that change led to another question, which would open the list again over a
    // finished choice.
    const int questions = scene.owner.questions;
    // The first command stands for the first entry, and with "c" typed that is cat, the only one.
    scene.edit->GetSuggestionList()->OnChooseItem(UINT(CKTDropDownList::kFirstCommand));
    PumpAppUntilIdle();
    CString text;
    scene.edit->GetWindowText(text);
    EXPECT_EQ(text, "cat");
    int start = 0, end = 0;
    scene.edit->GetSel(start, end);
    EXPECT_EQ(start, 3) << "the caret at the end";
    EXPECT_EQ(end, 3);
    EXPECT_EQ(scene.owner.questions, questions) << "setting the chosen text asks nothing";
}

TEST(KTEditSuggestionsTest, FocusLossAndCancelCloseIt)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "focus loss");
        SuggestionStage scene;
        marlevo::testkit::TypeText("b");
        PumpAppUntilIdle();
        ASSERT_EQ(scene.Entries(), 3);
        // Both passes start from the same open list of three. One sends the cancel message to the
        // edit itself, the other moves the focus to a window outside the owner.
        if (cancel) scene.edit->SendMessage(WM_CANCELMODE);
        else scene.stage.Parent().SetFocus();
        PumpAppUntilIdle();
        EXPECT_EQ(scene.Entries(), -1);
    }
}

TEST(KTEditSuggestionsTest, TheTypedTextIsMarkedInTheEntriesWhenColoursAreSet)
{
    constexpr COLORREF kMark = RGB(0xFF, 0xE0, 0x00);
    for (const bool coloured : {false, true}) {
        SCOPED_TRACE(coloured ? "colours set" : "no colours");
        SuggestionStage scene;
        if (coloured) scene.edit->SetHighlightColors(kMark, COLORREF(-1));
        marlevo::testkit::TypeText("bi");
        PumpAppUntilIdle();
        CKTEditDropDownList* list = scene.edit->GetSuggestionList();
        ASSERT_NE(list, nullptr);
        int start = -1, length = -1;
        // For the typed "bi" the mark in "bison" covers characters 0 and 1, so start is 0 and
        // length 2. Without colours the call must answer false, and the two numbers are not looked
        // at.
        EXPECT_EQ(list->FindHighlight("bison", start, length), coloured);
        if (coloured) {
            EXPECT_EQ(start, 0);
            EXPECT_EQ(length, 2);
        }
        // Counts pixels of exactly the mark colour, so the colour must be one the list does not
        // otherwise paint, or the pass without colours would fail.
        auto picture = controls_test::ScreenOf(*list->GetMenuBar());
        EXPECT_EQ(picture->count(marlevo::testkit::PixelOf(kMark)) > 0, coloured) << "the entry paints the mark";
    }
}

TEST(KTEditSuggestionsTest, TheListHasAGripperAndAtMostFifteenRows)
{
    SuggestionStage scene;
    // Adds "dog 00" to "dog 29". No word of the original table begins with "d", so the list gets
    // exactly these thirty.
    for (int i = 0; i < 30; ++i) {
        CString word;
        word.Format("dog %02d", i);
        scene.owner.words.push_back(word);
    }
    marlevo::testkit::TypeText("d");
    PumpAppUntilIdle();
    CKTEditDropDownList* list = scene.edit->GetSuggestionList();
    ASSERT_NE(list, nullptr);
    const int textHeight = globalUtils.GetTextHeight(scene.edit->GetSafeHwnd(), TRUE);
    EXPECT_TRUE(list->IsResizable());
    EXPECT_FALSE(list->GripperRect().IsRectEmpty());
    CRect window;
    list->GetWindowRect(window);
    // An upper bound, not an exact height. With a 16-pixel text height the rows may take 240
    // pixels, and the gripper, the shadow and 2 more pixels come on top.
    EXPECT_LE(window.Height(), 15 * textHeight + list->GripperRect().Height() + list->GetShadowDepth() + 2);
    EXPECT_TRUE(list->IsScrollable()) << "thirty rows do not fit";
}

// The entries take the edit's font and a row height made for it.
TEST(KTEditSuggestionsTest, EntriesAreAsTallAsTheEditsFontNeeds)
{
    SuggestionStage scene;
    CFont large;
    ASSERT_TRUE(large.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans"));
    // Measures the row height in the edit's first font, then closes the list with Escape so that
    // the next one is opened after the font has changed.
    const int smallRows = [&] {
        marlevo::testkit::TypeText("b");
        PumpAppUntilIdle();
        const int rows = scene.edit->GetSuggestionList()->GetMenuBar()->GetRowHeight();
        scene.edit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return rows;
    }();
    scene.edit->SetFont(&large);
    // Clears the first "b". Otherwise the second would make "bb", which matches only bbc one.
    scene.edit->SetWindowText("");
    marlevo::testkit::TypeText("b");
    PumpAppUntilIdle();
    CKTEditDropDownList* list = scene.edit->GetSuggestionList();
    ASSERT_NE(list, nullptr);
    CClientDC dc(scene.edit.get());
    CFont* old = dc.SelectObject(&large);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    // The row is the font's height plus 2 below 15 pixels and plus 5 from there on, but not less
    // than the first font's row: 14 gives 16, 15 gives 20, 35 gives 40.
    const int expected = std::max<int>(metrics.tmHeight + (metrics.tmHeight < 15 ? 2 : 5), smallRows);
    CKTPopupMenuBar* bar = list->GetMenuBar();
    EXPECT_EQ(bar->GetRowHeight(), expected);
    // Makes sure the large font decided the expected height, not the lower limit taken from the
    // small one.
    EXPECT_GT(expected, smallRows);
    EXPECT_EQ(bar->GetButton(0)->Rect().Height(), expected) << "each entry is one such row";
}

TEST(KTEditSuggestionsTest, EntriesAreAsWideAsTheirTextInTheEditsFont)
{
    SuggestionStage scene;
    // Replaced before anything is typed. Both words begin with "b" and are added in table order,
    // so the long one is button 0.
    scene.owner.words = {"bison herds crossing the northern plain", "bear"};
    CFont large;
    ASSERT_TRUE(large.CreateFont(-26, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans"));
    scene.edit->SetFont(&large);
    marlevo::testkit::TypeText("b");
    PumpAppUntilIdle();
    CKTEditDropDownList* list = scene.edit->GetSuggestionList();
    ASSERT_NE(list, nullptr);
    CClientDC dc(scene.edit.get());
    CFont* old = dc.SelectObject(&large);
    const CSize text = dc.GetTextExtent(CString("bison herds crossing the northern plain"));
    dc.SelectObject(old);
    const int insets = 2 * 2 * 3;  // the text's inset on each side of its row
    CKTPopupMenuBar* bar = list->GetMenuBar();
    EXPECT_GE(bar->GetButton(0)->Rect().Width(), text.cx + insets) << "the whole text fits its row";
    CRect client;
    bar->GetClientRect(client);
    // The row could be wide enough and still be cut off by a narrower window, so the visible
    // client width is checked against the same limit.
    EXPECT_GE(client.Width(), text.cx + insets) << "and the list shows the whole row";
}

}  // namespace
