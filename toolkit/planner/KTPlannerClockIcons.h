// Small clock faces that show a time of day, drawn by planner views in place
// of a time text: 288 images, one for every 5 minutes of the day, composed
// on first use from the toolkit's faces and minute hands and scaled to the
// DPI of the window being painted.
#pragma once

#include "platform/afxgdi/CImageList.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/Object.h"

class CDC;

class CKTPlannerClockIcons : public CObject {
    DECLARE_DYNCREATE(CKTPlannerClockIcons)
public:
    static constexpr UINT kFacesResource = 17060;
    static constexpr UINT kHandsResource = 17061;
    static constexpr int kFaces = 48;
    static constexpr int kHands = 24;
    static constexpr int kImages = 288;

    CKTPlannerClockIcons() = default;

    // The image hour * 12 + minute / 5 at pt (nothing outside the images).
    virtual void DrawIcon(CDC* dc, CPoint pt, int hour, int minute);
    // Nothing for a time that is not valid or without a device context.
    virtual void DrawIcon(CDC* dc, CPoint pt, const COleDateTime& time);
    // (0, 0) while the images cannot be composed.
    virtual CSize GetImageSize();
    // Forgets the images; the next use composes them at the DPI then in force
    // (the planner window calls it when its DPI changed).
    virtual void Reset();
    // Composes the images once; FALSE (and tried again next time) when a
    // resource is missing.
    virtual BOOL Initialize();

    BOOL IsAutoScale() const { return m_bAutoScale; }
    void SetAutoScale(BOOL autoScale) { m_bAutoScale = autoScale; }

protected:
    CImageList m_ImageList;
    CSize m_szImage{0, 0};
    BOOL m_bInitialized = FALSE;
    BOOL m_bAutoScale = TRUE;

private:
    BOOL Compose();
};
