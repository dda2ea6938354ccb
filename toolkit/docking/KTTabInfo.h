// One tab of a tab window: its label, image, colours, window and the
// geometry the layout gives it. The tab window owns the record and deletes
// it with its tab; the tab's window is not owned by the record.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTTabInfo : public CObject {
public:
    static constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);

    CKTTabInfo(const CString& label, int image, CWnd* window, int id, BOOL detachable);
    ~CKTTabInfo() override;
    CKTTabInfo(const CKTTabInfo&) = delete;
    CKTTabInfo& operator=(const CKTTabInfo&) = delete;

    // Replaces the own icon by a copy of `icon` (none for null); the
    // scaled copy goes with the old icon.
    void SetIcon(HICON icon);
    HICON Icon() const { return m_icon; }
    // The own icon scaled to a DPI, kept once made (owned).
    HICON ScaledIcon() const { return m_scaledIcon; }
    void SetScaledIcon(HICON icon);

    CString m_label;
    int m_image;                      // index in the tab image list, -1 none
    CRect m_rect;                     // client coordinates; empty while not laid out
    BOOL m_visible = TRUE;
    CWnd* m_window;
    BOOL m_listView;                  // the window is a list view
    int m_fullWidth = 0;              // width untruncated, from the layout
    int m_id;                         // unique in its window; also the tooltip id
    COLORREF m_textColour = kNoColour;
    COLORREF m_backColour = kNoColour;
    BOOL m_iconOnly = FALSE;
    BOOL m_alwaysTooltip = FALSE;
    BOOL m_detachable;
    BOOL m_newTabPseudoTab = FALSE;
    CRect m_closeRect;                // the tab's own close button, empty for none
    BOOL m_closeHot = FALSE;
    BOOL m_closePressed = FALSE;
    BOOL m_selected = FALSE;
    int m_animationFrame = -1;        // -1: not animating
    BOOL m_blinking = FALSE;          // the highlight blinks until the tab is activated
    int m_textWidth = 0;
    BOOL m_tooltipOn = FALSE;         // the layout decided the tab needs a tooltip

private:
    HICON m_icon = nullptr;
    HICON m_scaledIcon = nullptr;
};

// One tab as a saved tab state names it, kept until the tabs are restored.
struct CKTRestoredTabInfo {
    CString label;
    int visible = 0;
    int barId = 0;
    int detachable = 0;
    int textColour = -1;
    int backColour = -1;
};
