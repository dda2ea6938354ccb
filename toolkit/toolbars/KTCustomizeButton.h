// The chevron at the end of a toolbar: a button that opens the bar's
// customise menu and lists the buttons the bar had no room for. This holds
// what the bar needs of it; its menu comes with the popup menus.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarButton.h"

class CCustomizeButton : public CKTToolbarButton {
    DECLARE_SERIAL(CCustomizeButton)
public:
    CCustomizeButton() = default;
    CCustomizeButton(UINT command, LPCSTR text);
    ~CCustomizeButton() override;

    void CopyFrom(const CKTToolbarButton& other) override;
    BOOL CanBeStored() const override { return FALSE; }
    BOOL HasBorder() const override { return FALSE; }
    BOOL IsEditable() const override { return FALSE; }
    // Along the bar, the chevron's own thickness; across, the bar's.
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;

    UINT GetCustomizeCommand() const { return m_customizeCommand; }
    void SetCustomizeCommand(UINT command) { m_customizeCommand = command; }
    // The buttons the layout hid (not owned).
    CObList& HiddenButtons() { return m_hiddenButtons; }
    BOOL m_bSuppressed = FALSE;  // no room even for the chevron
    CSize m_extraSize{0, 0};     // room added by the layout

private:
    UINT m_customizeCommand = 0;
    CObList m_hiddenButtons;
};
