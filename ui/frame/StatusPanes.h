// What the main window asks of its status bar: the elements it adds once, in
// order, at the right-hand end of the bar, and the pane texts and progress
// value it writes on every refresh. The bar that implements it owns the
// elements; the frame only names them by id.
//
// Thread contract: user-interface thread only.
#pragma once

#include <string>

#include <windows.h>

class CStatusPanes {
public:
    virtual ~CStatusPanes() = default;

    // A text pane as wide as `widthText` (never shown; empty: as wide as its
    // text), named `label` in the bar's menu.
    virtual void AddTextPane(UINT id, const std::string& text, const std::string& widthText,
                             const std::string& label) = 0;
    // A progress bar of the given size with the range 0 to `maximum`, shown
    // without a label.
    virtual void AddProgressBar(UINT id, SIZE size, int maximum) = 0;
    virtual void AddSeparator() = 0;

    // Unknown ids are ignored.
    virtual void SetPaneText(UINT id, const std::string& text) = 0;
    virtual void SetProgress(UINT id, int value) = 0;
    virtual void RedrawPane(UINT id) = 0;

    // Empty for an unknown id or a progress bar; -1 for an unknown progress bar.
    virtual std::string PaneText(UINT id) const = 0;
    virtual int Progress(UINT id) const = 0;
};
