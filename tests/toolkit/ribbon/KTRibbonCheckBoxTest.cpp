// Check boxes and radio buttons: their size beside the box, the state they
// hand the look, the switch style, and what accessibility clients learn.
#include <gtest/gtest.h>

#include <afx.h>

#include <cmath>
#include <vector>

#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonRadioButton.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using ribbon_fixture::RibbonHost;

// A look that records what the boxes ask it to draw.
class RecordingLook : public CKTVisualManager {
public:
    // The fields stand in the order the brace lists below and the expected rows use. For a check
    // box, state runs over 0, 1 and 2; for a radio button or a switch it holds the checked BOOL.
    struct Draw {
        char kind;  // 'c' check box, 'r' radio button, 's' switch
        int state;
        BOOL hot, pushed, enabled;
    };
    // Grows with every draw call, so a test clears it before each OnDraw it wants to count.
    std::vector<Draw> draws;
    void DrawCheckBox(CDC*, CRect, int state, BOOL hot, BOOL pushed, BOOL enabled) override
    {
        draws.push_back({'c', state, hot, pushed, enabled});
    }
    void DrawRadioButton(CDC*, CRect, BOOL checked, BOOL hot, BOOL pushed, BOOL enabled) override
    {
        draws.push_back({'r', checked, hot, pushed, enabled});
    }
    void DrawRibbonSwitch(CDC*, CRect, BOOL checked, BOOL hot, BOOL pressed, BOOL enabled) override
    {
        draws.push_back({'s', checked, hot, pressed, enabled});
    }
};

class KTRibbonCheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any manager left from earlier goes first. Nothing here hands the new look to the boxes,
        // so the tests rely on its construction making it the current manager.
        CKTVisualManager::DestroyCurrent();
        look = new RecordingLook;
    }
    void TearDown() override
    {
        delete look;
        CKTVisualManager::DestroyCurrent();
    }

    RecordingLook* look = nullptr;
};

TEST_F(KTRibbonCheckBoxTest, LabelKeepsItsKeyTipAndTheBoxSitsBesideIt)
{
    RibbonHost host;
    CClientDC dc(&host.bar);
    // The label is measured in the ribbon's regular font, because the expected sizes below are
    // built from this extent. The old font goes back in at the end, before the DC is released.
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(host.bar.GetSafeHwnd()));
    CSize box;
    look->GetCheckBoxSize(box);
    CSize switchBox;
    look->GetRibbonSwitchSize(switchBox);
    const CSize text = dc.GetTextExtent("Inputs");
    // Each row pairs a style and mode with the box size expected. Simplified mode scales the
    // look's check box by 1.25 and rounds to the nearest pixel: 13 gives 16.25, so 16, while 14
    // gives 17.5, so 18.
    const struct {
        int style;
        BOOL simplified;
        CSize box;
    } rows[] = {
        {CKTRibbonCheckBox::kCheckBox, FALSE, box},
        {CKTRibbonCheckBox::kSwitch, FALSE, switchBox},
        {CKTRibbonCheckBox::kCheckBox, TRUE,
         CSize(int(std::lround(box.cx * 1.25)), int(std::lround(box.cy * 1.25)))},
    };
    for (const auto& row : rows) {
        for (BOOL onLeft : {TRUE, FALSE}) {
            // The text splits at the newline: "Inputs" becomes the label and "1" the key tip, so
            // only the label counts towards the width.
            CKTRibbonCheckBox check(32869, "Inputs\n1", row.style, onLeft, 1, FALSE);
            check.SetParentWnd(&host.bar);
            check.SetSimplifiedMode(row.simplified);
            EXPECT_STREQ(check.GetText().GetString(), "Inputs");
            EXPECT_STREQ(check.GetKeys().GetString(), "1");
            // The width is label, box and 12 pixels of spacing; the height is the taller of the
            // two plus 3 above and 3 below. A 40 by 13 label with a 13 by 13 box gives 65 by 19.
            const CSize expected(text.cx + 2 + 10 + row.box.cx, std::max(row.box.cy, text.cy) + 2 * 3);
            EXPECT_EQ(check.GetRegularSize(&dc), expected) << row.style << " simplified " << row.simplified;
            // The compact form keeps the label, so its size equals the regular one.
            EXPECT_EQ(check.GetCompactSize(&dc), expected);
            // The box is placed from m_rect, which no layout has set here. With a width of 65 the
            // rectangle runs from 10 to 75, so a box on the left starts at 13 and one on the right
            // ends at 72.
            check.m_rect = CRect(CPoint(10, 10), expected);
            const CRect placed = check.GetBoxRect();
            EXPECT_EQ(placed.Size(), row.box);
            if (onLeft)
                EXPECT_EQ(placed.left, check.m_rect.left + 2 + 1);
            else
                EXPECT_EQ(placed.right, check.m_rect.right - 2 - 1);
        }
    }
    dc.SelectObject(old);
}

TEST_F(KTRibbonCheckBoxTest, CheckedStatesReachTheLookAsDrawn)
{
    RibbonHost host;
    CClientDC dc(&host.bar);
    // Pressing an unchecked, highlighted box already draws it as checked. When disabled, the same
    // box draws its stored state, with hot and pushed both cleared. The switch style wins over the
    // class: a radio button with kSwitch is drawn as a switch.
    const struct {
        int style;
        bool radio;
        BOOL checked, highlighted, pressed, disabled;
        RecordingLook::Draw draw;
    } rows[] = {
        {CKTRibbonCheckBox::kCheckBox, false, 0, FALSE, FALSE, FALSE, {'c', 0, FALSE, FALSE, TRUE}},
        {CKTRibbonCheckBox::kCheckBox, false, 1, FALSE, FALSE, FALSE, {'c', 1, FALSE, FALSE, TRUE}},
        {CKTRibbonCheckBox::kCheckBox, false, 2, TRUE, FALSE, FALSE, {'c', 2, TRUE, FALSE, TRUE}},
        {CKTRibbonCheckBox::kCheckBox, false, 0, TRUE, TRUE, FALSE, {'c', 1, TRUE, TRUE, TRUE}},
        {CKTRibbonCheckBox::kCheckBox, false, 0, TRUE, TRUE, TRUE, {'c', 0, FALSE, FALSE, FALSE}},
        {CKTRibbonCheckBox::kSwitch, false, 1, FALSE, FALSE, FALSE, {'s', 1, FALSE, FALSE, TRUE}},
        {CKTRibbonCheckBox::kSwitch, true, 0, TRUE, FALSE, FALSE, {'s', 0, TRUE, FALSE, TRUE}},
        {CKTRibbonCheckBox::kCheckBox, true, 0, TRUE, TRUE, FALSE, {'r', 1, TRUE, TRUE, TRUE}},
        {CKTRibbonCheckBox::kCheckBox, true, 1, FALSE, FALSE, TRUE, {'r', 1, FALSE, FALSE, FALSE}},
    };
    for (const auto& row : rows) {
        std::unique_ptr<CKTRibbonCheckBox> box(row.radio ? new CKTRibbonRadioButton(1, "Choice")
                                                         : new CKTRibbonCheckBox(1, "Choice"));
        box->SetCheckStyle(row.style);
        box->SetParentWnd(&host.bar);
        // The rectangle must not be empty, or OnDraw would record nothing, as the last check of
        // this test shows.
        box->m_rect = CRect(0, 0, 80, 22);
        box->m_bIsChecked = row.checked;
        box->m_bIsHighlighted = row.highlighted;
        box->m_bIsPressed = row.pressed;
        box->m_bIsDisabled = row.disabled;
        look->draws.clear();
        box->OnDraw(&dc);
        // This has to stop the test on failure, since front() on an empty vector is undefined. It
        // also proves that a box is drawn by exactly one of the three calls.
        ASSERT_EQ(look->draws.size(), 1u);
        const auto& draw = look->draws.front();
        EXPECT_EQ(draw.kind, row.draw.kind);
        EXPECT_EQ(draw.state, row.draw.state) << row.draw.kind << " checked " << row.checked;
        EXPECT_EQ(draw.hot, row.draw.hot);
        EXPECT_EQ(draw.pushed, row.draw.pushed);
        EXPECT_EQ(draw.enabled, row.draw.enabled);
    }
    // This box never gets a rectangle, so its m_rect is still empty when it is drawn.
    CKTRibbonCheckBox empty(1, "Nothing");
    look->draws.clear();
    empty.OnDraw(&dc);
    EXPECT_TRUE(look->draws.empty()) << "an empty rectangle draws nothing";
}

TEST_F(KTRibbonCheckBoxTest, AccessibilityRolesAndTheMixedState)
{
    // The mixed state offers "Uncheck", like the checked one. A radio button offers "Check" even
    // when it is already checked.
    const struct {
        bool radio;
        BOOL checked;
        int role;
        int state;
        const char* action;
    } rows[] = {
        {false, 0, ROLE_SYSTEM_CHECKBUTTON, 0, "Check"},
        {false, 1, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED, "Uncheck"},
        {false, 2, ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_MIXED, "Uncheck"},
        {true, 0, ROLE_SYSTEM_RADIOBUTTON, 0, "Check"},
        {true, 1, ROLE_SYSTEM_RADIOBUTTON, STATE_SYSTEM_CHECKED, "Check"},
    };
    for (const auto& row : rows) {
        std::unique_ptr<CKTRibbonCheckBox> box(row.radio ? new CKTRibbonRadioButton(1, "Log View\no")
                                                         : new CKTRibbonCheckBox(1, "Log View\no"));
        box->m_rect = CRect(0, 0, 80, 22);
        box->m_bIsChecked = row.checked;
        CKTAccessibilityData data;
        box->FillAccessibilityData(nullptr, data);
        EXPECT_EQ(data.m_nAccRole, row.role);
        // The mask leaves other state bits out of the comparison but keeps both of these, so a
        // mixed box that also reported itself as checked would fail.
        EXPECT_EQ(data.m_bAccState & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED), row.state) << row.checked;
        EXPECT_STREQ(data.m_strAccDefAction.GetString(), row.action);
        EXPECT_STREQ(data.m_strAccName.GetString(), "Log View");
    }
}

TEST_F(KTRibbonCheckBoxTest, AccessibleKeysNameTheCategoryAndTheElementKeyTips)
{
    RibbonHost host;
    // The category contributes the "H" of the expected keys, taken from the mnemonic in its name.
    CKTRibbonCategory home(&host.bar, "&Home", 0, 0);
    CKTRibbonPanelMenuBar popup;
    // The keys are joined from "Alt", the category's key if there is one, and the element's own
    // key. Without an element key the whole string is empty, not "Alt, H". In "R&&D &Tools" the
    // doubled ampersand is passed over, so the key is T and not D.
    const struct {
        const char* why;
        const char* text;
        bool inCategory, onPopup;
        const char* keys;
    } rows[] = {
        {"category and element", "Inputs\n1", true, false, "Alt, H, 1"},
        {"no category", "Log View\no", false, false, "Alt, o"},
        {"no key tip", "Outputs", true, false, ""},
        {"the mnemonic on a popup", "&Outputs", true, true, "Alt, H, O"},
        {"a doubled ampersand is no mnemonic", "R&&D &Tools", false, true, "Alt, T"},
    };
    for (const auto& row : rows) {
        CKTRibbonCheckBox box(32869, row.text);
        if (row.inCategory) box.SetParentCategory(&home);
        if (row.onPopup) box.SetParentMenuBar(&popup);
        CKTAccessibilityData data;
        box.FillAccessibilityData(nullptr, data);
        EXPECT_STREQ(data.m_strAccKeys.GetString(), row.keys) << row.why;
    }
}

}  // namespace
