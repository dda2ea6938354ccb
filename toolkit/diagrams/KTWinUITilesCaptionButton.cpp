/*
 * Measures and paints one caption bar button: an optional image on the left, with a name and a
 * description line to its right. GetSize works out the space needed and stores the name and text
 * heights in the object; OnDraw later uses those heights to centre the text inside m_rect. GetSize
 * must therefore run again after the text or fonts change and before the next drawing. Margins,
 * formats and image scaling come from the board in both steps, which keeps the two in agreement.
 */
#include "toolkit/diagrams/KTWinUITilesCaptionButton.h"

#include <algorithm>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTWinUITiles.h"

IMPLEMENT_DYNCREATE(CKTWinUITilesCaptionButton, CKTWinUIBaseObject)

namespace {

constexpr double kUnlimitedWrap = 32676.0;
constexpr double kPressedLighten = 0.1;

// Empty text takes no space at all. A word-wrapped format is measured against a very large width,
// so that the caption is sized as a single run instead of being broken early.
CKTSize MeasureCaptionText(CKTGraphicsManager* gm, const CString& text, const CKTTextFormat& format)
{
    if (text.IsEmpty()) return CKTSize();
    return gm->GetTextSize(text, format, format.IsWordWrap() ? kUnlimitedWrap : 0.0);
}

bool HasArea(const CKTSize& size)
{
    return size.cx != 0.0 && size.cy != 0.0;
}

}  // namespace

// With margins 10 x 8, an image of 32 x 32, a name of 80 x 16 and a description of 100 x 12, the
// description grows to 14 high, the text is 100 x 30, and the result is 32 + 100 + 25 = 157 by
// max(30, 32) + 16 = 48.
CKTSize CKTWinUITilesCaptionButton::GetSize(CKTGraphicsManager* gm)
{
    if (m_pOwner == nullptr || gm == nullptr) return CKTSize();
    const double hm = m_pOwner->GetHorzMargin(), vm = m_pOwner->GetVertMargin();
    BOOL scaled = FALSE;
    const CKTSize image = m_Image.IsEmpty() ? CKTSize() : m_pOwner->GetImageSizeScaled(gm, m_Image, scaled);
    const CKTSize name = MeasureCaptionText(gm, m_strName, m_pOwner->GetCaptionButtonFormat());
    CKTSize description = MeasureCaptionText(gm, m_strDescriptionText, m_pOwner->GetNameFormat());
    double textWidth = name.cx;
    if (HasArea(description) && HasArea(name)) {
        description.cy += vm * 0.25;
        textWidth = std::max(name.cx, description.cx);
    }
    m_dblNameHeight = name.cy;
    m_dblTextHeight = name.cy + description.cy;
    if (HasArea(image)) {
        if (!HasArea(name)) return CKTSize(image.cx + 1.5 * hm, image.cy + 1.5 * vm);
        return CKTSize(image.cx + textWidth + 2.5 * hm, std::max(m_dblTextHeight, image.cy) + 2.0 * vm);
    }
    // A description alone doesn't make a button: without an image and a name the size is zero.
    if (!HasArea(name)) return CKTSize();
    return CKTSize(textWidth + hm, m_dblTextHeight + vm);
}

void CKTWinUITilesCaptionButton::OnDraw(CKTWinUITiles* board, CKTGraphicsManager* gm, BOOL pressed,
                                        BOOL highlighted)
{
    if (board == nullptr || gm == nullptr || m_rect.IsEmpty()) return;
    const double hm = board->GetHorzMargin(), vm = board->GetVertMargin();
    // The CKTRect arguments run left, right, top, bottom.
    const CKTRect inner(m_rect.left + hm / 2.0, m_rect.right - hm / 2.0, m_rect.top + vm / 2.0,
                        m_rect.bottom - vm / 2.0);
    double x = inner.left;
    if (!m_Image.IsEmpty()) {
        BOOL scaled = FALSE;
        const CKTSize image = board->GetImageSizeScaled(gm, m_Image, scaled);
        if (HasArea(image)) {
            gm->DrawImage(m_Image, CKTPoint(inner.left + hm / 2.0, inner.top + vm / 2.0),
                          scaled ? image : CKTSize(), 1.0);
            // Half a margin lies before the image and half after it, hence a whole one here.
            x += image.cx + hm;
        }
    }
    if (!m_strName.IsEmpty()) {
        CKTColor color = TextColorOr(board->GetCaptionTextBrush().GetColor());
        if (pressed || highlighted) color.MakeLighter(kPressedLighten);
        const CKTBrush brush(color);
        // Centres the text block using the heights from GetSize. With inner from 0 to 40, a text
        // height of 30 and a name height of 16, the name box runs from 5 to 22 and the description
        // from 22 to 40.
        const double top = (inner.top + inner.bottom) / 2.0 - m_dblTextHeight / 2.0;
        CKTRect nameBox(x, inner.right, top, top + m_dblTextHeight);
        if (!m_strDescriptionText.IsEmpty()) {
            nameBox.bottom = top + m_dblNameHeight + 1.0;
            gm->DrawText(m_strDescriptionText, CKTRect(x, inner.right, nameBox.bottom, inner.bottom),
                         board->GetNameFormat(), brush);
        }
        gm->DrawText(m_strName, nameBox, board->GetCaptionButtonFormat(), brush);
    }
    if (board->GetSelected() == this)
        board->DrawFocusRect(gm, CKTRect(inner.left + 1, inner.right - 1, inner.top + 1, inner.bottom - 1));
}
