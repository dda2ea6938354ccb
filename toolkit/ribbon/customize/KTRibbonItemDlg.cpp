/*
 * Runs a dialog that picks an image and a name, passing both back through public members.
 * OnInitDialog fills the list with one button per image of the borrowed image list, and OnCommand
 * routes a click to OnImageSelected, which stores the button's image index. The name travels
 * through the data exchange instead, so a caller reads it after IDOK.
 */
#include "toolkit/ribbon/customize/KTRibbonItemDlg.h"

#include "platform/afxdlg/DataExchange.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_DYNAMIC(CKTRibbonItemDlg, CKTDialog)

CKTRibbonItemDlg::CKTRibbonItemDlg(CKTToolBarImages* images, CWnd* parent)
    : CKTDialog(kTemplateId, parent), m_pImages(images)
{
    EnableThemedLook(KTGetGlobalData().bDialogsThemed);
    SetUseToolkitResources(TRUE);
    EnableLayout();
}

// m_buttons is declared after m_wndImages and so is destroyed first; without this call the list
// would still hold pointers to deleted buttons.
CKTRibbonItemDlg::~CKTRibbonItemDlg()
{
    // The list forgets the buttons before they go.
    m_wndImages.RemoveAllButtons();
}

void CKTRibbonItemDlg::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, int(kImages), m_wndImages);
    DDX_Text(dx, int(kNameEdit), m_strName);
}

BOOL CKTRibbonItemDlg::OnInitDialog()
{
    CKTDialog::OnInitDialog();
    if (auto* layout = dynamic_cast<CKTStaticLayout*>(m_impl.GetLayout())) {
        using L = CKTStaticLayout;
        layout->AddAnchorByID(kImages, L::kNone, L::kBoth);
        layout->AddAnchorByID(kNameLabel, L::kVertical, L::kNone);
        layout->AddAnchorByID(kNameEdit, L::kVertical, L::kHorizontal);
        for (UINT id : {UINT(IDOK), UINT(IDCANCEL)}) layout->AddAnchorByID(id, L::kBoth, L::kNone);
    }
    m_wndImages.SetImageList(m_pImages);
    // A null image list counts as empty: the dialog then opens without buttons and still edits the
    // name.
    const int count = m_pImages != nullptr ? m_pImages->GetCount() : 0;
    for (int image = 0; image < count; ++image) {
        auto button = std::make_unique<CKTToolbarButton>();
        button->SetUserImageFlag(TRUE);
        button->SetImageIndex(image);
        // The list gets a raw pointer while m_buttons owns the button; growth of the vector moves
        // the owners, not the buttons.
        m_wndImages.AddButton(button.get());
        m_buttons.push_back(std::move(button));
    }
    m_wndImages.SelectImageByIndex(m_nSelectedImage);
    return TRUE;
}

void CKTRibbonItemDlg::OnImageSelected()
{
    const CKTToolbarButton* selected = m_wndImages.GetSelectedButton();
    m_nSelectedImage = selected != nullptr ? selected->GetImage() : -1;
}

BOOL CKTRibbonItemDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kImages && HIWORD(wParam) == BN_CLICKED) {
        OnImageSelected();
        return TRUE;
    }
    return CKTDialog::OnCommand(wParam, lParam);
}
