/*
 * Turns accelerator entries into readable shortcut text and compares the whole string, modifiers
 * first and then the key. The last test builds such text piecewise through the static AddKeyName.
 */
#include <gtest/gtest.h>

#include "toolkit/ribbon/customize/KTKeyHelper.h"

namespace {

TEST(KTKeyHelper, AcceleratorTexts)
{
    // Without FVIRTKEY the key is a character code, so FCONTROL with 's' gives "Ctrl+s"; with it,
    // the key is a virtual-key code.
    struct Case {
        BYTE flags;
        WORD key;
        const char* expected;
        const char* why;
    } const cases[] = {
        {FVIRTKEY | FCONTROL | FSHIFT, VK_F5, "Ctrl+Shift+F5", "modifiers in fixed order"},
        {FVIRTKEY | FALT, VK_DELETE, "Alt+Delete", "extended bit names the main block's key"},
        {FCONTROL, 's', "Ctrl+s", "character code as it stands"},
        {FCONTROL, 27, "Ctrl+Esc", "the escape character is the escape key"},
        {FVIRTKEY, VK_PAUSE, "Pause", "pause named on every layout"},
        {FVIRTKEY, VK_PRIOR, "Page up", "lower case after the first letter"},
        {FVIRTKEY | FCONTROL | FALT, VK_HOME, "Ctrl+Alt+Home", "navigation key"},
        {FVIRTKEY, VK_DIVIDE, "Num /", "keypad divide is extended"},
        {FCONTROL, 0, "Ctrl", "no key leaves no trailing plus"},
    };
    for (const Case& c : cases) {
        ACCEL accel{c.flags, c.key, 100};
        CString text;
        CKTKeyHelper(&accel).FormatKeyText(text);
        EXPECT_EQ(text, CString(c.expected)) << c.why;
    }
}

TEST(KTKeyHelper, NullEntryGivesEmptyText)
{
    // Starts filled, so a call that merely left the text alone would fail.
    CString text("old");
    CKTKeyHelper(nullptr).FormatKeyText(text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(KTKeyHelper, AddKeyNameAppendsPlusUnlessLast)
{
    CString text;
    // FALSE says another key follows, giving "Ctrl+"; TRUE then adds "A" with no plus.
    CKTKeyHelper::AddKeyName(text, VK_CONTROL, FALSE);
    CKTKeyHelper::AddKeyName(text, 'A', TRUE);
    EXPECT_EQ(text, "Ctrl+A");
}

}  // namespace
