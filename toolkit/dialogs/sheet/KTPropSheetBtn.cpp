/*
 * Draws the button entirely by itself from its enabled, pushed, highlighted and focus states.
 * WindowProc answers WM_PAINT without the base class and repaints after gaining focus, because
 * focus alone can change the picture. Paint composes the background and the image or glyph in
 * memory, then copies the result to the window in one step.
 */
#include "toolkit/dialogs/sheet/KTPropSheetBtn.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTPropSheetBtn, CKTButton)

namespace {
constexpr int kBackArrowGlyph = 38;
}  // namespace

int CKTPropSheetBtn::StateImage() const
{
    if (!IsWindowEnabled()) return 0;
    // A press counts only while the button is also highlighted; pushed without the highlight, it
    // shows 2 if focused and otherwise 1.
    if (m_bPushed && m_bHighlighted) return 3;
    if (m_bHighlighted || ::GetFocus() == GetSafeHwnd()) return 2;
    return 1;
}

void CKTPropSheetBtn::Paint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
    CBitmap* previous = memory.SelectObject(&bitmap);
    globalData.DrawParentBackground(GetSafeHwnd(), &memory, client);
    auto* sheet = dynamic_cast<CKTPropertySheet*>(GetParent());
    if (sheet != nullptr) {
        CKTToolBarImages& images = sheet->GetBackButtonImages();
        // StateImage returns 0 to 3, so a list with fewer than four images cannot serve every
        // state and the glyph is drawn instead.
        if (images.GetCount() >= 4 && !sheet->m_bTextMetrics) {
            const CKTToolBarImages& source =
                globalData.nBitsPerPixel <= 8 && sheet->m_imgBackResource.GetCount() >= 4 ? sheet->m_imgBackResource : images;
            source.DrawInRect(memory.GetSafeHdc(), client, StateImage(), 1, 1);
        } else {
            const int variant = !IsWindowEnabled() ? CMenuGlyphs::kGray
                                : (m_bHighlighted || ::GetFocus() == GetSafeHwnd()) ? CMenuGlyphs::kDarkGray
                                                                                      : CMenuGlyphs::kBlack;
            CMenuGlyphs::DrawCentered(&memory, kBackArrowGlyph, client, variant);
        }
    }
    paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // Locals are destroyed in reverse order, the bitmap before the DC, so the bitmap must be
    // deselected by then.
    memory.SelectObject(previous);
}

LRESULT CKTPropSheetBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        Paint();
        return 0;
    }
    if (message == WM_SETFOCUS) {
        const LRESULT result = CKTButton::WindowProc(message, wParam, lParam);
        RedrawWindow();
        return result;
    }
    return CKTButton::WindowProc(message, wParam, lParam);
}
