// The flat ribbon look's own readers of its style description: VERSION
// (number 2010) and RIBBON, with the skins of the flat ribbon, the context
// colours' glow, separator and panel skins, and the backstage view.
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2010.h"

namespace {

constexpr UINT kStyle2010Number = 2010;

}  // namespace

BOOL CKTVisualManager2010::ReadVersionSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    return ReadVersionNumbered(text, kStyle2010Number);
}

BOOL CKTVisualManager2010::ReadRibbonSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    // Only the section's own items: CONTEXT holds a CATEGORY and a PANEL of
    // its own, which must not stand in for the section's when those are absent.
    CKTTagManager tags(text, TRUE);
    ReadRibbonCategory2010(tags);
    ReadRibbonPanel2010(tags);
    ReadRibbonContext2010(tags);
    // The application button is drawn at the size of its image.
    const_cast<CKTToolBarImages&>(m_ctrlRibbonBtnMain.GetImages()).SetAutoScale(FALSE);
    tags.ReadControlRenderer("MAIN_BUTTON", m_ctrlRibbonBtnMain, MakeStyleResourceName("RB_BTN_MAIN"));
    ReadRibbonMainMenu(tags);
    ReadRibbonBackstage(tags);
    ReadRibbonLastParts(tags);
    return TRUE;
}

void CKTVisualManager2010::ReadRibbonCategory2010(CKTTagManager& ribbon)
{
    CString text;
    if (!ribbon.ExcludeTag("CATEGORY", text)) return;
    ReadRibbonCategory(text);
    CKTTagManager tags(text);
    tags.ReadControlRenderer("TAB_FRAME", m_ctrlRibbonTabFrame, MakeStyleResourceName("RB_CAT_TAB_FRAME"));
}

void CKTVisualManager2010::ReadRibbonPanel2010(CKTTagManager& ribbon)
{
    CString text;
    if (!ribbon.ExcludeTag("PANEL", text)) return;
    CKTTagManager tags(text);
    CString part;
    if (tags.ExcludeTag("BACK", part)) {
        CKTTagManager back(part);
        back.ReadControlRenderer("FULL", m_ctrlRibbonPanelBack, MakeStyleResourceName("RB_PNL_BACK"));
    }
    if (tags.ExcludeTag("CAPTION", part)) ReadRibbonPanelCaption(part);
    tags.ReadToolBarImages("SEPARATOR", m_RibbonPanelSeparatorImages, MakeStyleResourceName("RB_PNL_SEPARATOR"));
    tags.ReadControlRenderer("QAT", m_ctrlRibbonPanelQAT, MakeStyleResourceName("RB_PNL_QAT"));
    if (tags.ExcludeTag("BUTTONS", part)) ReadRibbonButtons2010(part);
    if (tags.ExcludeTag("EDIT", part)) ReadRibbonEdit(part, FALSE);
    tags.ReadColor("TextNormal", m_clrRibbonPanelText);
    tags.ReadColor("TextHighlighted", m_clrRibbonPanelTextHighlighted);
}

void CKTVisualManager2010::ReadRibbonButtons2010(const CString& text)
{
    CKTTagManager tags(text);
    ReadRibbonButtonSkins(tags);
    ReadRenderers(tags, {{"BUTTON_DEFAULT_QAT", "RB_BTN_DEF_QAT", &m_ctrlRibbonBtnDefaultQAT},
                         {"BUTTON_DEFAULT_QAT_ICON", "RB_BTN_DEF_QAT_ICON", &m_ctrlRibbonBtnDefaultQATIcon},
                         {"BUTTON_GROUP_SEPARATOR", "RB_BTN_GRP_SEPARATOR", &m_ctrlRibbonGroupSeparator}});
    tags.ReadToolBarImages("BUTTON_MINIMIZE_ICON", m_RibbonMinimizeIcons, MakeStyleResourceName("RB_BTN_MINIMIZE_ICON"));
}

void CKTVisualManager2010::ReadRibbonContext2010(CKTTagManager& ribbon)
{
    CString text;
    if (!ribbon.ExcludeTag("CONTEXT", text)) return;
    CKTTagManager tags(text);
    CString part;
    if (tags.ExcludeTag("CATEGORY", part)) ReadRibbonContextCategories2010(part);
    if (tags.ExcludeTag("PANEL", part)) ReadRibbonContextPanel(part);
    tags.ReadControlRenderer("SEPARATOR", m_ctrlRibbonContextSeparator, MakeStyleResourceName("RB_CTX_SEPARATOR"));
}

// Both looks' records of each colour: the 2007 one with its tab, caption,
// back and default-button skins and its colours, this look's with its
// separator, panel and tab glow.
void CKTVisualManager2010::ReadRibbonContextCategories2010(const CString& text)
{
    ContextCategoryParams params;
    ReadContextCategoryParams(text, params);
    for (int index = 0; index < kContextCategoryCount; ++index) {
        FillContextCategory(index, params);
        CContextCategoryStyle2010& record = m_ContextStyles2010[index];
        const CString prefix = ContextCategoryPrefix(index);
        CreateContextRenderer(record.m_ctrlSeparator, params.separator, prefix + "CAT_SEPARATOR");
        CreateContextRenderer(record.m_ctrlPanelBack, params.panel, prefix + "CAT_PANEL");
        CreateContextRenderer(record.m_ctrlTabGlow, params.tabGlow, prefix + "CAT_TAB_GLOW");
    }
}

// The backstage view's text starts from the toolbar's; a given normal text
// also stands for the highlighted one unless that has its own.
void CKTVisualManager2010::ReadRibbonBackstage(CKTTagManager& ribbon)
{
    m_clrBackstageText = m_clrToolBarTextNormal;
    m_clrBackstageTextHighlighted = m_clrBackstageTextActive = m_clrToolBarTextHighlighted;
    m_clrBackstageTextDisabled = m_clrToolBarTextDisabled;
    CString text;
    if (!ribbon.ExcludeTag("BACKSTAGE", text)) return;
    CKTTagManager tags(text);
    tags.ReadControlRenderer("PANEL_BACK", m_ctrlBackstagePanelBack, MakeStyleResourceName("RB_BS_PNL_BACK"));
    ReadRenderers(tags, {{"BUTTON_NORMAL", "RB_BS_BTN_NORMAL", &m_ctrlBackstageButton},
                         {"BUTTON_VIEW", "RB_BS_BTN_VIEW", &m_ctrlBackstageViewButton}});
    tags.ReadToolBarImages("BUTTON_VIEW_ICON", m_BackstageViewIcons, MakeStyleResourceName("RB_BS_BTN_VIEW_ICON"));
    tags.ReadToolBarImages("BUTTON_LIST_ICON", m_BackstageListIcons, MakeStyleResourceName("RB_BS_BTN_LIST_ICON"));
    tags.ReadToolBarImages("SEPARATOR_HORZ", m_BackstageSepHorz, MakeStyleResourceName("RB_BS_SEP_H"));
    tags.ReadToolBarImages("SEPARATOR_VERT", m_BackstageSepVert, MakeStyleResourceName("RB_BS_SEP_V"));
    tags.ReadControlRenderer("BUTTON_PUSH", m_ctrlBackstagePushButton, MakeStyleResourceName("RB_BS_BTN_PUSH"));
    if (tags.ReadColor("TextNormal", m_clrBackstageText)) m_clrBackstageTextHighlighted = m_clrBackstageText;
    tags.ReadColor("TextHighlighted", m_clrBackstageTextHighlighted);
    tags.ReadColor("TextActive", m_clrBackstageTextActive);
    tags.ReadColor("TextDisabled", m_clrBackstageTextDisabled);
}
