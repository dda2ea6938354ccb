// The flat ribbon look's fixed ribbon answers, in each colour style with
// the application's description loaded and with none, against the 2007
// look's answers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Look2010TestSupport.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManager2010.h"

using look2010test::Look2010Test;
using look2010test::MakeCurrent2010;

namespace look2010metrics {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class KTVisualManager2010RibbonMetricsTest : public Look2010Test {};

// The sign is dropped because lfHeight is negative when it states a character height and positive
// for a cell height, so -12 and 12 both give 12. A null font or a failed GetLogFont gives 0, which
// the checks on the results reject.
LONG FontHeight(CFont* font)
{
    LOGFONT lf{};
    if (font == nullptr || font->GetLogFont(&lf) == 0) return 0;
    return std::abs(lf.lfHeight);
}

}  // namespace look2010metrics
using namespace look2010metrics;

TEST_F(KTVisualManager2010RibbonMetricsTest, FixedAnswersHoldInEveryStyleAndWithoutOne)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
    CKTVisualManager* older = CKTVisualManager::Current();
    ASSERT_NE(older, nullptr);
    const int olderOffset = older->GetRibbonQATCaptionOffset();
    // Keeps the later checks for 13 meaningful: if the 2007 look also answered 13, they would pass
    // even with the override gone.
    ASSERT_NE(olderOffset, 13);

    const LONG regular = FontHeight(&globalUtils.GetRegularFont(nullptr));
    ASSERT_GT(regular, 0);

    // The module decides whether a style loads, while dark follows the style alone: black is dark
    // with or without a description.
    const struct {
        const char* name;
        HINSTANCE module;
        CKTVisualManager2010::Office2010Style style;
        BOOL loaded;
        BOOL dark;
    } cases[] = {
        {"blue", MarlevoResources_look2010app(), CKTVisualManager2010::Office2010_Blue, TRUE, FALSE},
        {"silver", MarlevoResources_look2010app(), CKTVisualManager2010::Office2010_Silver, TRUE, FALSE},
        {"black", MarlevoResources_look2010app(), CKTVisualManager2010::Office2010_Black, TRUE, TRUE},
        {"blue without a description", MarlevoResources_look2007test(), CKTVisualManager2010::Office2010_Blue, FALSE,
         FALSE},
        {"black without a description", MarlevoResources_look2007test(), CKTVisualManager2010::Office2010_Black,
         FALSE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the look is made, as the same blue style loads under one module and not
        // under the other.
        UseModule(c.module);
        CKTVisualManager2010* look = MakeCurrent2010(c.style, RUNTIME_CLASS(CKTVisualManager2010));
        ASSERT_NE(look, nullptr);
        ASSERT_EQ(look->IsStyleInUse(), c.loaded);

        EXPECT_TRUE(look->IsRibbonScenicLook());
        EXPECT_EQ(look->GetRibbonQATCaptionOffset(), 13);
        // Reached through the base too, where the 2007 look answers otherwise.
        EXPECT_EQ(static_cast<CKTVisualManager*>(look)->GetRibbonQATCaptionOffset(), 13);
        EXPECT_EQ(look->GetRibbonQATCaptionOverlap(), 0);
        EXPECT_TRUE(look->IsRibbonMainButtonInTabRow());
        EXPECT_EQ(look->IsRibbonDarkStyle(), c.dark);
        EXPECT_EQ(look->GetRibbonButtonsGroupSeparatorWidth(), 3);
        EXPECT_TRUE(look->HasRibbonButtonsGroupSeparators());
        EXPECT_EQ(look->GetRibbonQATSeparatorHeight(), 3);
        EXPECT_TRUE(look->UseSecondSysButtonImages());

        // The medium font: the regular one at a quarter more, within rounding.
        const LONG medium = FontHeight(look->GetBackstageViewButtonFont(nullptr));
        // Integer division rounds down: a regular height of 11 gives 13, so 12 to 14 pass.
        EXPECT_GE(medium, regular * 5 / 4 - 1);
        EXPECT_LE(medium, regular * 5 / 4 + 1);
        // Needed for small fonts: at a regular height of 4 the lower bound is also 4, so an
        // unenlarged font would pass the range.
        EXPECT_GT(medium, regular);

        // Ends each case without its look, so the next one does not start from it; the look
        // pointer must not be used after this.
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
}
