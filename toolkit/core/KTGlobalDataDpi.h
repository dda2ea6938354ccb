// Everything that depends on the DPI a window is shown at: the toolkit's
// 18 fonts and their text metrics, the DPI and its scale, the icon sizes,
// and cursors and icons cached for that DPI. globalData is the instance for
// the system DPI; per-monitor aware threads get further instances, one per
// DPI, owned by globalData.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/GdiObject.h"
#include "platform/user/SystemMetrics.h"

class KTGLOBAL_DATA;

class DAVI_GLOBAL_DATA_DPI {
public:
    // An instance for one DPI (0: the system DPI) of the global data: its
    // fonts and metrics are made at once.
    DAVI_GLOBAL_DATA_DPI(int dpi, KTGLOBAL_DATA& global);
    virtual ~DAVI_GLOBAL_DATA_DPI();
    DAVI_GLOBAL_DATA_DPI(const DAVI_GLOBAL_DATA_DPI&) = delete;
    DAVI_GLOBAL_DATA_DPI& operator=(const DAVI_GLOBAL_DATA_DPI&) = delete;

    // Releases the caches, then makes the fonts for this DPI from the
    // system's menu, status and caption fonts, and the text metrics.
    virtual void CreateFonts();
    // The icon sizes at this DPI.
    virtual void UpdateSysMetrics();
    // The non-client metrics scaled from the system DPI to this one.
    BOOL GetNonClientMetrics(NONCLIENTMETRICS& metrics);
    void UpdateTextMetrics();
    // Deletes fonts, cursors and icons; shared system cursors are only
    // forgotten.
    void ReleaseResources();

    HICON GetStockIcon(BOOL large);
    HICON GetSecondStockIcon(BOOL large);
    // IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION drawn by the
    // toolkit; null until the scalable image list can load them.
    HICON GetStandardIcon(UINT id, BOOL large);
    // The search glyph in the enabled or disabled colour, both built for the
    // window on first use (null when the image cannot be loaded).
    HICON GetSearchIcon(BOOL enabled, HWND window);
    // Destroys the two search icons unless bKeepSearchIcons: the next use
    // builds them in the look's new colours.
    void ReleaseSearchIcons();

    HCURSOR hcurSplitH = nullptr;
    HCURSOR hcurSplitV = nullptr;
    BOOL bSplitHShared = FALSE;  // loaded shared (a system cursor): never destroyed
    BOOL bSplitVShared = FALSE;
    HCURSOR hcurHand = nullptr;
    BOOL bHandShared = FALSE;
    HCURSOR hcurSizeAll = nullptr;
    BOOL bSizeAllShared = FALSE;
    HCURSOR hcurTabDrag = nullptr;
    HCURSOR hcurRes17048 = nullptr;
    HCURSOR hcurRes17066 = nullptr;
    HCURSOR hcurRes30978 = nullptr;
    HICON hiconRes16931Small = nullptr;
    HICON hiconRes16931Large = nullptr;
    HICON hiconToolkitSmall = nullptr;
    HICON hiconToolkitLarge = nullptr;
    HICON hiconRes17105 = nullptr;
    HICON hiconApp = nullptr;
    HICON hiconWarningLarge = nullptr;
    HICON hiconWarningSmall = nullptr;
    HICON hiconQuestionLarge = nullptr;
    HICON hiconQuestionSmall = nullptr;
    HICON hiconErrorLarge = nullptr;
    HICON hiconErrorSmall = nullptr;
    HICON hiconInfoLarge = nullptr;
    HICON hiconInfoSmall = nullptr;
    HICON hiconSearch = nullptr;
    HICON hiconSearchDisabled = nullptr;
    BOOL bKeepSearchIcons = FALSE;
    int cxSmallIcon = 0;
    int cySmallIcon = 0;
    int cxIcon = 0;
    int cyIcon = 0;

    CFont fontRegular;
    CFont fontLarge;
    CFont fontMediumLarge;
    CFont fontHugeLight;
    CFont fontStatus;
    CFont fontBold;
    CFont fontUnderline;
    CFont fontDefaultGui;
    CFont fontDefaultGuiBold;
    CFont fontDefaultGuiUnderline;
    CFont fontVert;
    CFont fontVertReversed;
    CFont fontSmall;
    CFont fontMedium;
    CFont fontMediumBold;
    CFont fontMarlett;
    CFont fontWingdings;
    CFont fontCaption;

    int nSystemDpi = 0;
    int nDpi = 0;
    int nTextHeight = 0;
    int nTextHeightVert = 0;
    int nTextHeightLarge = 0;
    int nTextWidthLarge = 0;
    int nTextMargin = 0;
    int nTextMarginVert = 0;
    int nTextWidth = 0;
    int nTextWidthVert = 0;
    double dblScale = 1.0;
    BOOL bScaleRibbonImages = FALSE;

protected:
    // For the global object itself: nothing is made until it has set its
    // own fields and calls CreateFonts.
    struct DeferFonts {};
    explicit DAVI_GLOBAL_DATA_DPI(DeferFonts) {}
    void SetGlobal(KTGLOBAL_DATA& global) { m_global = &global; }
    KTGLOBAL_DATA& Global() const { return *m_global; }

private:
    void CreateFontsFromMenuFont(const NONCLIENTMETRICS& metrics, HDC screen);
    void CreateDefaultGuiFonts(LONG menuHeight, LONG regularHeight, const LOGFONT& menuFont);
    HICON LoadToolkitIcon(UINT id, BOOL large);

    KTGLOBAL_DATA* m_global = nullptr;
};

// The hand cursor of the data's DPI: the system's, else the toolkit's own.
HCURSOR GetHandCursor(DAVI_GLOBAL_DATA_DPI& data);

// value x to / from rounded half away from zero; unchanged when either DPI
// is 0 or both are equal.
void ScaleIntBetweenDpis(int& value, int fromDpi, int toDpi);
