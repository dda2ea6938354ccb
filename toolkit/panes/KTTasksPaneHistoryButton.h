// Back or Forward on the tasks pane's navigation toolbar with a drop-down of
// the pages that lie that way, nearest first: a click steps once, choosing
// the n-th name steps n + 1 pages in one change.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/List.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTPopupMenu;
class CKTTasksPane;

class CKTTasksPaneHistoryButton : public CKTToolbarMenuButton {
    DECLARE_SERIAL(CKTTasksPaneHistoryButton)
public:
    CKTTasksPaneHistoryButton() = default;
    CKTTasksPaneHistoryButton(UINT command, int image, LPCSTR text, CKTTasksPane* pane);

    CKTTasksPane* GetPane() const { return m_pPane; }
    void SetPane(CKTTasksPane* pane) { m_pPane = pane; }
    // The names the drop-down lists; rebuilds its menu from them.
    void SetNames(const CStringList& names);
    const CStringList& GetNames() const { return m_names; }
    BOOL OnMenuItemChosen(CKTPopupMenuBar* bar, const CKTToolbarButton* item) override;
    // Every listed page may be chosen, whatever the frame's commands say.
    void OnAfterCreatePopupMenu() override;
    // Clears the disabled state of every item of the button's open popup.
    static void EnableAllItems(CKTPopupMenu* popup);
    void CopyFrom(const CKTToolbarButton& other) override;

protected:
    CStringList m_names;
    CKTTasksPane* m_pPane = nullptr;  // not owned
};
