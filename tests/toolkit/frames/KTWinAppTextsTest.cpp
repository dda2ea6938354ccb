// The toolkit application's texts of the standard looks: loaded once from
// the toolkit's strings, each a prompt and a menu text.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace {

// Checks what a toolkit application object keeps: a table of texts by id, a set of numbers by id,
// a file dialog option, and the current workspace. A text goes in through SetText or
// LoadStandardTexts, passes the look menu if one is set, and comes out split at its newline into a
// prompt and a menu text. A frame falls back on the same table for its prompts. The workspace
// tests work on a process-wide pointer instead, so each must leave it null for the next.
class TextsApp : public CKTWinApp {
public:
    using CKTWinApp::SetLookMenu;
    int GetRecentFileCount() const override { return 0; }
    CString GetRecentFilePath(int) const override { return CString(); }
    BOOL GetRecentFileDisplayName(CString&, int, LPCSTR, int, BOOL) const override { return FALSE; }
};

TEST(KTWinAppTexts, TheStandardLooksTextsLoadOnce)
{
    // The ids run from 0 to 15 and from 19 to 39, which makes 16 + 21 = 37 rows; the assertion
    // below ties that number to the application's own count, so a new standard text needs a row
    // here.
    const struct {
        int id;
        const char* menu;
    } rows[] = {
        {0, "&Windows Native"},
        {1, "Office 2&000"},
        {2, "Office &XP"},
        {3, "Office 200&3"},
        {4, "Visual Studio 200&5"},
        {5, "Off&ice 2007 &Blue"},
        {6, "Off&ice 2007 B&lack"},
        {7, "Off&ice 2007 &Silver"},
        {8, "Off&ice 2007 &Aqua"},
        {9, "&Carbon"},
        {10, "Visual Studio 200&8"},
        {11, "Visual Studio 20&10"},
        {12, "Windows &Scenic"},
        {13, "Office &2010 &Blue"},
        {14, "Office &2010 B&lack"},
        {15, "Office &2010 &Silver"},
        {19, "O&ffice 2013 W&hite"},
        {20, "O&ffice 2013 &Light Gray"},
        {21, "O&ffice 2013 &Dark Gray"},
        {22, "Visual Studio 201&7 &Light"},
        {23, "Visual Studio 201&7 &Dark"},
        {24, "Visual Studio 201&7 &Blue"},
        {25, "Office 201&6 &Colorful"},
        {26, "Office 201&6 &Dark Gray"},
        {27, "Office 201&6 &White"},
        {28, "Office 201&6 &Black"},
        {29, "&Visual Studio 2019 &Light"},
        {30, "&Visual Studio 2019 &Dark"},
        {31, "&Visual Studio 2019 &Blue"},
        {32, "Office 201&9 &Colorful"},
        {33, "Office 201&9 &Dark Gray"},
        {34, "Office 201&9 &White"},
        {35, "Office 201&9 &Black"},
        {36, "&Office 2022 &Colorful"},
        {37, "&Office 2022 &Dark Gray"},
        {38, "&Office 2022 &White"},
        {39, "&Office 2022 &Black"},
    };
    static_assert(sizeof rows / sizeof rows[0] == CKTWinApp::kStandardTextCount);
    TextsApp app;
    // Set before loading, so the load meets an id that is already taken. The part before the
    // newline is the prompt, the part after it the menu text.
    app.SetText(9, "Mine\nM&ine");  // an id with a text of its own keeps it
    app.LoadStandardTexts();
    // Id 9 fills one of the 37 places rather than adding one, so the count comes out the same as
    // without the text of its own.
    EXPECT_EQ(app.GetTextCount(), CKTWinApp::kStandardTextCount);
    for (const auto& row : rows) {
        if (row.id == 9) continue;
        EXPECT_STREQ(app.GetMenuText(row.id), row.menu) << row.id;
    }
    EXPECT_STREQ(app.GetPrompt(0), "Activate Windows Native application look");
    EXPECT_STREQ(app.GetMenuText(9), "M&ine");
    EXPECT_STREQ(app.GetText(16), "") << "16 to 18 have no standard text";

    // Replacing a text leaves the count at 37, so the second load finds the table full and has to
    // leave this change alone.
    app.SetText(3, "Changed");
    app.LoadStandardTexts();
    EXPECT_STREQ(app.GetMenuText(3), "Changed") << "loaded once: a full table is not read again";
    EXPECT_STREQ(app.GetPrompt(3), "") << "a text without a newline is all menu text";
}

// A look menu that renames one look's menu text and notes every text it sees.
class RenamingLookMenu : public CKTLookMenuDescriptor {
public:
    RenamingLookMenu(std::vector<int>& seen) : CKTLookMenuDescriptor(kOfficeXP, 100, 140), m_seen(seen) {}
    void OnSetText(int id, CString& text) override
    {
        m_seen.push_back(id);
        // Changes the text through the reference, prompt and menu text together, because the hook
        // gets the whole text before it is split at the newline.
        if (id == 2) text = "Activate the house look\n&House";
    }

private:
    // Belongs to the test, which declares it before the application: the application owns this
    // menu and is destroyed first, so the reference stays valid.
    std::vector<int>& m_seen;
};

// The application's look menu sees each text before it is kept, standard
// texts included, and what it makes of a text is what the application keeps.
TEST(KTWinAppTexts, TheLookMenuSeesEachTextFirst)
{
    std::vector<int> seen;
    TextsApp app;
    app.SetLookMenu(std::make_unique<RenamingLookMenu>(seen));
    app.SetText(7, "Mine\nM&ine");
    EXPECT_EQ(seen, std::vector<int>{7});
    app.LoadStandardTexts();
    // One call from SetText and 37 from the load make 38. Id 7 is seen twice, although its
    // standard text is then dropped in favour of the one already there.
    EXPECT_EQ(seen.size(), 1u + CKTWinApp::kStandardTextCount) << "every standard text too";
    EXPECT_STREQ(app.GetMenuText(2), "&House");
    EXPECT_STREQ(app.GetPrompt(2), "Activate the house look");
    EXPECT_STREQ(app.GetMenuText(7), "M&ine") << "a text of its own is still kept";
    EXPECT_STREQ(app.GetMenuText(3), "Office 200&3");
}

// An application object that is also a toolkit application.
class ToolkitApp : public CWinApp, public TextsApp {
public:
    ToolkitApp() : CWinApp("Marlevo") {}
};

TEST(KTWinAppTexts, AFramePromptWithoutAStringOfItsOwnIsTheApplicationsText)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    // The frame is never handed this object. It has to find the application by itself, which is
    // why the class joins CWinApp to the toolkit's side.
    ToolkitApp app;
    app.LoadStandardTexts();
    auto* frame = new CKTFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    CString prompt;
    frame->GetMessageString(5, prompt);
    EXPECT_STREQ(prompt, "Activate Office 2007 Blue application look");
    // The prompt still holds the text for id 5, so an empty result also shows that the call clears
    // the string when it finds nothing.
    frame->GetMessageString(17, prompt);
    EXPECT_STREQ(prompt, "") << "no text for the id";
    frame->DestroyWindow();
}

TEST(KTWinAppTexts, ValuesAnswerMinusOneWhenAbsentAndTheFileDialogOptionIsKept)
{
    TextsApp app;
    EXPECT_EQ(app.GetInt(5), -1) << "absent";
    app.SetInt(5, 0x8040);
    // A negative id and a stored zero are both ordinary: 0 must come back as 0, not as the -1 that
    // stands for an absent value.
    app.SetInt(-3, 0);
    EXPECT_EQ(app.GetInt(5), 0x8040);
    EXPECT_EQ(app.GetInt(-3), 0);
    EXPECT_EQ(app.GetInt(6), -1);
    EXPECT_FALSE(app.UsesToolkitFileDialog());
    app.SetUsesToolkitFileDialog(TRUE);
    EXPECT_TRUE(app.UsesToolkitFileDialog());
}

TEST(KTWinAppTexts, OnlyAWorkspaceTheToolkitMadeIsDeletedAtExit)
{
    {
        // Constructing a workspace makes it the current one. This one lives on the stack, so
        // deleting it would be fatal; without the toolkit's mark it must be passed over.
        CKTWorkspace mine;
        DeleteToolkitWorkspace();
        EXPECT_EQ(CurrentWorkspace(), &mine) << "the application's workspace is left alone";
    }
    EXPECT_EQ(CurrentWorkspace(), nullptr);
    // No pointer is kept here, because the constructor registers the object as current; the mark
    // on the next line is what hands it to DeleteToolkitWorkspace.
    new CKTWorkspace;  // the toolkit's own
    MarkWorkspaceMadeByToolkit(TRUE);
    ASSERT_NE(CurrentWorkspace(), nullptr);
    DeleteToolkitWorkspace();
    EXPECT_EQ(CurrentWorkspace(), nullptr) << "deleted, the pointer cleared";
    DeleteToolkitWorkspace();  // nothing left to delete
    EXPECT_EQ(CurrentWorkspace(), nullptr);
}

}  // namespace
