// The main window's ribbon: the application button and its main category,
// the category "&Home" with its four panels, the "Style", "Help" and
// about buttons at the right end of the tab row, and the quick access
// toolbar from the first start. The text after "\n" in a
// label is the element's key tip.
#include <vector>

#include "platform/afxwin/CMenu.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "ui/frame/MainFrame.h"

namespace {

constexpr SIZE kPanelImageSize{16, 16};
constexpr SIZE kSmallImageSize{16, 16};
constexpr SIZE kLargeImageSize{32, 32};
constexpr DWORD kRibbonStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP;
constexpr int kExitImage = 8;
constexpr int kWindowPanelImage = 2;
constexpr int kEditPanelImage = 1;
constexpr int kAboutImage = 0;
constexpr COLORREF kImageKey = RGB(255, 0, 255);  // the strips' background

// A button showing its small image only, as every button of the ribbon.
CKTRibbonButton* SmallButton(UINT id, LPCSTR text, int smallImage)
{
    return new CKTRibbonButton(id, text, smallImage, -1, FALSE, 1, FALSE);
}

CKTRibbonCheckBox* CheckBox(UINT id, LPCSTR text)
{
    return new CKTRibbonCheckBox(id, text, CKTRibbonCheckBox::kCheckBox, TRUE, 1, FALSE);
}

// The panel images, 16 x 16, from their strip.
void LoadPanelImages(CKTToolBarImages& images, UINT resource)
{
    images.SetImageSize(CSize(kPanelImageSize));
    images.LoadById(resource, AfxGetResourceHandle());
    images.SetTransparentColor(kImageKey);
}

// The items of the menu resource's popup become the button's items.
void SetDropDownMenu(CKTRibbonButton& button, UINT resource)
{
    CMenu menu;
    if (menu.LoadMenu(resource))
        button.SetMenu(::GetSubMenu(menu.GetSafeHmenu(), 0));
}

// The strips become 32-bit with their key colour transparent, and follow the
// window's DPI as the category's own loading scales images it can scale.
void KeyCategoryImages(CKTRibbonCategory& category, double scale)
{
    for (const int which : {CKTRibbonCategory::kSmallImages, CKTRibbonCategory::kLargeImages}) {
        CKTToolBarImages& images = category.GetImages(which);
        images.ConvertTo32Bit(kImageKey);
        if (scale != 1.0 && images.GetImageSize(TRUE) == images.GetImageSize(FALSE))
            images.ScaleBy(scale);
    }
}

}  // namespace

BOOL CMainFrame::CreateRibbon()
{
    CKTRibbonMainPanel* main = m_ribbon.AddMainCategory("Marlevo", kMainSmallImages, kMainLargeImages,
                                                        CSize(kSmallImageSize), CSize(kLargeImageSize));
    CKTRibbonCategory* home = m_ribbon.AddCategory("&Home", kHomeSmallImages, kHomeLargeImages,
                                                   CSize(kSmallImageSize), CSize(kLargeImageSize));
    if (main == nullptr || home == nullptr || !m_mainButton.SetImage(kApplicationButtonImage))
        return FALSE;
    const double scale = globalUtils.GetDpiScaleForWindow(m_hWnd);
    KeyCategoryImages(*m_ribbon.GetMainCategory(), scale);
    KeyCategoryImages(*home, scale);
    main->Add(new CKTRibbonButton(kCommandExit, "E&xit", kExitImage, kExitImage, FALSE, 1, FALSE));
    FillHomeCategory(*home);
    AddTabRowButtons();
    m_ribbon.SetApplicationButton(&m_mainButton, CSize(kApplicationButtonSize));
    if (!m_ribbon.CreateBar(this, kRibbonStyle, kRibbonId))
        return FALSE;
    // The quick access toolbar from the first start on, as a saved ribbon state shows it later.
    m_ribbon.SetQuickAccessCommands(std::vector<UINT>(), FALSE);
    return TRUE;
}

void CMainFrame::FillHomeCategory(CKTRibbonCategory& home)
{
    CKTToolBarImages panelImages;
    LoadPanelImages(panelImages, kRibbonPanelImages);

    CKTRibbonPanel* window = home.AddPanel("Window", panelImages.ExtractIcon(kWindowPanelImage));
    window->Add(CheckBox(framecmd::kViewInputs, "Inputs\n1"));
    window->Add(CheckBox(framecmd::kViewOutputs, "Outputs\n1"));
    window->Add(CheckBox(framecmd::kViewLog, "Log View\no"));

    CKTRibbonPanel* tools = home.AddPanel("Tools", nullptr);
    tools->Add(SmallButton(framecmd::kPreferences, "Preferences", 0));

    CKTRibbonPanel* inputs = home.AddPanel("Inputs", panelImages.ExtractIcon(kEditPanelImage));
    inputs->Add(SmallButton(framecmd::kAddInput, "Add Input", 1));
    inputs->Add(SmallButton(framecmd::kDeleteInput, "Delete Input", 3));
    inputs->Add(SmallButton(framecmd::kConfigureInput, "Configure Input", 0));
    inputs->AddSeparator();
    inputs->Add(SmallButton(framecmd::kStartProcessor, "Start Processor", 7));
    inputs->Add(SmallButton(framecmd::kStopProcessor, "Stop Processor", 8));

    CKTRibbonPanel* privilege = home.AddPanel("Privilege", panelImages.ExtractIcon(kEditPanelImage));
    privilege->Add(SmallButton(framecmd::kLogin, "Login", 12));
    privilege->Add(SmallButton(framecmd::kLogout, "Logout", 11));
}

// The drop-downs have no command of their own: their menus carry the commands.
void CMainFrame::AddTabRowButtons()
{
    auto* style = new CKTRibbonButton(0, "Style\ns");
    SetDropDownMenu(*style, kStyleMenu);
    auto* help = new CKTRibbonButton(0, "Help\nh");
    SetDropDownMenu(*help, kHelpMenu);
    CKTToolBarImages panelImages;
    LoadPanelImages(panelImages, kRibbonPanelImages);
    auto* about = new CKTRibbonButton(kCommandAbout, panelImages.ExtractIcon(kAboutImage), "\na", TRUE);
    m_ribbon.AddToTabRow(style);
    m_ribbon.AddToTabRow(help);
    m_ribbon.AddToTabRow(about);
}
