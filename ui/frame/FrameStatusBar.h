// The main window's status bar until the ribbon status bar takes over: a bar
// docked at the frame's bottom edge that shows its elements (text panes,
// progress bars, separators) from the right-hand end, each as wide as its
// width text asks. It keeps nothing else: the frame writes the texts.
//
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/docking/KTBaseControlBar.h"
#include "ui/frame/StatusPanes.h"

class CFrameStatusBar : public CKTBaseControlBar, public CStatusPanes {
public:
    static constexpr int kMargin = 2;
    static constexpr int kPanePadding = 6;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kMinimumHeight = 22;

    // Created at the frame's bottom edge and registered with its dock manager.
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
    std::string PaneLabel(UINT id) const;

    BOOL IsResizable() const override { return FALSE; }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* dc) override;

private:
    enum class Kind { kText, kProgress, kSeparator };
    struct Element {
        Kind kind = Kind::kText;
        UINT id = 0;
        std::string text;
        std::string widthText;
        std::string label;
        CSize size;  // progress bars only
        int maximum = 100;
        int value = 0;
        CRect rect;
    };

    Element* Find(UINT id);
    const Element* Find(UINT id) const;
    int ElementWidth(CDC& dc, const Element& element) const;
    int TextHeight();
    void LayOut();
    void DrawElement(CDC& dc, const Element& element) const;

    std::vector<Element> m_elements;
};
