/*
 * Turns a parsed visual description into live objects inside a container. Build prepares the
 * container, then sends the element records down one of two paths, a plain one or one for
 * diagrams, and both call CreateObject for each record. CreateObject picks a class by the record's
 * element name, and ApplyObject copies the record's settings onto an object according to its
 * class. The origin, the diagram pointer and the item id map are members that hold values only
 * while a build runs, and the steps of a build rely on their order. Records that yield no object
 * are counted, not treated as a failure of the whole build.
 */
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

#include <algorithm>
#include <vector>

#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"
#include "toolkit/diagrams/KTDiagramElbowConnector.h"
#include "toolkit/diagrams/KTDiagramShelfConnector.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"
#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/diagrams/KTTagCloudElement.h"
#include "toolkit/diagrams/KTTreeMap.h"
#include "toolkit/diagrams/KTTreeMapGroup.h"
#include "toolkit/diagrams/KTTreeMapNode.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/gauges/KTGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfoChart.h"
#include "toolkit/visual/description/KTVisualInfoClouds.h"
#include "toolkit/visualctrl/KTWndHostVisualObject.h"

namespace {

bool IsKind(const CKTVisualInfo::XElement& record, LPCSTR name)
{
    return record.GetElementName() == name;
}

// These tables decide which creator CreateObject calls. An element name found in no table and not
// tested by name there yields no object, so a new kind must be entered here as well as handled by
// its creator.
constexpr LPCSTR kGaugeKinds[] = {"CircularGauge", "Knob", "AnalogClock", "CircularProgressIndicator",
                                  "LinearGauge", "NumericIndicator", "NumericDateTimeIndicator",
                                  "ColorIndicator", "TextIndicator", "Image", "Switch", "Frame", "DigitalClock"};
constexpr LPCSTR kDiagramKinds[] = {"DiagramConnector", "DiagramConnectorShelf", "DiagramConnectorElbow",
                                    "DiagramShape", "DiagramTable", "DiagramImage", "DiagramCustom"};
constexpr LPCSTR kHostedKinds[] = {"ControlHost", "ControlEdit", "ControlGrid"};

// Taking the array by reference lets N be deduced, so a table can grow without a count to keep in
// step.
template <size_t N>
bool IsOneOf(const CKTVisualInfo::XElement& record, const LPCSTR (&kinds)[N])
{
    return std::any_of(std::begin(kinds), std::end(kinds), [&](LPCSTR kind) { return IsKind(record, kind); });
}

// CKTRect takes left, right, top, bottom, while CRect stores left, top, right, bottom. A CRect of
// (10, 20, 110, 70) must therefore be passed on as (10, 110, 20, 70).
CKTRect ToRect(const CRect& rect)
{
    return CKTRect(rect.left, rect.right, rect.top, rect.bottom);
}

// Holds the container at scale 1 while it is built and puts its scale back.
class UnitScale {
public:
    // The old ratio is read in the initializer list, before the body overwrites it with 1.
    explicit UnitScale(CKTVisualContainer& container) : m_container(container), m_saved(container.GetScaleRatio())
    {
        m_container.SetScaleRatio(CKTSize(1.0, 1.0));
    }
    ~UnitScale() { m_container.SetScaleRatio(m_saved); }
    // A copy would put the ratio back a second time when it is destroyed, so copying is ruled out.
    UnitScale(const UnitScale&) = delete;
    UnitScale& operator=(const UnitScale&) = delete;

private:
    // Held by reference, so the container has to outlive this object.
    CKTVisualContainer& m_container;
    CKTSize m_saved;
};

// Counts as "inherited" only when both parts are -1. A margin of (-1, 5) is not equal to it and
// ends up as (0, 5).
const CKTSize kInheritedMargin(-1.0, -1.0);

// Declared ahead because groups and nodes build each other recursively.
CKTBaseTreeMapNode* MakeTreeMapNode(const CKTVisualInfo::XTreeMapData& record);

// Builds a group with its whole subtree, depth first, and returns it unattached: the caller has to
// hand it to a parent group or to the map.
CKTTreeMapGroup* MakeTreeMapGroup(const CKTVisualInfo::XTreeMapGroup& record)
{
    auto* group = new CKTTreeMapGroup(record.m_brFill, record.m_strLabel, CKTColor());
    // (-1, -1) takes the nearest ancestor's margins; other negative ones are 0.
    const CKTSize margin(record.m_dblMarginHorz, record.m_dblMarginVert);
    if (margin != kInheritedMargin) group->SetMargin(CKTSize(std::max(margin.cx, 0.0), std::max(margin.cy, 0.0)));
    group->SetTextBrush(record.m_brText);
    group->SetTextFormat(record.m_fmtText);
    for (int i = 0; i < record.m_arNodes.GetSize(); ++i) {
        if (CKTBaseTreeMapNode* child = MakeTreeMapNode(*record.m_arNodes[i])) group->AddChild(child);
    }
    return group;
}

// The group test has to come first. A group record is also an XTreeMapData, so without the test it
// would become a plain leaf and its children would be lost.
CKTBaseTreeMapNode* MakeTreeMapNode(const CKTVisualInfo::XTreeMapData& record)
{
    if (const auto* group = dynamic_cast<const CKTVisualInfo::XTreeMapGroup*>(&record)) return MakeTreeMapGroup(*group);
    return new CKTTreeMapNode(record.m_dblValue, record.m_strLabel);
}

}  // namespace

// Looks up an MFC runtime class by name and returns it only if it can be instantiated:
// m_pfnCreateObject is null for classes without dynamic creation. A null kind accepts any such
// class; otherwise the class must be kind itself or derive from it.
CRuntimeClass* CKTVisualConstructor::FindClass(const CString& name, const CRuntimeClass* kind)
{
    if (name.IsEmpty()) return nullptr;
    CRuntimeClass* found = CRuntimeClass::FromName(name);
    if (found == nullptr || found->m_pfnCreateObject == nullptr) return nullptr;
    if (kind != nullptr && !found->IsDerivedFrom(kind)) return nullptr;
    return found;
}

// Returns the number of element records that gave no object, so 0 means that each one was built.
int CKTVisualConstructor::Build(CKTVisualContainer& container) const
{
    const CKTVisualInfo::XContainer& record = m_Info.GetContainer();
    int leftOut = 0;
    {
        // The inner block ends after EndUpdate, so the old scale comes back once the update is
        // closed and before the count is returned.
        UnitScale unitScale(container);
        // One layout for the whole build, not one per object.
        container.BeginUpdate();
        // Must precede the creation of objects, because CreateObject copies the container's DPI to
        // them.
        container.SetDPI(record.m_nDPI);
        ApplyContainerLook(container);
        // Element rectangles are relative to the container's top-left: the
        // container takes its place first, the objects are placed after it.
        if (!record.m_rect.IsRectEmpty()) container.SetRect(ToRect(record.m_rect), TRUE, FALSE);
        // Read back from the container, not from the record, so that a record with an empty
        // rectangle leaves the container in place and its elements still line up with it.
        m_ptOrigin = CKTPoint(container.GetRect().left, container.GetRect().top);
        // Diagram containers need AddItem and AddConnector in place of Add. The cast here is also
        // what makes the static_cast in AddDiagramElements valid.
        leftOut = dynamic_cast<CKTDiagramVisualContainer*>(&container) != nullptr ? AddDiagramElements(container)
                                                                                  : AddElements(container);
        // Back to the default, so a rectangle applied outside a build is not shifted by this
        // container's position.
        m_ptOrigin = CKTPoint();
        container.SetDynamicObjectsOnTop(record.m_bDynamicObjectsOnTop);
        container.SetFillBrush(record.m_brFill);
        container.SetOutlineBrush(record.m_brOutline);
        // The index refers to the themes installed by ApplyContainerLook, so it is used only when
        // the record brought some.
        if (record.m_arColorThemes.GetSize() > 0) container.SelectColorTheme(record.m_nSelectedTheme, FALSE);
        container.EndUpdate();
    }
    return leftOut;
}

void CKTVisualConstructor::ApplyContainerLook(CKTVisualContainer& container) const
{
    const CKTVisualInfo::XContainer& record = m_Info.GetContainer();
    container.SetColorThemes(record.m_arColorThemes, record.m_arThemeNames);
    const CKTVisualInfo::XScrollBars& bars = record.m_ScrollBars;
    // Enabling hands colours and style to both bars, so they get them even
    // when the description keeps the bars off.
    container.EnableScrollBars(TRUE, &bars.m_ColorTheme, bars.m_nStyle);
    // The second call carries out the "off" setting after the first has delivered the colours and
    // style.
    if (!bars.m_bIsEnabled) container.EnableScrollBars(FALSE, &bars.m_ColorTheme, bars.m_nStyle);
    // A value of 2 leaves the container's own auto-hide setting untouched.
    if (bars.m_nAutoHide != 2) container.SetScrollBarsAutoHide(bars.m_nAutoHide);
}

int CKTVisualConstructor::AddElements(CKTVisualContainer& container) const
{
    const auto& elements = m_Info.GetContainer().m_arElements;
    int leftOut = 0;
    for (int i = 0; i < elements.GetSize(); ++i) {
        CKTBaseVisualObject* object = CreateObject(*elements[i], &container);
        if (object == nullptr) {
            ++leftOut;
            continue;
        }
        container.Add(object, TRUE);
    }
    return leftOut;
}

// Each record matches exactly one of the two passes, so it is built once and counted at most once
// if it yields nothing.
int CKTVisualConstructor::AddDiagramElements(CKTVisualContainer& container) const
{
    auto& diagram = static_cast<CKTDiagramVisualContainer&>(container);
    const auto& elements = m_Info.GetContainer().m_arElements;
    m_pDiagram = &diagram;
    m_mapItemIds.clear();
    int leftOut = 0;
    // Items first, so that the connectors find the items they join; the
    // container owns every object it builds, whatever the record says. It
    // puts each connector in front of the others, so they are added last
    // record first to stand in the records' order.
    const int count = static_cast<int>(elements.GetSize());
    for (int pass = 0; pass < 2; ++pass) {
        for (int step = 0; step < count; ++step) {
            // With records item, connector, item, connector at 0 to 3, the first pass builds 0 and
            // 2, and the second builds 3 and then 1.
            const int i = pass == 0 ? step : count - 1 - step;
            const bool connector = dynamic_cast<const CKTVisualInfo::XDiagramElementConnector*>(elements[i]) != nullptr;
            if (connector != (pass == 1)) continue;
            CKTBaseVisualObject* object = CreateObject(*elements[i], &container);
            if (object == nullptr) {
                ++leftOut;
                continue;
            }
            // Has to follow CreateObject, since applying the record may have set the flag from
            // m_bIsAutoDestroy.
            object->SetAutoDestroy(TRUE);
            if (auto* line = dynamic_cast<CKTDiagramConnector*>(object)) {
                diagram.AddConnector(line, TRUE);
                // Shelf and elbow connectors get their points worked out again once they belong to
                // the diagram.
                if (dynamic_cast<CKTDiagramShelfConnector*>(line) != nullptr ||
                    dynamic_cast<CKTDiagramElbowConnector*>(line) != nullptr) {
                    line->RecalcPoints();
                }
                continue;
            }
            const auto* item = dynamic_cast<const CKTVisualInfo::XDiagramElement*>(elements[i]);
            const CKTDiagramItemID issued = diagram.AddItem(object, TRUE);
            // Only changed ids are stored. If a record asks for 7 and the diagram issues 12, the
            // map gets 7 -> 12; if it issues 7, there is no entry. An id of -1 in the record is
            // never mapped.
            if (item != nullptr && item->m_idItem.m_nID != -1 && issued.m_nId != item->m_idItem.m_nID) {
                m_mapItemIds[item->m_idItem.m_nID] = issued.m_nId;
            }
        }
    }
    // The pointer refers to the caller's container and must not be kept past the build.
    m_pDiagram = nullptr;
    m_mapItemIds.clear();
    return leftOut;
}

// Returns null for an unknown element name. Gauges, diagram items and hosted controls return
// straight from their own creators, so the DPI and ApplyObject steps at the end serve only the
// four kinds created here. The container may be null, in which case no DPI is copied.
CKTBaseVisualObject* CKTVisualConstructor::CreateObject(const CKTVisualInfo::XElement& record,
                                                        CKTVisualContainer* container) const
{
    CKTBaseVisualObject* object = nullptr;
    if (IsKind(record, "TagCloud")) {
        object = new CKTTagCloud;
    } else if (IsKind(record, "TreeMap")) {
        object = new CKTTreeMap;
    } else if (IsKind(record, "WinUITiles")) {
        object = new CKTWinUITiles;
    } else if (IsKind(record, "Chart")) {
        object = new CKTChartVisualObject;
    } else if (IsOneOf(record, kGaugeKinds)) {
        return CreateGauge(record, container);
    } else if (IsOneOf(record, kDiagramKinds)) {
        return CreateDiagramItem(record, container);
    } else if (IsOneOf(record, kHostedKinds)) {
        return CreateHostedControl(record, container);
    } else {
        return nullptr;
    }
    // A chart's format lengths are 96-DPI values whatever DPI the
    // description was written at: it stays at 96 and its window scales it.
    if (container != nullptr && !IsKind(record, "Chart")) object->SetDPI(container->GetDPI());
    ApplyObject(*object, record);
    return object;
}

// The first four branches check the record's name as well as the object's class, because their
// methods cast the record statically to the matching type. A tag cloud paired with a tree map
// record, for example, must not reach ApplyTagCloud. The first branch that matches wins, and an
// object that matches none is left unchanged.
void CKTVisualConstructor::ApplyObject(CKTBaseVisualObject& object, const CKTVisualInfo::XElement& record) const
{
    if (auto* cloud = dynamic_cast<CKTTagCloud*>(&object); cloud != nullptr && IsKind(record, "TagCloud")) {
        ApplyTagCloud(*cloud, record);
    } else if (auto* map = dynamic_cast<CKTTreeMap*>(&object); map != nullptr && IsKind(record, "TreeMap")) {
        ApplyTreeMap(*map, record);
    } else if (auto* board = dynamic_cast<CKTWinUITiles*>(&object); board != nullptr && IsKind(record, "WinUITiles")) {
        ApplyTiles(*board, record);
    } else if (auto* chart = dynamic_cast<CKTChartVisualObject*>(&object); chart != nullptr && IsKind(record, "Chart")) {
        ApplyChart(*chart, record);
    } else if (auto* gauge = dynamic_cast<CKTGaugeImpl*>(&object)) {
        ApplyGauge(*gauge, record);
    } else if (auto* item = dynamic_cast<CKTDiagramVisualObject*>(&object)) {
        ApplyDiagramItem(*item, record);
    } else if (auto* host = dynamic_cast<CKTWndHostVisualObject*>(&object)) {
        ApplyHostedControl(*host, record);
    }
}

void CKTVisualConstructor::ApplyElementBase(CKTBaseVisualObject& object, const CKTVisualInfo::XElement& record) const
{
    object.SetName(record.m_ID.m_Name);
    object.SetID(static_cast<UINT>(record.m_ID.m_Value));
    CKTRect rect = ToRect(record.m_rect);
    // Moves the rectangle from container-relative to absolute coordinates. With the origin at
    // (100, 50), left 10, right 110, top 20, bottom 70 become 110, 210, 70, 120. An empty
    // rectangle is passed on unshifted, so it does not pick up the container's position.
    if (!record.m_rect.IsRectEmpty()) {
        rect.left += m_ptOrigin.x;
        rect.right += m_ptOrigin.x;
        rect.top += m_ptOrigin.y;
        rect.bottom += m_ptOrigin.y;
    }
    object.SetRect(rect, FALSE);
    object.SetVisible(record.m_bIsVisible);
    object.SetAutoDestroy(record.m_bIsAutoDestroy);
    object.SetEnabled(record.m_bIsEnabled);
}

void CKTVisualConstructor::ApplyImage(CKTImage& image, const CKTVisualInfo::XImage& record) const
{
    image.SetImageListOption(record.m_bMapTo3D ? TRUE : FALSE);
    const double ratio = record.m_dblLightRatio;
    // One number encodes three effects by range, tested from the top down: 2.3 gives lightness
    // 0.3, 1.4 gives darken 0.4 and 0.25 gives lighten 0.25. The upper bounds are inclusive, so
    // 2.0 is darken 1.0 and 1.0 is lighten 1.0. Zero or less sets no effect.
    if (ratio > 2.0) {
        image.SetLightnessEffect(ratio - 2.0);
    } else if (ratio > 1.0) {
        image.SetDarkenEffect(ratio - 1.0);
    } else if (ratio > 0.0) {
        image.SetLightenEffect(ratio);
    }
    const CKTColor& theme = record.m_clrTheme;
    if (!theme.IsEmpty()) image.SetColorTheme(theme);
    // One non-zero side is enough, and the other is then passed as 0.
    if (record.m_dblDestWidth != 0.0 || record.m_dblDestHeight != 0.0) {
        image.SetRequestedSize(CKTSize(record.m_dblDestWidth, record.m_dblDestHeight));
    }
    // A resource id takes precedence over a path. With neither, the image source is not touched.
    if (record.m_ID.m_Value != 0) {
        image.SetResource(static_cast<UINT>(record.m_ID.m_Value),
                          record.m_strType.IsEmpty() ? nullptr : static_cast<LPCSTR>(record.m_strType));
    } else if (!record.m_strPath.IsEmpty()) {
        image.SetPathString(record.m_strPath);
    }
}

// Expects a tag cloud record, which the name check in ApplyObject ensures before the static_cast.
void CKTVisualConstructor::ApplyTagCloud(CKTTagCloud& cloud, const CKTVisualInfo::XElement& base) const
{
    const auto& record = static_cast<const CKTVisualInfo::XElementTagCloud&>(base);
    ApplyElementBase(cloud, record);
    cloud.SetSortOrder(record.m_SortOrder);
    cloud.SetSortDescending(record.m_bDescending);
    cloud.SetMaxWeight(record.m_nMaxWeight);
    cloud.SetFontSizeStep(record.m_dblFontSizeStep);
    cloud.SetHorzMargin(record.m_dblMarginHorz);
    cloud.SetVertMargin(record.m_dblMarginVert);
    cloud.SetTextFormat(record.m_fmtText);
    cloud.SetFillBrush(record.m_brFill, TRUE);
    cloud.SetTextColor(record.m_clrText);
    cloud.SetHighlightedTextColor(record.m_clrTextHighlighted);
    for (int i = 0; i < record.m_arDataObjects.GetSize(); ++i) {
        const CKTVisualInfo::XTagCloudData& word = *record.m_arDataObjects[i];
        auto* element = new CKTTagCloudElement(word.m_strLabel, word.m_dblValue, word.m_clrText, word.m_brFill,
                                               word.m_clrBorder);
        element->SetHighlightedTextColor(word.m_clrTextHighlighted);
        cloud.Add(element);
    }
}

void CKTVisualConstructor::ApplyTreeMap(CKTTreeMap& map, const CKTVisualInfo::XElement& base) const
{
    const auto& record = static_cast<const CKTVisualInfo::XElementTreeMap&>(base);
    ApplyElementBase(map, record);
    map.SetLayoutType(record.m_LayoutType);
    // The root record has no group object of its own: its margins and fill go to the map itself,
    // and its child groups become the map's top level.
    map.SetGroupMargin(CKTSize(record.m_Root.m_dblMarginHorz, record.m_Root.m_dblMarginVert));
    map.SetFillBrush(record.m_Root.m_brFill, TRUE);
    // Only groups hang at the top level; a leaf there is left out.
    const auto& nodes = record.m_Root.m_arNodes;
    for (int i = 0; i < nodes.GetSize(); ++i) {
        if (const auto* group = dynamic_cast<const CKTVisualInfo::XTreeMapGroup*>(nodes[i])) {
            map.Add(MakeTreeMapGroup(*group));
        }
    }
}

void CKTVisualConstructor::ApplyChart(CKTChartVisualObject& chart, const CKTVisualInfo::XElement& base) const
{
    const auto& record = static_cast<const CKTVisualInfo::XElementChart&>(base);
    ApplyElementBase(chart, record);
    // The array holds raw pointers, so the old themes are deleted before it is emptied and
    // refilled with new objects built from the record.
    for (int i = 0; i < chart.m_arCustomThemes.GetSize(); ++i) delete chart.m_arCustomThemes[i];
    chart.m_arCustomThemes.RemoveAll();
    for (int i = 0; i < record.m_arColorThemes.GetSize(); ++i) {
        chart.m_arCustomThemes.Add(new CKTChartThemeColors(record.m_arColorThemes[i]));
    }
    chart.SetChartType(record.m_Category, record.m_Type, FALSE);
    chart.m_Theme.m_bVisualManagerColors = record.m_bIsThemeFromVisualManager;
    chart.m_Theme.SetTheme(record.m_Theme);
    // The opacity comes from the chart, not from the record.
    chart.m_Theme.SetOpacity(chart.m_dblThemeOpacity);
    // Only the colours the description sets are laid over the theme.
    for (int i = 0; i < CKTChartThemeColors::kBrushCount; ++i) {
        const CKTBrush& brush = record.m_Colors.Brush(i);
        if (!brush.IsEmpty()) chart.m_Theme.m_colors.Brush(i) = brush;
    }
    // Comes last, after the type, the theme and the single colours are all in place.
    chart.RefreshSeries();
}
