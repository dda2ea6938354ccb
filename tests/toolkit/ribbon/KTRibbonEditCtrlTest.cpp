// The ribbon edit window driven by scripted clicks and keys on the virtual
// clock: what each script posts (commands with their reasons), the text it
// leaves and where the focus ends; the prompt; completion from the items
// (UTF-8 characters included); the owner's suggestions.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/a11y/Accessible.h"
#include "platform/testkit/InputScript.h"
#include "tests/toolkit/ribbon/EditRibbonHost.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/elements/KTClearButton.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/ribbon/elements/KTRibbonEditDropDownList.h"
#include "toolkit/ribbon/elements/KTRibbonSpinButtonCtrl.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace edit_ctrl_test {
namespace {

namespace rf = ribbon_fixture;
namespace tk = marlevo::testkit;
using rf::EditRibbonHost;
using Command = EditRibbonHost::Command;

// Input made by the testkit is handled only as messages are pumped, so the click, type and key
// helpers below each end with this call. A check or a window rectangle read after a helper
// therefore sees the state the input led to.
void Pump() { rf::RibbonFrameHost::PumpTranslated(); }

// The point comes from the host, so the same helper serves the size box, the search box and the
// font combo. Clicking into a second box is also how a script takes the focus away from the first.
void ClickInto(EditRibbonHost& h, const CKTRibbonEdit& element)
{
    tk::ClickAt(h.EditPoint(element));
    Pump();
}

// Text goes in as bytes: a UTF-8 sequence or "\b" can be passed like any letter. The queue is
// pumped once, after the whole text has been entered.
void Type(const char* text)
{
    tk::TypeText(text);
    Pump();
}

// Takes a virtual key code, for keys such as Down, Escape and Enter that the scripts send as keys
// and not as text.
void Press(BYTE key)
{
    tk::PressKey(key);
    Pump();
}

// Where the focus is, by the name the table uses.
std::string FocusOwner(EditRibbonHost& h)
{
    // GetFocus tells only of windows that belong to the calling thread, so the host's windows must
    // live on the test's own thread. It returns null when none of them has the focus, which gives
    // "nobody".
    const HWND focus = ::GetFocus();
    if (focus == nullptr) return "nobody";
    if (focus == h.host.frame->GetSafeHwnd()) return "frame";
    // An element may have no edit window, so the pointer is tested before its handle is compared.
    if (h.size->GetEditWindow() != nullptr && focus == h.size->GetEditWindow()->GetSafeHwnd()) return "size";
    if (h.search->GetEditWindow() != nullptr && focus == h.search->GetEditWindow()->GetSafeHwnd()) return "search";
    if (focus == h.bar().GetSafeHwnd()) return "bar";
    return "other";
}

// Each row runs on a host of its own, so no text, focus or recorded command passes from one script
// to the next. The commands are compared as a whole list: one too many, one missing or two in the
// wrong order fails the row.
TEST(KTRibbonEditCtrl, KeyScripts)
{
    using rf::kSearchBox;
    using rf::kSizeBox;
    const struct Row {
        const char* why;
        const char* before;  // the size box's text before the script
        std::function<void(EditRibbonHost&)> script;
        // Each command is the element's ID and the reason it was sent with. In these rows 1 goes
        // with Enter, 2 with the loss of the focus and 3 with the spin buttons.
        std::vector<Command> commands;
        const char* text;  // of the element the script worked on
        bool search;       // the script worked on the search box
        const char* focus;
    } rows[] = {
        {"Enter notifies once; the focus loss after it does not", "10",
         [](EditRibbonHost& h) {
             ClickInto(h, *h.size);
             // The click has selected the whole "10", so the typed text replaces it; without that
             // selection the result would mix both numbers.
             Type("42");
             Press(VK_RETURN);
         },
         {{kSizeBox, 1}}, "42", false, "frame"},
        {"Escape restores the text of the moment the focus came; the focus loss notifies it", "10",
         [](EditRibbonHost& h) {
             ClickInto(h, *h.size);
             Type("77");
             Press(VK_ESCAPE);
         },
         {{kSizeBox, 2}}, "10", false, "frame"},
        {"leaving the box by a click elsewhere notifies the typed text", "10",
         [](EditRibbonHost& h) {
             ClickInto(h, *h.size);
             Type("5");
             ClickInto(h, *h.search);
         },
         {{kSizeBox, 2}}, "5", false, "search"},
        {"the clear button empties the box and is no focus loss", "",
         [](EditRibbonHost& h) {
             ClickInto(h, *h.search);
             Type("abc");
             CRect button;
             // The rectangle is read after the typing because the button is hidden while the box
             // is empty. GetWindowRect gives screen coordinates, and the click is made at a screen
             // point.
             h.search->GetClearButton()->GetWindowRect(&button);
             tk::ClickAt(button.CenterPoint());
             Pump();
         },
         {}, "", true, "search"},
        {"a spin click commits the typed value first, then the spin's own", "10",
         [](EditRibbonHost& h) {
             ClickInto(h, *h.size);
             Type("7");
             CRect spin;
             h.size->GetSpinWindow()->GetWindowRect(&spin);
             // Two pixels below the top edge lies in the upper half, the button that counts up.
             // The typed 7 is sent first with reason 2, then the spin makes it 8 and sends reason
             // 3, while the focus stays in the box.
             tk::ClickAt(CPoint(spin.CenterPoint().x, spin.top + 2));
             Pump();
         },
         {{kSizeBox, 2}, {kSizeBox, 3}}, "8", false, "size"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EditRibbonHost h;
        h.size->SetEditText(row.before);
        // Takes away what setting the text may have recorded, so that the comparison below covers
        // the script alone.
        h.TakeCommands();
        row.script(h);
        EXPECT_EQ(h.TakeCommands(), row.commands);
        CKTRibbonEdit& element = row.search ? *h.search : *h.size;
        EXPECT_EQ(element.GetEditText(), CString(row.text));
        EXPECT_EQ(FocusOwner(h), row.focus);
    }
}

// The states follow one another on a single box, and each step changes one condition: focus, text,
// then the enabled state. The order matters, since every check relies on what the steps before it
// left behind.
TEST(KTRibbonEditCtrl, ThePromptShowsOnlyInAnEmptyEnabledBoxNotBeingEdited)
{
    EditRibbonHost h;
    CKTRibbonEditCtrl* edit = h.search->GetEditWindow();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->ShowsPrompt());
    ClickInto(h, *h.search);
    EXPECT_FALSE(edit->ShowsPrompt()) << "being edited";
    Type("x");
    // Enter hands the focus back to the frame, so from here on the box is no longer being edited
    // and only the "x" in it can hide the prompt.
    Press(VK_RETURN);
    EXPECT_FALSE(edit->ShowsPrompt()) << "not empty";
    h.search->SetEditText("");
    EXPECT_TRUE(edit->ShowsPrompt());
    // The box is empty and without focus at this point, so being disabled is the one thing left
    // that can hide the prompt.
    edit->EnableWindow(FALSE);
    EXPECT_FALSE(edit->ShowsPrompt()) << "disabled";
}

TEST(KTRibbonEditCtrl, TheFirstClickOnAPanelSelectsAll)
{
    EditRibbonHost h;
    h.size->SetEditText("hello");
    ClickInto(h, *h.size);
    // Both start at -1, which no selection gives, so a call that wrote nothing could not pass the
    // checks. The end is one past the last selected character: 5 for the five letters of "hello".
    long start = -1, end = -1;
    h.size->GetEditWindow()->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    EXPECT_TRUE(h.size->IsEditing());
}

// Completion from a combo box's items: the typed prefix, then the rest selected.
struct Completion {
    CString text, selected;
};

// Reads the edit window and not the element, because the selection exists only there. The selected
// part is the proposed rest, which the next typed character replaces. The combo box must already
// have its edit window.
Completion Shown(const CKTRibbonComboBox& combo)
{
    Completion shown;
    combo.GetEditWindow()->GetWindowText(shown.text);
    shown.selected = combo.GetEditWindow()->GetSelText();
    return shown;
}

TEST(KTRibbonEditCtrl, CompletionFromTheItems)
{
    EditRibbonHost h;
    CKTRibbonComboBox& font = *h.font;
    // "Arial" is added ahead of "Arial Black", so it is the first match for "a" and "ar". The last
    // two items share only their first letter, which lets the second character decide between
    // them.
    for (const char* face : {"Arial", "Arial Black", "Dortmund", "D\xC3\xBCsseldorf"}) font.AddItem(face);
    font.EnableAutoComplete(TRUE);
    // The steps run on one box, and each starts from the text and selection the step before left.
    // After "a" the box shows "Arial" with "rial" selected; "r" replaces that selection and
    // completes again, leaving "ial" selected. The backspace then removes "ial" and must not
    // complete anew, or the text could never be shortened.
    const struct {
        const char* why;
        const char* typed;
        const char* text;
        const char* selected;
    } steps[] = {
        {"a completes the first item beginning with it", "a", "Arial", "rial"},
        {"a following r keeps it", "r", "Arial", "ial"},
        {"backspace is no character: it deletes the selection", "\b", "Ar", ""},
        {"a letter no item follows is typed as it is", "x", "Arx", ""},
    };
    ClickInto(h, font);
    for (const auto& step : steps) {
        Type(step.typed);
        const Completion shown = Shown(font);
        EXPECT_EQ(shown.text, CString(step.text)) << step.why;
        EXPECT_EQ(shown.selected, CString(step.selected)) << step.why;
    }
    EXPECT_EQ(font.GetEditText(), CString("Arx"));

    // A character no key gives arrives as its UTF-8 bytes: it completes whole.
    font.GetEditWindow()->SetSel(0, -1);
    // The whole text is selected, so "D" replaces "Arx" and completion starts afresh. Both
    // "Dortmund" and the last item begin with it, and the earlier one is shown.
    Type("D");
    EXPECT_EQ(Shown(font).text, CString("Dortmund"));
    // The two bytes are one character. Completing after the first byte alone would look for half a
    // character, so the match must wait for both; "D" with the umlaut then fits only the last
    // item.
    Type("\xC3\xBC");
    const Completion umlaut = Shown(font);
    EXPECT_EQ(umlaut.text, CString("D\xC3\xBCsseldorf"));
    EXPECT_EQ(umlaut.selected, CString("sseldorf"));
    // The typed "s" takes the place of the selected "sseldorf" and the item still fits, so the
    // selection shrinks by one letter to "seldorf".
    Type("s");
    EXPECT_EQ(Shown(font).selected, CString("seldorf")) << "the prefix is cut at a character, after the umlaut";
}

// The application's side of the suggestion list: it fills the list for the text.
class SuggestingOwner : public CWnd {
public:
    // Holds the text of each request in order of arrival, which lets a test see how often the
    // owner was asked and what the element's text was at that time.
    std::vector<CString> asked;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST()) {
            // The element comes in wParam and the list to fill in lParam. Both pointers are used
            // only while the message is handled; just the text is kept.
            auto* edit = reinterpret_cast<CKTRibbonEdit*>(wParam);
            auto* list = reinterpret_cast<CStringList*>(lParam);
            asked.push_back(edit->GetEditText());
            // A city is offered when its beginning, cut to the length of the typed text, equals
            // that text without regard to case. For "be" the cuts are "Be", "Be" and "Bo", so
            // Berlin and Bern are added and Bonn is not. An empty text would match all three.
            for (const char* city : {"Berlin", "Bern", "Bonn"})
                if (CString(city).Left(edit->GetEditText().GetLength()).CompareNoCase(edit->GetEditText()) == 0)
                    list->AddTail(city);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(KTRibbonEditCtrl, SuggestionsComeFromTheOwner)
{
    EditRibbonHost h;
    SuggestingOwner owner;
    // The owner needs a real window only so that messages can be sent to it; it is made without
    // WS_VISIBLE and does not show.
    ASSERT_TRUE(owner.CreateEx(0, "STATIC", "owner", WS_CHILD, CRect(0, 0, 1, 1), h.host.frame, 1));
    h.search->m_pCommandTarget = &owner;
    h.search->EnableAutoComplete(TRUE, RGB(0, 0, 0), RGB(255, 255, 0));
    ClickInto(h, *h.search);
    Type("be");
    // One request for each typed character, and the element's text already includes that character
    // when the request arrives.
    EXPECT_EQ(owner.asked, (std::vector<CString>{"b", "be"}));
    CKTRibbonEditDropDownList* list = h.search->GetEditWindow()->GetAutoCompleteList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetSafeHwnd(), nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(h.search->GetPopupMenu(), list) << "the list is the element's dropped-down popup";
    // The text is now "bex", which none of the three cities begins with, so the owner leaves the
    // list empty.
    Type("x");
    EXPECT_EQ(h.search->GetEditWindow()->GetAutoCompleteList(), nullptr) << "no suggestion closes the list";
    EXPECT_FALSE(h.search->IsDroppedDown());
    // The owner is declared after the host and so dies before it; the element must not keep a
    // pointer to it beyond this test.
    h.search->m_pCommandTarget = nullptr;
    // Destroyed while the object is still a complete SuggestingOwner. In the base class's
    // destructor the WindowProc above would no longer be the one called.
    owner.DestroyWindow();
}

// Typing on while the suggestions are shown: the same list window takes the
// new suggestions, its rows and height follow them and the typed text is
// marked anew; it is never closed and opened again.
TEST(KTRibbonEditCtrl, FurtherTypingUpdatesTheShownListInPlace)
{
    EditRibbonHost h;
    SuggestingOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, "STATIC", "owner", WS_CHILD, CRect(0, 0, 1, 1), h.host.frame, 1));
    h.search->m_pCommandTarget = &owner;
    h.search->EnableAutoComplete(TRUE, RGB(0, 0, 0), RGB(255, 255, 0));
    ClickInto(h, *h.search);
    Type("b");
    CKTRibbonEditDropDownList* list = h.search->GetEditWindow()->GetAutoCompleteList();
    ASSERT_NE(list, nullptr);
    // The raw handle is kept beside the object pointer, because the same object could be given a
    // new window; the loop compares both.
    const HWND window = list->GetSafeHwnd();
    ASSERT_NE(window, nullptr);
    CRect before;
    list->GetWindowRect(&before);
    Press(VK_DOWN);
    EXPECT_EQ(list->GetCurSel(), 0) << "a highlighted row before the update";

    // Reads the texts from the popup's menu bar, that is, the rows really shown, so they can be
    // compared apart from the list's own count. The lambda holds the list pointer, so it may be
    // called only after the check that the list is still the same object.
    const auto rows = [list] {
        std::vector<CString> texts;
        const CKTPopupMenuBar* bar = list->GetMenuBar();
        for (int i = 0; i < bar->GetCount(); ++i) texts.push_back(bar->GetButton(i)->m_strText);
        return texts;
    };
    // The text grows from "b" to "be", "ber" and "berl", and the marked length grows with it: 2,
    // 3, 4. The second step leaves the rows as they were and changes only the mark.
    const struct Step {
        const char* typed;
        std::vector<CString> rows;
        int highlightLength;
    } steps[] = {
        {"e", {"Berlin", "Bern"}, 2},
        {"r", {"Berlin", "Bern"}, 3},
        {"l", {"Berlin"}, 4},
    };
    int previousHeight = before.Height();
    for (const Step& step : steps) {
        Type(step.typed);
        SCOPED_TRACE(step.typed);
        // An assertion that ends the test, since the lines after it use the list pointer and must
        // not run on one that has been replaced.
        ASSERT_EQ(h.search->GetEditWindow()->GetAutoCompleteList(), list) << "the same list object";
        EXPECT_EQ(list->GetSafeHwnd(), window) << "the same window, never reopened";
        EXPECT_TRUE(::IsWindowVisible(window));
        EXPECT_EQ(h.search->GetPopupMenu(), list);
        EXPECT_EQ(rows(), step.rows) << "the shown rows are the new suggestions";
        EXPECT_EQ(list->GetCount(), int(step.rows.size()));
        EXPECT_EQ(list->GetCurSel(), -1) << "the old highlight does not stay on a row that changed";
        int start = -1, length = -1;
        EXPECT_TRUE(list->FindHighlight(step.rows.front(), start, length));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(length, step.highlightLength) << "the typed text is marked anew";
        CRect now;
        list->GetWindowRect(&now);
        EXPECT_EQ(now.TopLeft(), before.TopLeft()) << "it stays below the box";
        // Equal heights are allowed because "be" and "ber" both leave two rows. That the list did
        // shrink in the end is checked after the loop.
        EXPECT_LE(now.Height(), previousHeight);
        previousHeight = now.Height();
    }
    EXPECT_LT(previousHeight, before.Height()) << "one row is lower than three";
    // The last update left no row highlighted, so one Down reaches the first row and Enter takes
    // it.
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(h.search->GetEditText(), CString("Berlin")) << "the updated row is chosen";
    h.search->m_pCommandTarget = nullptr;
    owner.DestroyWindow();
}

// What an accessibility client asks the window: the element's name, value,
// description and key tip for the window itself, the role of editable text.
TEST(KTRibbonEditCtrl, TheWindowAnswersAccessibilityClientsAsItsElement)
{
    EditRibbonHost h;
    h.size->SetEditText("24");
    h.size->SetDescription("Point size of the text");
    h.size->SetKeys("FS");
    CKTRibbonEditCtrl* edit = h.size->GetEditWindow();
    ASSERT_NE(edit, nullptr);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    // The getters for name, value, description and key tip have the same signature, so one lambda
    // asks them all through a member pointer and returns the result code with the text. The
    // returned string belongs to the caller and is freed here; a null answer becomes an empty
    // text.
    const auto text = [&](HRESULT (CKTRibbonEditCtrl::*ask)(VARIANT, BSTR*), VARIANT child) {
        BSTR answer = nullptr;
        const HRESULT result = (edit->*ask)(child, &answer);
        std::string value;  // the answers here are ASCII
        for (const WCHAR* p = answer; p != nullptr && *p != 0; ++p) value += static_cast<char>(*p);
        ::SysFreeString(answer);
        return std::make_pair(result, value);
    };
    EXPECT_EQ(text(&CKTRibbonEditCtrl::get_accName, self), std::make_pair(S_OK, std::string("Size")));
    EXPECT_EQ(text(&CKTRibbonEditCtrl::get_accValue, self), std::make_pair(S_OK, std::string("24")));
    EXPECT_EQ(text(&CKTRibbonEditCtrl::get_accDescription, self),
              std::make_pair(S_OK, std::string("Point size of the text")));
    // Only the presence of "FS" is required, so the answer may hold more than the element's own
    // keys.
    EXPECT_EQ(text(&CKTRibbonEditCtrl::get_accKeyboardShortcut, self).second.find("FS") != std::string::npos, true);
    VARIANT role{};
    EXPECT_EQ(edit->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);

    VARIANT other = self;
    // CHILDID_SELF is 0; with 1 the same variant names a child, which the window answers with
    // S_FALSE instead of an error.
    other.lVal = 1;
    EXPECT_EQ(text(&CKTRibbonEditCtrl::get_accName, other).first, S_FALSE) << "the window has no children";
    EXPECT_EQ(edit->get_accRole(other, &role), S_FALSE);
    EXPECT_EQ(edit->get_accName(self, nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace edit_ctrl_test
