// The skinned look's BARS section: the bar background and gradient, the
// toolbars, the menu bar, popup menu frames, the status bar, the caption bar
// and the skinned scroll bars, each sub-section read in its fixed order.
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// Each channel 95 % of the colour and 5 % white.
COLORREF MixWithWhite95(COLORREF color)
{
    // Integer division drops the fraction and the sum stays inside a BYTE: 0 gives 1275 / 100 =
    // 12, 200 gives 20275 / 100 = 202, and 255 stays 255.
    const auto channel = [](int value) { return static_cast<BYTE>((value * 95 + 255 * 5) / 100); };
    return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

}  // namespace

// The order of the calls matters: the toolbar starts from the default gradient, the menu bar from
// the toolbar's colours and the status bar from the menu bar's texts. Moving a reader ahead of its
// source would hand it the colours held before this section was read.
BOOL CKTVisualManager2007::ReadBarsSection(const CString& text)
{
    // Empty text is the one case that gives FALSE. A sub-section that is absent is passed over by
    // its own reader and does not change the result.
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    ReadBarsDefault(tags);
    ReadBarsToolBar(tags);
    ReadBarsMenuBar(tags);
    ReadBarsPopupBar(tags);
    ReadBarsStatusBar(tags);
    ReadBarsCaptionBar(tags);
    ReadBarsScrollBar(tags);
    return TRUE;
}

// Sets the face colour and the gradient pair that ReadBarsToolBar copies. Without a DEFAULT
// sub-section the members keep their values, and the toolbar then copies those.
void CKTVisualManager2007::ReadBarsDefault(CKTTagManager& bars)
{
    CString text;
    if (!bars.ExcludeTag("DEFAULT", text)) return;
    CKTTagManager tags(text);
    // Both brushes are made from the face colour, so they are rebuilt together, and only when a
    // colour was read.
    if (tags.ReadColor("Bkgnd", m_clrToolbarFace)) {
        MakeStyleBrush(m_brToolbarFace, m_clrToolbarFace);
        MakeStyleBrush(m_brMenuConnector, m_clrToolbarFace);
    }
    tags.ReadColor("GradientLight", m_clrBarGradientLight);
    // The dark end takes the light one before its own read, so a style that names GradientLight
    // alone gets a flat bar. Assigned after the read, it would overwrite the colour just found.
    m_clrBarGradientDark = m_clrBarGradientLight;
    tags.ReadColor("GradientDark", m_clrBarGradientDark);
}

// Fallbacks run in steps here: the bars' gradient seeds the horizontal pair, and the finished
// horizontal pair seeds the vertical one. Each seed has to stand before the read that may replace
// it.
void CKTVisualManager2007::ReadBarsToolBar(CKTTagManager& bars)
{
    CString text;
    if (!bars.ExcludeTag("TOOLBAR", text)) return;
    CKTTagManager tags(text);
    m_clrToolbarGradientLight = m_clrBarGradientLight;
    m_clrToolbarGradientDark = m_clrBarGradientDark;
    // The middle colour comes from the bars' gradient, whatever the toolbar's own.
    m_clrToolBarGradientMiddle =
        CKTDrawManager::MixColorsHsv(m_clrToolbarGradientDark, m_clrToolbarGradientLight, 1.0, 1, 1);
    tags.ReadColor("GradientLight", m_clrToolbarGradientLight);
    tags.ReadColor("GradientDark", m_clrToolbarGradientDark);
    // Copied after the toolbar's own gradient is read, so a toolbar override also reaches the
    // vertical pair unless that has its own colours.
    m_clrToolbarGradientVertLight = m_clrToolbarGradientLight;
    m_clrToolbarGradientVertDark = m_clrToolbarGradientDark;
    tags.ReadColor("GradientVertLight", m_clrToolbarGradientVertLight);
    tags.ReadColor("GradientVertDark", m_clrToolbarGradientVertDark);
    tags.ReadColor("CustomizeButtonGradientLight", m_clrCustomizeButtonLight);
    tags.ReadColor("CustomizeButtonGradientDark", m_clrCustomizeButtonDark);
    tags.ReadToolBarImages("GRIPPER", m_ToolBarGripperImages, MakeStyleResourceName("GRIPPER"));
    tags.ReadToolBarImages("TEAR", m_ToolBarTearImages, MakeStyleResourceName("TEAR"));
    tags.ReadControlRenderer("BUTTON", m_ctrlToolBarBtn, MakeStyleResourceName("TB_BTN"));
    // The normal and highlighted texts restart from the global bar text colour. The disabled text
    // has no such seed and relies on its attribute or its earlier value.
    m_clrToolBarTextNormal = m_clrToolBarTextHighlighted = globalData.clrBarText;
    tags.ReadColor("TextNormal", m_clrToolBarTextNormal);
    tags.ReadColor("TextHighlighted", m_clrToolBarTextHighlighted);
    tags.ReadColor("TextDisabled", m_clrToolBarTextDisabled);
    if (tags.ReadColor("BottomLineColor", m_clrToolbarBottomLine))
        MakeStylePen(m_penToolbarBottomLine, m_clrToolbarBottomLine);
    // Made outside the condition, so the separator pen follows the current bottom line colour even
    // when none was read. RGB(100, 150, 200) gives a pen of RGB(107, 155, 202).
    MakeStylePen(m_penSeparatorDark, MixWithWhite95(m_clrToolbarBottomLine));
    MakeStylePen(m_penBarHilite, RGB(255, 255, 255));
}

// Relies on ReadBarsToolBar having run: gradient and text colours begin as the toolbar's final
// ones, including what its sub-section replaced.
void CKTVisualManager2007::ReadBarsMenuBar(CKTTagManager& bars)
{
    CString text;
    if (!bars.ExcludeTag("MENUBAR", text)) return;
    CKTTagManager tags(text);
    m_clrMenuBarGradientLight = m_clrToolbarGradientLight;
    m_clrMenuBarGradientDark = m_clrToolbarGradientDark;
    tags.ReadColor("GradientLight", m_clrMenuBarGradientLight);
    tags.ReadColor("GradientDark", m_clrMenuBarGradientDark);
    // The vertical pair falls back to the menu bar's own horizontal pair, not to the toolbar's
    // vertical one, so a GradientVertLight given for toolbars does not reach the menu bar.
    m_clrMenuBarGradientVertLight = m_clrMenuBarGradientLight;
    m_clrMenuBarGradientVertDark = m_clrMenuBarGradientDark;
    tags.ReadColor("GradientVertLight", m_clrMenuBarGradientVertLight);
    tags.ReadColor("GradientVertDark", m_clrMenuBarGradientVertDark);
    m_clrMenuBarTextNormal = m_clrToolBarTextNormal;
    m_clrMenuBarTextHighlighted = m_clrToolBarTextHighlighted;
    m_clrMenuBarTextDisabled = m_clrToolBarTextDisabled;
    tags.ReadColor("TextNormal", m_clrMenuBarTextNormal);
    tags.ReadColor("TextHighlighted", m_clrMenuBarTextHighlighted);
    tags.ReadColor("TextDisabled", m_clrMenuBarTextDisabled);
    tags.ReadControlRenderer("BUTTON", m_ctrlMenuBarBtn, MakeStyleResourceName("MB_BTN"));
}

void CKTVisualManager2007::ReadBarsPopupBar(CKTTagManager& bars)
{
    CString text;
    if (!bars.ExcludeTag("POPUPBAR", text)) return;
    CKTTagManager tags(text);
    tags.ReadControlRenderer("BORDER", m_ctrlPopupMenuBorder, MakeStyleResourceName("POPMENU_BRD"));
    CString resize;
    // The border is already read at this point, so a style without a RESIZEBAR still gets its
    // popup frame.
    if (!tags.ExcludeTag("RESIZEBAR", resize)) return;
    // The resize bar's skins are nested one level deeper, so they are looked up in the text of
    // RESIZEBAR and not in that of POPUPBAR.
    CKTTagManager bar(resize);
    bar.ReadControlRenderer("BACK", m_ctrlPopupMenuResizeBar, MakeStyleResourceName("POPMENU_RSB"));
    bar.ReadToolBarImages("ICON_HV", m_PopupMenuResizeBarIconHVImages, MakeStyleResourceName("POPMENU_RSB_ICON_HV"));
    bar.ReadToolBarImages("ICON_HVT", m_PopupMenuResizeBarIconHVTImages,
                          MakeStyleResourceName("POPMENU_RSB_ICON_HVT"));
    bar.ReadToolBarImages("ICON_V", m_PopupMenuResizeBarIconVImages, MakeStyleResourceName("POPMENU_RSB_ICON_V"));
}

// Takes its text fallbacks from the menu bar, which must be read first.
void CKTVisualManager2007::ReadBarsStatusBar(CKTTagManager& bars)
{
    CString text;
    if (!bars.ExcludeTag("STATUSBAR", text)) return;
    CKTTagManager tags(text);
    tags.ReadControlRenderer("BACK", m_ctrlStatusBarBack, MakeStyleResourceName("SB_BACK"));
    tags.ReadControlRenderer("BACK_EXT", m_ctrlStatusBarBackExt, MakeStyleResourceName("SB_BACK_EXT"));
    tags.ReadToolBarImages("PANEBORDER", m_StatusBarPaneBorderImages, MakeStyleResourceName("SB_PANEBRD"));
    tags.ReadToolBarImages("SIZEBOX", m_StatusBarSizeBoxImages, MakeStyleResourceName("SB_SIZEBOX"));
    m_clrStatusBarTextNormal = m_clrMenuBarTextNormal;
    // Both disabled colours are seeded before either is read, so a TextDisabled given here does
    // not carry over to the extended panes. They keep the menu bar's disabled colour until
    // TextExtendedDisabled is found.
    m_clrStatusBarTextDisabled = m_clrStatusBarTextExtendedDisabled = m_clrMenuBarTextDisabled;
    tags.ReadColor("TextNormal", m_clrStatusBarTextNormal);
    tags.ReadColor("TextDisabled", m_clrStatusBarTextDisabled);
    tags.ReadColor("TextExtendedDisabled", m_clrStatusBarTextExtendedDisabled);
}

void CKTVisualManager2007::ReadBarsCaptionBar(CKTTagManager& bars)
{
    CString text;
    if (!bars.ExcludeTag("CAPTIONBAR", text)) return;
    CKTTagManager tags(text);
    // The gradient and the normal text have no fallback from other bars: an attribute that is not
    // found leaves the earlier colour.
    tags.ReadColor("GradientLight", m_clrCaptionBarGradientLight);
    tags.ReadColor("GradientDark", m_clrCaptionBarGradientDark);
    tags.ReadColor("TextNormal", m_clrCaptionBarText);
    // The message text follows the caption bar's normal text, so it is copied after that read and
    // before its own.
    m_clrCaptionBarTextMessage = m_clrCaptionBarText;
    tags.ReadColor("TextMessage", m_clrCaptionBarTextMessage);
}

void CKTVisualManager2007::ReadBarsScrollBar(CKTTagManager& bars)
{
    CString text;
    if (!bars.ExcludeTag("SCROLLBAR", text)) return;
    CKTTagManager tags(text);
    // The position in both tables is the first index of the renderer arrays: 0 is horizontal, 1 is
    // vertical. The tables must keep the same order.
    static constexpr LPCSTR kDirections[2] = {"HORZ", "VERT"};
    static constexpr LPCSTR kLetters[2] = {"H", "V"};
    for (int direction = 0; direction < 2; ++direction) {
        CString part;
        // A missing direction skips only itself, so a style may skin vertical bars alone.
        if (!tags.ExcludeTag(kDirections[direction], part)) continue;
        CKTTagManager skins(part);
        for (int set = 0; set < 2; ++set) {
            // The renderer sets count from 0 but the tags from 1: set 0 reads the "_1" tags, set 1
            // the "_2" tags.
            const CString suffix = set == 0 ? "_1" : "_2";
            // Each row refers to the member itself, so the read below fills the renderer in place.
            // The table is built anew for every direction and set because a reference cannot be
            // pointed elsewhere.
            const struct {
                LPCSTR tag;
                CKTControlRenderer& target;
            } kSkins[] = {{"BACK", m_ctrlScrollBarBack[direction][set]},
                          {"ITEM", m_ctrlScrollBarItem[direction][set]},
                          {"THUMB_BACK", m_ctrlScrollBarThumbBack[direction][set]},
                          {"THUMB_ICON", m_ctrlScrollBarThumbIcon[direction][set]}};
            for (const auto& skin : kSkins) {
                const CString tag = CString(skin.tag) + suffix;
                // The direction is in the image name but not in the tag: for vertical bars, set 0
                // and THUMB_ICON, the tag is THUMB_ICON_1 and the image name SB_V_THUMB_ICON_1.
                const CString image = CString("SB_") + kLetters[direction] + "_" + tag;
                skins.ReadControlRenderer(tag, skin.target, MakeStyleResourceName(image));
            }
        }
    }
}
