// The toolbar's font combo: what it lists of the enumerated fonts, the
// shared lists per character set and pitch filter, its archive, and the
// font combo window's keys on a toolbar.
#include <gtest/gtest.h>

#include <afx.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/CEdit.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/SystemProfile.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/controls/KTFontComboBox.h"
#include "toolkit/controls/KTFontDesc.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarFontCombo.h"
#include "toolkit/toolbars/KTToolbarFontSizeCombo.h"

namespace kt_toolbar_font_combo_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// The command given to the buttons made here. A button made by the default constructor is never
// given it, so finding it after a load shows that it came from the archive.
constexpr UINT kCommand = 0x8310;
constexpr BYTE kMacCharSet = 77;
constexpr BYTE kShiftJisCharSet = 128;
// The faces the platform's font list holds (three families, eight
// substitutes, two symbol fonts), in the combo's order.
const std::vector<std::string> kAllFaces = {"Arial",         "Calibri",        "Courier New",      "DejaVu Sans",
                                            "DejaVu Sans Mono", "DejaVu Serif", "MS Sans Serif",   "Marlett",
                                            "Segoe UI",      "Tahoma",         "Times New Roman",  "Verdana",
                                            "Wingdings"};

// Reads the full names in list order, so one comparison checks content and sorting together. A
// description with a script reads as "Beta (Western)", one with an empty script as plain "Delta".
// The casts are unchecked: the list must hold nothing but font descriptions.
std::vector<std::string> Faces(const CObList& list)
{
    std::vector<std::string> faces;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        faces.emplace_back(static_cast<const CKTFontDesc*>(list.GetNext(pos))->GetFullName().GetString());
    return faces;
}

// Reads the items from the button itself, so it also works for buttons that are on no toolbar and
// have no combo window.
std::vector<std::string> Items(const CKTToolbarComboBoxButton& button)
{
    std::vector<std::string> items;
    for (int i = 0; i < int(button.GetCount()); ++i) items.emplace_back(button.GetItem(i));
    return items;
}

// A CObList doesn't delete the objects it points to, so a test that passes in its own list has to
// free the descriptions. Each one is unlinked before it is deleted, and the list is left empty and
// ready for use; an empty list is fine.
void FreeList(CObList& list)
{
    while (!list.IsEmpty()) delete static_cast<CKTFontDesc*>(list.RemoveHead());
}

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the last byte
// stays zero and even an overlong face name is terminated.
LOGFONT Font(const char* face, BYTE charSet, BYTE pitch)
{
    LOGFONT font{};
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfCharSet = charSet;
    font.lfPitchAndFamily = pitch;
    return font;
}

// The double-byte switch of the system profile for the time of a test.
class DoubleByteSystem {
public:
    // Changes one field of the current profile and leaves the others as they were. The destructor
    // resets the profile instead of putting back the one read here, so don't nest these objects or
    // combine them with other profile changes.
    explicit DoubleByteSystem(bool on)
    {
        auto profile = marlevo::user::GetUserProfile();
        profile.dbcsEnabled = on;
        marlevo::user::SetUserProfile(profile);
    }
    ~DoubleByteSystem() { marlevo::user::ResetUserProfile(); }
};

// A font button whose width and drop-down height a test can set and read.
class ExposedFontCombo : public CKTToolbarFontCombo {
public:
    using CKTToolbarFontCombo::CKTToolbarFontCombo;
    // Writes the members directly, past whatever the constructor does with a width, so that values
    // no real button would have can reach the archive.
    void SetExtents(int width, int dropHeight)
    {
        m_iWidth = width;
        m_nDropDownHeight = dropHeight;
    }
    int Width() const { return m_iWidth; }
    int DropHeight() const { return m_nDropDownHeight; }
};

// The desktop is a member, so it exists before a test's body runs and outlives the buttons and
// windows the body declares.
class KTToolbarFontComboTest : public toolbartest::ToolbarResourcesTest {
protected:
    HeadlessDesktop desktop{640, 480};
};

}  // namespace

TEST_F(KTToolbarFontComboTest, AddFontTable)
{
    // Each row starts from a list holding "Beta" (script "Western") and
    // "Delta", with the row's pitch filter and double-byte switch.
    const struct Row {
        const char* why;
        const char* face;
        BYTE charSet;
        BYTE pitch;
        const char* script;
        // Zero lets any pitch through: the "Charlie" row with a variable pitch is added under
        // filter 0 but refused under FIXED_PITCH.
        BYTE filter;
        bool doubleByte;
        BOOL added;
        // The full names expected afterwards. Where the face is refused, this is the starting pair
        // unchanged.
        std::vector<std::string> list;
    } rows[] = {
        {"a new face sorts in by name", "Charlie", ANSI_CHARSET, VARIABLE_PITCH, "Western", 0, false, TRUE,
         {"Beta (Western)", "Charlie (Western)", "Delta"}},
        {"before every name: at the start", "Alpha", ANSI_CHARSET, 0, "", 0, false, TRUE,
         {"Alpha", "Beta (Western)", "Delta"}},
        {"after every name: at the end", "Echo", ANSI_CHARSET, 0, "", 0, false, TRUE,
         {"Beta (Western)", "Delta", "Echo"}},
        {"a Mac character set is never listed", "Charlie", kMacCharSet, 0, "", 0, false, FALSE,
         {"Beta (Western)", "Delta"}},
        {"outside the pitch filter", "Charlie", ANSI_CHARSET, VARIABLE_PITCH, "", FIXED_PITCH, false, FALSE,
         {"Beta (Western)", "Delta"}},
        {"inside the pitch filter", "Charlie", ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "", FIXED_PITCH, false, TRUE,
         {"Beta (Western)", "Charlie", "Delta"}},
        {"the same face in a second script: the first script wins", "Beta", ANSI_CHARSET, 0, "Greek", 0, false,
         FALSE, {"Beta (Western)", "Delta"}},
        {"a vertical face without double-byte support", "@Gothic", kShiftJisCharSet, 0, "", 0, false, TRUE,
         {"@Gothic", "Beta (Western)", "Delta"}},
        {"a vertical face on a double-byte system", "@Gothic", kShiftJisCharSet, 0, "", 0, true, FALSE,
         {"Beta (Western)", "Delta"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Declared before the combo, so the switch is already set when the combo is constructed
        // and is reset only after the combo is gone.
        DoubleByteSystem system(row.doubleByte);
        CObList list;
        // The combo works on the caller's list here, not on a shared one. The list is emptied
        // right after construction, so that the expected names hold nothing but the faces the row
        // adds.
        CKTToolbarFontCombo combo(&list, CKTToolbarFontCombo::kAllFontTypes, DEFAULT_CHARSET, row.filter);
        FreeList(list);
        // Both are fixed pitch so that they also pass in the rows that filter on FIXED_PITCH. With
        // a variable pitch the setup itself would fail there.
        const LOGFONT beta = Font("Beta", ANSI_CHARSET, FIXED_PITCH), delta = Font("Delta", ANSI_CHARSET, FIXED_PITCH);
        // "Delta" goes in before "Beta", so even the starting pair comes out right only if the
        // insertion sorts by name.
        ASSERT_TRUE(combo.AddFont(&delta, TRUETYPE_FONTTYPE, ""));
        ASSERT_TRUE(combo.AddFont(&beta, TRUETYPE_FONTTYPE, "Western"));
        const LOGFONT font = Font(row.face, row.charSet, row.pitch);
        // For the new face "Charlie" the list goes from Beta, Delta to Beta, Charlie, Delta. A
        // refused face must both return FALSE and leave the list alone, which is why the result
        // and the names are checked separately.
        EXPECT_EQ(combo.AddFont(&font, TRUETYPE_FONTTYPE | int(CKTFontDesc::kType1), row.script), row.added);
        EXPECT_EQ(Faces(list), row.list);
        FreeList(list);
    }
}

TEST_F(KTToolbarFontComboTest, DescriptionsKeepTheEnumeratedFields)
{
    CObList list;
    CKTToolbarFontCombo combo(&list, CKTToolbarFontCombo::kAllFontTypes, DEFAULT_CHARSET, 0);
    FreeList(list);
    const LOGFONT font = Font("Gamma", SYMBOL_CHARSET, FIXED_PITCH | FF_DECORATIVE);
    // The type argument mixes three things: the low font type bits, the technology bits and a
    // stray 0x80000. The checks below expect the first in m_nType, the second in m_dwFlags and the
    // stray bit in neither.
    ASSERT_TRUE(combo.AddFont(&font, TRUETYPE_FONTTYPE | CKTFontDesc::kDevice | int(CKTFontDesc::kTrueTypeOpenType) | 0x80000,
                              "Symbol"));
    ASSERT_EQ(list.GetCount(), 1);
    // A reference into the list, not a copy: it is dead once FreeList has run, so the list is
    // freed last.
    const auto& desc = *static_cast<CKTFontDesc*>(list.GetHead());
    EXPECT_STREQ(desc.m_strName, "Gamma");
    EXPECT_STREQ(desc.m_strScript, "Symbol");
    EXPECT_EQ(desc.m_nCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(desc.m_nPitchAndFamily, FIXED_PITCH | FF_DECORATIVE);
    EXPECT_EQ(desc.m_nType, TRUETYPE_FONTTYPE | CKTFontDesc::kDevice) << "the low three bits";
    EXPECT_EQ(desc.m_dwFlags, CKTFontDesc::kTrueTypeOpenType) << "the technology bits, nothing else";
    // The copy must carry the script as well as the name, since the full name "Gamma (Symbol)" is
    // put together from both.
    const CKTFontDesc copy(desc);
    EXPECT_STREQ(copy.GetFullName(), "Gamma (Symbol)");
    EXPECT_EQ(copy.m_nType, desc.m_nType);
    EXPECT_EQ(copy.m_dwFlags, desc.m_dwFlags);
    FreeList(list);
}

TEST_F(KTToolbarFontComboTest, TwoInstancesShareOneListAndTheLastFreesIt)
{
    // The counts below are absolute, so an instance left alive by an earlier test would shift
    // them. Checking here makes that failure plain.
    ASSERT_EQ(CKTToolbarFontCombo::SharedInstanceCount(DEFAULT_CHARSET, 0), 0);
    auto first = std::make_unique<CKTToolbarFontCombo>(kCommand, -1);
    EXPECT_EQ(Items(*first), kAllFaces) << "the screen's fonts, sorted";
    // The temporary button lives until the end of this statement, so both addresses are taken
    // while both buttons hold the list. Its share must be gone afterwards, or the count after
    // making the second button would be 3 instead of 2.
    EXPECT_EQ(&first->GetFontList(), &CKTToolbarFontCombo(kCommand, -1).GetFontList()) << "one list for both";
    // Asks for other font types but still joins the same list: the count is kept by character set
    // and pitch filter alone.
    auto second = std::make_unique<CKTToolbarFontCombo>(kCommand, -1, TRUETYPE_FONTTYPE);
    EXPECT_EQ(CKTToolbarFontCombo::SharedInstanceCount(DEFAULT_CHARSET, 0), 2);
    EXPECT_EQ(Items(*second), kAllFaces);
    // The button that came first goes first, so the list must not depend on the one it was filled
    // for.
    first.reset();
    EXPECT_EQ(CKTToolbarFontCombo::SharedInstanceCount(DEFAULT_CHARSET, 0), 1);
    // The survivor's item data still point at live descriptions.
    for (int i = 0; i < int(second->GetCount()); ++i)
        EXPECT_STREQ(reinterpret_cast<const CKTFontDesc*>(second->GetItemData(i))->m_strName, second->GetItem(i));
    second.reset();
    EXPECT_EQ(CKTToolbarFontCombo::SharedInstanceCount(DEFAULT_CHARSET, 0), 0) << "freed (LeakSanitizer checks)";
}

TEST_F(KTToolbarFontComboTest, AnInstanceAskingForAnotherFilterGetsItsOwnList)
{
    // The three buttons differ in character set or pitch filter and are alive together, so a list
    // handed to the wrong one would show in its items.
    CKTToolbarFontCombo all(kCommand, -1);
    CKTToolbarFontCombo fixed(kCommand, -1, CKTToolbarFontCombo::kAllFontTypes, DEFAULT_CHARSET, CBS_DROPDOWN, 0,
                              FIXED_PITCH);
    CKTToolbarFontCombo symbols(kCommand, -1, CKTToolbarFontCombo::kAllFontTypes, SYMBOL_CHARSET);
    EXPECT_EQ(Items(all), kAllFaces);
    EXPECT_EQ(Items(fixed), (std::vector<std::string>{"Courier New", "DejaVu Sans Mono"}));
    EXPECT_EQ(Items(symbols), (std::vector<std::string>{"Marlett", "Wingdings"}));
    // Only the fixed pitch button counts here; the unfiltered one has the same character set but
    // another filter.
    EXPECT_EQ(CKTToolbarFontCombo::SharedInstanceCount(DEFAULT_CHARSET, FIXED_PITCH), 1);

    CKTFontComboBox standalone;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                nullptr, 0));
    ASSERT_TRUE(standalone.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                                  CRect(0, 0, 200, 200), &parent, 1));
    // The unfiltered button is still alive at this point, so its thirteen faces are there to be
    // handed out by mistake; the two fixed pitch ones are expected.
    ASSERT_TRUE(standalone.FillFonts(CKTToolbarFontCombo::kAllFontTypes, DEFAULT_CHARSET, FIXED_PITCH));
    EXPECT_EQ(standalone.GetCount(), 2) << "a later fill with a filter is not handed the unfiltered list";
    // Destroys the child combo's window too, while both C++ objects still exist.
    parent.DestroyWindow();
}

TEST_F(KTToolbarFontComboTest, TheArchiveRestoresTheButtonAndFillsTheItemsAgain)
{
    CKTToolbarFontCombo saved(kCommand, 3, TRUETYPE_FONTTYPE, DEFAULT_CHARSET, CBS_DROPDOWNLIST, 140);
    // Item 4 is "DejaVu Sans Mono", while the text set next is item 3's name. As the two disagree,
    // the load has to restore both the selection and the text; neither can be worked out from the
    // other.
    saved.SelectItem(4, FALSE);
    saved.SetText("DejaVu Sans");
    const toolbartest::Bytes bytes = toolbartest::Store([&](CArchive& archive) { saved.SerializeButton(archive); });

    CKTToolbarFontCombo loaded;
    EXPECT_EQ(loaded.GetCount(), 0) << "made for loading: nothing listed yet";
    ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { loaded.SerializeButton(archive); }));
    EXPECT_EQ(loaded.m_nID, kCommand);
    EXPECT_EQ(loaded.Rect().Width(), 140);
    EXPECT_EQ(loaded.GetFontTypes(), TRUETYPE_FONTTYPE);
    EXPECT_EQ(loaded.GetCharSet(), DEFAULT_CHARSET);
    EXPECT_EQ(Items(loaded), kAllFaces);
    EXPECT_EQ(loaded.GetCurSel(), 4);
    EXPECT_STREQ(loaded.GetText(), "DejaVu Sans");

    // A damaged archive fails the load.
    toolbartest::Bytes cut(bytes.begin(), bytes.end() - 3);
    // A fresh button, so nothing from the good load above can mask the failure. Its archive lacks
    // the last three bytes.
    CKTToolbarFontCombo broken;
    EXPECT_FALSE(toolbartest::Load(cut, [&](CArchive& archive) { broken.SerializeButton(archive); }));
}

// A saved width or drop-down height that no button can have is damage:
// the loaded button keeps its own, the rest of the state still loads.
TEST_F(KTToolbarFontComboTest, ADamagedWidthOrDropHeightKeepsTheButtonsOwn)
{
    // The limits lie at 0x7FFF, which is accepted for both values, and 0x8000, which is refused
    // for both. A width of 0 or less and a height of -1 are refused too. Each value is judged
    // alone: -5 by 260 keeps the button's own width but takes the height 260.
    const struct Row {
        int width, dropHeight;
        bool widthKept, heightKept;
    } rows[] = {
        {180, 260, false, false},     {-5, 260, true, false},      {0, 260, true, false},
        {INT_MAX, 260, true, false},  {180, -1, false, true},      {180, INT_MAX, false, true},
        {0x8000, 0x8000, true, true}, {0x7FFF, 0x7FFF, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " by " << row.dropHeight);
        ExposedFontCombo saved(kCommand, 3, TRUETYPE_FONTTYPE, DEFAULT_CHARSET, CBS_DROPDOWNLIST, 140);
        saved.SetExtents(row.width, row.dropHeight);
        saved.SetText("DejaVu Sans");
        const toolbartest::Bytes bytes =
            toolbartest::Store([&](CArchive& archive) { saved.SerializeButton(archive); });
        ExposedFontCombo loaded;
        // Has to be read before the load, which may overwrite both values.
        const int ownWidth = loaded.Width(), ownHeight = loaded.DropHeight();
        // A bad extent must not fail the load, unlike a truncated archive.
        ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { loaded.SerializeButton(archive); }));
        EXPECT_EQ(loaded.Width(), row.widthKept ? ownWidth : row.width);
        // The rectangle has to agree with whichever width won, the saved one or the button's own.
        EXPECT_EQ(loaded.Rect().Width(), loaded.Width());
        EXPECT_EQ(loaded.DropHeight(), row.heightKept ? ownHeight : row.dropHeight);
        EXPECT_STREQ(loaded.GetText(), "DejaVu Sans");
        EXPECT_EQ(loaded.GetFontTypes(), TRUETYPE_FONTTYPE);
    }
}

TEST_F(KTToolbarFontComboTest, ASavedToolbarMakesTheFontButtonsAgainByClassName)
{
    // The object is made through its runtime class, with no constructor arguments, and belongs to
    // the caller, hence the delete below.
    CObject* made = RUNTIME_CLASS(CKTToolbarFontCombo)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CKTToolbarComboBoxButton)));
    delete made;
    CObject* size = RUNTIME_CLASS(CKTToolbarFontSizeCombo)->CreateObject();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(static_cast<CKTToolbarFontSizeCombo*>(size)->GetCount(), 0) << "the size combo lists nothing";
    delete size;
    // A font button made this way and deleted without being loaded must leave no share of the list
    // behind.
    EXPECT_EQ(CKTToolbarFontCombo::SharedInstanceCount(DEFAULT_CHARSET, 0), 0);
}

// On a toolbar the font combo window leaves its items to the button, and
// (outside the flat look) Tab, Escape, Up and Down move the focus or open the list.
class KTToolbarFontComboKeysTest : public KTToolbarFontComboTest {
protected:
    void SetUp() override
    {
        KTToolbarFontComboTest::SetUp();
        // A static shared by the combo buttons, so it has to be set before the button is made and
        // put back in TearDown, or later tests would run without the flat look.
        CKTToolbarComboBoxButton::s_bFlat = FALSE;
        // Not deleted anywhere here: a CFrameWnd deletes itself when its window is destroyed, so
        // it must be on the heap.
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 101));
        bar.SetOwner(frame);
        // The first button on the bar, which is why Window() asks for index 0. The bar takes the
        // object over; the test doesn't delete it.
        bar.InsertButtonObject(new CKTToolbarFontCombo(kCommand, -1, CKTToolbarFontCombo::kAllFontTypes,
                                                       DEFAULT_CHARSET, CBS_DROPDOWNLIST, 150));
        // Wide enough for the combo's 150 pixels and for the edit control, which spans 300 to 380.
        bar.MoveWindow(0, 0, 400, 30);
        bar.RecalcLayout();
        // The next stop of the bar's tab order.
        ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(300, 2, 380, 22), &bar, 900));
        PumpUntilIdle();
    }
    // The bar goes before the frame that is its parent. After DestroyWindow the frame pointer
    // dangles and must not be used.
    void TearDown() override
    {
        bar.DestroyWindow();
        frame->DestroyWindow();
        CKTToolbarComboBoxButton::s_bFlat = TRUE;
        KTToolbarFontComboTest::TearDown();
    }
    // Fetches the combo window through the button on each call. The casts are unchecked, so it is
    // valid only after SetUp has put the font button on the bar.
    CKTFontComboBox& Window()
    {
        return *static_cast<CKTFontComboBox*>(static_cast<CKTToolbarFontCombo*>(bar.GetButton(0))->GetComboBox());
    }
    CFrameWnd* frame = nullptr;
    CKTToolBar bar;
    CEdit next;
};

TEST_F(KTToolbarFontComboKeysTest, TheWindowLeavesItsItemsToTheButton)
{
    CKTFontComboBox& combo = Window();
    ASSERT_TRUE(combo.IsKindOf(RUNTIME_CLASS(CKTFontComboBox)));
    EXPECT_TRUE(combo.IsToolbarMode());
    EXPECT_EQ(combo.GetCount(), int(kAllFaces.size()));
    // In toolbar mode the window refuses to fill itself, since the items come from the button.
    EXPECT_FALSE(combo.FillFonts());
    combo.ClearFonts();
    EXPECT_EQ(combo.GetCount(), int(kAllFaces.size())) << "nothing cleared in toolbar mode";
    // The pointers are compared, not the names: the window must carry the very same description
    // objects as the button, not copies of them.
    EXPECT_EQ(reinterpret_cast<const CKTFontDesc*>(combo.GetItemData(0)),
              reinterpret_cast<const CKTFontDesc*>(static_cast<CKTToolbarFontCombo*>(bar.GetButton(0))->GetItemData(0)))
        << "the button's descriptions";
}

TEST_F(KTToolbarFontComboKeysTest, KeysTable)
{
    const struct Row {
        const char* why;
        BYTE key;
        bool control;
        bool dropped;
        // Where the focus must end up. "combo" also accepts a child window of the combo.
        const char* focus;  // "next", "frame" or "combo"
    } rows[] = {
        {"Tab moves to the next control of the bar", VK_TAB, false, false, "next"},
        {"Escape gives the focus back to the frame", VK_ESCAPE, false, false, "frame"},
        {"Down opens the list", VK_DOWN, false, true, "combo"},
        {"Up opens the list", VK_UP, false, true, "combo"},
        {"Ctrl+Down is left to the combo", VK_DOWN, true, false, "combo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTFontComboBox& combo = Window();
        // The rows share one combo, and the rows for Down and Up leave its list open. Closing it
        // and taking the focus back gives each row the same start.
        combo.ShowDropDown(FALSE);
        combo.SetFocus();
        // Clears messages left from closing the list and moving the focus, so that the loop below
        // starts with the row's key.
        PumpUntilIdle();
        ASSERT_EQ(::GetFocus(), combo.GetSafeHwnd());
        if (row.control) marlevo::testkit::PressChord(marlevo::testkit::kChordControl, row.key);
        else marlevo::testkit::PressKey(row.key);
        MSG message;
        // Ends when the queue is empty; the limit of 1000 keeps a window that goes on posting
        // messages from hanging the test.
        for (int i = 0; i < 1000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            // Windows get to see a key in PreTranslateMessage before it is dispatched. One that is
            // handled there must not be dispatched as well, or it would act twice.
            if (AfxPreTranslateMessage(&message)) continue;
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        EXPECT_EQ(combo.GetDroppedState() != FALSE, row.dropped);
        // Copied into a string so that the comparisons below compare text and not pointers.
        const std::string focus = row.focus;
        const HWND focused = ::GetFocus();
        if (focus == "next") {
            EXPECT_EQ(focused, next.GetSafeHwnd());
        } else if (focus == "frame") {
            EXPECT_EQ(focused, frame->GetSafeHwnd());
        } else {
            EXPECT_TRUE(focused == combo.GetSafeHwnd() || ::IsChild(combo.GetSafeHwnd(), focused));
        }
    }
}

}  // namespace kt_toolbar_font_combo_test
