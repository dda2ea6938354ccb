// Pieces of tasks pane drawing that every look shares: the caption metrics
// with the pane's own values or the look's defaults, transparent text in a
// font and colour, and a task's icon and text.
#pragma once

#include "platform/afxgdi/GdiObject.h"
#include "toolkit/themes/KTVisualManager.h"

class CKTTasksPaneGroup;
class CKTTasksPaneLookQueries;

namespace kttasks {

constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

struct CaptionMetrics {
    int height;
    int horzOffset;
    int vertOffset;
};

HWND WindowOf(CWnd* pane);
// The pane's value, or the look's default when it has none (-1), scaled to its DPI.
int PaneMetric(CWnd* pane, int own, int fallback);
CFont& FontOr(CFont* own, CFont& fallback);
CaptionMetrics CaptionMetricsOf(CWnd* pane, const CKTTasksPaneLookQueries* queries, const CKTVisualManager& look);

// Where a group's caption and its text go before icons and boxes move the text.
struct CaptionLayout {
    CWnd* pane;
    const CKTTasksPaneLookQueries* queries;
    BOOL toolBox;
    CaptionMetrics metrics;
    CRect caption;
    CRect text;  // starts at the horizontal offset
};
CaptionLayout CaptionLayoutOf(const CKTTasksPaneGroup& group, const CKTVisualManager& look);

// The caption text in the pane's bold font: the text rectangle moves down by
// the vertical offset and ends short of the collapse room (or the horizontal
// offset), never before it starts.
void DrawCaptionText(CDC* dc, const CKTTasksPaneGroup& group, CaptionLayout& layout, BOOL collapsible,
                     COLORREF color, UINT format = kCaptionFormat);

// The expand box of a collapsible tool-box caption: 9 scaled pixels, 6 from the
// caption's left and centred vertically, on the bar face when fillFace.
// Returns where the caption text starts, 6 right of the box.
int DrawToolBoxExpandBox(CKTVisualManager& look, CDC* dc, const CKTTasksPaneGroup& group, bool fillFace);

// The collapse glyph centred half a caption height left of the caption's right
// end, only when it fits in the caption; a highlighted one is framed (on the bar
// face when faceUnderFrame).
void DrawCollapseGlyph(CDC* dc, const CRect& caption, int captionHeight, int glyph, BOOL highlighted, int variant,
                       bool faceUnderFrame);

// Draws the text transparently in the font and colour; the DC's come back.
void DrawTextIn(CDC* dc, const CString& text, CRect rect, UINT format, CFont& font, COLORREF color);

// A task's text: word-wrapped, or without its line breaks on one centred line.
void DrawTaskText(CDC* dc, const CString& text, const CRect& rect, BOOL wrap, CFont& font, COLORREF color);

// How a look colours and places a task.
struct TaskStyle {
    COLORREF hotFallback;   // a hot command without colours of its own
    COLORREF restFallback;  // a command at rest without its own colour
    bool hotTakesOwnColor;  // a hot command without a hot colour takes its own colour first
    bool iconAtTop;         // else as the pane aligns its images
    // A centred image taller than its task starts at the task's top, not above it.
    bool iconNeverAbove = false;
};

// A task's icon and text (not a separator).
void DrawTaskBody(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot, const TaskStyle& style,
                  const CKTVisualManager& look);

}  // namespace kttasks
