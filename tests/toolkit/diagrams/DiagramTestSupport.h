// Small fixtures of the diagram tests: a recording manager in a drawing
// pass, a diagram container without a window that remembers the old
// rectangles its items report, and builders of items and connectors.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"

// A recording manager bound and drawing.
struct DrawingManager : RecordingGraphicsManager {
    DrawingManager()
    {
        BindDC(reinterpret_cast<CDC*>(this));  // only compared with null
        BeginDraw();
        TakeLog();
    }
    ~DrawingManager() override { EndDraw(); }
    // What was drawn since the last call (resources released are left out).
    std::vector<std::string> Drawn()
    {
        std::vector<std::string> drawn;
        for (std::string& line : TakeLog())
            if (line.rfind("Destroy", 0) != 0) drawn.push_back(std::move(line));
        return drawn;
    }
};

class ReportingContainer : public CKTDiagramVisualContainer {
public:
    void OnItemPosSizeChanged(CKTDiagramVisualObject* item, const CRect& old) override
    {
        oldRects.push_back(old);
        CKTDiagramVisualContainer::OnItemPosSizeChanged(item, old);
    }
    std::vector<CRect> oldRects;
};

inline CKTDiagramVisualObject* MakeItem(const CKTRect& rect)
{
    auto* item = new CKTDiagramVisualObject();
    item->SetRect(rect);
    return item;
}

// A connector through the anchors, not yet in a container.
template <typename Connector = CKTDiagramConnector>
Connector* MakeConnector(std::initializer_list<CKTDiagramAnchorPoint> anchors)
{
    auto* connector = new Connector();
    for (const CKTDiagramAnchorPoint& anchor : anchors) connector->AddAnchorPoint(anchor);
    return connector;
}

inline CKTDiagramAnchorPoint Free(double x, double y)
{
    return CKTDiagramAnchorPoint::Free(CKTPoint(x, y));
}

inline CKTDiagramAnchorPoint At(const CKTDiagramVisualObject& item, UINT port)
{
    CKTPoint position;
    item.GetConnectionPortPos(port, position);
    return CKTDiagramAnchorPoint::Attached(item.GetItemID(), port, position);
}

inline std::vector<CKTPoint> Resolved(const CKTDiagramConnector& connector)
{
    CKTPointsArray points;
    connector.GetPoints(points);
    return std::vector<CKTPoint>(points.GetData(), points.GetData() + points.GetSize());
}
