// The 2012 studio look's headers, list boxes, edit lists, customisation
// list items, shell list, tree and item colours and the property list's
// colours: answers as tables per style and accent, fills by pixel probes.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/controls/KTHeaderCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_lists_test {

using marlevo::testkit::PixelCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

// Checks what CKTVisualManagerVS2012 answers and paints for lists, headers, trees and property
// lists. A test that needs a style or accent passes it to Choose and then builds the look, so the
// look's brushes and colours belong to that choice. Expected values come from the look's own
// members, globalData or fixed colours, and are compared with returned colours or with a pixel
// read after the draw call. Where the look hands over to an older one, the expected value is a
// class-qualified call on the same object. The flags set directly on CKTWnd and globalData are
// shared by the process and are put back after use.
constexpr uint32_t kPaper = themetest::kStudioPaper;
constexpr COLORREF kPaperColor = themetest::kStudioPaperColor;
constexpr COLORREF kDarkAccent = themetest::kStudio2012Accent;
// Paired with kDarkAccent so that both branches of the text choice run: text on the dark accent is
// expected to be white, text on this one near black.
constexpr COLORREF kLightAccent = RGB(255, 240, 200);
// As a COLORREF this is 0xFFFFFFFF. RGB() leaves the top byte zero, so no real colour can be
// mistaken for it.
constexpr COLORREF kNone = COLORREF(-1);
// Row 17 lies about midway between top 5 and bottom 30, so a probe at (kItem.left, 17) reads the
// left edge well away from the corners. The right and bottom edges are exclusive: the last pixel
// inside is (69, 29).
const CRect kItem(10, 5, 70, 30);

class KTVisualManagerVS2012ListsTest : public themetest::Studio2012LookTest {
protected:
    // A header made with the look-style flag on or off.
    static std::unique_ptr<CKTHeaderCtrl> MakeHeader(BOOL styled)
    {
        // The default is changed only around the constructor and restored before the header is
        // returned. The header must therefore take the flag up while it is being built, and
        // windows made later are not affected.
        const BOOL saved = CKTWnd::s_defaultVisualManagerMode;
        CKTWnd::s_defaultVisualManagerMode = styled;
        auto header = std::make_unique<CKTHeaderCtrl>();
        CKTWnd::s_defaultVisualManagerMode = saved;
        return header;
    }
};

}  // namespace

// A header with its look-style flag, or none, is drawn in the look; one
// without keeps the base look.
TEST_F(KTVisualManagerVS2012ListsTest, HeaderItemsByFlagAndState)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    auto styled = MakeHeader(TRUE), plain = MakeHeader(FALSE);
    // Both entries are cast to CWnd* because a braced list in a range-for needs one element type;
    // a CKTHeaderCtrl* beside a bare nullptr would not compile.
    for (CWnd* header : {static_cast<CWnd*>(styled.get()), static_cast<CWnd*>(nullptr)}) {
        SCOPED_TRACE(header == nullptr ? "no header" : "styled header");
        struct Case {
            BOOL pressed, hot;
            COLORREF fill, text;
        };
        // Pressed wins over hot: the first two rows differ only in the hot flag and expect the
        // same fill and text. Hot counts only when the item is not pressed, and then it changes
        // the fill but not the text colour.
        const Case cases[] = {{TRUE, FALSE, BrushColorOf(look.m_brHighlightPressed), look.m_clrHighlightText},
                              {TRUE, TRUE, BrushColorOf(look.m_brHighlightPressed), look.m_clrHighlightText},
                              {FALSE, TRUE, BrushColorOf(look.m_brHighlight), globalData.clrBarText},
                              {FALSE, FALSE, BrushColorOf(look.m_brDialogBkgnd), globalData.clrBarText}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.pressed << c.hot);
            CRect rect = kItem;
            EXPECT_EQ(Painted([&](CDC* dc) { look.DrawHeaderItem(header, dc, rect, c.pressed, c.hot, FALSE); }), c.fill);
            EXPECT_EQ(Painted([&](CDC* dc) { look.DrawHeaderItem(header, dc, rect, c.pressed, c.hot, FALSE); },
                              kItem.left, 17),
                      globalData.clrBarShadow)
                << "the frame";
            EXPECT_EQ(look.GetHeaderItemTextColor(header, c.pressed, c.hot), c.text);
        }
    }
    CRect rect = kItem;
    // The qualified call bypasses virtual dispatch and runs the older drawing on the same object,
    // so the test needs no copy of the base look's colours. Drawing is compared with the 2003
    // look, the text colour below with the 2010 look.
    EXPECT_EQ(Painted([&](CDC* dc) { look.DrawHeaderItem(plain.get(), dc, rect, TRUE, FALSE, FALSE); }),
              Painted([&](CDC* dc) { look.CKTVisualManager2003::DrawHeaderItem(plain.get(), dc, rect, TRUE, FALSE, FALSE); }));
    EXPECT_EQ(look.GetHeaderItemTextColor(plain.get(), TRUE, FALSE),
              look.CKTVisualManagerVS2010::GetHeaderItemTextColor(plain.get(), TRUE, FALSE));
}

// Sort arrows: glyph 24 ascending, 13 descending, black, centred.
TEST_F(KTVisualManagerVS2012ListsTest, HeaderSortArrows)
{
    Look look(TRUE);
    const CRect arrow(0, 0, 20, 20);
    for (BOOL descending : {FALSE, TRUE}) {
        PixelCanvas drawn(20, 20, kPaper), expected(20, 20, kPaper);
        {
            DcOf dc(drawn.dc());
            look.DrawHeaderSortArrow(nullptr, dc.get(), arrow, descending);
            DcOf ref(expected.dc());
            CMenuGlyphs::DrawCentered(ref.get(), descending ? 13 : 24, arrow, CMenuGlyphs::kBlack);
        }
        // Two blank canvases would also match pixel for pixel, so at least one pixel must differ
        // from the paper to show that an arrow was drawn.
        int inked = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                EXPECT_EQ(drawn.rgb(x, y), expected.rgb(x, y));
                inked += ColorAt(drawn, x, y) != kPaperColor;
            }
        EXPECT_GT(inked, 0);
    }
}

// List-box items: a disabled item lit or selected is the bar face framed in
// the highlight, a disabled item neither draws nothing; every answer but a
// selected item's is -1. Blue keeps the XP look.
TEST_F(KTVisualManagerVS2012ListsTest, ListBoxItems)
{
    for (COLORREF accent : {kDarkAccent, kLightAccent}) {
        SCOPED_TRACE(testing::Message() << std::hex << accent);
        Choose(Look::VS2012_Light, accent);
        Look look(TRUE);
        struct Case {
            const char* name;
            BOOL enabled, hot, selected;
            COLORREF fill, frame, text;
        };
        // Fill and frame differ only in the first two rows; an enabled item that is selected or
        // lit has its edge in the same colour as its middle. kPaperColor in both columns means the
        // canvas was left untouched. The accent changes the expected text of the selected row
        // only.
        const Case cases[] = {
            {"disabled, lit", FALSE, TRUE, FALSE, globalData.clrBarFace, look.m_clrHighlight, kNone},
            {"disabled, selected", FALSE, FALSE, TRUE, globalData.clrBarFace, look.m_clrHighlight, kNone},
            {"disabled, neither", FALSE, FALSE, FALSE, kPaperColor, kPaperColor, kNone},
            {"selected", TRUE, FALSE, TRUE, BrushColorOf(look.m_brAccent), BrushColorOf(look.m_brAccent),
             accent == kDarkAccent ? RGB(255, 255, 255) : RGB(10, 10, 10)},
            {"lit", TRUE, TRUE, FALSE, BrushColorOf(look.m_brHighlight), BrushColorOf(look.m_brHighlight), kNone},
            {"plain", TRUE, FALSE, FALSE, kPaperColor, kPaperColor, kNone},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            COLORREF text = 0;
            // The lambda stores the returned text colour as a side effect, so text may be checked
            // only after this statement has run the drawing.
            EXPECT_EQ(Painted([&](CDC* dc) { text = look.DrawListBoxItem(dc, nullptr, kItem, c.enabled, c.hot, c.selected); }),
                      c.fill);
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(Painted([&](CDC* dc) { look.DrawListBoxItem(dc, nullptr, kItem, c.enabled, c.hot, c.selected); },
                              kItem.left, 17),
                      c.frame);
        }
    }
    Choose(Look::VS2012_Blue);
    Look blue(TRUE);
    // An enabled, selected item is used because the other two styles fill it with the accent; a
    // match with the XP drawing shows that Blue does not take that path.
    EXPECT_EQ(Painted([&](CDC* dc) { blue.DrawListBoxItem(dc, nullptr, kItem, TRUE, FALSE, TRUE); }),
              Painted([&](CDC* dc) { blue.CKTVisualManagerXP::DrawListBoxItem(dc, nullptr, kItem, TRUE, FALSE, TRUE); }));
}

// Backgrounds of list boxes and edit lists, the list brush and sort colour.
TEST_F(KTVisualManagerVS2012ListsTest, ListBackgrounds)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        const COLORREF control = BrushColorOf(look.m_brControlBkgnd);
        COLORREF text = 0;
        EXPECT_EQ(Painted([&](CDC* dc) { text = look.FillListBoxBackground(dc, nullptr, kItem); }), control);
        EXPECT_EQ(text, globalData.clrBarText);
        EXPECT_EQ(BrushColorOf(look.GetListBackgroundBrush(nullptr)), control);
        if (style == Look::VS2012_Dark) EXPECT_EQ(look.GetListSortColor(nullptr), globalData.clrBarLight);
        else EXPECT_EQ(look.GetListSortColor(nullptr), look.CKTVisualManagerVS2010::GetListSortColor(nullptr));
        // Blue shares the list-box checks above but not the edit-list ones: its edit list must
        // match the 2010 drawing, and the text and frame checks below hold for Light and Dark
        // only.
        if (style == Look::VS2012_Blue) {
            EXPECT_EQ(Painted([&](CDC* dc) { look.FillEditListBackground(dc, nullptr, kItem); }),
                      Painted([&](CDC* dc) { look.CKTVisualManagerVS2010::FillEditListBackground(dc, nullptr, kItem); }));
            continue;
        }
        EXPECT_EQ(Painted([&](CDC* dc) { text = look.FillEditListBackground(dc, nullptr, kItem); }), control);
        EXPECT_EQ(text, globalData.clrBarText);
        // The same call is probed on the left edge, where the dark separator colour is expected
        // instead of the control background found by the fill check.
        EXPECT_EQ(Painted([&](CDC* dc) { look.FillEditListBackground(dc, nullptr, kItem); }, kItem.left, 17),
                  look.m_clrSeparatorDark);
    }
}

// Shell items (not focused), tree items and plain items per style and accent;
// Blue takes the older looks' answers.
TEST_F(KTVisualManagerVS2012ListsTest, ShellTreeAndItemColours)
{
    struct Case {
        Look::VS2012Style style;
        COLORREF accent;
    };
    // Light and Dark run with both accents because their expected text depends on the accent. Blue
    // needs one, since its answers are only compared with those of the older looks.
    for (const Case& c : {Case{Look::VS2012_Light, kDarkAccent}, Case{Look::VS2012_Light, kLightAccent},
                          Case{Look::VS2012_Dark, kDarkAccent}, Case{Look::VS2012_Dark, kLightAccent},
                          Case{Look::VS2012_Blue, kDarkAccent}}) {
        SCOPED_TRACE(testing::Message() << c.style << " " << std::hex << c.accent);
        Choose(c.style, c.accent);
        Look look(TRUE);
        if (c.style == Look::VS2012_Blue) {
            using B = CKTVisualManagerVS2010;
            EXPECT_EQ(look.GetShellItemTextColor(nullptr), look.B::GetShellItemTextColor(nullptr));
            EXPECT_EQ(look.GetShellItemBackColor(nullptr), look.B::GetShellItemBackColor(nullptr));
            EXPECT_EQ(look.GetTreeItemBackgroundColor(nullptr, TRUE, TRUE), look.B::GetTreeItemBackgroundColor(nullptr, TRUE, TRUE));
            EXPECT_EQ(look.GetTreeItemTextColor(nullptr, TRUE, TRUE), look.B::GetTreeItemTextColor(nullptr, TRUE, TRUE));
            // This one is compared with the XP look, while the four answers above are compared
            // with the 2010 look.
            EXPECT_EQ(look.GetItemTextColor(nullptr, TRUE), look.CKTVisualManagerXP::GetItemTextColor(nullptr, TRUE));
            continue;
        }
        const bool dark = c.style == Look::VS2012_Dark;
        // One colour serves two places: the text of a shell item whose list is not focused, and
        // the background of a tree item with the first flag set and the second clear. A null list
        // counts as not focused.
        const COLORREF unfocused = dark ? globalData.clrBarLight : globalData.clrBarShadow;
        EXPECT_EQ(look.GetShellItemTextColor(nullptr), unfocused);
        EXPECT_EQ(look.GetShellItemBackColor(nullptr), globalData.clrBarText);
        EXPECT_EQ(look.GetTreeItemBackgroundColor(nullptr, FALSE, FALSE), look.m_clrControlBkgnd);
        EXPECT_EQ(look.GetTreeItemBackgroundColor(nullptr, TRUE, TRUE), look.m_clrAccent);
        EXPECT_EQ(look.GetTreeItemBackgroundColor(nullptr, TRUE, FALSE), unfocused);
        const COLORREF onAccent = c.accent == kDarkAccent ? RGB(255, 255, 255) : RGB(10, 10, 10);
        EXPECT_EQ(look.GetTreeItemTextColor(nullptr, TRUE, TRUE), onAccent);
        EXPECT_EQ(look.GetTreeItemTextColor(nullptr, TRUE, FALSE), globalData.clrBarText);
        EXPECT_EQ(look.GetItemBackgroundColor(nullptr, TRUE), look.m_clrAccentHilight);
        EXPECT_EQ(look.GetItemBackgroundColor(nullptr, FALSE), look.m_clrControlBkgnd);
        const COLORREF a = look.m_clrAccentHilight;
        // The comparison is strict and needs all three channels: RGB(129, 129, 129) counts as
        // above and gives text RGB(30, 30, 30), while RGB(255, 255, 128) does not and gives
        // RGB(241, 241, 241).
        const bool allAbove = GetRValue(a) > 128 && GetGValue(a) > 128 && GetBValue(a) > 128;
        // Guards the test data: if both accents fell on the same side of the threshold, one of the
        // two text colours below would go unchecked.
        EXPECT_EQ(allAbove, c.accent == kLightAccent) << "the accents chosen for the test";
        EXPECT_EQ(look.GetItemTextColor(nullptr, TRUE), allAbove ? RGB(30, 30, 30) : RGB(241, 241, 241));
        EXPECT_EQ(look.GetItemTextColor(nullptr, FALSE), globalData.clrBarText);
    }
}

// The focused shell list: the accent behind white or black by the accent.
TEST_F(KTVisualManagerVS2012ListsTest, FocusedShellItem)
{
    // A real window is needed because the answer depends on which window has the focus; a plain
    // Static popup is enough, as the look is handed just a CWnd pointer.
    CWnd list;
    ASSERT_TRUE(list.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    list.SetFocus();
    for (COLORREF accent : {kDarkAccent, kLightAccent}) {
        Choose(Look::VS2012_Dark, accent);
        Look look(TRUE);
        EXPECT_EQ(look.GetShellItemTextColor(&list), accent);
        // The text answer is the accent itself and the back answer is the contrasting colour. For
        // the light accent that is pure black, not the RGB(10, 10, 10) expected for tree text on
        // the accent.
        EXPECT_EQ(look.GetShellItemBackColor(&list), accent == kDarkAccent ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
    list.DestroyWindow();
}

// Customisation list items start at x = 0 whatever the rectangle's left.
TEST_F(KTVisualManagerVS2012ListsTest, CustomizeListItemsFromLeftEdge)
{
    // The flag is restored at the end of the test. Keep to EXPECT checks in between: a failing
    // ASSERT would return early and leave the changed value for later tests.
    const BOOL themed = globalData.bDialogsThemed;
    globalData.bDialogsThemed = FALSE;
    {
        Look look(TRUE);
        // Both calls get a null DC, so only the returned text colours are compared here.
        EXPECT_EQ(look.FillCustomizeListItem(nullptr, kItem, TRUE),
                  look.CKTVisualManagerVS2008::FillCustomizeListItem(nullptr, kItem, TRUE))
            << "dialogs not themed: the 2008 look";
    }
    globalData.bDialogsThemed = TRUE;
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        struct Case {
            BOOL selected;
            COLORREF fill, frame, text;
        };
        // The rows are built per style because a selected item differs: Blue has a
        // pressed-highlight fill, its own border colour and bar text, while Light and Dark use the
        // accent fill with one colour for both frame and text.
        std::vector<Case> cases = {{FALSE, BrushColorOf(look.m_brControlBkgnd), BrushColorOf(look.m_brControlBkgnd),
                                    globalData.clrBarText}};
        if (style == Look::VS2012_Blue)
            cases.push_back({TRUE, BrushColorOf(look.m_brHighlightPressed), look.m_clrHighlightBorder, globalData.clrBarText});
        else
            cases.push_back({TRUE, BrushColorOf(look.m_brAccent), look.TextOnAccent(), look.TextOnAccent()});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.selected);
            COLORREF text = 0;
            PixelCanvas canvas(80, 40, kPaper);
            {
                DcOf dc(canvas.dc());
                text = look.FillCustomizeListItem(dc.get(), kItem, c.selected);
            }
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(ColorAt(canvas, 0, 17), c.frame) << "the left edge at x = 0";
            // x = 5 lies left of kItem.left, which is 10, so this pixel has the fill only if
            // painting ignored the rectangle's left. The top still counts: the pixel at y = 4,
            // just above it, must stay paper.
            EXPECT_EQ(ColorAt(canvas, 5, 17), c.fill);
            EXPECT_EQ(ColorAt(canvas, 40, 17), c.fill);
            EXPECT_EQ(ColorAt(canvas, 40, kItem.top - 1), kPaperColor);
        }
    }
    globalData.bDialogsThemed = themed;
}

// The property list's colours per style; high contrast keeps the base.
TEST_F(KTVisualManagerVS2012ListsTest, PropertyListColours)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        const bool dark = style == Look::VS2012_Dark;
        // Handles are compared, not colours, so the answer must be the look's own brush; another
        // brush of the same colour would fail.
        EXPECT_EQ(look.GetPropertyListBackBrush(nullptr), dark ? look.m_brControlBkgnd.GetSafeHandle() : look.m_brWhite.GetSafeHandle());
        EXPECT_EQ(look.GetPropertyListTextColor(nullptr), dark ? RGB(200, 200, 200) : globalData.clrBarText);
        EXPECT_EQ(look.GetPropertyListGroupLineColor(nullptr), globalData.clrBarDkShadow);
    }
    // Switched on after the style loop so that the checks above run without it, and before a new
    // look is built. The group line is then a fixed grey instead of the bar's dark shadow.
    themetest::UseHighContrast();
    Look look(TRUE);
    EXPECT_EQ(look.GetPropertyListTextColor(nullptr), look.CKTVisualManagerVS2010::GetPropertyListTextColor(nullptr));
    EXPECT_EQ(look.GetPropertyListGroupLineColor(nullptr), RGB(128, 128, 128));
}

}  // namespace kt_visual_manager_vs2012_lists_test
