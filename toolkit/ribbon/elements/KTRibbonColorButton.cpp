/*
 * Keeps one chosen colour for a ribbon button and offers others in a drop-down palette.
 * ShowPopupMenu rebuilds the special rows at each opening and asks the frame for document colours
 * if wanted. The boxes share one running index, main colours first and document colours after
 * them, which GetColorByIndex turns into a colour for drawing, tooltips, preview and clicks.
 * Choices end in SetColor, which stores the colour and passes it to a hosting control or to the
 * galleries with the same id; running the command is a separate step. kAutomatic means no explicit
 * colour, and m_colorAutomatic is painted in its place.
 */
#include "toolkit/ribbon/elements/KTRibbonColorButton.h"

#include <algorithm>

#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTColorButton.h"
#include "toolkit/dialogs/KTColorDialog.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/elements/KTRibbonColorMenuButton.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTColorMenuButton.h"

IMPLEMENT_DYNCREATE(CKTRibbonColorButton, CKTRibbonPaletteButton)

namespace {

constexpr COLORREF kSwatchBorder = 0xC5C5C5;
constexpr COLORREF kNoFrame = COLORREF(-1);

// Tooltips would show the mnemonic mark as a plain character, so "&More" becomes "More". A doubled
// ampersand vanishes altogether.
CString WithoutAmpersands(const CString& text)
{
    CString plain = text;
    plain.Remove('&');
    return plain;
}

}  // namespace

CKTRibbonColorButton::CKTRibbonColorButton()
{
    CommonInit();
    m_color = kAutomatic;
}

CKTRibbonColorButton::CKTRibbonColorButton(UINT id, LPCSTR text, BOOL simpleLook, int smallImageIndex,
                                           int largeImageIndex, COLORREF color)
    : CKTRibbonPaletteButton(id, text, smallImageIndex, largeImageIndex, UINT(0), 0)
{
    CommonInit();
    m_color = color;
    m_bSimpleLook = simpleLook;
}

CKTRibbonColorButton::~CKTRibbonColorButton() = default;

void CKTRibbonColorButton::CommonInit()
{
    m_colorHighlighted = kAutomatic;
    m_colorAutomatic = 0;
    m_bAutomaticItem = FALSE;
    m_bAutomaticAbove = TRUE;
    m_bSwatchBorder = m_bMoreColorsItem = m_bFixedGroups = m_bSimpleLook = FALSE;
    m_bDefaultCommand = TRUE;
    m_bOwnerDrawn = TRUE;
    m_bFramedItems = FALSE;
    m_bButtonMode = TRUE;
    // m_bFixedGroups must be clear by now, or SetPalette would return at once and leave the main
    // colours empty.
    SetPalette(nullptr);
    m_nPopupColumns = 5;
    m_pMoreColors = m_pAutomatic = nullptr;
    m_bSmallIcons = TRUE;
    SetColorBoxSize(CSize(22, 22));
    m_bQueryDocumentColors = TRUE;
}

void CKTRibbonColorButton::SetPalette(CPalette* palette)
{
    // With fixed groups the main colours are frozen, since the groups were laid out for their
    // present number and order.
    if (m_bFixedGroups) return;
    // A palette of the caller's own also shrinks the boxes to 16 by 16; a null one leaves the size
    // alone.
    if (palette != nullptr) SetColorBoxSize(CSize(16, 16));
    CArray<COLORREF, COLORREF> colors;
    CKTColorBar::ColorsFromPalette(palette, colors);
    m_mainColors.assign(colors.GetData(), colors.GetData() + colors.GetSize());
}

void CKTRibbonColorButton::SetColorBoxSize(CSize size)
{
    // Scaling happens exactly once. Without per-monitor awareness it is done here and the stored
    // size is final; otherwise the plain size is stored and GetItemImageSize scales it on each
    // call. At 150 per cent a 22 pixel box is stored as 33 in the first case and as 22 in the
    // second.
    if (!globalData.IsPerMonitorDpiAware()) {
        CWnd* main = AfxGetMainWnd();
        const HWND window = main != nullptr ? main->GetSafeHwnd() : nullptr;
        size = CSize(globalUtils.ScaleIntForWindow(size.cx, window), globalUtils.ScaleIntForWindow(size.cy, window));
    }
    m_sizeBox = size;
    m_images.SetImageSize(size);
}

CSize CKTRibbonColorButton::GetItemImageSize() const
{
    if (!globalData.IsPerMonitorDpiAware()) return m_sizeBox;
    return CSize(Scale(m_sizeBox.cx), Scale(m_sizeBox.cy));
}

void CKTRibbonColorButton::SetAutomaticColorItem(LPCSTR label, COLORREF automaticColor, BOOL enabled,
                                                 LPCSTR toolTip, BOOL above, BOOL swatchBorder)
{
    m_strAutomaticLabel = label != nullptr ? label : "";
    // The label must be set before this line, as it stands in for a null tooltip. An empty tooltip
    // that is not null stays empty.
    m_strAutomaticToolTip = WithoutAmpersands(toolTip != nullptr ? CString(toolTip) : m_strAutomaticLabel);
    m_colorAutomatic = automaticColor;
    m_bAutomaticItem = enabled;
    m_bAutomaticAbove = above;
    m_bSwatchBorder = swatchBorder;
}

void CKTRibbonColorButton::SetMoreColorsItem(LPCSTR label, LPCSTR toolTip)
{
    // This only records the wish. The row itself is made by ShowPopupMenu, so a change shows at
    // the next opening.
    m_bMoreColorsItem = label != nullptr;
    m_strMoreColorsLabel = label != nullptr ? label : "";
    m_strMoreColorsToolTip = WithoutAmpersands(toolTip != nullptr ? CString(toolTip) : m_strMoreColorsLabel);
}

// With 20 main and 3 document colours, index 21 is the second document colour, while -1 and 23
// both give kAutomatic. Callers use that value to recognise an index without a colour.
COLORREF CKTRibbonColorButton::GetColorByIndex(int index) const
{
    const int main = int(m_mainColors.size());
    if (index >= 0 && index < main) return m_mainColors[size_t(index)];
    if (index >= main && index < main + int(m_documentColors.size())) return m_documentColors[size_t(index - main)];
    return kAutomatic;
}

void CKTRibbonColorButton::SetMenuListMode(BOOL, BOOL highlightImageOnly)
{
    // The first argument is ignored and FALSE passed on, so a caller cannot turn list mode on for
    // this gallery.
    CKTRibbonPaletteButton::SetMenuListMode(FALSE, highlightImageOnly);
}

// ---- the drop-down ------------------------------------------------------------------------------------------

void CKTRibbonColorButton::QueryDocumentColors()
{
    // Cleared first, so that without a window to ask the list ends up empty instead of keeping the
    // last answer.
    m_documentColors.clear();
    CWnd* host = GetHostWnd() != nullptr ? GetHostWnd() : GetHostWindow();
    CWnd* target = KTTopLevelFrameOf(host);
    if (target == nullptr && host != nullptr) target = host->GetTopLevelParent();
    if (target == nullptr || target->GetSafeHwnd() == nullptr) return;
    // The 10 is the list's block size for allocation, not a limit on the colours.
    CList<COLORREF, COLORREF> colors(10);
    // The receiver adds its colours to the list behind lParam, and wParam tells it which command
    // is asking. The list lives on this stack, which works because SendMessage returns only after
    // the message is handled; a posted message would find it gone.
    target->SendMessage(CKTColorMenuButton::DocumentColorsMessage(), WPARAM(m_nID), reinterpret_cast<LPARAM>(&colors));
    for (POSITION at = colors.GetHeadPosition(); at != nullptr;) m_documentColors.push_back(colors.GetNext(at));
}

LRESULT CKTRibbonColorButton::ShowPopupMenu()
{
    if (IsDisabled()) return 0;
    m_colorHighlighted = kAutomatic;
    // The special items of the last opening go; other sub-items stay.
    std::vector<CKTBaseRibbonElement*> kept;
    // The rows are rebuilt so that label, tooltip and check mark match the present settings. Their
    // old pointers are cleared below, before anything can compare against them.
    for (CKTBaseRibbonElement* item : m_subItems) {
        if (dynamic_cast<CKTRibbonColorMenuButton*>(item) != nullptr)
            delete item;
        else
            kept.push_back(item);
    }
    m_subItems = kept;
    m_pMoreColors = m_pAutomatic = nullptr;
    // Fixed groups are kept as the application made them. Otherwise a single unnamed group covers
    // all main colours.
    if (!m_bFixedGroups) {
        Clear();
        AddGroup("", int(m_mainColors.size()));
    }
    // Both the flag and a caption are needed to ask. Without asking, colours already in the list,
    // such as those taken over by CopyFrom, are still shown.
    if (m_bQueryDocumentColors && !m_strDocumentColorsCaption.IsEmpty()) QueryDocumentColors();
    const int documentCount = int(m_documentColors.size());
    // This group must come last: GetColorByIndex expects document colours after the main ones, and
    // the clean-up below removes the last group.
    if (documentCount > 0) AddGroup(m_strDocumentColorsCaption, documentCount);
    if (m_bMoreColorsItem) {
        m_pMoreColors = new CKTRibbonColorMenuButton(CKTRibbonColorMenuButton::kMoreColorsItem, this,
                                                     m_strMoreColorsLabel, FALSE);
        m_pMoreColors->SetToolTipText(m_strMoreColorsToolTip);
        AddSubItem(m_pMoreColors, 0, FALSE);
    }
    if (m_bAutomaticItem) {
        m_pAutomatic = new CKTRibbonColorMenuButton(CKTRibbonColorMenuButton::kAutomaticItem, this,
                                                    m_strAutomaticLabel, m_color == kAutomatic);
        m_pAutomatic->SetToolTipText(m_strAutomaticToolTip);
        AddSubItem(m_pAutomatic, 0, m_bAutomaticAbove);
    }
    m_images.SetImageSize(m_sizeBox);
    const LRESULT shown = CKTRibbonPaletteButton::ShowPopupMenu();
    // Name, start and item count are taken back together so that they stay in step: 20 main and 3
    // document colours go from 23 items back to 20. With fixed groups nothing else clears them,
    // and each opening would add another document group.
    if (documentCount > 0 && !m_groupNames.empty()) {
        // The next opening asks again.
        m_groupNames.pop_back();
        m_groupStarts.pop_back();
        m_nItemCount -= documentCount;
    }
    return shown;
}

// ---- drawing ------------------------------------------------------------------------------------------------

void CKTRibbonColorButton::DrawItem(CDC* dc, CRect rect, int, CKTRibbonPaletteIcon* icon, COLORREF)
{
    if (dc == nullptr) return;
    COLORREF color = m_colorAutomatic;
    BOOL checked = m_color == kAutomatic, highlighted = FALSE;
    if (icon != nullptr) {
        color = GetColorByIndex(icon->GetIndex());
        // Compared by colour and not by index, so a colour that occurs twice is checked in both
        // places.
        checked = color == m_color;
        highlighted = icon->IsHighlighted();
    }
    rect.DeflateRect(2, 2);
    // A derived class gets the first chance; TRUE from the hook means the box is done and the
    // visual manager is not asked.
    if (DrawColorBoxHook(dc, rect, color, highlighted, checked, FALSE, FALSE)) return;
    CKTVisualManager::Current()->DrawRibbonColorPaletteBox(dc, this, icon, color, rect, TRUE, TRUE, highlighted,
                                                            checked, IsDisabled());
}

CRect CKTRibbonColorButton::GetColorBarRect(BOOL small, const CRect& image) const
{
    const int height = Scale(small ? 5 : 6);
    // The bar covers the image's lower edge and reaches one pixel below it. For a small unscaled
    // image with bottom 20 the height is 5 and the bar runs from 16 to 21, the last value being
    // exclusive.
    CRect bar(image.left, image.bottom - height + 1, image.right, image.bottom + 1);
    if (small && m_rect.Width() % 2 == 0) bar.OffsetRect(1, 0);
    return bar;
}

void CKTRibbonColorButton::DrawImage(CDC* dc, BOOL small, CRect rect)
{
    if (dc == nullptr) return;
    if (m_bSimpleLook) {
        CKTRibbonPaletteButton::DrawImage(dc, small, rect);
        return;
    }
    // Taken from the unshifted rectangle, while the image moves up one pixel. The bar is painted
    // after the image and covers its lower edge.
    const CRect bar = GetColorBarRect(small, rect);
    CRect image = rect;
    image.OffsetRect(0, -1);
    CKTRibbonPaletteButton::DrawImage(dc, small, image);
    // The disabled state wins over any colour, and kAutomatic must be replaced because it is a
    // marker and not a paintable colour.
    const COLORREF color = IsDisabled()          ? globalData.clrBtnShadow
                           : m_color == kAutomatic ? m_colorAutomatic
                                                   : m_color;
    // Only the automatic colour gets a border, and only if SetAutomaticColorItem asked for one.
    const COLORREF frame = m_bSwatchBorder && m_color == kAutomatic ? kSwatchBorder : kNoFrame;
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        // Plain fills would leave the bar transparent on glass.
        CRect inner = bar;
        inner.DeflateRect(1, 1);
        CKTDrawManager(*dc).PaintFrameRect(inner, color, frame);
        return;
    }
    dc->FillSolidRect(bar, color);
    if (frame != kNoFrame) dc->Draw3dRect(bar, frame, frame);
}

// ---- choosing -----------------------------------------------------------------------------------------------

void CKTRibbonColorButton::OnClickIcon(CKTRibbonPaletteIcon* icon)
{
    // Navigation icons and indexes without a colour leave the choice alone. The colour is set
    // before the base class handles the click, so its handler already finds the new one.
    if (icon != nullptr && !icon->IsNavigation() && GetColorByIndex(icon->GetIndex()) != kAutomatic)
        SetColor(GetColorByIndex(icon->GetIndex()));
    CKTRibbonPaletteButton::OnClickIcon(icon);
}

void CKTRibbonColorButton::SetColor(COLORREF color)
{
    // Choosing the present colour again stops here: nothing is redrawn or passed on, and no popup
    // is closed from here.
    if (color == m_color) return;
    m_color = color;
    // When hosted by a colour button control, the control takes the colour over and the galleries
    // on the ribbon are not touched.
    if (auto* control = dynamic_cast<CKTColorButton*>(GetHostWnd())) {
        control->SetColor(color);
        return;
    }
    if (CKTRibbonBar* bar = GetOwnerRibbonBar(); bar != nullptr && m_nID != 0) {
        CKTRibbonElementArray same;
        bar->GetElementsByID(m_nID, same);
        for (CKTBaseRibbonElement* element : same) {
            auto* other = dynamic_cast<CKTRibbonColorButton*>(element);
            if (other == nullptr || other == this) continue;
            // Written directly, because calling SetColor on each gallery would start the same
            // round again from there.
            other->m_color = color;
            other->Redraw();
        }
    }
    CKTRibbonPanelMenuBar* popupBar = GetParentMenuBar();
    if (popupBar == nullptr) {
        Redraw();
        return;
    }
    // A floaty stays open after a choice; other popups are closed. The close is posted, so it is
    // handled only after the present click has run its course.
    if (popupBar->IsFloaty()) return;
    if (CWnd* popup = popupBar->GetParent(); popup != nullptr && popup->GetSafeHwnd() != nullptr)
        popup->PostMessage(WM_CLOSE);
}

BOOL CKTRibbonColorButton::OnClickSubItem(CKTBaseRibbonElement* element)
{
    if (element == nullptr) return FALSE;
    // The clicked row may be a copy, while m_pMoreColors and m_pAutomatic point at the rows made
    // by ShowPopupMenu, so the copy is traced back before comparing.
    CKTBaseRibbonElement* clicked = element->GetOriginal() != nullptr ? element->GetOriginal() : element;
    // This gallery can be a copy too. The dialog's result then goes to the original, or to this
    // object if there is none.
    auto* self = dynamic_cast<CKTRibbonColorButton*>(GetOriginal());
    if (self == nullptr) self = this;
    if (clicked == m_pMoreColors && m_pMoreColors != nullptr) {
        self->ClosePopupMenu();
        CWnd* parent = GetHostWnd() != nullptr ? GetHostWnd() : GetOwnerWindow();
        // The dialog starts from the colour the user sees, hence the automatic colour for
        // kAutomatic. Cancelling changes nothing and runs no command.
        CKTColorDialog dialog(m_color == kAutomatic ? m_colorAutomatic : m_color, 0, parent);
        if (dialog.DoModal() == IDOK) {
            self->SetColor(dialog.GetColor());
            self->ExecuteCommand(FALSE);
        }
        return TRUE;
    }
    if (clicked == m_pAutomatic && m_pAutomatic != nullptr) {
        SetColor(kAutomatic);
        ExecuteCommand(TRUE);
        return FALSE;
    }
    return FALSE;
}

LRESULT CKTRibbonColorButton::NotifyParent(int index)
{
    // Stored before the base class notifies, so that a receiver asking GetHighlightedColor gets
    // the box now under the mouse. An index without a colour gives kAutomatic.
    m_colorHighlighted = GetColorByIndex(index);
    return CKTRibbonPaletteButton::NotifyParent(index);
}

CString CKTRibbonColorButton::GetItemToolTip(const CKTRibbonPaletteIcon* icon) const
{
    if (icon != nullptr && GetColorByIndex(icon->GetIndex()) != kAutomatic)
        return globalUtils.FormatColorName(GetColorByIndex(icon->GetIndex()));
    return CKTRibbonPaletteButton::GetItemToolTip(icon);
}

// ---- copies -------------------------------------------------------------------------------------------------

void CKTRibbonColorButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    // Read before anything is copied, because the last assignment below replaces this flag with
    // the source's.
    const BOOL queriesOwn = m_bQueryDocumentColors;
    CKTRibbonPaletteButton::CopyFrom(other);
    const auto* source = dynamic_cast<const CKTRibbonColorButton*>(&other);
    if (source == nullptr) return;
    m_color = source->m_color;
    m_colorAutomatic = source->m_colorAutomatic;
    m_mainColors = source->m_mainColors;
    // A target that asks for its own document colours keeps its list; one that does not has to
    // take the source's. The special row pointers are not copied, as those rows belong to the
    // gallery that made them.
    if (!queriesOwn) m_documentColors = source->m_documentColors;
    m_bAutomaticItem = source->m_bAutomaticItem;
    m_bAutomaticAbove = source->m_bAutomaticAbove;
    m_bMoreColorsItem = source->m_bMoreColorsItem;
    m_bSwatchBorder = source->m_bSwatchBorder;
    m_strAutomaticLabel = source->m_strAutomaticLabel;
    m_strAutomaticToolTip = source->m_strAutomaticToolTip;
    m_strMoreColorsLabel = source->m_strMoreColorsLabel;
    m_strMoreColorsToolTip = source->m_strMoreColorsToolTip;
    m_strDocumentColorsCaption = source->m_strDocumentColorsCaption;
    m_bFixedGroups = source->m_bFixedGroups;
    m_bSimpleLook = source->m_bSimpleLook;
    // Copied as stored. Going through SetColorBoxSize could scale a second time, turning a 22
    // pixel box already stored as 33 into about 50.
    m_sizeBox = source->m_sizeBox;
    m_images.SetImageSize(source->m_images.GetImageSize());
    m_bQueryDocumentColors = source->m_bQueryDocumentColors;
}
