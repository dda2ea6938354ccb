// The skinned look's TASK, TABS and OUTLOOK sections read from short
// descriptions: the defaults before TASK and OUTLOOK, the tab text
// fallbacks after TABS, the flipped tab skin and the dot tabs' scaling.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Look2007TestSupport.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;

namespace look2007tabs {

using Check = std::function<void(CKTVisualManager2007&)>;

// Each possible source of a default has its own value, so a result shows where it came from: 10,
// 20, 30 is the bars' light gradient, 4 the normal and 5 the highlighted menu bar text, and 7 the
// caption bar text.
const char* const kTabsBars =
    "<BARS><DEFAULT><GradientLight>10, 20, 30</GradientLight></DEFAULT>"
    "<MENUBAR><TextNormal>4, 4, 4</TextNormal><TextHighlighted>5, 5, 5</TextHighlighted></MENUBAR>"
    "<CAPTIONBAR><TextNormal>7, 7, 7</TextNormal></CAPTIONBAR></BARS>";

// The corners read left, top, right, bottom. Top and bottom differ on purpose, since a flip would
// not show in equal values.
const char* const kTabSkin4 = "<RECT>0, 0, 4, 4</RECT><CORNERS>1, 1, 1, 2</CORNERS>";

class KTVisualManager2007TabsTest : public Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        UseModule(MarlevoResources_look2007test());
    }
    // Resets the look, puts the version block in front of the given sections and reads the whole.
    // A failed assertion ends only this helper, so the caller's checks still run.
    static void Read(CKTVisualManager2007& look, const std::string& sections)
    {
        look.ResetStyleData();
        const std::string text = "<VERSION><NUMBER>2007</NUMBER><ID_PREFIX>T3_</ID_PREFIX></VERSION>" + sections;
        // The text is a named local, so the pointer given to the manager stays valid until
        // ReadStyle has returned.
        CKTTagManager manager(text.c_str());
        ASSERT_TRUE(look.ReadStyle(manager));
    }
    // Gives kNoColor for a pen that was never created or cannot be queried, so a missing pen shows
    // up as a wrong colour. The handle is tested first, so GetObject is not called without one.
    static COLORREF PenColor(const CPen& pen)
    {
        LOGPEN log{};
        if (pen.GetSafeHandle() == nullptr || ::GetObject(pen.GetSafeHandle(), sizeof log, &log) == 0)
            return CKTVisualManager2007::kNoColor;
        return log.lopnColor;
    }
};

}  // namespace look2007tabs

using namespace look2007tabs;

TEST_F(KTVisualManager2007TabsTest, SectionsAndTheirDefaults)
{
    const std::string bars = kTabsBars;
    // Every case starts from the same bars and adds at most one section; what the section leaves
    // out must still show the default.
    const struct {
        const char* name;
        std::string sections;
        Check check;
    } cases[] = {
        {"no sections", bars,
         [](CKTVisualManager2007& l) {
             // Dark and light both fall back to the one light gradient of the bars, so an
             // undescribed task pane has a single colour.
             EXPECT_EQ(l.m_clrTaskPaneGradientDark, RGB(10, 20, 30));
             EXPECT_EQ(l.m_clrTaskPaneGradientLight, RGB(10, 20, 30));
             EXPECT_EQ(l.m_clrTab3DTextInactive, RGB(4, 4, 4)) << "the menu bar text";
             EXPECT_EQ(l.m_clrTab3DTextActive, RGB(5, 5, 5));
             // The highlighted 3-D text follows the inactive text (4), not the menu bar's
             // highlighted text (5).
             EXPECT_EQ(l.m_clrTab3DTextHighlighted, RGB(4, 4, 4));
             EXPECT_EQ(l.m_clrTabFlatTextInactive, RGB(5, 5, 5)) << "the highlighted menu bar text";
             EXPECT_EQ(l.m_clrTabFlatTextActive, RGB(5, 5, 5));
             EXPECT_EQ(l.m_clrTabFlatTextHighlighted, RGB(5, 5, 5));
             EXPECT_EQ(l.m_clrOutlookCaptionTextNormal, RGB(7, 7, 7));
             EXPECT_EQ(l.m_clrOutlookPageTextPressed, RGB(7, 7, 7));
             // Pens have no fallback: without a description there is no handle, and the drawing
             // has to cope with that.
             EXPECT_EQ(l.m_penTabFlatInner[0].GetSafeHandle(), nullptr);
         }},
        {"TASK groups",
         bars + "<TASK><GradientDark>1, 0, 0</GradientDark><GROUP><NORMAL><CAPTION><DarkNormal>2, 0, 0"
                "</DarkNormal><TextHighlighted>3, 0, 0</TextHighlighted></CAPTION></NORMAL><SPECIAL><CAPTION>"
                "<LightNormal>4, 0, 0</LightNormal><TextNormal>5, 0, 0</TextNormal></CAPTION></SPECIAL>"
                "<BORDER>6, 0, 0</BORDER></GROUP></TASK>",
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrTaskPaneGradientDark, RGB(1, 0, 0));
             // Only the dark end was given, so the light one keeps the default: the two are filled
             // in separately.
             EXPECT_EQ(l.m_clrTaskPaneGradientLight, RGB(10, 20, 30));
             EXPECT_EQ(l.m_clrTaskPaneGroupCaptionDark, RGB(2, 0, 0));
             EXPECT_EQ(l.m_clrTaskCaptionTextHighlighted, RGB(3, 0, 0));
             EXPECT_EQ(l.m_clrTaskPaneGroupCaptionSpecLight, RGB(4, 0, 0));
             EXPECT_EQ(l.m_clrTaskSpecialCaptionTextNormal, RGB(5, 0, 0));
             EXPECT_EQ(l.m_clrTaskPaneGroupBorder, RGB(6, 0, 0));
             // The border colour is kept twice, as a value and as a pen made from it, and both
             // must agree.
             EXPECT_EQ(PenColor(l.m_penTaskPaneGroupBorder), RGB(6, 0, 0));
         }},
        {"TABS texts and flat pens",
         bars + "<TABS><TextColorActive>1, 1, 0</TextColorActive><3D><TextInactive>2, 2, 0</TextInactive>"
                "<Face>3, 3, 0</Face></3D><FLAT><TextActive>4, 4, 0</TextActive>"
                "<BorderInnerNormal>5, 5, 0</BorderInnerNormal><BorderOuterActive>6, 6, 0</BorderOuterActive>"
                "</FLAT></TABS>",
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrTabTextActive, RGB(1, 1, 0));
             EXPECT_EQ(l.m_clrTab3DTextInactive, RGB(2, 2, 0));
             EXPECT_EQ(l.m_clrTab3DTextHighlighted, RGB(2, 2, 0)) << "follows the inactive text";
             EXPECT_EQ(l.m_clrTab3DFace, RGB(3, 3, 0));
             // Unlike the texts, the 3-D edge colours get no default from the bars; they stay
             // marked as not set.
             EXPECT_EQ(l.m_clrTab3DBlack, CKTVisualManager2007::kDefaultColor);
             EXPECT_EQ(l.m_clrTabFlatTextActive, RGB(4, 4, 0));
             // On flat tabs the highlighted text follows the active one, whereas on 3-D tabs it
             // follows the inactive one.
             EXPECT_EQ(l.m_clrTabFlatTextHighlighted, RGB(4, 4, 0));
             EXPECT_EQ(l.m_clrTabFlatTextInactive, RGB(5, 5, 5));
             EXPECT_EQ(PenColor(l.m_penTabFlatInner[0]), RGB(5, 5, 0));
             // Index 0 is the normal pen and index 1 the active one. Only the inner normal and
             // outer active pens were described, so the inner active pen must not exist.
             EXPECT_EQ(l.m_penTabFlatInner[1].GetSafeHandle(), nullptr);
             EXPECT_EQ(PenColor(l.m_penTabFlatOuter[1]), RGB(6, 6, 0));
         }},
        {"OUTLOOK", bars + "<OUTLOOK><CAPTION><TextNormal>1, 2, 3</TextNormal></CAPTION><PAGEBUTTON>"
                           "<TextHighlighted>4, 5, 6</TextHighlighted></PAGEBUTTON></OUTLOOK>",
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrOutlookCaptionTextNormal, RGB(1, 2, 3));
             EXPECT_EQ(l.m_clrOutlookPageTextHighlighted, RGB(4, 5, 6));
             EXPECT_EQ(l.m_clrOutlookPageTextNormal, RGB(7, 7, 7));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new look for each case keeps values read by one from standing in for another's
        // defaults.
        CKTVisualManager2007 look(TRUE);
        Read(look, c.sections);
        c.check(look);
    }
}

TEST_F(KTVisualManager2007TabsTest, BottomTabSkinIsFlipped)
{
    CKTVisualManager2007 look(TRUE);
    // The 3-D skin is described once, and the look derives the bottom renderer from the top one.
    // The flat skin gets corners but deliberately no image rectangle.
    Read(look, std::string("<TABS><3D><BUTTON>") + kTabSkin4 + "</BUTTON></3D><FLAT><BUTTON><CORNERS>1, 1, 1, 1"
                                                            "</CORNERS></BUTTON></FLAT></TABS>");
    const CKTControlRenderer& top = look.m_ctrlTab3D[0];
    const CKTControlRenderer& bottom = look.m_ctrlTab3D[1];
    ASSERT_TRUE(top.IsValid());
    ASSERT_TRUE(bottom.IsValid());
    EXPECT_EQ(top.GetParams().m_rectCorners, CRect(1, 1, 1, 2));
    EXPECT_EQ(bottom.GetParams().m_rectCorners, CRect(1, 2, 1, 1)) << "top and bottom swapped";
    // The red row at the top of the image is at the bottom of the twin.
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The old bitmap is selected back before the DC is deleted, because this one still belongs to
    // the renderer.
    HGDIOBJ old = ::SelectObject(dc, bottom.GetImages().GetImageWell());
    // The image is four pixels high, so its row 0 ends up as row 3. The check on row 0 rules out
    // an image that is red at both ends.
    EXPECT_EQ(::GetPixel(dc, 1, 3), RGB(255, 0, 0));
    EXPECT_NE(::GetPixel(dc, 1, 0), RGB(255, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // A skin without an image rectangle leaves both flat renderers empty.
    EXPECT_FALSE(look.m_ctrlTabFlat[0].IsValid());
    EXPECT_FALSE(look.m_ctrlTabFlat[1].IsValid());
}

TEST_F(KTVisualManager2007TabsTest, DotEllipseScaledRectangleNot)
{
    look2007test::ForBothDpiAwarenesses([&](bool perMonitor) {
        // The look is created and read inside the callback, so that the scaling happens under the
        // awareness being tested.
        CKTVisualManager2007 look(TRUE);
        Read(look, std::string("<TABS><DOT><ELLIPSE>") + kTabSkin4 + "</ELLIPSE><RECTANGLE>" + kTabSkin4 +
                       "</RECTANGLE></DOT></TABS>");
        // Without per-monitor awareness the 4 by 4 image grows by half to 6 by 6; with it the size
        // stays as described.
        EXPECT_EQ(look.m_ctrlTabDotEllipse.GetParams().m_rectImage.Size(), perMonitor ? CSize(4, 4) : CSize(6, 6));
        // Built from the same description, so the difference comes from the kind of dot and not
        // from the input.
        EXPECT_EQ(look.m_ctrlTabDotRectangle.GetParams().m_rectImage.Size(), CSize(4, 4));
    });
}
