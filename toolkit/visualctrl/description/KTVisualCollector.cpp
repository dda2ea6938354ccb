/*
 * Reads a live container and its objects into description records. Collect brings the container to
 * scale 1 and calls CollectContainer, which sends each object through CollectElement; that picks a
 * branch by the object's run-time kind. A branch makes its record with new, has a base step fill
 * the common part, adds its own values and returns the pointer, which the caller puts in the
 * parent's array. The flag bits given at construction decide whether words, nodes, images, tiles
 * and the DPI are added. Rectangles are read during the walk, so the scale must be set before it
 * starts.
 */
#include "toolkit/visualctrl/description/KTVisualCollector.h"

#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"
#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/diagrams/KTTagCloudElement.h"
#include "toolkit/diagrams/KTTreeMap.h"
#include "toolkit/diagrams/KTTreeMapGroup.h"
#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/gauges/KTGaugeImpl.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfoChart.h"
#include "toolkit/visual/description/KTVisualInfoClouds.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visualctrl/KTEditVisualObject.h"
#include "toolkit/visualctrl/KTGridVisualObject.h"
#include "toolkit/visualctrl/KTWndHostVisualObject.h"

namespace {

// The casts drop the fraction toward zero: 10.9 gives 10 and -10.9 gives -10. Each edge is cut on
// its own, so the size can change as well: edges at 0.6 and 10.5 are 9.9 apart but become 0 and
// 10.
CRect Truncated(const CKTRect& rect)
{
    return CRect(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                 static_cast<int>(rect.bottom));
}

// The record's light ratio of an image's effect value: the inverse of the
// constructor's choice of effect (up to 1 lightens, up to 2 darkens, above
// sets the lightness), the neutral value giving the neutral ratio.
double LightRatioOf(double effect)
{
    // The neutral value is matched exactly and first, so it does not reach the arithmetic below.
    // Of the effects above it, 1.5 gives a ratio of 0.5, while 3 goes through unchanged.
    if (effect == CKTImage::kNeutralEffect) return 1.0;
    if (effect < CKTImage::kNeutralEffect) return effect + 1.0;
    if (effect <= 2.0) return effect - 1.0;
    return effect;
}

// The scroll bars' hiding: 2 when both follow the desktop's setting, 1 when
// both hide themselves, else 0.
int AutoHideOf(CKTVisualContainer& container)
{
    CKTVisualScrollBar& vert = container.GetVertScrollBar();
    CKTVisualScrollBar& horz = container.GetHorzScrollBar();
    // Following is tested before hiding, so two bars that follow the desktop give 2 whatever
    // IsAutoHide returns for them. If one bar hides itself and the other does not, the result is
    // 0.
    if (vert.IsFollowingGlobalSetting() && horz.IsFollowingGlobalSetting()) return 2;
    return vert.IsAutoHide() && horz.IsAutoHide() ? 1 : 0;
}

// The run-time class name of an object, empty when it is of the standard class.
CString ClassNameUnless(const CObject& object, const CRuntimeClass* standard)
{
    // Classes are compared by the address of their CRuntimeClass. A subclass counts as different
    // when it declares run-time information of its own; one without it reports its parent's class
    // and is stored as that.
    const CRuntimeClass* actual = object.GetRuntimeClass();
    return actual == standard ? CString() : CString(actual->m_lpszClassName);
}

}  // namespace

// The order matters: the ratio is saved, redrawing goes off, the scale becomes 1, the records are
// filled and the ratio is put back. The guard is a local, so its destructor runs at the end of the
// function, after the container has its old ratio again.
void CKTVisualCollector::Collect(CKTVisualContainer& container)
{
    const CKTSize saved = container.GetScaleRatio();
    CSetRedrawGuard guard;
    CWnd* owner = container.GetParentWnd();
    const HWND window = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    // A hidden window is left alone: WM_SETREDRAW with TRUE gives a window the visible style, so
    // turning redraw off and on again could show it. Without an owner window, or before it has a
    // handle, the collection runs all the same.
    if (window != nullptr && ::IsWindowVisible(window)) {
        ::SendMessage(window, WM_SETREDRAW, FALSE, 0);
        guard.hWnd = window;
        guard.bRedrawOff = TRUE;
    }
    // The description must not depend on the zoom in use at the moment of collection.
    container.SetScaleRatio(CKTSize(1.0, 1.0));
    CollectContainer(container, m_Info.GetContainer());
    container.SetScaleRatio(saved);
}

// Fills the container's own values, then the elements in index order, then the themes. The
// elements are placed relative to record.m_rect, so that has to be set before the loop.
void CKTVisualCollector::CollectContainer(CKTVisualContainer& container, CKTVisualInfo::XContainer& record)
{
    record.m_bDynamicObjectsOnTop = container.IsDynamicObjectsOnTop();
    record.m_rect = Truncated(container.GetRect());
    record.m_brFill = container.GetFillBrush();
    record.m_brOutline = container.GetOutlineBrush();
    record.m_ScrollBars.m_bIsEnabled = container.IsScrollBarsEnabled();
    record.m_ScrollBars.m_nAutoHide = AutoHideOf(container);
    // Style and colour theme are taken from the vertical bar and stand for both; the horizontal
    // bar is consulted for its hiding alone.
    record.m_ScrollBars.m_nStyle = container.GetVertScrollBar().GetStyle();
    record.m_ScrollBars.m_ColorTheme = container.GetVertScrollBar().GetColorTheme();
    if ((m_dwFlags & kContainerDpi) != 0) record.m_nDPI = container.GetDPI();

    // With the container at (100, 50), an element at (130, 70, 180, 90) is stored as (30, 20, 80,
    // 40). A container rectangle without area gives no origin, and the elements then keep their
    // coordinates. Both rectangles are truncated before the subtraction.
    const BOOL relative = !record.m_rect.IsRectEmpty();
    for (int i = 0; i < container.GetCount(); ++i) {
        CKTBaseVisualObject* object = container.GetAt(i);
        if (object == nullptr) continue;
        CKTVisualInfo::XElement* element = CollectElement(*object);
        // An object that gives no record is passed over, so an element's index in the record can
        // be lower than its object's index in the container.
        if (element == nullptr) continue;
        if (relative) element->m_rect.OffsetRect(-record.m_rect.left, -record.m_rect.top);
        record.m_arElements.Add(element);
    }

    for (int i = 0; i < container.GetColorThemeCount(); ++i) {
        // Theme and name are added under the same test, so entry n of one array belongs to entry n
        // of the other even when a null theme is passed over.
        if (const CKTVisualContainerColorTheme* theme = container.GetColorTheme(i)) {
            record.m_arColorThemes.Add(*theme);
            record.m_arThemeNames.Add(container.GetColorThemeName(i));
        }
    }
    record.m_nSelectedTheme = container.GetCurrentColorTheme();
}

// The first matching test wins. The IsKindOf tests are also a precondition, since the branches
// they lead to use static_cast without checking again. A gauge can still come back as null, when
// CollectGauge finds no branch for it. An override can handle its own kinds and pass the rest on
// to this one.
CKTVisualInfo::XElement* CKTVisualCollector::CollectElement(CKTBaseVisualObject& object)
{
    if (object.IsKindOf(RUNTIME_CLASS(CKTTagCloud))) return CollectTagCloud(object);
    if (object.IsKindOf(RUNTIME_CLASS(CKTTreeMap))) return CollectTreeMap(object);
    if (object.IsKindOf(RUNTIME_CLASS(CKTWinUITiles))) return CollectTiles(object);
    if (object.IsKindOf(RUNTIME_CLASS(CKTChartVisualObject))) return CollectChart(object);
    if (auto* gauge = dynamic_cast<CKTGaugeImpl*>(&object)) return CollectGauge(*gauge);
    if (auto* item = dynamic_cast<CKTDiagramVisualObject*>(&object)) return CollectDiagramItem(*item);
    if (auto* host = dynamic_cast<CKTWndHostVisualObject*>(&object)) return CollectHostedWindow(*host);
    return nullptr;
}

// The rectangle is stored in the container's coordinates. CollectContainer shifts it afterwards,
// so neither this step nor an override of CollectElement may subtract the container's origin, or
// it would be taken off twice.
void CKTVisualCollector::CollectBaseElement(const CKTBaseVisualObject& object, CKTVisualInfo::XElement& record)
{
    record.m_ID.m_Name = object.GetName();
    record.m_ID.m_Value = static_cast<int>(object.GetID());
    record.m_rect = Truncated(object.GetRect());
    record.m_bIsVisible = object.IsVisible();
    record.m_bIsEnabled = object.IsEnabled();
    record.m_bIsAutoDestroy = object.IsAutoDestroy();
}

void CKTVisualCollector::CollectImage(const CKTImage& image, CKTVisualInfo::XImage& record)
{
    // Without the flag the record keeps the values it was constructed with. The same bit governs
    // tree-map children, so a collection with kTileBoardItems alone writes the tiles but not their
    // images.
    if ((m_dwFlags & kTreeMapChildrenAndImages) == 0) return;
    record.m_ID.m_Value = static_cast<int>(image.GetResourceId());
    const LPCSTR type = image.GetResourceType();
    // A resource type can be a small integer packed in the pointer instead of a string, and
    // reading that as text would follow an invalid address. Such a type is stored as an empty
    // string, like a missing one.
    record.m_strType = type != nullptr && !IS_INTRESOURCE(type) ? CString(type) : CString();
    record.m_strPath = image.GetPath();
    record.m_sizeIcon = CSize(image.GetIconSize().cx, image.GetIconSize().cy);
    record.m_bIsAlphaIcon = image.HasIconAlpha();
    record.m_bIsIgnoreAlphaBitmap = image.GetBitmapFlag();
    // Every non-zero option becomes TRUE: the record tells that an option is set, not which one.
    record.m_bMapTo3D = image.GetImageListOption() != 0 ? TRUE : FALSE;
    record.m_dblLightRatio = LightRatioOf(image.GetEffectValue());
    record.m_clrTheme = image.GetColorTheme();
    record.m_dblDestWidth = image.GetRequestedSize().cx;
    record.m_dblDestHeight = image.GetRequestedSize().cy;
}

CKTVisualInfo::XElement* CKTVisualCollector::CollectTagCloud(CKTBaseVisualObject& object)
{
    auto& cloud = static_cast<CKTTagCloud&>(object);
    auto* record = new CKTVisualInfo::XElementTagCloud;
    CollectBaseElement(cloud, *record);
    record->m_SortOrder = cloud.GetSortOrder();
    record->m_bDescending = cloud.IsSortDescending();
    record->m_nMaxWeight = cloud.GetMaxWeight();
    record->m_dblFontSizeStep = cloud.GetFontSizeStep();
    record->m_dblMarginHorz = cloud.GetHorzMargin();
    record->m_dblMarginVert = cloud.GetVertMargin();
    record->m_fmtText = cloud.GetTextFormat();
    record->m_brFill = cloud.GetFillBrush();
    record->m_clrText = cloud.GetTextColor();
    record->m_clrTextHighlighted = cloud.GetHighlightedTextColor();
    // Without the flag the cloud's settings are still described, with an empty list of words.
    if ((m_dwFlags & kTagCloudWords) == 0) return record;
    for (POSITION position = cloud.m_lstTags.GetHeadPosition(); position != nullptr;) {
        // GetNext returns the tag at the position and moves the position on, so it must run once
        // in each pass; the skip of a null tag below relies on that to reach the next one.
        const CKTTagCloudElement* tag = cloud.m_lstTags.GetNext(position);
        if (tag == nullptr) continue;
        auto* word = new CKTVisualInfo::XTagCloudData;
        word->m_dblValue = tag->GetValue();
        word->m_strLabel = tag->GetLabel();
        word->m_brFill = tag->GetBackground();
        word->m_clrText = tag->GetTextColor();
        word->m_clrTextHighlighted = tag->GetHighlightedTextColor();
        word->m_clrBorder = tag->GetBorderColor();
        record->m_arDataObjects.Add(word);
    }
    return record;
}

// Walks the tree depth first, calling itself for each child. A group holding leaves of 3 and 5
// gives one XTreeMapGroup with two XTreeMapNode records; the group's own value is not stored. It
// has no access to the collector's flags, so the caller has to test them.
CKTVisualInfo::XTreeMapData* CollectTreeMapItem(const CKTBaseTreeMapNode* node)
{
    if (node == nullptr) return nullptr;
    const auto* group = dynamic_cast<const CKTTreeMapGroup*>(node);
    if (group == nullptr) {
        auto* leaf = new CKTVisualInfo::XTreeMapNode;
        leaf->m_dblValue = node->GetValue();
        leaf->m_strLabel = node->GetLabel();
        return leaf;
    }
    auto* record = new CKTVisualInfo::XTreeMapGroup;
    record->m_strLabel = group->GetLabel();
    record->m_dblMarginHorz = group->GetMargin().cx;
    record->m_dblMarginVert = group->GetMargin().cy;
    record->m_brFill = group->GetFillBrush();
    record->m_brText = group->GetTextBrush();
    record->m_fmtText = group->GetTextFormat();
    for (int i = 0; i < group->GetChildCount(); ++i) {
        if (CKTVisualInfo::XTreeMapData* child = CollectTreeMapItem(group->GetChild(i))) record->m_arNodes.Add(child);
    }
    return record;
}

CKTVisualInfo::XElement* CKTVisualCollector::CollectTreeMap(CKTBaseVisualObject& object)
{
    auto& map = static_cast<CKTTreeMap&>(object);
    auto* record = new CKTVisualInfo::XElementTreeMap;
    CollectBaseElement(map, *record);
    record->m_LayoutType = map.GetLayoutType();
    // The root is a member of the record, not a node made by CollectTreeMapItem, so its values are
    // copied here and its children are added straight to it. The margins are written whatever the
    // flags; the fill comes from the map, not from the root group.
    CKTTreeMapGroup& root = map.GetRoot();
    record->m_Root.m_dblMarginHorz = root.GetMargin().cx;
    record->m_Root.m_dblMarginVert = root.GetMargin().cy;
    record->m_Root.m_brFill = map.GetFillBrush();
    if ((m_dwFlags & kTreeMapChildrenAndImages) == 0) return record;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        if (CKTVisualInfo::XTreeMapData* child = CollectTreeMapItem(root.GetChild(i))) {
            record->m_Root.m_arNodes.Add(child);
        }
    }
    return record;
}

// The part shared by caption buttons, group captions and tiles. The caller makes the record of the
// right kind and adds what is special to it.
void CKTVisualCollector::CollectWinUIItem(const CKTWinUIBaseObject& item, CKTVisualInfo::XWinUIBaseElement& record)
{
    record.m_strName = item.GetName();
    record.m_strToolTip = item.GetToolTip();
    record.m_strDescription = item.GetDescription();
    // A view open on the board hides every tile; what is stored is the
    // tile's own visibility, which closing the view gives back.
    const CKTWinUITiles* board = item.GetOwner();
    const BOOL hiddenByView = board != nullptr && board->GetViewWnd() != nullptr &&
                              dynamic_cast<const CKTWinUITile*>(&item) != nullptr;
    record.m_bIsVisible = item.IsVisible() || hiddenByView;
    record.m_clrText = item.GetTextColor();
    // The view's fields are filled together or not at all. An item named "Mail" with a view class
    // but no view title gets "Mail" as its view text.
    if (CRuntimeClass* view = item.GetViewClass()) {
        record.m_strRTIView = view->m_lpszClassName;
        record.m_nViewID = static_cast<int>(item.GetViewResID());
        record.m_strViewText = item.GetViewTitle().IsEmpty() ? item.GetName() : item.GetViewTitle();
    }
    item.GetCustomProps(record.m_strCustomProps);
}

CKTVisualInfo::XElement* CKTVisualCollector::CollectTiles(CKTBaseVisualObject& object)
{
    auto& board = static_cast<CKTWinUITiles&>(object);
    auto* record = new CKTVisualInfo::XElementWinUITiles;
    CollectBaseElement(board, *record);
    record->m_bIsHorizontalLayout = board.IsHorizontalLayout();
    record->m_bRoundedShapes = board.IsRoundedShapes();
    // Margins and square size come from the unscaled members, so they do not rely on the scale
    // Collect has set.
    record->m_dblHorzMargin = board.m_dblHorzMarginUnscaled;
    record->m_dblVertMargin = board.m_dblVertMarginUnscaled;
    record->m_dblSquareWidth = board.m_sizeSquareUnscaled.cx;
    record->m_dblSquareHeight = board.m_sizeSquareUnscaled.cy;
    record->m_strCaption = board.m_strCaptionSaved;
    record->m_dblCaptionExtraHeight = board.m_dblCaptionExtraHeight;
    record->m_bTilesDragAndDrop = board.m_bTilesDragAndDrop;
    record->m_brFill = board.GetFillBrush();
    record->m_clrCaptionForeground = board.GetCaptionTextBrush().GetColor();
    CollectImage(board.GetCustomBadgeGlyphs(), record->m_BadgeCustomImage);

    for (int i = 0; i < board.GetCaptionButtonCount(); ++i) {
        CKTWinUITilesCaptionButton* button = board.GetCaptionButton(i);
        if (button == nullptr) continue;
        // A back button is described by a flag and, if need be, its class, not by a caption-button
        // record. It counts as such at index 0 alone: with it and two further buttons on the
        // board, m_arCaptionButtons gets two entries.
        if (i == 0 && board.HasNavigationBackButton()) {
            record->m_bHasNavigationBackButton = TRUE;
            // The class is kept when it differs from the standard navigation button; otherwise the
            // field stays as constructed. It is held as a CRuntimeClass pointer, whereas the other
            // buttons store a class name.
            if (button->GetRuntimeClass() != RUNTIME_CLASS(CKTWinUITilesNavigationButton)) {
                record->m_pRTINavigationBackButton = button->GetRuntimeClass();
            }
            continue;
        }
        auto* made = new CKTVisualInfo::XWinUICaptionButton;
        made->m_strRTI = ClassNameUnless(*button, RUNTIME_CLASS(CKTWinUITilesCaptionButton));
        CollectWinUIItem(*button, *made);
        made->m_nCommandID = static_cast<int>(button->GetCommandID());
        made->m_strDescriptionText = button->GetDescriptionText();
        CollectImage(button->GetImage(), made->m_Image);
        record->m_arCaptionButtons.Add(made);
    }
    // Caption, badge and buttons are described with any flags; the group captions and tiles below
    // need this bit.
    if ((m_dwFlags & kTileBoardItems) == 0) return record;

    for (POSITION position = board.m_lstGroupCaptions.GetHeadPosition(); position != nullptr;) {
        const CKTWinUITilesGroupCaption* caption = board.m_lstGroupCaptions.GetNext(position);
        if (caption == nullptr) continue;
        auto* made = new CKTVisualInfo::XWinUIGroupCaption;
        CollectWinUIItem(*caption, *made);
        made->m_nGroup = caption->GetGroup();
        made->m_bIsClickable = caption->IsClickable();
        made->m_brFill = caption->GetFillBrush();
        made->m_brOutline = caption->GetOutlineBrush();
        record->m_arGroupCaptions.Add(made);
    }
    for (POSITION position = board.m_lstTiles.GetHeadPosition(); position != nullptr;) {
        const CKTWinUITile* tile = board.m_lstTiles.GetNext(position);
        if (tile == nullptr) continue;
        auto* made = new CKTVisualInfo::XWinUITile;
        made->m_strRTI = ClassNameUnless(*tile, RUNTIME_CLASS(CKTWinUITile));
        CollectWinUIItem(*tile, *made);
        made->m_Type = static_cast<int>(tile->GetType());
        made->m_brFill = tile->GetBackground();
        made->m_clrOutline = tile->GetBorderColor();
        made->m_dblBorderWidth = tile->m_dblBorderWidth;
        made->m_BadgeGlyph = tile->GetBadgeGlyph();
        made->m_nBadgeNumber = tile->GetBadgeNumber();
        made->m_nBadgeCustomNumber = tile->GetCustomBadgeGlyph();
        // Tiles and group captions go to separate arrays, so the group number is stored with each
        // tile as it is with each caption.
        made->m_nGroup = tile->GetGroup();
        made->m_strHeader = tile->GetHeader();
        made->m_strText = tile->GetText();
        made->m_nImportance = tile->GetImportance();
        made->m_bStretchImage = tile->m_bStretchImage;
        CollectImage(tile->GetImage(), made->m_Image);
        record->m_arTiles.Add(made);
    }
    return record;
}

// Describes the chart's category, type and themes. No series or data points are copied.
CKTVisualInfo::XElement* CKTVisualCollector::CollectChart(CKTBaseVisualObject& object)
{
    auto& chart = static_cast<CKTChartVisualObject&>(object);
    auto* record = new CKTVisualInfo::XElementChart;
    CollectBaseElement(chart, *record);
    record->m_Category = chart.m_Category;
    record->m_Type = chart.m_Type;
    record->m_Theme = chart.m_Theme.GetThemeType();
    record->m_bIsThemeFromVisualManager = chart.m_Theme.m_bVisualManagerColors;
    for (int i = 0; i < chart.m_arCustomThemes.GetSize(); ++i) {
        if (chart.m_arCustomThemes[i] != nullptr) record->m_arColorThemes.Add(*chart.m_arCustomThemes[i]);
    }
    return record;
}

// The edit and grid tests come before the general host, which would accept those objects too and
// lose their text and class name.
CKTVisualInfo::XControlElement* CKTVisualCollector::CollectHostedWindow(CKTWndHostVisualObject& object)
{
    // The class of the hosted window, else the class the object makes its
    // window of; nothing for the standard class.
    const auto classUnless = [&object](const CRuntimeClass* standard) {
        // GetHostedWindow is asked, not GetWnd, because GetWnd makes the window when it is missing
        // and a collection should not create windows. Without window and class the name is empty,
        // as for the standard class.
        const CWnd* window = object.GetHostedWindow();
        const CRuntimeClass* actual = window != nullptr ? window->GetRuntimeClass() : object.m_pWndClass;
        return actual == nullptr || actual == standard ? CString() : CString(actual->m_lpszClassName);
    };
    if (auto* edit = dynamic_cast<CKTEditVisualObject*>(&object)) {
        auto* record = new CKTVisualInfo::XElementControlEdit;
        CollectHostedWindowBase(object, *record);
        record->m_strRTCName = classUnless(RUNTIME_CLASS(CKTEdit));
        record->m_Colors = edit->GetColors();
        record->m_strText = edit->GetText();
        record->m_strPrompt = edit->GetPrompt();
        // Edit and grid objects keep themes in lists of their own types; the base object's
        // m_themes is read for the general host below.
        for (int i = 0; i < edit->m_editThemes.GetCount(); ++i) record->m_arColorThemes.Add(edit->m_editThemes.Get(i));
        return record;
    }
    if (auto* grid = dynamic_cast<CKTGridVisualObject*>(&object)) {
        auto* record = new CKTVisualInfo::XElementControlGrid;
        CollectHostedWindowBase(object, *record);
        record->m_strRTCName = classUnless(RUNTIME_CLASS(CKTGridCtrl));
        record->m_Colors = grid->GetColors();
        for (int i = 0; i < grid->m_gridThemes.GetCount(); ++i) record->m_arColorThemes.Add(grid->m_gridThemes.Get(i));
        return record;
    }
    auto* record = new CKTVisualInfo::XElementControlHost;
    CollectHostedWindowBase(object, *record);
    record->m_Colors = object.GetColors();
    for (int i = 0; i < object.m_themes.GetCount(); ++i) record->m_arColorThemes.Add(object.m_themes.Get(i));
    return record;
}

// The wider base step for the hosted kinds. It must be given the finished record type, since each
// kind's colours and themes are added by the caller afterwards.
void CKTVisualCollector::CollectHostedWindowBase(CKTWndHostVisualObject& object,
                                                 CKTVisualInfo::XControlElement& record)
{
    CollectBaseElement(object, record);
    record.m_fmtText = object.GetTextFormat();
}
