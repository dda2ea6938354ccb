// The skinned look's small controls: check boxes, radio buttons and
// progress bars in the ribbon's skins, combo drop buttons and borders, edit
// borders, and spin buttons in the combo-button colours. Without skins every
// operation is the earlier look's.
#include <algorithm>
#include <cstdlib>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// Turns a control's state flags into either an image index for a skin bitmap or a set of colours
// for a painted gradient and frame. The drawing entry points first test CanDrawSkins and the
// device context and, when a test fails, pass their arguments on to CKTVisualManager2003. The
// private helpers do not repeat that test, so they rely on a checked, non-null context. Skins are
// members used by many drawings, and any temporary change to one must be undone before returning.
// Where states overlap, disabled wins over pressed and pressed over hot.
constexpr int kSkinCentre = 1, kSkinStretch = 3;
constexpr int kComboArrowGlyph = 0;
// These are glyph indexes handed to CMenuGlyphs::DrawCentered, whereas the next line's values are
// bits of DrawSpinButton's state argument.
constexpr int kSpinUp = 7, kSpinDown = 0, kSpinRight = 1, kSpinLeft = 9;
constexpr int kSpinDisabled = 0x10, kSpinHotFirst = 0x4, kSpinHotSecond = 0x8;

// The image within a row of four: disabled 3, pressed and hot 2, hot 1, else 0.
int StateInRow(BOOL hot, BOOL enabled, BOOL pressed)
{
    if (!enabled) return 3;
    // Pressed counts only together with hot: a button held down while not hot gets image 0, the
    // same as at rest.
    if (pressed) return hot ? 2 : 0;
    return hot ? 1 : 0;
}

// A frame in the colour: through the draw manager when alpha must be kept.
void FrameInColor(CDC* dc, const CRect& rect, COLORREF color)
{
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager(*dc).PaintFrameRect(rect, COLORREF(-1), color);
        return;
    }
    // Passing the same colour for both edge pairs turns the 3D rectangle into a plain one-pixel
    // frame.
    dc->Draw3dRect(rect, color, color);
}

}  // namespace

// ---- check boxes, radio buttons and progress bars ----

BOOL CKTVisualManager2007::DrawThemedCheckBox(CDC* dc, CRect rect, BOOL hot, int checkState, BOOL enabled,
                                              BOOL pressed)
{
    if (!CanDrawSkins() || dc == nullptr)
        return CKTVisualManager2003::DrawThemedCheckBox(dc, rect, hot, checkState, enabled, pressed);
    // When the look paints its own mark, a checked box takes row 0, the unchecked box, because the
    // mark is added below. State 2 keeps its own row, and values outside 0 to 2 are clamped so
    // that the index stays within three rows.
    const int row = checkState == 1 && m_bOwnCheckMark ? 0 : std::clamp(checkState, 0, 2);
    // Each check state has a row of four images: state 2, enabled and hot but not pressed, gives 2
    // * 4 + 1 = 9.
    const UINT image = static_cast<UINT>(row * 4 + StateInRow(hot, enabled, pressed));
    const CRect skin = m_ctrlRibbonBtnCheck.GetParams().m_rectImage;
    // The box is centred only when the target is at least as large as the image in both
    // directions; one short side is enough to switch to stretching.
    const bool stretch = m_bOwnCheckMark || rect.Width() < skin.Width() || rect.Height() < skin.Height();
    DrawMirroredInterior(dc, m_ctrlRibbonBtnCheck, rect, stretch ? kSkinStretch : kSkinCentre, image);
    if (m_bOwnCheckMark && checkState == 1) {
        CRect mark = rect;
        // A third is taken off each side, which leaves the middle for the mark: a box 18 wide
        // gives a mark 6 wide, and one 13 wide loses 4 on each side and gives 5.
        mark.DeflateRect(rect.Width() / 3, rect.Height() / 3);
        const COLORREF color = enabled ? m_clrRibbonBtnTextNormal : globalData.clrGrayText;
        // Adding 0.5 before the cast rounds the width to the nearest pixel, so 1.5 becomes 2
        // instead of being cut to 1.
        CKTDrawManager(*dc).PaintCheckMark(mark, color, static_cast<int>(m_dblCheckMarkWidth + 0.5));
    }
    return TRUE;
}

BOOL CKTVisualManager2007::DrawThemedRadioButton(CDC* dc, CRect rect, BOOL hot, BOOL checked, BOOL enabled,
                                                 BOOL pressed)
{
    if (!CanDrawSkins() || dc == nullptr)
        return CKTVisualManager2003::DrawThemedRadioButton(dc, rect, hot, checked, enabled, pressed);
    // Unchecked images come first and checked ones start at 4, so a checked, disabled button uses
    // 4 + 3 = 7.
    const UINT image = static_cast<UINT>((checked ? 4 : 0) + StateInRow(hot, enabled, pressed));
    DrawMirroredInterior(dc, m_ctrlRibbonBtnRadio, rect, m_bOwnCheckMark ? kSkinStretch : kSkinCentre, image);
    return TRUE;
}

// The skin's interior only, mirrored for a right-to-left layout.
void CKTVisualManager2007::DrawMirroredInterior(CDC* dc, CKTControlRenderer& skin, const CRect& rect, int alignment,
                                                UINT image)
{
    // Mirror is tried only in a right-to-left layout, and its result is kept so that the second
    // call undoes exactly a mirroring that took place. Without that undo the shared skin would
    // stay mirrored for the next control.
    const BOOL mirrored = globalData.bIsRTL && skin.Mirror();
    skin.FillInterior(dc, rect, alignment, alignment, image);
    if (mirrored) skin.Mirror();
}

BOOL CKTVisualManager2007::DrawThemedProgressBar(CDC* dc, CRect rect, CRect filled, BOOL vertical, BOOL marquee,
                                                 int position, int minimum, int maximum)
{
    if (!CanDrawSkins() || dc == nullptr)
        return CKTVisualManager2003::DrawThemedProgressBar(dc, rect, filled, vertical, marquee, position, minimum,
                                                           maximum);
    CKTControlRenderer& back = vertical ? m_ctrlRibbonProgressBackV : m_ctrlRibbonProgressBack;
    // The track goes first because the bar is painted over it, inside the track skin's own side
    // widths.
    back.Draw(dc, rect, 0);
    CRect inner = rect;
    const CRect sides = back.GetParams().m_rectSides;
    inner.DeflateRect(sides.left, sides.top, sides.right, sides.bottom);
    if (marquee) {
        // A range whose ends are equal shows only the empty track in marquee mode.
        if (minimum != maximum) DrawProgressMarquee(dc, inner, vertical, position, minimum, maximum);
        return TRUE;
    }
    DrawProgressChunk(dc, inner, filled, vertical, position == minimum);
    return TRUE;
}

// The infinity skin's image for the position's share of the range, limited
// to its images; nothing for a skin without images or a reversed range.
void CKTVisualManager2007::DrawProgressMarquee(CDC* dc, const CRect& inner, BOOL vertical, int position,
                                               int minimum, int maximum)
{
    CKTControlRenderer& skin = vertical ? m_ctrlRibbonProgressInfinityV : m_ctrlRibbonProgressInfinity;
    const int count = ProgressFrameCount(skin);
    // Both ends of the range count, so 0 to 99 spans 100 positions. The subtraction is done in 64
    // bits because the distance between two extreme int values does not fit in an int.
    const long long span = static_cast<long long>(maximum) - minimum + 1;
    if (count <= 0 || span <= 0) return;
    // A position outside the range is pulled to the nearer end. The early return above guarantees
    // a span of at least 1, so the upper limit is never below the lower one.
    const long long offset = std::clamp<long long>(static_cast<long long>(position) - minimum, 0, span - 1);
    // With 20 images and a range of 0 to 99, position 37 gives 37 * 20 / 100 = 7. The division
    // rounds down, so each image covers an equal stretch of positions.
    const long long index = std::min<long long>(offset * count / span, count - 1);
    skin.Draw(dc, inner, static_cast<UINT>(index));
}

int CKTVisualManager2007::ProgressFrameCount(const CKTControlRenderer& skin)
{
    if (!skin.IsValid()) return 0;
    const CKTToolBarImages& images = skin.GetImages();
    // A list with several images, or with none, already gives the answer; only a single image
    // needs its bitmap measured.
    if (images.GetCount() != 1) return images.GetCount();
    // One image wide: the frames are stacked downwards in the strip.
    BITMAP strip{};
    const int frameHeight = skin.GetParams().m_rectImage.Height();
    if (frameHeight <= 0 || ::GetObject(images.GetImageWell(), sizeof(strip), &strip) == 0) return 0;
    // Whole frames only: a strip 300 high with frames of 15 gives 20, and a remainder too short
    // for a frame is dropped.
    return std::abs(static_cast<int>(strip.bmHeight)) / frameHeight;
}

void CKTVisualManager2007::DrawProgressChunk(CDC* dc, const CRect& inner, CRect chunk, BOOL vertical, BOOL atMinimum)
{
    chunk.IntersectRect(chunk, inner);
    // An empty bar at the minimum draws nothing, but one past the minimum that is still too short
    // for a pixel goes on, so that its leading edge shows.
    if (chunk.IsRectEmpty() && atMinimum) return;
    const int saved = dc->SaveDC();
    // The pieces below are deliberately placed partly outside the inner rectangle; this clip cuts
    // them off, and RestoreDC at the end brings the caller's clip back.
    dc->IntersectClipRect(inner);
    // An empty intersection loses its position, so a zero-length bar is rebuilt at the starting
    // edge: the left for a horizontal bar, the bottom for a vertical one.
    if (chunk.IsRectEmpty())
        chunk = vertical ? CRect(inner.left, inner.bottom, inner.right, inner.bottom)
                         : CRect(inner.left, inner.top, inner.left, inner.bottom);
    if (!vertical) {
        // The skin is drawn at the full inner width and slid so that its right end meets the bar's
        // end. With an inner width of 100 from 0 and a bar ending at 30, it covers -70 to 30 and
        // the clip leaves 0 to 30. The bar's left edge is therefore not used.
        if (!chunk.IsRectEmpty())
            m_ctrlRibbonProgressNormal.Draw(dc, CRect(chunk.right - inner.Width(), inner.top, chunk.right, inner.bottom));
        // The extension follows directly after the bar at its image's own width and is left out
        // once the bar reaches the end.
        if (chunk.right != inner.right) {
            const int width = m_ctrlRibbonProgressNormalExt.GetParams().m_rectImage.Width();
            m_ctrlRibbonProgressNormalExt.Draw(dc, CRect(chunk.right, inner.top, chunk.right + width, inner.bottom));
        }
    } else {
        // A vertical bar grows upwards: the skin starts at the bar's top and its surplus height
        // falls below the inner rectangle, where it is clipped.
        if (!chunk.IsRectEmpty())
            m_ctrlRibbonProgressNormalV.Draw(dc, CRect(inner.left, chunk.top, inner.right, chunk.top + inner.Height()));
        if (chunk.top > inner.top) {
            const int height = m_ctrlRibbonProgressNormalExtV.GetParams().m_rectImage.Height();
            m_ctrlRibbonProgressNormalExtV.Draw(dc, CRect(inner.left, chunk.top - height, inner.right, chunk.top));
        }
    }
    dc->RestoreDC(saved);
}

// ---- combo and edit boxes ----

void CKTVisualManager2007::DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                               CWnd* button)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawComboDropButton(dc, rect, disabled, pressed, hot, button);
        return;
    }
    CRect enlarged = rect;
    // One pixel more at the top, right and bottom, but not at the left, where the edge stays in
    // line with the button's rectangle.
    enlarged.InflateRect(0, 1, 1, 1);
    const auto* combo = dynamic_cast<const CKTComboBox*>(button);
    // A null button or another kind of window makes the cast yield null, and drawing then goes on
    // with the combo skin or the colours.
    if (combo != nullptr && combo->m_bRibbonPushButton) {
        CBrush& back = disabled ? globalData.brBtnFace : globalData.brWindow;
        ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(back.GetSafeHandle()));
        m_ctrlRibbonBtnPush.Draw(dc, rect, disabled ? 6 : pressed ? 2 : hot ? 1 : 0);
    } else if (m_ctrlComboBoxBtn.IsValid()) {
        m_ctrlComboBoxBtn.Draw(dc, enlarged, disabled ? 3 : pressed ? 2 : hot ? 1 : 0);
    } else {
        struct Colors {
            COLORREF start, finish, border;
        };
        Colors colors{m_clrComboBtnGradientStartNormal, m_clrComboBtnGradientFinishNormal,
                      m_clrComboBtnGradientStartNormal};
        if (disabled)
            colors = {m_clrComboBtnGradientStartDisabled, m_clrComboBtnGradientFinishDisabled,
                      m_clrComboBtnBorderDisabled};
        else if (hot && !pressed)
            colors = {m_clrComboBtnGradientStartHighlighted, m_clrComboBtnGradientFinishHighlighted,
                      m_clrComboBtnBorderHighlighted};
        else if (pressed)
            colors = {m_clrComboBtnGradientStartPressed, m_clrComboBtnGradientFinishPressed,
                      m_clrComboBtnBorderPressed};
        // A border colour of kNoColor means that this state has no frame.
        if (colors.border != kNoColor) FrameInColor(dc, enlarged, colors.border);
        CRect gradient = rect;
        // The frame's top, right and bottom edges lie outside the gradient's rectangle, but its
        // left edge shares the first column. Starting one pixel later keeps that edge visible when
        // hot or pressed.
        if (hot || pressed) gradient.left += 1;
        CKTDrawManager(*dc).PaintLinearGradient(gradient, colors.start, colors.finish, TRUE);
    }
    // Taking two pixels off the bottom moves the centred arrow up by one.
    rect.bottom -= 2;
    CMenuGlyphs::DrawCentered(dc, kComboArrowGlyph, rect, disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack);
}

void CKTVisualManager2007::DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawComboBoxBorder(dc, rect, disabled, hot, pressed);
        return;
    }
    rect.DeflateRect(1, 1);
    COLORREF color = m_clrComboBorderNormal;
    // Glass changes only the resting colour; the disabled, hot and pressed colours are the same on
    // glass and off it.
    if (disabled)
        color = m_clrComboBorderDisabled;
    else if (hot && !pressed)
        color = m_clrComboBorderHighlighted;
    else if (pressed)
        color = m_clrComboBorderPressed;
    else if (CKTDrawOnGlass::IsDrawOnGlass())
        color = m_clrComboBtnGradientStartNormal;
    FrameInColor(dc, rect, color);
}

void CKTVisualManager2007::DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawEditBoxBorder(dc, rect, disabled, highlighted);
        return;
    }
    rect.DeflateRect(1, 1);
    FrameInColor(dc, rect, disabled ? m_clrEditBorderDisabled : highlighted ? m_clrEditBorderHighlighted
                                                                            : m_clrEditBorderNormal);
}

// ---- spin buttons ----

// One arrow part at rest or disabled: the combo button's normal (or
// disabled) colours, framed when the set has a border.
void CKTVisualManager2007::FillSpinButton(CDC* dc, CWnd* spin, CRect rect, BOOL disabled)
{
    // DrawSpinButton calls this for each half that is neither pressed nor hot, and for both halves
    // when the control is disabled.
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillSpinButton(dc, spin, rect, disabled);
        return;
    }
    if (disabled)
        FillFramedGradient(dc, rect, m_clrComboBtnGradientStartDisabled, m_clrComboBtnGradientFinishDisabled,
                           m_clrComboBtnBorderDisabled);
    else
        FillFramedGradient(dc, rect, m_clrComboBtnGradientStartNormal, m_clrComboBtnGradientFinishNormal,
                           m_clrComboBtnBorderNormal);
}

void CKTVisualManager2007::FillFramedGradient(CDC* dc, CRect rect, COLORREF start, COLORREF finish, COLORREF border)
{
    // The rectangle shrinks only when a frame was drawn, so without a border the gradient fills it
    // to the edge and with one it does not paint over the frame.
    if (border != kNoColor) {
        FrameInColor(dc, rect, border);
        rect.DeflateRect(1, 1);
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, start, finish, TRUE);
}

void CKTVisualManager2007::DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawSpinButton(dc, rect, state, horizontal, window);
        return;
    }
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    // Either source is enough to disable the spin; without a window handle only the state bit
    // decides.
    const BOOL disabled = (handle != nullptr && !::IsWindowEnabled(handle)) || (state & kSpinDisabled) != 0;
    CRect halves[2] = {rect, rect};
    int glyphs[2] = {kSpinUp, kSpinDown};
    if (horizontal) {
        // Half 0 is the right part and half 1 the left. They share the split line, so an odd width
        // leaves no gap: 17 pixels from 0 split at 17 - 8 = 9, giving 9 on the left and 8 on the
        // right.
        const int split = rect.right - rect.Width() / 2;
        halves[0].left = split;
        halves[1].right = split;
        glyphs[0] = kSpinRight;
        glyphs[1] = kSpinLeft;
        // In a right-to-left window only the arrows change places; the rectangles and the state
        // bits still refer to the same halves.
        if (handle != nullptr && (::GetWindowLong(handle, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
            std::swap(glyphs[0], glyphs[1]);
    } else {
        const int split = rect.bottom - rect.Height() / 2;
        halves[0].bottom = split;
        halves[1].top = split;
    }
    // The low two bits hold the pressed half counted from 1: 1 becomes half 0, 2 becomes half 1,
    // and 0 becomes -1, which matches neither.
    const int pressed = (state & 3) - 1;
    // If both hot bits are set, the first half wins, so at most one half is drawn hot.
    const int hot = (state & kSpinHotFirst) != 0 ? 0 : (state & kSpinHotSecond) != 0 ? 1 : -1;
    for (int half = 0; half < 2; ++half) {
        if (disabled || (half != pressed && half != hot))
            FillSpinButton(dc, window, halves[half], disabled);
        else if (half == pressed)
            FillFramedGradient(dc, halves[half], m_clrComboBtnGradientStartPressed, m_clrComboBtnGradientFinishPressed,
                               m_clrComboBtnBorderPressed);
        else
            FillFramedGradient(dc, halves[half], m_clrComboBtnGradientStartHighlighted,
                               m_clrComboBtnGradientFinishHighlighted, m_clrComboBtnBorderHighlighted);
        CMenuGlyphs::DrawCentered(dc, glyphs[half], halves[half], disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack);
    }
    // The spin of a tab window is framed, halves and all, in the tabs' frame colour.
    const auto* spin = dynamic_cast<const CKTSpinButtonCtrl*>(window);
    if (spin == nullptr || !spin->IsTabSpin()) return;
    const COLORREF frame = GetTabFrameColor(nullptr);
    // These frames must come after the fills, which would otherwise cover them.
    for (const CRect& part : {rect, halves[0], halves[1]}) dc->Draw3dRect(part, frame, frame);
}

// ---- frames of controls the look draws ----

void CKTVisualManager2007::DrawThemedControlFrame(CDC* dc, CWnd* window, CRect rect, int state)
{
    constexpr int kSelected = 1, kOtherHot = 0x800, kHot = 0x40;
    const auto* control = dynamic_cast<const CKTWnd*>(window);
    if (!CanDrawSkins() || dc == nullptr || control == nullptr || !control->IsVisualManagerStyle()) {
        CKTVisualManager2003::DrawThemedControlFrame(dc, window, rect, state);
        return;
    }
    // A disabled control gets no frame at all, not even the earlier look's.
    if (window->GetSafeHwnd() != nullptr && !window->IsWindowEnabled()) return;
    // The state is compared as a whole and not bit by bit, so a combination such as 0x41 draws
    // nothing.
    switch (state) {
    case kSelected: m_ctrlToolBarBtn.Draw(dc, rect, 2); break;
    case kOtherHot: m_ctrlToolBarBtn.Draw(dc, rect, 1); break;
    case kHot: m_ctrlToolBarBtn.Draw(dc, rect, 3); break;
    default: break;
    }
}
