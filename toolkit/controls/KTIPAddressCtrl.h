// The toolkit's IP address control: the system's four-field address
// control whose fields become themed edits, and which paints its own
// background, the dots between the fields and its border through the look
// (or in custom colours). Left at its defaults it paints as the system.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/afxwin/CIPAddressCtrl.h"
#include "toolkit/controls/KTEdit.h"

class CKTIPAddressCtrl : public CIPAddressCtrl {
    DECLARE_DYNCREATE(CKTIPAddressCtrl)

public:
    CKTIPAddressCtrl() = default;
    ~CKTIPAddressCtrl() override;

    // 0 top, 6 centred, 8 bottom; passed to every field.
    void SetVerticalAlignment(int alignment);
    int GetVerticalAlignment() const { return m_nVertAlign; }
    // The themed edits of the four fields, in child-window order.
    const std::vector<CKTEdit*>& GetFields() const { return m_fields; }

    // ---- overridable behaviour ----
    virtual void DoPaint(CDC* dc);

    // ---- settings (public) ----
    BOOL m_bVisualManagerStyle = FALSE;
    CKTEditCustomColors m_Colors;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The visible fields from left to right; empty when a field has no window.
    const std::vector<CKTEdit*>& DisplayOrder();
    void DrawDots(CDC* dc, const std::vector<CKTEdit*>& order);
    // The border in the window's coordinates: through the look or in the custom colours.
    BOOL DrawBorder(CDC* dc);
    BOOL HasFocusInside() const;
    void DeleteFields();

    std::vector<CKTEdit*> m_fields;
    std::vector<CKTEdit*> m_displayOrder;
    int m_nVertAlign = 0;
};
