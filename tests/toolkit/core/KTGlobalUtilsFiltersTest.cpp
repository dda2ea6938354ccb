// File-dialog filters from document templates, byte for byte, and combo
// boxes refilled from string resources.
#include <gtest/gtest.h>

#include <string>

#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/controls/ComboBox.h"
#include "platform/user/ControlStyles.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalUtils.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

namespace {

constexpr UINT kResolutions = 9401;     // "96 DPI;120 DPI;144 DPI"
constexpr UINT kOnlySeparators = 9402;  // ";;"
// The id is given to the combo box at creation, and the refill by dialog finds the control through
// it.
constexpr int kComboId = 1001;

// A template with its document strings as the resource would give them.
class StringsTemplate : public CMultiDocTemplate {
public:
    // The base class gets a zero resource id and no runtime classes; the strings are put straight
    // into its member, so no resource is needed.
    explicit StringsTemplate(const char* strings) : CMultiDocTemplate(0, nullptr, nullptr, nullptr)
    {
        m_strDocStrings = strings;
    }
};

// Filters contain embedded null characters, so the length is passed explicitly; building from the
// pointer alone would stop at the first null.
std::string Bytes(const CString& text) { return std::string(text.GetString(), size_t(text.GetLength())); }

TEST(KTGlobalUtilsFilters, DocumentTemplatesAppendTheirFilters)
{
    // Fields are separated by newlines. The fourth is the filter name and the fifth its
    // extensions, so the third template below has an extension but an empty filter name.
    StringsTemplate text("\nText\nText\nText files\n.txt;.log\nMarlevo.Text\nText document");
    StringsTemplate stream("\nStream\nStream\nStreams\n.ts\nMarlevo.Stream\nStream");
    StringsTemplate unnamed("\nNotes\nNotes\n\n.nts\n\n");
    OPENFILENAMEA dialog{};
    CString filter;
    // A non-empty start value makes it visible that the first call replaces it.
    CString defaultExt("old");
    CKTGlobalUtils::AppendDocTypeFilter(filter, dialog, &text, &defaultExt);
    // The 23 bytes are 10 for the name, 11 for the patterns and a null after each. Every extension
    // in the list gets its own asterisk.
    EXPECT_EQ(Bytes(filter), std::string("Text files\0*.txt;*.log\0", 23));
    EXPECT_EQ(defaultExt, CString("txt"));
    // The dialog structure points into the caller's string, so that string must stay alive and
    // unmodified while the structure is in use.
    EXPECT_EQ(dialog.lpstrDefExt, defaultExt.GetString());
    EXPECT_EQ(dialog.nFilterIndex, 1u);
    EXPECT_EQ(dialog.nMaxCustFilter, 1u);

    CKTGlobalUtils::AppendDocTypeFilter(filter, dialog, &stream, nullptr);
    // The second filter adds 7 + 1 bytes for its name and 4 + 1 for its pattern, taking 23 to 36.
    EXPECT_EQ(Bytes(filter), std::string("Text files\0*.txt;*.log\0Streams\0*.ts\0", 36));
    EXPECT_EQ(dialog.nMaxCustFilter, 2u);
    EXPECT_EQ(dialog.nFilterIndex, 1u) << "the default stays the first template's";

    CKTGlobalUtils::AppendDocTypeFilter(filter, dialog, &unnamed, &defaultExt);
    EXPECT_EQ(filter.GetLength(), 36) << "no filter name: nothing appended";
    EXPECT_EQ(defaultExt, CString("txt"));
    EXPECT_EQ(dialog.nMaxCustFilter, 2u);
}

// Each test gets a dialog with a drop-down list of four entries and the second one selected, so
// both a refill and a lost selection would show.
class KTGlobalUtilsCombos : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = spy.Create("dialog", WS_POPUP, 0, 0, 300, 200);
        combo = ::CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 10, 10, 150, 100, dialog,
                                  reinterpret_cast<HMENU>(kComboId), nullptr, nullptr);
        // A fatal failure in SetUp keeps the test body from running with a null combo box.
        ASSERT_NE(combo, nullptr);
        for (const char* entry : {"one", "two", "three", "four"})
            ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        ::SendMessageA(combo, CB_SETCURSEL, 1, 0);
    }
    // Destroying the dialog also destroys its child windows, including the combo box.
    void TearDown() override { ::DestroyWindow(dialog); }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        const int count = int(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT takes no buffer size, so the array must be larger than the longest
            // entry used here plus its null.
            char text[64] = {};
            ::SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
    int Selection() const { return int(::SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND dialog = nullptr;
    HWND combo = nullptr;
};

TEST_F(KTGlobalUtilsCombos, AComboBoxIsRefilledAndKeepsItsSelection)
{
    CKTGlobalUtils::FillComboFromStringResource(dialog, kComboId, ";", kResolutions);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"96 DPI", "120 DPI", "144 DPI"}));
    // The selection is kept by index, not by text: entry 1 was "two" and is now "120 DPI".
    EXPECT_EQ(Selection(), 1);
}

TEST_F(KTGlobalUtilsCombos, AnythingElseIsLeftAsItWas)
{
    const std::vector<std::string> before = Entries();
    // The old entries must survive a string without any parts, so the list may not be emptied
    // before there is something to put in it.
    EXPECT_FALSE(CKTGlobalUtils::FillComboWithStrings(combo, kOnlySeparators, ";"))
        << "a string that splits into nothing";
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Selection(), 1);
    // An edit is a real window of another class, so this covers the class check separately from
    // the null handle below.
    const HWND edit = spy.Create("edit", WS_CHILD, 0, 0, 50, 20, dialog);
    EXPECT_FALSE(CKTGlobalUtils::FillComboWithStrings(edit, kResolutions, ";")) << "not a combo box";
    EXPECT_FALSE(CKTGlobalUtils::FillComboWithStrings(nullptr, kResolutions, ";"));
}

}  // namespace
