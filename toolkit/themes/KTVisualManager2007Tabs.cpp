// The skinned look's TASK, TABS and OUTLOOK sections: the tasks pane's
// gradients and group captions, the 3D, flat and dot tabs (with twins
// flipped for tabs at the bottom), and the Outlook bar's skins and texts.
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// Caption and area colours of one tasks-pane group kind.
struct TaskGroupTargets {
    COLORREF& captionDark;
    COLORREF& captionLight;
    COLORREF& captionDarkHighlighted;
    COLORREF& captionLightHighlighted;
    COLORREF& textNormal;
    COLORREF& textHighlighted;
    COLORREF& areaDark;
    COLORREF& areaLight;
};

void ReadTaskGroup(CKTTagManager& group, LPCSTR kind, const TaskGroupTargets& targets)
{
    CString text;
    if (!group.ExcludeTag(kind, text)) return;
    CKTTagManager tags(text);
    CString caption;
    if (tags.ExcludeTag("CAPTION", caption)) {
        CKTTagManager captionTags(caption);
        captionTags.ReadColor("DarkNormal", targets.captionDark);
        captionTags.ReadColor("LightNormal", targets.captionLight);
        captionTags.ReadColor("DarkHighlighted", targets.captionDarkHighlighted);
        captionTags.ReadColor("LightHighlighted", targets.captionLightHighlighted);
        captionTags.ReadColor("TextNormal", targets.textNormal);
        captionTags.ReadColor("TextHighlighted", targets.textHighlighted);
    }
    CString area;
    if (tags.ExcludeTag("AREA", area)) {
        CKTTagManager areaTags(area);
        areaTags.ReadColor("DarkNormal", targets.areaDark);
        areaTags.ReadColor("LightNormal", targets.areaLight);
    }
}

constexpr LPCSTR kTabFaceTags[6] = {"Face", "Black", "Dark", "DarkShadow", "Light", "Highlight"};

// A tab skin for tabs at the top (entry 0) and its upside-down twin for
// tabs at the bottom (entry 1); both stay empty when the skin does not parse.
void ReadTabButton(CKTTagManager& tags, CKTControlRenderer (&renderers)[2], const CString& image)
{
    CKTControlRendererParams params;
    params.InitFromResourceName(image, CRect(), CRect());
    if (!tags.ReadControlRendererParams("BUTTON", params)) return;
    renderers[0].Create(params);
    renderers[1].Create(params, TRUE);
}

void ReadTabTexts(CKTTagManager& tags, COLORREF& active, COLORREF& inactive, COLORREF& highlighted)
{
    tags.ReadColor("TextActive", active);
    tags.ReadColor("TextInactive", inactive);
    tags.ReadColor("TextHighlighted", highlighted);
}

void FallBack(COLORREF& color, COLORREF fallback)
{
    if (color == CKTVisualManager2007::kNoColor) color = fallback;
}

}  // namespace

void CKTVisualManager2007::SetTaskDefaults()
{
    m_clrTaskPaneGradientDark = m_clrTaskPaneGradientLight = m_clrBarGradientLight;
}

BOOL CKTVisualManager2007::ReadTaskSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    tags.ReadColor("GradientDark", m_clrTaskPaneGradientDark);
    tags.ReadColor("GradientLight", m_clrTaskPaneGradientLight);
    CString group;
    if (tags.ExcludeTag("GROUP", group)) {
        CKTTagManager groupTags(group);
        ReadTaskGroup(groupTags, "NORMAL",
                      {m_clrTaskPaneGroupCaptionDark, m_clrTaskPaneGroupCaptionLight, m_clrTaskCaptionDarkHighlighted,
                       m_clrTaskCaptionLightHighlighted, m_clrTaskCaptionTextNormal, m_clrTaskCaptionTextHighlighted,
                       m_clrTaskPaneGroupAreaDark, m_clrTaskPaneGroupAreaLight});
        ReadTaskGroup(groupTags, "SPECIAL",
                      {m_clrTaskPaneGroupCaptionSpecDark, m_clrTaskPaneGroupCaptionSpecLight,
                       m_clrTaskSpecialCaptionDarkHighlighted, m_clrTaskSpecialCaptionLightHighlighted,
                       m_clrTaskSpecialCaptionTextNormal, m_clrTaskSpecialCaptionTextHighlighted,
                       m_clrTaskPaneGroupAreaSpecialDark, m_clrTaskPaneGroupAreaSpecialLight});
        if (groupTags.ReadColor("BORDER", m_clrTaskPaneGroupBorder))
            MakeStylePen(m_penTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);
    }
    tags.ReadControlRenderer("SCROLL_BUTTON", m_ctrlTaskScrollBtn, MakeStyleResourceName("TASKPANE_SCROLL_BTN"));
    return TRUE;
}

BOOL CKTVisualManager2007::ReadTabsSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    tags.ReadColor("TextColorActive", m_clrTabTextActive);
    tags.ReadColor("TextColorInactive", m_clrTabTextInactive);
    tags.ReadColor("TextColorHighlighted", m_clrTabTextHighlighted);
    CString part;
    if (tags.ExcludeTag("3D", part)) {
        CKTTagManager tab(part);
        ReadTabButton(tab, m_ctrlTab3D, MakeStyleResourceName("TAB_3D"));
        COLORREF* faces[6] = {&m_clrTab3DFace, &m_clrTab3DBlack, &m_clrTab3DDark,
                              &m_clrTab3DDarkShadow, &m_clrTab3DLight, &m_clrTab3DHighlight};
        for (int index = 0; index < 6; ++index) tab.ReadColor(kTabFaceTags[index], *faces[index]);
        ReadTabTexts(tab, m_clrTab3DTextActive, m_clrTab3DTextInactive, m_clrTab3DTextHighlighted);
    }
    if (tags.ExcludeTag("FLAT", part)) {
        CKTTagManager tab(part);
        ReadTabButton(tab, m_ctrlTabFlat, MakeStyleResourceName("TAB_FLAT"));
        COLORREF* faces[6] = {&m_clrTabFlatFace, &m_clrTabFlatBlack, &m_clrTabFlatDark,
                              &m_clrTabFlatDarkShadow, &m_clrTabFlatLight, &m_clrTabFlatHighlight};
        for (int index = 0; index < 6; ++index) tab.ReadColor(kTabFaceTags[index], *faces[index]);
        const struct {
            LPCSTR tag;
            CPen& pen;
        } kPens[] = {{"BorderInnerNormal", m_penTabFlatInner[0]},
                     {"BorderInnerActive", m_penTabFlatInner[1]},
                     {"BorderOuterNormal", m_penTabFlatOuter[0]},
                     {"BorderOuterActive", m_penTabFlatOuter[1]}};
        for (const auto& entry : kPens) {
            COLORREF color = kNoColor;
            if (tab.ReadColor(entry.tag, color)) MakeStylePen(entry.pen, color);
        }
        ReadTabTexts(tab, m_clrTabFlatTextActive, m_clrTabFlatTextInactive, m_clrTabFlatTextHighlighted);
    }
    if (tags.ExcludeTag("DOT", part)) {
        CKTTagManager dot(part);
        dot.ReadControlRenderer("ELLIPSE", m_ctrlTabDotEllipse, MakeStyleResourceName("TAB_DOT_E"));
        dot.ReadControlRenderer("RECTANGLE", m_ctrlTabDotRectangle, MakeStyleResourceName("TAB_DOT_R"));
        // Only the round dot follows the process's scale.
        if (!globalData.IsPerMonitorDpiAware() && globalData.dblScale != 1.0)
            m_ctrlTabDotEllipse.ScaleImages(globalData.dblScale);
    }
    return TRUE;
}

// Tab texts the style left out follow the menu bar's texts.
void CKTVisualManager2007::SetTabTextFallbacks()
{
    FallBack(m_clrTab3DTextInactive, m_clrMenuBarTextNormal);
    FallBack(m_clrTab3DTextActive, m_clrMenuBarTextHighlighted);
    FallBack(m_clrTab3DTextHighlighted, m_clrTab3DTextInactive);
    FallBack(m_clrTabFlatTextInactive, m_clrMenuBarTextHighlighted);
    FallBack(m_clrTabFlatTextActive, m_clrMenuBarTextHighlighted);
    FallBack(m_clrTabFlatTextHighlighted, m_clrTabFlatTextActive);
}

void CKTVisualManager2007::SetOutlookDefaults()
{
    m_clrOutlookCaptionTextNormal = m_clrOutlookPageTextNormal = m_clrOutlookPageTextHighlighted =
        m_clrOutlookPageTextPressed = m_clrCaptionBarText;
}

BOOL CKTVisualManager2007::ReadOutlookSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    CString part;
    if (tags.ExcludeTag("CAPTION", part)) CKTTagManager(part).ReadColor("TextNormal", m_clrOutlookCaptionTextNormal);
    if (tags.ExcludeTag("PAGEBUTTON", part)) {
        CKTTagManager page(part);
        page.ReadControlRenderer("BACK", m_ctrlOutlookBtnPage, MakeStyleResourceName("OUTLOOK_BTN_PAGE"));
        page.ReadColor("TextNormal", m_clrOutlookPageTextNormal);
        page.ReadColor("TextHighlighted", m_clrOutlookPageTextHighlighted);
        page.ReadColor("TextPressed", m_clrOutlookPageTextPressed);
    }
    if (tags.ExcludeTag("SPLITTER", part))
        CKTTagManager(part).ReadControlRenderer("BACK", m_ctrlOutlookSplitter, MakeStyleResourceName("OUTLOOK_SPLITTER"));
    if (tags.ExcludeTag("BAR", part))
        CKTTagManager(part).ReadControlRenderer("BACK", m_ctrlOutlookBarBack, MakeStyleResourceName("OUTLOOK_BAR_BACK"));
    return TRUE;
}
