// The colour dialog's "Standard" page: the hexagon of colour cells and the
// strip of grey cells. A click on either makes its colour the dialog's new
// colour and shows it on the custom page and in the other picker; a double
// click ends the dialog with the colour of the picker that has the focus.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/controls/KTColorPickerCtrl.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CKTColorDialog;

class CKTColorPage1 : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTColorPage1)

public:
    static constexpr UINT kTemplateId = 16962;

    CKTColorPage1();
    ~CKTColorPage1() override;

    void SetDialog(CKTColorDialog* dialog) { m_pDialog = dialog; }
    CKTColorDialog* GetDialog() const { return m_pDialog; }

    CKTColorPickerCtrl m_hexColors;
    CKTColorPickerCtrl m_hexGreyScale;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnHexagonClicked();
    void OnGreyClicked();
    void OnDoubleClicked();
    // A picker reaching past the page's right edge ends there.
    void FitPickerWidth(CKTColorPickerCtrl& picker);

    CKTColorDialog* m_pDialog = nullptr;
};
