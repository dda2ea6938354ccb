// The accessible-object base of elements that are not windows: which record
// answers which query, the texts clients receive, and the description option.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/com/Variant.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "tests/toolkit/AccessibleVariants.h"

namespace {

using accessibletest::Child;
using accessibletest::Text;

// An object whose self element is named "Slider" with role 51; child 1 is
// "Thumb", child 2 has no name.
class SliderObject : public CKTBaseAccessibleObject {
public:
    // While this is false GetAccessibleElement returns null and the object has no self element.
    // The table flips it per row to reach the answers given without one.
    bool withSelf = true;
    CKTBaseAccessibleObject* GetAccessibleElement() override { return withSelf ? this : nullptr; }
    // Leaves m_strAccHelp and the value unset on purpose: the table expects help for child 0 to
    // answer S_FALSE, which only works while this record carries no help text.
    void FillAccessibleDataFromElement(CKTBaseAccessibleObject*, CKTAccessibilityData& data) override
    {
        data.m_strAccName = "Slider";
        data.m_nAccRole = 51;
        data.m_bAccState = 4;
        data.m_strAccKeys = "Alt+S";
    }
    // Clears the record first because one object serves all queries. Without that, "Thumb" from a
    // query for child 1 would still be there when child 2, which has no name, is asked.
    void FillAccessibleDataForChild(LONG id) override
    {
        m_AccData.Clear();
        if (id == 1) {
            m_AccData.m_strAccName = "Thumb";
            m_AccData.m_nAccRole = 12;
            m_AccData.m_strAccHelp = "drag";
            m_AccData.m_strAccDefAction = "Move";
        }
        // The self element's own record has no default action, so "Self action" in an answer shows
        // that the action query for child 0 reads this record, with or without a self element.
        if (id == 0) m_AccData.m_strAccDefAction = "Self action";
    }
};

// Runs the text getters through one table, then checks the getters with other outputs one by one.
// The error rules differ per getter: a name query for id -1 succeeds without text, while a help
// query for the same id is refused, as is a child whose variant type is VT_BSTR.
TEST(KTBaseAccessibleObject, AnswerTable)
{
    SliderObject object;
    using Getter = HRESULT (CKTBaseAccessibleObject::*)(VARIANT, BSTR*);
    // The member pointer lets one loop call different getters; "<null>" in the text column stands
    // for a getter that hands back no string.
    const struct {
        const char* op;
        Getter get;
        VARIANT child;
        bool withSelf;
        HRESULT result;
        const char* text;
    } rows[] = {
        {"name", &CKTBaseAccessibleObject::get_accName, Child(0), true, S_OK, "Slider"},
        {"name", &CKTBaseAccessibleObject::get_accName, Child(0), false, S_OK, "<null>"},
        {"name", &CKTBaseAccessibleObject::get_accName, Child(1), true, S_OK, "Thumb"},
        {"name", &CKTBaseAccessibleObject::get_accName, Child(2), true, S_FALSE, "<null>"},
        {"name", &CKTBaseAccessibleObject::get_accName, Child(-1), true, S_OK, "<null>"},
        {"value", &CKTBaseAccessibleObject::get_accValue, Child(0), false, S_FALSE, "<null>"},
        {"help", &CKTBaseAccessibleObject::get_accHelp, Child(0), true, S_FALSE, "<null>"},
        {"help", &CKTBaseAccessibleObject::get_accHelp, Child(1), true, S_OK, "drag"},
        {"help", &CKTBaseAccessibleObject::get_accHelp, Child(-1), true, E_INVALIDARG, "<null>"},
        {"help", &CKTBaseAccessibleObject::get_accHelp, Child(1, VT_BSTR), true, E_INVALIDARG, "<null>"},
        {"shortcut", &CKTBaseAccessibleObject::get_accKeyboardShortcut, Child(0), true, S_OK, "Alt+S"},
        {"shortcut", &CKTBaseAccessibleObject::get_accKeyboardShortcut, Child(0), false, S_FALSE, "<null>"},
        {"shortcut", &CKTBaseAccessibleObject::get_accKeyboardShortcut, Child(3, VT_BSTR), true, E_INVALIDARG,
         "<null>"},
        {"action", &CKTBaseAccessibleObject::get_accDefaultAction, Child(0), false, S_OK, "Self action"},
        {"action", &CKTBaseAccessibleObject::get_accDefaultAction, Child(1), true, S_OK, "Move"},
    };
    for (const auto& row : rows) {
        object.withSelf = row.withSelf;
        // Starts at null for each row, so a getter that writes nothing is seen as "<null>" and not
        // as the text of the row before.
        BSTR text = nullptr;
        EXPECT_EQ((object.*row.get)(row.child, &text), row.result) << row.op << " " << row.child.lVal;
        EXPECT_EQ(Text(text), row.text) << row.op << " " << row.child.lVal;
    }

    VARIANT role{};
    // The -1 is a marker: 51 shows that the role was written, and a -1 that survives the next call
    // shows that S_OK came back with the output untouched.
    role.lVal = -1;
    EXPECT_EQ(object.get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, 51);
    role.lVal = -1;
    EXPECT_EQ(object.get_accRole(Child(-2), &role), S_OK);
    EXPECT_EQ(role.lVal, -1) << "no output for ids below 1";
    EXPECT_EQ(object.get_accRole(Child(4, VT_BSTR), &role), E_INVALIDARG);
    VARIANT state{};
    // State is stricter than name: id -1, and child 0 without a self element, are both errors
    // here, while get_accName answers S_OK to both.
    EXPECT_EQ(object.get_accState(Child(-1), &state), E_INVALIDARG);
    object.withSelf = false;
    EXPECT_EQ(object.get_accState(Child(0), &state), E_INVALIDARG);

    // A non-null value that is never dereferenced. Had the pointer started at null, the check
    // below could not tell whether get_accChild cleared it.
    IDispatch* dispatch = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(object.get_accChild(Child(1), &dispatch), S_FALSE);
    EXPECT_EQ(dispatch, nullptr) << "never an object";
    EXPECT_EQ(object.get_accChild(Child(1, VT_BSTR), &dispatch), E_INVALIDARG);
    EXPECT_EQ(object.get_accParent(&dispatch), S_OK);
    EXPECT_EQ(object.get_accParent(nullptr), E_INVALIDARG);
    VARIANT focus{};
    // The output pointer is checked before the answer is chosen: E_NOTIMPL with a pointer,
    // E_INVALIDARG without one.
    EXPECT_EQ(object.get_accFocus(&focus), E_NOTIMPL);
    EXPECT_EQ(object.get_accFocus(nullptr), E_INVALIDARG);
    EXPECT_EQ(object.get_accHelpTopic(nullptr, Child(0), nullptr), E_NOTIMPL);
    EXPECT_EQ(object.accHitTest(0, 0, &focus), S_FALSE);

    // Through the interface the toolkit hands out.
    IAccessible* accessible = nullptr;
    // An ASSERT, because the calls below go through the pointer. The successful query hands out a
    // reference, which Release gives back at the end.
    ASSERT_EQ(object.ExternalQueryInterface(&IID_IAccessible, reinterpret_cast<void**>(&accessible)), S_OK);
    BSTR name = nullptr;
    EXPECT_EQ(accessible->get_accName(Child(1), &name), S_OK);
    EXPECT_EQ(Text(name), "Thumb");
    accessible->Release();
}

// The name is stored as UTF-8 bytes and must come out as UTF-16: C3 A4 becomes U+00E4 and E2 82 AC
// becomes U+20AC, so 15 bytes turn into 12 units. Copying byte by byte would give 15.
TEST(KTBaseAccessibleObject, TextsReachClientsAsWideStrings)
{
    class Named : public CKTBaseAccessibleObject {
    public:
        void FillAccessibleDataForChild(LONG) override { m_AccData.m_strAccName = "Lautst\xC3\xA4rke \xE2\x82\xAC"; }
    } object;
    BSTR name = nullptr;
    ASSERT_EQ(object.get_accName(Child(1), &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"Lautst\u00E4rke \u20AC");
    // The caller owns the returned string and has to free it.
    SysFreeString(name);
}

// Text needs both a nonzero flag and a description that is not empty. The flag lives in
// globalData, which other tests in the process share, so it is put back to 0 at the end.
TEST(KTBaseAccessibleObject, TheDescriptionIsTextOnlyWhileItsOptionIsOn)
{
    CKTBaseAccessibleObject object;
    object.m_strDescription = "Volume";
    CString text;
    globalData.flagsAccessibleText = 0;
    EXPECT_FALSE(object.GetAccessibleText(text));
    globalData.flagsAccessibleText = 1;
    EXPECT_TRUE(object.GetAccessibleText(text));
    EXPECT_STREQ(text, "Volume");
    object.m_strDescription.Empty();
    // The option is still on here, so the refusal comes from the empty description alone.
    EXPECT_FALSE(object.GetAccessibleText(text));
    globalData.flagsAccessibleText = 0;
}

}  // namespace
