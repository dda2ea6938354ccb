// Describes live visual objects: the mirror of the constructor. Collect
// fills a description's container record from a container (at scale 1,
// element rectangles relative to the container's top-left); the other
// operations make or fill one record each and are virtual, so that an
// application describes objects of its own kinds by overriding
// CollectElement. Objects of kinds it does not know are left out.
// Thread contract: user-interface thread only; it changes the container's
// scale while it runs. Made on the stack for one collection.
#pragma once

#include <afx.h>

#include "toolkit/visual/description/KTVisualInfo.h"

class CKTBaseVisualObject;
class CKTBaseTreeMapNode;
class CKTDiagramVisualObject;
class CKTGaugeImpl;
class CKTImage;
class CKTVisualContainer;
class CKTWinUIBaseObject;
class CKTWndHostVisualObject;

class CKTVisualCollector {
public:
    // What a collection adds beyond the records' own items.
    enum Flags : DWORD {
        kTagCloudWords = 1,
        kTreeMapChildrenAndImages = 2,
        kTileBoardItems = 4,
        kContainerDpi = 16,
        kEverything = 31,
    };

    CKTVisualCollector(CKTVisualInfo& info, DWORD flags) : m_Info(info), m_dwFlags(flags) {}
    virtual ~CKTVisualCollector() = default;
    CKTVisualCollector(const CKTVisualCollector&) = delete;
    CKTVisualCollector& operator=(const CKTVisualCollector&) = delete;

    // Fills the document's container record, its elements included.
    virtual void Collect(CKTVisualContainer& container);
    // A new record owned by the caller, or null for an object of no known kind.
    virtual CKTVisualInfo::XElement* CollectElement(CKTBaseVisualObject& object);
    virtual void CollectBaseElement(const CKTBaseVisualObject& object, CKTVisualInfo::XElement& record);
    virtual void CollectWinUIItem(const CKTWinUIBaseObject& item, CKTVisualInfo::XWinUIBaseElement& record);
    virtual CKTVisualInfo::XGaugeElement* CollectGauge(CKTGaugeImpl& gauge);
    virtual void CollectGaugeBase(CKTGaugeImpl& gauge, CKTVisualInfo::XGaugeElement& record);
    virtual CKTVisualInfo::XDiagramElement* CollectDiagramItem(CKTDiagramVisualObject& item);
    virtual void CollectDiagramBase(CKTDiagramVisualObject& item, CKTVisualInfo::XDiagramElement& record);
    virtual CKTVisualInfo::XControlElement* CollectHostedWindow(CKTWndHostVisualObject& object);
    virtual void CollectHostedWindowBase(CKTWndHostVisualObject& object, CKTVisualInfo::XControlElement& record);
    virtual void CollectContainer(CKTVisualContainer& container, CKTVisualInfo::XContainer& record);
    // Does nothing without kTreeMapChildrenAndImages.
    virtual void CollectImage(const CKTImage& image, CKTVisualInfo::XImage& record);

    DWORD GetFlags() const { return m_dwFlags; }

protected:
    CKTVisualInfo::XElement* CollectTagCloud(CKTBaseVisualObject& object);
    CKTVisualInfo::XElement* CollectTreeMap(CKTBaseVisualObject& object);
    CKTVisualInfo::XElement* CollectTiles(CKTBaseVisualObject& object);
    CKTVisualInfo::XElement* CollectChart(CKTBaseVisualObject& object);
    CKTVisualInfo::XGaugeElement* CollectCircular(CKTGaugeImpl& gauge);
    CKTVisualInfo::XGaugeElement* CollectProgress(CKTGaugeImpl& gauge);
    CKTVisualInfo::XGaugeElement* CollectLinear(CKTGaugeImpl& gauge);
    CKTVisualInfo::XGaugeElement* CollectNumeric(CKTGaugeImpl& gauge);
    CKTVisualInfo::XGaugeElement* CollectStatic(CKTGaugeImpl& gauge);

    CKTVisualInfo& m_Info;
    DWORD m_dwFlags;
};

// A tree-map node and its children, a group as a group record and any other
// node as a leaf; null for a null node. Owned by the caller.
CKTVisualInfo::XTreeMapData* CollectTreeMapItem(const CKTBaseTreeMapNode* node);
