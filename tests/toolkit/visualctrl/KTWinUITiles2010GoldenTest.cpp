// The tile board following the flat ribbon look in its blue and black
// styles (the black style's light tiles on a dark board), GDI back end at
// 96 DPI; fills exact, edges and text within 2 levels.
#include <gtest/gtest.h>

#include <string>

#include "TileBoardFixture.h"
#include "VisualCtrlFixture.h"
#include "toolkit/themes/KTVisualManager2010.h"

HINSTANCE MarlevoResources_look2010tiles();

namespace {

// The flat look current in a style of the application's, for as long as it lives.
class ScopedTilesLook2010 {
public:
    explicit ScopedTilesLook2010(CKTVisualManager2010::Office2010Style style)
    {
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_look2010tiles());
        CKTVisualManager2010::FreeStyleResources();
        CKTVisualManager2010::SelectColorStyle(style);
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2010));
        look = dynamic_cast<CKTVisualManager2010*>(CKTVisualManager::Current());
        AfxSetResourceHandle(previous);
    }
    ~ScopedTilesLook2010()
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        CKTVisualManager2010::FreeStyleResources();
    }
    ScopedTilesLook2010(const ScopedTilesLook2010&) = delete;
    ScopedTilesLook2010& operator=(const ScopedTilesLook2010&) = delete;

    CKTVisualManager2010* look = nullptr;
};

}  // namespace

TEST(KTWinUITiles2010Golden, TheBoardInTheLooksColours)
{
    const struct {
        CKTVisualManager2010::Office2010Style style;
        const char* name;
    } cases[] = {{CKTVisualManager2010::Office2010_Blue, "blue"}, {CKTVisualManager2010::Office2010_Black, "black"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileBoardFixture f(640, 300);
        const ScopedTilesLook2010 scoped(c.style);
        ASSERT_NE(scoped.look, nullptr);
        ASSERT_TRUE(scoped.look->IsStyleInUse());
        f.BuildScene();
        f.board().SetVisualManagerStyle(TRUE);
        f.board().SelectObject(f.tiles[3]);
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, std::string("tiles_o2010_") + c.name + "_96"));
    }
}
