// Diagram scenes shared by the control's goldens and its scripted input
// (headless and on the X server): the connector scene, the table and image,
// and two items with a connector whose free end the script drags onto the
// target's left port before the target's text is edited in place.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "TestPictures.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramElbowConnector.h"
#include "toolkit/diagrams/KTDiagramImageObject.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramShelfConnector.h"
#include "toolkit/diagrams/KTDiagramTableShape.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"

// One step of a pointer script in the control's client pixels.
struct DiagramPointerStep {
    enum Kind { kMove, kPress, kRelease } kind;
    int x;
    int y;
};

inline CKTBrush DiagramSolid(BYTE r, BYTE g, BYTE b)
{
    return CKTBrush(CKTColor::FromColorRef(RGB(r, g, b)));
}

inline CKTDiagramAnchorPoint DiagramFree(double x, double y)
{
    return CKTDiagramAnchorPoint::Free(CKTPoint(x, y));
}

inline CKTDiagramShape* DiagramBox(CKTDiagramVisualContainer& diagram, const CKTRect& rect, const char* text,
                                   COLORREF fill)
{
    auto* shape = new CKTDiagramShape();
    shape->SetRect(rect);
    shape->SetShapeType(CKTDiagramShape::kRoundedRectangle);
    shape->SetItemFillBrush(CKTBrush(CKTColor::FromColorRef(fill)));
    shape->SetOutlineBrush(DiagramSolid(47, 79, 79));
    if (text != nullptr) shape->AddTextData(new CKTDiagramTextDataObject(text, CKTColor(0, 0, 0)));
    diagram.AddItem(shape);
    return shape;
}

inline CKTDiagramAnchorPoint DiagramPort(const CKTDiagramVisualObject& item, UINT port)
{
    return item.MakeAnchorPoint(port);
}

// Nine straight connectors with the arrow kinds 0-8 at their ends (the
// begin arrow of each a triangle), a curved one, an elbow and a shelf
// between small boxes.
inline void AddConnectorScene(CKTDiagramVisualContainer& diagram)
{
    for (int kind = 0; kind <= CKTDiagramArrow::kMaxType; ++kind) {
        auto* line = new CKTDiagramConnector();
        const double y = 16 + kind * 24;
        line->AddAnchorPoint(DiagramFree(16, y));
        line->AddAnchorPoint(DiagramFree(136, y));
        line->SetBeginArrow(kind == 0 ? 0 : 3, 9, 4);
        line->SetEndArrow(kind, 11, 5);
        line->SetEndArrowBrushes(DiagramSolid(255, 140, 0), CKTBrush());
        line->SetThickness(2);
        diagram.AddConnector(line);
    }
    auto* curve = new CKTDiagramConnector();
    for (const CKTPoint& p : {CKTPoint(166, 130), CKTPoint(220, 104), CKTPoint(300, 134)})
        curve->AddAnchorPoint(CKTDiagramAnchorPoint::Free(p));
    curve->SetBeginArrow(6, 10, 4);
    curve->SetEndArrow(8, 12, 5);
    curve->SetOutlineBrush(DiagramSolid(70, 130, 180));
    diagram.AddConnector(curve);
    CKTDiagramShape* a = DiagramBox(diagram, CKTRect(166, 206, 16, 50), nullptr, RGB(176, 196, 222));
    CKTDiagramShape* b = DiagramBox(diagram, CKTRect(266, 306, 60, 94), nullptr, RGB(176, 196, 222));
    CKTDiagramShape* c = DiagramBox(diagram, CKTRect(166, 206, 160, 194), nullptr, RGB(240, 230, 140));
    CKTDiagramShape* d = DiagramBox(diagram, CKTRect(266, 306, 196, 230), nullptr, RGB(240, 230, 140));
    auto* elbow = new CKTDiagramElbowConnector();
    for (const CKTDiagramAnchorPoint& p : {DiagramPort(*a, 11), DiagramFree(0, 0), DiagramFree(0, 0), DiagramPort(*b, 10)})
        elbow->AddAnchorPoint(p);
    elbow->SetCurveType(0);
    elbow->SetEndArrow(4, 11, 4);
    diagram.AddConnector(elbow);
    elbow->RecalcPoints();
    auto* shelf = new CKTDiagramShelfConnector();
    for (const CKTDiagramAnchorPoint& p : {DiagramPort(*c, 11), DiagramFree(0, 0), DiagramFree(0, 0), DiagramPort(*d, 10)})
        shelf->AddAnchorPoint(p);
    shelf->SetEndArrow(2, 11, 4);
    diagram.AddConnector(shelf);
    shelf->RecalcPoints();
}

// A 48 x 36 picture: four coloured quarters and a dark diagonal.
inline HBITMAP DiagramPicture()
{
    constexpr int kWidth = 48, kHeight = 36;
    return MakeTestPicture(kWidth, kHeight, [](int x, int y) {
        if (std::abs(x * kHeight - y * kWidth) < kWidth) return RGB(40, 40, 40);
        const bool right = x >= kWidth / 2, low = y >= kHeight / 2;
        return right ? (low ? RGB(60, 179, 113) : RGB(65, 105, 225)) : (low ? RGB(255, 215, 0) : RGB(220, 20, 60));
    });
}

// A table with a caption band and four rows, and the picture centred in an
// image item twice its size, aspect kept.
inline void AddTableAndImage(CKTDiagramVisualContainer& diagram)
{
    auto* table = new CKTDiagramTableShape();
    table->SetRect(CKTRect(16, 146, 16, 200));
    table->SetItemFillBrush(DiagramSolid(255, 250, 240));
    table->SetOutlineBrush(DiagramSolid(47, 79, 79));
    table->SetShowCaption(TRUE);
    table->SetCaptionFill(DiagramSolid(70, 130, 180));
    table->GetCaption().SetTextData("Stream", CKTBrush(CKTColor(1, 1, 1)));
    for (const char* row : {"pid 0x100", "pid 0x101", "service 1", "bitrate"})
        table->AddTextData(new CKTDiagramTextDataObject(row, CKTColor(0, 0, 0)));
    diagram.AddItem(table);
    auto* image = new CKTDiagramImageObject();
    image->SetRect(CKTRect(170, 300, 40, 170));
    image->SetImage(CKTImage(DiagramPicture(), FALSE, TRUE));
    image->SetImageAlign(CKTDiagramImageObject::kAlignStretch, CKTDiagramImageObject::kAlignStretch, TRUE);
    image->SetItemFillBrush(DiagramSolid(230, 230, 230));
    image->SetOutlineBrush(DiagramSolid(47, 79, 79));
    diagram.AddItem(image);
}

// Two tables marking their connected ports, a connector leaving the
// target's row on the right, and the connector from the source's row whose
// free end (150, 190) is dragged.
struct DragScene {
    CKTDiagramTableShape* source = nullptr;
    CKTDiagramTableShape* target = nullptr;
    CKTDiagramConnector* dragged = nullptr;
};

inline CKTDiagramTableShape* DragTable(CKTDiagramVisualContainer& diagram, const CKTRect& rect, const char* caption,
                                       const char* row)
{
    auto* table = new CKTDiagramTableShape();
    table->SetRect(rect);
    table->SetItemFillBrush(DiagramSolid(255, 250, 240));
    table->SetOutlineBrush(DiagramSolid(47, 79, 79));
    table->SetShowCaption(TRUE);
    table->SetCaptionFill(DiagramSolid(143, 188, 143));
    table->GetCaption().SetTextData(caption, CKTBrush(CKTColor(0, 0, 0)));
    table->AddTextData(new CKTDiagramTextDataObject(row, CKTColor(0, 0, 0)));
    table->SetDrawConnectedPorts(TRUE);
    diagram.AddItem(table);
    table->RecalcLayout();
    table->UpdateConnectionPorts();
    return table;
}

inline DragScene AddDragScene(CKTDiagramVisualContainer& diagram)
{
    DragScene scene;
    scene.source = DragTable(diagram, CKTRect(20, 110, 40, 110), "Source", "out");
    scene.target = DragTable(diagram, CKTRect(200, 290, 40, 110), "Target", "in");
    auto* fixed = new CKTDiagramConnector();
    fixed->AddAnchorPoint(DiagramPort(*scene.target, CKTDiagramVisualObject::kPortFirstRow + 1));
    fixed->AddAnchorPoint(DiagramFree(300, 170));
    fixed->SetCurveType(0);
    fixed->SetEndArrow(4, 11, 4);
    diagram.AddConnector(fixed);
    scene.dragged = new CKTDiagramConnector();
    scene.dragged->AddAnchorPoint(DiagramPort(*scene.source, CKTDiagramVisualObject::kPortFirstRow + 1));
    scene.dragged->AddAnchorPoint(DiagramFree(150, 190));
    scene.dragged->SetCurveType(0);
    scene.dragged->SetEndArrow(3, 11, 4);
    diagram.AddConnector(scene.dragged);
    return scene;
}

// Presses the free end, drags it over the target's first row, drops it there.
inline const std::vector<DiagramPointerStep> kConnectorDrag = {
    {DiagramPointerStep::kMove, 150, 190}, {DiagramPointerStep::kPress, 0, 0},   {DiagramPointerStep::kMove, 170, 150},
    {DiagramPointerStep::kMove, 205, 68},  {DiagramPointerStep::kRelease, 0, 0},
};
// A point on the target's row.
inline constexpr POINT kTargetText{245, 67};

inline void ExpectAttached(const DragScene& scene)
{
    const CKTDiagramAnchorPoint& end = scene.dragged->GetAnchorPoints()[1];
    EXPECT_EQ(end.m_idObject, scene.target->GetItemID());
    EXPECT_EQ(end.m_nConnectionPort, static_cast<UINT>(CKTDiagramVisualObject::kPortFirstRow));
    EXPECT_TRUE(scene.target->HasIncidentEdges(CKTDiagramVisualObject::kPortFirstRow));
}

inline void ExpectTyped(CKTDiagramVisualContainer& diagram, const DragScene& scene)
{
    EXPECT_EQ(scene.target->GetInplaceEdit(), nullptr);
    EXPECT_EQ(scene.target->GetTextData(0)->GetText(), CString("Goal"));
    EXPECT_EQ(diagram.GetItemChangedInfo().pItem, scene.target);
    EXPECT_EQ(diagram.GetItemChangedInfo().nDataIndex, CKTDiagramTableShape::kFirstRowData);
}
