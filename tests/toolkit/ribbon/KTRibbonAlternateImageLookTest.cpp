// The alternate image look of ribbon buttons: which owner setting decides for
// which area (quick access copy, tab row, caption button, small toolbar mode,
// status bar), never for lists nor with highlight words; and the gallery that
// shows its selected item as its image, drawn as an icon in that look (kept
// until the selection changes), against golden pictures at 96 and 144 DPI.
// Tolerance 2 levels per channel; the pictures hold no text.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/RibbonGolden.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace alternate_image_look_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// A look that asks for the alternate images wherever the owner leaves it to the look.
class AlternateEverywhereLook : public CKTVisualManager {
public:
    int GetRibbonButtonExtra5(CKTBaseRibbonElement*) override { return 1; }
    BOOL IsRibbonCaptionAlternateImageLook(CKTRibbonButton*) override { return TRUE; }
    BOOL IsRibbonToolbarAlternateImageLook(CKTRibbonButton*) override { return TRUE; }
    BOOL IsRibbonStatusBarAlternateImageLook(CKTRibbonButton*) override { return TRUE; }
};

enum class Area { None, QAT, QATOnPopup, TabRow, Caption, Toolbar };

struct AreaCase {
    const char* name;
    Area area;
    int setting;      // the bar's setting for the area
    bool lookSays;    // the look's answer where the setting is 0
    bool listDrawn;   // drawn for a list
    bool highlighted; // with highlight words
    bool expected;
};

TEST(KTRibbonAlternateImageLook, TheOwnersSettingForTheAreaDecides)
{
    const AreaCase cases[] = {
        {"no area", Area::None, 2, true, false, false, false},
        {"QAT always", Area::QAT, 2, false, false, false, true},
        {"QAT never", Area::QAT, 1, true, false, false, false},
        {"QAT other value", Area::QAT, 5, true, false, false, false},
        {"QAT look yes", Area::QAT, 0, true, false, false, true},
        {"QAT look no", Area::QAT, 0, false, false, false, false},
        {"QAT copy on a popup", Area::QATOnPopup, 2, true, false, false, false},
        {"tab row always", Area::TabRow, 2, false, false, false, true},
        {"tab row look", Area::TabRow, 0, true, false, false, true},
        {"caption always", Area::Caption, 2, false, false, false, true},
        {"caption never", Area::Caption, 1, true, false, false, false},
        {"toolbar always", Area::Toolbar, 2, false, false, false, true},
        {"toolbar look", Area::Toolbar, 0, true, false, false, true},
        {"listed", Area::Toolbar, 2, true, true, false, false},
        {"highlight words", Area::Toolbar, 2, true, false, true, false},
    };
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonPanelMenuBar popupBar;
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<rf::ScopedLook<CKTVisualManager>> plain;
        std::optional<rf::ScopedLook<AlternateEverywhereLook>> alternate;
        if (c.lookSays)
            alternate.emplace();
        else
            plain.emplace();
        CKTRibbonCaptionButton caption(SC_CLOSE);
        CKTRibbonButton button(4100, "Paste", 0, 0);
        CKTRibbonButton& element = c.area == Area::Caption ? caption : button;
        element.SetParentWnd(&bar);
        int areaIndex = CKTRibbonBar::kAltImagesToolbar;
        switch (c.area) {
        case Area::QATOnPopup:
            element.SetParentMenuBar(&popupBar);
            [[fallthrough]];
        case Area::QAT:
            element.m_nPlacement = 1;
            areaIndex = CKTRibbonBar::kAltImagesQAT;
            break;
        case Area::TabRow:
            element.m_bTabElement = TRUE;
            areaIndex = CKTRibbonBar::kAltImagesTabRow;
            break;
        case Area::Caption:
            areaIndex = CKTRibbonBar::kAltImagesCaption;
            break;
        case Area::Toolbar:
            element.m_bSmallToolbarMode = TRUE;
            break;
        case Area::None:
            break;
        }
        for (int& setting : bar.m_alternateImagesModes) setting = 2;
        bar.m_alternateImagesModes[areaIndex] = c.setting;
        element.m_nListDrawMode = c.listDrawn ? 1 : 0;
        element.m_bHighlightWords = c.highlighted;
        EXPECT_EQ(element.GetAlternateImageLook(), c.expected ? TRUE : FALSE);
        element.SetParentMenuBar(nullptr);
    }
    for (int& setting : bar.m_alternateImagesModes) setting = 1;
}

TEST(KTRibbonAlternateImageLook, StatusBarElementsKeepTheNormalLookAtTheStatusBarsSetting)
{
    RibbonFrameHost host;
    rf::ScopedLook<AlternateEverywhereLook> look;
    CKTRibbonStatusBar status;
    ASSERT_EQ(status.GetAlternateImagesMode(), 1);
    for (int& setting : status.m_alternateImagesModes) setting = 2;
    CKTRibbonButton button(4100, "Paste", 0, 0);
    button.SetParentWnd(&status);
    button.m_bSmallToolbarMode = TRUE;
    button.m_nPlacement = 1;
    // The status bar's own setting (1) wins over the bar's area settings and the look.
    EXPECT_FALSE(button.GetAlternateImageLook());
}

constexpr UINT kStylesId = 4310;

// A gallery of the large strip that shows its selected item as its image.
CKTRibbonPaletteButton* MakeSelectedImageGallery()
{
    auto* gallery = new CKTRibbonPaletteButton(kStylesId, "Styles", -1, -1, rf::kHomeLargeStrip, 32);
    gallery->SetShowSelected(TRUE, FALSE);
    gallery->SelectItem(2, FALSE, FALSE);
    return gallery;
}

TEST(KTRibbonAlternateImageLook, TheGallerysSelectedItemIsDrawnAsAnIconInTheAlternateLook)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        RibbonFrameHost host(dpi, globalUtils.ScaleIntBetweenDpis(900, 96, dpi),
                             globalUtils.ScaleIntBetweenDpis(420, 96, dpi));
        rf::ScopedLook<CKTVisualManager> look;
        CKTRibbonPaletteButton* gallery = MakeSelectedImageGallery();
        host.bar->GetActiveCategory()->AddPanel("Styles", nullptr)->Add(gallery);
        gallery->m_bSmallToolbarMode = TRUE;
        const CSize item = gallery->GetImages()->GetImageSize();
        ASSERT_EQ(item.cx, globalUtils.ScaleIntBetweenDpis(32, 96, dpi));

        // Two cells: the normal look scales the image into the whole cell;
        // the alternate look draws the icon at the list's size, centred.
        const int cell = globalUtils.ScaleIntBetweenDpis(48, 96, dpi);
        marlevo::testkit::PixelCanvas canvas(2 * cell, -cell);
        CDC dc;
        dc.Attach(canvas.dc());
        dc.FillSolidRect(0, 0, 2 * cell, cell, RGB(255, 255, 255));
        host.bar->m_alternateImagesModes[CKTRibbonBar::kAltImagesToolbar] = 1;
        ASSERT_FALSE(gallery->GetAlternateImageLook());
        gallery->DrawImage(&dc, FALSE, CRect(0, 0, cell, cell));
        EXPECT_EQ(gallery->m_hSelectedIcon, nullptr) << "the normal look makes no icon";
        host.bar->m_alternateImagesModes[CKTRibbonBar::kAltImagesToolbar] = 2;
        ASSERT_TRUE(gallery->GetAlternateImageLook());
        gallery->DrawImage(&dc, FALSE, CRect(cell, 0, 2 * cell, cell));
        dc.Detach();
        EXPECT_TRUE(rf::RibbonCanvasMatchesGolden(canvas, "ribbon_gallery_selected_icon_" + std::to_string(dpi)));

        // The icon is made once and kept until the selection changes.
        const HICON made = gallery->m_hSelectedIcon;
        ASSERT_NE(made, nullptr);
        marlevo::testkit::PixelCanvas again(cell, -cell);
        CDC second;
        second.Attach(again.dc());
        gallery->DrawImage(&second, FALSE, CRect(0, 0, cell, cell));
        EXPECT_EQ(gallery->m_hSelectedIcon, made);
        gallery->SelectItem(0, FALSE, FALSE);
        EXPECT_EQ(gallery->m_hSelectedIcon, nullptr);
        gallery->DrawImage(&second, FALSE, CRect(0, 0, cell, cell));
        second.Detach();
        EXPECT_NE(gallery->m_hSelectedIcon, nullptr);
        // A copy of another gallery takes its selection, so the kept icon goes.
        const std::unique_ptr<CKTRibbonPaletteButton> other(MakeSelectedImageGallery());
        gallery->CopyFrom(*other);
        EXPECT_EQ(gallery->m_hSelectedIcon, nullptr) << "the copy drew the other gallery's item with the old icon";
        host.bar->m_alternateImagesModes[CKTRibbonBar::kAltImagesToolbar] = 1;
        gallery->Clear();
    }
}

TEST(KTRibbonAlternateImageLook, AButtonDrawsItsScaledIconInTheAlternateLook)
{
    RibbonFrameHost host;
    rf::ScopedLook<CKTVisualManager> look;
    CKTRibbonCategory* category = host.bar->GetActiveCategory();
    ASSERT_NE(category, nullptr);
    auto* button = new CKTRibbonButton(4120, "Paste", 1, -1);
    category->AddPanel("Clipboard", nullptr)->Add(button);
    button->m_bSmallToolbarMode = TRUE;
    host.bar->m_alternateImagesModes[CKTRibbonBar::kAltImagesToolbar] = 2;
    marlevo::testkit::PixelCanvas canvas(32, -32);
    CDC dc;
    dc.Attach(canvas.dc());
    button->DrawImage(&dc, TRUE, CRect(0, 0, 32, 32));
    EXPECT_NE(button->m_hScaledIcon, nullptr) << "the icon is made on first use and kept";
    const HICON kept = button->m_hScaledIcon;
    // Drawn for a list the image comes from the category as usual: no new icon.
    button->m_nListDrawMode = 1;
    button->DrawImage(&dc, TRUE, CRect(0, 0, 32, 32));
    button->m_nListDrawMode = 0;
    button->DrawImage(&dc, TRUE, CRect(0, 0, 32, 32));
    EXPECT_EQ(button->m_hScaledIcon, kept);
    dc.Detach();
    host.bar->m_alternateImagesModes[CKTRibbonBar::kAltImagesToolbar] = 1;
}

}  // namespace
}  // namespace alternate_image_look_test
