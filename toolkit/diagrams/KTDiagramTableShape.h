// A shape shown as a record: an optional caption band on top and one row
// per text data object below it, each row as high as its measured text
// plus a padding. Each row has a port on its left and right side (32 + 2i,
// 33 + 2i), the caption port 2; rows and caption are edited in place
// (data indices 32 + i and 2). Texts are measured through a manager bound
// to a memory DC of the host window.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"

class CKTDiagramTableShape : public CKTDiagramShape {
    DECLARE_DYNCREATE(CKTDiagramTableShape)

public:
    static constexpr int kCaptionData = 2;
    static constexpr int kFirstRowData = 32;

    explicit CKTDiagramTableShape(CKTVisualContainer* container = nullptr);

    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    void OnDpiChanged(UINT dpi) override;
    void UpdateConnectionPorts() override;
    UINT HitTestConnectionPort(const CKTPoint& point) override;
    int HitTestDataObject(const CKTPoint& point) override;
    BOOL GetDataObjectRect(int index, CKTRect& rect) override;
    CKTDiagramTextDataObject* GetEditableDataObject(int index) override;
    void DrawTextData(CKTGraphicsManager* gm, const CKTRect& clip) override;

    // Measures the caption and the rows through the host window; FALSE when it could not.
    virtual BOOL RecalcLayout();

    void SetShowCaption(BOOL show);
    BOOL IsShowCaption() const { return m_bShowCaption; }
    CKTDiagramTextDataObject& GetCaption() { return m_dataCaption; }
    void SetCaptionFill(const CKTBrush& brush);
    const CKTBrush& GetCaptionFill() const { return m_brCaptionFill; }
    void SetDrawConnectedPorts(BOOL on) { m_bDrawConnectedPorts = on; }
    BOOL IsRecalcLayoutPending() const { return m_bRecalcLayout; }

private:
    // Bands from the measured sizes: the caption's bottom, and each data
    // index's row (top, bottom; empty for data that is no text).
    struct Band {
        double top = 0.0;
        double bottom = 0.0;
        bool text = false;
    };
    CKTRect SortedRect() const;
    double Padding() const { return 4.0 * GetAverageScaleRatio(); }
    double CaptionBottom(const CKTRect& r) const;
    std::vector<Band> RowBands(const CKTRect& r) const;

    BOOL m_bRecalcLayout = TRUE;
    BOOL m_bShowCaption = FALSE;
    CKTDiagramTextDataObject m_dataCaption;
    CKTBrush m_brCaptionFill;
    BOOL m_bDrawConnectedPorts = FALSE;
};
