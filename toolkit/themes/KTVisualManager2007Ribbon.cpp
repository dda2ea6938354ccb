// The skinned look's RIBBON section: category tabs and backgrounds, panels
// and their buttons, the ribbon's edits and combo boxes, the eight context
// colours, the application button and menu, the quick-access caption, the
// status bar's slider and progress skins, borders, key tips and hyperlinks.
#include <initializer_list>

#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// The position here is the record index: entry 0, "RB_CTX_R_", supplies the images of
// m_ctrlRibbonContextCategory[0], and so on through FillContextCategory. Reordering the list swaps
// the colours of the context tabs. If kContextCategoryCount grows without a new entry here, the
// remaining elements are null pointers.
constexpr LPCSTR kContextPrefixes[CKTVisualManager2007::kContextCategoryCount] = {
    "RB_CTX_R_", "RB_CTX_O_", "RB_CTX_Y_", "RB_CTX_G_", "RB_CTX_B_", "RB_CTX_I_", "RB_CTX_V_", "RB_CTX_N_"};

}  // namespace

// Each list entry gives the tag, the image name before style mapping, and the renderer to fill, in
// that order. The target is dereferenced without a test, so callers pass the address of a member.
// The result of ReadControlRenderer is dropped, so a caller that must know whether a skin was
// loaded reads it directly or asks IsValid afterwards.
void CKTVisualManager2007::ReadRenderers(CKTTagManager& tags, std::initializer_list<RendererTag> list)
{
    for (const auto& entry : list) tags.ReadControlRenderer(entry.tag, *entry.target, MakeStyleResourceName(entry.image));
}

// Enlarges a skin once for the whole process. A process aware of each monitor's DPI is left out
// because no single factor would suit all its windows. With dblScale at 1.5 and no such awareness
// the images grow by 1.5; at 1.0 nothing happens. Call it after the skin has been read, since it
// works on loaded images.
void CKTVisualManager2007::ScaleRendererForProcess(CKTControlRenderer& renderer)
{
    if (!globalData.IsPerMonitorDpiAware() && globalData.dblScale != 1.0) renderer.ScaleImages(globalData.dblScale);
}

// The image-list counterpart of ScaleRendererForProcess. Both use the same test, so change them
// together or icons and skins will differ in size on a scaled display.
void CKTVisualManager2007::ScaleImageListForProcess(CKTToolBarImages& images)
{
    if (!globalData.IsPerMonitorDpiAware() && globalData.dblScale != 1.0) images.ScaleBy(globalData.dblScale);
}

// The ribbon starts from the toolbar, menu-bar, EDIT and COMBO colours.
void CKTVisualManager2007::SetRibbonDefaults()
{
    // These assignments overwrite without asking, so they belong before ReadRibbonSection; run
    // afterwards they would discard the style's own colours. The toolbar, menu-bar, edit and combo
    // members read here must already hold their final values.
    m_clrRibbonBtnTextNormal = m_clrRibbonPanelText = m_clrRibbonPanelCaptionText = m_clrToolBarTextNormal;
    m_clrRibbonBtnTextHighlighted = m_clrRibbonPanelTextHighlighted = m_clrRibbonPanelCaptionTextHighlighted =
        m_clrToolBarTextHighlighted;
    m_clrRibbonBtnTextDisabled = m_clrToolBarTextDisabled;
    m_clrRibbonCategoryTextNormal = m_clrMenuBarTextNormal;
    m_clrRibbonCategoryTextHighlighted = m_clrMenuBarTextHighlighted;
    m_clrRibbonCategoryTextDisabled = m_clrMenuBarTextDisabled;
    // The marker means that no separate colour exists for the active tab. DrawRibbonTab then uses
    // the highlighted colour for it, and ReadContextCategoryParams hands the same marker on to the
    // context records.
    m_clrRibbonCategoryTextActive = kNoColor;
    // The fills come from the global bar, button and window colours, while the borders and the
    // selection below are copied from the ordinary edit's members.
    m_clrRibbonEdit = globalData.clrBarLight;
    m_clrRibbonEditDisabled = globalData.clrBtnFace;
    m_clrRibbonEditHighlighted = m_clrRibbonEditPressed = globalData.clrWindow;
    m_clrRibbonEditBorder = m_clrEditBorderNormal;
    m_clrRibbonEditBorderDisabled = m_clrEditBorderDisabled;
    m_clrRibbonEditSelection = m_clrEditSelection;
    m_clrRibbonEditBorderHighlighted = m_clrRibbonEditBorderPressed = m_clrEditBorderHighlighted;
    m_clrRibbonComboBtnStart = m_clrComboBtnGradientStartNormal;
    m_clrRibbonComboBtnFinish = m_clrComboBtnGradientFinishNormal;
    m_clrRibbonComboBtnBorder = m_clrComboBtnBorderNormal;
    m_clrRibbonComboBtnStartDisabled = m_clrComboBtnGradientStartDisabled;
    m_clrRibbonComboBtnFinishDisabled = m_clrComboBtnGradientFinishDisabled;
    // Unlike the other combo button colours, this one is not inherited. It stays a marker until a
    // style supplies BtnBorderDisabled.
    m_clrRibbonComboBtnBorderDisabled = kNoColor;
    m_clrRibbonComboBtnStartPressed = m_clrComboBtnGradientStartPressed;
    m_clrRibbonComboBtnFinishPressed = m_clrComboBtnGradientFinishPressed;
    m_clrRibbonComboBtnBorderPressed = m_clrComboBtnBorderPressed;
    m_clrRibbonComboBtnStartHighlighted = m_clrComboBtnGradientStartHighlighted;
    m_clrRibbonComboBtnFinishHighlighted = m_clrComboBtnGradientFinishHighlighted;
    m_clrRibbonComboBtnBorderHighlighted = m_clrComboBtnBorderHighlighted;
}

// The application menu's background is the bar background unless RIBBON/MAIN
// gave one; while that is still a marker no brush is made and the drawing
// falls back.
void CKTVisualManager2007::SetRibbonMainFallback()
{
    // The face colour can itself still be a marker, which is why the next line tests the result
    // again instead of relying on this assignment. This must follow ReadRibbonMainMenu, which may
    // set the background from the style.
    if (m_clrRibbonMainBkgnd == kDefaultColor) m_clrRibbonMainBkgnd = m_clrToolbarFace;
    if (m_clrRibbonMainBkgnd != kDefaultColor && m_clrRibbonMainBkgnd != kNoColor)
        MakeStyleBrush(m_brRibbonMainBkgnd, m_clrRibbonMainBkgnd);
}

// Walks the section from the outside in: each helper takes its own element out of the shared tag
// manager and parses the inner text with a manager of its own. Category and panel come before the
// context part, which starts from their colours. FALSE means only that the text was empty; a
// section lacking some or all of these elements still returns TRUE.
BOOL CKTVisualManager2007::ReadRibbonSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    CString part;
    if (tags.ExcludeTag("CATEGORY", part)) ReadRibbonCategory(part);
    ReadRibbonPanel(tags);
    // Copied after PANEL has been read and before CONTEXT, so context panels follow the style's
    // panel colours unless it gives them their own. Moved above ReadRibbonPanel, these lines would
    // copy the defaults instead.
    m_clrRibbonContextPanelText = m_clrRibbonPanelText;
    m_clrRibbonContextPanelTextHighlighted = m_clrRibbonPanelTextHighlighted;
    m_clrRibbonContextPanelCaptionText = m_clrRibbonPanelCaptionText;
    m_clrRibbonContextPanelCaptionTextHighlighted = m_clrRibbonPanelCaptionTextHighlighted;
    // Needs the category text colours to be final, because ReadContextCategoryParams seeds the
    // context tabs and captions from them.
    ReadRibbonContext(tags);
    // Scaling depends on a successful read, so a style without this element leaves the renderer
    // untouched.
    if (tags.ReadControlRenderer("MAIN_BUTTON", m_ctrlRibbonBtnMain, MakeStyleResourceName("RB_BTN_MAIN")))
        ScaleRendererForProcess(m_ctrlRibbonBtnMain);
    ReadRibbonMainMenu(tags);
    ReadRibbonLastParts(tags);
    return TRUE;
}

// The five readers take different elements from the same manager and write separate members, so
// none relies on another's result. The key tip reader also looks at the tooltip parameters, which
// none of them changes.
void CKTVisualManager2007::ReadRibbonLastParts(CKTTagManager& ribbon)
{
    ReadRibbonCaptionQA(ribbon);
    ReadRibbonStatus(ribbon);
    ReadRibbonBorders(ribbon);
    ReadRibbonKeyTip(ribbon);
    ReadRibbonHyperlinks(ribbon);
}

// Without a MAIN element the background keeps its earlier value, and SetRibbonMainFallback later
// replaces it if that is kDefaultColor.
void CKTVisualManager2007::ReadRibbonMainMenu(CKTTagManager& ribbon)
{
    CString part;
    if (!ribbon.ExcludeTag("MAIN", part)) return;
    CKTTagManager main(part);
    main.ReadColor("Bkgnd", m_clrRibbonMainBkgnd);
    ReadRenderers(main, {{"BACK", "RB_PNL_MAIN", &m_ctrlRibbonPanelMain},
                         {"BORDER", "RB_PNL_MAIN_BRD", &m_ctrlRibbonPanelMainBorder},
                         {"BUTTON", "RB_BTN_PNL_MAIN", &m_ctrlRibbonBtnPanelMain}});
}

// Loads two versions of the quick-access backdrop. DrawRibbonCaptionBackdrop takes the glass one
// when the bar's caption is transparent and the plain one otherwise.
// GetRibbonCaptionQATRightMargin measures the plain one in both cases.
void CKTVisualManager2007::ReadRibbonCaptionQA(CKTTagManager& ribbon)
{
    CString part;
    if (!ribbon.ExcludeTag("CAPTION", part)) return;
    CKTTagManager caption(part);
    ReadRenderers(caption, {{"QA", "RB_CAPTION_QA", &m_ctrlRibbonCaptionQA},
                            {"QA_GLASS", "RB_CAPTION_QA_GLASS", &m_ctrlRibbonCaptionQAGlass}});
}

// The PANEL border also affects the background: FillRibbonCategoryBackground enlarges a panel
// popup's fill by this skin's corner sizes.
void CKTVisualManager2007::ReadRibbonBorders(CKTTagManager& ribbon)
{
    CString part;
    if (!ribbon.ExcludeTag("BORDERS", part)) return;
    CKTTagManager borders(part);
    ReadRenderers(borders, {{"QAT", "RB_BRD_QAT", &m_ctrlRibbonBorderQAT},
                            {"FLOATY", "RB_BRD_FLOATY", &m_ctrlRibbonBorderFloaty},
                            {"PANEL", "RB_BRD_PNL", &m_ctrlRibbonBorderPanel}});
}

// Status bar links have their own pair of colours, and nothing here copies the general pair to
// them. A style that wants both alike has to give all four.
void CKTVisualManager2007::ReadRibbonHyperlinks(CKTTagManager& ribbon)
{
    CString part;
    if (!ribbon.ExcludeTag("HYPERLINK", part)) return;
    CKTTagManager link(part);
    link.ReadColor("Inactive", m_clrRibbonHyperlinkInactive);
    link.ReadColor("Active", m_clrRibbonHyperlinkActive);
    link.ReadColor("StatusbarInactive", m_clrRibbonStatusbarHyperlinkInactive);
    link.ReadColor("StatusbarActive", m_clrRibbonStatusbarHyperlinkActive);
}

// The tab text colours read here serve twice: directly for ordinary tabs, and as the starting
// values for the context categories. That makes this the first part of the section to be read.
void CKTVisualManager2007::ReadRibbonCategory(const CString& text)
{
    CKTTagManager tags(text);
    tags.ReadControlRenderer("BACK", m_ctrlRibbonCategoryBack, MakeStyleResourceName("RB_CAT_BACK"));
    CString tab;
    if (tags.ExcludeTag("TAB", tab)) {
        // A separate manager keeps the search within TAB, so its BUTTON and Text entries are not
        // confused with tags of the same name elsewhere in the section.
        CKTTagManager tabTags(tab);
        tabTags.ReadControlRenderer("BUTTON", m_ctrlRibbonCategoryTab, MakeStyleResourceName("RB_CAT_TAB"));
        tabTags.ReadColor("TextNormal", m_clrRibbonCategoryTextNormal);
        tabTags.ReadColor("TextHighlighted", m_clrRibbonCategoryTextHighlighted);
        tabTags.ReadColor("TextActive", m_clrRibbonCategoryTextActive);
        tabTags.ReadColor("TextDisabled", m_clrRibbonCategoryTextDisabled);
    }
    // Index 0 of the page buttons is the left one and index 1 the right one.
    // DrawRibbonCategoryScroll picks the skin by the same rule.
    ReadRenderers(tags, {{"TAB_SEPARATOR", "RB_CAT_TAB_SEP", &m_ctrlRibbonCategoryTabSep},
                         {"BUTTON_PAGE_L", "RB_BTN_PAGE_L", &m_ctrlRibbonBtnPage[0]},
                         {"BUTTON_PAGE_R", "RB_BTN_PAGE_R", &m_ctrlRibbonBtnPage[1]}});
}

// Without a PANEL element everything keeps its defaults. Otherwise the nested elements are handled
// first, and the variable part is reused for each of them, which works because each one is fully
// parsed before the next is taken.
void CKTVisualManager2007::ReadRibbonPanel(CKTTagManager& ribbon)
{
    CString text;
    if (!ribbon.ExcludeTag("PANEL", text)) return;
    CKTTagManager tags(text);
    CString part;
    if (tags.ExcludeTag("BACK", part)) {
        CKTTagManager back(part);
        ReadRenderers(back, {{"TOP", "RB_PNL_BACK_T", &m_ctrlRibbonPanelBackTop},
                             {"BOTTOM", "RB_PNL_BACK_B", &m_ctrlRibbonPanelBackBottom}});
    }
    if (tags.ExcludeTag("CAPTION", part)) ReadRibbonPanelCaption(part);
    tags.ReadToolBarImages("SEPARATOR", m_RibbonPanelSeparatorImages, MakeStyleResourceName("RB_PNL_SEPARATOR"));
    tags.ReadControlRenderer("QAT", m_ctrlRibbonPanelQAT, MakeStyleResourceName("RB_PNL_QAT"));
    if (tags.ExcludeTag("BUTTONS", part)) {
        CKTTagManager buttons(part);
        ReadRibbonButtonSkins(buttons);
        // The result is judged through IsValid rather than by whether the tag was present, so the
        // separate icon skin below is also tried when the tag exists but its image could not be
        // used.
        buttons.ReadControlRenderer("BUTTON_DEFAULT_QAT", m_ctrlRibbonBtnDefaultQAT,
                                    MakeStyleResourceName("RB_BTN_DEF_QAT"));
        // The quick-access default button draws its own icon when its skin has one.
        if (!m_ctrlRibbonBtnDefaultQAT.IsValid())
            buttons.ReadControlRenderer("BUTTON_DEFAULT_QAT_ICON", m_ctrlRibbonBtnDefaultQATIcon,
                                        MakeStyleResourceName("RB_BTN_DEF_QAT_ICON"));
        buttons.ReadColor("TextNormal", m_clrRibbonBtnTextNormal);
        buttons.ReadColor("TextHighlighted", m_clrRibbonBtnTextHighlighted);
        buttons.ReadColor("TextDisabled", m_clrRibbonBtnTextDisabled);
    }
    // TRUE makes ReadRibbonEdit stop at a skinned drop button, leaving that button's highlighted,
    // disabled and pressed colours at their defaults.
    if (tags.ExcludeTag("EDIT", part)) ReadRibbonEdit(part, TRUE);
    // The panel's own text colours use the same tag names as those inside CAPTION and BUTTONS.
    // They are read last, once those elements have been taken out, so that a nested TextNormal is
    // not mistaken for the panel's.
    tags.ReadColor("TextNormal", m_clrRibbonPanelText);
    tags.ReadColor("TextHighlighted", m_clrRibbonPanelTextHighlighted);
}

// The caption colours set here are also what ReadRibbonSection copies to the context panels'
// captions, so both kinds of panel match unless the style separates them.
void CKTVisualManager2007::ReadRibbonPanelCaption(const CString& text)
{
    CKTTagManager caption(text);
    caption.ReadControlRenderer("LAUNCH_BTN", m_ctrlRibbonBtnLaunch, MakeStyleResourceName("RB_BTN_LAUNCH"));
    caption.ReadToolBarImages("LAUNCH_ICON", m_RibbonBtnLaunchIcon, MakeStyleResourceName("RB_BTN_LAUNCH_ICON"));
    caption.ReadColor("TextNormal", m_clrRibbonPanelCaptionText);
    caption.ReadColor("TextHighlighted", m_clrRibbonPanelCaptionTextHighlighted);
    // The launch icon is an image list rather than a renderer, so it needs the image-list version
    // of the scaling, and only after its images have been read.
    ScaleImageListForProcess(m_RibbonBtnLaunchIcon);
}

// Where a skin is an array, the tag's suffix fixes the index: _C is 0 and _M is 1 for the menu
// buttons, _S is 0 and _B is 1 for the normal button, and T, M, B are 0, 1, 2 for the palette.
// Drawing code that picks by index depends on this order.
void CKTVisualManager2007::ReadRibbonButtonSkins(CKTTagManager& tags)
{
    ReadRenderers(tags, {{"BUTTON_GROUP_F", "RB_BTN_GRP_F", &m_ctrlRibbonBtnGroupF},
                         {"BUTTON_GROUP_M", "RB_BTN_GRP_M", &m_ctrlRibbonBtnGroupM},
                         {"BUTTON_GROUP_L", "RB_BTN_GRP_L", &m_ctrlRibbonBtnGroupL},
                         {"BUTTON_GROUP_S", "RB_BTN_GRP_S", &m_ctrlRibbonBtnGroupS},
                         {"BUTTON_GROUPMENU_F_C", "RB_BTN_GRPMENU_F_C", &m_ctrlRibbonBtnGroupMenuF[0]},
                         {"BUTTON_GROUPMENU_F_M", "RB_BTN_GRPMENU_F_M", &m_ctrlRibbonBtnGroupMenuF[1]},
                         {"BUTTON_GROUPMENU_M_C", "RB_BTN_GRPMENU_M_C", &m_ctrlRibbonBtnGroupMenuM[0]},
                         {"BUTTON_GROUPMENU_M_M", "RB_BTN_GRPMENU_M_M", &m_ctrlRibbonBtnGroupMenuM[1]},
                         {"BUTTON_GROUPMENU_L_C", "RB_BTN_GRPMENU_L_C", &m_ctrlRibbonBtnGroupMenuL[0]},
                         {"BUTTON_GROUPMENU_L_M", "RB_BTN_GRPMENU_L_M", &m_ctrlRibbonBtnGroupMenuL[1]},
                         {"BUTTON_NORMAL_S", "RB_BTN_NORMAL_S", &m_ctrlRibbonBtnNormal[0]},
                         {"BUTTON_NORMAL_B", "RB_BTN_NORMAL_B", &m_ctrlRibbonBtnNormal[1]},
                         {"BUTTON_DEFAULT", "RB_BTN_DEF", &m_ctrlRibbonBtnDefault},
                         {"BUTTON_DEFAULT_ICON", "RB_BTN_DEF_ICON", &m_ctrlRibbonBtnDefaultIcon}});
    // This entry is an image list, which ReadRenderers cannot fill, so it is read by itself
    // between two renderer lists.
    tags.ReadToolBarImages("BUTTON_DEFAULT_IMAGE", m_RibbonBtnDefaultImage, MakeStyleResourceName("RB_BTN_DEF_IMAGE"));
    ReadRenderers(tags, {{"BUTTON_MENU_H_C", "RB_BTN_MENU_H_C", &m_ctrlRibbonBtnMenuH[0]},
                         {"BUTTON_MENU_H_M", "RB_BTN_MENU_H_M", &m_ctrlRibbonBtnMenuH[1]},
                         {"BUTTON_MENU_V_C", "RB_BTN_MENU_V_C", &m_ctrlRibbonBtnMenuV[0]},
                         {"BUTTON_MENU_V_M", "RB_BTN_MENU_V_M", &m_ctrlRibbonBtnMenuV[1]},
                         {"BUTTON_CHECK", "RB_BTN_CHECK", &m_ctrlRibbonBtnCheck},
                         {"BUTTON_RADIO", "RB_BTN_RADIO", &m_ctrlRibbonBtnRadio},
                         {"BUTTON_PUSH", "RB_BTN_PUSH", &m_ctrlRibbonBtnPush},
                         {"BUTTON_GROUP", "RB_BTN_GRP", &m_ctrlRibbonBtnGroup}});
    // Of the skins read in this method, only the check and radio marks are scaled here. Both calls
    // must come after the list above, which loads the images.
    ScaleRendererForProcess(m_ctrlRibbonBtnCheck);
    ScaleRendererForProcess(m_ctrlRibbonBtnRadio);
    ReadRenderers(tags, {{"BUTTON_PNL_T", "RB_BTN_PALETTE_T", &m_ctrlRibbonBtnPalette[0]},
                         {"BUTTON_PNL_M", "RB_BTN_PALETTE_M", &m_ctrlRibbonBtnPalette[1]},
                         {"BUTTON_PNL_B", "RB_BTN_PALETTE_B", &m_ctrlRibbonBtnPalette[2]}});
}

// Reads the edit's colours and then those of its drop button. When imageEndsButton is set and the
// button has a usable IMAGE, reading stops there; otherwise the colours of the remaining states
// are read as well, even beside an image. A missing BUTTON element ends the method with the combo
// colours unchanged.
void CKTVisualManager2007::ReadRibbonEdit(const CString& text, BOOL imageEndsButton)
{
    CKTTagManager tags(text);
    tags.ReadColor("Normal", m_clrRibbonEdit);
    tags.ReadColor("Highlighted", m_clrRibbonEditHighlighted);
    tags.ReadColor("Disabled", m_clrRibbonEditDisabled);
    tags.ReadColor("Pressed", m_clrRibbonEditPressed);
    tags.ReadColor("BorderNormal", m_clrRibbonEditBorder);
    tags.ReadColor("BorderHighlighted", m_clrRibbonEditBorderHighlighted);
    tags.ReadColor("BorderDisabled", m_clrRibbonEditBorderDisabled);
    tags.ReadColor("BorderPressed", m_clrRibbonEditBorderPressed);
    tags.ReadColor("Selection", m_clrRibbonEditSelection);
    CString button;
    if (!tags.ExcludeTag("BUTTON", button)) return;
    CKTTagManager btn(button);
    // The three colours of the normal state are read before the image is tried, so they follow the
    // style even when the button turns out to be skinned.
    btn.ReadColor("GradientStartNormal", m_clrRibbonComboBtnStart);
    btn.ReadColor("GradientFinishNormal", m_clrRibbonComboBtnFinish);
    btn.ReadColor("BtnBorderNormal", m_clrRibbonComboBtnBorder);
    // A skinned button draws every state from its images.
    if (btn.ReadControlRenderer("IMAGE", m_ctrlRibbonComboBoxBtn, MakeStyleResourceName("COMBOBOX_BTN")) &&
        imageEndsButton)
        return;
    btn.ReadColor("GradientStartHighlighted", m_clrRibbonComboBtnStartHighlighted);
    btn.ReadColor("GradientFinishHighlighted", m_clrRibbonComboBtnFinishHighlighted);
    btn.ReadColor("GradientStartDisabled", m_clrRibbonComboBtnStartDisabled);
    btn.ReadColor("GradientFinishDisabled", m_clrRibbonComboBtnFinishDisabled);
    btn.ReadColor("GradientStartPressed", m_clrRibbonComboBtnStartPressed);
    btn.ReadColor("GradientFinishPressed", m_clrRibbonComboBtnFinishPressed);
    btn.ReadColor("BtnBorderHighlighted", m_clrRibbonComboBtnBorderHighlighted);
    btn.ReadColor("BtnBorderDisabled", m_clrRibbonComboBtnBorderDisabled);
    // Seeded from the highlighted border just read, so a style that gives only
    // BtnBorderHighlighted gets the same border while pressed. The order matters: set before the
    // highlighted colour is read, this would copy the old value.
    m_clrRibbonComboBtnBorderPressed = m_clrRibbonComboBtnBorderHighlighted;
    btn.ReadColor("BtnBorderPressed", m_clrRibbonComboBtnBorderPressed);
}

// The shared geometry is parsed once into params and then applied to every colour record. If
// CONTEXT has no CATEGORY element the loop is skipped and the records keep what they held before.
void CKTVisualManager2007::ReadRibbonContext(CKTTagManager& ribbon)
{
    CString text;
    if (!ribbon.ExcludeTag("CONTEXT", text)) return;
    CKTTagManager tags(text);
    CString part;
    if (tags.ExcludeTag("CATEGORY", part)) {
        ContextCategoryParams params;
        ReadContextCategoryParams(part, params);
        for (int index = 0; index < kContextCategoryCount; ++index) FillContextCategory(index, params);
    }
    if (tags.ExcludeTag("PANEL", part)) ReadRibbonContextPanel(part);
    // DrawRibbonContextCaption uses the image width of this skin as the width of the line it draws
    // beside a caption.
    tags.ReadControlRenderer("SEPARATOR", m_ctrlRibbonContextSeparator, MakeStyleResourceName("RB_CTX_SEPARATOR"));
}

// The four text colours already hold the ordinary panel's values, set in ReadRibbonSection, so a
// style has to name only those that differ in a context panel.
void CKTVisualManager2007::ReadRibbonContextPanel(const CString& text)
{
    CKTTagManager panel(text);
    CString inner;
    if (panel.ExcludeTag("BACK", inner)) {
        CKTTagManager back(inner);
        ReadRenderers(back, {{"TOP", "RB_CTX_PNL_BACK_T", &m_ctrlRibbonContextPanelBackTop},
                             {"BOTTOM", "RB_CTX_PNL_BACK_B", &m_ctrlRibbonContextPanelBackBottom}});
    }
    if (panel.ExcludeTag("CAPTION", inner)) {
        CKTTagManager caption(inner);
        caption.ReadColor("TextNormal", m_clrRibbonContextPanelCaptionText);
        caption.ReadColor("TextHighlighted", m_clrRibbonContextPanelCaptionTextHighlighted);
    }
    panel.ReadColor("TextNormal", m_clrRibbonContextPanelText);
    panel.ReadColor("TextHighlighted", m_clrRibbonContextPanelTextHighlighted);
}

// One geometry read once; the eight colour records differ only in images.
// The colours start from the category tab's.
void CKTVisualManager2007::ReadContextCategoryParams(const CString& text, ContextCategoryParams& params)
{
    CKTTagManager tags(text);
    // The caption starts from the category tab's colour and not from the context tab's. If TAB
    // gives a TextNormal and CAPTION does not, the tab changes and the caption keeps the category
    // colour.
    params.textNormal = params.captionText = m_clrRibbonCategoryTextNormal;
    params.textHighlighted = m_clrRibbonCategoryTextHighlighted;
    params.textActive = m_clrRibbonCategoryTextActive;
    // Only parameters are read here and no renderer is created. The image name is still to come,
    // because it differs for each colour; CreateContextRenderer fills it in.
    tags.ReadControlRendererParams("BACK", params.back);
    CString part;
    if (tags.ExcludeTag("TAB", part)) {
        CKTTagManager tab(part);
        tab.ReadControlRendererParams("BUTTON", params.tabButton);
        tab.ReadControlRendererParams("GLOW", params.tabGlow);
        tab.ReadColor("TextNormal", params.textNormal);
        tab.ReadColor("TextHighlighted", params.textHighlighted);
        tab.ReadColor("TextActive", params.textActive);
    }
    if (tags.ExcludeTag("CAPTION", part)) {
        CKTTagManager caption(part);
        caption.ReadControlRendererParams("BACK", params.captionBack);
        caption.ReadColor("TextNormal", params.captionText);
    }
    tags.ReadControlRendererParams("BUTTON_DEFAULT", params.buttonDefault);
    tags.ReadControlRendererParams("SEPARATOR", params.separator);
    tags.ReadControlRendererParams("PANEL", params.panel);
}

// The index is not checked and must lie between 0 and kContextCategoryCount - 1. The prefix goes
// through the style mapping first and the part name is appended afterwards, so index 0 with
// "BTN_DEF" gives the mapped form of "RB_CTX_R_" followed by "BTN_DEF".
CString CKTVisualManager2007::ContextCategoryPrefix(int index)
{
    return MakeStyleResourceName(kContextPrefixes[index]);
}

void CKTVisualManager2007::CreateContextRenderer(CKTControlRenderer& renderer, const CKTControlRendererParams& shared,
                                                 const CString& image)
{
    // Works on a copy because the same shared parameters serve all the colours; writing the image
    // name into the original would carry one colour's name over to the next.
    CKTControlRendererParams params(shared);
    params.m_strResourceName = image;
    // Clears whatever an earlier style left in the renderer before it is created again.
    renderer.CleanUp();
    renderer.Create(params);
}

// Builds four renderers for one colour, each from shared geometry plus its own image, and copies
// the four text colours. The text colours are thus the same in all records; only the images tell
// the colours apart.
void CKTVisualManager2007::FillContextCategory(int index, const ContextCategoryParams& params)
{
    ContextCategoryStyle& record = m_ctrlRibbonContextCategory[index];
    const CString prefix = ContextCategoryPrefix(index);
    CreateContextRenderer(record.m_ctrlBtnDefault, params.buttonDefault, prefix + "BTN_DEF");
    CreateContextRenderer(record.m_ctrlCaption, params.captionBack, prefix + "CAT_CAPTION");
    CreateContextRenderer(record.m_ctrlTab, params.tabButton, prefix + "CAT_TAB");
    CreateContextRenderer(record.m_ctrlBack, params.back, prefix + "CAT_BACK");
    record.m_clrText = params.textNormal;
    record.m_clrTextHighlighted = params.textHighlighted;
    record.m_clrTextActive = params.textActive;
    record.m_clrCaptionText = params.captionText;
}

// Status bar skins sit in one STATUS element, with SLIDER and PROGRESS nested inside and each
// optional. The pane button is read first and is not scaled here, unlike the slider parts.
void CKTVisualManager2007::ReadRibbonStatus(CKTTagManager& ribbon)
{
    CString text;
    if (!ribbon.ExcludeTag("STATUS", text)) return;
    CKTTagManager tags(text);
    tags.ReadControlRenderer("PANE_BUTTON", m_ctrlRibbonBtnStatusPane, MakeStyleResourceName("RB_BTN_STATUS_PANE"));
    CString part;
    if (tags.ExcludeTag("SLIDER", part)) {
        CKTTagManager slider(part);
        // The thumb array is indexed 0 to 4 in the order H, T, R, V, L; the plain THUMB has a
        // member of its own.
        ReadRenderers(slider, {{"THUMB", "RB_SLIDER_THUMB", &m_ctrlRibbonSliderThumb},
                               {"THUMB_H", "RB_SLIDER_THUMB_H", &m_ctrlRibbonSliderThumbA[0]},
                               {"THUMB_T", "RB_SLIDER_THUMB_T", &m_ctrlRibbonSliderThumbA[1]},
                               {"THUMB_R", "RB_SLIDER_THUMB_R", &m_ctrlRibbonSliderThumbA[2]},
                               {"THUMB_V", "RB_SLIDER_THUMB_V", &m_ctrlRibbonSliderThumbA[3]},
                               {"THUMB_L", "RB_SLIDER_THUMB_L", &m_ctrlRibbonSliderThumbA[4]},
                               {"PLUS", "RB_SLIDER_BTN_PLUS", &m_ctrlRibbonSliderBtnPlus},
                               {"MINUS", "RB_SLIDER_BTN_MINUS", &m_ctrlRibbonSliderBtnMinus}});
        // This list has to name the same eight skins as the one above. A slider part added only
        // there would keep its unscaled size beside scaled neighbours.
        for (CKTControlRenderer* renderer :
             {&m_ctrlRibbonSliderThumb, &m_ctrlRibbonSliderThumbA[0], &m_ctrlRibbonSliderThumbA[1],
              &m_ctrlRibbonSliderThumbA[2], &m_ctrlRibbonSliderThumbA[3], &m_ctrlRibbonSliderThumbA[4],
              &m_ctrlRibbonSliderBtnPlus, &m_ctrlRibbonSliderBtnMinus})
            ScaleRendererForProcess(*renderer);
    }
    if (tags.ExcludeTag("PROGRESS", part)) ReadRibbonProgress(part);
}

// Loads each progress skin in a horizontal and a vertical form. The table holds references to the
// members, so reading through it fills the manager directly and a new bar needs just one more row.
void CKTVisualManager2007::ReadRibbonProgress(const CString& text)
{
    CKTTagManager tags(text);
    const struct {
        LPCSTR tag;
        LPCSTR image;
        CKTControlRenderer& horizontal;
        CKTControlRenderer& vertical;
    } kBars[] = {{"BACK", "RB_PROGRESS_BACK", m_ctrlRibbonProgressBack, m_ctrlRibbonProgressBackV},
                 {"NORMAL", "RB_PROGRESS_NORMAL", m_ctrlRibbonProgressNormal, m_ctrlRibbonProgressNormalV},
                 {"NORMAL_EXT", "RB_PROGRESS_NORMAL_EXT", m_ctrlRibbonProgressNormalExt,
                  m_ctrlRibbonProgressNormalExtV},
                 {"INFINITY", "RB_PROGRESS_INFINITY", m_ctrlRibbonProgressInfinity, m_ctrlRibbonProgressInfinityV}};
    // All horizontal skins are read before any vertical one, because the second loop may have to
    // build the vertical skin from its horizontal partner.
    for (const auto& bar : kBars) tags.ReadControlRenderer(bar.tag, bar.horizontal, MakeStyleResourceName(bar.image));
    for (const auto& bar : kBars) {
        // The vertical names are the horizontal ones with "_V" added: tag "NORMAL_EXT" becomes
        // "NORMAL_EXT_V" and its image "RB_PROGRESS_NORMAL_EXT_V".
        const CString tag = CString(bar.tag) + "_V";
        tags.ReadControlRenderer(tag, bar.vertical, MakeStyleResourceName(CString(bar.image) + "_V"));
        if (bar.vertical.IsValid()) continue;
        // Turned from the horizontal skin when the style has no upright one.
        bar.vertical.CleanUp();
        // Creates a second renderer from the horizontal parameters, so turning it leaves the
        // horizontal skin alone. Rotate runs only if Create succeeded, since otherwise there is no
        // image to turn.
        if (bar.vertical.Create(bar.horizontal.GetParams())) bar.vertical.Rotate(FALSE);
    }
}

// Settles two text colours by falling back step by step. Normal text comes from the style, then
// from the tooltip parameters, then from the system's info text. Disabled text comes from the
// style, then from a grey suited to wherever the normal colour came from.
void CKTVisualManager2007::ReadRibbonKeyTip(CKTTagManager& ribbon)
{
    CString text;
    if (!ribbon.ExcludeTag("KEYTIP", text)) return;
    CKTTagManager tags(text);
    tags.ReadControlRenderer("BACK", m_ctrlRibbonKeyTip, MakeStyleResourceName("RB_KEYTIP_BACK"));
    tags.ReadColor("TextNormal", m_clrRibbonKeyTipTextNormal);
    BOOL fromInfoText = FALSE;
    // The marker has to be in the member for the fallback to start; a real colour left there
    // earlier counts as the style's choice.
    if (m_clrRibbonKeyTipTextNormal == kNoColor) {
        if (m_bToolTipParams && m_ToolTipParams.textColor != kNoColor) {
            m_clrRibbonKeyTipTextNormal = m_ToolTipParams.textColor;
        } else {
            m_clrRibbonKeyTipTextNormal = ::GetSysColor(COLOR_INFOTEXT);
            // Remembered because the system's info text is paired with the system's grey text
            // below, while a style or tooltip colour gets a blended one.
            fromInfoText = TRUE;
        }
    }
    tags.ReadColor("TextDisabled", m_clrRibbonKeyTipTextDisabled);
    if (m_clrRibbonKeyTipTextDisabled != kNoColor) return;
    if (fromInfoText) {
        m_clrRibbonKeyTipTextDisabled = globalData.clrGrayText;
        return;
    }
    const COLORREF normal = m_clrRibbonKeyTipTextNormal, window = globalData.clrWindow;
    // Averages one channel in integer arithmetic and drops the fraction: black text on a white
    // window gives (0 * 50 + 255 * 50) / 100 = 127. Both inputs are at most 255, so the result
    // fits a BYTE.
    const auto half = [](int a, int b) { return static_cast<BYTE>((a * 50 + b * 50) / 100); };
    m_clrRibbonKeyTipTextDisabled = RGB(half(GetRValue(normal), GetRValue(window)),
                                        half(GetGValue(normal), GetGValue(window)),
                                        half(GetBValue(normal), GetBValue(window)));
}
