// The main window's status bar: the toolkit's ribbon status bar with the
// frame's elements (static text panes, a progress bar, separators) in its
// right-hand extended area, in the order the frame adds them. The bar owns
// the elements; this class finds them by id for the frame's refresh.
//
// Thread contract: user-interface thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "ui/frame/StatusPanes.h"

class CKTBaseRibbonElement;
class CKTRibbonProgressBar;

class CFrameStatusBar : public CKTRibbonStatusBar, public CStatusPanes {
public:
    // Created at the frame's bottom edge.
    BOOL Create(CWnd* frame, UINT id);

    void AddTextPane(UINT id, const std::string& text, const std::string& widthText,
                     const std::string& label) override;
    void AddProgressBar(UINT id, SIZE size, int maximum) override;
    void AddSeparator() override;
    void SetPaneText(UINT id, const std::string& text) override;
    void SetProgress(UINT id, int value) override;
    void RedrawPane(UINT id) override;
    std::string PaneText(UINT id) const override;
    int Progress(UINT id) const override;

    // The element's rectangle in client coordinates; empty when unknown.
    CRect PaneRect(UINT id);
    // Its name in the bar's customisation menu; empty when unknown.
    std::string PaneLabel(UINT id) const;

private:
    void AddElement(UINT id, CKTBaseRibbonElement* element, const std::string& label);
    CKTBaseRibbonElement* Find(UINT id) const;
    CKTRibbonProgressBar* FindProgress(UINT id) const;

    struct Entry {
        CKTBaseRibbonElement* element = nullptr;  // owned by the bar
        std::string label;
    };
    std::unordered_map<UINT, Entry> m_entries;
};
