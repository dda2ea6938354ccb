// The skinned look's TASK, TABS and OUTLOOK sections: the tasks pane's
// gradients and group captions, the 3D, flat and dot tabs (with twins
// flipped for tabs at the bottom), and the Outlook bar's skins and texts;
// then the drawing of tab windows and tab controls, tasks pane captions,
// Outlook bar buttons and caption bars with them.
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/docking/KTTabButton.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTTasksPaneDrawing.h"
#include "toolkit/panes/KTTasksPaneGroup.h"

namespace {

// Caption and area colours of one tasks-pane group kind.
struct TaskGroupTargets {
    // The members are references, so reading a group writes straight into the look's own colours.
    // Callers fill the struct by position, and since the eight members share one type, a swapped
    // pair would still compile and put colours in the wrong place.
    COLORREF& captionDark;
    COLORREF& captionLight;
    COLORREF& captionDarkHighlighted;
    COLORREF& captionLightHighlighted;
    COLORREF& textNormal;
    COLORREF& textHighlighted;
    COLORREF& areaDark;
    COLORREF& areaLight;
};

// A colour whose tag, or whose enclosing CAPTION, AREA or group tag, is missing keeps the value it
// had before the call.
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

// The order is tied to the faces arrays in ReadTabsSection, which are walked with the same index.
// A tag moved here has to move in both arrays too.
constexpr LPCSTR kTabFaceTags[6] = {"Face", "Black", "Dark", "DarkShadow", "Light", "Highlight"};

// A tab skin for tabs at the top (entry 0) and its upside-down twin for
// tabs at the bottom (entry 1); both stay empty when the skin does not parse.
void ReadTabButton(CKTTagManager& tags, CKTControlRenderer (&renderers)[2], const CString& image)
{
    CKTControlRendererParams params;
    params.InitFromResourceName(image, CRect(), CRect());
    // Leaving before either Create keeps the pair in step, which lets GetTabCloseButtonOffset test
    // entry 0 alone.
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

// Replaces just the kNoColor marker, so a colour that the style gave, or that an earlier fallback
// filled in, is kept.
void FallBack(COLORREF& color, COLORREF fallback)
{
    if (color == CKTVisualManager2007::kNoColor) color = fallback;
}

}  // namespace

void CKTVisualManager2007::SetTaskDefaults()
{
    // Both ends take the same colour, so a style that names neither gets an even fill instead of a
    // gradient.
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
        // The pen is made only when BORDER was read, so it cannot end up in a colour the style did
        // not give.
        if (groupTags.ReadColor("BORDER", m_clrTaskPaneGroupBorder))
            MakeStylePen(m_penTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);
    }
    // The scroll button is read from the section itself, not from GROUP, so a style without GROUP
    // can still supply it.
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
        // Index 0 pairs "Face" with m_clrTab3DFace, and so on up to index 5, "Highlight".
        for (int index = 0; index < 6; ++index) tab.ReadColor(kTabFaceTags[index], *faces[index]);
        ReadTabTexts(tab, m_clrTab3DTextActive, m_clrTab3DTextInactive, m_clrTab3DTextHighlighted);
    }
    if (tags.ExcludeTag("FLAT", part)) {
        CKTTagManager tab(part);
        ReadTabButton(tab, m_ctrlTabFlat, MakeStyleResourceName("TAB_FLAT"));
        COLORREF* faces[6] = {&m_clrTabFlatFace, &m_clrTabFlatBlack, &m_clrTabFlatDark,
                              &m_clrTabFlatDarkShadow, &m_clrTabFlatLight, &m_clrTabFlatHighlight};
        for (int index = 0; index < 6; ++index) tab.ReadColor(kTabFaceTags[index], *faces[index]);
        // Entry 0 of each pen pair is for normal tabs and entry 1 for the active one.
        // DrawFlatTabSkin picks its pens by the same index.
        const struct {
            LPCSTR tag;
            CPen& pen;
        } kPens[] = {{"BorderInnerNormal", m_penTabFlatInner[0]},
                     {"BorderInnerActive", m_penTabFlatInner[1]},
                     {"BorderOuterNormal", m_penTabFlatOuter[0]},
                     {"BorderOuterActive", m_penTabFlatOuter[1]}};
        for (const auto& entry : kPens) {
            // The colour is local because just the pen is kept. Without the tag no pen is made
            // here, and SkinTabLineInPen skips a pen that has no handle.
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
    // The inactive text is settled first because the highlighted one below may copy it.
    FallBack(m_clrTab3DTextInactive, m_clrMenuBarTextNormal);
    FallBack(m_clrTab3DTextActive, m_clrMenuBarTextHighlighted);
    FallBack(m_clrTab3DTextHighlighted, m_clrTab3DTextInactive);
    FallBack(m_clrTabFlatTextInactive, m_clrMenuBarTextHighlighted);
    FallBack(m_clrTabFlatTextActive, m_clrMenuBarTextHighlighted);
    // Here the highlighted text follows the active one, unlike the 3D tabs, where it follows the
    // inactive one. The active colour must therefore be filled in beforehand.
    FallBack(m_clrTabFlatTextHighlighted, m_clrTabFlatTextActive);
}

void CKTVisualManager2007::SetOutlookDefaults()
{
    // The four texts start from the caption bar's text. ReadStyle calls this just before OUTLOOK
    // is read, so tags in that section override it one by one.
    m_clrOutlookCaptionTextNormal = m_clrOutlookPageTextNormal = m_clrOutlookPageTextHighlighted =
        m_clrOutlookPageTextPressed = m_clrCaptionBarText;
}

BOOL CKTVisualManager2007::ReadOutlookSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    CString part;
    // The temporary tag manager lives until the end of the statement, which is long enough because
    // ReadColor stores its result in a member.
    if (tags.ExcludeTag("CAPTION", part)) CKTTagManager(part).ReadColor("TextNormal", m_clrOutlookCaptionTextNormal);
    if (tags.ExcludeTag("PAGEBUTTON", part)) {
        CKTTagManager page(part);
        // The skin may be missing. FillOutlookScrollButton tests it with IsValid and paints a
        // gradient instead.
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

// ---- tab windows and tab controls ----
// The tab area's gradient
// or flat skin, 3-D and flat tab skins (flipped for tabs at the bottom),
// tab texts, the close glyph's colour, the navigation buttons' hot face,
// dot markers and the owner-drawn tab control's push-button tabs. Tab
// windows of the slanted, curved, pointer and frameless styles and tabs with
// colours of their own keep the gradient look's drawing.
namespace {

// The slanted value also opens the range of four shaped styles, 4 to 7, which IsShapedSkinTabStyle
// derives from it.
constexpr int kSkinTabSlanted = 4, kSkinTabPointer = 8, kSkinTabFrameless = 10;
constexpr int kSkinTabCloseGlyph = 5;
constexpr int kSkinTabPlainSheetVariant = 5, kSkinTabLightTextVariant = 2;
constexpr int kSkinTabLightChannel = 100;  // above it in every channel, a text counts as light
constexpr UINT kSkinTabButtonSelected = 0x0001, kSkinTabButtonHot = 0x0040;

// Styles 4 to 7: slanted, compact slanted and the two curved ones.
bool IsShapedSkinTabStyle(int style) { return style >= kSkinTabSlanted && style <= kSkinTabSlanted + 3; }
// Kept apart from the shaped styles because some methods treat the two groups differently:
// GetTabTextColor turns down these two outright, but among the shaped styles just the slanted one.
bool IsCustomSkinTabStyle(int style) { return style == kSkinTabPointer || style == kSkinTabFrameless; }

int SkinTabHotTab(const CKTTabWnd& tabs) { return tabs.GetHighlightedTab(); }

// All three channels have to pass the limit. RGB(101, 101, 101) counts as light, but RGB(255, 255,
// 90) does not, because its blue is too low.
bool IsLightSkinTabText(COLORREF color)
{
    return GetRValue(color) > kSkinTabLightChannel && GetGValue(color) > kSkinTabLightChannel &&
           GetBValue(color) > kSkinTabLightChannel;
}

// A line from one point to the other in the pen, its end point left out; a
// pen the style did not make draws nothing.
void SkinTabLineInPen(CDC* dc, CPen& pen, CPoint from, CPoint to)
{
    if (pen.GetSafeHandle() == nullptr) return;
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(from);
    dc->LineTo(to);
    dc->SelectObject(old);
}

// The marker tested here is kDefaultColor, not the kNoColor that FallBack looks for. A style
// colour equal to the marker leaves the target as the caller had it.
void RecolourSkinTab(COLORREF& target, COLORREF styleColour)
{
    if (styleColour != CKTVisualManager2007::kDefaultColor) target = styleColour;
}

}  // namespace

// Gathers in one pass what the tab methods below ask about a window. A null pointer or a window of
// another class gives a null tabs member and leaves the other fields at their initial values, so
// callers test tabs or skinned before they use the window.
CKTVisualManager2007::TabWindowKind CKTVisualManager2007::ClassifyTabWindow(CWnd* tabs) const
{
    TabWindowKind kind;
    kind.tabs = dynamic_cast<CKTTabWnd*>(tabs);
    if (kind.tabs == nullptr) return kind;
    kind.style = kind.tabs->GetStyle();
    kind.flat = kind.tabs->IsFlatTab() != FALSE;
    kind.onTop = kind.tabs->IsTabsOnTop() != FALSE;
    kind.propertySheet = kind.tabs->IsPropertySheetTab() != FALSE;
    // A property sheet counts as plain when its tabs do not follow the visual manager. Several
    // methods then leave the drawing to the base look.
    kind.plainSheet = kind.propertySheet && !kind.tabs->IsVisualManagerStyle();
    kind.ownColours = kind.tabs->HasColouredTabs() != FALSE;
    // One flag for the common case: skins can be drawn, the style is neither shaped nor custom,
    // and no tab has colours of its own. Methods with other limits test the single fields instead.
    kind.skinned = CanDrawSkins() && !IsShapedSkinTabStyle(kind.style) && !IsCustomSkinTabStyle(kind.style) && !kind.ownColours;
    return kind;
}

void CKTVisualManager2007::FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect)
{
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    // Property sheets are excluded here but not in DrawTab, so their tabs can have skins while the
    // area behind them is painted by the gradient look.
    if (dc == nullptr || !kind.skinned || kind.propertySheet) {
        CKTVisualManager2003::FillTabsBackground(dc, tabs, rect);
        return;
    }
    if (kind.flat) {
        // Image 0 of the flat skin is the area behind the tabs. DrawFlatTabSkin uses images 1 and
        // 2 of the same skin for the tabs themselves.
        m_ctrlTabFlat[kind.onTop ? 0 : 1].Draw(dc, rect, 0);
    } else if (kind.onTop) {
        CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrBarGradientLight, m_clrBarGradientDark, TRUE);
    } else {
        // The two colours change places for tabs at the bottom, so the gradient is mirrored along
        // with the tabs.
        CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrBarGradientDark, m_clrBarGradientLight, TRUE);
    }
}

void CKTVisualManager2007::DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs)
{
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    if (dc == nullptr || !kind.skinned) {
        CKTVisualManager2003::DrawTab(dc, rect, tab, active, tabs);
        return;
    }
    if (kind.flat) {
        // The skin has to be drawn before the content, both to lie under it and because the call
        // adjusts rect, which DrawTabContent then receives.
        const COLORREF text = DrawFlatTabSkin(dc, rect, tab, active, kind);
        // The text colour is set in the device context as well as passed on, and the old one is
        // put back once the content is drawn.
        const COLORREF old = dc->SetTextColor(text);
        DrawTabContent(dc, rect, tab, active, tabs, text);
        dc->SetTextColor(old);
        return;
    }
    // The skin is painted while the arguments are evaluated, and so before DrawTabContent runs.
    // Unlike the flat version, Draw3DTabSkin leaves rect unchanged, so the order in which the
    // arguments are evaluated does not matter.
    DrawTabContent(dc, rect, tab, active, tabs, Draw3DTabSkin(dc, rect, tab, active, kind));
}

// Draws one flat tab clipped to a shape with a slanted right side, adjusts rect for the content
// that follows, and returns the text colour. The edges are copied first because rect itself
// changes on the way.
COLORREF CKTVisualManager2007::DrawFlatTabSkin(CDC* dc, CRect& rect, int tab, BOOL active, const TabWindowKind& kind)
{
    const bool hot = tab == SkinTabHotTab(*kind.tabs);
    const LONG left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const LONG h = bottom - top;
    POINT outline[4];
    // The slant is as wide as the tab is high. A tab from (0, 0) to (100, 20) has h = 20 and the
    // outline (0, 21), (0, 0), (81, 0), (101, 21). The extra pixels allow for a region leaving out
    // its right and bottom edges.
    if (kind.onTop) {
        outline[0] = {left, bottom + 1};
        outline[1] = {left, top};
        outline[2] = {right - h + 1, top};
        outline[3] = {right + 1, bottom + 1};
    } else {
        // The caller's rectangle moves down by one pixel, and the content follows it. The outline
        // still uses the edges saved before the move: for the same tab it is (0, 22), (0, 0),
        // (101, 0), (80, 22).
        rect.bottom += 1;
        rect.top += 1;
        outline[0] = {left, bottom + 2};
        outline[1] = {left, top};
        outline[2] = {right + 1, top};
        outline[3] = {right - h, bottom + 2};
    }
    // The saved state covers the clip region set below, so RestoreDC lifts the tab's shape before
    // the content is drawn.
    const int saved = dc->SaveDC();
    CRgn shape;
    shape.CreatePolygonRgn(outline, 4, WINDING);
    // RGN_AND intersects the shape with the clipping already in force, so a tab that is partly
    // clipped away does not spill outside that area.
    dc->SelectClipRgn(&shape, RGN_AND);
    // An active tab and a hot one share image 2. They differ by their pens and their text colour.
    m_ctrlTabFlat[kind.onTop ? 0 : 1].Draw(dc, rect, active || hot ? 2 : 1);
    const int pen = active ? 1 : 0;
    if (kind.onTop) {
        // The outer line runs down the slant, from (80, 0) towards (100, 20) in the example above,
        // and the inner line lies beside it inside the tab.
        SkinTabLineInPen(dc, m_penTabFlatOuter[pen], CPoint(right - h, top), CPoint(right, bottom));
        SkinTabLineInPen(dc, m_penTabFlatInner[pen], CPoint(right - h, top + 1), CPoint(right - 1, bottom));
    } else {
        SkinTabLineInPen(dc, m_penTabFlatOuter[pen], CPoint(right + 1, top), CPoint(right - h, bottom + 1));
        SkinTabLineInPen(dc, m_penTabFlatInner[pen], CPoint(right - 1, top + 1), CPoint(right - h, bottom));
    }
    dc->RestoreDC(saved);
    // Content is kept off the slant by giving up half the tab's height on the right: with h = 20
    // the right edge goes from 100 to 90. Tabs at the bottom keep their full width.
    if (kind.onTop) rect.right -= h / 2;

    // A colour set on the tab itself comes first, then the style's colour for the tab's state,
    // with active before hot, and last the bar text.
    COLORREF text = kind.tabs->GetTabTextColor(tab);
    if (text == kNoColor) {
        text = active ? m_clrTabFlatTextActive : hot ? m_clrTabFlatTextHighlighted : m_clrTabFlatTextInactive;
        if (text == kNoColor) text = globalData.clrBarText;
    }
    return text;
}

COLORREF CKTVisualManager2007::Draw3DTabSkin(CDC* dc, CRect& rect, int tab, BOOL active, const TabWindowKind& kind)
{
    const bool hot = tab == SkinTabHotTab(*kind.tabs);
    // Normal is 0, hot 1, active 3, and active and hot together 4. Image 2 is not used here.
    // FillTabInterior counts the same way for style types from 20 up.
    const UINT image = active ? (hot ? 4 : 3) : (hot ? 1 : 0);
    m_ctrlTab3D[kind.onTop ? 0 : 1].Draw(dc, rect, image);
    COLORREF text = kind.tabs->GetTabTextColor(tab);
    if (text == kNoColor) {
        text = active ? m_clrTab3DTextActive : hot ? m_clrTab3DTextHighlighted : m_clrTab3DTextInactive;
    }
    // For a property sheet this replaces the text chosen above, even one set on the tab itself. A
    // plain sheet takes the button text, any other the text colour of the dialog that is the tab
    // window's parent.
    if (kind.propertySheet) {
        text = kind.plainSheet ? globalData.clrBtnText : GetDialogTextColor(kind.tabs->GetParent());
    }
    return text;
}

void CKTVisualManager2007::FillTabInterior(CDC* dc, CRect rect, CBrush* brush, int tab, BOOL active, CWnd* tabs)
{
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    if (dc == nullptr || !kind.skinned || kind.flat || kind.plainSheet) {
        CKTVisualManager2003::FillTabInterior(dc, rect, brush, tab, active, tabs);
        return;
    }
    const bool hot = tab == SkinTabHotTab(*kind.tabs);
    int image = 0;
    // From type 20 on, the images are numbered as in Draw3DTabSkin: 0, 1, 3 and 4. Below that, an
    // active tab uses 2, or 3 when hot, and a hot inactive one stays at image 0.
    if (m_nStyleType >= 20) {
        image = (active ? 3 : 0) + (hot ? 1 : 0);
    } else if (active) {
        image = hot ? 3 : 2;
    } else if (!hot) {
        return;  // the older styles leave an inactive tab's interior as it is
    }
    m_ctrlTab3D[kind.onTop ? 0 : 1].Draw(dc, rect, static_cast<UINT>(image));
}

void CKTVisualManager2007::DrawTabCloseButton(CDC* dc, CRect rect, CWnd* tabs, int glyph, BOOL highlighted,
                                              BOOL pressed)
{
    if (dc == nullptr || !CanDrawSkins()) {
        CKTVisualManagerXP::DrawTabCloseButton(dc, rect, tabs, glyph, highlighted, pressed);
        return;
    }
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    // This is the glyph variant for a highlighted button, and for a normal one unless the tab's
    // text proves light further down.
    const int variant = kind.plainSheet ? kSkinTabPlainSheetVariant : CMenuGlyphs::kBlack;
    // A highlighted button has its own fill and frame, so the tab's text colour plays no part and
    // the method ends here.
    if (highlighted) {
        FillWithBrushColor(dc, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, nullptr);
        CMenuGlyphs::DrawCentered(dc, glyph, rect, variant);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        return;
    }
    // The pointer and frameless styles do not use the skin's tab texts. Their glyph variant is
    // picked from the bar face, and the fixed close glyph replaces the one passed in.
    if (IsCustomSkinTabStyle(kind.style)) {
        CMenuGlyphs::DrawCentered(dc, kSkinTabCloseGlyph, rect, CMenuGlyphs::VariantForBackground(globalData.clrBarFace, TRUE));
        return;
    }
    // No tab index is passed in, so m_nTabContentOption has to hold the index of the tab being
    // drawn before this method is called.
    const int tab = m_nTabContentOption;
    const BOOL activeTab = kind.tabs != nullptr && tab == kind.tabs->GetActiveTab();
    COLORREF text = kind.flat ? (activeTab ? m_clrTabFlatTextActive : m_clrTabFlatTextInactive)
                              : GetTabTextColor(tabs, tab, activeTab);
    // GetTabTextColor answers kNoColor when it has no colour to offer, and a flat text colour can
    // hold that marker too. Bar text then decides whether the glyph is light or dark.
    if (text == kNoColor) text = globalData.clrBarText;
    CMenuGlyphs::DrawCentered(dc, glyph, rect, IsLightSkinTabText(text) ? kSkinTabLightTextVariant : variant);
}

void CKTVisualManager2007::FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted)
{
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    // Pressed alone is not enough: without the highlight the gradient look draws the button. The
    // fields are tested singly because, unlike the skinned flag, this lets the pointer and
    // frameless styles through.
    if (dc == nullptr || kind.tabs == nullptr || !highlighted || !CanDrawSkins() || kind.flat ||
        IsShapedSkinTabStyle(kind.style) || kind.ownColours || kind.plainSheet) {
        CKTVisualManager2003::FillTabButton(dc, tabs, rect, pressed, highlighted);
        return;
    }
    // The tab area behind the button first, so that a see-through skin
    // shows the tabs' gradient.
    CKTTabButton* button = nullptr;
    // The button is found by its highlight, as the call passes just a rectangle. The loop runs to
    // the end, so the last highlighted button wins if there are several. With none found, the skin
    // is drawn without the background behind it.
    for (CKTTabButton* candidate : kind.tabs->Buttons()) {
        if (candidate->GetSafeHwnd() != nullptr && candidate->IsHighlighted()) button = candidate;
    }
    if (button != nullptr) {
        // The band is the whole strip of tabs, not just the part under the button, so the gradient
        // runs at the same height as in the rest of the strip. With a client area 300 wide and a
        // tab area ending at 24, tabs on top give (0, 0) to (300, 24).
        CRect band;
        kind.tabs->GetClientRect(&band);
        const CRect area = kind.tabs->GetTabAreaRect();
        if (kind.onTop) band.bottom = area.bottom;
        else band.top = area.top;
        // The band moves into the button's own coordinates. For a button at (280, 4) the example
        // band becomes (-280, -4) to (20, 20).
        kind.tabs->MapWindowPoints(button, &band);
        const int saved = dc->SaveDC();
        // The band is far larger than the button's rectangle, so the fill is clipped to it.
        // RestoreDC then removes the clip again.
        dc->IntersectClipRect(&rect);
        FillTabsBackground(dc, tabs, band);
        dc->RestoreDC(saved);
    }
    m_ctrlToolBarBtn.Draw(dc, rect, pressed ? 2 : 1);
}

void CKTVisualManager2007::DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd* tabs)
{
    if (!CanDrawSkins()) CKTVisualManager2003::DrawTabButtonBorder(dc, rect, buttonPushed, state, tabs);
    if (dc != nullptr && (buttonPushed || (state & (kSkinTabButtonSelected | kSkinTabButtonHot)) != 0)) {
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
    }
}

void CKTVisualManager2007::DrawTabsScrollArrow(CDC* dc, CWnd* tabs, int shape, CRect rect, int tab, BOOL hot,
                                               BOOL selected)
{
    // Shape 0 draws the style's ellipse marker and shape 1 its rectangle. Any other value draws
    // nothing once the skins are in use.
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    const CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    // A tab with its own background colour goes to the gradient look, whose drawing is not tied to
    // the style's images. A window that does not answer the queries counts as having none.
    const bool ownBack = q != nullptr && q->GetTabBkColor(tab) != kNoColor;
    if (dc == nullptr || !CanDrawSkins() || ownBack || kind.plainSheet) {
        CKTVisualManager2003::DrawTabsScrollArrow(dc, tabs, shape, rect, tab, hot, selected);
        return;
    }
    // Selected wins over hot, and the numbers do not follow that order: selected is 1, hot 2,
    // normal 0.
    const UINT image = selected ? 1 : hot ? 2 : 0;
    if (shape == 0) {
        // The ellipse is drawn at its own size in the middle of rect, whereas the rectangle skin
        // below is drawn over the whole of rect.
        m_ctrlTabDotEllipse.FillInterior(dc, rect, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre, image);
    } else if (shape == 1) {
        m_ctrlTabDotRectangle.Draw(dc, rect, image);
    }
}

void CKTVisualManager2007::GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                                        COLORREF& highlight, COLORREF& darkShadow, COLORREF& light,
                                        CBrush*& faceBrush, CBrush*& darkShadowBrush)
{
    // The gradient look runs first because it fills all the outputs. Below, six colours may be
    // replaced where the style has its own; the two brushes stay as this call set them.
    CKTVisualManager2003::GetTabColors(tabs, barColors, face, dark, text, highlight, darkShadow, light, faceBrush,
                                       darkShadowBrush);
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    if (!CanDrawSkins() || kind.plainSheet) return;
    if (kind.flat) {
        RecolourSkinTab(face, m_clrTabFlatFace);
        // The text output takes the style's "Black" colour. The texts for active and inactive tabs
        // come from GetTabTextColor instead.
        RecolourSkinTab(text, m_clrTabFlatBlack);
        RecolourSkinTab(dark, m_clrTabFlatDark);
        RecolourSkinTab(darkShadow, m_clrTabFlatDarkShadow);
        RecolourSkinTab(light, m_clrTabFlatLight);
        RecolourSkinTab(highlight, m_clrTabFlatHighlight);
    } else {
        RecolourSkinTab(face, m_clrTab3DFace);
        RecolourSkinTab(text, m_clrTab3DBlack);
        RecolourSkinTab(dark, m_clrTab3DDark);
        RecolourSkinTab(darkShadow, m_clrTab3DDarkShadow);
        RecolourSkinTab(light, m_clrTab3DLight);
        RecolourSkinTab(highlight, m_clrTab3DHighlight);
    }
}

// Returns kNoColor when the style has nothing to say and the caller has to choose. The tab's own
// colour comes before the style's.
COLORREF CKTVisualManager2007::GetTabTextColor(CWnd* tabs, int tab, BOOL active)
{
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    if (!CanDrawSkins() || kind.tabs == nullptr || kind.plainSheet || IsCustomSkinTabStyle(kind.style)) return kNoColor;
    const COLORREF own = kind.tabs->GetTabTextColor(tab);
    if (own != kNoColor) return own;
    // The general tab texts are withheld from slanted tabs and from a tab with its own background,
    // since the style chose those colours for its own skins.
    if (kind.style != kSkinTabSlanted && kind.tabs->GetTabBkColor(tab) == kNoColor) {
        return active ? m_clrTabTextActive : m_clrTabTextInactive;
    }
    return kNoColor;
}

// Gives how far a close button has to stay clear of a tab's skinned edge. It is 0 when the skin is
// missing or the window's tabs are not drawn with it.
int CKTVisualManager2007::GetTabCloseButtonOffset(CWnd* tabs)
{
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    if (!CanDrawSkins() || kind.tabs == nullptr || IsShapedSkinTabStyle(kind.style) || kind.ownColours) return 0;
    // Half the height matches the part of the slant that DrawFlatTabSkin cuts from the content,
    // less 2 pixels: tabs 24 high give 10. Entry 0 stands for both sides, because the two are
    // created together.
    if (kind.flat) return m_ctrlTabFlat[0].IsValid() ? kind.tabs->GetTabsHeight() / 2 - 2 : 0;
    // Half of the skin's right border, rounded down: a border of 9 gives 4.
    return m_ctrlTab3D[0].IsValid() ? m_ctrlTab3D[0].GetParams().m_rectSides.right / 2 : 0;
}

BOOL CKTVisualManager2007::FillTabAreaFlat(CDC* dc, CWnd* tabs, CRect rect)
{
    const TabWindowKind kind = ClassifyTabWindow(tabs);
    if (dc == nullptr || kind.tabs == nullptr || kind.propertySheet || IsShapedSkinTabStyle(kind.style) ||
        kind.ownColours || !CanDrawSkins()) {
        return CKTVisualManager2003::FillTabAreaFlat(dc, tabs, rect);
    }
    // FALSE tells the caller that nothing was painted, so 3D tab areas still need their
    // background.
    if (!kind.flat) return FALSE;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
    if (kind.onTop && m_clrTabFlatBlack != kDefaultColor) {
        // The line is one pixel high and lies just under the tabs: with rect.top at 0 and tabs 22
        // high, it fills row 23.
        const int y = rect.top + kind.tabs->GetTabsHeight() + 1;
        dc->FillSolidRect(CRect(rect.left, y, rect.right, y + 1), m_clrTabFlatBlack);
    }
    return TRUE;
}

COLORREF CKTVisualManager2007::GetTabCtrlBorderColor(CWnd* tabCtrl)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetTabCtrlBorderColor(tabCtrl);
    return m_clrRibbonEditBorder;
}

COLORREF CKTVisualManager2007::GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetTabCtrlTextColor(tabCtrl, selected, buttonStyle);
    // The text has to stand out from each style's tab background, so it is chosen by colour style.
    // Styles other than blue and aqua share the default.
    switch (GetColorStyle()) {
    case ColorStyleBlue: return globalData.clrBarLight;
    case ColorStyleAqua: return m_clrComboBtnGradientStartNormal;
    default: return globalData.clrBarHilite;
    }
}

void CKTVisualManager2007::DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed,
                                          BOOL separator)
{
    if (dc == nullptr || !CanDrawSkins()) {
        CKTVisualManager2003::DrawTabCtrlTab(dc, tabCtrl, rect, selected, hot, pressed, separator);
        return;
    }
    if (separator) {
        // A separator takes the last two columns and stays one pixel short at the top and bottom.
        // For a right edge of 100, the strip spans 98 to 100.
        const CRect line(rect.right - 2, rect.top + 1, rect.right, rect.bottom - 1);
        DrawSeparatorPens(dc, line, m_penSeparatorDark, m_penBarHilite, FALSE);
        return;
    }
    // The states rank selected, pressed, hot, normal, giving images 3, 2, 1 and 0. A selected tab
    // under the pointer therefore keeps its selected image.
    m_ctrlRibbonBtnPush.Draw(dc, rect, selected ? 3 : pressed ? 2 : hot ? 1 : 0);
}

// ---- tasks pane, Outlook bar and caption bar ----

namespace {

// This gap is used twice beside an icon, once before it and once after it, and also as the text's
// left margin when there is no icon.
constexpr int kSkinTaskIconOffset = 5;
constexpr int kSkinTaskGlyphExpanded = 7, kSkinTaskGlyphCollapsed = 0;

COLORREF SkinTaskScale(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }

// The skinned captions' offsets: the pane's own as given, else the look's; only
// the look's horizontal one follows the window's DPI.
void SkinTaskOffsets(kttasks::CaptionLayout& layout, const CKTVisualManager& look)
{
    // Here -1 means that the pane gives no offset. An own offset of 0 is a real value and is kept.
    const int ownHorz = layout.queries != nullptr ? layout.queries->GetGroupCaptionHorzOffset() : -1;
    const int ownVert = layout.queries != nullptr ? layout.queries->GetGroupCaptionVertOffset() : -1;
    layout.metrics.horzOffset =
        ownHorz != -1 ? ownHorz
                      : globalUtils.ScaleIntForWindow(look.m_nTasksPaneGroupCaptionHorzOffset, kttasks::WindowOf(layout.pane));
    layout.metrics.vertOffset = ownVert != -1 ? ownVert : look.m_nTasksPaneGroupCaptionVertOffset;
    // The text's left edge is worked out anew, because the layout was built before these offsets
    // were set. A caption starting at 10 with an offset of 3 puts the text at 18.
    layout.text.left = layout.caption.left + kSkinTaskIconOffset + layout.metrics.horzOffset;
}

// The collapse glyph sits in the caption's bottom-right corner, half the
// caption's height in from both edges; nothing where it would not fit.
void DrawSkinTaskCollapseGlyph(CDC* dc, const CRect& caption, int glyph, BOOL highlighted)
{
    const CSize size = CMenuGlyphs::GlyphSize();
    // Worked example with a 9 by 9 glyph in a caption 200 wide and 24 high: the inset is 12, x is
    // 200 - 5 - 12 = 183, and y is 24 - 5 - 12 = 7. That centres the glyph vertically.
    const int inset = (caption.Height() + 1) / 2;
    const int x = std::max<int>(caption.right - (size.cx + 1) / 2 - inset, caption.left);
    const int y = std::max<int>(caption.bottom - (size.cy + 1) / 2 - inset, caption.top);
    // The std::max calls above keep the box from starting outside the caption. In a caption
    // smaller than the glyph it would then run past the far edge, which is tested here.
    if (x + size.cx > caption.right || y + size.cy > caption.bottom) return;
    const CRect box(CPoint(x, y), size);
    if (highlighted) {
        CRect frame = box;
        frame.InflateRect(1, 1);
        dc->Draw3dRect(frame, globalData.clrWindow, globalData.clrBarShadow);
    }
    CMenuGlyphs::DrawCentered(dc, glyph, box, CMenuGlyphs::kBlack);
}

}  // namespace

void CKTVisualManager2007::DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                                              BOOL collapsible)
{
    if (dc == nullptr || group == nullptr || !CanDrawSkins()) {
        CKTVisualManager2003::DrawTasksPaneGroup(dc, group, highlighted, selected, collapsible);
        return;
    }
    // The shared layout comes first, then the skin's offsets are put on top. Later steps move just
    // layout.text.left: past the expand box of a tool box, or past an icon.
    kttasks::CaptionLayout layout = kttasks::CaptionLayoutOf(*group, *this);
    SkinTaskOffsets(layout, *this);
    const CRect caption = layout.caption;
    CKTDrawManager draw(*dc);
    COLORREF text = globalData.clrBarText;
    if (layout.toolBox) {
        CRect inner = caption;
        inner.DeflateRect(1, 1, 1, 2);
        // The checked gradient shows selection only while the pane has the focus. A selected
        // caption without it looks like any other.
        const bool focusedSelected = selected && layout.queries != nullptr && layout.queries->HasFocus();
        if (focusedSelected) {
            draw.PaintLinearGradient(inner, m_clrHighlightCheckedGradientDark, m_clrHighlightCheckedGradientLight, TRUE);
        } else {
            const COLORREF light = SkinTaskScale(m_clrToolbarGradientDark, 120);
            draw.PaintLinearGradient(inner, SkinTaskScale(m_clrToolbarGradientDark, 105), light, TRUE);
            dc->FillSolidRect(CRect(caption.left + 1, inner.bottom - 1, caption.right - 1, inner.bottom), light);
        }
        dc->Draw3dRect(caption, m_clrTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);
        // The expand box is drawn here, and the call returns the position where the text may start
        // after it.
        if (collapsible) layout.text.left = kttasks::DrawToolBoxExpandBox(*this, dc, *group, false);
        // Clearing the flag stops the steps below from adding the corner collapse glyph to a tool
        // box caption, which already has its expand box.
        collapsible = FALSE;
    } else {
        const bool special = group->m_bIsSpecial != FALSE;
        COLORREF dark = special ? m_clrTaskPaneGroupCaptionSpecDark : m_clrTaskPaneGroupCaptionDark;
        COLORREF light = special ? m_clrTaskPaneGroupCaptionSpecLight : m_clrTaskPaneGroupCaptionLight;
        if (highlighted) {
            dark = special ? m_clrTaskSpecialCaptionDarkHighlighted : m_clrTaskCaptionDarkHighlighted;
            light = special ? m_clrTaskSpecialCaptionLightHighlighted : m_clrTaskCaptionLightHighlighted;
        }
        // From type 20 on, the caption is dark at both ends and light in the middle, split at 50
        // percent. Older types use one gradient between the two colours.
        if (m_nStyleType >= 20) draw.PaintTwoPartGradient(caption, dark, light, light, dark, FALSE, 50);
        else draw.PaintLinearGradient(caption, light, dark, TRUE);
        CRect frame = caption;
        // The frame reaches one row below the caption, so its lower line does not cover the
        // gradient. With caption.bottom at 30, that line falls on row 30.
        frame.bottom += 1;
        dc->Draw3dRect(frame, m_clrTaskPaneGroupBorder, m_clrTaskPaneGroupBorder);
        // The highlighted gradient needs just the highlight, but the highlighted text also needs a
        // group that can collapse. In both cases a colour set on the group comes before the
        // style's.
        if (highlighted && collapsible) {
            text = group->m_clrTextHot != kNoColor ? group->m_clrTextHot
                   : special                      ? m_clrTaskSpecialCaptionTextHighlighted
                                                  : m_clrTaskCaptionTextHighlighted;
        } else {
            text = group->m_clrText != kNoColor ? group->m_clrText
                   : special                    ? m_clrTaskSpecialCaptionTextNormal
                                                : m_clrTaskCaptionTextNormal;
        }
    }
    // An icon is drawn if it leaves a square as high as the caption free on the right, where the
    // glyph goes. In a caption 200 wide and 24 high it may be up to 175 wide.
    if (group->m_hIcon != nullptr && group->m_sizeIcon.cx < caption.Width() - caption.Height()) {
        DrawTasksPaneGroupIcon(dc, group, kSkinTaskIconOffset, highlighted, selected, collapsible);
        // This replaces the earlier text position, offset included. A 16 pixel icon puts the text
        // 5 + 16 + 5 = 26 pixels from the caption's left edge.
        layout.text.left = caption.left + kSkinTaskIconOffset + group->m_sizeIcon.cx + kSkinTaskIconOffset;
    }
    kttasks::DrawCaptionText(dc, *group, layout, collapsible, text);
    // A group without a name shows no glyph even when it can collapse.
    if (collapsible && !group->m_strName.IsEmpty()) {
        DrawSkinTaskCollapseGlyph(dc, caption, group->m_bIsCollapsed ? kSkinTaskGlyphCollapsed : kSkinTaskGlyphExpanded,
                                  highlighted);
    }
}

void CKTVisualManager2007::DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                                             BOOL selected)
{
    // Just separators are drawn here; ordinary tasks go to the gradient look.
    if (dc == nullptr || task == nullptr || !task->m_bIsSeparator || !CanDrawSkins()) {
        CKTVisualManager2003::DrawTasksPaneTask(dc, task, icons, hot, selected);
        return;
    }
    // A single row in the middle of the separator: top 10 and bottom 20 give row 15. Its colour is
    // strongest in the middle and fades into the group's area at both ends.
    const int middle = (task->m_rect.top + task->m_rect.bottom) / 2;
    const CRect line(task->m_rect.left, middle, task->m_rect.right, middle + 1);
    CKTDrawManager(*dc).PaintTwoPartGradient(line, m_clrTaskPaneGroupAreaLight, m_clrTaskPaneGroupBorder,
                                             m_clrTaskPaneGroupBorder, m_clrTaskPaneGroupAreaLight, FALSE, 50);
}

void CKTVisualManager2007::DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot)
{
    if (dc == nullptr || !CanDrawSkins()) {
        CKTVisualManager2003::DrawTasksPaneScrollButton(dc, rect, extension, glyph, hot);
        return;
    }
    CRect skin = rect;
    // The skin starts one pixel higher so that it covers the line above the button. The glyph is
    // still centred in the unchanged rectangle.
    skin.top -= 1;
    m_ctrlTaskScrollBtn.Draw(dc, skin, hot ? 1 : 0);
    CMenuGlyphs::DrawCentered(dc, glyph, rect, CMenuGlyphs::kBlack);
}

COLORREF CKTVisualManager2007::FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::FillOutlookScrollButton(dc, rect, hot, pressed);
    // A null device context skips the painting, but the caller still gets the text colour for the
    // button's state.
    if (dc != nullptr) {
        if (m_ctrlOutlookBtnPage.IsValid()) {
            // Pressed and hot together have an image of their own, 3. Pressed alone is 2, hot
            // alone 1 and normal 0, and the gradients below tell the same four states apart.
            m_ctrlOutlookBtnPage.Draw(dc, rect, pressed && hot ? 3 : pressed ? 2 : hot ? 1 : 0);
        } else {
            CKTDrawManager draw(*dc);
            if (pressed && hot) draw.PaintLinearGradient(rect, m_clrHighlightDnGradientDark, m_clrHighlightDnGradientLight, TRUE);
            else if (pressed) draw.PaintLinearGradient(rect, m_clrHighlightCheckedGradientLight, m_clrHighlightCheckedGradientDark, TRUE);
            else if (hot) draw.PaintLinearGradient(rect, m_clrHighlightGradientDark, m_clrHighlightGradientLight, TRUE);
            else draw.PaintLinearGradient(rect, m_clrBarGradientDark, m_clrBarGradientLight, TRUE);
        }
    }
    // Pressed ranks above hot, so the pressed text holds whether or not the pointer is over the
    // button.
    return pressed ? m_clrOutlookPageTextPressed : hot ? m_clrOutlookPageTextHighlighted : m_clrOutlookPageTextNormal;
}

void CKTVisualManager2007::DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed)
{
    if (dc == nullptr || !CanDrawSkins()) {
        CKTVisualManager2003::DrawOutlookScrollButtonBorder(dc, rect, hot, pressed);
        return;
    }
    dc->Draw3dRect(rect, globalData.clrBtnHilite, m_clrToolbarBottomLine);
}

// The Outlook bar's splitter: its skin, or the caption-bar gradient with the
// tear-off grip and two lines in the bottom-line pen.
void CKTVisualManager2007::FillOutlookPageButton(CDC* dc, CRect rect)
{
    if (dc == nullptr || !CanDrawSkins()) {
        CKTVisualManager2003::FillOutlookPageButton(dc, rect);
        return;
    }
    if (m_ctrlOutlookSplitter.IsValid()) {
        m_ctrlOutlookSplitter.Draw(dc, rect, 0);
        return;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrCaptionBarGradientDark, m_clrCaptionBarGradientLight, TRUE);
    CRect grip = rect;
    // The grip is centred in a copy moved down by one pixel, to balance it against the line along
    // the top edge.
    grip.OffsetRect(0, 1);
    constexpr int kGripCentred = 1;
    m_ToolBarTearImages.DrawInRect(dc->GetSafeHdc(), grip, 0, kGripCentred, kGripCentred);
    // Without the pen, the gradient and the grip stand without their two lines.
    if (m_penToolbarBottomLine.GetSafeHandle() == nullptr) return;
    CPen* old = dc->SelectObject(&m_penToolbarBottomLine);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    // The lower line lies on rect.bottom - 1, the last row inside the rectangle, since the bottom
    // edge itself is outside it.
    dc->MoveTo(rect.left, rect.bottom - 1);
    dc->LineTo(rect.right, rect.bottom - 1);
    dc->SelectObject(old);
}

COLORREF CKTVisualManager2007::FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text)
{
    // The gradient look does the painting whether or not skins are in use. Its text colour is then
    // replaced in both the out parameter and the result, so the two agree.
    const COLORREF result = CKTVisualManager2003::FillOutlookPageButtonInterior(dc, rect, text);
    if (!CanDrawSkins()) return result;
    text = m_clrOutlookCaptionTextNormal;
    return text;
}

COLORREF CKTVisualManager2007::DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed,
                                                        BOOL onCaption)
{
    const COLORREF text = CKTVisualManager2003::DrawOutlookCaptionButton(dc, rect, highlighted, pressed, onCaption);
    // The highlighted and pressed states keep the gradient look's text, because it belongs to the
    // background which that look has just painted.
    if (!CanDrawSkins() || highlighted || pressed) return text;
    return onCaption ? m_clrOutlookCaptionTextNormal : m_clrMenuBarTextNormal;
}

COLORREF CKTVisualManager2007::GetCaptionBarTextColor(BOOL messageBar)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetCaptionBarTextColor(messageBar);
    return messageBar ? m_clrCaptionBarTextMessage : m_clrCaptionBarText;
}

void CKTVisualManager2007::FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect)
{
    if (dc == nullptr || !CanDrawSkins()) {
        CKTVisualManager2003::FillCaptionBar(dc, ownColor, rect);
        return;
    }
    CKTDrawManager draw(*dc);
    if (ownColor != kNoColor) {
        // A bar with its own colour derives the rest from it: the gradient runs to 150 percent of
        // that colour and the frame takes 80 percent.
        draw.PaintLinearGradient(rect, ownColor, CKTDrawManager::ScaleColorPercent(ownColor, 150), TRUE);
        const COLORREF frame = CKTDrawManager::ScaleColorPercent(ownColor, 80);
        dc->Draw3dRect(rect, frame, frame);
    } else {
        // Without an own colour, the gradient goes from the bar face to white inside a dark bar
        // frame.
        draw.PaintLinearGradient(rect, globalData.clrBarFace, RGB(255, 255, 255), TRUE);
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
    }
}

COLORREF CKTVisualManager2007::FillCaptionBarButton(CDC* dc, CRect rect, BOOL flatMode, BOOL disabled, BOOL pressed,
                                                    BOOL highlighted, BOOL messageBar, BOOL messageButton)
{
    const COLORREF text = CKTVisualManager2003::FillCaptionBarButton(dc, rect, flatMode, disabled, pressed, highlighted,
                                                                     messageBar, messageButton);
    // The gradient look has painted the button by now. Just the text of a message bar's button
    // that is not highlighted is replaced, with the menu text for a message button and the menu
    // bar text for any other.
    if (!CanDrawSkins() || !messageBar || highlighted) return text;
    return messageButton ? m_clrMenuTextNormal : m_clrMenuBarTextNormal;
}
