// The skinned look's standard-control colours in the program's black style:
// header items, list-box and combo-box items, the combo's drop button in its
// ribbon-push mode, the tree, shell-list and item selection colours, the MDI
// client area and the tooltip parameters.
#include <gtest/gtest.h>

#include <string>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/gauges/KTGaugeColorRecord.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/visual/KTSwitchColors.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager2007.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace skinlists {

// Opaque, as the canvas is filled with it, but rgb() yields no alpha byte. Comparisons with a
// pixel therefore mask it with 0xFFFFFF.
constexpr uint32_t kBackground = 0xFF10A010u;

// Gives each test a loaded black style with skins available. The tests write straight into the
// look's colour fields and flags to make the sources of a result distinguishable or to close off a
// path.
class ListsTest : public look2007test::Look2007AppStylesTest {
protected:
    // The base set-up has to run before Load, which comes from it. A fatal failure in here keeps
    // the test body from running, so the tests may use look without checking it.
    void SetUp() override
    {
        Look2007AppStylesTest::SetUp();
        look = Load(CKTVisualManager2007::ColorStyleBlack);
        ASSERT_NE(look, nullptr);
        // Without working skins the look would answer through its fallbacks, and the skin
        // comparisons below would be measuring the wrong path.
        ASSERT_TRUE(look->CanDrawSkins());
    }
    // Both canvases hold the same pixels.
    static bool Same(const PixelCanvas& a, const PixelCanvas& b, int width, int height)
    {
        // Compares colour without alpha and stops at the first difference. The caller passes the
        // size, which must lie within both canvases.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (a.rgb(x, y) != b.rgb(x, y)) return false;
            }
        }
        return true;
    }
    // Null until SetUp has loaded a style; GridColours points it at other styles later on.
    CKTVisualManager2007* look = nullptr;
};

}  // namespace skinlists

using namespace skinlists;

// Checks the header's text and border by state, with pressed winning over hot, and then that a
// foreign window gets the gradient look.
TEST_F(ListsTest, HeaderItemsPressedOverHotOverNormal)
{
    // Six different red values replace the style's colours, so that a result names the field it
    // came from.
    look->m_clrHeaderNormalBorder = RGB(1, 0, 0);
    look->m_clrHeaderHighlightedBorder = RGB(2, 0, 0);
    look->m_clrHeaderPressedBorder = RGB(3, 0, 0);
    look->m_clrHeaderTextNormal = RGB(4, 0, 0);
    look->m_clrHeaderTextHighlighted = RGB(5, 0, 0);
    look->m_clrHeaderTextPressed = RGB(6, 0, 0);
    const struct {
        const char* name;
        BOOL pressed, hot;
        COLORREF border, text;
        // A normal item has no left border, whereas hot and pressed items do.
        bool leftSide;
    } cases[] = {
        {"normal", FALSE, FALSE, RGB(1, 0, 0), RGB(4, 0, 0), false},
        {"hot", FALSE, TRUE, RGB(2, 0, 0), RGB(5, 0, 0), true},
        {"pressed", TRUE, FALSE, RGB(3, 0, 0), RGB(6, 0, 0), true},
        {"pressed and hot", TRUE, TRUE, RGB(3, 0, 0), RGB(6, 0, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(look->GetHeaderItemTextColor(nullptr, c.pressed, c.hot), c.text);
        PixelCanvas canvas(60, 30, kBackground);
        // CRect's right and bottom lie outside the area, so the last column drawn is 49 and the
        // last row 24.
        CRect rect(10, 5, 50, 25);
        look->DrawHeaderItem(nullptr, DcOf(canvas.dc()).get(), rect, c.pressed, c.hot, FALSE);
        const uint32_t border = PixelOf(c.border);
        for (int y = 5; y < 25; ++y) EXPECT_EQ(canvas.rgb(49, y), border) << "right column " << y;
        // The two ends are left out here: column 49 belongs to the right side above, and column 10
        // is checked on its own below.
        for (int x = 11; x < 49; ++x) EXPECT_EQ(canvas.rgb(x, 24), border) << "bottom row " << x;
        EXPECT_EQ(canvas.rgb(10, 24), border) << "the bottom row reaches the left edge";
        // Compares a yes or no: the left column must have the border colour exactly when the row
        // says so.
        EXPECT_EQ(canvas.rgb(10, 5) == border, c.leftSide) << "left column";
        EXPECT_NE(canvas.rgb(30, 6), border) << "the top stays open";
    }
    // A window that is no toolkit header in the look's style keeps the gradient look.
    CWnd other;
    // A real window is needed, as the look must judge an existing control that is not one of the
    // toolkit's headers.
    ASSERT_TRUE(other.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Naming the base class in the call bypasses the override, which gives the gradient look's own
    // answer to compare with.
    EXPECT_EQ(look->GetHeaderItemTextColor(&other, TRUE, FALSE),
              look->CKTVisualManager2003::GetHeaderItemTextColor(&other, TRUE, FALSE));
    PixelCanvas skinned(60, 30, kBackground), gradient(60, 30, kBackground);
    // The two draws get separate rectangles, so neither can influence the other.
    CRect first(10, 5, 50, 25), second = first;
    look->DrawHeaderItem(&other, DcOf(skinned.dc()).get(), first, FALSE, TRUE, FALSE);
    look->CKTVisualManager2003::DrawHeaderItem(&other, DcOf(gradient.dc()).get(), second, FALSE, TRUE, FALSE);
    EXPECT_TRUE(Same(skinned, gradient, 60, 30));
    other.DestroyWindow();
}

// Checks which skin image or flat fill a list item gets, by height and state, by drawing the
// expected choice directly and comparing whole canvases.
TEST_F(ListsTest, ListBoxItemsSkinFlatFillsAndDisabled)
{
    CKTControlRenderer& skin = look->m_ctrlRibbonBtnNormal[0];
    ASSERT_TRUE(skin.IsValid());
    const CRect& corners = skin.GetParams().m_rectCorners;
    // One pixel less than the two corner heights together. With corners of 3 and 3, for example,
    // low is 5; a row of low + 2 = 7 shrinks by one at top and bottom to 5, which is too low for
    // the 6 the corners need, so the flat fill is used.
    const int low = corners.top + corners.bottom - 1;  // shrunk by 2, lower than the corners
    CWnd list;
    ASSERT_TRUE(list.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The height picks skin or flat fill, the flags pick the variant, and image says which branch
    // below paints the expected result.
    const struct {
        const char* name;
        int height;
        BOOL enabled, hot, selected;
        int image;  // -1: the selected flat fill, -2: the other flat fill, -3: disabled
        COLORREF text;
    } cases[] = {
        {"tall, selected and hot", 24, TRUE, TRUE, TRUE, 1, look->m_clrToolBarTextHighlighted},
        {"tall, selected", 24, TRUE, FALSE, TRUE, 2, look->m_clrToolBarTextHighlighted},
        {"tall, hot", 24, TRUE, TRUE, FALSE, 0, look->m_clrToolBarTextHighlighted},
        {"low, selected", low + 2, TRUE, FALSE, TRUE, -1, look->m_clrToolBarTextHighlighted},
        {"low, hot", low + 2, TRUE, TRUE, FALSE, -2, look->m_clrToolBarTextHighlighted},
        {"disabled ignores the selection", 24, FALSE, TRUE, TRUE, -3, look->m_clrToolBarTextDisabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas drawn(80, 40, kBackground), expected(80, 40, kBackground);
        // The bottom is derived from the row's height, which has to stay within the 40-pixel
        // canvas.
        const CRect rect(5, 5, 75, 5 + c.height);
        EXPECT_EQ(look->DrawListBoxItem(DcOf(drawn.dc()).get(), &list, rect, c.enabled, c.hot, c.selected), c.text);
        CRect inner = rect;
        // The item is drawn one pixel in at top and bottom but at full width, so the expected
        // picture uses the same shrunken rectangle.
        inner.DeflateRect(0, 1);
        // Kept in a variable because both the skin and the draw manager use this DC, and it must
        // live as long as the manager built on it.
        DcOf expectedDc(expected.dc());
        CKTDrawManager draw(*expectedDc.get());
        // Drawing with the look's own skin pins the image number and the rectangle without fixing
        // pixel values, so a change to the artwork does not break the test.
        if (c.image >= 0) skin.Draw(expectedDc.get(), inner, static_cast<UINT>(c.image));
        else if (c.image == -1) draw.PaintFrameRect(inner, look->m_clrRibbonComboBtnStartHighlighted, look->m_clrComboBtnBorderPressed);
        else if (c.image == -2)
            draw.PaintFrameRect(inner, look->m_clrRibbonComboBtnFinishHighlighted, look->m_clrRibbonComboBtnStartHighlighted);
        else draw.PaintFrameRect(inner, look->m_clrRibbonComboBtnStartDisabled, look->m_clrRibbonComboBtnBorderDisabled);
        EXPECT_TRUE(Same(drawn, expected, 80, 40));
    }
    list.DestroyWindow();
}

// Combo items switch between skin and flat fill at the skin's full image height, not at its corner
// heights as list-box items do, and are drawn in the unshrunk rectangle.
TEST_F(ListsTest, ComboItemsByTheImageHeight)
{
    CKTControlRenderer& skin = look->m_ctrlRibbonBtnNormal[0];
    const int image = skin.GetParams().m_rectImage.Height();
    PixelCanvas plain(80, 80, kBackground);
    // With both state flags off the item is a plain window-coloured fill with window text, without
    // any skin.
    EXPECT_EQ(look->DrawComboBoxItem(DcOf(plain.dc()).get(), nullptr, 0, CRect(0, 0, 80, 20), FALSE, FALSE),
              globalData.clrWindowText);
    EXPECT_EQ(plain.rgb(40, 10), PixelOf(globalData.clrWindow));
    const struct {
        const char* name;
        int height;
        // The limit is inclusive: an item exactly as high as the image is skinned, and one pixel
        // less gives the flat fill.
        bool skinned;
    } cases[] = {{"one image high", image, true}, {"lower", image - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas drawn(80, 80, kBackground), expected(80, 80, kBackground);
        const CRect rect(0, 0, 80, c.height);
        EXPECT_EQ(look->DrawComboBoxItem(DcOf(drawn.dc()).get(), nullptr, 0, rect, TRUE, TRUE),
                  look->m_clrToolBarTextHighlighted);
        DcOf expectedDc(expected.dc());
        // With both flags set the skin is image 1, the same one a selected and hot list-box item
        // gets.
        if (c.skinned) skin.Draw(expectedDc.get(), rect, 1);
        else CKTDrawManager(*expectedDc.get()).PaintFrameRect(rect, look->m_clrRibbonComboBtnStartHighlighted,
                                                            look->m_clrComboBtnBorderPressed);
        EXPECT_TRUE(Same(drawn, expected, 80, 80));
    }
}

// Checks the button image by state, with disabled before dropped before highlighted, and that
// switching the mode off gives the same button as having no combo at all.
TEST_F(ListsTest, ComboDropButtonInItsRibbonPushMode)
{
    CKTComboBox combo;
    // The field is set directly on a combo that has no window, since the mode is all this test
    // needs from it.
    combo.m_bRibbonPushButton = TRUE;
    const struct {
        const char* name;
        BOOL disabled, dropped, hot;
        // The first rows set several flags at once to prove the order: disabled still gives 6 with
        // the other two on, and dropped gives 2 although hot is on.
        UINT image;
    } cases[] = {{"disabled", TRUE, TRUE, TRUE, 6}, {"dropped", FALSE, TRUE, TRUE, 2},
                 {"highlighted", FALSE, FALSE, TRUE, 1}, {"normal", FALSE, FALSE, FALSE, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas drawn(30, 30, kBackground), expected(30, 30, kBackground);
        const CRect rect(5, 5, 22, 25);
        look->DrawComboDropButton(DcOf(drawn.dc()).get(), rect, c.disabled, c.dropped, c.hot, &combo);
        // The skin over the fill; the arrow is drawn the same way in both.
        look->m_ctrlRibbonBtnPush.Draw(DcOf(expected.dc()).get(), rect, c.image);
        // The expected canvas holds the skin alone, so one pixel close to the corner is compared
        // instead of the whole button.
        EXPECT_EQ(drawn.rgb(rect.left + 2, rect.top + 2), expected.rgb(rect.left + 2, rect.top + 2));
        // Column rect.right is the first one outside the button, so background there shows that
        // the skin was not drawn wider than the rectangle.
        EXPECT_EQ(drawn.rgb(rect.right, rect.top + 2), kBackground & 0xFFFFFF) << "not enlarged";
        // Out of the mode the button is the combo skin, as for any control.
        combo.m_bRibbonPushButton = FALSE;
        PixelCanvas plainCombo(30, 30, kBackground), noControl(30, 30, kBackground);
        // With the mode off, passing the combo and passing null must give identical canvases in
        // all four states.
        look->DrawComboDropButton(DcOf(plainCombo.dc()).get(), rect, c.disabled, c.dropped, c.hot, &combo);
        look->DrawComboDropButton(DcOf(noControl.dc()).get(), rect, c.disabled, c.dropped, c.hot, nullptr);
        EXPECT_TRUE(Same(plainCombo, noControl, 30, 30));
        // The combo is shared by the rows, so the mode has to be restored before the next one
        // starts.
        combo.m_bRibbonPushButton = TRUE;
    }
}

// Selected x focused x gate: -1 without skins, except the plain item colours,
// which are then the flat look's.
TEST_F(ListsTest, TreeShellAndItemColours)
{
    // Shortcuts for the answer without skins and for the highlighted pair that selected items
    // share.
    const COLORREF none = CKTVisualManager2007::kNoColor;
    const COLORREF hot = look->m_clrRibbonComboBtnStartHighlighted, hotText = look->m_clrToolBarTextHighlighted;
    // The tree tells a selection without focus apart, giving it the bar shadow and plain text. The
    // item functions take no focus argument, so both selected rows expect the highlighted pair
    // there.
    const struct {
        BOOL selected, focused;
        COLORREF treeBack, treeText, itemBack, itemText;
    } cases[] = {
        {FALSE, FALSE, globalData.clrBarLight, globalData.clrBarText, globalData.clrBarLight, globalData.clrBarText},
        {FALSE, TRUE, globalData.clrBarLight, globalData.clrBarText, globalData.clrBarLight, globalData.clrBarText},
        {TRUE, FALSE, globalData.clrBarShadow, globalData.clrBarText, hot, hotText},
        {TRUE, TRUE, hot, hotText, hot, hotText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " focused " << c.focused);
        // Runs both values of the disabled flag against the same expectation, because it does not
        // change the tree colours.
        for (BOOL disabled : {FALSE, TRUE}) {
            EXPECT_EQ(look->GetTreeItemBackgroundColor(nullptr, c.selected, c.focused, disabled), c.treeBack);
            EXPECT_EQ(look->GetTreeItemTextColor(nullptr, c.selected, c.focused, disabled), c.treeText);
        }
        EXPECT_EQ(look->GetItemBackgroundColor(nullptr, c.selected), c.itemBack);
        EXPECT_EQ(look->GetItemTextColor(nullptr, c.selected), c.itemText);
    }
    // A shell list without the focus.
    EXPECT_EQ(look->GetShellItemBackColor(nullptr), globalData.clrBarShadow);
    EXPECT_EQ(look->GetShellItemTextColor(nullptr), globalData.clrBarText);
    CWnd list;
    ASSERT_TRUE(list.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
    list.SetFocus();
    // Windows may refuse the focus, for instance to a process that is not in the foreground, so
    // the focused colours are checked only if the window really received it.
    if (::GetFocus() == list.GetSafeHwnd()) {
        EXPECT_EQ(look->GetShellItemBackColor(&list), hot);
        EXPECT_EQ(look->GetShellItemTextColor(&list), hotText);
    }
    list.DestroyWindow();

    // Clearing this flag closes the skin path without unloading anything, so the fallbacks can be
    // tested on the same look.
    look->m_bStyleLoaded = FALSE;  // the gate fails
    EXPECT_EQ(look->GetTreeItemBackgroundColor(nullptr, TRUE, TRUE, FALSE), none);
    EXPECT_EQ(look->GetTreeItemTextColor(nullptr, TRUE, TRUE, FALSE), none);
    EXPECT_EQ(look->GetShellItemBackColor(nullptr), none);
    EXPECT_EQ(look->GetShellItemTextColor(nullptr), none);
    // The plain item colours fall back on the XP look instead of the no-colour marker; the
    // qualified call supplies its answer.
    EXPECT_EQ(look->GetItemBackgroundColor(nullptr, TRUE), look->CKTVisualManagerXP::GetItemBackgroundColor(nullptr, TRUE));
    EXPECT_EQ(look->GetItemTextColor(nullptr, FALSE), look->CKTVisualManagerXP::GetItemTextColor(nullptr, FALSE));
    look->m_bStyleLoaded = TRUE;
}

// Covers the client area and the tooltips, each first with the style's data and then with that
// data withdrawn.
TEST_F(ListsTest, MdiClientAreaAndTooltipParameters)
{
    PixelCanvas canvas(20, 20, kBackground);
    // The pixel check below relies on this brush, so its absence is reported here rather than as a
    // wrong colour.
    ASSERT_NE(look->m_brMainClientArea.GetSafeHandle(), nullptr);
    EXPECT_TRUE(look->FillMDIClientArea(DcOf(canvas.dc()).get(), CRect(0, 0, 20, 20)));
    EXPECT_EQ(canvas.rgb(10, 10), PixelOf(look->m_clrMainClientArea));
    EXPECT_EQ(look->GetMDIClientBackColor(), look->m_clrMainClientArea);
    // A style without a client-area colour: nothing filled, the bar face.
    look->m_brMainClientArea.DeleteObject();
    // Brush and colour are separate members and both have to go: a style without the entry has
    // neither a brush to fill with nor a colour to report.
    look->m_clrMainClientArea = CKTVisualManager2007::kNoColor;
    // Repainting wipes the earlier fill, which would otherwise make an untouched canvas look
    // filled.
    canvas.fill(kBackground);
    EXPECT_FALSE(look->FillMDIClientArea(DcOf(canvas.dc()).get(), CRect(0, 0, 20, 20)));
    EXPECT_EQ(canvas.rgb(10, 10), kBackground & 0xFFFFFF);
    EXPECT_EQ(look->GetMDIClientBackColor(), globalData.clrBarFace);

    ASSERT_TRUE(look->m_bToolTipParams);
    CKTToolTipParams params;
    EXPECT_TRUE(look->GetTooltipParams(params, UINT(-1)));
    EXPECT_EQ(params.fillColor, look->m_ToolTipParams.fillColor);
    EXPECT_EQ(params.borderColor, look->m_ToolTipParams.borderColor);
    // Without a TOOLTIP section the gradient look answers.
    look->m_bToolTipParams = FALSE;
    CKTToolTipParams mine, gradients;
    // Two separate records are filled so that the return value and the colours can both be
    // compared with the gradient look's.
    EXPECT_EQ(look->GetTooltipParams(mine, UINT(-1)), look->CKTVisualManager2003::GetTooltipParams(gradients, UINT(-1)));
    EXPECT_EQ(mine.fillColor, gradients.fillColor);
    EXPECT_EQ(mine.textColor, gradients.textColor);
    EXPECT_NE(mine.textColor, look->m_ToolTipParams.textColor) << "not the style's";
}

// The grid's colour record: only the leading members come from the style;
// the selection border falls back on the gradient look's colour while the
// style leaves it unset; locked cells are green in every style.
TEST_F(ListsTest, GridColours)
{
    CKTGridColorData record;
    // Two marker colours are planted before the call; finding them unchanged afterwards shows that
    // the look leaves these members to the caller.
    record.selectionLineColor = RGB(1, 2, 3);
    record.borderColor = RGB(4, 5, 6);
    EXPECT_TRUE(look->GetGridDefaultColors(record));
    EXPECT_EQ(record.evenColors, look->m_GridColors.evenColors);
    EXPECT_EQ(record.leftOffsetColors, look->m_GridColors.leftOffsetColors);
    EXPECT_EQ(record.selectionLineColor, RGB(1, 2, 3)) << "not a style member";
    EXPECT_EQ(record.borderColor, RGB(4, 5, 6));

    // The same function is asked with the border unset and then set, to catch a fallback that
    // ignores the style or one that always wins.
    look->m_GridColors.selColors.borderColor = CKTVisualManager2007::kNoColor;
    EXPECT_EQ(look->GetGridSelectionColor(nullptr), look->CKTVisualManager2003::GetGridSelectionColor(nullptr));
    look->m_GridColors.selColors.borderColor = RGB(7, 8, 9);
    EXPECT_EQ(look->GetGridSelectionColor(nullptr), RGB(7, 8, 9));

    for (int style : {CKTVisualManager2007::ColorStyleBlue, CKTVisualManager2007::ColorStyleAqua}) {
        // Replaces the fixture's black look, so the link colours after the loop are asked of the
        // Aqua style.
        look = Load(style);
        PixelCanvas canvas(40, 20, kBackground);
        look->FillGridLockedItem(nullptr, DcOf(canvas.dc()).get(), CRect(0, 0, 40, 20));
        EXPECT_EQ(canvas.rgb(0, 10), PixelOf(RGB(99, 195, 132))) << "the frame";
        // Column 38 is the last one inside the frame of a 40-pixel item, which puts it at the
        // light end of the fill.
        const uint32_t end = canvas.rgb(38, 10), light = PixelOf(RGB(223, 243, 229));
        // Takes the channels apart and allows each a difference of 6, since a gradient need not
        // reach its end colour exactly one pixel before the edge.
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(int((end >> shift) & 0xFF), int((light >> shift) & 0xFF), 6) << "the light end of the fill";
        }
    }
    EXPECT_EQ(look->GetGridLinkColor2(TRUE), globalData.clrHotLight);
    EXPECT_EQ(look->GetGridLinkColor2(FALSE), globalData.clrBtnText);
}

// Checks which of the style's roles feed the calendar, gauge and switch colours. No calendar
// window is passed, so the colours are those of the enabled state.
TEST_F(ListsTest, ColourSetsByRole)
{
    CKTCalendarColors calendar;
    look->GetCalendarColors(nullptr, calendar);
    EXPECT_EQ(calendar.clrCaption, look->m_clrCaptionBarGradientDark);
    EXPECT_EQ(calendar.clrCaptionText, look->m_clrCaptionBarText);
    EXPECT_EQ(calendar.clrSelected, look->m_clrHighlightGradientDark);
    EXPECT_EQ(calendar.clrSelectedText, look->m_clrOutlookPageTextHighlighted);

    CKTGaugeColorRecord gauge;
    look->GetGaugeColors(gauge);
    // The gauge reverses the usual roles: light bar colour for the text and the ribbon panel's
    // text colour for the background.
    EXPECT_EQ(gauge.m_clrText.ToColorRef(), globalData.clrBarLight);
    EXPECT_EQ(gauge.m_clrBackground.ToColorRef(), look->m_clrRibbonPanelText);

    CKTSwitchColors fixed;
    // A highlight style of 1 selects fixed colours that do not depend on the loaded style; the
    // untouched record further down gets the style's own.
    fixed.highlightStyle = 1;
    look->GetSwitchColors(fixed);
    EXPECT_EQ(fixed.outlineBrush.GetColor().ToColorRef(), RGB(151, 179, 203));
    EXPECT_EQ(fixed.backgroundBrush.GetColor().ToColorRef(), RGB(255, 255, 255));
    EXPECT_EQ(fixed.fillOnBrush.GetColor().ToColorRef(), RGB(66, 172, 255));
    CKTSwitchColors styled;
    look->GetSwitchColors(styled);
    // An "on" switch is filled with the combo button's normal gradient, and its thumb uses the
    // highlighted start, so it stands out from the fill.
    EXPECT_EQ(styled.fillOnBrush.GetColor().ToColorRef(), look->m_clrComboBtnGradientStartNormal);
    EXPECT_EQ(styled.fillOnBrush.GetGradientColor().ToColorRef(), look->m_clrComboBtnGradientFinishNormal);
    EXPECT_EQ(styled.labelOnBrush.GetColor().ToColorRef(), look->m_clrMenuTextHighlighted);
    EXPECT_EQ(styled.thumbFillBrush.GetColor().ToColorRef(), look->m_clrComboBtnGradientStartHighlighted);
}

// A disabled calendar window drawn in the look's style: grey captions and
// selection, its text in the bar shadow, its background the dialog's.
TEST_F(ListsTest, DisabledCalendarInTheLooksStyle)
{
    // The window must both follow the look's style and be disabled, as these grey colours belong
    // to that combination.
    CKTWnd calendar;
    calendar.SetVisualManagerStyle(TRUE);
    ASSERT_TRUE(calendar.CreateEx(0, "Static", "", WS_POPUP | WS_DISABLED, CRect(0, 0, 40, 40), nullptr, 0));
    CKTCalendarColors colors;
    look->GetCalendarColors(&calendar, colors);
    EXPECT_EQ(colors.clrCaptionText, globalData.clrGrayText);
    EXPECT_EQ(colors.clrSelectedText, globalData.clrGrayText);
    EXPECT_EQ(colors.clrText, globalData.clrBarShadow);
    EXPECT_EQ(colors.clrSecondaryText, look->m_clrToolBarTextDisabled);
    EXPECT_EQ(colors.clrSeparator, look->m_clrToolbarBottomLine);
    // The look hands out a brush here, while the record holds a colour, so the brush's colour is
    // what gets compared.
    EXPECT_EQ(colors.clrBackground, themetest::BrushColorOf(look->GetDialogBackgroundBrush(&calendar)));
    calendar.DestroyWindow();
}

namespace skinlists {

// A breadcrumb drawn in the look's style or not.
class StyledCrumb : public CKTBreadcrumb {
public:
    // Sets the inherited style flag from the constructor, which lets a test choose either kind
    // without creating a window.
    explicit StyledCrumb(BOOL lookStyle) { m_bVisualManagerStyle = lookStyle; }
};

}  // namespace skinlists

// The gauges' pointers in the combo-button gradient, tick marks and labels
// in the caption-bar text; the tiles in the header colours.
TEST_F(ListsTest, GaugeAndTileColourSets)
{
    // Computed with the same helper and factor the look is expected to use, so the check follows
    // whatever caption text colour the style has.
    const COLORREF tick = CKTDrawManager::LightenColor(look->m_clrCaptionBarText, 0.3, FALSE);
    CKTCircularGaugeColors circular;
    look->GetCircularGaugeColors(circular);
    EXPECT_EQ(circular.m_brTickMarkFill.GetColor().ToColorRef(), tick);
    // The outline has to match the lightened fill and not the unlightened caption text, which the
    // linear gauge's labels use below.
    EXPECT_EQ(circular.m_brTickMarkOutline.GetColor().ToColorRef(), tick) << "copied from the tick marks";
    EXPECT_EQ(circular.m_brPointerFill.GetColor().ToColorRef(), look->m_clrComboBtnGradientStartNormal);
    EXPECT_EQ(circular.m_brPointerFill.GetGradientColor().ToColorRef(), look->m_clrComboBtnGradientFinishNormal);
    EXPECT_EQ(circular.m_brPointerFill.GetGradientType(), 3);
    // The linear gauge is filled by a separate call, so the shared roles are checked again instead
    // of being taken from the circular one.
    CKTLinearGaugeColors linear;
    look->GetLinearGaugeColors(linear);
    EXPECT_EQ(linear.m_brTickMarkFill.GetColor().ToColorRef(), tick);
    EXPECT_EQ(linear.m_brText.GetColor().ToColorRef(), look->m_clrCaptionBarText);
    EXPECT_EQ(linear.m_brPointerFill.GetGradientColor().ToColorRef(), look->m_clrComboBtnGradientFinishNormal);

    CKTTilesColors tiles;
    look->GetTilesColors(tiles);
    EXPECT_EQ(tiles.m_brBackground.GetColor().ToColorRef(), globalData.clrBarLight);
    EXPECT_EQ(tiles.m_brTileFace.GetColor().ToColorRef(), look->m_clrHeaderNormalStart);
    EXPECT_EQ(tiles.m_brTileFace.GetGradientColor().ToColorRef(), look->m_clrHeaderNormalFinish);
    EXPECT_EQ(tiles.m_clrText.ToColorRef(), look->m_clrRibbonBtnTextNormal);
    EXPECT_EQ(tiles.m_clrBorder.ToColorRef(), look->m_clrHeaderNormalBorder);
    // Inner and outer focus colours are both the highlighted header border, so the focus frame
    // shows as a single colour.
    EXPECT_EQ(tiles.m_clrFocusInner.ToColorRef(), look->m_clrHeaderHighlightedBorder);
    EXPECT_EQ(tiles.m_clrFocusOuter.ToColorRef(), look->m_clrHeaderHighlightedBorder);
    EXPECT_EQ(tiles.m_brHighlight.GetColor().ToColorRef(), look->m_clrHeaderHighlightedStart);
    EXPECT_EQ(tiles.m_clrLink.ToColorRef(), globalData.clrBarText) << "the caption text";
}

// Checks the list text without a list window, and the navigation button's glyph variant over the
// state flags.
TEST_F(ListsTest, ListTextAndNavigationGlyphVariant)
{
    EXPECT_EQ(look->GetListTextColor(nullptr), globalData.clrBarText);
    const struct {
        BOOL highlighted, pressed, disabled;
        // Disabled comes first and gives 1 whatever else is set; otherwise highlighted gives 0,
        // pressed or not, and a button at rest gives 5.
        int variant;
    } cases[] = {{FALSE, FALSE, FALSE, 5}, {TRUE, FALSE, FALSE, 0}, {TRUE, TRUE, FALSE, 0}, {TRUE, TRUE, TRUE, 1},
                 {FALSE, FALSE, TRUE, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(look->GetExplorerNavButtonState(c.highlighted, c.pressed, c.disabled), c.variant)
            << c.highlighted << c.pressed << c.disabled;
    }
}

// The progress skin ends where the progress does and is as wide as the
// breadcrumb; a breadcrumb outside the look's style keeps the gradient look's.
TEST_F(ListsTest, BreadcrumbProgress)
{
    // The skin itself paints the expected picture, so an invalid one must stop the test here.
    ASSERT_TRUE(look->m_ctrlRibbonProgressNormal.IsValid());
    const CRect control(0, 0, 100, 20), progress(0, 0, 40, 20);
    StyledCrumb styled(TRUE), plain(FALSE);
    PixelCanvas drawn(100, 20, kBackground), skin(100, 20, kBackground);
    look->DrawBreadcrumbProgress(DcOf(drawn.dc()).get(), &styled, control, progress);
    // The skin keeps the control's width of 100 and is shifted to end at the progress's right
    // edge: 40 - 100 = -60. The canvas cuts off the part left of 0, and columns 40 to 99 stay
    // background.
    look->m_ctrlRibbonProgressNormal.Draw(DcOf(skin.dc()).get(), CRect(-60, 0, 40, 20), 0);
    EXPECT_TRUE(Same(drawn, skin, 100, 20));
    PixelCanvas empty(100, 20, kBackground);
    look->DrawBreadcrumbProgress(DcOf(empty.dc()).get(), &styled, control, CRect(0, 0, 0, 20));
    // Counting background pixels over the full 100 x 20 area shows that a progress of zero width
    // leaves nothing behind, not even an edge of the skin.
    EXPECT_EQ(empty.count(kBackground & 0xFFFFFF), 100 * 20) << "no progress, nothing drawn";
    PixelCanvas unstyled(100, 20, kBackground), gradient(100, 20, kBackground);
    look->DrawBreadcrumbProgress(DcOf(unstyled.dc()).get(), &plain, control, progress);
    // The qualified call draws the gradient look's version for the same breadcrumb, so the two
    // canvases differ only if the override did something of its own.
    look->CKTVisualManager2003::DrawBreadcrumbProgress(DcOf(gradient.dc()).get(), &plain, control, progress);
    EXPECT_TRUE(Same(unstyled, gradient, 100, 20));
}
