// The application's ribbon grown for the customisation tests: beside
// "&Home" a second main tab "&View" (a panel with a command twice and a
// panel the customisation hides), a context "Picture Tools" of two tabs, a
// context without caption text, and a user-defined tab "Mine" with one
// user-defined group holding a copy of Login; the working customisation
// data records the user's tab, group and command and hides the panel.
#pragma once

#include <string>
#include <vector>

#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

class CKTGridRow;
class CKTRibbonButton;
class CKTRibbonTreeCtrl;

namespace ribbon_fixture {

enum CustomizeCommand : UINT {
    kZoom = 33101,
    kRuler = 33102,
    kGrid = 33103,
    kSharpen = 33201,
    kAlign = 33202,
    kCrop = 33203,
};
constexpr UINT kPictureContext = 7, kBlankContext = 9;

class CustomizeRibbonHost {
public:
    // withContexts: the two contexts (else main tabs only); withCustomTab: the user's tab.
    explicit CustomizeRibbonHost(BOOL withContexts = TRUE, BOOL withCustomTab = TRUE, int dpi = 96);
    ~CustomizeRibbonHost();
    CustomizeRibbonHost(const CustomizeRibbonHost&) = delete;
    CustomizeRibbonHost& operator=(const CustomizeRibbonHost&) = delete;

    CKTRibbonBar* Bar() const { return host.bar.get(); }
    // The tree as the page makes it (a child of the frame, one column "Name").
    std::unique_ptr<CKTRibbonTreeCtrl> MakeTree(BOOL ribbonTree, CRect rect = CRect(10, 10, 310, 410));

    // Each row as text: captions "[caption]", rows indented by two blanks a level.
    static std::vector<std::string> Rows(const CKTRibbonTreeCtrl& tree, BOOL shownOnly = FALSE);
    static std::string Label(const CKTGridRow* row);

    RibbonFrameHost host;
    CKTRibbonCategory* home = nullptr;
    CKTRibbonCategory* view = nullptr;
    CKTRibbonPanel* show = nullptr;    // "Show": Zoom, Ruler, Ruler again
    CKTRibbonPanel* extras = nullptr;  // "Extras": Grid; hidden by the customisation
    CKTRibbonCategory* format = nullptr;
    CKTRibbonCategory* layout = nullptr;
    CKTRibbonCategory* blank = nullptr;  // the context without caption text
    CKTRibbonCategory* mine = nullptr;
    CKTRibbonPanel* myGroup = nullptr;
    CKTRibbonCustomizationData data;
};

}  // namespace ribbon_fixture
