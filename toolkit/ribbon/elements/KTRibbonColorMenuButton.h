// The automatic item or the other-colours item of a colour gallery's
// drop-down: a menu row with the automatic swatch or the colour-dialog icon
// in its image column.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonColorButton;

class CKTRibbonColorMenuButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonColorMenuButton)
public:
    enum Kind { kAutomaticItem = 1, kMoreColorsItem = 2 };

    CKTRibbonColorMenuButton() = default;
    CKTRibbonColorMenuButton(int kind, CKTRibbonColorButton* owner, LPCSTR text, BOOL checked);

    int GetKind() const { return m_nKind; }
    CKTRibbonColorButton* GetOwnerGallery() const { return m_pOwner; }
    BOOL HasLargeImage() const override { return FALSE; }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;

private:
    int m_nKind = 0;
    CKTRibbonColorButton* m_pOwner = nullptr;
};
