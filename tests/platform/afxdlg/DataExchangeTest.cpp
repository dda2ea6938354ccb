// CDialog's data exchange: each kind of field out and back, bad input
// (the class library's prompt, the field focused and selected, UpdateData
// FALSE), no control notification handled while data goes out, and the
// DLGINIT items of a template.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <limits>

#include "tests/platform/dialog/DialogFixture.h"

using namespace dialogtest;

namespace {

// Puts one control of each exchanged kind in a real dialog and checks what passes between the
// controls and the dialog's members. FieldsTemplate builds the dialog template in memory, the
// fixture creates FieldsDialog from it, and CDialog::OnInitDialog makes the first outward exchange
// once the lists are filled. Tests then change controls or members and call UpdateData, with TRUE
// for reading the controls and FALSE for writing them. Message box texts gather in one list and
// control events in the spy log; both outlive a single step, so tests empty them just before the
// action they judge.
enum : int {
    kInt = 100, kText = 101, kReal = 102, kCheck = 103, kRadio1 = 104, kRadio2 = 105, kRadio3 = 106,
    kCombo = 107, kList = 108, kUnsigned = 109, kByte = 110, kComboText = 111, kListText = 112
};

// The notifier is a plain function pointer and carries no context, so the list is a function
// static that callback and tests both reach. It lasts across tests, which is why SetUp clears it.
std::vector<std::string>& Prompts()
{
    static std::vector<std::string> prompts;
    return prompts;
}

void RecordPrompt(const char* text, const char*, UINT)
{
    Prompts().push_back(text);
}

// Each starting value differs from what an untouched control would show (empty, unchecked, nothing
// or the first item selected), so a field that was not sent out fails the first test.
class FieldsDialog : public CDialog {
public:
    int number = 12;
    CString text = "abc";
    double real = 2.5;
    int check = BST_CHECKED;
    // A zero-based position within the radio group, not a control id: 1 stands for kRadio2.
    int radio = 1;
    int comboIndex = 1;
    int listIndex = 2;
    UINT unsignedNumber = 7;
    // 200 does not fit a signed char, and it has to appear as the digits "200" rather than as one
    // character.
    BYTE byte = 200;
    CString comboText = "be";
    CString listText = "gamma";
    int changes = 0;  // EN_CHANGE handled from the number field

    // One list of calls serves both directions. Each DDV_ call must directly follow the DDX_ call
    // of its field, because a failed check puts the focus on the control exchanged last.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, kInt, number);
        DDV_MinMaxInt(dx, number, -50, 50);
        DDX_Text(dx, kText, text);
        DDV_MaxChars(dx, text, 5);
        DDX_Text(dx, kReal, real);
        DDV_MinMaxDouble(dx, real, 0.0, 10.0);
        DDX_Check(dx, kCheck, check);
        // Only the group's first button is named; the exchange walks on from it to the next
        // control with WS_GROUP.
        DDX_Radio(dx, kRadio1, radio);
        DDX_CBIndex(dx, kCombo, comboIndex);
        DDX_LBIndex(dx, kList, listIndex);
        DDX_Text(dx, kUnsigned, unsignedNumber);
        DDX_Text(dx, kByte, byte);
        // Going out, the string selects an item by its beginning; coming back, the text in the
        // combo's edit part is read, whether or not it matches an item.
        DDX_CBString(dx, kComboText, comboText);
        DDX_LBString(dx, kListText, listText);
    }

protected:
    BOOL OnInitDialog() override
    {
        // The lists are filled before the base call, because CDialog::OnInitDialog sends the data
        // out and an index or string can select nothing in an empty list.
        for (int id : {kCombo, kComboText})
            for (const char* item : {"alpha", "beta", "gamma"})
                SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        for (int id : {kList, kListText})
            for (const char* item : {"alpha", "beta", "gamma"})
                SendDlgItemMessage(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return CDialog::OnInitDialog();
    }
    void OnNumberChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FieldsDialog, CDialog)
    ON_CONTROL(EN_CHANGE, kInt, OnNumberChange)
END_MESSAGE_MAP()

std::vector<BYTE> FieldsTemplate()
{
    TemplateBuilder builder(true, WS_POPUP | WS_CAPTION, RECT{0, 0, 200, 200}, "Fields");
    for (int id : {kInt, kText, kReal, kUnsigned, kByte})
        builder.Item(Control("SpyEdit", DWORD(id), "", WS_TABSTOP));
    builder.Item(Control("SpyButton", kCheck, "Check", BS_AUTOCHECKBOX | WS_TABSTOP));
    // WS_GROUP here opens the radio group and WS_GROUP on kCombo ends it, so the indexes 0 to 2
    // cover exactly these three buttons.
    builder.Item(Control("SpyButton", kRadio1, "One", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    builder.Item(Control("SpyButton", kRadio2, "Two", BS_AUTORADIOBUTTON));
    builder.Item(Control("SpyButton", kRadio3, "Three", BS_AUTORADIOBUTTON));
    builder.Item(Control("SpyCombo", kCombo, "", WS_GROUP | WS_TABSTOP | CBS_DROPDOWNLIST));
    builder.Item(Control("SpyList", kList, "", WS_TABSTOP));
    // CBS_DROPDOWN gives this combo an edit part that takes free text, which a CBS_DROPDOWNLIST
    // such as kCombo lacks.
    builder.Item(Control("SpyCombo", kComboText, "", WS_TABSTOP | CBS_DROPDOWN));
    builder.Item(Control("SpyList", kListText, "", WS_TABSTOP));
    builder.Item(Control("SpyButton", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    return builder.Bytes();
}

class DataExchangeTest : public DialogTest {
protected:
    // The notifier is in place before the dialog exists, so a prompt during the first exchange
    // would be recorded too. The log is drained last to drop what creation wrote. If creation
    // fails, the ASSERT keeps the test body from running.
    void SetUp() override
    {
        DialogTest::SetUp();
        SetMessageBoxNotifier(&RecordPrompt);
        Prompts().clear();
        bytes = FieldsTemplate();
        ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
        TakeSpyLog();
    }
    void TearDown() override
    {
        SetMessageBoxNotifier(nullptr);
        dialog.DestroyWindow();
        DialogTest::TearDown();
    }
    CString Text(int id) const
    {
        CString value;
        dialog.GetDlgItemText(id, value);
        return value;
    }
    void Type(int id, const char* value) { dialog.SetDlgItemText(id, value); }

    // Kept as a member because the control exchange test creates a second dialog from the same
    // template.
    std::vector<BYTE> bytes;
    FieldsDialog dialog;
};

// No UpdateData is called here: the values arrived through OnInitDialog during SetUp.
TEST_F(DataExchangeTest, DataGoesOutAtInitialisation)
{
    EXPECT_STREQ(Text(kInt), "12");
    EXPECT_STREQ(Text(kText), "abc");
    EXPECT_STREQ(Text(kReal), "2.5");
    EXPECT_STREQ(Text(kUnsigned), "7");
    EXPECT_STREQ(Text(kByte), "200");
    EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), UINT(BST_CHECKED));
    EXPECT_EQ(dialog.GetCheckedRadioButton(kRadio1, kRadio3), kRadio2);
    EXPECT_EQ(dialog.SendDlgItemMessage(kCombo, CB_GETCURSEL), 1);
    EXPECT_EQ(dialog.SendDlgItemMessage(kList, LB_GETCURSEL), 2);
    EXPECT_EQ(dialog.SendDlgItemMessage(kComboText, CB_GETCURSEL), 1);  // "be" selects "beta"
    EXPECT_EQ(dialog.SendDlgItemMessage(kListText, LB_GETCURSEL), 2);
    // The edits' texts changed, but no notification was handled meanwhile.
    EXPECT_EQ(dialog.changes, 0);
    // Shows that the counter is really wired up, so the 0 above means suppressed notifications and
    // not a missing map entry.
    Type(kInt, "13");
    EXPECT_EQ(dialog.changes, 1);
}

TEST_F(DataExchangeTest, GoodInputComesBackIntoTheMembers)
{
    // Blanks around the number are accepted, and -50 is the lower bound itself, so the range is
    // inclusive.
    Type(kInt, " -50 ");
    Type(kText, "hello");
    Type(kReal, "9.75");
    // Larger than the greatest int, 2147483647, so reading it through a signed int would fail.
    Type(kUnsigned, "4000000000");
    Type(kByte, "0");
    dialog.CheckDlgButton(kCheck, BST_UNCHECKED);
    dialog.CheckRadioButton(kRadio1, kRadio3, kRadio3);
    dialog.SendDlgItemMessage(kCombo, CB_SETCURSEL, 2);
    dialog.SendDlgItemMessage(kList, LB_SETCURSEL, 0);
    dialog.SendDlgItemMessage(kListText, LB_SETCURSEL, 1);
    // Matches none of the three items, so the member can get it only from the edit part.
    Type(kComboText, "typed");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.number, -50);
    EXPECT_STREQ(dialog.text, "hello");
    EXPECT_DOUBLE_EQ(dialog.real, 9.75);
    EXPECT_EQ(dialog.unsignedNumber, 4000000000u);
    EXPECT_EQ(dialog.byte, 0);
    EXPECT_EQ(dialog.check, BST_UNCHECKED);
    EXPECT_EQ(dialog.radio, 2);
    EXPECT_EQ(dialog.comboIndex, 2);
    EXPECT_EQ(dialog.listIndex, 0);
    EXPECT_STREQ(dialog.comboText, "typed");
    EXPECT_STREQ(dialog.listText, "beta");
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(DataExchangeTest, BadInputIsReportedFocusedAndSelected)
{
    struct Case {
        int field;
        const char* input;
        const char* prompt;
    } cases[] = {
        {kInt, "12x", "Please enter an integer."},
        {kInt, "99999999999", "Please enter an integer."},
        {kInt, "51", "Please enter an integer between -50 and 50."},
        {kText, "toolong", "Please enter no more than 5 characters."},
        {kReal, "two", "Please enter a number."},
        {kReal, "10.5", "Please enter a number between 0 and 10."},
        // Not numbers an edit means: the field itself refuses them, before its range is asked.
        {kReal, "nan", "Please enter a number."},
        {kReal, "-nan", "Please enter a number."},
        {kReal, "inf", "Please enter a number."},
        {kReal, "-infinity", "Please enter a number."},
        {kReal, "1e309", "Please enter a number."},
        {kInt, "2147483648", "Please enter an integer."},
        {kInt, "-2147483649", "Please enter an integer."},
        {kUnsigned, "4294967296", "Please enter a positive integer."},
        {kUnsigned, "-1", "Please enter a positive integer."},
        {kByte, "256", "Please enter an integer between 0 and 255."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // A refused case may already have changed its member: 51 is a valid int and is stored
        // before the range check rejects it. Without the reset the next case would start from a
        // bad value.
        dialog.number = 12;
        dialog.text = "abc";
        dialog.real = 2.5;
        ASSERT_TRUE(dialog.UpdateData(FALSE));  // every field good again
        const int numberBefore = dialog.number;
        Type(c.field, c.input);
        Prompts().clear();
        // Writing and typing above also reach the spy controls; draining the log leaves just what
        // the failing exchange does.
        TakeSpyLog();
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        // Comparing the whole list also catches a second prompt, for example "nan" being reported
        // once as no number and again as out of range.
        EXPECT_EQ(Prompts(), std::vector<std::string>{c.prompt});
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, c.field));
        const std::vector<std::string> log = TakeSpyLog();
        // Selecting from 0 to -1 marks the whole text, so typing replaces it. For kInt the
        // expected entry is "100:setsel 0 -1".
        EXPECT_NE(std::find(log.begin(), log.end(), std::to_string(c.field) + ":setsel 0 -1"), log.end());
        // When another field fails, the number edit still held "12" and the member must be 12. For
        // kInt itself the member may hold the refused value, such as 51.
        if (c.field != kInt) {
            EXPECT_EQ(dialog.number, numberBefore);
        }
    }
}

// Numbers at the edges of the fields' types that are taken as typed: the
// ends of an int and of an unsigned int, and a real too small for a normal
// double, which reads as the tiny value it is.
TEST_F(DataExchangeTest, NumbersAtTheEdgesOfTheirTypesAreTaken)
{
    const struct {
        int field;
        const char* input;
    } rows[] = {
        {kInt, "-50"}, {kUnsigned, "4294967295"}, {kUnsigned, "0"}, {kReal, "1e-310"}, {kReal, "-0"}, {kReal, "0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        // The members are not reset here: they hold the values accepted in the previous row, which
        // are valid to send out again.
        ASSERT_TRUE(dialog.UpdateData(FALSE));
        Type(row.field, row.input);
        Prompts().clear();
        EXPECT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_TRUE(Prompts().empty());
    }
    // The last row typed "0", so this checks that row's result.
    EXPECT_EQ(dialog.real, 0.0);
    Type(kReal, "4.9e-324");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    // 4.9e-324 rounds to the smallest positive double. Underflow is thus accepted, while overflow
    // such as 1e309 is refused in the test of bad input.
    EXPECT_EQ(dialog.real, std::numeric_limits<double>::denorm_min());
}

TEST_F(DataExchangeTest, MaxCharsLimitsTheControlOnTheWayOut)
{
    // The exchange in SetUp has already run DDV_MaxChars with 5, so the limit is set without a
    // further call.
    EXPECT_EQ(LimitOf(::GetDlgItem(dialog.m_hWnd, kText)), 5);
}

TEST_F(DataExchangeTest, DlgInitItemsGoToTheirControls)
{
    // Records of {id, message, length, text}; the 16-bit message numbers of the resource form.
    std::vector<BYTE> data;
    // Writes the numbers low byte first: two bytes each for id and message, four for the length.
    // The upper two length bytes are fixed at 0, enough for these short texts.
    const auto add = [&](WORD id, WORD message, const char* text) {
        // Counts the closing zero: "PAL" has length 4 and makes a record of 8 + 4 = 12 bytes.
        const DWORD length = DWORD(strlen(text) + 1);
        for (BYTE b : {BYTE(id), BYTE(id >> 8), BYTE(message), BYTE(message >> 8), BYTE(length), BYTE(length >> 8),
                       BYTE(0), BYTE(0)})
            data.push_back(b);
        data.insert(data.end(), text, text + length);
    };
    add(kCombo, 0x403, "PAL");
    add(kCombo, 0x403, "NTSC");
    add(kList, 0x401, "first");
    // A zero id in place of a next record ends the data.
    data.push_back(0);
    data.push_back(0);
    ASSERT_TRUE(dialog.ExecuteDlgInit(data.data(), data.size()));
    const std::vector<std::string> combo = ItemsOf(::GetDlgItem(dialog.m_hWnd, kCombo));
    // The combo already holds alpha, beta and gamma from OnInitDialog, so the new items are looked
    // for at its end.
    EXPECT_EQ(std::vector<std::string>(combo.end() - 2, combo.end()), (std::vector<std::string>{"PAL", "NTSC"}));
    EXPECT_EQ(ItemsOf(::GetDlgItem(dialog.m_hWnd, kList)).back(), "first");
    // A record running past the data, or data without its closing 0, is refused.
    for (size_t size : {size_t(10), size_t(12)}) {
        // The first record is 12 bytes long: 10 bytes stop inside its text, and 12 stop right
        // after it, where the closing zero id is absent.
        std::vector<BYTE> cut(data.begin(), data.begin() + long(size));
        EXPECT_FALSE(dialog.ExecuteDlgInit(cut.data(), cut.size())) << size;
    }
}

// A control object that notes how it was attached.
class WatchedEdit : public CWnd {
public:
    // Both flags start as the opposite of what the test expects, so it also fails if
    // PreSubclassWindow is not called.
    bool subclassedWithHandle = false;
    bool insideCreationHook = true;

protected:
    void PreSubclassWindow() override
    {
        subclassedWithHandle = m_hWnd != nullptr;
        // m_pWndInit is set while the library hooks a window it is creating; null here means the
        // object was attached to a window that already existed.
        insideCreationHook = AfxGetThreadState()->m_pWndInit != nullptr;
    }
};

class ControlDialog : public CDialog {
public:
    WatchedEdit edit;
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kInt, edit); }
};

TEST_F(DataExchangeTest, ControlExchangeSubclassesTheItemWithTheMemberOnce)
{
    ControlDialog withControl;
    ASSERT_TRUE(withControl.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
    HWND item = ::GetDlgItem(withControl.m_hWnd, kInt);
    EXPECT_EQ(withControl.edit.m_hWnd, item);
    // The permanent map must give the member itself, not a temporary wrapper made for the handle.
    EXPECT_EQ(CWnd::FromHandlePermanent(item), &withControl.edit);
    EXPECT_TRUE(withControl.edit.subclassedWithHandle);
    EXPECT_FALSE(withControl.edit.insideCreationHook);
    EXPECT_TRUE(withControl.UpdateData(TRUE));  // a second exchange leaves it as it is
    EXPECT_EQ(CWnd::FromHandlePermanent(item), &withControl.edit);
    // Destroyed while withControl and its edit member are still alive, so the item is detached
    // from the object before that goes out of scope.
    withControl.DestroyWindow();
}

}  // namespace
