/*
 * Checks that a registered window message is already usable while static objects are being
 * initialised, and that a colour turns into the right text. The naming test puts a spy window and
 * a frame provider in place, and both work through shared state: g_answer says how the window
 * replies, g_offered records the name it was shown. Both are set again for every table row before
 * FormatColorName is called. The last test reads CKTColor's own text, with no window involved.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace kt_startup_registrations_test {

namespace {

// Read by this test program's own static initialisation, before main.
const UINT g_colourTipAtStart = VIVI_GETCOLORTOOLTIP;

// What the main window does with the name it is asked about.
struct Answer {
    // FALSE makes the frame provider return null, so the handler is not reached and g_offered
    // keeps its marker.
    BOOL window = FALSE;
    const char* rewrite = nullptr;  // null: leaves the name
    LRESULT result = 0;
};
Answer g_answer;
std::string g_offered;

}  // namespace

TEST(KTStartupRegistrations, TheColourTipMessageIsValidInAnotherLibrarysStaticInitialiser)
{
    // Registered messages lie from 0xC000 to 0xFFFF and a failed registration gives 0, so the
    // bound also catches a zero.
    EXPECT_GE(g_colourTipAtStart, 0xC000u);
    EXPECT_EQ(g_colourTipAtStart, RegisterWindowMessage("VIVI_GETCOLORTOOLTIP"));
    EXPECT_EQ(g_colourTipAtStart, UINT(VIVI_GETCOLORTOOLTIP));
}

TEST(KTStartupRegistrations, AColourIsNamedByTheMapTheMainWindowOrItsBytes)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    // Static, so that the captureless provider lambda can name it.
    static HWND window = nullptr;
    window = spy.Create("main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != VIVI_GETCOLORTOOLTIP) return false;
        auto* name = reinterpret_cast<CString*>(lParam);
        g_offered = static_cast<LPCSTR>(*name);
        if (g_answer.rewrite != nullptr) *name = g_answer.rewrite;
        result = g_answer.result;
        return true;
    });
    KTSetTopLevelFrameProvider([] { return g_answer.window ? window : HWND(nullptr); });
    struct Case {
        const char* why;
        COLORREF colour;
        Answer answer;
        const char* offered;
        const char* name;
    } cases[] = {
        {"in the map, no main window", RGB(255, 0, 0), {FALSE, nullptr, 0}, "", "Red"},
        {"not in the map, no main window: the bytes", RGB(1, 2, 3), {FALSE, nullptr, 0}, "", "Hex={01,02,03}"},
        {"the main window rewrites and answers non-zero", RGB(255, 0, 0), {TRUE, "Signal", 1}, "Red", "Signal"},
        {"the main window rewrites but answers 0: the map's name", RGB(255, 0, 0), {TRUE, "Signal", 0}, "Red", "Red"},
        {"the main window is offered an empty name for an unnamed colour", RGB(1, 2, 3), {TRUE, nullptr, 0}, "",
         "Hex={01,02,03}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g_answer = c.answer;
        // Differs from an empty string, so being offered an empty name can be told from not being
        // asked.
        g_offered = "(not asked)";
        EXPECT_STREQ(static_cast<LPCSTR>(globalUtils.FormatColorName(c.colour)), c.name);
        EXPECT_EQ(g_offered, c.answer.window ? c.offered : "(not asked)");
    }
    // Cleared before the window goes, or later callers would be handed a destroyed handle.
    KTSetTopLevelFrameProvider(nullptr);
    DestroyWindow(window);
}

TEST(KTStartupRegistrations, AColoursTextIsItsNameOrItsComponents)
{
    EXPECT_STREQ(static_cast<LPCSTR>(CKTColor::FromColorRef(RGB(255, 0, 0)).ToString()), "Red");
    // Components are cut, not rounded: 0.25 * 255 = 63.75 gives 3f, where rounding would give 40.
    EXPECT_STREQ(static_cast<LPCSTR>(CKTColor(0.5, 0.25, 1.0).ToString()), "r:7f, g:3f, b:ff");
}

}  // namespace kt_startup_registrations_test
