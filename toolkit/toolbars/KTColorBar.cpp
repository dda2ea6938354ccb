/*
 * Keeps a colour palette as plain data and turns it into toolbar buttons. Rebuild makes the button
 * objects from the colours and texts, CalcColorBarSize works out the extent the bar wants, and
 * LayoutButtons gives the buttons their rectangles. A change of contents needs Rebuild and then
 * LayoutButtons, while SelectColor only moves the marks on existing buttons. Rebuild and
 * LayoutButtons do nothing without a window, so settings made earlier are just stored.
 * SerializeState loads the colour settings into locals and applies them once all are read.
 */
#include "toolkit/toolbars/KTColorBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CArchiveException.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTColorButton.h"
#include "toolkit/toolbars/KTColorMenuButton.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTToolBarColorButton.h"

IMPLEMENT_SERIAL(CKTColorBar, CKTPopupMenuBar, 1)

namespace {

constexpr int kSeparatorStep = 4;
constexpr int kDocumentGap = 4;
constexpr int kMaxPaletteEntries = 100;
constexpr int kDefaultPaletteEntries = 20;

// Rounds up, so that a part row counts as a row: 40 colours in 7 columns give 6 rows. A divisor of
// zero or less gives 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

// ---- construction ----

CKTColorBar::CKTColorBar()
{
    m_bIsTearOff = TRUE;
    CommonInit();
}

CKTColorBar::CKTColorBar(const CArray<COLORREF, COLORREF>& colors, COLORREF selected, LPCSTR automaticText,
                         LPCSTR otherText, LPCSTR documentText, const CList<COLORREF, COLORREF>& documentColors,
                         int columns, int horzDockRows, int vertDockColumns, COLORREF automaticColor, UINT commandId,
                         CKTColorButton* owner)
    : m_nNumColumns(columns), m_nHorzDockRows(horzDockRows), m_nVertDockColumns(vertDockColumns),
      m_ColorSelected(selected), m_ColorAutomatic(automaticColor), m_strAutoColor(automaticText),
      m_strOtherColor(otherText), m_strDocColors(documentText), m_nCommandID(commandId),
      m_bShowDocColorsWhenDocked(TRUE), m_pParentBtn(owner)
{
    m_colors.SetSize(colors.GetSize());
    for (INT_PTR i = 0; i < colors.GetSize(); ++i) m_colors[i] = colors[i];
    for (POSITION at = documentColors.GetHeadPosition(); at != nullptr;) m_lstDocColors.AddTail(documentColors.GetNext(at));
    m_bStdColorDlg = owner != nullptr && !owner->m_bAltColorDlg;
    CommonInit();
}

// Takes over the contents and column settings but not the owner, margins or box size: the copy has
// no owning button, and CommonInit puts the margins back to their default.
CKTColorBar::CKTColorBar(const CKTColorBar& source, UINT commandId)
    : m_nNumColumns(source.m_nNumColumns), m_nHorzDockRows(source.m_nHorzDockRows),
      m_nVertDockColumns(source.m_nVertDockColumns), m_ColorSelected(source.m_ColorSelected),
      m_ColorAutomatic(source.m_ColorAutomatic), m_strAutoColor(source.m_strAutoColor),
      m_strOtherColor(source.m_strOtherColor), m_strDocColors(source.m_strDocColors), m_nCommandID(commandId),
      m_bStdColorDlg(source.m_bStdColorDlg), m_bIsTearOff(TRUE), m_bShowDocColorsWhenDocked(FALSE)
{
    m_colors.SetSize(source.m_colors.GetSize());
    for (INT_PTR i = 0; i < source.m_colors.GetSize(); ++i) m_colors[i] = source.m_colors[i];
    for (POSITION at = source.m_lstDocColors.GetHeadPosition(); at != nullptr;)
        m_lstDocColors.AddTail(source.m_lstDocColors.GetNext(at));
    CommonInit();
}

CKTColorBar::~CKTColorBar() = default;

void CKTColorBar::CommonInit()
{
    m_nHorzMargin = m_nVertMargin = kDefaultMargin;
    m_bIsEnabled = TRUE;
    m_nHorzOffset = m_nVertOffset = 0;
    m_bNoGutter = TRUE;
}

COLORREF CKTColorBar::LastColorOf(UINT command) { return CKTColorMenuButton::GetColorByCmdID(command); }

void CKTColorBar::ForgetLastColors() { CKTColorMenuButton::ForgetColors(); }

// ---- contents ----

void CKTColorBar::SetAutomaticButton(LPCSTR text, COLORREF color, BOOL show)
{
    m_ColorAutomatic = color;
    // Rebuild makes the automatic button only for a non-empty text, so hiding it drops the text,
    // and showing it again needs the text passed anew.
    m_strAutoColor = show && text != nullptr ? text : "";
    Rebuild();
    LayoutButtons();
}

void CKTColorBar::SetMoreColorsText(LPCSTR text, BOOL toolkitDialog, BOOL show)
{
    m_bStdColorDlg = !toolkitDialog;
    m_strOtherColor = show && text != nullptr ? text : "";
    Rebuild();
    LayoutButtons();
}

void CKTColorBar::SetHorzMargin(int margin)
{
    m_nHorzMargin = margin;
    LayoutButtons();
}

void CKTColorBar::SetVertMargin(int margin)
{
    m_nVertMargin = margin;
    LayoutButtons();
}

CKTToolBarColorButton* CKTColorBar::ColorButton(int index) const
{
    return DYNAMIC_DOWNCAST(CKTToolBarColorButton, GetButton(index));
}

// LayoutButtons depends on the order made here: the custom box comes last, after the boxes that
// may already show the selected colour and straight after the other-colours button whose row it
// shares.
void CKTColorBar::Rebuild()
{
    if (GetSafeHwnd() == nullptr) return;
    RemoveAllButtons();
    const BOOL automatic = !m_strAutoColor.IsEmpty();
    if (automatic)
        InsertButtonObject(new CKTToolBarColorButton(m_ColorAutomatic, TRUE, FALSE, m_strAutoColor,
                                                     m_ColorSelected == kNoColor));
    BOOL found = automatic && m_ColorSelected == kNoColor;
    for (INT_PTR i = 0; i < m_colors.GetSize(); ++i) {
        const BOOL checked = m_colors[i] == m_ColorSelected;
        found = found || checked;
        InsertButtonObject(new CKTToolBarColorButton(m_colors[i], FALSE, FALSE, nullptr, checked));
    }
    if (!m_strDocColors.IsEmpty() && !m_lstDocColors.IsEmpty()) {
        InsertSeparatorAt();
        auto* label = new CKTToolBarColorButton(kNoColor, FALSE, FALSE, m_strDocColors, FALSE, TRUE);
        label->m_bIsLabel = TRUE;
        InsertButtonObject(label);
        for (POSITION at = m_lstDocColors.GetHeadPosition(); at != nullptr;) {
            const COLORREF color = m_lstDocColors.GetNext(at);
            InsertButtonObject(
                new CKTToolBarColorButton(color, FALSE, FALSE, nullptr, !found && color == m_ColorSelected, TRUE));
        }
    }
    if (!m_strOtherColor.IsEmpty()) {
        InsertSeparatorAt();
        InsertButtonObject(new CKTToolBarColorButton(kNoColor, FALSE, TRUE, m_strOtherColor));
        // The custom box is made even when the palette has the colour. LayoutButtons then hides it
        // with an empty rectangle, and SelectColor can bring it back without a Rebuild.
        InsertButtonObject(new CKTToolBarColorButton(m_ColorSelected, FALSE, FALSE, nullptr, !found, FALSE, TRUE));
    }
}

// One pass clears the old check marks and sets the new one. The custom box waits until the end,
// because its state depends on whether any other box matched.
void CKTColorBar::SelectColor(COLORREF color)
{
    if (color == m_ColorSelected) return;
    m_ColorSelected = color;
    if (GetSafeHwnd() == nullptr) return;
    m_iHighlighted = -1;
    BOOL matched = FALSE;
    CKTToolBarColorButton* custom = nullptr;
    for (int index = 0; index < GetCount(); ++index) {
        CKTToolBarColorButton* box = ColorButton(index);
        if (box == nullptr || box->m_bIsOther || box->m_bIsLabel) continue;
        if (box->m_bIsCustom) {
            custom = box;
            continue;
        }
        if (box->m_bChecked) {
            box->m_bChecked = FALSE;
            InvalidateButton(index);
        }
        // The automatic button matches kNoColor, not the colour it carries.
        const BOOL hit = box->m_bIsAutomatic ? color == kNoColor : box->m_Color == color;
        if (hit) {
            box->m_bChecked = TRUE;
            matched = TRUE;
            m_iHighlighted = index;
            InvalidateButton(index);
        }
    }
    if (custom != nullptr) {
        custom->m_Color = color;
        custom->m_bChecked = !matched;
        const BOOL shouldShow = (m_ColorAutomatic == kNoColor || color != kNoColor) && !matched;
        // LayoutButtons hides a box by giving it an empty rectangle, so visibility is read from
        // that; a full layout follows only when the state must change.
        const BOOL shown = !custom->Rect().IsRectEmpty();
        if (shouldShow != shown) {
            LayoutButtons();
            Invalidate();
        }
    }
    UpdateWindow();
}

int CKTColorBar::ColorsFromPalette(CPalette* palette, CArray<COLORREF, COLORREF>& colors)
{
    HPALETTE handle = palette != nullptr && palette->GetSafeHandle() != nullptr
                          ? static_cast<HPALETTE>(palette->GetSafeHandle())
                          : static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    const UINT count = handle != nullptr ? ::GetPaletteEntries(handle, 0, 0, nullptr) : 0;
    std::vector<PALETTEENTRY> entries(count);
    if (count > 0) ::GetPaletteEntries(handle, 0, count, entries.data());
    colors.SetSize(count);
    for (UINT i = 0; i < count; ++i) colors[i] = RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
    return int(count);
}

void CKTColorBar::CreatePaletteFromColors(CPalette& palette) const
{
    // The old palette goes first, so on a display of another depth, or with no colours, the caller
    // is left with an empty object.
    palette.DeleteObject();
    HDC screen = ::GetDC(nullptr);
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(nullptr, screen);
    if (bits != 8 || m_colors.GetSize() == 0) return;
    const int count = std::min<int>(int(m_colors.GetSize()), kMaxPaletteEntries);
    std::vector<BYTE> memory(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    auto* logical = reinterpret_cast<LOGPALETTE*>(memory.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i) {
        logical->palPalEntry[i].peRed = GetRValue(m_colors[i]);
        logical->palPalEntry[i].peGreen = GetGValue(m_colors[i]);
        logical->palPalEntry[i].peBlue = GetBValue(m_colors[i]);
        logical->palPalEntry[i].peFlags = 0;
    }
    palette.CreatePalette(logical);
}

// ---- sizes ----

void CKTColorBar::SetBoxSize(CSize size)
{
    m_BoxSize = size;
    // Text buttons are half as high again as a box, rounded down: 16 gives 24 and 17 gives 25.
    m_nTextButtonHeight = size.cy * 3 / 2;
}

void CKTColorBar::ComputeBoxSize()
{
    CSize box = ScaledMenuImageSize();
    if (GetSafeHwnd() != nullptr && GetFont() != nullptr) {
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(GetFont());
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        dc.SelectObject(previous);
        // One text measure serves both sides: a 16 by 16 image and a text height of 20 give 20 by
        // 20 before the scaled pixel is added.
        const int text = std::max<int>(metrics.tmHeight, metrics.tmAveCharWidth);
        box.cx = std::max<int>(box.cx, text);
        box.cy = std::max<int>(box.cy, text);
    }
    const int grow = ScaleIntForDpi(1);
    SetBoxSize(CSize(box.cx + grow, box.cy + grow));
}

// Works from the colour counts and not from the button objects. With 40 colours, no column
// settings, boxes of 16 and margins of 4, the square root rule gives 6 + 1 = 7 columns and so 6
// rows: 120 by 104 before text buttons and document colours.
CSize CKTColorBar::CalcColorBarSize(BOOL vertical) const
{
    const int count = int(m_colors.GetSize());
    int columns = 0;
    // Only a docked bar in toolbar mode uses the dock settings. A horizontal one turns its row
    // count into columns, 40 colours in 3 rows giving 14, and without a row count takes the
    // vertical column setting.
    if (m_bIsTearOff && IsDocked()) {
        if (vertical && m_nVertDockColumns > 0) columns = m_nVertDockColumns;
        else if (!vertical && m_nHorzDockRows > 0) columns = std::max(1, CeilDiv(count, m_nHorzDockRows));
        else if (m_nVertDockColumns > 0) columns = m_nVertDockColumns;
    }
    if (columns <= 0) columns = m_nNumColumns > 0 ? m_nNumColumns : int(std::sqrt(double(count))) + 1;
    const int rows = CeilDiv(count, columns);
    const int width = columns * m_BoxSize.cx + 2 * m_nHorzMargin;
    int height = rows * m_BoxSize.cy + 2 * m_nVertMargin;
    if (!m_strAutoColor.IsEmpty()) height += m_strOtherColor.IsEmpty() ? m_nTextButtonHeight : 2 * m_nTextButtonHeight;
    else if (!m_strOtherColor.IsEmpty()) height += m_nTextButtonHeight + m_nVertMargin;
    // LayoutButtons makes the same test; if the two differed, height would be reserved for hidden
    // boxes or be lacking for shown ones.
    const BOOL documentShown = m_bShowDocColorsWhenDocked || IsFloating();
    if (!m_strDocColors.IsEmpty() && !m_lstDocColors.IsEmpty() && documentShown)
        height += CeilDiv(int(m_lstDocColors.GetCount()), columns) * m_BoxSize.cy + m_nVertMargin +
                  m_nTextButtonHeight + kDocumentGap;
    return CSize(width, height);
}

CSize CKTColorBar::CalcFixedLayout(BOOL /*stretch*/, BOOL horizontal) { return CalcColorBarSize(!horizontal); }

// ---- layout ----

void CKTColorBar::LayoutButtons()
{
    // No column count is looked up here: boxes wrap at the right edge of the client area, so the
    // columns follow from the window's width.
    if (GetSafeHwnd() == nullptr || m_bLayoutLocked) return;
    CRect area;
    GetClientRect(area);
    area.DeflateRect(m_nHorzMargin + m_nHorzOffset, m_nVertMargin + m_nVertOffset);
    const BOOL documentShown = m_bShowDocColorsWhenDocked || IsFloating();
    // The custom box is shown only while nothing before it shows the selection. It is refused from
    // the start when the automatic button stands for kNoColor, and a matching box refuses it
    // further down.
    BOOL customAllowed = !(!m_strAutoColor.IsEmpty() && m_ColorSelected == kNoColor);
    int x = area.left, y = area.top;
    BOOL previousSeparator = FALSE;
    for (int index = 0; index < GetCount(); ++index) {
        CKTToolbarButton* button = GetButton(index);
        if (button->IsSeparator()) {
            if (previousSeparator) {
                button->SetRect(CRect());
                continue;
            }
            previousSeparator = TRUE;
            // Away from the left edge a row is still open, even one exactly full, because wrapping
            // waits for the next box; the separator closes it first.
            if (x != area.left) {
                x = area.left;
                y += m_BoxSize.cy + m_nVertMargin;
            }
            button->SetRect(CRect(area.left, y, area.right, y + 2));
            y += kSeparatorStep;
            continue;
        }
        previousSeparator = FALSE;
        auto* box = DYNAMIC_DOWNCAST(CKTToolBarColorButton, button);
        if (box == nullptr) continue;
        // Hidden document boxes are skipped before the colour test at the end of the loop, so a
        // match among them does not suppress the custom box.
        if (box->m_bIsDocument && !documentShown) {
            box->SetRect(CRect());
            continue;
        }
        if (box->IsTextButton()) {
            if (x != area.left) y += m_nVertMargin + m_BoxSize.cy;
            x = area.left;
            const int height = m_nTextButtonHeight - m_nVertMargin / 2;
            CRect rect(area.left, y, area.right, y + height);
            // Leaves one box width at the right for the custom box: with an area from 4 to 116 and
            // boxes of 16, the button ends at 100 and the box takes 100 to 116. y moves by half
            // the height difference, 3 for heights of 22 and 16, to centre the box.
            if (box->m_bIsOther && customAllowed) {
                rect.right = area.right - m_BoxSize.cx;
                y += (height - m_BoxSize.cy) / 2;
                x = rect.right;
            } else {
                y += height;
            }
            if (box->m_bIsOther) rect.DeflateRect(m_nHorzMargin / 2, m_nVertMargin / 2);
            box->SetRect(rect);
            continue;
        }
        // The comparison is strict, so a box ending exactly at the right edge stays in its row, as
        // the custom box does. The second test keeps a box wider than the area from leaving an
        // empty row above it.
        if (x + m_BoxSize.cx > area.right && x != area.left) {
            x = area.left;
            y += m_BoxSize.cy;
        }
        if (box->m_bIsCustom && !customAllowed) {
            box->SetRect(CRect());
            continue;
        }
        box->SetRect(CRect(x, y, x + m_BoxSize.cx, y + m_BoxSize.cy));
        x += m_BoxSize.cx;
        if (!box->m_bIsCustom && box->m_Color == m_ColorSelected) customAllowed = FALSE;
    }
    RebuildTooltips(FALSE);
}

// Fits the height, then the width, a pixel at a time, measuring after each step. With 5 columns,
// margins of 4 and a client width of 100, a side of 16 measures 88, 17 gives 93, 18 gives 98 and
// 19 gives 103, so 18 is kept and the final reduction makes it 17. The step taken back still
// counts in the result.
int CKTColorBar::AdjustColumnsToHeight(BOOL square, BOOL centre)
{
    if (GetSafeHwnd() == nullptr) return 0;
    CRect client;
    GetClientRect(client);
    int steps = 0;
    // One side fitted against one client extent; the side stays within
    // [1, extent] and a step that no longer changes the bar's extent ends it.
    auto fit = [&](LONG CSize::*side, LONG CSize::*extentOf, int clientExtent) {
        const int limit = std::max(1, clientExtent);
        m_BoxSize.*side = std::clamp<LONG>(m_BoxSize.*side, 1, limit);
        m_nTextButtonHeight = m_BoxSize.cy * 3 / 2;
        int extent = CalcColorBarSize(TRUE).*extentOf;
        // The direction is fixed once: growing takes back a step that overshoots, shrinking stops
        // at the first extent that fits.
        const BOOL grow = extent < clientExtent;
        while (extent != clientExtent && (grow ? extent < clientExtent : extent > clientExtent)) {
            const LONG next = m_BoxSize.*side + (grow ? 1 : -1);
            if (next < 1 || next > limit) break;
            const LONG before = m_BoxSize.*side;
            m_BoxSize.*side = next;
            m_nTextButtonHeight = m_BoxSize.cy * 3 / 2;
            ++steps;
            const int now = CalcColorBarSize(TRUE).*extentOf;
            if (now == extent) {
                m_BoxSize.*side = before;
                m_nTextButtonHeight = m_BoxSize.cy * 3 / 2;
                break;
            }
            extent = now;
            if (grow && extent > clientExtent) {
                m_BoxSize.*side = before;
                m_nTextButtonHeight = m_BoxSize.cy * 3 / 2;
                break;
            }
        }
    };
    fit(&CSize::cy, &CSize::cy, client.Height());
    fit(&CSize::cx, &CSize::cx, client.Width());
    m_BoxSize.cx = std::max<LONG>(1, m_BoxSize.cx - 1);
    m_BoxSize.cy = std::max<LONG>(1, m_BoxSize.cy - 1);
    if (square) {
        const LONG side = std::min(m_BoxSize.cx, m_BoxSize.cy);
        m_BoxSize = CSize(side, side);
        m_nTextButtonHeight = side * 3 / 2;
    }
    m_nHorzOffset = m_nVertOffset = 0;
    if (centre) {
        const CSize size = CalcColorBarSize(TRUE);
        // Clamped at 0, so a bar larger than the client area starts at its margins. A width of 93
        // in 100 gives an offset of 3.
        m_nHorzOffset = std::max(0, (client.Width() - size.cx) / 2);
        m_nVertOffset = std::max(0, (client.Height() - size.cy) / 2);
    }
    LayoutButtons();
    return steps;
}

// Tries fewer and fewer columns, which makes the boxes wider and the rows more. The first count
// that overflows the height is one too small. For 12 colours in 108 by 78 with margins of 4, 5
// columns need 2 * 20 = 40 of 70 and 4 need 3 * 25 = 75, so the result is 5. If nothing overflows,
// the result is 0.
int CKTColorBar::ColumnsForControl(int count, CSize rect, int horzMargin, int vertMargin)
{
    for (int n = count; n >= 1; --n) {
        const int side = (rect.cx - 2 * horzMargin) / n;
        if (side <= 0) continue;
        if ((count / n) * side > rect.cy - 2 * vertMargin) return n + 1;
    }
    return 0;
}

// ---- archive ----

BOOL CKTColorBar::SerializeState(CArchive& archive)
{
    CKTBaseControlBar::SerializeState(archive);
    if (archive.IsStoring()) {
        // The loading branch reads the fields in this same order and with the same types. The
        // selected colour and the document colours are not stored, only the text that labels the
        // latter.
        archive << m_nNumColumns << m_nHorzDockRows << m_nVertDockColumns << DWORD(m_ColorAutomatic);
        archive << m_strAutoColor << m_strOtherColor << m_strDocColors;
        archive << int(m_bIsTearOff) << DWORD(m_nCommandID) << int(m_bStdColorDlg);
        archive << int(m_colors.GetSize());
        for (INT_PTR i = 0; i < m_colors.GetSize(); ++i) archive << DWORD(m_colors[i]);
        return TRUE;
    }
    int columns = 0, horzRows = 0, vertColumns = 0, tearOff = 0, systemDialog = 0, count = 0;
    DWORD automatic = 0, command = 0;
    CString automaticText, otherText, documentText;
    CArray<COLORREF, COLORREF> colors;
    try {
        archive >> columns >> horzRows >> vertColumns >> automatic;
        archive >> automaticText >> otherText >> documentText;
        archive >> tearOff >> command >> systemDialog >> count;
        // Must come before the cast below, which would turn a negative count into a huge unsigned
        // size. The throw lands in the handler of this same block.
        if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        // Read in steps: a count larger than the bytes left ends the load
        // before anything is made for it.
        const std::string bytes = AfxReadArchiveBytes(archive, ULONGLONG(count) * sizeof(DWORD));
        colors.SetSize(count);
        for (int i = 0; i < count; ++i) {
            DWORD color = 0;
            // The byte string promises no DWORD alignment, hence a copy instead of a pointer cast.
            std::memcpy(&color, bytes.data() + i * sizeof(DWORD), sizeof color);
            colors[i] = color;
        }
    } catch (CException* error) {
        error->Delete();
        OutputDebugStringA("colour bar: the saved colours are damaged; the bar stays as it was\n");
        return FALSE;
    }
    // A row or column count no palette could need is damage (it would
    // overflow the bar's size): it loads as automatic.
    auto layoutCount = [](int value) {
        // Zero and negative values pass unchanged, since the size calculation treats them as not
        // set, just like -1.
        if (value <= int(CKTColorMenuButton::kMaxArchivedColors)) return value;
        OutputDebugStringA("colour bar: a saved row or column count is damaged; it loads as automatic\n");
        return -1;
    };
    m_nNumColumns = layoutCount(columns);
    m_nHorzDockRows = layoutCount(horzRows);
    m_nVertDockColumns = layoutCount(vertColumns);
    m_ColorAutomatic = automatic;
    m_strAutoColor = automaticText;
    m_strOtherColor = otherText;
    m_strDocColors = documentText;
    m_bIsTearOff = tearOff;
    m_nCommandID = command;
    m_bStdColorDlg = systemDialog;
    m_colors.SetSize(count);
    for (int i = 0; i < count; ++i) m_colors[i] = colors[i];
    Rebuild();
    LayoutButtons();
    return TRUE;
}
