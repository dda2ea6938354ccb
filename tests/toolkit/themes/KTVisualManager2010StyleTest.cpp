// The flat ribbon look's own readers, fed short descriptions written here
// with the test module's tiny skins: VERSION, and RIBBON key group by key
// group, the keys it leaves to the 2007 look, the combo button's border,
// the backstage and key-tip defaults, the context colours and the images
// rescaled for a process that leaves scaling to the toolkit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Look2010TestSupport.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2010.h"

using look2010test::Look2010Test;

namespace look2010style {

constexpr COLORREF kNone = CKTVisualManager2010::kNoColor;
using Look = CKTVisualManager2010;
using Check = std::function<bool(Look&)>;

// A skin of the test module's blue set, 8 x 8 (or size x size).
std::string Skin(const char* tag, int size = 8)
{
    // The side is spelled once and used for both the right and the bottom edge, so a skin is
    // always a square with its origin at 0, 0.
    const std::string side = std::to_string(size);
    // The tag is the key's last name: Skin("BACK") gives a BACK element with the rectangle 0, 0,
    // 8, 8 and corners of 1, and Skin("THUMB", 4) one of 0, 0, 4, 4. The outer names of the key's
    // path come from Wrap.
    return std::string("<") + tag + "><RECT>0, 0, " + side + ", " + side + "</RECT><CORNERS>1, 1, 1, 1</CORNERS></" +
           tag + ">";
}

// An image list is described by the size of one image instead of a rectangle and corners, so List
// and Skin are not interchangeable: a key read as a list gets its text from here.
std::string List(const char* tag, int size = 8)
{
    const std::string side = std::to_string(size);
    return std::string("<") + tag + "><SIZE>" + side + ", " + side + "</SIZE></" + tag + ">";
}

// Nests keys from the inside out: Wrap("PANEL", Wrap("BACK", Skin("FULL"))) is the key
// PANEL/BACK/FULL. The inner text goes in as it stands, so it may be several elements in a row, or
// empty for a key that is present but says nothing.
std::string Wrap(const char* tag, const std::string& inner)
{
    return std::string("<") + tag + ">" + inner + "</" + tag + ">";
}

// The looks here are locals that the tests fill by calling the section readers directly. The image
// prefix is a static of the 2007 look, so it belongs to no single look and keeps its value from
// one look to the next until it is set again.
class KTVisualManager2010StyleTest : public Look2010Test {
protected:
    // A look that is not current, reading the inside of a RIBBON section
    // with the blue set's images.
    static void ReadRibbon(Look& look, const std::string& inner)
    {
        // The reset comes before the reading, so a second reading on the same look starts from
        // empty members. A test that has to preset something the reset may clear makes the two
        // calls itself, with the preset between them.
        look.ResetStyleData();
        // A whole description gives the prefix through ID_PREFIX in its VERSION section. That
        // section is not read here, so the prefix is set by hand; image names are built from it,
        // as in U1_RB_CTX_R_CAT_TAB.
        CKTVisualManager2007::m_strImagePrefix = "U1_";
        // The reader gets the inside of the section, without the RIBBON element itself. A refused
        // section is reported here, and the calling test still runs its own checks.
        EXPECT_TRUE(look.ReadRibbonSection(inner.c_str()));
    }
};

}  // namespace look2010style
using namespace look2010style;

TEST_F(KTVisualManager2010StyleTest, VersionRules)
{
    // NUMBER decides first: unless it is 2010 the section is refused, and then neither TYPE nor
    // ID_PREFIX is taken over. In an accepted section TYPE 3 becomes 30, 25 stays 25, and a
    // missing TYPE leaves 30. White space around the number and the prefix is dropped, line breaks
    // and tabs included.
    const struct {
        const char* text;
        BOOL result;
        int type;
        const char* prefix;  // "OLD_" before
    } cases[] = {
        {"<NUMBER>2010</NUMBER><TYPE>3</TYPE>", TRUE, 30, "OLD_"},
        {"<NUMBER>2010</NUMBER><TYPE>25</TYPE>", TRUE, 25, "OLD_"},
        {"<NUMBER>2010</NUMBER>", TRUE, 30, "OLD_"},
        {"<NUMBER> 2010 </NUMBER><ID_PREFIX> \r\n\t2010_X_ \r\n</ID_PREFIX>", TRUE, 30, "2010_X_"},
        {"<NUMBER>2007</NUMBER><TYPE>3</TYPE><ID_PREFIX>X_</ID_PREFIX>", FALSE, 30, "OLD_"},
        {"<TYPE>3</TYPE>", FALSE, 30, "OLD_"},
        {"", FALSE, 30, "OLD_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Look look(TRUE);
        // The starting value that the rows without a TYPE, and the refused rows, expect to find
        // again.
        look.m_nStyleType = 30;
        // The prefix is static and has to be set for each row: the fourth row leaves 2010_X_
        // behind, and the 2007 row after it expects OLD_.
        CKTVisualManager2007::m_strImagePrefix = "OLD_";
        EXPECT_EQ(look.ReadVersionSection(c.text), c.result);
        EXPECT_EQ(look.m_nStyleType, c.type);
        EXPECT_STREQ(CKTVisualManager2007::m_strImagePrefix, c.prefix);
    }
}

// Each key group: its member filled when the key is there, empty (or -1)
// when the RIBBON section lacks it.
TEST_F(KTVisualManager2010StyleTest, KeyGroupsFillTheirMembers)
{
    // Each check runs on two looks, one that read the key and one that did not, so it has to tell
    // the two apart. The colours in the rows are ones that an unset member does not hold.
    const struct {
        const char* group;
        std::string inner;
        Check filled;
    } cases[] = {
        {"CATEGORY/BACK", Wrap("CATEGORY", Skin("BACK")), [](Look& l) { return l.m_ctrlRibbonCategoryBack.IsValid(); }},
        {"CATEGORY/TAB_FRAME", Wrap("CATEGORY", Skin("TAB_FRAME")),
         [](Look& l) { return l.m_ctrlRibbonTabFrame.IsValid(); }},
        {"PANEL/BACK/FULL", Wrap("PANEL", Wrap("BACK", Skin("FULL"))),
         [](Look& l) { return l.m_ctrlRibbonPanelBack.IsValid(); }},
        {"PANEL/CAPTION/LAUNCH_ICON", Wrap("PANEL", Wrap("CAPTION", List("LAUNCH_ICON", 4))),
         [](Look& l) { return l.m_RibbonBtnLaunchIcon.GetCount() > 0; }},
        {"PANEL/BUTTONS/BUTTON_GROUP_SEPARATOR", Wrap("PANEL", Wrap("BUTTONS", Skin("BUTTON_GROUP_SEPARATOR"))),
         [](Look& l) { return l.m_ctrlRibbonGroupSeparator.IsValid(); }},
        {"PANEL/BUTTONS/BUTTON_MINIMIZE_ICON", Wrap("PANEL", Wrap("BUTTONS", List("BUTTON_MINIMIZE_ICON"))),
         [](Look& l) { return l.m_RibbonMinimizeIcons.GetCount() > 0; }},
        {"PANEL/BUTTONS/BUTTON_DEFAULT_QAT and _ICON: both read",
         Wrap("PANEL", Wrap("BUTTONS", Skin("BUTTON_DEFAULT_QAT") + Skin("BUTTON_DEFAULT_QAT_ICON"))),
         [](Look& l) { return l.m_ctrlRibbonBtnDefaultQAT.IsValid() && l.m_ctrlRibbonBtnDefaultQATIcon.IsValid(); }},
        {"PANEL/EDIT colours", Wrap("PANEL", Wrap("EDIT", "<Normal>1, 2, 3</Normal><Selection>4, 5, 6</Selection>")),
         [](Look& l) { return l.m_clrRibbonEdit == RGB(1, 2, 3) && l.m_clrRibbonEditSelection == RGB(4, 5, 6); }},
        {"PANEL texts", Wrap("PANEL", "<TextNormal>7, 8, 9</TextNormal>"),
         [](Look& l) { return l.m_clrRibbonPanelText == RGB(7, 8, 9); }},
        {"MAIN_BUTTON", Skin("MAIN_BUTTON", 4), [](Look& l) { return l.m_ctrlRibbonBtnMain.IsValid(); }},
        {"MAIN/Bkgnd", Wrap("MAIN", "<Bkgnd>11, 12, 13</Bkgnd>"),
         [](Look& l) { return l.m_clrRibbonMainBkgnd == RGB(11, 12, 13); }},
        {"BACKSTAGE skins", Wrap("BACKSTAGE", Skin("PANEL_BACK") + Skin("BUTTON_NORMAL") + Skin("BUTTON_VIEW") +
                                                  Skin("BUTTON_PUSH")),
         [](Look& l) {
             // One reading fills the four skins, so a key that stopped the reading of its siblings
             // would show here.
             return l.m_ctrlBackstagePanelBack.IsValid() && l.m_ctrlBackstageButton.IsValid() &&
                    l.m_ctrlBackstageViewButton.IsValid() && l.m_ctrlBackstagePushButton.IsValid();
         }},
        {"BACKSTAGE icon lists", Wrap("BACKSTAGE", List("BUTTON_VIEW_ICON") + List("BUTTON_LIST_ICON") +
                                                       List("SEPARATOR_HORZ") + List("SEPARATOR_VERT")),
         [](Look& l) {
             // The two separators are image lists like the icons, so they are counted, not asked
             // whether they are valid.
             return l.m_BackstageViewIcons.GetCount() > 0 && l.m_BackstageListIcons.GetCount() > 0 &&
                    l.m_BackstageSepHorz.GetCount() > 0 && l.m_BackstageSepVert.GetCount() > 0;
         }},
        {"CAPTION/QA", Wrap("CAPTION", Skin("QA")), [](Look& l) { return l.m_ctrlRibbonCaptionQA.IsValid(); }},
        {"STATUS/SLIDER/THUMB", Wrap("STATUS", Wrap("SLIDER", Skin("THUMB", 4))),
         [](Look& l) { return l.m_ctrlRibbonSliderThumb.IsValid(); }},
        {"BORDERS/QAT", Wrap("BORDERS", Skin("QAT")), [](Look& l) { return l.m_ctrlRibbonBorderQAT.IsValid(); }},
        {"KEYTIP/BACK", Wrap("KEYTIP", Skin("BACK")), [](Look& l) { return l.m_ctrlRibbonKeyTip.IsValid(); }},
        {"HYPERLINK", Wrap("HYPERLINK", "<Inactive>1, 1, 2</Inactive><StatusbarActive>3, 3, 4</StatusbarActive>"),
         [](Look& l) {
             // The two colours come from different pairs, one for links in the ribbon and one for
             // links in the status bar, which shows that the keys are not mixed up.
             return l.m_clrRibbonHyperlinkInactive == RGB(1, 1, 2) && l.m_clrRibbonStatusbarHyperlinkActive == RGB(3, 3, 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        Look look(TRUE);
        ReadRibbon(look, c.inner);
        EXPECT_TRUE(c.filled(look));
        // A second look is used, so nothing read for the row can reach this check. Its section
        // holds an empty CATEGORY because the reader refuses empty text, and ReadRibbon expects
        // the reading to succeed.
        Look without(TRUE);
        ReadRibbon(without, "<CATEGORY></CATEGORY>");
        EXPECT_FALSE(c.filled(without)) << "absent: empty or -1";
    }
}

TEST_F(KTVisualManager2010StyleTest, TheTwoLooksOwnPanelKeysAreLeftAlone)
{
    Look look(TRUE);
    look.ResetStyleData();
    // Set between the reset and the reading, which is why ReadRibbon is not used here. The value
    // differs from the 1, 1, 1 in the description, so finding it unchanged proves that the key was
    // not taken over.
    look.m_clrRibbonBtnTextNormal = RGB(50, 50, 50);
    CKTVisualManager2007::m_strImagePrefix = "U1_";
    // The image of the two-part back exists in the module: it is the key that is skipped.
    const std::string panel = Wrap("PANEL", Wrap("BACK", Skin("TOP")) +
                                                Wrap("BUTTONS", "<TextNormal>1, 1, 1</TextNormal><TextHighlighted>2, "
                                                                "2, 2</TextHighlighted><TextDisabled>3, 3, 3</TextDisabled>"));
    // A skipped key is not an error: the section is still accepted.
    ASSERT_TRUE(look.ReadRibbonSection(panel.c_str()));
    EXPECT_FALSE(look.m_ctrlRibbonPanelBackTop.IsValid());
    EXPECT_FALSE(look.m_ctrlRibbonPanelBackBottom.IsValid());
    EXPECT_EQ(look.m_clrRibbonBtnTextNormal, RGB(50, 50, 50));
    // These two were not preset, so the test can state only which colour they must not have taken.
    EXPECT_NE(look.m_clrRibbonBtnTextHighlighted, RGB(2, 2, 2));
    EXPECT_NE(look.m_clrRibbonBtnTextDisabled, RGB(3, 3, 3));
    // Empty text is the case the reader refuses, unlike a section whose keys are all skipped.
    EXPECT_FALSE(look.ReadRibbonSection(""));
}

TEST_F(KTVisualManager2010StyleTest, ComboButtonBorderPressedStartsFromHighlighted)
{
    // A missing pressed colour takes the highlighted one: 1, 2, 3 alone gives 1, 2, 3 twice. A
    // given pressed colour wins, as 4, 5, 6 does in the second row.
    const struct {
        const char* name;
        std::string button;
        COLORREF highlighted, pressed;
    } cases[] = {
        {"highlighted only", "<BtnBorderHighlighted>1, 2, 3</BtnBorderHighlighted>", RGB(1, 2, 3), RGB(1, 2, 3)},
        {"both", "<BtnBorderHighlighted>1, 2, 3</BtnBorderHighlighted><BtnBorderPressed>4, 5, 6</BtnBorderPressed>",
         RGB(1, 2, 3), RGB(4, 5, 6)},
        // The skinned drop button does not end the reading here.
        {"with the button's skin", Skin("IMAGE") + "<BtnBorderHighlighted>7, 8, 9</BtnBorderHighlighted>",
         RGB(7, 8, 9), RGB(7, 8, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Look look(TRUE);
        ReadRibbon(look, Wrap("PANEL", Wrap("EDIT", Wrap("BUTTON", c.button))));
        EXPECT_EQ(look.m_clrRibbonComboBtnBorderHighlighted, c.highlighted);
        EXPECT_EQ(look.m_clrRibbonComboBtnBorderPressed, c.pressed);
    }
}

TEST_F(KTVisualManager2010StyleTest, BackstageTextDefaults)
{
    // Normal falls back to the toolbar's normal text, active to its highlighted text and disabled
    // to its disabled text. Highlighted first tries the backstage's own normal colour: in the
    // second row it becomes 10, 11, 12, while active stays at 2, 2, 2.
    const struct {
        const char* name;
        std::string backstage;
        COLORREF text, highlighted, active, disabled;
    } cases[] = {
        {"none: the toolbar's", "", RGB(1, 1, 1), RGB(2, 2, 2), RGB(2, 2, 2), RGB(3, 3, 3)},
        {"normal only: also the highlighted", Wrap("BACKSTAGE", "<TextNormal>10, 11, 12</TextNormal>"),
         RGB(10, 11, 12), RGB(10, 11, 12), RGB(2, 2, 2), RGB(3, 3, 3)},
        {"each its own",
         Wrap("BACKSTAGE", "<TextNormal>10, 11, 12</TextNormal><TextHighlighted>20, 21, 22</TextHighlighted>"
                           "<TextActive>30, 31, 32</TextActive><TextDisabled>40, 41, 42</TextDisabled>"),
         RGB(10, 11, 12), RGB(20, 21, 22), RGB(30, 31, 32), RGB(40, 41, 42)},
        {"highlighted only", Wrap("BACKSTAGE", "<TextHighlighted>20, 21, 22</TextHighlighted>"), RGB(1, 1, 1),
         RGB(20, 21, 22), RGB(2, 2, 2), RGB(3, 3, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Look look(TRUE);
        // The fallbacks are taken while the section is read, so the toolbar colours have to be in
        // place after the reset and before the reading.
        look.ResetStyleData();
        look.m_clrToolBarTextNormal = RGB(1, 1, 1);
        look.m_clrToolBarTextHighlighted = RGB(2, 2, 2);
        look.m_clrToolBarTextDisabled = RGB(3, 3, 3);
        // The empty MAIN keeps the text from being empty in the first row, which has no BACKSTAGE
        // at all. That row shows that the defaults are filled in even when the key is missing.
        ASSERT_TRUE(look.ReadRibbonSection(("<MAIN></MAIN>" + c.backstage).c_str()));
        EXPECT_EQ(look.m_clrBackstageText, c.text);
        EXPECT_EQ(look.m_clrBackstageTextHighlighted, c.highlighted);
        EXPECT_EQ(look.m_clrBackstageTextActive, c.active);
        EXPECT_EQ(look.m_clrBackstageTextDisabled, c.disabled);
    }
}

TEST_F(KTVisualManager2010StyleTest, KeyTipTextDefaults)
{
    const COLORREF window = globalData.clrWindow;
    // An even blend in whole numbers, rounded down: 20 against a window value of 255 gives (1000 +
    // 12750) / 100 = 137. The expected values must round the same way as the look does, or they
    // would differ by one.
    const auto half = [](int a, int b) { return (a * 50 + b * 50) / 100; };
    // A given normal colour comes first, then the tooltip parameters, then the system's tooltip
    // text. Without its own key the disabled colour is the normal one blended with the window,
    // except when the normal one came from the system: then it is the system's grey text.
    const struct {
        const char* name;
        BOOL tooltip;
        std::string keytip;
        COLORREF normal, disabled;
    } cases[] = {
        {"from the system", FALSE, "", ::GetSysColor(COLOR_INFOTEXT), globalData.clrGrayText},
        {"from the tooltip parameters", TRUE, "", RGB(20, 40, 60),
         RGB(half(20, GetRValue(window)), half(40, GetGValue(window)), half(60, GetBValue(window)))},
        {"given normal: disabled the blend", FALSE, "<TextNormal>100, 0, 200</TextNormal>", RGB(100, 0, 200),
         RGB(half(100, GetRValue(window)), half(0, GetGValue(window)), half(200, GetBValue(window)))},
        {"both given", TRUE, "<TextNormal>1, 2, 3</TextNormal><TextDisabled>4, 5, 6</TextDisabled>", RGB(1, 2, 3),
         RGB(4, 5, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Look look(TRUE);
        look.ResetStyleData();
        look.m_bToolTipParams = c.tooltip;
        // The text colour is set in each row, also where the flag is FALSE. The first row thereby
        // shows that the parameters count for nothing without the flag.
        look.m_ToolTipParams.textColor = RGB(20, 40, 60);
        ASSERT_TRUE(look.ReadRibbonSection(Wrap("KEYTIP", c.keytip).c_str()));
        EXPECT_EQ(look.m_clrRibbonKeyTipTextNormal, c.normal);
        EXPECT_EQ(look.m_clrRibbonKeyTipTextDisabled, c.disabled);
    }
}

// The eight colour prefixes fill the 2007 record (tab) and this look's
// (separator) of each colour; the panel image is missing everywhere.
TEST_F(KTVisualManager2010StyleTest, ContextColoursFillBothRecords)
{
    Look look(TRUE);
    // Set before ReadRibbon, so it has to outlast the reset in there. The reading then copies it
    // into the text of the eight records, as CONTEXT gives no text colour here.
    look.m_clrRibbonCategoryTextNormal = RGB(9, 9, 9);
    // The description names no colour: the reader applies this one CATEGORY to the eight prefixes
    // in turn.
    ReadRibbon(look, Wrap("CONTEXT", Wrap("CATEGORY", Wrap("TAB", Skin("BUTTON") + Skin("GLOW")) + Skin("SEPARATOR") +
                                                          Skin("PANEL"))));
    // Colours count from 1 and the letters from 0, so colour 1 is R and colour 8 is N.
    const char letters[] = "ROYGBIVN";
    for (int color = 1; color <= 8; ++color) {
        const std::string prefix = std::string("U1_RB_CTX_") + letters[color - 1] + "_";
        SCOPED_TRACE(prefix);
        CKTVisualManager2007::ContextCategoryStyle& record = look.m_ctrlRibbonContextCategory[color - 1];
        // The name is compared as well as the validity, since a skin loaded from another colour's
        // image would be valid too.
        EXPECT_STREQ(record.m_ctrlTab.GetParams().GetResourceName(), (prefix + "CAT_TAB").c_str());
        EXPECT_TRUE(record.m_ctrlTab.IsValid());
        EXPECT_EQ(record.m_clrText, RGB(9, 9, 9)) << "from the category tab's text";
        CKTVisualManager2010::CContextCategoryStyle2010& own = look.GetContextCategoryStyle2010(color);
        // The addresses are compared: the look hands out its own record, not a copy, so what a
        // caller changes there stays in the look.
        EXPECT_EQ(&own, &look.m_ContextStyles2010[color - 1]);
        EXPECT_STREQ(own.m_ctrlSeparator.GetParams().GetResourceName(), (prefix + "CAT_SEPARATOR").c_str());
        EXPECT_TRUE(own.m_ctrlSeparator.IsValid());
        // A missing image leaves its skin empty and does not end the reading; ReadRibbon has
        // already checked that the section was accepted.
        EXPECT_FALSE(own.m_ctrlPanelBack.IsValid()) << "its image does not exist";
        EXPECT_FALSE(own.m_ctrlTabGlow.IsValid()) << "its image does not exist";
    }
    // 0 and 9 lie just outside the colours 1 to 8. Both are led to index 7, so no number tested
    // here reaches outside the array.
    EXPECT_EQ(&look.GetContextCategoryStyle2010(0), &look.m_ContextStyles2010[7]) << "no colour: the eighth";
    EXPECT_EQ(&look.GetContextCategoryStyle2010(9), &look.m_ContextStyles2010[7]);
}

TEST_F(KTVisualManager2010StyleTest, ApplicationButtonIsNotScaledByTheWindow)
{
    Look look(TRUE);
    ReadRibbon(look, Skin("MAIN_BUTTON", 4));
    ASSERT_TRUE(look.m_ctrlRibbonBtnMain.IsValid());
    // The flag is off on the images themselves, so drawing does not enlarge them either; the 144
    // DPI test checks that the rectangle keeps its size as well.
    EXPECT_FALSE(look.m_ctrlRibbonBtnMain.GetImages().IsAutoScale());
}

// At 144 DPI the launcher glyphs, the check and radio skins and the slider
// thumbs are rescaled once when the process leaves scaling to the toolkit;
// the application button never is.
TEST_F(KTVisualManager2010StyleTest, ImagesRescaledOnceUnlessPerMonitorAware)
{
    // 144 DPI is one and a half times 96, so images of 4 x 4 become 6 x 6 when the toolkit scales.
    // A process that is per-monitor aware keeps them at 4 x 4.
    const struct {
        const char* name;
        bool perMonitor;
        int side;
    } cases[] = {{"system aware", false, 6}, {"per-monitor aware", true, 4}};
    const std::string ribbon =
        Wrap("PANEL", Wrap("CAPTION", List("LAUNCH_ICON", 4)) +
                          Wrap("BUTTONS", Skin("BUTTON_CHECK", 4) + Skin("BUTTON_RADIO", 4))) +
        Skin("MAIN_BUTTON", 4) + Wrap("STATUS", Wrap("SLIDER", Skin("THUMB", 4) + Skin("THUMB_H", 4)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        marlevo::testkit::HeadlessDesktop desktop(320, 240, 144);
        if (c.perMonitor) ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        // The global data is rebuilt once the desktop and the awareness are in place and before
        // the look is made, so that the look works with this row's values and not with the
        // previous ones.
        KTRebuildGlobalDataForTest();
        Look look(TRUE);
        // The second reading on the same look catches a scale applied twice: 4 would become 6 and
        // then 9.
        for (int read = 0; read < 2; ++read) {
            ReadRibbon(look, ribbon);
            EXPECT_EQ(look.m_RibbonBtnLaunchIcon.GetImageSize(), CSize(c.side, c.side));
            for (CKTControlRenderer* skin : {&look.m_ctrlRibbonBtnCheck, &look.m_ctrlRibbonBtnRadio,
                                             &look.m_ctrlRibbonSliderThumb, &look.m_ctrlRibbonSliderThumbA[0]})
                EXPECT_EQ(skin->GetParams().m_rectImage.Size(), CSize(c.side, c.side));
            // The same 4 x 4 in both rows, also where the skins around it have grown to 6 x 6.
            EXPECT_EQ(look.m_ctrlRibbonBtnMain.GetParams().m_rectImage.Size(), CSize(4, 4));
        }
        // The awareness belongs to the process, so it is put back before the next row or the next
        // test.
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    }
    // The desktop of the last row is gone by now; without this rebuild the following tests would
    // start with values taken at 144 DPI.
    KTRebuildGlobalDataForTest();
}
