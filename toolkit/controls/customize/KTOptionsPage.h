// The "Options" page of the toolbar customisation sheet: the toolkit-wide
// toolbar and menu options (tooltips and their shortcut keys, large icons,
// the 2000 look, recently used menus, full menus after a delay). Every click
// changes the option at once; there is nothing to undo on Cancel. A button
// clears the command usage counts that personalised menus go by.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/controls/KTStatic.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CKTOptionsPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTOptionsPage)
public:
    static constexpr UINT kTemplateId = 16137;  // caption "Options"
    static constexpr UINT kTooltips = 16651, kShortcutKeys = 16652, kLargeIcons = 16653, kLook2000 = 16654,
                          kRecentlyUsed = 16655, kFullMenus = 16656, kResetUsage = 16657, kVisualizations = 17001,
                          kPersonalCaption = 16538, kPersonalLine = 16539;

    // The options are copied now.
    explicit CKTOptionsPage(BOOL hasMenuBar);
    CKTOptionsPage(const CKTOptionsPage&) = delete;
    CKTOptionsPage& operator=(const CKTOptionsPage&) = delete;

    BOOL HasMenuBar() const { return m_bHasMenuBar; }

    void ApplyShortcutKeys();
    void ApplyTooltips();
    void ApplyRecentlyUsed();
    void ApplyFullMenus();
    void ApplyLargeIcons();
    void ApplyLook2000();
    // Asks, and on Yes clears the command usage counts.
    void ResetUsageData();

    BOOL LargeIconsCopy() const { return m_bLargeIcons; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void HideAndDisable(CWnd& control);

    CKTButton m_wndVisualizations;
    CKTButton m_wndLook2000;
    CKTButton m_wndLargeIcons;
    CKTButton m_wndRecentlyUsed;
    CKTButton m_wndResetUsage;
    CKTStatic m_wndPersonalCaption;
    CKTStatic m_wndPersonalLine;
    CKTButton m_wndFullMenus;
    CKTButton m_wndShortcutKeys;
    BOOL m_bTooltips;
    BOOL m_bShortcutKeys;
    BOOL m_bRecentlyUsed;
    BOOL m_bFullMenus;
    BOOL m_bLargeIcons;
    BOOL m_bLook2000;
    BOOL m_bHasMenuBar;
};
