// The tooltip's painting: background, border, image, label, separator,
// description and hint line, into a memory DC over the paint DC.
#include <algorithm>
#include <iterator>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// Marks a record colour as not set. The fallback depends on the place: info text, the look's fill,
// a solid fill instead of a gradient, or the look's separator colour.
constexpr COLORREF kTipNoColor = static_cast<COLORREF>(-1);
constexpr COLORREF kTipKeepColor = 0xFF000000;  // a look's "leave the colour as it is"
constexpr int kTipGradientAngle = 90;
constexpr int kTipHintLineInset = 5;  // at 96 DPI
constexpr int kTipLargeImageWidth = 32;  // wider images take the description's full width
constexpr UINT kTipButtonStates = CKTToolbarButton::kChecked | CKTToolbarButton::kPressed | CKTToolbarButton::kDisabled;

COLORREF TipColorOrInfoText(COLORREF color)
{
    return color == kTipNoColor ? ::GetSysColor(COLOR_INFOTEXT) : color;
}

// Selects a font for the life of the object.
class TipFontScope {
public:
    // Borrows both DC and font, so both have to outlive the scope.
    TipFontScope(CDC* dc, CFont& font) : m_dc(dc), m_previous(dc->SelectObject(&font)) {}
    ~TipFontScope() { m_dc->SelectObject(m_previous); }
    TipFontScope(const TipFontScope&) = delete;
    TipFontScope& operator=(const TipFontScope&) = delete;

private:
    CDC* m_dc;
    CFont* m_previous;
};

}  // namespace

CString CKTToolTipCtrl::GetLabel()
{
    CString label;
    GetWindowText(label);
    return label;
}

// The colours are local copies here, so what the fill writes into them is dropped; PaintContent
// resolves them again for the text and border.
BOOL CKTToolTipCtrl::OnEraseBkgnd(CDC* dc)
{
    if (IsBalloon()) return BOOL(Default());
    CRect client;
    GetClientRect(client);
    COLORREF text = TipColorOrInfoText(m_params.textColor);
    COLORREF border = TipColorOrInfoText(m_params.borderColor);
    OnFillBackground(dc, client, text, border);
    return TRUE;
}

void CKTToolTipCtrl::OnPaint()
{
    // The default handler opens its own paint DC, so it has to run before CKTPaintDC is made: by
    // then the update region would be validated and nothing left to paint.
    if (IsBalloon()) {
        Default();
        return;
    }
    CKTPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(paint, client);
    PaintContent(memory.GetDC(), client);
}

// Paints from back to front, then places the text parts at a running y. It relies on m_imageSize
// and m_margins being set already, and its offsets have to agree with the measured size, or parts
// get clipped.
void CKTToolTipCtrl::PaintContent(CDC& dc, const CRect& client)
{
    CRect margin;
    GetMargin(margin);
    CRect content = client;
    content.DeflateRect(margin.left, margin.top, margin.right, margin.bottom);
    content.DeflateRect(m_margins.cx, m_margins.cy);

    COLORREF border = TipColorOrInfoText(m_params.borderColor);
    COLORREF text = TipColorOrInfoText(m_params.textColor);
    // The fill takes both colours by reference and may replace them, so the pen and the text
    // colour are made from them only afterwards.
    OnFillBackground(&dc, client, text, border);
    CPen pen(PS_SOLID, 1, border);
    // This pen draws the cut-corner outline and also the separator, so it stays selected until the
    // end.
    CPen* previousPen = dc.SelectObject(&pen);
    OnDrawBorder(&dc, client, border);

    int imageBottom = 0;
    if (m_imageSize != CSize(0, 0) && m_params.drawIcon) {
        const CRect image(content.TopLeft(), m_imageSize);
        OnDrawIcon(&dc, image);
        // The text moves right by the stored image size whatever OnDrawIcon returns, which keeps
        // the layout as measured.
        content.left += m_margins.cx + m_imageSize.cx;
        imageBottom = image.bottom + m_margins.cy;
    }

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    const CSize label = OnDrawLabel(&dc, content, FALSE);
    // One and a half margins separate label and description, with the separator half a margin
    // above the description. With a margin of 4 and a label 13 high, the description starts 19
    // below the content's top and the line lies at 17.
    int y = content.top + label.cy + m_margins.cy * 3 / 2;
    if (HasDescription()) {
        if (m_params.drawSeparator) OnDrawSeparator(&dc, content.left, content.right, y - m_margins.cy / 2);
        CRect description = content;
        description.top = y;
        y += m_margins.cy + OnDrawDescription(&dc, description, FALSE).cy;
    }
    if (!m_hint.IsEmpty()) {
        // A tall image can reach below the text, and the hint line must clear both. With text
        // ending at 40 and an image ending at 44 plus a margin of 4, the line goes to 48.
        y = std::max(y, imageBottom);
        const COLORREF line =
            m_params.borderColor != kTipNoColor ? m_params.borderColor : CKTVisualManager::Current()->GetSeparatorColor();
        const int inset = Scaled(kTipHintLineInset);
        CKTDrawManager(dc).PaintLine(client.left + inset, y, client.right - inset, y, line);
        // The hint spans the whole client width, under the image too, and takes all the height
        // that is left, in which it is centred.
        CRect hint(client.left, y, client.right, client.bottom);
        hint.DeflateRect(m_margins.cx, 0);
        OnDrawHint(&dc, hint, FALSE);
    }
    // The pen must leave the DC before it is destroyed at the end of this scope.
    dc.SelectObject(previousPen);
}

void CKTToolTipCtrl::OnFillBackground(CDC* dc, CRect rect, COLORREF& textColor, COLORREF& borderColor)
{
    if (m_params.fillColor == kTipNoColor) {
        CKTVisualManager::Current()->FillTooltip(dc, this, rect, textColor, borderColor);
    } else if (m_params.fillGradientColor == kTipNoColor) {
        dc->FillSolidRect(rect, m_params.fillColor);
    } else {
        // An angle of -1 in the record stands for the default of 90.
        const int angle = m_params.gradientAngle == -1 ? kTipGradientAngle : m_params.gradientAngle;
        CKTDrawManager(*dc).PaintAngledGradient(rect, m_params.fillGradientColor, m_params.fillColor, angle);
    }
}

void CKTToolTipCtrl::OnDrawBorder(CDC* dc, CRect rect, COLORREF borderColor)
{
    if (globalData.bIsWindows8 || m_cornerSize.cx <= 0 || m_cornerSize.cy <= 0) {
        dc->Draw3dRect(rect, borderColor, borderColor);
        return;
    }
    // An outline with cut corners in the selected pen.
    const int cx = m_cornerSize.cx / 2;
    // Halving can give 0: a corner size of 1 yields a square corner. A rectangle's right and
    // bottom edges lie outside it, hence the -1. For 100 by 40 at the origin with corners of 6,
    // the outline runs from (3, 0) to (96, 0), (99, 3), (99, 36) and so on.
    const int cy = m_cornerSize.cy / 2;
    const int left = rect.left, top = rect.top, right = rect.right - 1, bottom = rect.bottom - 1;
    // Polyline does not close a figure, so the first point is repeated at the end.
    const POINT outline[] = {{left + cx, top},     {right - cx, top},    {right, top + cy}, {right, bottom - cy},
                             {right - cx, bottom}, {left + cx, bottom}, {left, bottom - cy}, {left, top + cy},
                             {left + cx, top}};
    dc->Polyline(outline, int(std::size(outline)));
}

BOOL CKTToolTipCtrl::OnDrawIcon(CDC* dc, CRect rect)
{
    if (m_imageFromOwner) {
        CWnd* owner = OwnerWindow();
        // SendMessage returns only after the owner has drawn, so passing the address of the local
        // rectangle is sound; changes the owner makes to it do not reach the caller.
        return owner != nullptr && owner->SendMessage(VIVI_ON_DRAW_TOOLTIP_IMAGE,
                                                      reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                                                      reinterpret_cast<LPARAM>(&rect)) != 0;
    }
    if (m_pHotButton == nullptr || m_pHotImages == nullptr) return FALSE;
    // The button paints its image as it would at rest, outside customisation.
    const UINT style = m_pHotButton->GetStyle();
    // The button is shared with its toolbar, so its style is changed only for this call and put
    // back below, also when BeginDraw fails.
    m_pHotButton->SetStyle(style & ~kTipButtonStates);
    ImageDrawContext context;
    const BOOL open = m_pHotImages->BeginDraw(context, rect.Size());
    if (open) {
        m_pHotButton->Paint(dc, rect, m_pHotImages, TRUE, FALSE, FALSE, FALSE, FALSE);
        m_pHotImages->EndDraw(context);
    }
    m_pHotButton->SetStyle(style);
    return open;
}

CSize CKTToolTipCtrl::OnDrawLabel(CDC* dc, CRect rect, BOOL calculateOnly)
{
    CString label = Shown(GetLabel());
    // Neither GetTextExtent nor DrawText without DT_EXPANDTABS expands tabs, so blanks keep
    // measuring and drawing alike.
    label.Replace("\t", "    ");
    const BOOL described = HasDescription();
    // Bold sets the label off from a description; a label on its own keeps the normal font.
    // Measuring runs through the same choice, so the width fits the font drawn.
    CFont& font = m_params.boldLabel && described ? globalUtils.GetBoldFont(m_hWnd)
                                                   : globalUtils.GetStatusStyleFont(m_hWnd);
    TipFontScope scope(dc, font);
    if (label.Find('\n') >= 0) {
        dc->DrawText(label, rect, DT_NOPREFIX | (calculateOnly ? DT_CALCRECT : 0u));
        return rect.Size();
    }
    if (calculateOnly) return dc->GetTextExtent(label);
    UINT format = DT_SINGLELINE | DT_NOCLIP;
    // Only a label that stands alone is centred. DrawText then returns the offset from the
    // rectangle's top to the text's bottom, not the text height, which does no harm as nothing is
    // placed below it.
    if (!described && m_hint.IsEmpty()) format |= DT_VCENTER;
    if (m_pRibbonElement != nullptr || m_literalText) format |= DT_NOPREFIX;
    const int height = dc->DrawText(label, rect, format);
    return CSize(rect.Width(), height);
}

CSize CKTToolTipCtrl::OnDrawDescription(CDC* dc, CRect rect, BOOL calculateOnly)
{
    if (!m_params.drawDescription) return CSize(0, 0);
    TipFontScope scope(dc, globalUtils.GetStatusStyleFont(m_hWnd));
    const int fixed = GetFixedWidth();
    // The fixed width counts the image and its gap, so they come off the text's share. With a
    // fixed width of 200, an image of 16 and a margin of 4, the text gets 180.
    const int imagePart = m_imageSize.cx > 0 ? m_imageSize.cx + m_margins.cx : 0;
    const int right = fixed == 0 || m_imageSize.cx > kTipLargeImageWidth ? rect.left + m_params.maxDescWidth
                                                                       : rect.left + fixed - imagePart;
    // The rectangle is only ever widened: a tip already wider than the computed width keeps its
    // room.
    if (right >= rect.right) rect.right = right;
    // The keep-colour value doubles here as "nothing to restore".
    COLORREF previous = kTipKeepColor;
    if (m_params.useLookColors) {
        const COLORREF color = CKTVisualManager::Current()->GetDescriptionTextColor(this);
        if (color != kTipKeepColor) previous = dc->SetTextColor(color);
    }
    // With DT_CALCRECT the rectangle itself is resized to the wrapped text, so the width returned
    // below is the measured one; when drawing it is the width available.
    const int height = dc->DrawText(Shown(m_description), rect,
                                    DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX | (calculateOnly ? DT_CALCRECT : 0u));
    if (previous != kTipKeepColor) dc->SetTextColor(previous);
    return CSize(rect.Width(), height);
}

// Draws in whatever pen is selected, which PaintContent has set to the border colour.
void CKTToolTipCtrl::OnDrawSeparator(CDC* dc, int left, int right, int y)
{
    dc->MoveTo(left, y);
    dc->LineTo(right, y);
}

CSize CKTToolTipCtrl::OnDrawHint(CDC* dc, CRect rect, BOOL calculateOnly)
{
    if (m_hint.IsEmpty()) return CSize(0, 0);
    int iconPart = 0;
    if (m_params.hintIcon != nullptr) {
        const CSize icon = globalUtils.GetSmallIconSize(m_hWnd);
        if (!calculateOnly) {
            // Rounds the centring up and never starts above the row: a row of 21 with an icon of
            // 16 gives an offset of 3, a row lower than the icon gives 0.
            const int y = std::max(int(rect.top), rect.top + (rect.Height() - icon.cy + 1) / 2);
            ::DrawIconEx(dc->GetSafeHdc(), rect.left + m_margins.cx, y, m_params.hintIcon, icon.cx, icon.cy, 0,
                         nullptr, DI_NORMAL);
        }
        // Reserved when measuring as well as when drawing, so that both agree: an icon of 16 with
        // margins of 4 takes 24.
        iconPart = icon.cx + 2 * m_margins.cx;
        rect.left += iconPart;
    }
    TipFontScope scope(dc, globalUtils.GetStatusStyleFont(m_hWnd));
    const int height = dc->DrawText(m_hint, rect, DT_SINGLELINE | DT_VCENTER | (calculateOnly ? DT_CALCRECT : 0u));
    return CSize(rect.Width() + iconPart, height);
}
