// The tile board's model: its items and their order, metrics, colours and
// text formats, and the helpers its parts share.
#include "toolkit/diagrams/KTWinUITiles.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/visual/KTVisualQueries.h"

// Keeps the tile board's items in owning lists beside a separate display order, and holds the
// metrics, brushes and text formats the board is laid out and drawn with. A tile enters the owning
// list first and then the display order, whose position index spares a walk while that order is
// sorted. An item removed singly is unlinked, dropped from the interaction pointers and then
// deleted. Margin and square setters store scale-1 values from which ApplyMetrics derives the ones
// in use. Adding or removing items and ApplyMetrics mark the board dirty; no layout is computed
// here.
IMPLEMENT_DYNCREATE(CKTWinUITiles, CKTBaseVisualObject)

namespace {

const CKTColor kSteelBlue(70.0 / 255.0, 130.0 / 255.0, 180.0 / 255.0, 1.0);
const CKTColor kTileGreen(0.0, 128.0 / 255.0, 0.0, 1.0);
const CKTColor kWhite(1.0, 1.0, 1.0, 1.0);
constexpr UINT kWantAllKeys = 4;  // DLGC_WANTALLKEYS
constexpr float kFocusMiterLimit = 10.0f;
constexpr int kDashStyle = 1;

// Without a usable regular font the result is a zeroed LOGFONT with height -12, so the sizes the
// constructor derives from the height do not collapse to zero.
LOGFONT RegularLogFont()
{
    LOGFONT logFont{};
    CFont& font = globalData.fontRegular;
    if (font.GetSafeHandle() == nullptr || font.GetLogFont(&logFont) == 0) logFont.lfHeight = -12;
    return logFont;
}

// The regular font with its height replaced; every board format clips.
CKTTextFormat BoardFormat(LONG height, int textAlign, int paragraphAlign, int weight = 0, BOOL wrap = FALSE)
{
    LOGFONT logFont = RegularLogFont();
    logFont.lfHeight = height;
    // A weight of 0 means "keep the regular font's own weight".
    if (weight != 0) logFont.lfWeight = weight;
    CKTTextFormat format(logFont);
    format.SetTextAlignment(textAlign);
    format.SetParagraphAlignment(paragraphAlign);
    format.SetWordWrap(wrap);
    format.SetClipText(TRUE);
    return format;
}

}  // namespace

CKTWinUITiles::CKTWinUITiles()
    : m_strokeFocus(0, 0, 0, 0, kFocusMiterLimit, kDashStyle, 0.0f),
      m_brCaptionText(kWhite),
      m_brTileDefault(kTileGreen),
      m_brTileHotDefault(kTileGreen),
      m_clrTileText(kWhite),
      m_BadgeGlyphs(kBadgeStripId, "PNG"),
      m_NavigationImage(kNavigationStripId, "PNG")
{
    m_bIsInteractive = TRUE;
    // The hot brush starts as a copy of the normal tile colour and is darkened in place, so it
    // must be initialised with that colour first.
    m_brTileHotDefault.MakeDarker(kHotDarken);
    const LONG h = RegularLogFont().lfHeight;
    // Font heights are usually negative (character height), so the magnitude is taken for lengths.
    // A height of -12 gives a square of 12 x 12 + 10 = 154 by 10 x 12 + 10 = 130.
    const double side = std::abs(static_cast<double>(h));
    m_sizeSquare = m_sizeSquareUnscaled = CKTSize(12.0 * side + 10.0, 10.0 * side + 10.0);
    using TF = CKTTextFormat;
    m_tfCaption = BoardFormat(3 * h, TF::kLeading, TF::kCentreParagraph);
    m_tfGroupCaption = BoardFormat(2 * h, TF::kLeading, TF::kCentreParagraph);
    // Integer arithmetic: multiplying before dividing keeps the fraction, and the sign of the
    // height carries through. From -12 this gives -15, and the badge format below gets -12 x 4 / 3
    // = -16.
    m_tfCaptionButton = BoardFormat(h * 5 / 4, TF::kLeading, TF::kCentreParagraph);
    m_tfHeader = BoardFormat(2 * h, TF::kLeading, TF::kTop);
    m_tfName = BoardFormat(h, TF::kLeading, TF::kTop);
    m_tfBadge = BoardFormat(h * 4 / 3, TF::kCentreText, TF::kCentreParagraph, FW_BOLD);
    m_tfText = BoardFormat(h, TF::kLeading, TF::kTop, 0, TRUE);
    m_ScrollBar.SetParentVisualObject(this);
    // Goes through this class's setter rather than the base one so that the focus brush is derived
    // as well.
    SetFillBrush(CKTBrush(kSteelBlue), FALSE);
}

CKTWinUITiles::~CKTWinUITiles()
{
    RemoveAll();
}

// ---- items ----

void CKTWinUITiles::AddTile(CKTWinUITile* tile, int group)
{
    if (tile == nullptr) return;
    tile->m_pOwner = this;
    // The group must be set before InsertTileSorted, which reads it as the first half of the sort
    // key.
    tile->m_nGroup = group;
    m_lstTiles.AddTail(tile);
    InsertTileSorted(tile);
    SetDirty(TRUE, FALSE);
}

// Uses the index when it is valid or can be rebuilt; otherwise it walks the list and applies the
// same rule tile by tile.
void CKTWinUITiles::InsertTileSorted(CKTWinUITile* tile)
{
    // Placed before the first tile of a later group, or of the same group
    // and greater importance.
    if (!m_bOrderIndexValid) RebuildOrderIndex();
    const std::pair<int, int> key(tile->m_nGroup, tile->m_nImportance);
    if (m_bOrderIndexValid) {
        // upper_bound skips equal keys, so tiles of equal rank keep the order they were added in.
        // With keys (0,0), (0,5), (1,0), a new (0,5) finds (1,0) and goes just before it.
        const auto next = m_orderIndex.upper_bound(key);
        const POSITION at = next == m_orderIndex.end() ? m_lstTilesOrdered.AddTail(tile)
                                                       : m_lstTilesOrdered.InsertBefore(next->second, tile);
        m_orderIndex.emplace_hint(next, key, at);  // after the tiles of equal keys, as in the list
        return;
    }
    // Reached when the order is not sorted. The first tile that ranks later decides the place:
    // with (1,0), (0,0) in the list, a new (0,0) lands at the very front.
    for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;) {
        const POSITION at = position;
        const CKTWinUITile* other = m_lstTilesOrdered.GetNext(position);
        if (other->m_nGroup > tile->m_nGroup ||
            (other->m_nGroup == tile->m_nGroup && other->m_nImportance > tile->m_nImportance)) {
            m_lstTilesOrdered.InsertBefore(at, tile);
            return;
        }
    }
    m_lstTilesOrdered.AddTail(tile);
}

// One pass over the display order, tried again at each insertion while the index is invalid, so an
// order that has become sorted regains its index.
void CKTWinUITiles::RebuildOrderIndex()
{
    m_orderIndex.clear();
    // Cleared up front so that the early return below leaves the index marked invalid.
    m_bOrderIndexValid = FALSE;
    // The smallest possible key, so the first tile cannot compare as out of order.
    std::pair<int, int> previous(INT_MIN, INT_MIN);
    for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;) {
        const POSITION at = position;
        const CKTWinUITile* tile = m_lstTilesOrdered.GetNext(position);
        const std::pair<int, int> key(tile->m_nGroup, tile->m_nImportance);
        if (key < previous) {
            m_orderIndex.clear();
            return;  // arranged by hand: adding walks the order
        }
        // Keys arrive in non-decreasing order, so the end is the right hint, and equal keys stay
        // in list order as InsertTileSorted relies on.
        m_orderIndex.emplace_hint(m_orderIndex.end(), key, at);
        previous = key;
    }
    m_bOrderIndexValid = TRUE;
}

// FindIndex walks the list from its head, so calling this for each index in turn costs quadratic
// time.
CKTWinUITile* CKTWinUITiles::GetOrderedTile(int index) const
{
    const POSITION position = m_lstTilesOrdered.FindIndex(index);
    return position != nullptr ? m_lstTilesOrdered.GetAt(position) : nullptr;
}

CKTWinUITilesCaptionButton* CKTWinUITiles::GetCaptionButton(int index) const
{
    const POSITION position = m_lstCaptionButtons.FindIndex(index);
    return position != nullptr ? m_lstCaptionButtons.GetAt(position) : nullptr;
}

void CKTWinUITiles::AddCaptionButton(CKTWinUITilesCaptionButton* button)
{
    if (button == nullptr) return;
    const HWND host = GetOwnerHwnd();
    // With DLGC_WANTALLKEYS a dialog passes keys such as Tab and the arrows to the host instead of
    // handling them itself. Without a host window this step is skipped and the button is still
    // added.
    if (host != nullptr && KTGetVisualQueries().GetVisualHostKind(host) == kTileBoardHost)
        KTGetVisualQueries().SetHostDialogCode(host, kWantAllKeys);
    button->m_pOwner = this;
    // Added at the tail, which leaves a back button at the head.
    m_lstCaptionButtons.AddTail(button);
    SetDirty(TRUE, FALSE);
}

CKTWinUITilesGroupCaption* CKTWinUITiles::FindGroupCaption(int group) const
{
    for (POSITION position = m_lstGroupCaptions.GetHeadPosition(); position != nullptr;) {
        CKTWinUITilesGroupCaption* caption = m_lstGroupCaptions.GetNext(position);
        if (caption->m_nGroup == group) return caption;
    }
    return nullptr;
}

// Creates the group's caption or updates the one it has, so a group gets no second caption here.
// Every attribute is overwritten: arguments left out on an update reset the colours and the
// clickable flag to their defaults.
CKTWinUITilesGroupCaption* CKTWinUITiles::SetGroupCaption(int group, LPCSTR name, const CKTColor& text,
                                                          BOOL clickable, const CKTBrush& fill,
                                                          const CKTBrush& outline)
{
    SetDirty(TRUE, FALSE);
    CKTWinUITilesGroupCaption* caption = FindGroupCaption(group);
    if (name == nullptr) {
        if (caption != nullptr) {
            m_lstGroupCaptions.RemoveAt(m_lstGroupCaptions.Find(caption));
            // ForgetItem has to run before the delete, or the highlighted, pressed, selected or
            // view pointer could be left dangling.
            ForgetItem(caption);
            delete caption;
        }
        return nullptr;
    }
    if (caption == nullptr) {
        caption = CreateGroupCaption(group);
        // The factory is virtual and may decline; nothing has been added to the list at this
        // point.
        if (caption == nullptr) return nullptr;
        caption->m_nGroup = group;
        m_lstGroupCaptions.AddTail(caption);
    }
    caption->m_pOwner = this;
    // A value up to 0xFFFF is taken as a string resource id, as with MAKEINTRESOURCE: 17020 loads
    // string 17020, while a real pointer lies above that range. Id 0 equals null and has already
    // been handled as a removal.
    caption->m_strName = reinterpret_cast<UINT_PTR>(name) <= 0xFFFF
                             ? KTLoadToolkitString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)))
                             : CString(name);
    caption->m_clrText = text;
    caption->m_bIsClickable = clickable;
    caption->m_brFill = fill;
    caption->m_brOutline = outline;
    return caption;
}

void CKTWinUITiles::SetNavigationBackButton(BOOL show, CRuntimeClass* buttonClass)
{
    m_bHasNavigationBack = show;
    if (show) {
        // A back button already present is kept as it is, even if another class is asked for.
        for (POSITION position = m_lstCaptionButtons.GetHeadPosition(); position != nullptr;)
            if (m_lstCaptionButtons.GetNext(position)->IsKindOf(RUNTIME_CLASS(CKTWinUITilesNavigationButton))) return;
        CKTWinUITilesNavigationButton* button = nullptr;
        if (buttonClass != nullptr) {
            CObject* made = buttonClass->CreateObject();
            button = dynamic_cast<CKTWinUITilesNavigationButton*>(made);
            // An object of another kind is not a back button: it is not kept.
            if (button == nullptr) {
                delete made;
                return;
            }
        } else {
            button = new CKTWinUITilesNavigationButton();
        }
        button->m_pOwner = this;
        button->m_strToolTip = KTLoadToolkitString(kBackToolTipId);
        m_lstCaptionButtons.AddHead(button);
        SetDirty(TRUE, FALSE);
        return;
    }
    for (POSITION position = m_lstCaptionButtons.GetHeadPosition(); position != nullptr;) {
        // The position is saved because GetNext moves on before the node is removed; the loop then
        // continues from a node that still exists.
        const POSITION at = position;
        CKTWinUITilesCaptionButton* button = m_lstCaptionButtons.GetNext(position);
        if (!button->IsKindOf(RUNTIME_CLASS(CKTWinUITilesNavigationButton))) continue;
        m_lstCaptionButtons.RemoveAt(at);
        ForgetItem(button);
        delete button;
    }
    SetDirty(TRUE, FALSE);
}

void CKTWinUITiles::ForgetItem(const CKTWinUIBaseObject* item)
{
    if (m_pHighlighted == item) m_pHighlighted = nullptr;
    if (m_pPressed == item) m_pPressed = nullptr;
    if (m_pSelected == item) m_pSelected = nullptr;
    // An open view stays open; closing it then selects nothing freed.
    if (m_pViewObject == item) m_pViewObject = nullptr;
    // The cast serves the list's element type; the item itself is not changed.
    if (POSITION at = m_lstAccObjects.Find(const_cast<CKTWinUIBaseObject*>(item))) m_lstAccObjects.RemoveAt(at);
}

void CKTWinUITiles::RemoveAll()
{
    // The view window goes first, while the item it was opened for still exists.
    DestroyViewWindow();
    while (!m_lstTiles.IsEmpty()) delete m_lstTiles.RemoveHead();
    // This list shares its pointers with m_lstTiles, whose tiles were just deleted, so it is
    // emptied without deleting anything.
    m_lstTilesOrdered.RemoveAll();
    m_orderIndex.clear();
    // An empty order counts as sorted, so the next tile added can use the index at once.
    m_bOrderIndexValid = TRUE;
    while (!m_lstGroupCaptions.IsEmpty()) delete m_lstGroupCaptions.RemoveHead();
    while (!m_lstCaptionButtons.IsEmpty()) delete m_lstCaptionButtons.RemoveHead();
    m_bHasNavigationBack = FALSE;  // the back button went with the others
    m_pHighlighted = m_pPressed = m_pSelected = m_pViewObject = nullptr;
    m_lstAccObjects.RemoveAll();
    // The point (-1, -1) is the mark for "no drag" that IsDragging tests.
    m_ptDragTile = CKTPoint(-1.0, -1.0);
    SetDirty(TRUE, FALSE);
}

// ---- settings ----

void CKTWinUITiles::SetHorizontalLayout(BOOL horizontal)
{
    if (horizontal == m_bIsHorizontalLayout) return;
    m_bIsHorizontalLayout = horizontal;
    SetDirty(TRUE, FALSE);
}

// Unlike the margins, the radius is given at the current scale and divided back to scale 1. At
// scale ratio 2 and DPI factor 1.5, a radius of 30 is kept as 10, which ApplyMetrics turns into 30
// again. Switching rounding off leaves both radii alone.
void CKTWinUITiles::SetRoundedShapes(BOOL rounded, double radius)
{
    m_bRoundedShapes = rounded;
    if (!rounded) return;
    m_dblCornerRadius = radius;
    // Kept at scale 1 too, so a later scale or DPI change scales this radius
    // rather than going back to the default one.
    const double factor = m_sizeScaleRatio.cx * m_dblDpiFactor;
    // A zero factor or an overflowing quotient leaves the scale-1 radius as it was.
    if (factor > 0.0 && std::isfinite(radius / factor)) m_dblCornerRadiusUnscaled = radius / factor;
}

// Takes the margin at scale 1, so GetHorzMargin can return another number: 10 set at a factor of
// 1.5 reads back as 15.
void CKTWinUITiles::SetHorzMargin(double margin)
{
    m_dblHorzMarginUnscaled = margin;
    ApplyMetrics();
}

void CKTWinUITiles::SetVertMargin(double margin)
{
    m_dblVertMarginUnscaled = margin;
    ApplyMetrics();
}

BOOL CKTWinUITiles::SetSquareSize(const CKTSize& size)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sides.
    if (!(size.cx > 0.0) || !(size.cy > 0.0)) return FALSE;
    m_sizeSquareUnscaled = size;
    ApplyMetrics();
    return TRUE;
}

// Recomputes from the scale-1 values each time, so rounding errors do not build up over repeated
// scale changes. The corner radius follows the horizontal factor.
void CKTWinUITiles::ApplyMetrics()
{
    const double fx = m_sizeScaleRatio.cx * m_dblDpiFactor, fy = m_sizeScaleRatio.cy * m_dblDpiFactor;
    m_dblHorzMargin = m_dblHorzMarginUnscaled * fx;
    m_dblVertMargin = m_dblVertMarginUnscaled * fy;
    m_dblCornerRadius = m_dblCornerRadiusUnscaled * fx;
    m_sizeSquare = CKTSize(m_sizeSquareUnscaled.cx * fx, m_sizeSquareUnscaled.cy * fy);
    SetDirty(TRUE, FALSE);
}

void CKTWinUITiles::SetCaption(const CString& caption, double extraHeight)
{
    m_strCaptionSaved = m_strCaption = caption;
    m_dblCaptionExtraHeight = extraHeight;
    SetDirty(TRUE, FALSE);
}

void CKTWinUITiles::SetCaptionForegroundColor(const CKTColor& color, BOOL redraw)
{
    m_brCaptionText = CKTBrush(color);
    if (redraw) Redraw();
}

void CKTWinUITiles::SetFillBrush(const CKTBrush& brush, BOOL redraw)
{
    // The base is told not to redraw; any repaint waits until the focus brush matches the new
    // fill.
    CKTBaseVisualObject::SetFillBrush(brush, FALSE);
    double h = 0.0, s = 0.0, v = 0.0;
    CKTDrawManager::RgbToHsv(brush.GetColor().ToColorRef(), h, s, v);
    const double hue = h < 180.0 ? h + 180.0 : h - 180.0;
    // With s and v in 0..1, the formulas give the fill's RGB inverse: steel blue (70, 130, 180)
    // has hue about 207, and yields hue 27, saturation 0.59 and value 0.73, that is about (185,
    // 125, 75). The 0.2 floor for weakly coloured fills also avoids 0 / 0 for white, where s = 0
    // and v = 1.
    const double saturation = s < 0.2 ? 0.2 : std::clamp(s * v / ((s - 1.0) * v + 1.0), 0.0, 1.0);
    const double value = std::clamp((s - 1.0) * v + 1.0, 0.0, 1.0);
    m_brFocus = CKTBrush(CKTColor::FromColorRef(CKTDrawManager::HsvToRgb(hue, saturation, value), 1.0));
    if (redraw) Redraw();
}

// Turning the style off restores nothing: OnChangeVisualManager returns at once and the last
// colours stay.
void CKTWinUITiles::SetVisualManagerStyle(BOOL on)
{
    m_bVisualManagerStyle = on;
    OnChangeVisualManager();
}

void CKTWinUITiles::OnChangeVisualManager()
{
    if (!m_bVisualManagerStyle) return;
    CKTTilesColors colors;
    // The colours are gathered in a local first, so a failed query leaves the board's own colours
    // untouched.
    if (!KTGetVisualQueries().GetTilesColors(colors)) return;
    SetFillBrush(colors.m_brBackground, FALSE);
    m_brBorder = colors.m_brBorder;
    m_brTileDefault = colors.m_brTileFace;
    m_brTileHotDefault = colors.m_brHighlight;
    m_clrTileBorder = colors.m_clrBorder;
    // Hot and normal borders share one colour here; the highlight brush is what sets a hot tile
    // apart.
    m_clrTileBorderHot = colors.m_clrBorder;
    m_clrTileBorderFocused = colors.m_clrFocus;
    m_clrTileText = colors.m_clrText;
    m_brCaptionText = CKTBrush(colors.m_clrText);
    m_ScrollBar.OnChangeVisualManager();
    Redraw();
}

// ---- shared helpers ----

double CKTWinUITiles::GetDpiScale() const
{
    return globalUtils.GetDpiScaleForWindow(GetOwnerHwnd());
}

CKTSize CKTWinUITiles::GetImageSizeScaled(CKTGraphicsManager* gm, const CKTImage& image, BOOL& scaled) const
{
    scaled = FALSE;
    if (gm == nullptr) return CKTSize();
    CKTSize size = gm->GetImageSize(image);
    const double scale = GetDpiScale();
    // Images are enlarged but not shrunk: at 1.5 a 32 x 32 image becomes 48 x 48 with scaled TRUE,
    // while at 1 or below the size is unchanged and scaled stays FALSE.
    if (m_bScaleImages && scale > 1.0) {
        size = CKTSize(size.cx * scale, size.cy * scale);
        scaled = TRUE;
    }
    return size;
}

// A drag needs both a drag point and a pressed item, so clearing either one ends it.
BOOL CKTWinUITiles::IsDragging() const
{
    return !(m_ptDragTile == CKTPoint(-1.0, -1.0)) && m_pPressed != nullptr;
}

HWND CKTWinUITiles::GetReportWindow() const
{
    return KTVisualReportWindow(GetOwnerHwnd());
}

void CKTWinUITiles::PostReport(UINT message, LPARAM lParam)
{
    // Posted rather than sent, so the call returns before the receiver handles it; anything lParam
    // refers to must still be valid by then.
    if (const HWND target = GetReportWindow()) ::PostMessage(target, message, m_nID, lParam);
}

void CKTWinUITiles::SetRect(const CKTRect& rect, BOOL redraw)
{
    // Marked dirty before the base call, since that call may redraw and the old layout no longer
    // fits the new rectangle.
    SetDirty(TRUE, FALSE);
    CKTBaseVisualObject::SetRect(rect, redraw);
}
