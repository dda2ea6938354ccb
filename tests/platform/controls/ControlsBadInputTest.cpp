// Bad input to the button, static and edit controls, one table: null
// pointers, small buffers (never overrun, never half a character), broken
// UTF-8, out-of-range positions and a 16 MB text get clear answers and
// change nothing they should not; a parent may destroy a control in any
// notification it sends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/controls/ButtonMessages.h"
#include "platform/controls/EditMessages.h"
#include "platform/controls/StaticMessages.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/platform/controls/ControlTestSupport.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
namespace script = marlevo::testkit;

namespace {

// Adds control creation to the shared parent. The base records the WM_COMMAND codes that controls
// send in notes and destroys the sender when a code equals destroyOn, which is off until a test
// sets it.
struct Parent : control_test::NotifyingParent {
    HWND Add(const char* className, DWORD style, const char* text, int width = 120, int height = 60)
    {
        return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent,
                               HMENU(9), nullptr, nullptr);
    }
};

// Asks for one byte more than the reported length to hold the terminator, then shrinks to the
// count really copied: "label" gets 6 bytes and ends as 5. An empty text needs the one byte and
// ends as 0.
std::string TextOf(HWND window)
{
    std::string text(size_t(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(window, text.data(), int(text.size()))));
    return text;
}

// A named row whose check receives a parent of its own and creates the controls it needs on it.
struct BadInput {
    const char* what;
    std::function<void(Parent&)> check;
};

}  // namespace

TEST(StandardControlsBadInput, ClearAnswersAndNothingLost)
{
    const std::string euro = "\xE2\x82\xAC";
    const BadInput rows[] = {
        {"edit: WM_GETTEXT into a small buffer never splits a character",
         [&](Parent& p) {
             HWND edit = p.Add("Edit", ES_AUTOHSCROLL, ("a" + euro + "b").c_str());
             char buffer[4] = {'#', '#', '#', '#'};
             // The text is 5 bytes: a, three for the euro sign, b. A size of 3 leaves 2 beside the
             // terminator, enough for a and a third of the euro sign, so the copy stops after a.
             // The fourth element of the buffer lies outside the size given and must keep its
             // mark.
             EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 3, LPARAM(buffer)), 1);
             EXPECT_EQ(std::string(buffer), "a");
             EXPECT_EQ(buffer[3], '#') << "nothing past the buffer";
             EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 0, LPARAM(buffer)), 0);
             EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 10, 0), 0);
         }},
        {"edit: broken UTF-8 is kept byte for byte and its stray bytes are characters",
         [&](Parent& p) {
             // The bytes are E2 82 at 0 and 1, x at 2, C3 at 3, FF at 4 and a whole euro sign at 5
             // to 7. Position 7 is therefore inside a character and moves back to 5, while
             // position 1 lies between two stray bytes and stays.
             const std::string broken = "\xE2\x82x\xC3\xFF" + euro;
             HWND edit = p.Add("Edit", ES_AUTOHSCROLL, "");
             SetWindowTextA(edit, broken.c_str());
             EXPECT_EQ(TextOf(edit), broken);
             SendMessageA(edit, EM_SETSEL, 7, 7);  // inside the euro sign
             DWORD start = 0, end = 0;
             SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
             EXPECT_EQ(start, 5u);
             SendMessageA(edit, EM_SETSEL, 1, 1);  // a stray continuation byte stands alone
             SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
             EXPECT_EQ(start, 1u);
         }},
        {"edit: null text, null pointers and bad records",
         [&](Parent& p) {
             HWND edit = p.Add("Edit", ES_MULTILINE, "x");
             EXPECT_TRUE(SendMessageA(edit, WM_SETTEXT, 0, 0));
             EXPECT_EQ(GetWindowTextLengthA(edit), 0);
             // This call and the next two have no answer to check; the row only needs them to
             // return with the null pointer ignored.
             SendMessageA(edit, EM_REPLACESEL, TRUE, 0);
             SendMessageA(edit, EM_GETSEL, 0, 0);
             SendMessageA(edit, EM_GETRECT, 0, 0);
             EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 0, 0), 0);
             EXPECT_FALSE(SendMessageA(edit, EM_SHOWBALLOONTIP, 0, 0));
             // The first member is the record's size, and 3 is not the size of an EDITBALLOONTIP.
             EDITBALLOONTIP wrongSize{3, u"t", u"x", TTI_NONE};
             EXPECT_FALSE(SendMessageA(edit, EM_SHOWBALLOONTIP, 0, LPARAM(&wrongSize)));
             // Claims four tab stops but passes no array to read them from.
             EXPECT_FALSE(SendMessageA(edit, EM_SETTABSTOPS, 4, 0));
             EXPECT_FALSE(SendMessageA(edit, EM_SETTABSTOPS, 100000, 0));
             EXPECT_FALSE(SendMessageA(edit, EM_GETCUEBANNER, 0, 10));
         }},
        {"edit: positions and lines out of range",
         [&](Parent& p) {
             HWND edit = p.Add("Edit", ES_MULTILINE, "ab\r\ncd");
             EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1000, 0), -1);
             EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 1000, 0), 0);
             EXPECT_EQ(SendMessageA(edit, EM_POSFROMCHAR, 1000, 0), -1);
             char line[8] = {};
             *reinterpret_cast<WORD*>(line) = 8;
             EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1000, LPARAM(line)), 0);
             *reinterpret_cast<WORD*>(line) = 0;
             EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1, LPARAM(line)), 0) << "a zero-sized buffer";
             SendMessageA(edit, EM_SETSEL, WPARAM(-5), 1000000);
             DWORD start = 0, end = 0;
             SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
             EXPECT_EQ(end, 6u) << "clamped to the text";
             EXPECT_EQ(TextOf(edit), "ab\r\ncd");
         }},
        {"edit: a 16 MB text is set whole, scrolled to its end and painted; typing past the limit is refused",
         [&](Parent& p) {
             std::string big;
             // The loop adds pieces of 65 bytes: 60 letters and digits, 3 for the euro sign and 2
             // for the line break. 258111 pieces fall one byte short of 16777216, so one more is
             // added and the text ends at 16777280 bytes, with its last piece whole.
             big.reserve(16u << 20);
             while (big.size() < (16u << 20))
                 big += "0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmn" + euro + "\r\n";
             // The same text goes through both layouts: many short lines in a multiline edit, then
             // a single-line edit.
             for (DWORD style : {DWORD(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL), DWORD(ES_AUTOHSCROLL)}) {
                 HWND edit = p.Add("Edit", style, "");
                 SetWindowTextA(edit, big.c_str());
                 EXPECT_EQ(size_t(GetWindowTextLengthA(edit)), big.size());
                 SendMessageA(edit, EM_SETSEL, WPARAM(big.size()), LPARAM(big.size()));
                 SendMessageA(edit, EM_SCROLLCARET, 0, 0);
                 RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                 // Drops the codes recorded while the text was set and scrolled, so the comparison
                 // below sees only what the keystroke causes.
                 p.notes.clear();
                 SendMessageA(edit, WM_CHAR, 'x', 1);
                 EXPECT_EQ(size_t(GetWindowTextLengthA(edit)), big.size()) << "over the default limit";
                 EXPECT_EQ(p.notes, std::vector<int>{EN_MAXTEXT});
                 // Frees the large text before the next style creates its own edit.
                 DestroyWindow(edit);
             }
         }},
        {"button: note buffers that are missing or small",
         [&](Parent& p) {
             HWND link = p.Add("Button", BS_COMMANDLINK, "Go");
             SendMessageA(link, BCM_SETNOTE, 0, LPARAM(u"note"));
             // Cleared first, so the error read below can only come from the call in between.
             SetLastError(0);
             EXPECT_FALSE(SendMessageA(link, BCM_GETNOTE, 0, 0));
             EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
             DWORD length = 100;
             EXPECT_FALSE(SendMessageA(link, BCM_GETNOTE, WPARAM(&length), 0));
             // With a size pointer but no buffer the call still fails, yet it reports the room
             // needed: 4 characters of "note" plus the terminator.
             EXPECT_EQ(length, 5u);
             EXPECT_EQ(SendMessageA(link, BM_SETIMAGE, 7, 1), 0);
         }},
        {"button and static: small text buffers never split a character",
         [&](Parent& p) {
             for (const char* className : {"Button", "Static"}) {
                 HWND control = p.Add(className, 0, ("a" + euro).c_str());
                 char buffer[3] = {'#', '#', '#'};
                 // Two bytes fit beside the terminator, but the euro sign after a needs three, so
                 // only a is copied.
                 const LRESULT copied = SendMessageA(control, WM_GETTEXT, 3, LPARAM(buffer));
                 EXPECT_EQ(copied, 1) << className;
                 EXPECT_EQ(std::string(buffer), "a") << className;
             }
         }},
        {"static: images of the wrong kind and names that are no image",
         [&](Parent& p) {
             // An icon static takes its text as the name of an image, where # introduces a number:
             // "#abc" has no number after it, and "#0" names no resource.
             HWND icon = p.Add("Static", SS_ICON, "#abc");
             EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0), 0);
             SetWindowTextA(icon, "#0");
             EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0), 0);
             HWND text = p.Add("Static", SS_LEFT, "label");
             EXPECT_EQ(SendMessageA(text, STM_SETIMAGE, IMAGE_BITMAP, 1), 0) << "a text static takes no image";
             EXPECT_EQ(TextOf(text), "label");
         }},
    };
    for (const BadInput& row : rows) {
        SCOPED_TRACE(row.what);
        // A new desktop and parent for the row, so windows, focus and recorded codes do not carry
        // over to the next one.
        Parent parent;
        row.check(parent);
    }
}

TEST(StandardControlsBadInput, AParentMayDestroyTheEditInAnyNotification)
{
    // Pairs a notification code with an action that provokes it. The action is a plain function
    // pointer, so it captures nothing and gets both windows as arguments.
    struct Case {
        int code;
        void (*act)(HWND edit, HWND parent);
    };
    const Case cases[] = {
        {EN_SETFOCUS, [](HWND edit, HWND) { SetFocus(edit); }},
        {EN_KILLFOCUS, [](HWND edit, HWND parent) { SetFocus(edit); SetFocus(parent); }},
        {EN_UPDATE, [](HWND edit, HWND) { SendMessageA(edit, WM_CHAR, 'a', 1); }},
        {EN_CHANGE, [](HWND edit, HWND) { SendMessageA(edit, EM_REPLACESEL, TRUE, LPARAM("abc")); }},
        {EN_CHANGE, [](HWND edit, HWND) { SetWindowTextA(edit, "x"); }},
        {EN_MAXTEXT,
         [](HWND edit, HWND) {
             // With a limit of 1, the three characters inserted next cannot all fit, which raises
             // EN_MAXTEXT.
             SendMessageA(edit, EM_SETLIMITTEXT, 1, 0);
             SendMessageA(edit, EM_REPLACESEL, TRUE, LPARAM("abc"));
         }},
        {EN_VSCROLL,
         [](HWND edit, HWND) {
             // Nine lines in an edit 30 pixels high leave text below the view, so the page down
             // really scrolls and EN_VSCROLL is sent.
             SetWindowTextA(edit, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n");
             SendMessageA(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
         }},
    };
    for (const Case& c : cases) {
        Parent p;
        HWND edit = p.Add("Edit", c.code == EN_VSCROLL ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL, "", 120, 30);
        // Armed only after the edit exists. The base then destroys it inside WM_COMMAND, so
        // control returns to the edit's own code with its window already gone.
        p.destroyOn = c.code;
        c.act(edit, p.parent);
        PumpUntilIdle();
        EXPECT_FALSE(IsWindow(edit)) << c.code;
    }
    for (int code : {STN_CLICKED, STN_DBLCLK, STN_DISABLE}) {
        Parent p;
        // Without SS_NOTIFY a static sends none of these codes. At (10, 10) and 40 by 20 it covers
        // the point (20, 20) clicked below.
        HWND label = p.Add("Static", SS_NOTIFY, "x", 40, 20);
        p.destroyOn = code;
        script::DoubleClickAt(POINT{20, 20});
        PumpUntilIdle();
        // The double click provokes STN_CLICKED and STN_DBLCLK, so in those two passes the label
        // is already gone. In the STN_DISABLE pass it survives the clicks, and disabling it sends
        // the code.
        if (IsWindow(label))
            EnableWindow(label, FALSE);
        EXPECT_FALSE(IsWindow(label)) << code;
    }
}
