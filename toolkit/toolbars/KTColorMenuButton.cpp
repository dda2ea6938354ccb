/*
 * Implements a toolbar button that opens a colour popup and shows its current colour as a strip
 * over its image. SetColor is the centre: it stores the colour, remembers it per command in a
 * process-wide map and can pass it on to other buttons and colour bars with the same command.
 * COLORREF(-1) stands for the automatic colour throughout. The palette is a cache built from
 * m_Colors when painting needs it, so whatever changes the colours must go through SetColors,
 * which discards it.
 */
#include "toolkit/toolbars/KTColorMenuButton.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/commdlg/CColorDialog.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CArchiveException.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTColorDialog.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTColorPopup.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTToolBar.h"

IMPLEMENT_SERIAL(CKTColorMenuButton, CKTToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

namespace {

// The full dialog, any colour.
constexpr DWORD kColorMenuDialogFlags = 0x102;
constexpr int kStripHeight = 4, kLargeStripHeight = 8;
constexpr int kPaletteDepth = 8;

}  // namespace

// The map is local to the function, so it is built on first use and is ready even if called during
// static initialisation.
std::map<UINT, COLORREF>& CKTColorMenuButton::ColorsByCommand()
{
    static std::map<UINT, COLORREF> colors;
    return colors;
}

COLORREF CKTColorMenuButton::GetColorByCmdID(UINT command)
{
    const auto found = ColorsByCommand().find(command);
    // An unknown command gives COLORREF(-1), the same value as a stored automatic colour, so
    // callers cannot tell the two apart.
    return found != ColorsByCommand().end() ? found->second : COLORREF(-1);
}

UINT CKTColorMenuButton::DocumentColorsMessage()
{
    // Registration returns the same number for the same string across the session, so the sender
    // and the frame agree on it; the static saves repeated calls.
    static const UINT message = ::RegisterWindowMessageA("VEVEDIVUVA__RARADOZURIZODUZUR");
    return message;
}

// ---------------------------------------------------------------- the value

void CKTColorMenuButton::SetColor(COLORREF color, BOOL notifyOthers)
{
    m_Color = color;
    // Remembered even when the button has no window, so the colour outlives this particular
    // button.
    SetColorByCmdID(m_nID, color);
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) m_pWndParent->InvalidateRect(Rect());
    if (!notifyOthers) return;
    CObList buttons;
    CKTToolBar::FindButtonsByCommand(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
        auto* other = DYNAMIC_DOWNCAST(CKTColorMenuButton, buttons.GetNext(pos));
        // Passing FALSE ends the spread after one level; with TRUE two buttons of the same command
        // would call each other without end.
        if (other != nullptr && other != this) other->SetColor(color, FALSE);
    }
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION pos = bars.GetHeadPosition(); pos != nullptr;) {
        auto* bar = DYNAMIC_DOWNCAST(CKTColorBar, bars.GetNext(pos));
        // Colour bars showing the same command, such as torn-off ones, follow too, but only if
        // their window exists.
        if (bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->GetCommandID() == m_nID) bar->SelectColor(color);
    }
}

COLORREF CKTColorMenuButton::GetStripColor() const
{
    // Disabled wins over the chosen colour, so a disabled button shows the shadow colour whatever
    // m_Color holds.
    if (m_nStyle & kDisabled) return globalData.clrBtnShadow;
    return m_Color == COLORREF(-1) ? m_clrAutomatic : m_Color;
}

BOOL CKTColorMenuButton::OpenColorDialog(COLORREF initial, COLORREF& chosen)
{
    // Without a live parent window the dialog is given no parent.
    CWnd* parent = m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr ? m_pWndParent : nullptr;
    if (m_bStdColorDlg) {
        CColorDialog dialog(initial, kColorMenuDialogFlags, parent);
        // On cancel the function returns before chosen is written, so the caller's value survives.
        if (dialog.DoModal() != IDOK) return FALSE;
        chosen = dialog.GetColor();
        return TRUE;
    }
    CKTColorDialog dialog(initial, 0, parent);
    if (dialog.DoModal() != IDOK) return FALSE;
    chosen = dialog.GetColor();
    return TRUE;
}

// ---------------------------------------------------------------- the bar's set-up

void CKTColorMenuButton::SetColors(const CArray<COLORREF, COLORREF>& colors)
{
    // The array is emptied before copying, so colors must not be m_Colors itself.
    m_Colors.RemoveAll();
    for (INT_PTR i = 0; i < colors.GetSize(); ++i) m_Colors.Add(colors[i]);
    // RebuildPalette does nothing while a palette handle exists, so without this the strip would
    // go on using the old colours.
    if (m_Palette.GetSafeHandle() != nullptr) m_Palette.DeleteObject();
}

void CKTColorMenuButton::EnableAutomaticButton(LPCSTR text, COLORREF automatic, BOOL enable)
{
    m_bIsAutomaticButton = enable;
    m_strAutomaticButtonLabel = text != nullptr ? text : "";
    m_clrAutomatic = automatic;
}

void CKTColorMenuButton::EnableOtherButton(LPCSTR text, BOOL altDialog, BOOL enable)
{
    m_bIsOtherButton = enable;
    m_strOtherButtonLabel = text != nullptr ? text : "";
    // The flag is stored inverted: altDialog TRUE selects CKTColorDialog in OpenColorDialog, FALSE
    // the common one.
    m_bStdColorDlg = !altDialog;
}

void CKTColorMenuButton::EnableDocumentColors(LPCSTR text, BOOL enable)
{
    m_bIsDocumentColors = enable;
    m_strDocumentColorsLabel = text != nullptr ? text : "";
}

CKTColorBar* CKTColorMenuButton::CreateColorBar(const CKTColorBar& source) { return new CKTColorBar(source, m_nID); }

CKTPopupMenu* CKTColorMenuButton::CreatePopupMenu()
{
    // The list lives on the stack and its address goes out in lParam. SendMessage waits for the
    // handler, so the frame may fill the list during the call but must not keep the pointer.
    CList<COLORREF, COLORREF> documentColors;
    if (m_bIsDocumentColors && m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) {
        CFrameWnd* frame = m_pWndParent->GetTopLevelFrame();
        if (frame != nullptr)
            frame->SendMessage(DocumentColorsMessage(), WPARAM(m_nID), reinterpret_cast<LPARAM>(&documentColors));
    }
    // A switched-off extra is passed as null, so one that is enabled with an empty label still
    // differs from one that is absent.
    auto* popup = new CColorPopup(m_Colors, m_Color, m_bIsAutomaticButton ? m_strAutomaticButtonLabel.GetString() : nullptr,
                                  m_bIsOtherButton ? m_strOtherButtonLabel.GetString() : nullptr,
                                  m_bIsDocumentColors ? m_strDocumentColorsLabel.GetString() : nullptr, documentColors,
                                  m_nColumns, m_nHorzDockRows, m_nVertDockColumns, m_clrAutomatic, m_nID, nullptr);
    // Hands over the dialog choice, turned back from the inverted m_bStdColorDlg into the form
    // EnableOtherButton takes.
    if (m_bIsOtherButton) popup->ColorBar().SetMoreColorsText(m_strOtherButtonLabel, !m_bStdColorDlg, TRUE);
    return popup;
}

// ---------------------------------------------------------------- copies and archive

void CKTColorMenuButton::OnAttachToParent(CWnd* parent) { AttachAsPicker(parent); }

int CKTColorMenuButton::PaintInList(CDC* dc, const CRect& rect, BOOL selected)
{
    return PaintInListWithoutCommand(dc, rect, selected);
}

void CKTColorMenuButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarMenuButton::CopyFrom(other);
    const auto* source = DYNAMIC_DOWNCAST(CKTColorMenuButton, &other);
    // Another kind of button has no colour data to give, so only the base part is copied and the
    // settings here stay as they were.
    if (source == nullptr) return;
    SetColors(source->m_Colors);
    m_Color = source->m_Color;
    m_clrAutomatic = source->m_clrAutomatic;
    m_nColumns = source->m_nColumns;
    m_nVertDockColumns = source->m_nVertDockColumns;
    m_nHorzDockRows = source->m_nHorzDockRows;
    m_bIsAutomaticButton = source->m_bIsAutomaticButton;
    m_bIsOtherButton = source->m_bIsOtherButton;
    m_bIsDocumentColors = source->m_bIsDocumentColors;
    m_strAutomaticButtonLabel = source->m_strAutomaticButtonLabel;
    m_strOtherButtonLabel = source->m_strOtherButtonLabel;
    m_strDocumentColorsLabel = source->m_strDocumentColorsLabel;
    m_bStdColorDlg = source->m_bStdColorDlg;
    // The copied colour also becomes the remembered colour for this button's command.
    SetColorByCmdID(m_nID, m_Color);
}

void CKTColorMenuButton::SerializeButton(CArchive& archive)
{
    CKTToolbarMenuButton::SerializeButton(archive);
    if (archive.IsStoring()) {
        // The loading branch reads the fields in exactly this order and width, so a change here
        // needs the same change there. The current colour itself is not archived.
        archive << LONG(m_Colors.GetSize());
        for (INT_PTR i = 0; i < m_Colors.GetSize(); ++i) archive << DWORD(m_Colors[i]);
        archive << LONG(m_nColumns) << LONG(m_nVertDockColumns) << LONG(m_nHorzDockRows) << LONG(m_bIsAutomaticButton)
                << LONG(m_bIsOtherButton) << LONG(m_bIsDocumentColors) << m_strAutomaticButtonLabel
                << m_strOtherButtonLabel << m_strDocumentColorsLabel << DWORD(m_clrAutomatic) << LONG(m_bStdColorDlg);
        return;
    }
    LONG count = 0;
    archive >> count;
    // A count beyond what a palette holds is a damaged archive: nothing is
    // allocated for it and the button keeps its defaults.
    if (count < 0 || DWORD(count) > kMaxArchivedColors) AfxThrowArchiveException(CArchiveException::badIndex);
    // Values are read into locals and assigned only after the last read, so an archive that ends
    // early throws without leaving this class's members half changed.
    std::vector<COLORREF> colors(static_cast<size_t>(count));
    for (COLORREF& color : colors) {
        DWORD value = 0;
        archive >> value;
        color = value;
    }
    LONG columns = -1, vertColumns = -1, horzRows = -1, automatic = 0, other = 0, document = 0, stdDialog = 0;
    CString automaticText, otherText, documentText;
    DWORD automaticColor = 0;
    archive >> columns >> vertColumns >> horzRows >> automatic >> other >> document >> automaticText >> otherText >>
        documentText >> automaticColor >> stdDialog;
    CArray<COLORREF, COLORREF> loaded;
    for (COLORREF color : colors) loaded.Add(color);
    SetColors(loaded);
    // A layout count beyond the colours a palette holds is damaged: the
    // palette lays itself out (as for 0 or less).
    auto layoutCount = [](LONG value) { return value > LONG(kMaxArchivedColors) ? -1 : int(value); };
    // A value of 5 is kept as it is, and one above kMaxArchivedColors becomes -1.
    m_nColumns = layoutCount(columns);
    m_nVertDockColumns = layoutCount(vertColumns);
    m_nHorzDockRows = layoutCount(horzRows);
    m_bIsAutomaticButton = BOOL(automatic);
    m_bIsOtherButton = BOOL(other);
    m_bIsDocumentColors = BOOL(document);
    m_strAutomaticButtonLabel = automaticText;
    m_strOtherButtonLabel = otherText;
    m_strDocumentColorsLabel = documentText;
    m_clrAutomatic = automaticColor;
    m_bStdColorDlg = BOOL(stdDialog);
    // As the archive holds no current colour, the first other live button of the command with an
    // explicit colour supplies it. If there is none, m_Color is left unchanged.
    CObList buttons;
    CKTToolBar::FindButtonsByCommand(m_nID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr;) {
        const auto* live = DYNAMIC_DOWNCAST(CKTColorMenuButton, buttons.GetNext(pos));
        if (live != nullptr && live != this && live->m_Color != COLORREF(-1)) {
            m_Color = live->m_Color;
            break;
        }
    }
}

// ---------------------------------------------------------------- painting

void CKTColorMenuButton::RebuildPalette()
{
    // Does nothing if the palette is already built or there are no colours, so it is cheap to call
    // on each paint.
    if (m_Palette.GetSafeHandle() != nullptr || m_Colors.GetSize() == 0) return;
    const int count = int(std::min<INT_PTR>(m_Colors.GetSize(), INT_PTR(kMaxArchivedColors)));
    // LOGPALETTE already contains one entry, so the buffer has one to spare: 20 colours take 8 +
    // 80 = 88 bytes, of which 84 are used.
    std::vector<BYTE> memory(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(count));
    auto* palette = reinterpret_cast<LOGPALETTE*>(memory.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i) {
        palette->palPalEntry[i].peRed = GetRValue(m_Colors[i]);
        palette->palPalEntry[i].peGreen = GetGValue(m_Colors[i]);
        palette->palPalEntry[i].peBlue = GetBValue(m_Colors[i]);
        palette->palPalEntry[i].peFlags = 0;
    }
    m_Palette.CreatePalette(palette);
}

void CKTColorMenuButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal,
                               BOOL customizing, BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    CKTToolbarMenuButton::Paint(dc, rect, images, horizontal, customizing, highlighted, drawBorder,
                                grayDisabledButtons);
    // The strip is laid over the button's image, so without an image, or in menu mode, there is
    // nothing more to draw here.
    if (dc == nullptr || m_bMenuMode || !m_bImage || GetImage() < 0) return;
    CSize image = images != nullptr ? images->GetImageSize() : CKTToolBar::GetCurrentImageSize();
    CRect content = rect;
    // The space for the drop-down arrow is taken off first, so the image is centred in what
    // remains: 22 pixels of content and a 16-pixel image leave 3 on the left.
    content.right -= CMenuGlyphs::GlyphSize().cx + 2;
    CRect imageRect(CPoint(content.left + (content.Width() - image.cx) / 2, content.top + (content.Height() - image.cy) / 2),
                    image);
    DrawStrip(dc, imageRect, highlighted);
}

void CKTColorMenuButton::DrawStrip(CDC* dc, const CRect& imageRect, BOOL highlighted)
{
    CPalette* previous = nullptr;
    // A palette matters only at 8 bits per pixel or fewer. At higher depths a leftover one is
    // deleted, and previous stays null, which later selects a plain RGB brush.
    if (globalData.nBitsPerPixel <= kPaletteDepth) {
        RebuildPalette();
        if (m_Palette.GetSafeHandle() != nullptr) {
            previous = dc->SelectPalette(&m_Palette, FALSE);
            dc->RealizePalette();
        }
    } else if (m_Palette.GetSafeHandle() != nullptr) {
        m_Palette.DeleteObject();
    }
    const BOOL large = CKTToolBar::IsLargeIcons() && !m_bMenuMode;
    const int height = globalUtils.ScaleIntForWindow(large ? kLargeStripHeight : kStripHeight, nullptr);
    CRect strip(imageRect.left, imageRect.bottom - height, imageRect.right, imageRect.bottom);
    // Moves the strip one pixel below the image's edge: with the bottom at 20 and a height of 4 it
    // covers 17 to 21 instead of 16 to 20.
    strip.OffsetRect(0, 1);
    const BOOL plainHighlight = highlighted && !(m_nStyle & (kPressed | kChecked | kDisabled)) &&
                                !globalData.bIsBlackHighContrast && !globalData.bIsWhiteHighContrast;
    // A hovered button that is not pressed, checked or disabled gets a raised strip: the shadow
    // fills the original place and the strip moves up and left by one pixel, leaving the shadow
    // visible at the right and bottom. High contrast themes skip this.
    if (plainHighlight) {
        CRect shadow = strip;
        dc->FillSolidRect(shadow, globalData.clrBtnShadow);
        strip.OffsetRect(-1, -1);
    }
    const COLORREF color = GetStripColor();
    const BOOL enabled = !(m_nStyle & kDisabled);
    // DrawColorBox gets the first chance to draw the strip; the plain fill below runs only when it
    // returns FALSE.
    if (!DrawColorBox(dc, strip, color, m_Color == COLORREF(-1), enabled, (m_nStyle & kPressed) != 0)) {
        // PALETTERGB makes GDI match the colour against the selected palette instead of the system
        // colours.
        CBrush brush(previous != nullptr ? PALETTERGB(GetRValue(color), GetGValue(color), GetBValue(color)) : color);
        dc->FillRect(strip, &brush);
        if (!CKTVisualManager::Current()->IsMenuFlatLook()) {
            dc->Draw3dRect(strip, globalData.clrBtnShadow, globalData.clrBtnHilite);
        } else if (color == globalData.clrBtnFace) {
            dc->Draw3dRect(strip, globalData.clrBtnDkShadow, globalData.clrBtnDkShadow);
        }
    }
    // The old palette goes back before returning, so m_Palette is no longer selected when
    // SetColors or a later paint deletes it.
    if (previous != nullptr) dc->SelectPalette(previous, FALSE);
}
