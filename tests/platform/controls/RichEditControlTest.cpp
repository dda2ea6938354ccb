// The "RichEdit20A" control in plain-text mode and the "ComboBoxEx32" frame:
// notifications by event mask, own colours, undo in levels, the clipboard
// keys, the limit, byte positions of multi-byte text; combo items with
// images, forwarded queries and relayed notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <afx.h>
#include <commctrl.h>
#include <richedit.h>
#include <windows.h>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/platform/controls/ControlTestSupport.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;
namespace script = marlevo::testkit;

namespace {

// Adds a rich edit with id 77 to the notifying parent. The parent is the base class, so its window
// exists before the control is created. The constructor pumps and then clears the notes, so a test
// sees what it caused itself and not what creation sent.
struct RichFixture : control_test::NotifyingParent {
    explicit RichFixture(DWORD style = ES_MULTILINE | ES_AUTOVSCROLL, const char* text = "")
    {
        rich = CreateWindowExA(0, RICHEDIT_CLASSA, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 160, 60, parent,
                               HMENU(77), nullptr, nullptr);
        PumpUntilIdle();
        notes.clear();
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(rich, message, wParam, lParam); }
    std::string Text() const
    {
        // Room for the terminator is added for the call, then the string is cut to the length
        // actually copied, which leaves the terminator out.
        std::string text(size_t(GetWindowTextLengthA(rich)) + 1, '\0');
        text.resize(size_t(GetWindowTextA(rich, text.data(), int(text.size()))));
        return text;
    }
    HWND rich = nullptr;
};

}  // namespace

TEST(RichEdit, ChangeNotificationsFollowTheEventMaskFocusAlways)
{
    struct Case {
        DWORD mask;
        std::vector<int> typed;
        std::vector<int> setText;
    };
    // Typing "ab" makes two changes, each reported by itself, with the update before the change
    // when both are asked for. Replacing the whole text counts as one change. The focus notes
    // appear even under ENM_NONE.
    const Case cases[] = {
        {ENM_NONE, {EN_SETFOCUS}, {}},
        {ENM_CHANGE, {EN_SETFOCUS, EN_CHANGE, EN_CHANGE}, {EN_CHANGE}},
        {ENM_CHANGE | ENM_UPDATE, {EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}, {EN_UPDATE, EN_CHANGE}},
    };
    for (const Case& c : cases) {
        // A new control per case, so the default mask can be checked and no note carries over.
        RichFixture f;
        EXPECT_EQ(f.Send(EM_GETEVENTMASK), 0) << "none by default";
        f.Send(EM_SETEVENTMASK, 0, LPARAM(c.mask));
        SetFocus(f.rich);
        script::TypeText("ab");
        PumpUntilIdle();
        EXPECT_EQ(f.notes, c.typed) << c.mask;
        f.notes.clear();
        SetWindowTextA(f.rich, "replaced");
        // Checked without pumping: the notes have to arrive during SetWindowTextA.
        EXPECT_EQ(f.notes, c.setText) << c.mask;
        f.notes.clear();
        SetFocus(f.parent);
        EXPECT_EQ(f.notes, std::vector<int>({EN_KILLFOCUS})) << c.mask;
    }
}

TEST(RichEdit, ScrollNotificationsComeOnlyWithTheScrollBit)
{
    struct Case {
        DWORD mask;
        std::vector<int> expected;
    };
    // The middle case sets a different bit, showing that the scroll note depends on its own bit
    // and not on any mask being set.
    const Case cases[] = {{ENM_NONE, {}}, {ENM_CHANGE, {}}, {ENM_SCROLL, {EN_VSCROLL}}};
    for (const Case& c : cases) {
        // Ten lines do not fit in a control 60 pixels high, so there is something to scroll.
        RichFixture f(ES_MULTILINE | ES_AUTOVSCROLL, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
        f.Send(EM_SETEVENTMASK, 0, LPARAM(c.mask));
        f.notes.clear();
        f.Send(WM_VSCROLL, SB_LINEDOWN);
        // The view moves by one line in all three cases, so a missing note is due to the mask and
        // not to a scroll that did not happen.
        EXPECT_EQ(f.Send(EM_GETFIRSTVISIBLELINE), 1) << c.mask;
        EXPECT_EQ(f.notes, c.expected) << c.mask;
    }
}

TEST(RichEdit, SelectionChangesAreReportedOnlyWithTheirMaskBit)
{
    struct Case {
        const char* name;
        DWORD mask;
        std::vector<std::string> expected;  // "min-max:type" per EN_SELCHANGE
    };
    // The last number is the selection type: 1-3 holds two characters and gives SEL_TEXT with
    // SEL_MULTICHAR, 1 + 4 = 5; 1-2 holds one and gives 1; an empty selection gives 0.
    const Case cases[] = {
        {"no mask", ENM_CHANGE, {}},
        {"selection changes", ENM_SELCHANGE, {"1-3:5", "1-2:1", "2-2:0"}},
    };
    for (const Case& c : cases) {
        RichFixture f(ES_MULTILINE, "abcdef");
        std::vector<std::string> seen;
        f.spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The message is tested first, so lParam is read as a notification header just when it
            // is one. Returning false passes other messages on.
            if (message != WM_NOTIFY || header->code != EN_SELCHANGE)
                return false;
            EXPECT_EQ(header->hwndFrom, f.rich);
            EXPECT_EQ(header->idFrom, 77u);
            const auto* change = reinterpret_cast<const SELCHANGE*>(lParam);
            seen.push_back(std::to_string(change->chrg.cpMin) + "-" + std::to_string(change->chrg.cpMax) + ":" +
                           std::to_string(change->seltyp));
            result = 0;
            return true;
        });
        f.Send(EM_SETEVENTMASK, 0, LPARAM(c.mask));
        f.Send(EM_SETSEL, 1, 3);
        f.Send(EM_SETSEL, 1, 3);  // no change: nothing to say
        CHARRANGE range{1, 2};
        f.Send(EM_EXSETSEL, 0, LPARAM(&range));
        SetFocus(f.rich);
        // With 1-2 selected, the right arrow drops the selection and leaves the caret at its end,
        // which is reported as 2-2. The key needs the focus set on the line before.
        script::PressKey(VK_RIGHT);
        PumpUntilIdle();
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST(RichEdit, KeyAndMouseEventsGoThroughTheParentFirstWhenAsked)
{
    struct Case {
        const char* name;
        DWORD mask;
        LRESULT answer;      // to every filtered message
        WPARAM replacement;  // a character the parent puts in place of a typed one (0: none)
        std::string text;
        bool filteredClick;
    };
    // A nonzero answer drops the event, zero lets it through with whatever the parent wrote into
    // it. The first row would drop everything if asked, so "xy" proves it was not. In the last row
    // keys are not filtered, so the replacement 'z' never gets in.
    const Case cases[] = {
        {"not asked", ENM_NONE, 1, 0, "xy", false},
        {"keys dropped", ENM_KEYEVENTS, 1, 0, "", false},
        {"keys changed", ENM_KEYEVENTS, 0, 'z', "zz", false},
        {"mouse only", ENM_MOUSEEVENTS, 0, 'z', "xy", true},
    };
    for (const Case& c : cases) {
        RichFixture f(ES_MULTILINE);
        bool clickSeen = false;
        f.spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (message != WM_NOTIFY || header->code != EN_MSGFILTER)
                return false;
            // Not const, since the control takes the character from this structure again after the
            // parent has answered.
            auto* filter = reinterpret_cast<MSGFILTER*>(lParam);
            // Remembers a press once seen; other filtered messages that follow must not reset it.
            clickSeen = clickSeen || filter->msg == WM_LBUTTONDOWN;
            if (filter->msg == WM_CHAR && c.replacement)
                filter->wParam = c.replacement;
            result = c.answer;
            return true;
        });
        f.Send(EM_SETEVENTMASK, 0, LPARAM(c.mask));
        SetFocus(f.rich);
        script::TypeText("xy");
        // The point is in client coordinates and is turned into screen coordinates for the click.
        POINT inside{5, 5};
        ClientToScreen(f.rich, &inside);
        script::ClickAt(inside);
        PumpUntilIdle();
        EXPECT_EQ(f.Text(), c.text) << c.name;
        EXPECT_EQ(clickSeen, c.filteredClick) << c.name;
    }
}

TEST(RichEdit, PlainTextModeOnlyAndItsOwnColoursWithoutAskingTheParent)
{
    RichFixture f(ES_MULTILINE, "Colour");
    // Zero means the mode was accepted. Asking for rich text gets a nonzero answer, and the mode
    // read afterwards is still plain text.
    EXPECT_EQ(f.Send(EM_SETTEXTMODE, TM_PLAINTEXT), 0);
    EXPECT_NE(f.Send(EM_SETTEXTMODE, TM_RICHTEXT), 0);
    EXPECT_TRUE(f.Send(EM_GETTEXTMODE) & TM_PLAINTEXT);
    // A green brush is offered as the parent's answer to colour questions. If the control did ask,
    // green pixels would turn up in the count below.
    f.answerBrush = CreateSolidBrush(RGB(0, 255, 0));
    // A wParam of 0 means that the colour in lParam is to be used; the answer is the colour in
    // force before, here still the system window colour.
    EXPECT_EQ(f.Send(EM_SETBKGNDCOLOR, 0, RGB(0, 0, 128)), LRESULT(GetSysColor(COLOR_WINDOW)));
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = RGB(255, 255, 0);
    // Nothing has been selected, yet the format is asked for the selection. In plain-text mode one
    // format covers the whole text, so the ink must still turn yellow.
    ASSERT_TRUE(f.Send(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&format)));
    PixelCanvas canvas(160, 60);
    f.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    int back = 0, ink = 0, green = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) {
            back += canvas.rgb(x, y) == 0x000080u;
            const uint32_t pixel = canvas.rgb(x, y);
            // Glyph edges may blend yellow with the dark blue behind them, so ink is matched by
            // thresholds: strong red and green with weak blue. An exact match could miss thin
            // strokes.
            ink += (pixel >> 16) > 0xA0u && ((pixel >> 8) & 0xFFu) > 0xA0u && (pixel & 0xFFu) < 0x80u;  // yellow ink
            green += canvas.rgb(x, y) == 0x00FF00u;
        }
    // The canvas has 160 by 60 = 9600 pixels, so more than half must show the background even with
    // the text on it.
    EXPECT_GT(back, 5000) << "its own background";
    EXPECT_GT(ink, 10) << "the whole text takes the colour, whatever the range";
    EXPECT_EQ(green, 0);
    EXPECT_TRUE(f.colourMessages.empty()) << "no WM_CTLCOLOR* to the parent";
    // The brush is deleted after the painting that could have used it, and the member is cleared
    // so that no deleted handle is left in the parent.
    DeleteObject(f.answerBrush);
    f.answerBrush = nullptr;
    // No default context menu: WM_CONTEXTMENU goes on to the parent's default handling.
    EXPECT_EQ(f.Send(WM_CONTEXTMENU, WPARAM(f.rich), MAKELPARAM(20, 20)), 0);
}

TEST(RichEdit, UndoAndRedoInLevels)
{
    RichFixture f;
    SetFocus(f.rich);
    script::TypeText("one");
    // The typed keys are handled before the next line sends its message directly; otherwise " two"
    // could get in ahead of them.
    PumpUntilIdle();
    // TRUE makes the replacement undoable. It also parts the two runs of typing, so the history
    // holds three levels: "one", " two" and " three".
    f.Send(EM_REPLACESEL, TRUE, LPARAM(" two"));
    script::TypeText(" three");
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "one two three");
    struct Step {
        UINT message;
        LRESULT result;
        const char* text;
    };
    // The rows run in sequence on one history. Three undos empty the text and a fourth answers
    // FALSE without a change; the redos then climb back, with one undo in between to show that the
    // direction can change midway. The last redo finds nothing left and answers FALSE.
    const Step steps[] = {
        {EM_UNDO, TRUE, "one two"}, {EM_UNDO, TRUE, "one"},    {EM_UNDO, TRUE, ""},
        {EM_UNDO, FALSE, ""},       {EM_REDO, TRUE, "one"},    {EM_REDO, TRUE, "one two"},
        {EM_UNDO, TRUE, "one"},     {EM_REDO, TRUE, "one two"}, {EM_REDO, TRUE, "one two three"},
        {EM_REDO, FALSE, "one two three"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(f.Send(step.message), step.result) << step.text;
        EXPECT_EQ(f.Text(), step.text);
    }
    EXPECT_TRUE(f.Send(EM_CANUNDO));
    EXPECT_FALSE(f.Send(EM_CANREDO));
    // The keyboard shortcut works on the same history as EM_UNDO, taking back " three" as one
    // level. That leaves a redo step for the next part to drop.
    script::PressChord(script::kChordControl, 'Z');
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "one two");
    EXPECT_TRUE(f.Send(EM_CANREDO));
    script::TypeText("!");
    PumpUntilIdle();
    EXPECT_FALSE(f.Send(EM_CANREDO)) << "a new change drops the redo steps";
    SetWindowTextA(f.rich, "fresh");
    EXPECT_FALSE(f.Send(EM_CANUNDO)) << "setting the text starts the history anew";
}

TEST(RichEdit, ClipboardKeysLimitAndBytePositionsOfMultiByteText)
{
    RichFixture f(ES_AUTOHSCROLL);
    SetFocus(f.rich);
    // The bytes lie as follows: "a" at 0, the two-byte letter at 1 and 2, the three-byte sign at 3
    // to 5, the space at 6 and "z" at 7. The range 1 to 6 therefore covers exactly the two
    // multi-byte characters.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC z";  // "aé€ z"
    SetWindowTextA(f.rich, text.c_str());
    CHARRANGE range{1, 6};
    EXPECT_EQ(f.Send(EM_EXSETSEL, 0, LPARAM(&range)), 6);
    CHARRANGE read{};
    f.Send(EM_EXGETSEL, 0, LPARAM(&read));
    EXPECT_EQ(read.cpMin, 1);
    EXPECT_EQ(read.cpMax, 6) << "positions count bytes, as CString offsets do";
    CString whole(text.c_str());
    // The positions are used directly as CString offsets, with no conversion, which works as long
    // as both count bytes.
    EXPECT_EQ(whole.Left(read.cpMin), CString("a"));
    EXPECT_EQ(whole.Mid(read.cpMin, read.cpMax - read.cpMin), CString("\xC3\xA9\xE2\x82\xAC"));
    range = CHARRANGE{2, 2};  // inside "é": snapped to a character boundary
    f.Send(EM_EXSETSEL, 0, LPARAM(&range));
    f.Send(EM_EXGETSEL, 0, LPARAM(&read));
    // Either neighbouring boundary is accepted, 1 before the letter or 3 after it; position 2
    // would split it.
    EXPECT_TRUE(read.cpMin == 1 || read.cpMin == 3) << read.cpMin;

    range = CHARRANGE{1, 6};
    f.Send(EM_EXSETSEL, 0, LPARAM(&range));
    script::PressChord(script::kChordControl, 'C');
    // End drops the selection and moves the caret behind the text. Without it the paste would
    // replace the copied characters with themselves and the text would not grow.
    script::PressKey(VK_END);
    script::PressChord(script::kChordControl, 'V');
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), text + "\xC3\xA9\xE2\x82\xAC");
    // From the end, Shift+Home selects everything back to the start, so the cut empties the
    // control and the next paste restores the whole text.
    script::PressChord(script::kChordShift, VK_HOME);
    script::PressChord(script::kChordControl, 'X');
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "");
    script::PressChord(script::kChordShift, VK_INSERT);
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), text + "\xC3\xA9\xE2\x82\xAC");

    SetWindowTextA(f.rich, "");
    // The limit is passed in lParam. Of six typed characters the first four are taken and the rest
    // refused.
    f.Send(EM_EXLIMITTEXT, 0, 4);
    f.notes.clear();
    script::TypeText("abcdef");
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "abcd");
    // The event mask was never set here, so this note does not depend on it. It is searched for
    // because other notes may stand beside it.
    EXPECT_NE(std::find(f.notes.begin(), f.notes.end(), EN_MAXTEXT), f.notes.end());
    // Empties the clipboard so that text cut here does not reach a later test; it has to be opened
    // before it can be emptied.
    OpenClipboard(f.parent);
    EmptyClipboard();
    CloseClipboard();
}

TEST(ComboBoxEx, ItemsWithImagesForwardedQueriesAndRelayedNotifications)
{
    control_test::NotifyingParent p;
    HWND combo = CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 120,
                                 p.parent, HMENU(55), nullptr, nullptr);
    ASSERT_TRUE(combo);
    // The frame holds an ordinary combo box as a child. The test needs its handle to set the
    // focus, to paint and to tell the two windows apart.
    auto inner = reinterpret_cast<HWND>(SendMessageA(combo, CBEM_GETCOMBOCONTROL, 0, 0));
    ASSERT_TRUE(inner);
    char className[16] = {};
    GetClassNameA(inner, className, sizeof className);
    EXPECT_STREQ(className, "ComboBox");
    EXPECT_EQ(SendMessageA(combo, CBEM_GETEDITCONTROL, 0, 0), 0) << "a drop-down list has no edit";
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    // The answer is the list set before, and there was none.
    EXPECT_EQ(SendMessageA(combo, CBEM_SETIMAGELIST, 0, LPARAM(images)), 0);
    EXPECT_EQ(HIMAGELIST(SendMessageA(combo, CBEM_GETIMAGELIST, 0, 0)), images);
    const char* names[] = {"first", "second", "third"};
    // Each field gets its own value derived from k, so a mix-up of fields or items shows: item 1
    // has image 1, selected image 11, indent 1 and data 101.
    for (int k = 0; k < 3; ++k) {
        COMBOBOXEXITEMA item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM | CBEIF_INDENT;
        item.iItem = k;
        item.pszText = const_cast<char*>(names[k]);
        item.iImage = k;
        item.iSelectedImage = k + 10;
        item.iIndent = k;
        item.lParam = 100 + k;
        EXPECT_EQ(SendMessageA(combo, CBEM_INSERTITEMA, 0, LPARAM(&item)), k);
    }
    char buffer[16] = {};
    COMBOBOXEXITEMA read{};
    read.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM | CBEIF_INDENT;
    read.iItem = 1;
    read.pszText = buffer;
    // Tells the control how much it may write into the buffer. The record keeps its mask and
    // buffer and is used again further down with other indexes.
    read.cchTextMax = sizeof buffer;
    ASSERT_TRUE(SendMessageA(combo, CBEM_GETITEMA, 0, LPARAM(&read)));
    EXPECT_STREQ(buffer, "second");
    EXPECT_EQ(read.iImage, 1);
    EXPECT_EQ(read.iSelectedImage, 11);
    EXPECT_EQ(read.iIndent, 1);
    EXPECT_EQ(read.lParam, 101);
    read.iItem = 7;
    EXPECT_FALSE(SendMessageA(combo, CBEM_GETITEMA, 0, LPARAM(&read)));

    struct Forward {
        UINT message;
        WPARAM wParam;
        LRESULT expected;
    };
    // Sent to the frame but answered by the inner combo box. The order matters, as the selection
    // is set to 2 before it is asked for. The item data of 100 is the lParam given at insertion,
    // not some record of the frame's own.
    const Forward forwards[] = {
        {CB_GETCOUNT, 0, 3}, {CB_SETCURSEL, 2, 2}, {CB_GETCURSEL, 0, 2}, {CB_GETDROPPEDSTATE, 0, FALSE},
        {CB_GETITEMDATA, 0, 100},
    };
    for (const Forward& forward : forwards)
        EXPECT_EQ(SendMessageA(combo, forward.message, forward.wParam, 0), forward.expected) << forward.message;
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);

    // The child's notifications reach the parent under the frame's id, from the frame.
    p.notes.clear();
    std::vector<HWND> senders;
    p.spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        // Commands are taken over here and their codes noted by hand, together with the sender.
        // Other messages are left to the usual handling.
        if (message != WM_COMMAND)
            return false;
        EXPECT_EQ(LOWORD(wParam), 55);
        senders.push_back(HWND(lParam));
        p.notes.push_back(HIWORD(wParam));
        result = 0;
        return true;
    });
    SetFocus(inner);
    // The selection stands at 2, so Up has an item to move to and a selection change must follow.
    script::PressKey(VK_UP);
    PumpUntilIdle();
    EXPECT_NE(std::find(p.notes.begin(), p.notes.end(), CBN_SETFOCUS), p.notes.end());
    EXPECT_NE(std::find(p.notes.begin(), p.notes.end(), CBN_SELCHANGE), p.notes.end());
    // A sender equal to inner would mean that a note went round the frame.
    for (HWND sender : senders)
        EXPECT_EQ(sender, combo);
    // Answers the number of items left. "second" moves from index 1 to 0 and must bring its own
    // image number 1 with it.
    EXPECT_EQ(SendMessageA(combo, CBEM_DELETEITEM, 0, 0), 2);
    read.iItem = 0;
    SendMessageA(combo, CBEM_GETITEMA, 0, LPARAM(&read));
    EXPECT_STREQ(buffer, "second") << "the images move with their items";
    EXPECT_EQ(read.iImage, 1);
    PixelCanvas canvas(150, 30);
    // Draws the closed list with its image list attached. No pixel is checked; the step is there
    // to run the drawing code.
    SendMessageA(inner, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    // The combo goes before the image list it refers to, so it never holds a destroyed handle.
    DestroyWindow(combo);
    ImageList_Destroy(images);
}

TEST(ComboBoxEx, CallbackTextAndImagesComeFromTheParentAndAreKeptWhenItSaysSo)
{
    control_test::NotifyingParent p;
    HWND combo = CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 120,
                                 p.parent, HMENU(55), nullptr, nullptr);
    ASSERT_TRUE(combo);
    struct Asked {
        INT_PTR item;
        UINT mask;
        LPARAM param;
    };
    // Collects the questions put to the parent. Tests clear it before a step, so that what it
    // holds afterwards belongs to that step.
    std::vector<Asked> asked;
    // Captured by reference, so switching it later changes how the handler already installed
    // answers.
    bool keep = false;
    p.spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        auto* info = reinterpret_cast<NMCOMBOBOXEXA*>(lParam);
        if (message != WM_NOTIFY || info->hdr.code != CBEN_GETDISPINFOA)
            return false;
        EXPECT_EQ(info->hdr.hwndFrom, combo);
        EXPECT_EQ(info->hdr.idFrom, 55u);
        asked.push_back({info->ceItem.iItem, info->ceItem.mask, info->ceItem.lParam});
        // Fills the buffer the control provides. std::string::copy writes no terminator, so the
        // length is capped at one below cchTextMax and the terminator is set separately: "given 0"
        // takes seven characters and its end goes to index 7.
        if (info->ceItem.mask & CBEIF_TEXT) {
            const std::string text = "given " + std::to_string(info->ceItem.iItem);
            text.copy(info->ceItem.pszText, size_t(info->ceItem.cchTextMax) - 1);
            info->ceItem.pszText[std::min(text.size(), size_t(info->ceItem.cchTextMax) - 1)] = '\0';
        }
        if (info->ceItem.mask & CBEIF_IMAGE)
            info->ceItem.iImage = 2;
        // The flag goes back in the mask of the same structure and asks the control to store the
        // answer in the item.
        if (keep)
            info->ceItem.mask |= CBEIF_DI_SETITEM;
        result = 0;
        return true;
    });
    struct Insert {
        UINT mask;
        LPSTR text;
        int image;
    };
    // The first item leaves both text and image to the parent, the second just the image, and the
    // third neither, so the questions should shrink from one row to the next.
    const Insert inserts[] = {
        {CBEIF_TEXT | CBEIF_IMAGE | CBEIF_LPARAM, LPSTR_TEXTCALLBACKA, I_IMAGECALLBACK},
        {CBEIF_TEXT | CBEIF_IMAGE | CBEIF_LPARAM, const_cast<char*>("own"), I_IMAGECALLBACK},
        {CBEIF_TEXT | CBEIF_IMAGE | CBEIF_LPARAM, const_cast<char*>("plain"), 1},
    };
    for (int k = 0; k < 3; ++k) {
        COMBOBOXEXITEMA item{};
        item.mask = inserts[k].mask;
        item.iItem = k;
        item.pszText = inserts[k].text;
        item.iImage = inserts[k].image;
        item.lParam = 70 + k;
        ASSERT_EQ(SendMessageA(combo, CBEM_INSERTITEMA, 0, LPARAM(&item)), k);
    }
    // Copies the text and image out of a local record and answers whether the control accepted the
    // request. Callback values have to be resolved within the message, because the record ends
    // with the call.
    auto read = [&](int index, std::string& text, int& image) {
        char buffer[32] = {};
        COMBOBOXEXITEMA item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE;
        item.iItem = index;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        const bool ok = SendMessageA(combo, CBEM_GETITEMA, 0, LPARAM(&item)) != 0;
        text = buffer;
        image = item.iImage;
        return ok;
    };
    struct Expect {
        int index;
        std::string text;
        int image;
        UINT askedMask;  // 0: the parent is not asked
    };
    // Item 0 asks for both values in one question, with the two mask bits together. Item 1 asks
    // for its image and gets 2 while keeping "own". Item 2 has its own values and must cause no
    // question.
    const Expect expects[] = {
        {0, "given 0", 2, CBEIF_TEXT | CBEIF_IMAGE},
        {1, "own", 2, CBEIF_IMAGE},
        {2, "plain", 1, 0},
    };
    for (const Expect& e : expects) {
        asked.clear();
        std::string text;
        // A value no row expects, so an image left unwritten would be noticed.
        int image = -5;
        ASSERT_TRUE(read(e.index, text, image)) << e.index;
        EXPECT_EQ(text, e.text) << e.index;
        EXPECT_EQ(image, e.image) << e.index;
        if (e.askedMask) {
            ASSERT_EQ(asked.size(), 1u) << e.index;
            EXPECT_EQ(asked[0].item, e.index);
            EXPECT_EQ(asked[0].mask, e.askedMask);
            EXPECT_EQ(asked[0].param, 70 + e.index) << "the item's data comes with the question";
        } else {
            EXPECT_TRUE(asked.empty()) << e.index;
        }
    }

    // Painting asks as well; with CBEIF_DI_SETITEM the answer is kept and never asked again.
    auto inner = reinterpret_cast<HWND>(SendMessageA(combo, CBEM_GETCOMBOCONTROL, 0, 0));
    // Item 0 depends on the parent for both values, so drawing it cannot do without a question.
    // Questions raised by the selection itself are cleared before the print.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    asked.clear();
    PixelCanvas canvas(150, 30);
    SendMessageA(inner, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    EXPECT_FALSE(asked.empty()) << "the shown item is drawn with the parent's answers";
    keep = true;
    std::string text;
    int image = 0;
    // One read with keep set stores the parent's answer in item 0. Keep is then switched off and
    // the questions cleared, so the second read shows whether the values really stayed in the
    // item.
    read(0, text, image);
    keep = false;
    asked.clear();
    ASSERT_TRUE(read(0, text, image));
    EXPECT_EQ(text, "given 0");
    EXPECT_EQ(image, 2);
    EXPECT_TRUE(asked.empty()) << "kept";

    // A parent that destroys the control while answering is survived.
    p.spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        // Replaces the earlier handler. It destroys the combo from inside the question, while the
        // control is still busy with CBEM_GETITEMA.
        if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != CBEN_GETDISPINFOA)
            return false;
        DestroyWindow(combo);
        result = 0;
        return true;
    });
    // Item 1 still has a callback image, so the read does raise the question; item 0 would not,
    // its answers being kept by now. The control must notice that its window is gone when the
    // parent returns and answer failure.
    EXPECT_FALSE(read(1, text, image));
    EXPECT_FALSE(IsWindow(combo));
}
