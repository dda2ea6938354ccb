// Builds live visual objects from a description: the container's own
// settings from the "CONTAINER" record, then one object per element record
// in document order (in a diagram container the connectors after every
// other item). Records of kinds it does not know are left out and counted;
// run-time classes named by a description are used only when registered,
// creatable and of the kind expected, since descriptions come from files
// and resources that are not trusted.
// Thread contract: user-interface thread only; one build at a time.
#pragma once

#include <afx.h>

#include <map>

#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/visual/description/KTVisualInfo.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"

class CKTBaseVisualObject;
class CKTImage;
class CKTVisualContainer;
class CKTGaugeImpl;
class CKTCircularGaugeImpl;
class CKTDiagramVisualObject;
class CKTWndHostVisualObject;
class CKTTagCloud;
class CKTTreeMap;
class CKTChartVisualObject;
class CKTDiagramConnector;
class CKTWinUIBaseObject;
class CKTWinUITiles;
class CKTDiagramVisualContainer;

class CKTVisualConstructor {
public:
    explicit CKTVisualConstructor(const CKTVisualInfo& info) : m_Info(info) {}
    virtual ~CKTVisualConstructor() = default;
    CKTVisualConstructor(const CKTVisualConstructor&) = delete;
    CKTVisualConstructor& operator=(const CKTVisualConstructor&) = delete;

    // Configures the container and adds the objects; answers how many
    // element records gave no object.
    virtual int Build(CKTVisualContainer& container) const;
    // The configured object of a record, not yet in a container; null for a
    // kind it does not know.
    virtual CKTBaseVisualObject* CreateObject(const CKTVisualInfo::XElement& record,
                                              CKTVisualContainer* container) const;
    virtual void ApplyObject(CKTBaseVisualObject& object, const CKTVisualInfo::XElement& record) const;
    virtual CKTBaseVisualObject* CreateGauge(const CKTVisualInfo::XElement& record, CKTVisualContainer* container) const;
    virtual void ApplyGauge(CKTGaugeImpl& gauge, const CKTVisualInfo::XElement& record) const;
    virtual CKTBaseVisualObject* CreateDiagramItem(const CKTVisualInfo::XElement& record,
                                                   CKTVisualContainer* container) const;
    virtual void ApplyDiagramItem(CKTDiagramVisualObject& item, const CKTVisualInfo::XElement& record) const;
    virtual CKTBaseVisualObject* CreateHostedControl(const CKTVisualInfo::XElement& record,
                                                     CKTVisualContainer* container) const;
    virtual void ApplyHostedControl(CKTWndHostVisualObject& object, const CKTVisualInfo::XElement& record) const;
    virtual void ApplyElementBase(CKTBaseVisualObject& object, const CKTVisualInfo::XElement& record) const;
    virtual void ApplyTileBase(CKTWinUIBaseObject& item, const CKTVisualInfo::XWinUIBaseElement& record) const;
    virtual void ApplyImage(CKTImage& image, const CKTVisualInfo::XImage& record) const;
    // The settings of one gauge kind, after those every gauge has.
    virtual void ApplyGaugeKind(CKTGaugeImpl& gauge, const CKTVisualInfo::XGaugeElement& record) const;

    // The registered, creatable class of that name derived from `kind`;
    // null otherwise.
    static CRuntimeClass* FindClass(const CString& name, const CRuntimeClass* kind);

protected:
    void ApplyTagCloud(CKTTagCloud& cloud, const CKTVisualInfo::XElement& record) const;
    void ApplyTreeMap(CKTTreeMap& map, const CKTVisualInfo::XElement& record) const;
    void ApplyChart(CKTChartVisualObject& chart, const CKTVisualInfo::XElement& record) const;
    void ApplyCircular(CKTCircularGaugeImpl& gauge, const CKTVisualInfo::XElementCircular& record) const;
    void ApplyTiles(CKTWinUITiles& board, const CKTVisualInfo::XElement& record) const;
    void ApplyGroupCaptions(CKTWinUITiles& board, const CKTVisualInfo::XElementWinUITiles& record) const;
    void ApplyCaptionButtons(CKTWinUITiles& board, const CKTVisualInfo::XElementWinUITiles& record) const;
    void ApplyTileItems(CKTWinUITiles& board, const CKTVisualInfo::XElementWinUITiles& record) const;
    void ApplyConnector(CKTDiagramConnector& connector, const CKTVisualInfo::XElement& record) const;
    void ApplyDiagramKind(CKTDiagramVisualObject& item, const CKTVisualInfo::XElement& record) const;
    // The gauge's current colours where the kind's own setters leave them,
    // and the theme lists of the gauge and of its parts.
    void ApplyGaugeColors(CKTGaugeImpl& gauge, const CKTVisualInfo::XGaugeElement& record) const;
    void ApplyContainerLook(CKTVisualContainer& container) const;
    int AddElements(CKTVisualContainer& container) const;
    int AddDiagramElements(CKTVisualContainer& container) const;

    const CKTVisualInfo& m_Info;
    // The container's top-left while a build places its objects.
    mutable CKTPoint m_ptOrigin;
    // While a diagram is built: its container, and the ids of items the
    // container issued anew (a taken id) by the id their record gave.
    mutable CKTDiagramVisualContainer* m_pDiagram = nullptr;
    mutable std::map<int, int> m_mapItemIds;
};
