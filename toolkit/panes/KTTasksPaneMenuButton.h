// The pages drop-down of the tasks pane's navigation toolbar: it shows the
// pane's caption and active page, and opens a menu of the pages built fresh
// each time; choosing one activates it.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTTasksPane;

class CKTTasksPaneMenuButton : public CKTToolbarMenuButton {
    DECLARE_SERIAL(CKTTasksPaneMenuButton)
public:
    CKTTasksPaneMenuButton() = default;
    CKTTasksPaneMenuButton(HMENU menu, CKTTasksPane* pane);

    CKTTasksPane* GetPane() const { return m_pPane; }
    BOOL OpenPopupMenu(CWnd* window = nullptr) override;
    BOOL OnMenuItemChosen(CKTPopupMenuBar* bar, const CKTToolbarButton* item) override;
    void OnAfterCreatePopupMenu() override;
    void CopyFrom(const CKTToolbarButton& other) override;

protected:
    CKTTasksPane* m_pPane = nullptr;  // not owned
};
