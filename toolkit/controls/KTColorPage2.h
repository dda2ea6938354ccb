// The colour dialog's "Custom" page: a hue/saturation spectrum, a luminance
// bar and the six numeric fields (hue, saturation, luminance, red, green,
// blue, each 0 to 255). The pickers and the fields follow each other; the
// page writes its own fields with a guard, so the edits' change notices it
// causes are not taken for typing.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/controls/KTColorPickerCtrl.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CKTColorDialog;

class CKTColorPage2 : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTColorPage2)

public:
    static constexpr UINT kTemplateId = 16963;

    CKTColorPage2();
    ~CKTColorPage2() override;

    void SetDialog(CKTColorDialog* dialog) { m_pDialog = dialog; }
    CKTColorDialog* GetDialog() const { return m_pDialog; }
    // The colour shown on the page: both pickers and the six fields (and
    // the edits, once the page has its window).
    void SetColorRGB(BYTE red, BYTE green, BYTE blue);

    // A picker's 0.0-1.0 value as a 0-255 field, and back.
    static int ToField(double value);
    static double FromField(int value);

    CKTColorPickerCtrl m_wndLuminance;
    CKTColorPickerCtrl m_wndHexColors;
    int m_r = 0;
    int m_b = 0;
    int m_g = 0;
    int m_l = 0;
    int m_h = 0;
    int m_s = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnSpectrumClicked();
    void OnLuminanceClicked();
    void OnHlsChanged();
    void OnRgbChanged();
    // The six fields into the edits, with the guard on.
    void WriteEdits();
    void SetHlsFields(double hue, double luminance, double saturation);
    void SetRgbFields(COLORREF color);
    // All three edits of the group hold text (an empty one is being typed).
    BOOL EditsHoldText(const UINT (&ids)[3]) const;

    CKTColorDialog* m_pDialog = nullptr;
    BOOL m_bIsReady = FALSE;
    BOOL m_bInUpdate = FALSE;
};
