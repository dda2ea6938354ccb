// A custom object drawn on a chart, in front of or behind the series. The
// chart owns its objects and draws each one clipped to the object's
// rectangle; the kinds of objects derive from this class.
#pragma once

#include <afx.h>

#include "platform/base/Types.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTGraphicsManager;

class CKTChartObject {
public:
    CKTChartObject() = default;
    CKTChartObject(const CKTChartObject&) = delete;
    CKTChartObject& operator=(const CKTChartObject&) = delete;
    virtual ~CKTChartObject() = default;

    // Draws the object; the graphics manager is clipped to its rectangle.
    virtual void OnDraw(CKTGraphicsManager* gm, const CKTRect& rectPlot) = 0;

    // Entering thumbnail mode scales the font size (by 2/3 for a scale below
    // 0.01); leaving it puts the saved size back.
    virtual void SetThumbnailMode(BOOL thumbnail, double fontScale);
    // The chart's scale ratio, which the object applies as it draws.
    virtual void SetScaleRatio(const CKTSize& ratio) { m_szScaleRatio = ratio; }
    const CKTSize& GetScaleRatio() const { return m_szScaleRatio; }
    // The object's tooltip; FALSE (the default) for none.
    virtual BOOL GetToolTip(CString&, CString&) { return FALSE; }

    const CKTRect& GetRect() const { return m_rectScreen; }
    void SetRect(const CKTRect& rect) { m_rectScreen = rect; }
    BOOL IsForeground() const { return m_bIsForeground; }
    void SetForeground(BOOL foreground) { m_bIsForeground = foreground; }
    BOOL IsThumbnailMode() const { return m_bThumbnailMode; }
    double GetFontSize() const { return m_dblFontSize; }
    void SetFontSize(double size) { m_dblFontSize = size; }

protected:
    CKTRect m_rectScreen;
    BOOL m_bIsForeground = 1;
    BOOL m_bThumbnailMode = 0;
    CKTSize m_szScaleRatio{1.0, 1.0};
    double m_dblFontSize = 0.0;
    double m_dblSavedFontSize = 0.0;
};
