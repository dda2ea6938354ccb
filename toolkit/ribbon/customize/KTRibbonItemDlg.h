// The "Rename" dialog of the ribbon customisation for a command that can
// show an image of its own: the images of the bar's customisation list as a
// buttons list ("Symbol:") above the display name. The caller sets the name
// and the selected image index (-1: none) before the modal run and reads
// both after IDOK; a click in the list chooses the image.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/controls/customize/ButtonsList.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTToolBarImages;
class CKTToolbarButton;

class CKTRibbonItemDlg : public CKTDialog {
    DECLARE_DYNAMIC(CKTRibbonItemDlg)
public:
    static constexpr UINT kTemplateId = 17277;
    static constexpr UINT kImages = 16508, kNameLabel = 17273, kNameEdit = 17069;

    // images: the bar's images for customisation (not owned).
    explicit CKTRibbonItemDlg(CKTToolBarImages* images, CWnd* parent = nullptr);
    ~CKTRibbonItemDlg() override;
    CKTRibbonItemDlg(const CKTRibbonItemDlg&) = delete;
    CKTRibbonItemDlg& operator=(const CKTRibbonItemDlg&) = delete;

    CButtonsList& ImagesList() { return m_wndImages; }

    CString m_strName;
    int m_nSelectedImage = -1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The list's selection became the chosen image (-1 without one).
    void OnImageSelected();

    CButtonsList m_wndImages;
    std::vector<std::unique_ptr<CKTToolbarButton>> m_buttons;  // shown by the list
    CKTToolBarImages* m_pImages;                               // not owned
};
