// The skinned look's frame caption: the title and document parts of the
// caption text, each in its colour, and the caption buttons.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// A run of caption text with its full, unclipped width. Keeping the colour beside the text lets
// the two runs swap places without losing it.
struct CaptionPart {
    CString text;
    COLORREF color;
    int width;
};

}  // namespace

// Picks one of four style colours by part and activity. A colour left at kNoColor is replaced by
// the global caption text colour, which depends on the activity but not on the part.
COLORREF CKTVisualManager2007::GetCaptionPartColor(BOOL active, BOOL titlePart) const
{
    COLORREF color = titlePart ? (active ? m_clrCaptionActiveTitleText : m_clrCaptionInactiveTitleText)
                               : (active ? m_clrCaptionActiveText : m_clrCaptionInactiveText);
    if (color == kNoColor) color = globalData.GetCaptionTextColor(active, FALSE, nullptr);
    return color;
}

// Measures both parts, places them as one block, then draws them in turn while the free area
// shrinks from the reading side. No gap is added between them, so any separator has to be in the
// strings. The font selected in the DC serves for measuring and drawing.
void CKTVisualManager2007::DrawCaptionText(CDC* dc, CRect rect, const CString& title, const CString& document,
                                           BOOL prefix, BOOL active, BOOL rightToLeft, BOOL center, BOOL glow,
                                           int glowSize, int /*glowMargin*/)
{
    if (dc == nullptr || (title.IsEmpty() && document.IsEmpty()) || rect.IsRectEmpty()) return;
    // DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX keeps an ampersand in a
    // document name as a character instead of an underline mark.
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | (rightToLeft ? DT_RTLREADING : 0);
    CaptionPart parts[2] = {{title, GetCaptionPartColor(active, TRUE), 0},
                            {document, GetCaptionPartColor(active, FALSE), 0}};
    // With an empty document the swap is skipped, so the title stays in the first slot, the only
    // one the loops then visit.
    if (prefix && !document.IsEmpty()) std::swap(parts[0], parts[1]);
    const int count = document.IsEmpty() ? 1 : 2;
    int total = 0;
    for (int index = 0; index < count; ++index) {
        parts[index].width = dc->GetTextExtent(parts[index].text).cx;
        total += parts[index].width;
    }
    CRect area = rect;
    // Text wider than the caption is not centred but starts at the edge, so that its end is what
    // gets cut. For a rect from 100 to 500 and a total of 200, start is 200: the area begins there
    // left to right, or ends at 400 right to left.
    if (center && total <= rect.Width()) {
        const int start = rect.left + (rect.Width() - total) / 2;
        if (rightToLeft)
            area.right = start + total;
        else
            area.left = start;
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->GetTextColor();
    // Stops once the area is used up. In an area of 100, parts of 70 and 50 get 70 and 30, and the
    // second ends in an ellipsis.
    for (int index = 0; index < count && area.Width() > 0; ++index) {
        const CaptionPart& part = parts[index];
        if (part.text.IsEmpty()) continue;
        CRect piece = area;
        if (rightToLeft) {
            // Right to left, the first part takes the right end and the next continues to its
            // left.
            piece.left = std::max(area.left, area.right - part.width);
            area.right = piece.left;
        } else {
            piece.right = std::min(area.right, area.left + part.width);
            area.left = piece.right;
        }
        if (glow) {
            DrawTextWithGlow(dc, part.text, piece, format, glowSize, part.color);
        } else {
            dc->SetTextColor(part.color);
            dc->DrawText(part.text, piece, format);
        }
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}

// ---- caption buttons ----

namespace {

// The main window's DPI scale (1 without a main window).
double MainWindowScale()
{
    CWnd* main = AfxGetMainWnd();
    return globalData.GetDpiScale(main != nullptr ? main->GetSafeHwnd() : nullptr);
}

// The row numbers give the order of the icon states from the top of the image. They differ from
// the state numbers below: hot is state 2 but row 1, pressed is state 1 but row 2.
constexpr int kRowNormal = 0, kRowHot = 1, kRowPressed = 2, kRowInactive = 3;
constexpr int kStatePressed = 1, kStateHot = 2;

}  // namespace

// The size index is 0 for the normal icons and 1 for the small ones. Other commands give null,
// which the caller must test.
CKTToolBarImages* CKTVisualManager2007::CaptionButtonImages(UINT command, int size)
{
    switch (command) {
    case SC_MINIMIZE: return &m_SysBtnMinimizeImages[size];
    case SC_MAXIMIZE: return &m_SysBtnMaximizeImages[size];
    case SC_CLOSE: return &m_SysBtnCloseImages[size];
    case SC_RESTORE: return &m_SysBtnRestoreImages[size];
    case SC_CONTEXTHELP: return &m_SysBtnHelpImages[size];
    default: return nullptr;
    }
}

// Draws the back skin only for a hot or pressed button, then the icon centred over it. The scale
// is the main window's, whichever window the caption belongs to.
void CKTVisualManager2007::DrawCaptionSysButton(CDC* dc, CRect rect, UINT command, int state, BOOL smallCaption,
                                                BOOL active, BOOL ribbon, BOOL enabled)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    const double scale = MainWindowScale();
    // The small icons when asked, or when the normal ones do not fit inside the background's corners.
    int size = smallCaption ? 1 : 0;
    if (size == 0) {
        // The restore icon is the measure for every command, so buttons of equal size choose the
        // same set. With corners of 4 on both sides, a button 22 wide leaves 14, too little for a
        // 10 pixel icon at scale 1.5, so the small set is used.
        const CRect& corners = m_ctrlSysBtnBack[0].GetParams().m_rectCorners;
        const CSize restore = m_SysBtnRestoreImages[0].GetImageSize();
        const int width = rect.Width() - corners.left - corners.right;
        const int height = rect.Height() - corners.top - corners.bottom;
        if (width < static_cast<int>(restore.cx * scale) || height < static_cast<int>(restore.cy * scale)) size = 1;
    }
    // The resting row; a hot or pressed state replaces it below, so a button of an inactive frame
    // still lights up under the mouse.
    int row = !active || !enabled ? kRowInactive : kRowNormal;
    if (state == kStatePressed || state == kStateHot) {
        CKTControlRenderer* back = &m_ctrlSysBtnBack[size];
        // The ribbon's button skin goes before the close button's own, which is used only if it
        // was loaded.
        if (m_nStyleType > 19 && ribbon) {
            back = &m_ctrlRibbonBtnNormal[0];
        } else if (command == SC_CLOSE && m_ctrlSysBtnBackClose[size].IsValid()) {
            back = &m_ctrlSysBtnBackClose[size];
        }
        back->Draw(dc, rect, state == kStateHot ? 0 : 1);
        row = state == kStateHot ? kRowHot : kRowPressed;
    }
    CKTToolBarImages* images = CaptionButtonImages(command, size);
    // The back is already drawn here, so a command without an icon still shows its hot or pressed
    // face.
    if (images == nullptr || !images->IsValid()) return;
    const CSize image = images->GetImageSize(TRUE);
    CSize drawn(static_cast<int>(image.cx * scale), static_cast<int>(image.cy * scale));
    // Shrunk in proportion when the scaled icon is larger than the button.
    if (drawn.cx > rect.Width() || drawn.cy > rect.Height()) {
        // The smaller ratio governs both sides: 40 by 30 in a 20 by 20 button gives 0.5 and so 20
        // by 15. The lower limit of 1 keeps a very thin icon from vanishing.
        const double fit = std::min(double(rect.Width()) / drawn.cx, double(rect.Height()) / drawn.cy);
        drawn = CSize(std::max(1, int(drawn.cx * fit)), std::max(1, int(drawn.cy * fit)));
    }
    const CPoint origin(rect.left + (rect.Width() - drawn.cx) / 2, rect.top + (rect.Height() - drawn.cy) / 2);
    // The rows are stacked downwards in the list's one image.
    const CRect source(0, row * image.cy, image.cx, (row + 1) * image.cy);
    // The source is in unscaled image pixels, while the target has the scaled size. For icons 9
    // high, the pressed row runs from 18 to 27.
    images->DrawInRect(dc->GetSafeHdc(), CRect(origin, drawn), 0, CKTToolBarImages::kStretch,
                       CKTToolBarImages::kStretch, source);
}
