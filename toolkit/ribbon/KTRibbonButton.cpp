/*
 * Implements a ribbon button from measuring to painting and input. The size methods cache the
 * label's extent and add image, margins and arrow to it. UpdateAfterLayout then settles whether
 * the button is large and divides its rectangle into a command part and a menu part, and drawing,
 * hit testing and key tips read those results. Pictures come from the button's own icons, its
 * group's list or its category's list, and a copy passes image questions on to its original. The
 * button also holds a tree of sub-items, and searches, collections and settings are carried down
 * through it. A press opens the menu, while a release runs the command.
 */
#include "toolkit/ribbon/KTRibbonButton.h"

#include "toolkit/frames/KTFrameWnd.h"

#include <algorithm>
#include <climits>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonRadioButton.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTDlgPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

// The run-time class entry lets CopyFrom build sub-items with CreateObject, which in turn needs
// the constructor without arguments.
IMPLEMENT_DYNCREATE(CKTRibbonButton, CKTBaseRibbonElement)

namespace {

// These values are unscaled; each use passes them through Scale() for the window's DPI.
constexpr int kSmallIcon = 16, kLargeIcon = 32, kSimplifiedIcon = 20;
constexpr int kMenuItemExtra = 3;
constexpr int kLargeMarginX = 5, kLargeMarginY = 1;  // the margins of a button laid out large

// The height of the font selected into the DC.
int TextHeightOf(CDC* dc)
{
    // A null DC or a failed query gives 0. GetRegularSize treats that like a small font, so its
    // tail is 1 pixel instead of 5.
    TEXTMETRIC metrics{};
    if (dc == nullptr || !dc->GetTextMetrics(&metrics)) return 0;
    return metrics.tmHeight;
}

}  // namespace

// Runs first in each constructor, so the arguments assigned afterwards win over these defaults.
// The gap and the margin are stored already scaled, which is why OnDPIChanged has to convert them
// later.
void CKTRibbonButton::CommonInit()
{
    m_bDefaultCommand = TRUE;
    m_nArrowGap = Scale(2);
    m_szMargin = InitialMargin();
}

CKTRibbonButton::CKTRibbonButton() { CommonInit(); }

// The two indexes point into the image lists of the parent group or category, so the picture can
// be resolved only once the button has such a parent. A negative index means no picture of that
// size.
CKTRibbonButton::CKTRibbonButton(UINT id, LPCSTR text, int smallImageIndex, int largeImageIndex,
                                 BOOL alwaysShowDescription, int simplifiedStyle, BOOL hiddenInNormalMode)
{
    CommonInit();
    m_nID = id;
    SetText(text);
    m_nSmallImageIndex = smallImageIndex;
    m_nLargeImageIndex = largeImageIndex;
    m_bAlwaysShowDescription = alwaysShowDescription;
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
}

// With ownsIcons set the button takes over the icon handles and destroys them in
// DestroyOwnedIcons; otherwise the caller must keep them alive as long as the button draws them.
CKTRibbonButton::CKTRibbonButton(UINT id, LPCSTR text, HICON largeIcon, BOOL alwaysShowDescription, HICON smallIcon,
                                 BOOL ownsIcons, BOOL iconHasAlpha, int simplifiedStyle, BOOL hiddenInNormalMode,
                                 HICON simplifiedIcon)
{
    CommonInit();
    m_nID = id;
    SetText(text);
    m_hLargeIcon = largeIcon;
    m_hSmallIcon = smallIcon;
    m_hSimplifiedIcon = simplifiedIcon;
    // Given a small icon and no large one, this becomes TRUE, and outside the simplified ribbon
    // GetImageSize(FALSE) then reports an empty size. With both icons, or only a large one, it
    // stays FALSE.
    m_bSmallIconOnly = smallIcon != nullptr && largeIcon == nullptr;
    m_bAlwaysShowDescription = alwaysShowDescription;
    m_bOwnsIcons = ownsIcons;
    m_bIconHasAlpha = iconHasAlpha;
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
}

// The single icon is kept as the small one, so the button offers no large picture. Ownership
// follows the same rule as in the constructor with several icons.
CKTRibbonButton::CKTRibbonButton(UINT id, HICON icon, LPCSTR text, BOOL ownsIcons, BOOL iconHasAlpha,
                                 int simplifiedStyle, BOOL hiddenInNormalMode)
{
    CommonInit();
    m_nID = id;
    SetText(text);
    m_hSmallIcon = icon;
    m_bSmallIconOnly = TRUE;
    m_bOwnsIcons = ownsIcons;
    m_bIconHasAlpha = iconHasAlpha;
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
}

// The frame handle is checked with IsWindow because the window may be gone already, and
// FromHandlePermanent finds only a window that has a lasting CWnd object. If that is no
// CKTDlgPopupMenu, the dialog window itself is closed. SendMessage returns only after WM_CLOSE has
// been handled, so the closing is over before members are torn down.
CKTRibbonButton::~CKTRibbonButton()
{
    // The dialog's popup goes first, while the button is still whole: its
    // closing tells the button, never a deleted one.
    if (CWnd* frame = ::IsWindow(m_hwndPopupDialogFrame) ? CWnd::FromHandlePermanent(m_hwndPopupDialogFrame) : nullptr;
        dynamic_cast<CKTDlgPopupMenu*>(frame) != nullptr)
        frame->SendMessage(WM_CLOSE);
    else if (m_pPopupDialogWnd != nullptr && m_pPopupDialogWnd->GetSafeHwnd() != nullptr)
        m_pPopupDialogWnd->SendMessage(WM_CLOSE);
    RemoveAllSubItems();
    DestroyOwnedMenu();
    DestroyOwnedIcons();
    // The scaled icon was created by this button's own GetScaledImageIcon, so it is destroyed
    // whatever m_bOwnsIcons says.
    if (m_hScaledIcon != nullptr) ::DestroyIcon(m_hScaledIcon);
}

// Borrowed handles are left in place and only owned ones are destroyed and cleared. The flag drops
// in both cases, so a second call does nothing and handles assigned afterwards count as borrowed
// until the flag is set again.
void CKTRibbonButton::DestroyOwnedIcons()
{
    if (m_bOwnsIcons) {
        for (HICON icon : {m_hLargeIcon, m_hSmallIcon, m_hSimplifiedIcon})
            if (icon != nullptr) ::DestroyIcon(icon);
        m_hLargeIcon = m_hSmallIcon = m_hSimplifiedIcon = nullptr;
    }
    m_bOwnsIcons = FALSE;
}

// Follows the same ownership rule as the icons: a borrowed menu handle stays usable, an owned one
// is destroyed and nulled, and the button owns no menu afterwards.
void CKTRibbonButton::DestroyOwnedMenu()
{
    if (m_bOwnsMenu && m_hMenu != nullptr) {
        ::DestroyMenu(m_hMenu);
        m_hMenu = nullptr;
    }
    m_bOwnsMenu = FALSE;
}


// At 100 percent a small toolbar button gets 30 plus m_nToolbarMarginExtra on each side, or 15
// plus that value if it keeps its images, and 5 above and below. Other buttons get 3 by 3. The
// size methods and DrawContent both start from this margin, so a change here moves both.
CSize CKTRibbonButton::InitialMargin() const
{
    if (m_bSmallToolbarMode)
        return CSize(Scale((m_bKeepImagesInToolbarMode ? 15 : 30) + m_nToolbarMarginExtra), Scale(5));
    return CSize(Scale(3), Scale(3));
}

// Gives null for a button that is no copy and also for a copy whose original is of another class.
// Callers use the null to decide whether to answer from their own images.
const CKTRibbonButton* CKTRibbonButton::OriginalButton() const
{
    return dynamic_cast<const CKTRibbonButton*>(m_pOriginal);
}

// ---- label ------------------------------------------------------------------------------------------------------

void CKTRibbonButton::SetText(LPCSTR text)
{
    // The base stores the label first because the breaks are positions in m_strText, not in the
    // argument. Each space is recorded as a place where the label may be split under a large
    // picture: "Save As File" gives 4 and 7. The cached sizes are dropped since they belong to the
    // old label.
    CKTBaseRibbonElement::SetText(text);
    InvalidateSize();
    m_textBreaks.clear();
    int start = 0;
    // Leading blanks are passed over unless s_bTrimLabels is set: for "  Cut" the search starts at
    // 2, so no break would leave an empty first line.
    if (!s_bTrimLabels)
        while (start < m_strText.GetLength() && m_strText[start] == ' ') ++start;
    for (int i = start; i < m_strText.GetLength(); ++i)
        if (m_strText[i] == ' ') m_textBreaks.push_back(i);
}

// The description adds to the measured size only when it is shown permanently, so in other cases
// the cached sizes remain valid.
void CKTRibbonButton::SetDescription(LPCSTR text)
{
    CKTBaseRibbonElement::SetDescription(text);
    if (m_bAlwaysShowDescription) InvalidateSize();
}

void CKTRibbonButton::InvalidateSize() { CleanUpSizes(); }

// A zero text size is the mark for "not measured yet" that OnCalcTextSize looks for. Setting both
// sizes to zero is what makes the next size request measure again.
void CKTRibbonButton::CleanUpSizes()
{
    m_szTextSize = CSize(0, 0);
    m_szBottomTextSize = CSize(0, 0);
}

// A mnemonic ampersand takes no room when drawn, so "&Open" is measured as "Open". With
// m_bNoPrefixText the ampersands are ordinary characters and have to be counted.
CString CKTRibbonButton::MeasuredLabel() const
{
    CString label = m_strText;
    if (!m_bNoPrefixText) globalUtils.RemoveMnemonicAmpersands(label, TRUE);
    return label;
}

// Fills m_szTextSize for a label beside the image and m_szBottomTextSize for one under it. The
// size methods call it before they read either value. A non-zero m_szTextSize ends the call early,
// so a change that affects the label's extent must go through InvalidateSize.
void CKTRibbonButton::OnCalcTextSize(CDC* dc)
{
    if (m_strText.IsEmpty()) {
        m_szTextSize = m_szBottomTextSize = CSize(0, 0);
        return;
    }
    if (IsSelfDrawn() || dc == nullptr) return;
    if (m_szTextSize.cx != 0 || m_szTextSize.cy != 0) return;
    const CString label = MeasuredLabel();
    if (m_bAlwaysShowDescription && !m_strDescription.IsEmpty()) {
        // The label is measured in the bold font because DrawLabelAndDescription draws it so. The
        // old font goes back before the description is measured, which is drawn in the regular
        // one.
        CFont* old = dc->SelectObject(GetBoldFont());
        const CSize labelSize = dc->GetTextExtent(label);
        dc->SelectObject(old);
        const UINT format = m_bNoPrefixText ? 0xC10u : 0x410u;
        CRect wrapped(0, 0, std::max(1, int(labelSize.cx)), 10000);
        int height = dc->DrawText(m_strDescription, &wrapped, format);
        // Widens the description until it fits in two label heights. With a label of 60 by 15 it
        // starts at width 60 and grows in steps of 10 while the text is higher than 30 and the
        // rectangle narrower than 600. The width limit ends the loop for a description too long to
        // fit, and at once for a label of zero width.
        while (height > 2 * labelSize.cy && wrapped.Width() < 10 * labelSize.cx) {
            wrapped = CRect(0, 0, wrapped.Width() + 10, 10000);
            height = dc->DrawText(m_strDescription, &wrapped, format);
        }
        m_szTextSize.cx = std::max(int(labelSize.cx), wrapped.Width());
        // The description gets at most two label heights: a label of 15, a description of 28 and a
        // margin of 3 give 15 + 28 + 6 = 49. With a description of 50 the middle term would be 30.
        m_szTextSize.cy = int(labelSize.cy) + std::min(2 * int(labelSize.cy), height) + 2 * m_szMargin.cy;
    } else {
        m_szTextSize = dc->GetTextExtent(label);
    }
    // Besides the size, this measuring call chooses m_nBreakIndex, which GetLabelLines needs later
    // when the label is drawn.
    m_szBottomTextSize = HasLargeImage() ? DrawBottomText(dc, TRUE) : CSize(0, 0);
}

// Cuts the label at the break chosen while measuring and drops the space itself: "Paste Special"
// with break 5 gives "Paste" and "Special". Without a break, or with single-line text, everything
// goes into the first line and the second is empty, which callers test to tell the two cases
// apart. In the arrow-below layout the ampersands stay in the text.
void CKTRibbonButton::GetLabelLines(CString& first, CString& second) const
{
    const CString label = m_bNoPrefixText || IsArrowBelowLayout() ? m_strText : MeasuredLabel();
    if (m_nBreakIndex < 0 || m_bSingleLineText) {
        first = label;
        second.Empty();
        return;
    }
    CString raw = m_strText;
    first = raw.Left(m_nBreakIndex);
    second = raw.Mid(m_nBreakIndex + 1);
    if (!m_bNoPrefixText && !IsArrowBelowLayout()) {
        globalUtils.RemoveMnemonicAmpersands(first, TRUE);
        globalUtils.RemoveMnemonicAmpersands(second, TRUE);
    }
}

// GetImageSize gives a list picture an empty size once the button is excluded from find. The fixed
// 32 square keeps the label from moving up into the picture's place in that case.
CSize CKTRibbonButton::BottomImageSize() const
{
    if (IsArrowBelowLayout() && m_bExcludedFromFind) return CSize(Scale(kLargeIcon), Scale(kLargeIcon));
    return GetImageSize(FALSE);
}

// Does two jobs. With measure set it chooses the line break, stores it and returns the space
// needed; otherwise it draws with the stored break and returns an empty size. Measuring therefore
// has to come before drawing. Without a parent category nothing is measured or drawn.
CSize CKTRibbonButton::DrawBottomText(CDC* dc, BOOL measure)
{
    if (dc == nullptr || m_pParentCategory == nullptr) return CSize(0, 0);
    if (m_strText.IsEmpty() && !HasMenu() && !IsArrowBelowLayout()) return CSize(0, 0);
    const BOOL arrowed = HasMenu() || IsArrowBelowLayout();
    const int arrow = arrowed ? Scale(CMenuGlyphs::kGlyphSize) : 0;
    const BOOL plainPrefix = m_bNoPrefixText || IsArrowBelowLayout();
    const int lineHeight = dc->GetTextExtent("Wg").cy;
    if (measure) {
        m_nBreakIndex = -1;
        int best = -1;
        if (!m_bSingleLineText) {
            // Tries each space and keeps the break whose wider line is narrowest, counting the
            // arrow with the second line. If break 4 gives lines of 28 and 44 and the arrow is 8,
            // its width is 52; break 7 with 44 and 22 gives 44 and wins. On a tie the earlier
            // break stays.
            for (int position : m_textBreaks) {
                CString first = m_strText.Left(position), second = m_strText.Mid(position + 1);
                if (!plainPrefix) {
                    globalUtils.RemoveMnemonicAmpersands(first, TRUE);
                    globalUtils.RemoveMnemonicAmpersands(second, TRUE);
                }
                const int width =
                    std::max(int(dc->GetTextExtent(first).cx), int(dc->GetTextExtent(second).cx) + arrow);
                if (best < 0 || width < best) {
                    best = width;
                    m_nBreakIndex = position;
                }
            }
        }
        // With no break the arrow goes below the label instead of after it, so the width is the
        // larger of the two and not their sum.
        if (m_nBreakIndex < 0) {
            CString label = plainPrefix ? m_strText : MeasuredLabel();
            best = std::max(int(dc->GetTextExtent(label).cx), arrow);
        }
        // Two lines are reserved even for a one-line label, which leaves the arrow its place under
        // it. The width is rounded down to an even number, so 45 becomes 44.
        return CSize(best & ~1, 2 * lineHeight);
    }
    // Drawing the label under the image.
    CRect text = m_rect;
    // At 100 percent with a 32 pixel image the label starts 32 + 4 + 1 = 37 below the button's
    // top, or 39 in the arrow-below layout. ArrowBesideSecondLine repeats the sum without that
    // last 2 and must be kept in step with it.
    text.top += BottomImageSize().cy + Scale(4) + Scale(1) + (IsArrowBelowLayout() ? Scale(2) : 0);
    text.bottom = text.top + lineHeight;
    const UINT format = plainPrefix ? 0x821u : 0x21u;
    CString first, second;
    GetLabelLines(first, second);
    if (second.IsEmpty()) {
        UINT oneLine = format;
        // A centred line that is too wide would lose text at both ends. Dropping the centring
        // keeps its beginning visible and puts the ellipsis at the end.
        if (m_bSingleLineText && dc->GetTextExtent(first).cx > text.Width()) oneLine = (format & ~UINT(DT_CENTER)) | DT_END_ELLIPSIS;
        DrawElementText(dc, first, text, oneLine);
        return CSize(0, 0);
    }
    DrawElementText(dc, first, text, format);
    CRect secondLine = text;
    secondLine.OffsetRect(0, lineHeight);
    // The second line is centred in what the arrow leaves free, so text and arrow together appear
    // centred. ArrowBesideSecondLine computes the same shifted centre.
    secondLine.right -= arrow;
    if (globalUtils.GetDpiScaleForWindow(GetHostHwnd()) > 1.0) {
        secondLine.top -= Scale(4);
        secondLine.bottom += Scale(2);
    }
    DrawElementText(dc, second, secondLine, format);
    return CSize(0, 0);
}

// ---- images -----------------------------------------------------------------------------------------------------

CSize CKTRibbonButton::GetImageSize(BOOL small) const
{
    // The sources are tried in a fixed order: the original, the simplified icon, the button's own
    // icons, the group's list and the category's list. DrawImage keeps the same precedence, so the
    // size returned belongs to the picture that is drawn. An empty size means that no picture
    // takes up room.
    if (const CKTRibbonButton* original = OriginalButton()) return original->GetImageSize(small);
    if (m_bSmallToolbarMode && !m_bKeepImagesInToolbarMode) return CSize(0, 0);
    if (m_bSimplifiedMode && m_hSimplifiedIcon != nullptr) return CSize(Scale(kSimplifiedIcon), Scale(kSimplifiedIcon));
    if (m_bSimplifiedMode) small = TRUE;
    if (m_hLargeIcon != nullptr || (m_bSmallIconOnly && m_hSmallIcon != nullptr)) {
        // A button with only a small icon answers a request for the large size with nothing
        // instead of stretching the icon.
        if (m_bSmallIconOnly && !small) return CSize(0, 0);
        const int side = small ? kSmallIcon : kLargeIcon;
        // An own icon is reported at its nominal 16 or 32 pixels, scaled, whatever the real size
        // of the handle; drawing stretches it to that.
        return CSize(Scale(side), Scale(side));
    }
    if (m_bExcludedFromFind) return CSize(0, 0);
    const int index = small ? m_nSmallImageIndex : m_nLargeImageIndex;
    if (index < 0) return CSize(0, 0);
    // A group with images of its own gives its items their small image (its
    // larger list in the simplified ribbon).
    if (m_pParentGroup != nullptr && m_pParentGroup->HasImages())
        return small ? m_pParentGroup->GetGroupImageSize(m_bSimplifiedMode) : CSize(0, 0);
    if (m_pParentCategory == nullptr) return CSize(0, 0);
    // An index past the end of the category's list counts as no picture, so no room is kept for an
    // image that cannot be drawn.
    if (index >= m_pParentCategory->GetImageCount(!small)) return CSize(0, 0);
    return m_pParentCategory->GetImageSize(small ? CKTRibbonCategory::kSmallImages : CKTRibbonCategory::kLargeImages);
}

BOOL CKTRibbonButton::HasImage(BOOL small) const
{
    // Less strict than GetImageSize: an index of 0 or more is enough and the lists are not
    // consulted. With index 40 and a category list of 30 images this says TRUE while GetImageSize
    // returns an empty size. A large icon serves both sizes because it can be drawn smaller.
    if (const CKTRibbonButton* original = OriginalButton()) return original->HasImage(small);
    if (m_bSimplifiedMode && m_hSimplifiedIcon != nullptr) return TRUE;
    if (m_bSmallIconOnly) return small && m_hSmallIcon != nullptr;
    if (m_hLargeIcon != nullptr) return TRUE;
    return (small ? m_nSmallImageIndex : m_nLargeImageIndex) >= 0;
}

// DrawImage takes its mode from members, so they are set for this one call and put back
// afterwards. Clearing the disabled state gives the normal picture in the list, and
// m_bDrawingForList keeps GetAlternateImageLook from choosing the alternate picture.
void CKTRibbonButton::DrawImageForList(CDC* dc, BOOL small, CRect rect)
{
    BOOL forMenu = TRUE;
    if (m_bOnStatusBar) {
        const COLORREF bar = CKTVisualManager::Current()->GetRibbonStatusBarTextColor(m_pParentWnd);
        const BOOL highContrast = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
        // A status bar text colour of -1 means the look gives none and leaves the menu form on.
        // High contrast or a dark text colour turns it off.
        forMenu = !highContrast && !(bar != (COLORREF)-1 && CKTDrawManager::IsDarkColor(bar));
    }
    const BOOL disabled = m_bIsDisabled, savedForMenu = m_bDrawingImageForMenu, forList = m_bDrawingForList;
    m_bIsDisabled = FALSE;
    m_bDrawingImageForMenu = forMenu;
    m_bDrawingForList = TRUE;
    DrawImage(dc, small, rect);
    m_bIsDisabled = disabled;
    m_bDrawingImageForMenu = savedForMenu;
    m_bDrawingForList = forList;
}

// Reports which picture would be drawn and its size. An own large icon follows m_bIsLarge; a list
// picture is taken large only if its large size is not empty; a small icon is taken as small.
// FALSE means there is nothing to draw, and the size is empty then.
BOOL CKTRibbonButton::GetImageToDraw(CSize& size, BOOL& isSmall) const
{
    size = CSize(0, 0);
    isSmall = TRUE;
    if (!IsImageStatic()) return FALSE;
    if (m_hLargeIcon != nullptr) {
        isSmall = !m_bIsLarge;
    } else if (m_hSmallIcon == nullptr && m_bIsLarge && m_nLargeImageIndex >= 0 && !KTIsEmptySize(GetImageSize(FALSE))) {
        isSmall = FALSE;
    } else if (m_hSmallIcon == nullptr && m_nSmallImageIndex < 0) {
        return FALSE;
    }
    size = GetImageSize(isSmall);
    return !KTIsEmptySize(size);
}

namespace {

// The states a copy lends its original for the time the original draws the copy's image.
struct LentImageStates {
    // The constructor saves the original's states and the destructor writes them back, so they
    // return even when drawing throws. Lend must come after construction, otherwise the copy's
    // values would be the ones saved.
    explicit LentImageStates(CKTRibbonButton& original) : target(original)
    {
        disabled = original.m_bIsDisabled;
        placement = original.m_nPlacement;
        rect = original.GetRect();
        forMenu = original.m_bDrawingImageForMenu;
        highlightWords = original.m_bHighlightWords;
        forList = original.m_bDrawingForList;
    }
    void Lend(const CKTRibbonButton& copy)
    {
        target.m_bIsDisabled = copy.m_bIsDisabled;
        target.m_nPlacement = copy.m_nPlacement;
        // The qualified call sets the rectangle through the base class and bypasses overrides,
        // since the original is only borrowed for drawing and is not being laid out.
        target.CKTBaseRibbonElement::SetRect(copy.GetRect());
        target.m_bDrawingImageForMenu = copy.m_bDrawingImageForMenu;
        target.m_bHighlightWords = copy.m_bHighlightWords;
        target.m_bDrawingForList = copy.m_bDrawingForList;
    }
    ~LentImageStates()
    {
        target.m_bIsDisabled = disabled;
        target.m_nPlacement = placement;
        target.CKTBaseRibbonElement::SetRect(rect);
        target.m_bDrawingImageForMenu = forMenu;
        target.m_bHighlightWords = highlightWords;
        target.m_bDrawingForList = forList;
    }
    // A second object would write the saved states back a second time, so copying is ruled out.
    LentImageStates(const LentImageStates&) = delete;
    LentImageStates& operator=(const LentImageStates&) = delete;

    CKTRibbonButton& target;
    BOOL disabled, forMenu, highlightWords, forList;
    int placement;
    CRect rect;
};

// A disabled icon: copied into a temporary image list (with its alpha, or
// always on glass and for the look's icon), made grey when the bar asks for
// grey disabled images, and drawn disabled at the size asked for.
void DrawDisabledIcon(HDC dc, HICON icon, CPoint at, CSize size, BOOL alpha, BOOL grey)
{
    // An icon that cannot be added, or a list that cannot start drawing, leaves the place blank.
    // EndDraw is reached only after a BeginDraw that succeeded.
    CKTToolBarImages store;
    if (store.AddIcon(icon, alpha) < 0) return;
    if (grey) store.MakeGrayscale();
    const CSize own = store.GetImageSize();
    ImageDrawContext context;
    if (!store.BeginDraw(context, own == size ? CSize(0, 0) : size)) return;
    store.DrawAt(dc, at.x, at.y, 0, FALSE, TRUE);
    store.EndDraw(context);
}

// One of the button's icons (or the look's), centred in the rectangle at the
// size given; not mirrored in a right-to-left host.
void DrawButtonIcon(const CKTRibbonButton& button, CDC* dc, HICON icon, CSize size, CRect rect, BOOL lookIcon)
{
    // In a rectangle 40 wide starting at 100, an icon of 32 goes to 100 + 4 = 104. If the icon is
    // larger than the rectangle it extends over both sides about equally.
    const CPoint at(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
    if (button.IsDisabled()) {
        const CKTRibbonBar* bar = button.GetOwnerRibbonBar();
        const BOOL alpha = button.m_bIconHasAlpha || lookIcon || CKTToolBarImages::IsOnGlass();
        DrawDisabledIcon(dc->GetSafeHdc(), icon, at, size, alpha, bar != nullptr && bar->IsGrayscaleDisabledImages());
        return;
    }
    const CWnd* host = button.GetHostWindow();
    const BOOL rightToLeft =
        host != nullptr && host->GetSafeHwnd() != nullptr && (host->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    ::DrawIconEx(dc->GetSafeHdc(), at.x, at.y, icon, size.cx, size.cy, 0, nullptr,
                 rightToLeft ? DI_NORMAL | DI_NOMIRROR : DI_NORMAL);
}

}  // namespace

// Tries the alternate look's icon, then the original, the button's own icon, the group and the
// category, and stops at the first that applies. The alternate look is asked before the original
// takes over because it depends on where this copy stands.
void CKTRibbonButton::DrawImage(CDC* dc, BOOL small, CRect rect)
{
    if (dc == nullptr) return;
    // Without mnemonics, and in the simplified ribbon, only a small image is drawn, and only one the button has.
    if (m_bNoMnemonicText ? !HasImage(TRUE) : m_bSimplifiedMode && !m_bExcludedFromFind && !HasImage(TRUE)) return;
    if (m_bSimplifiedMode) small = TRUE;
    // The alternate look draws the image as an icon (outside lists).
    if (m_nListDrawMode == 0 && GetAlternateImageLook()) {
        if (const HICON icon = GetScaledImageIcon()) {
            DrawButtonIcon(*this, dc, icon, GetImageSize(small), rect, TRUE);
            return;
        }
    }
    // The original draws with its own pictures but with the copy's rectangle, placement and
    // states, which are lent to it for the call. The const_cast is needed for that temporary
    // change.
    if (const CKTRibbonButton* original = OriginalButton()) {
        auto& drawing = const_cast<CKTRibbonButton&>(*original);
        LentImageStates lent(drawing);
        lent.Lend(*this);
        drawing.DrawImage(dc, small, rect);
        return;
    }
    // A small request without a small icon falls back to the large one, drawn at the small size.
    // The large icon may be null here, and then the image lists below get their turn.
    HICON icon = m_bSimplifiedMode && m_hSimplifiedIcon != nullptr ? m_hSimplifiedIcon
                 : small && m_hSmallIcon != nullptr              ? m_hSmallIcon
                                                                 : m_hLargeIcon;
    if (icon != nullptr) {
        DrawButtonIcon(*this, dc, icon, GetImageSize(small), rect, FALSE);
        return;
    }
    // Only list pictures are stopped by an empty rectangle. An icon has been drawn by now, since
    // its size comes from GetImageSize and the rectangle only centres it.
    if (rect.IsRectEmpty()) return;
    if (m_pParentGroup != nullptr && m_pParentGroup->HasImages()) {
        m_pParentGroup->DrawItemImage(dc, rect, this);
        return;
    }
    if (m_pParentCategory != nullptr)
        m_pParentCategory->DrawImage(dc, rect, this, !small, small ? m_nSmallImageIndex : m_nLargeImageIndex, TRUE);
}

// The result is a new icon that the caller must destroy, as DrawAsMenuItem does, or null if there
// is no picture. A large request can be met by the small icon, and a small one by the large icon
// if no small one exists.
HICON CKTRibbonButton::CopyImageIcon(BOOL large) const
{
    if (const CKTRibbonButton* original = OriginalButton()) return original->CopyImageIcon(large);
    if (m_hLargeIcon != nullptr && (large || m_hSmallIcon == nullptr)) return ::CopyIcon(m_hLargeIcon);
    if (m_hSmallIcon != nullptr) return ::CopyIcon(m_hSmallIcon);
    const int index = large ? m_nLargeImageIndex : m_nSmallImageIndex;
    if (index < 0) return nullptr;
    if (!large && m_pParentGroup != nullptr && m_pParentGroup->HasImages())
        return m_pParentGroup->GetImages(CKTRibbonButtonsGroup::kImages).ExtractIcon(index);
    if (m_pParentCategory == nullptr) return nullptr;
    return m_pParentCategory->GetImages(large ? CKTRibbonCategory::kLargeImages : CKTRibbonCategory::kSmallImages)
        .ExtractIcon(index);
}

// Says whether the picture should be drawn in the look's alternate form. The place of the button
// selects one setting, asked in the order status bar, quick access toolbar, tab row, caption,
// toolbar; a button in none of them gets FALSE. Lists and highlighted words turn it off before any
// setting is read.
BOOL CKTRibbonButton::GetAlternateImageLook() const
{
    if (m_nListDrawMode != 0 || m_bDrawingForList || m_bHighlightWords) return FALSE;
    CKTVisualManager* look = CKTVisualManager::Current();
    auto* self = const_cast<CKTRibbonButton*>(this);
    // 2: always; 0: the look (or, given, the other rule) decides; anything else: never.
    const auto bySetting = [](int setting, auto&& decide) -> BOOL {
        return setting == 2 ? TRUE : setting != 0 ? FALSE : decide();
    };
    if (auto* status = dynamic_cast<CKTRibbonStatusBar*>(m_pParentWnd)) {
        return bySetting(status->GetAlternateImagesMode(), [&] {
            return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast ||
                   look->IsRibbonStatusBarAlternateImageLook(self);
        });
    }
    const CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar == nullptr) return FALSE;
    // On the quick access toolbar and the tab row the look answers for an
    // element that sits unfilled on a dark ground.
    const auto unfilledOnDark = [&]() -> BOOL { return look->GetRibbonButtonExtra5(self) != 0 ? TRUE : FALSE; };
    if (m_nPlacement != 0 && m_pParentMenuBar == nullptr)
        return bySetting(bar->m_alternateImagesModes[CKTRibbonBar::kAltImagesQAT], unfilledOnDark);
    if (m_bTabElement) return bySetting(bar->m_alternateImagesModes[CKTRibbonBar::kAltImagesTabRow], unfilledOnDark);
    if (IsCaptionButton())
        return bySetting(bar->m_alternateImagesModes[CKTRibbonBar::kAltImagesCaption],
                         [&] { return look->IsRibbonCaptionAlternateImageLook(self); });
    if (m_bSmallToolbarMode)
        return bySetting(bar->m_alternateImagesModes[CKTRibbonBar::kAltImagesToolbar],
                         [&] { return look->IsRibbonToolbarAlternateImageLook(self); });
    return FALSE;
}

// Builds the icon on first use and keeps it in m_hScaledIcon. The returned handle still belongs to
// the button, so callers must not destroy it. A copy returns its original's icon without storing
// it, which leaves one owner. OnDPIChanged and SetSimplifiedMode drop the cached icon because the
// choice made here depends on both.
HICON CKTRibbonButton::GetScaledImageIcon()
{
    if (m_pOriginal != nullptr) {
        if (auto* original = dynamic_cast<CKTRibbonButton*>(m_pOriginal)) return original->GetScaledImageIcon();
    }
    if (m_hScaledIcon != nullptr) return m_hScaledIcon;
    const HICON own = m_bSimplifiedMode && m_hSimplifiedIcon != nullptr ? m_hSimplifiedIcon
                      : m_hLargeIcon != nullptr                          ? m_hLargeIcon
                                                                         : m_hSmallIcon;
    const CKTRibbonButtonsGroup* group = m_pParentGroup != nullptr && m_pParentGroup->HasImages() ? m_pParentGroup : nullptr;
    if (own != nullptr) {
        m_hScaledIcon = CKTToolBarImages::IconToScaledBitmap(own, TRUE);
    } else if (group != nullptr && m_nSmallImageIndex >= 0) {
        // The group's larger list in the simplified ribbon, when it has one.
        const CKTToolBarImages& larger = group->GetImages(CKTRibbonButtonsGroup::kLargeImages);
        const CKTToolBarImages& list = m_bSimplifiedMode && larger.GetCount() > 0
                                           ? larger
                                           : group->GetImages(CKTRibbonButtonsGroup::kImages);
        m_hScaledIcon = list.ExtractIcon(m_nSmallImageIndex);
    } else if (m_pParentCategory != nullptr && m_nSmallImageIndex >= 0) {
        m_hScaledIcon = m_pParentCategory->GetImages(CKTRibbonCategory::kSmallImages).ExtractIcon(m_nSmallImageIndex);
    }
    return m_hScaledIcon;
}

// ---- sizes ------------------------------------------------------------------------------------------------------

BOOL CKTRibbonButton::HasMenu() const
{
    // A popup can come from a menu handle, sub-items, a dialog template or a dialog class. A small
    // toolbar button and a button in the backstage view report no menu even if they have one of
    // these, so they get neither arrow nor menu part through this test.
    return (m_hMenu != nullptr || !m_subItems.empty() || m_nPopupDialogTemplate != 0 ||
            m_pPopupDialogClass != nullptr) &&
           !m_bSmallToolbarMode && !m_bInBackstageView;
}

// Only a small toolbar button has a sub-item of this kind, namely its first; GetIntermediateSize
// makes the button taller for it.
CKTBaseRibbonElement* CKTRibbonButton::GetDefaultSubItem() const
{
    return m_bSmallToolbarMode && !m_subItems.empty() ? m_subItems.front() : nullptr;
}

// In small toolbar mode a margin of 30 gives a gap of 10. DrawContent places the label with the
// same third of the margin, so the two must change together.
int CKTRibbonButton::GetTextGap() const { return m_bSmallToolbarMode ? m_szMargin.cx / 3 : m_szMargin.cx; }

int CKTRibbonButton::GetGroupSpacing() const
{
    if (m_pParentGroup == nullptr || m_bSimplifiedMode) return 0;
    return m_nGroupPosition == 2 || m_nGroupPosition == 3 ? 1 : 2;
}

// With a margin of 3 and an arrow of 8, a split button needs 8 + 1 + 1 = 10 more pixels and a
// menu-only button 8 - 2 = 6, because its arrow reaches into the margin.
int CKTRibbonButton::MenuArrowExtra(int marginWidth) const
{
    if (!HasMenu() && !HasDropDownArrow()) return 0;
    const int arrow = GetDropDownArrowWidth();
    return m_bDefaultCommand ? arrow + 1 + marginWidth / 2 : arrow - (marginWidth / 2 + 1);
}

// The size with the picture alone. A 16 pixel image with margins of 3 gives 22 by 22, to which
// arrow, group spacing and padding are added.
CSize CKTRibbonButton::GetCompactSize(CDC* dc)
{
    if (IsSelfDrawn()) return GetRegularSize(dc);
    CSize margin = InitialMargin();
    CSize image = GetImageSize(TRUE);
    int extras = 0;
    if (IsOnQAT() || m_nPanelLayoutKind != 0) {
        const bool scaled = globalUtils.GetDpiScaleForWindow(GetHostHwnd()) != 1.0;
        margin = CSize(Scale(3), Scale(3) - (scaled ? 1 : 0));
        // In these places a button without a picture still keeps a 16 pixel square, where
        // DrawContent puts its substitute mark. Without it the button would shrink to its margins.
        if (KTIsEmptySize(image)) image = CSize(Scale(kSmallIcon), Scale(kSmallIcon));
    } else {
        extras += GetGroupSpacing();
        if (m_bMenuItemMode) extras += 2 * Scale(kMenuItemExtra);
    }
    // In the simplified ribbon an image area smaller than 20 in both directions is raised to 20 by
    // 20, so 16 by 16 pictures do not make narrower buttons than the simplified icons.
    if (m_bSimplifiedMode && image.cx < Scale(kSimplifiedIcon) && image.cy < Scale(kSimplifiedIcon))
        image = CSize(Scale(kSimplifiedIcon), Scale(kSimplifiedIcon));
    const int arrow = MenuArrowExtra(margin.cx);
    return CSize(2 * margin.cx + image.cx + arrow + extras, 2 * margin.cy + image.cy) + m_szPadding;
}

// The size with a small picture and the label beside it. Image 16, margin 3, gap 3 and a label of
// 40 by 13 give a width of 16 + 6 + 3 + 40 + 1 = 66 and a height of 16 + 6 = 22, before group
// spacing and padding.
CSize CKTRibbonButton::GetIntermediateSize(CDC* dc)
{
    if (IsOnQAT() || IsPanelLayoutKind1()) return GetCompactSize(dc);
    if (IsSelfDrawn()) return GetRegularSize(dc);
    OnCalcTextSize(dc);
    const CSize margin = InitialMargin();
    CSize image = GetImageSize(TRUE);
    // A button without a picture becomes as high as one with a 16 pixel picture, so rows of mixed
    // buttons keep one height.
    image.cy = std::max(int(image.cy), Scale(kSmallIcon));
    int width = GetGroupSpacing() + image.cx + 2 * margin.cx;
    if (HasMenu() || HasDropDownArrow()) width += GetDropDownArrowWidth();
    if (m_szTextSize.cx > 0) width += GetTextGap() + m_szTextSize.cx + 1;
    int height = std::max(int(m_szTextSize.cy), int(image.cy)) + 2 * int(margin.cy);
    if (m_bMenuItemMode) {
        width += 2 * Scale(kMenuItemExtra);
        height += Scale(kMenuItemExtra) / 2 - Scale(1);
    }
    if (GetDefaultSubItem() != nullptr) height += 2 * Scale(5);
    return CSize(width, height) + m_szPadding;
}

// The size in large mode. A button without a large image, or one without mnemonics, gets the
// intermediate size instead. With m_nStyle 0 the label goes under the picture, otherwise beside
// it, and the two cases read different cached text sizes.
CSize CKTRibbonButton::GetRegularSize(CDC* dc)
{
    if (IsOnQAT() || IsPanelLayoutKind1()) return GetCompactSize(dc);
    if (IsSelfDrawn()) return GetImageSize(FALSE) + m_szPadding;
    if (!HasLargeImage() || m_bNoMnemonicText) return GetIntermediateSize(dc);
    OnCalcTextSize(dc);
    CSize image = GetImageSize(FALSE);
    const bool scaled = globalUtils.GetDpiScaleForWindow(GetHostHwnd()) != 1.0;
    if (m_nStyle == 0) {
        const CSize margin(Scale(kLargeMarginX), Scale(kLargeMarginY));
        int imageWidth = image.cx;
        int extra = 0;
        if (IsArrowBelowLayout()) {
            imageWidth += 2 * (1 + margin.cx);
            extra = 2;
        }
        // A 32 pixel image with margins of 5 needs 42, a bottom label of 44 needs 49, so the
        // button becomes 49 wide before the additions that follow.
        int width = std::max(imageWidth + 2 * int(margin.cx), int(m_szBottomTextSize.cx) + 5) + extra;
        if (m_bMenuItemMode) width += 2 * Scale(kMenuItemExtra);
        width += GetGroupSpacing();
        const int fontHeight = TextHeightOf(dc);
        const int tail = fontHeight < 15 || scaled ? 1 : 5;
        // Below the picture there is room for at least another image height plus 1. With an image
        // of 32, two lines of 13 and a font height of 13 the result is 32 + 33 + 1 = 66.
        const int height = image.cy + std::max(int(image.cy) + 1, int(m_szBottomTextSize.cy)) + tail;
        return CSize(width, height) + m_szPadding;
    }
    image = image + CSize(2, 2);
    const CSize margin(InitialMargin().cx, Scale(5));
    int width = image.cx + 2 * margin.cx;
    if (m_szTextSize.cx > 0) {
        width += margin.cx + m_szTextSize.cx + margin.cx;
        // Laid out large, the button draws with the large margins (before the
        // image, between it and the label, after the label): the label never
        // gets less room than it is wide, whatever its holder adds around it.
        const int large = Scale(kLargeMarginX);
        width = std::max(width, 3 * large + int(GetImageSize(FALSE).cx) + int(m_szTextSize.cx));
    }
    if (HasMenu()) {
        width += GetDropDownArrowWidth();
        // The gap is added only when there are both a command and a label to keep apart from the
        // arrow. LayoutSplitParts takes the same m_nArrowGap off when it places the boundary.
        if (m_bDefaultCommand && IsCommand(m_nID) && m_szTextSize.cx > 0) width += m_nArrowGap;
    }
    if (m_bMenuItemMode && !IsOnQAT()) width += 2 * Scale(kMenuItemExtra);
    const int height =
        KTIsEmptySize(image) ? 4 * int(margin.cy) : std::max(int(m_szTextSize.cy), int(image.cy)) + 2 * int(margin.cy);
    return CSize(width, height) + m_szPadding;
}

// ---- layout decision and parts ----------------------------------------------------------------------------------

void CKTRibbonButton::UpdateAfterLayout(CDC* dc)
{
    // Runs once the rectangle is known and fixes m_bIsLarge, which drawing, arrow placement and
    // key tips all rely on. Self-drawn buttons always count as large; buttons on the quick access
    // toolbar, those without mnemonics and those of the simplified ribbon count as small.
    CKTBaseRibbonElement::UpdateAfterLayout(dc);
    const BOOL largeMode = !m_bCompactMode && !m_bIntermediateMode;
    if (IsSelfDrawn()) {
        m_bIsLarge = TRUE;
    } else if (IsOnQAT() || IsPanelLayoutKind1() || m_bNoMnemonicText) {
        m_bIsLarge = FALSE;
    } else if (!m_bSimplifiedMode) {
        if (!largeMode) {
            // In compact or intermediate mode the large picture is used only if there is no small
            // one to show.
            m_bIsLarge = HasLargeImage() && !HasSmallImage() && !m_bExcludedFromFind && !IsOnQAT();
        } else {
            const int icon = Scale(m_bSmallIconOnly ? kSmallIcon : kLargeIcon);
            // The rectangle must hold the whole picture. A button squeezed to a height of 22 is
            // drawn small even in large mode, because 22 is less than 32.
            m_bIsLarge = HasLargeImage() && m_rect.Width() >= icon && m_rect.Height() >= icon && !IsOnQAT();
        }
    } else {
        m_bIsLarge = FALSE;
    }
    // Large mode brings the large margins. On leaving it the initial margins return only if the
    // current ones are exactly the large ones, so a margin set to something else survives the
    // change.
    if (largeMode)
        m_szMargin = CSize(Scale(kLargeMarginX), Scale(kLargeMarginY));
    else if (m_szMargin == CSize(Scale(kLargeMarginX), Scale(kLargeMarginY)))
        m_szMargin = InitialMargin();
    // Comes last because the split reads both m_bIsLarge and m_szMargin.
    LayoutSplitParts();
}

// Two empty rectangles mean that the button acts as one piece. That is the result for a button
// without a menu or arrow, for a menu-only button and for one not laid out yet, and the input
// methods rely on it.
void CKTRibbonButton::LayoutSplitParts()
{
    m_rectMenu.SetRectEmpty();
    m_rectCommand.SetRectEmpty();
    m_bMenuOnBottom = FALSE;
    if (m_rect.IsRectEmpty() || (!HasMenu() && !HasDropDownArrow()) || !m_bDefaultCommand) return;
    const BOOL largeMode = !m_bCompactMode && !m_bIntermediateMode;
    if (largeMode && m_nStyle == 0 && m_bIsLarge) {
        // The boundary lies below the picture: with the top at 0, an image of 32 and a vertical
        // margin of 1, it is 0 + 32 + 3 + 1 = 36. The command part is above it, and label and
        // arrow belong to the menu part.
        const int boundary = m_rect.top + GetImageSize(FALSE).cy + Scale(3) + m_szMargin.cy;
        m_rectCommand = CRect(m_rect.left, m_rect.top, m_rect.right, boundary);
        m_rectMenu = CRect(m_rect.left, boundary, m_rect.right, m_rect.bottom);
        m_bMenuOnBottom = TRUE;
        return;
    }
    const int arrow = GetDropDownArrowWidth();
    // With the right edge at 100, a gap of 2 and an arrow of 8, the menu part starts at 100 - 11 =
    // 89. In large mode with a large image it starts half an arrow earlier, at 85.
    int boundary = m_rect.right - (m_nArrowGap + arrow + 1);
    if (largeMode && HasLargeImage()) boundary -= arrow / 2;
    m_rectCommand = CRect(m_rect.left, m_rect.top, boundary, m_rect.bottom);
    m_rectMenu = CRect(boundary, m_rect.top, m_rect.right, m_rect.bottom);
}

// Gives the part to highlight, or the whole button if it is not highlighted or has no menu part.
// In a group the part shrinks by 1 on its outer sides only; the side where command and menu meet
// stays, so no gap opens between them.
CRect CKTRibbonButton::GetHighlightedPartRect() const
{
    if (!m_bIsHighlighted || m_rectMenu.IsRectEmpty()) return m_rect;
    if (IsCommandPartHighlighted()) {
        CRect part = m_rectCommand;
        if (m_nGroupPosition != 0 && !m_bSimplifiedMode) part.DeflateRect(1, 1, 0, 1);
        return part;
    }
    CRect part = m_rectMenu;
    if (m_nGroupPosition != 0 && !m_bSimplifiedMode) part.DeflateRect(0, 1, 1, 1);
    return part;
}

void CKTRibbonButton::OnDPIChanged(int oldDpi, int newDpi)
{
    for (CKTBaseRibbonElement* item : m_subItems) item->OnDPIChanged(oldDpi, newDpi);
    // The icon was made for the old DPI. Dropping it lets the next GetScaledImageIcon call build a
    // fitting one.
    if (m_hScaledIcon != nullptr) {
        ::DestroyIcon(m_hScaledIcon);
        m_hScaledIcon = nullptr;
    }
    m_nArrowGap = CKTGlobalUtils::ScaleIntBetweenDpis(m_nArrowGap, oldDpi, newDpi);
    // The margins were scaled for the old DPI as well.
    m_szMargin = CSize(CKTGlobalUtils::ScaleIntBetweenDpis(m_szMargin.cx, oldDpi, newDpi),
                       CKTGlobalUtils::ScaleIntBetweenDpis(m_szMargin.cy, oldDpi, newDpi));
    if (IsPlacement2()) m_szTextSize = CSize(0, 0);
    CKTBaseRibbonElement::OnDPIChanged(oldDpi, newDpi);
}

// ---- tooltips, visibility and the toolbar ---------------------------------------------------------------------

CString CKTRibbonButton::GetToolTipText() const
{
    // The description is already readable on the button, so a tooltip would repeat it. On the
    // quick access toolbar the description is not drawn, and the tooltip remains.
    if (m_bAlwaysShowDescription && !m_strDescription.IsEmpty() && !IsOnQAT() && !m_bExcludedFromFind)
        return CString();
    return CKTBaseRibbonElement::GetToolTipText();
}

BOOL CKTRibbonButton::IsHidden() const
{
    // A menu-only button disappears when its sub-items are all hidden or separators, since opening
    // it would show nothing. A button with a default command stays because it still does
    // something. An empty list does not hide it, as the menu may come from a handle or a dialog.
    if (CKTBaseRibbonElement::IsHidden()) return TRUE;
    if (m_bDefaultCommand || m_subItems.empty()) return FALSE;
    for (const CKTBaseRibbonElement* item : m_subItems)
        if (!item->IsSeparator() && !item->IsHidden()) return FALSE;
    return TRUE;
}

BOOL CKTRibbonButton::CanBeAddedToQAT() const
{
    return !m_bHasWorkspaceCommand && CKTBaseRibbonElement::CanBeAddedToQAT();
}

BOOL CKTRibbonButton::HasCustomizableCommand() const
{
    // A menu-only button has nothing of its own to offer, so it qualifies only through a sub-item
    // that does.
    if (!CKTBaseRibbonElement::HasCustomizableCommand()) return FALSE;
    if (m_subItems.empty() || m_bDefaultCommand) return TRUE;
    for (const CKTBaseRibbonElement* item : m_subItems)
        if (item->HasCustomizableCommand()) return TRUE;
    return FALSE;
}

// ---- sub-items --------------------------------------------------------------------------------------------------


namespace {

// The slot holding the sub-item with the id, searched through nested buttons.
CKTBaseRibbonElement** FindSubItemSlot(std::vector<CKTBaseRibbonElement*>& items, UINT id)
{
    // Returns the address of the vector element, not the element, so that the caller can put
    // another pointer in the same place. The search goes into nested buttons before later siblings
    // and stops at the first match. The address holds only until that vector changes.
    for (CKTBaseRibbonElement*& item : items) {
        if (item->GetID() == id) return &item;
        if (auto* button = dynamic_cast<CKTRibbonButton*>(item)) {
            if (CKTBaseRibbonElement** nested = FindSubItemSlot(button->m_subItems, id)) return nested;
        }
    }
    return nullptr;
}

}  // namespace

// On success the button takes over the new element and deletes the old one. On FALSE nothing has
// changed and the caller still owns the element. The new element must not be the one already in
// the slot, because that one is deleted.
BOOL CKTRibbonButton::ReplaceSubItem(UINT id, CKTBaseRibbonElement* element, BOOL copyAll)
{
    if (element == nullptr) return FALSE;
    CKTBaseRibbonElement** slot = FindSubItemSlot(m_subItems, id);
    if (slot == nullptr) return FALSE;
    // The properties are taken over before the old element is deleted, since both calls read from
    // it.
    if (copyAll)
        element->CopyFrom(**slot);
    else
        element->CopyMissing(**slot);
    delete *slot;
    *slot = element;
    return TRUE;
}

void CKTRibbonButton::SetParentCategory(CKTRibbonCategory* category)
{
    CKTBaseRibbonElement::SetParentCategory(category);
    for (CKTBaseRibbonElement* item : m_subItems) {
        item->SetParentCategory(category);
        // A sub-item is laid out as a menu row unless it shows a large picture, and a large
        // picture counts only outside the simplified ribbon. If the menu comes as a handle, the
        // mode is off for the sub-items.
        item->m_bMenuItemMode = !m_bMenuAsHandle && !(item->HasLargeImage() && !m_bSimplifiedMode);
    }
}

void CKTRibbonButton::SetParentWnd(CWnd* window)
{
    CKTBaseRibbonElement::SetParentWnd(window);
    for (CKTBaseRibbonElement* item : m_subItems) item->SetParentWnd(window);
}

// Only the first sub-item of a small toolbar button stands on the same bar as the button itself,
// so only that one is told of the bar.
void CKTRibbonButton::SetParentMenuBar(CKTRibbonPanelMenuBar* bar)
{
    CKTBaseRibbonElement::SetParentMenuBar(bar);
    if (m_bSmallToolbarMode && !m_subItems.empty()) m_subItems.front()->SetParentMenuBar(bar);
}

void CKTRibbonButton::SetPadding(CSize padding)
{
    CKTBaseRibbonElement::SetPadding(padding);
    for (CKTBaseRibbonElement* item : m_subItems) item->SetPadding(padding);
}

void CKTRibbonButton::SetVisibilityMask(int mask, BOOL recursive)
{
    CKTBaseRibbonElement::SetVisibilityMask(mask, recursive);
    if (recursive)
        for (CKTBaseRibbonElement* item : m_subItems) item->SetVisibilityMask(mask, TRUE);
}

void CKTRibbonButton::SetHighlightWords(BOOL on)
{
    CKTBaseRibbonElement::SetHighlightWords(on);
    for (CKTBaseRibbonElement* item : m_subItems) item->SetHighlightWords(on);
}

void CKTRibbonButton::MarkExcludedFromFind()
{
    CKTBaseRibbonElement::MarkExcludedFromFind();
    for (CKTBaseRibbonElement* item : m_subItems) item->MarkExcludedFromFind();
}

// A button that shows its description permanently keeps its normal form, because the description
// needs the room. Its sub-items still receive the mode as it was given. The cached icon goes
// because GetScaledImageIcon may choose another source in the new mode.
void CKTRibbonButton::SetSimplifiedMode(BOOL on)
{
    const BOOL staysOut = m_bAlwaysShowDescription && !m_strDescription.IsEmpty();
    CKTBaseRibbonElement::SetSimplifiedMode(on && !staysOut);
    if (m_hScaledIcon != nullptr) {
        ::DestroyIcon(m_hScaledIcon);
        m_hScaledIcon = nullptr;
    }
    for (CKTBaseRibbonElement* item : m_subItems) item->SetSimplifiedMode(on);
}

// Popups of sub-items are closed before the button's own, so the innermost goes first.
void CKTRibbonButton::ClosePopupMenu()
{
    for (CKTBaseRibbonElement* item : m_subItems) item->ClosePopupMenu();
    CKTBaseRibbonElement::ClosePopupMenu();
}

// The Find methods share this pattern: the button is tested first, then each sub-item with
// everything below it, in order. The first match wins and null means there was none.
CKTBaseRibbonElement* CKTRibbonButton::FindByPointer(const CKTBaseRibbonElement* element)
{
    if (CKTBaseRibbonElement* found = CKTBaseRibbonElement::FindByPointer(element)) return found;
    for (CKTBaseRibbonElement* item : m_subItems)
        if (CKTBaseRibbonElement* found = item->FindByPointer(element)) return found;
    return nullptr;
}

void CKTRibbonButton::NotifyVisualManagerChanged()
{
    for (CKTBaseRibbonElement* item : m_subItems) item->NotifyVisualManagerChanged();
}

CKTBaseRibbonElement* CKTRibbonButton::FindByID(UINT id)
{
    if (CKTBaseRibbonElement* found = CKTBaseRibbonElement::FindByID(id)) return found;
    for (CKTBaseRibbonElement* item : m_subItems)
        if (CKTBaseRibbonElement* found = item->FindByID(id)) return found;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonButton::FindByIDNotExcluded(UINT id)
{
    if (CKTBaseRibbonElement* found = CKTBaseRibbonElement::FindByIDNotExcluded(id)) return found;
    for (CKTBaseRibbonElement* item : m_subItems)
        if (CKTBaseRibbonElement* found = item->FindByIDNotExcluded(id)) return found;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonButton::FindByData(DWORD_PTR data)
{
    if (CKTBaseRibbonElement* found = CKTBaseRibbonElement::FindByData(data)) return found;
    for (CKTBaseRibbonElement* item : m_subItems)
        if (CKTBaseRibbonElement* found = item->FindByData(data)) return found;
    return nullptr;
}

// The Collect methods for elements append to the caller's array without clearing it. The button is
// handled before its sub-items, so a parent comes ahead of its children.
void CKTRibbonButton::CollectAll(CKTRibbonElementArray& out)
{
    CKTBaseRibbonElement::CollectAll(out);
    for (CKTBaseRibbonElement* item : m_subItems) item->CollectAll(out);
}

void CKTRibbonButton::CollectByID(UINT id, CKTRibbonElementArray& out)
{
    CKTBaseRibbonElement::CollectByID(id, out);
    for (CKTBaseRibbonElement* item : m_subItems) item->CollectByID(id, out);
}

void CKTRibbonButton::CollectByText(const CString& text, CKTRibbonElementArray& out)
{
    CKTBaseRibbonElement::CollectByText(text, out);
    for (CKTBaseRibbonElement* item : m_subItems) item->CollectByText(text, out);
}

// A match inside the menu adds this button once, not the sub-item, so the result is something the
// user can see on the ribbon. TRUE tells the caller to stop because the limit is reached: with max
// 5 and four entries present, adding the button gives TRUE. Buttons that open a dialog popup are
// left out.
BOOL CKTRibbonButton::CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out, int max,
                                        BOOL inDescription, BOOL matchAll)
{
    if (m_nPopupDialogTemplate != 0 || m_pPopupDialogClass != nullptr) return FALSE;
    const size_t before = out.size();
    const BOOL stop = CKTBaseRibbonElement::CollectByKeywords(keywords, out, max, inDescription, matchAll);
    if (out.size() > before) return stop;
    // The caller may search labels first and descriptions afterwards with the same array. A button
    // found in the first pass is not added again.
    if (inDescription && std::find(out.begin(), out.end(), this) != out.end()) return FALSE;
    for (CKTBaseRibbonElement* item : m_subItems) {
        CKTRibbonElementArray scratch;
        // The scratch array with no practical limit only answers whether anything below matches;
        // its contents are not passed on.
        item->CollectByKeywords(keywords, scratch, INT_MAX, inDescription, matchAll);
        if (scratch.empty()) continue;
        out.push_back(this);
        return static_cast<int>(out.size()) >= max;
    }
    return FALSE;
}

void CKTRibbonButton::CollectCommandIDs(std::vector<UINT>& out) const
{
    CKTBaseRibbonElement::CollectCommandIDs(out);
    for (const CKTBaseRibbonElement* item : m_subItems) item->CollectCommandIDs(out);
}

// ---- copies -----------------------------------------------------------------------------------------------------

void CKTRibbonButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    // What the target owned goes, and its handles with it: nothing is drawn
    // from a destroyed menu or icon, nor destroyed twice.
    DestroyOwnedMenu();
    // Clears the ownership flags as well, so the icon and menu handles taken from the source below
    // are borrowed. They remain usable only while the source keeps them.
    DestroyOwnedIcons();
    RemoveAllSubItems();
    CKTBaseRibbonElement::CopyFrom(other);
    const auto* source = dynamic_cast<const CKTRibbonButton*>(&other);
    if (source == nullptr) return;
    m_nSmallImageIndex = source->m_nSmallImageIndex;
    m_nLargeImageIndex = source->m_nLargeImageIndex;
    // A button without mnemonics takes the base data and the image indexes and nothing more,
    // neither menu nor sub-items.
    if (m_bNoMnemonicText) return;
    m_hMenu = source->m_hMenu;
    m_bMenuAsHandle = source->m_bMenuAsHandle;
    m_nMenuOption = source->m_nMenuOption;
    m_bDefaultCommand = source->m_bDefaultCommand;
    m_szMargin = source->m_szMargin;
    m_hLargeIcon = source->m_hLargeIcon;
    m_hSmallIcon = source->m_hSmallIcon;
    m_bIconHasAlpha = source->m_bIconHasAlpha;
    m_bSmallIconOnly = source->m_bSmallIconOnly;
    m_nButtonValue = source->m_nButtonValue;
    m_bMenuFromResource = source->m_bMenuFromResource;
    m_bHasWindowCommands = source->m_bHasWindowCommands;
    m_nWindowItemCount = source->m_nWindowItemCount;
    m_bHasWorkspaceCommand = source->m_bHasWorkspaceCommand;
    // Sub-items are copied in depth, each created from its own run-time class, so a nested button
    // brings its whole tree. One whose class cannot be created is left out; the lists then differ
    // in length and SetOriginal does not link them.
    for (const CKTBaseRibbonElement* item : source->m_subItems) {
        auto* copy = dynamic_cast<CKTBaseRibbonElement*>(item->GetRuntimeClass()->CreateObject());
        if (copy == nullptr) continue;
        copy->CopyFrom(*item);
        m_subItems.push_back(copy);
    }
    // The break positions refer to the label the base has just copied. Taking over the chosen
    // break lets the copy draw two lines without measuring again.
    m_nBreakIndex = source->m_nBreakIndex;
    m_textBreaks = source->m_textBreaks;
    m_nQATKind = source->m_nQATKind;
    m_nPopupDialogTemplate = source->m_nPopupDialogTemplate;
    m_pPopupDialogClass = source->m_pPopupDialogClass;
    m_nPopupOption1 = source->m_nPopupOption1;
    m_nPopupOption2 = source->m_nPopupOption2;
    m_bDontCloseParentPopup = source->m_bDontCloseParentPopup;
    m_bSingleLineText = source->m_bSingleLineText;
    m_bNoPrefixText = source->m_bNoPrefixText;
    m_bAccentText = source->m_bAccentText;
}

// The two indexes are treated as a pair: they are taken from the source only if both are -1. A
// button with small index 3 and large index -1 keeps both as they are.
void CKTRibbonButton::CopyMissing(const CKTBaseRibbonElement& other)
{
    DestroyOwnedIcons();
    CKTBaseRibbonElement::CopyMissing(other);
    const auto* source = dynamic_cast<const CKTRibbonButton*>(&other);
    if (source != nullptr && m_nSmallImageIndex == -1 && m_nLargeImageIndex == -1) {
        m_nSmallImageIndex = source->m_nSmallImageIndex;
        m_nLargeImageIndex = source->m_nLargeImageIndex;
    }
}

// The mark makes GetImageSize(FALSE) answer with an empty size for an icon the copy holds itself,
// so such a copy shows the small size only.
CKTBaseRibbonElement* CKTRibbonButton::CreateCopy()
{
    CKTBaseRibbonElement* copy = CKTBaseRibbonElement::CreateCopy();
    if (auto* button = dynamic_cast<CKTRibbonButton*>(copy)) button->m_bSmallIconOnly = TRUE;
    return copy;
}

// Makes the element that stands for the button on the quick access toolbar, in the form m_nQATKind
// asks for. An unknown kind gives null, which callers must expect.
CKTBaseRibbonElement* CKTRibbonButton::CreateQATCopy()
{
    CKTRibbonCheckBox* box = nullptr;
    switch (m_nQATKind) {
    case kQATButton:
        return CKTBaseRibbonElement::CreateQATCopy();
    case kQATCheckBox:
        box = new CKTRibbonCheckBox;
        break;
    case kQATRadioButton:
        box = new CKTRibbonRadioButton;
        break;
    case kQATSwitch:
        box = new CKTRibbonCheckBox;
        box->SetCheckStyle(CKTRibbonCheckBox::kSwitch);
        break;
    default:
        return nullptr;
    }
    // The style is remembered and set again after CopyFrom, so the copied data cannot change the
    // kind of box chosen above.
    const int style = box->GetCheckStyle();
    box->CopyFrom(*this);
    box->SetCheckStyle(style);
    // A copy of a copy points to the first original, which keeps the chain one step long. A
    // temporary button is not linked as an original.
    if (!m_bTemporary) box->SetOriginal(m_pOriginal != nullptr ? m_pOriginal : this);
    box->m_nPlacement = 1;
    return box;
}

// Links the sub-items to their counterparts by position. That is valid because CopyFrom creates
// them in the same order; with different counts the positions could not be trusted, so nothing is
// linked.
void CKTRibbonButton::SetOriginal(CKTBaseRibbonElement* element)
{
    CKTBaseRibbonElement::SetOriginal(element);
    const auto* original = dynamic_cast<const CKTRibbonButton*>(m_pOriginal);
    if (original == nullptr || original->m_subItems.size() != m_subItems.size()) return;
    for (size_t i = 0; i < m_subItems.size(); ++i) m_subItems[i]->SetOriginal(original->m_subItems[i]);
}

// ---- lists and accessibility ----------------------------------------------------------------------------------

void CKTRibbonButton::DrawOnList(CDC* dc, const CString& text, int imageWidth, CRect rect)
{
    if (dc == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL disabled = m_bIsDisabled;
    // The list decides whether the row looks disabled, not the command's own state. That state is
    // put back in the last line.
    m_bIsDisabled = m_nListDisabled != 0;
    m_bDrawingImageForMenu = TRUE;
    const CRect column(rect.left, rect.top, rect.left + imageWidth, rect.bottom);
    if ((m_nQATKind == kQATCheckBox || m_nQATKind == kQATRadioButton) && m_nListDrawMode == 2) {
        if (m_nQATKind == kQATCheckBox)
            look->DrawRibbonCheckMark(dc, this, column);
        else
            look->DrawRibbonRadioMark(dc, this, column);
    } else {
        const int side = Scale(m_bSimplifiedMode ? 24 : 16);
        CRect inner = column;
        inner.DeflateRect(1, 0);
        // A column from 0 to 24 gives an inner span of 1 to 23 with its centre at 12, so a side of
        // 16 runs from 4 to 20.
        const CRect square(inner.CenterPoint().x - side / 2, inner.CenterPoint().y - side / 2,
                           inner.CenterPoint().x - side / 2 + side, inner.CenterPoint().y - side / 2 + side);
        // The image the user chose stands for the command's own.
        if (!DrawCustomImage(dc, square) && HasImage(TRUE)) DrawImage(dc, TRUE, square);
    }
    CRect textRect = rect;
    textRect.left += imageWidth;
    textRect.DeflateRect(Scale(3), 0);
    DrawElementText(dc, text, textRect, GetTextFormatFlags());
    m_bDrawingImageForMenu = FALSE;
    m_bIsDisabled = disabled;
}

void CKTRibbonButton::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTBaseRibbonElement::FillAccessibilityData(host, data);
    if (!HasMenu()) return;
    data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWN;
    // With the command part highlighted the user is on the part that runs the command, so no popup
    // state or open action is reported.
    if (IsCommandPartHighlighted()) return;
    data.m_bAccState |= STATE_SYSTEM_HASPOPUP;
    if (IsDroppedDown()) {
        data.m_strAccDefAction = "Close";
        data.m_bAccState |= STATE_SYSTEM_PRESSED;
    } else {
        data.m_strAccDefAction = "Open";
    }
}

// ---- input ------------------------------------------------------------------------------------------------------

void CKTRibbonButton::OnMouseMove(CPoint point)
{
    // Tracks which part the mouse is over and redraws only when that changes, so moving within one
    // part causes no painting. A button with neither an arrow nor both a menu and a command has no
    // parts to tell apart.
    CKTBaseRibbonElement::OnMouseMove(point);
    if (!HasDropDownArrow() && !(HasMenu() && IsCommand(m_nID))) return;
    const BOOL menuHot = m_rectMenu.PtInRect(point) ? TRUE : FALSE;
    const BOOL commandHot = m_rectCommand.PtInRect(point) ? TRUE : FALSE;
    if (menuHot == m_bMenuAreaHighlighted && commandHot == m_bCommandAreaHighlighted) return;
    m_bMenuAreaHighlighted = menuHot;
    m_bCommandAreaHighlighted = commandHot;
    Redraw();
}

// Opens the menu at the press, while the command waits for the release in OnLButtonUp. On a split
// button a press outside the menu part is left to that method.
void CKTRibbonButton::OnLButtonDown(CPoint point)
{
    CKTBaseRibbonElement::OnLButtonDown(point);
    if (!HasMenu() || m_bOnMenuModePanel) return;
    if (IsDisabled() && (m_bDefaultCommand || m_rectCommand.IsRectEmpty())) return;
    if (HasParts() && !m_rectMenu.PtInRect(point)) return;
    ShowPopupMenu();
}

void CKTRibbonButton::OnLButtonUp(CPoint point)
{
    if (IsDisabled() || !m_bIsHighlighted) return;
    // Normally the press must have been on this button. A menu-mode panel also accepts a release
    // without it, as when the mouse is pressed elsewhere and dragged onto the item, but not for
    // small toolbar buttons.
    if (!m_bIsPressed && !(m_bOnMenuModePanel && !m_bSmallToolbarMode)) return;
    // With the menu open, the release usually belongs to the press that opened it and must not run
    // the command as well. On a menu-mode panel a split item's command part can still be clicked
    // while its menu shows.
    if (IsDroppedDown()) {
        if (m_bOnMenuModePanel && HasParts() && m_rectCommand.PtInRect(point)) OnClick(point);
        return;
    }
    if (!HasParts() || m_rectCommand.PtInRect(point)) OnClick(point);
}

void CKTRibbonButton::OnDoubleClick(CPoint point)
{
    if (IsDisabled() || !m_bIsHighlighted || IsDroppedDown()) return;
    if (!HasParts() || m_rectCommand.PtInRect(point)) OnClick(point);
}

void CKTRibbonButton::OnClick(CPoint point)
{
    // On a menu-mode panel the panel opens the menu of a menu-only button.
    if (m_bOnMenuModePanel && HasMenu() && m_rectCommand.IsRectEmpty()) return;
    if (m_pParentMenuBar != nullptr) {
        // On a popup the bar takes the click first (a gallery sees its sub-items'), then comes back here.
        if (!m_pParentMenuBar->IsRunningClickOf(this)) {
            m_pParentMenuBar->OnClickElement(this, point);
            return;
        }
        // On a popup the command is posted, so the popup can close before the command is handled.
        // Nothing touches the button after ClosePopupAfterCommand.
        ExecuteCommand(TRUE);
        if (!KeepsParentPopupOpen() || m_bHighlightWords) ClosePopupAfterCommand();
        return;
    }
    ExecuteCommand(FALSE);
}

// The command goes first and the menu opens only if none was run. The action counts as handled in
// either case.
BOOL CKTRibbonButton::DoDefaultAction()
{
    if (ExecuteCommand(TRUE)) return TRUE;
    if (HasMenu()) ShowPopupMenu();
    return TRUE;
}

BOOL CKTRibbonButton::OnKeyTip(BOOL forMenu)
{
    if (IsDisabled()) return FALSE;
    if (m_rect.IsRectEmpty()) return CKTBaseRibbonElement::OnKeyTip(forMenu);
    // The sub-items of a small toolbar button are shown by its panel.
    if (m_bSmallToolbarMode && !m_subItems.empty()) return TRUE;
    // The command runs when there is no menu, or when this was the command's tip and the menu has
    // keys of its own. Without separate menu keys the one tip opens the menu.
    if (!HasMenu() || (!forMenu && !m_strMenuKeys.IsEmpty())) {
        CWnd* owner = GetOwnerWindow();
        CWnd* frame = owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetTopLevelParent() : nullptr;
        if (frame != nullptr) frame->SetActiveWindow();
        // A key tip posts the command, as the default action does.
        if (m_pParentMenuBar != nullptr)
            OnClick(m_rect.TopLeft());
        else
            ExecuteCommand(TRUE);
        return TRUE;
    }
    if (IsDroppedDown()) return TRUE;
    // The keyboard comes back to the button when its menu closes.
    if (CKTRibbonPanel* panel = GetParentPanel())
        panel->SetKeyboardFocusElement(this);
    ShowPopupMenu();
    if (m_pPopupMenu != nullptr && m_pPopupMenu->GetSafeHwnd() != nullptr) {
        m_pPopupMenu->SendMessage(WM_KEYDOWN, VK_HOME, 0);
        // In key-tip mode the popup's elements are the next level.
        CKTRibbonBar* ribbon = GetOwnerRibbonBar();
        auto* ribbonPopup = dynamic_cast<CKTRibbonPanelMenu*>(m_pPopupMenu);
        if (ribbon != nullptr && ribbonPopup != nullptr && ribbon->GetKeyTipLevel() >= 0)
            ribbon->ShowKeyTips(ribbonPopup->GetPanelMenuBar().GetPanel(), FALSE);
    }
    return m_hMenu != nullptr;
}

// ---- drawing ----------------------------------------------------------------------------------------------------

CKTRibbonButton::DrawStates CKTRibbonButton::AdjustStatesForDrawing()
{
    // The values are listed in the order of the fields of DrawStates; swapping two would make
    // RestoreStates write them back to the wrong members.
    const DrawStates saved{m_bIsDisabled,    m_bIsHighlighted,        m_bIsPressed,
                           m_bIsDroppedDown, m_bMenuAreaHighlighted, m_bCommandAreaHighlighted};
    // A disabled button with a menu is treated by kind: one with a command stays grey and loses
    // its highlight, while a menu-only button is drawn enabled unless its group is being drawn.
    if (m_bIsDisabled && (HasMenu() || HasDropDownArrow())) {
        if (IsCommand(m_nID))
            m_bIsHighlighted = FALSE;
        else if (!m_bInGroupDraw)
            m_bIsDisabled = FALSE;  // a menu-only button still opens its menu
    }
    if (m_bKeepDroppedLook) m_bIsDroppedDown = FALSE;
    // Keyboard focus looks like the mouse being over the button, with both parts lit.
    if (m_bIsFocused) m_bIsHighlighted = m_bMenuAreaHighlighted = m_bCommandAreaHighlighted = TRUE;
    return saved;
}

void CKTRibbonButton::RestoreStates(const DrawStates& states)
{
    m_bIsDisabled = states.disabled;
    m_bIsHighlighted = states.highlighted;
    m_bIsPressed = states.pressed;
    m_bIsDroppedDown = states.droppedDown;
    m_bMenuAreaHighlighted = states.menuHot;
    m_bCommandAreaHighlighted = states.commandHot;
}

BOOL CKTRibbonButton::UsesMenuItemLook(CDC* dc) const
{
    return IsMenuItemMode(dc) && m_nPlacement == 0 && !m_bIsLarge && !m_bNoMnemonicText;
}

// Paints the button as a row of an ordinary menu through a temporary toolbar item that exists for
// this call only. The picture source is settled first, then style, highlight and badge, and
// PaintMenuItem does the drawing.
void CKTRibbonButton::DrawAsMenuItem(CDC* dc)
{
    CKTToolbarMenuButton item;
    item.m_nID = m_nID;
    item.m_strText = m_strText;
    item.m_pWndParent = GetHostWindow();
    // The ribbon image as the item's only image: the category's list, else the button's own icon.
    CKTToolBarImages icons;
    CKTToolBarImages* images = nullptr;
    int index = -1;
    CSize imageSize(0, 0);  // the list's own
    if (HasSmallImage()) {
        const CKTRibbonButton* source = OriginalButton() != nullptr ? OriginalButton() : this;
        if (source->m_hSmallIcon == nullptr && source->m_hLargeIcon == nullptr &&
            source->m_pParentCategory != nullptr && source->m_nSmallImageIndex >= 0) {
            images = &source->m_pParentCategory->GetImages(CKTRibbonCategory::kSmallImages);
            index = source->m_nSmallImageIndex;
        } else if (HICON icon = CopyImageIcon(FALSE)) {
            // The list gets its image size before the icon is added. The list keeps its own copy
            // of the picture, so the icon from CopyImageIcon can be destroyed right after.
            icons.SetImageSize(GetImageSize(TRUE));
            index = icons.AddIcon(icon, source->m_bIconHasAlpha);
            images = &icons;
            ::DestroyIcon(icon);
        }
    } else if (const int standard = CommandImageIndex(m_nID, FALSE); standard >= 0) {
        // No ribbon image: the toolbars' picture for the command, from their menu set when it has one.
        CKTToolBarImages& menu = CKTToolBar::SharedImages(CKTToolBar::kMenu);
        images = menu.GetCount() > standard ? &menu : &CKTToolBar::SharedImages(CKTToolBar::kNormal);
        // If the index lies beyond the chosen set as well, it becomes -1 and the row is drawn
        // without a picture.
        index = images->GetCount() > standard ? standard : -1;
        imageSize = globalUtils.ScaleSizeForWindow(CKTToolBar::MenuImageSize(), GetHostHwnd());
    }
    item.m_bImage = index >= 0;
    item.SetImageIndex(index);
    UINT style = 0;
    if (m_bIsChecked) style |= CKTToolbarButton::kChecked;
    if (m_bIsDisabled) style |= CKTToolbarButton::kDisabled;
    item.SetStyle(style);
    item.m_bDrawDownArrow = HasMenu();
    // A disabled item shows the keyboard focus only.
    const BOOL highlighted = m_bIsDisabled ? m_bIsFocused : (m_bIsHighlighted || m_bIsFocused);
    // A badge keeps the far end of the row: the item paints short of it and draws it there.
    item.SetRect(m_rect);
    const BOOL badge = item.HasBadge();
    CRect row = m_rect;
    // With an extra of 3 and a badge 18 wide the row ends 24 pixels earlier, which keeps text and
    // badge from overlapping.
    if (badge) row.right -= 2 * Scale(kMenuItemExtra) + item.GetBadgeSize().cx;
    ImageDrawContext context;
    const BOOL drawing = index >= 0 && images != nullptr && images->BeginDraw(context, imageSize);
    item.PaintMenuItem(dc, row, drawing ? images : nullptr, FALSE, highlighted, TRUE);
    if (drawing) images->EndDraw(context);
    if (badge) item.DrawBadge(dc);
}

void CKTRibbonButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    if (UsesMenuItemLook(dc)) {
        DrawAsMenuItem(dc);
        return;
    }
    // The look reads the button's state from its members, so they are changed for the painting and
    // put back. The catch block restores them too, otherwise an exception while drawing would
    // leave the button with states meant only for the screen.
    const DrawStates saved = AdjustStatesForDrawing();
    try {
        DrawContent(dc);
    } catch (...) {
        RestoreStates(saved);
        throw;
    }
    RestoreStates(saved);
}

COLORREF CKTRibbonButton::FillBackground(CDC* dc) { return CKTVisualManager::Current()->FillRibbonButton(dc, this); }

void CKTRibbonButton::DrawBorder(CDC* dc)
{
    // A button with a menu gets its enabled border: its menu still opens.
    const BOOL disabled = m_bIsDisabled;
    if (HasMenu()) m_bIsDisabled = FALSE;
    CKTVisualManager::Current()->DrawRibbonButtonBorder(dc, this);
    m_bIsDisabled = disabled;
}

void CKTRibbonButton::DrawArrowImage(CDC* dc, CRect rect)
{
    // Down; on a menu-mode panel towards the side the menu opens on.
    constexpr int kArrowDownGlyph = 0, kArrowRightGlyph = 14, kArrowLeftGlyph = 17;
    int glyph = kArrowDownGlyph;
    if (m_bOnMenuModePanel) {
        const CWnd* owner = GetOwnerWindow();
        const BOOL rightToLeft = owner != nullptr && owner->GetSafeHwnd() != nullptr &&
                                 (owner->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        glyph = rightToLeft ? kArrowLeftGlyph : kArrowRightGlyph;
    }
    CKTVisualManager::Current()->DrawRibbonMenuArrow(dc, this, glyph, rect);
}

// Gives an empty rectangle if there is no arrow, which DrawContent uses as its test. On a large
// button with m_nStyle 0, a bottom edge at 66, a margin of 1 and an arrow of 8, the top is 66 - 1
// - 8 - 2 = 55. Otherwise the arrow takes the menu part, or the right end of a menu-only button.
CRect CKTRibbonButton::ArrowRect() const
{
    if (!HasMenu() && !HasDropDownArrow()) return CRect();
    const int arrow = GetDropDownArrowWidth();
    if (m_bIsLarge && m_nStyle == 0) {
        // Under the label of a large button.
        const int top = m_rect.bottom - m_szMargin.cy - arrow - Scale(2);
        return CRect(m_rect.CenterPoint().x - arrow / 2, top, m_rect.CenterPoint().x - arrow / 2 + arrow, top + arrow);
    }
    if (!m_rectMenu.IsRectEmpty()) return m_rectMenu;
    return CRect(m_rect.right - m_szMargin.cx - arrow, m_rect.top, m_rect.right - m_szMargin.cx, m_rect.bottom);
}

namespace {

// A label under a large picture split over two lines takes the arrow after
// its second line: 2 pixels below that line's top, 1 right of its centred
// text, never nearer than 2 to the button's right edge. One line keeps it
// under the label.
CRect ArrowBesideSecondLine(const CKTRibbonButton& button, CDC* dc, CRect arrow)
{
    CString first, second;
    button.GetLabelLines(first, second);
    if (second.IsEmpty() || button.IsArrowBelowLayout()) return arrow;
    const CRect& rect = button.GetRect();
    const int lineHeight = dc->GetTextExtent("Wg").cy;
    const int top = rect.top + button.GetImageSize(FALSE).cy + button.Scale(4) + button.Scale(1) + lineHeight;
    const int width = arrow.Width();
    const int lineCentre = (rect.left + rect.right - width) / 2;
    const int x = std::min(lineCentre + int(dc->GetTextExtent(second).cx) / 2 + button.Scale(1),
                           int(rect.right) - button.Scale(2) - width);
    return CRect(CPoint(x, top + button.Scale(2)), arrow.Size());
}

}  // namespace

// Paints in layers: background, picture, label, arrow, border and badge, each over the one before.
// The large form with m_nStyle 0 has the picture above the label, the others have it on the left.
void CKTRibbonButton::DrawContent(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL large = m_bIsLarge;
    CSize image = GetImageSize(!large);
    const BOOL missing = KTIsEmptySize(image) && (IsOnQAT() || m_nPanelLayoutKind != 0 || m_bNoMnemonicText);
    if (missing) image = CSize(Scale(16), Scale(16));
    const BOOL labelDrawn = !IsOnQAT() && !IsPanelLayoutKind1() && !m_bCompactMode;
    // A button laid out small keeps the small margins its size was measured with.
    const CSize margin = large ? m_szMargin : InitialMargin();
    CRect content = m_rect;
    content.DeflateRect(margin.cx, margin.cy);
    CRect imageRect;
    if (!large || m_nStyle != 0) {
        const int left = content.left + m_szPadding.cx / 2;
        imageRect = CRect(CPoint(left, m_rect.top + (m_rect.Height() - image.cy) / 2), image);
    } else {
        // Above the label; in the middle of the button when no label is drawn.
        const int top = labelDrawn ? m_rect.top + 1 + m_szMargin.cy : m_rect.top + (m_rect.Height() - image.cy) / 2;
        imageRect = CRect(CPoint(m_rect.left + (m_rect.Width() - image.cx) / 2, top), image);
    }

    const COLORREF fillText = FillBackground(dc);
    // A checked item of a menu-mode panel has its picture on the look's palette fill.
    if (m_bOnMenuModePanel && IsChecked() && !KTIsEmptySize(image))
        look->FillRibbonPaletteButton(dc, dynamic_cast<CKTRibbonPaletteButton*>(this), imageRect);
    if (missing) DrawMissingImage(dc, imageRect);
    else if (!KTIsEmptySize(image)) DrawImage(dc, !large, imageRect);

    CRect arrow = ArrowRect();
    if (labelDrawn) {
        // A colour of -1 from the look means it has no wish, and then only a disabled button with
        // a command of its own gets the disabled colour. If it is still -1, the DC's current text
        // colour is used.
        COLORREF color = fillText;
        if (color == (COLORREF)-1 && IsDisabled() && (IsCommand(m_nID) || m_bDefaultCommand))
            color = look->GetRibbonDisabledTextColor(TRUE);
        const COLORREF previous = dc->GetTextColor();
        if (color != (COLORREF)-1) dc->SetTextColor(color);
        if (!large || m_nStyle != 0) {
            CRect text = content;
            if (m_nLayoutValue2 > 0)
                text.left = m_rect.left + m_nLayoutValue2 + 3 * margin.cx;  // the panel's text column
            else if (!KTIsEmptySize(image))
                text.left = imageRect.right + (m_bSmallToolbarMode ? margin.cx / 3 : margin.cx);
            if (m_bHighlightWords) text.left += m_szPadding.cx;
            // The label ends where the arrow begins, so a long text is cut instead of running
            // beneath it.
            if (!arrow.IsRectEmpty()) text.right = std::min(text.right, arrow.left);
            if (m_bTabElement) text.OffsetRect(0, Scale(2));
            CString label = m_strText;
            if (m_bSmallToolbarMode) label.Remove('&');
            if (ShowsDescription())
                DrawLabelAndDescription(dc, label, text);
            else
                DrawElementText(dc, label, text, m_bNoPrefixText ? 0x8824u : 0x8024u);
        } else {
            DrawBottomText(dc, FALSE);
        }
        dc->SetTextColor(previous);
        // The arrow moves up only after the label has been drawn, and only if there is a second
        // line to stand beside.
        if (large && m_nStyle == 0 && !arrow.IsRectEmpty()) arrow = ArrowBesideSecondLine(*this, dc, arrow);
    } else if (HasMenu() && m_rectCommand.IsRectEmpty()) {
        arrow.OffsetRect(Scale(1), 0);  // a menu-only button's arrow alone
    }
    if (!arrow.IsRectEmpty()) DrawArrowImage(dc, arrow);
    DrawBorder(dc);
    DrawBadgeInPlace(dc);
}

// A picture the button lacks where one is laid out: a checked item without
// mnemonics on a menu-mode panel shows the menu check, other such items
// nothing, every other button the look's round mark (plain in the alternate
// image look).
void CKTRibbonButton::DrawMissingImage(CDC* dc, CRect rect)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bNoMnemonicText) {
        if (!IsChecked() || !IsOnMenuModePanel()) return;
        CKTLookButtonState state;
        state.kind = CKTLookButtonState::kMenuItem;
        state.style = CKTLookButtonState::kChecked | (IsDisabled() ? CKTLookButtonState::kDisabled : 0u);
        look->DrawMenuImageArea(dc, state, rect, IsHighlighted(),
                                dynamic_cast<CKTRibbonRadioButton*>(this) != nullptr);
        return;
    }
    // The flag belongs to the visual manager that other elements use too. It is set for this one
    // mark and put back, so their marks keep their form.
    const BOOL plain = look->m_bPlainRibbonMark;
    look->m_bPlainRibbonMark = GetAlternateImageLook();
    look->DrawIndicatorDot(dc, rect, IsDisabled());
    look->m_bPlainRibbonMark = plain;
}

BOOL CKTRibbonButton::ShowsDescription() const
{
    return m_bAlwaysShowDescription && !m_strDescription.IsEmpty() && !IsOnQAT();
}

// Uses the same fonts as OnCalcTextSize: bold for the label, regular for the description. The
// description starts below the height the label actually took and wraps within the remaining
// rectangle.
void CKTRibbonButton::DrawLabelAndDescription(CDC* dc, const CString& label, CRect rect)
{
    CFont* old = dc->SelectObject(GetBoldFont());
    const int labelHeight = DrawElementText(dc, label, rect, m_bNoPrefixText ? 0x8820u : 0x8020u);
    dc->SelectObject(old);
    rect.top += labelHeight;
    dc->DrawText(m_strDescription, &rect, DT_END_ELLIPSIS | DT_NOPREFIX | DT_WORDBREAK);
}

BOOL CKTRibbonButton::HasBadge() const
{
    const CKTCommandManager* commands = TheCommandManager();
    return commands != nullptr && IsCommand(m_nID) && commands->HasBadgeEntry(m_nID);
}

CKTFrameWnd* CKTRibbonButton::BadgeFrame() const
{
    CWnd* owner = GetOwnerWindow();
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return nullptr;
    return dynamic_cast<CKTFrameWnd*>(owner->GetTopLevelFrame());
}

// A counter above 0 gets the look's badge size. Without one the owner frame is asked, and its
// answer of (-1, -1) means the look's size as well. No owner or no frame gives an empty size,
// hence no badge. The command manager needs no null test here because HasBadge has made it.
CSize CKTRibbonButton::GetBadgeSize(CDC*) const
{
    if (!HasBadge()) return CSize(0, 0);
    const CWnd* host = GetHostWindow();
    const HWND window = host != nullptr ? host->GetSafeHwnd() : nullptr;
    const CKTCommandManager* commands = TheCommandManager();
    if (commands->GetBadgeCounter(m_nID) > 0) return CKTToolbarButton::LookBadgeSize(m_rect.Size(), window);
    // A badge its owner object draws: the frame gives its size.
    const ULONGLONG owner = commands->GetBadgeOwner(m_nID);
    CKTFrameWnd* frame = BadgeFrame();
    if (owner == 0 || frame == nullptr) return CSize(0, 0);
    const CSize size = frame->GetBadgeSizeHook(m_nID, owner, *this);
    return size == CSize(-1, -1) ? CKTToolbarButton::LookBadgeSize(m_rect.Size(), window) : size;
}

// Chooses as GetBadgeSize does, the counter before the owner, so the badge drawn matches the room
// that was measured.
void CKTRibbonButton::DrawBadge(CDC* dc, CRect rect)
{
    const CKTCommandManager* commands = TheCommandManager();
    if (dc == nullptr || commands == nullptr) return;
    const int counter = commands->GetBadgeCounter(m_nID);
    if (counter > 0) {
        CKTVisualManager::Current()->DrawBadge(dc, rect, counter, commands->GetBadgeColor(m_nID));
        return;
    }
    const ULONGLONG owner = commands->GetBadgeOwner(m_nID);
    if (CKTFrameWnd* frame = BadgeFrame(); frame != nullptr && owner != 0)
        frame->OnDrawBadge(dc, rect, *this, m_nID, owner);
}

void CKTRibbonButton::DrawBadgeInPlace(CDC* dc)
{
    const CSize size = GetBadgeSize(dc);
    if (size.cx <= 0 || size.cy <= 0) return;
    // On a split button the badge is aligned within the command part, which leaves the menu arrow
    // uncovered.
    const CRect area = m_rectCommand.IsRectEmpty() ? m_rect : m_rectCommand;
    const UINT vertical = m_bOnMenuModePanel ? TA_CENTER : (m_bIsLarge ? TA_TOP : TA_BOTTOM);
    DrawBadge(dc, CKTGlobalUtils::AlignSizeInRect(area, size, TA_RIGHT, vertical));
}

// By default the tip straddles the bottom edge: with the bottom at 66 and a tip 14 high it starts
// at 59. The menu's tip is centred on the right edge, apart from the command's tip further left,
// so both can show together. The branches below adjust this for each form of button; a missing tip
// or an empty button gives an empty rectangle.
CRect CKTRibbonButton::GetKeyTipRect(CDC* dc, BOOL forMenu)
{
    const CSize size = GetKeyTipSize(dc);
    if (KTIsEmptySize(size) || m_rect.IsRectEmpty()) return CRect();
    const int centreX = m_rect.CenterPoint().x - size.cx / 2;
    const int centreY = m_rect.CenterPoint().y;
    int x = forMenu ? m_rect.right - size.cx / 2 : m_rect.left + Scale(10);
    int y = m_rect.bottom - size.cy / 2;
    if (m_bSmallToolbarMode) {
        if (!m_subItems.empty()) {
            x = m_rect.left + m_szMargin.cx - size.cx;
            y = m_rect.top - 1;
        } else {
            x = m_rect.left + m_szMargin.cx + size.cx / 2;
            y = centreY - size.cy;
        }
    } else if (IsArrowBelowLayout() && m_nPlacement == 0) {
        x = centreX;
        y = m_rect.bottom;
    } else if (IsSelfDrawn()) {
        x = centreX;
        y = m_rect.CenterPoint().y - size.cy / 2;
    } else if (m_bIsLarge || m_nPanelLayoutKind != 0) {
        if (m_nStyle != 0) {
            // Only the command's tip moves to the picture's right end; the menu's tip keeps its
            // place at the button's right edge.
            if (!forMenu) x = m_rect.left + 4 + GetImageSize(FALSE).cx - size.cx;
            y = m_rect.bottom - size.cy - 4;
        } else if (!forMenu) {
            x = centreX;
        }
    } else if (m_bOnMenuModePanel) {
        y = centreY;
    } else if (IsOnQAT()) {
        x = centreX;
        y = centreY;
    } else {
        // Elements of a panel's rows show it from their middle: the tips of
        // rows above and below each other stay apart.
        y = centreY;
    }
    if (m_bTabElement) y += Scale(2);
    return CRect(CPoint(x, y), size);
}
