// The image column a look fills for a run of rarely used menu items grows
// with the toolbars' menu image size, in every look that fills one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace menu_image_column_test {

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

// The menu images of the toolbars at a size for the scope.
class ScopedMenuImageSize {
public:
    explicit ScopedMenuImageSize(CSize image) { CKTToolBar::SetMenuSizes(CSize(image.cx + 8, image.cy + 7), image); }
    ~ScopedMenuImageSize() { CKTToolBar::SetMenuSizes(CSize(-1, -1), CSize(-1, -1)); }
    ScopedMenuImageSize(const ScopedMenuImageSize&) = delete;
    ScopedMenuImageSize& operator=(const ScopedMenuImageSize&) = delete;
};

class MenuImageColumnTest : public themetest::Studio2012LookTest {};

// The column's width for a run at x = 10 with the menu images at the size.
int ColumnWidth(CKTVisualManager& look, CSize image)
{
    const ScopedMenuImageSize scoped(image);
    PixelCanvas canvas(120, -20, 0xFF808080u);
    DcOf dc(canvas.dc());
    CRect run(10, 0, 120, 20);
    look.FillMenuImageColumn(dc.get(), run);
    return run.Width();
}

TEST_F(MenuImageColumnTest, TheColumnFollowsTheMenuImageSize)
{
    Choose(CKTVisualManagerVS2012::VS2012_Light);
    const struct {
        const char* name;
        std::function<std::unique_ptr<CKTVisualManager>()> make;
    } looks[] = {
        {"flat", [] { return std::make_unique<CKTVisualManagerXP>(TRUE); }},
        {"2003", [] { return std::make_unique<CKTVisualManager2003>(TRUE); }},
        {"studio 2012", [] { return std::make_unique<CKTVisualManagerVS2012>(TRUE); }},
    };
    for (const auto& each : looks) {
        SCOPED_TRACE(each.name);
        std::unique_ptr<CKTVisualManager> look = each.make();
        const int standard = ColumnWidth(*look, CSize(16, 16));
        EXPECT_GT(standard, 16);
        EXPECT_EQ(ColumnWidth(*look, CSize(24, 24)), standard + 8);
    }
}

}  // namespace menu_image_column_test
