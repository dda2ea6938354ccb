// Description records of the static indicators: gauges without scales
// (frame, image, colour lamp, text, switch). Each keeps a back brush and
// outline with a theme list of them; the colour indicator, text indicator
// and switch keep a colour set of their own whose theme list runs in step
// with it.
#pragma once

#include "toolkit/visual/KTSwitchColors.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/gauges/KTGaugeColors.h"
#include "toolkit/gauges/KTTextGaugeColors.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"

// Derived kinds call its FromTag last and its ToTag first. Those that add colours must also extend
// both theme methods, calling this class's version so that its list keeps pace.
class CKTVisualInfo::XStaticGaugeElement : public CKTVisualInfo::XGaugeElement {
public:
    // Stores the flags twice, as the current value and as the default that writing compares with.
    // The base has no preset, so a kind has to choose.
    XStaticGaugeElement(LPCSTR elementName, DWORD defaultDrawFlags);

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    int GetColorThemeCount() const override;
    BOOL ColorThemeFromTag(const CString& text, int index) override;
    void ColorThemeToTag(CString& text, int index) const override;

    CKTBrush m_brFill;
    CKTBrush m_brOutline;
    // FromTag keeps this within 0 to 1; code that assigns it directly has to do the same.
    double m_dblOpacity = 1.0;
    DWORD m_dwDrawFlags;
    CArray<CKTGaugeColors, const CKTGaugeColors&> m_arColorThemes;

private:
    // Kept apart from m_dwDrawFlags because the default differs between kinds and the current
    // flags may have changed since construction.
    DWORD m_dwDefaultDrawFlags;
};

class CKTVisualInfo::XElementFrame : public CKTVisualInfo::XStaticGaugeElement {
public:
    XElementFrame();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    CKTStrokeStyle m_strokeStyle;
    // Holds the exact size, fractions included. The inherited m_nFrameSize receives a copy cut
    // down to a whole number.
    double m_dblFrameSize = 1.0;
};

class CKTVisualInfo::XElementImage : public CKTVisualInfo::XStaticGaugeElement {
public:
    XElementImage();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    XImage m_Image;
    int m_AlignHorz = 0;  // 0..3
    int m_AlignVert = 0;  // 0..3
    // On by default, so a text has to switch it off explicitly, unlike most flags in these
    // records.
    BOOL m_bLockAspectRatio = TRUE;
};

class CKTVisualInfo::XElementColor : public CKTVisualInfo::XStaticGaugeElement {
public:
    XElementColor();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    BOOL ColorsFromTag(const CString& text) override;
    void ColorsToTag(CString& text) const override;
    BOOL ColorThemeFromTag(const CString& text, int index) override;
    void ColorThemeToTag(CString& text, int index) const override;

    CKTColorIndicatorColors m_Colors;
    int m_Style = 0;  // 0..1
    BOOL m_bStretched = FALSE;
    // GetColorThemeCount is inherited and counts only m_arColorThemes. Whoever adds or removes a
    // theme by hand must change both lists at the same index.
    CArray<CKTColorIndicatorColors, const CKTColorIndicatorColors&> m_arColorThemesOwn;
};

class CKTVisualInfo::XElementText : public CKTVisualInfo::XStaticGaugeElement {
public:
    XElementText();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    BOOL ColorsFromTag(const CString& text) override;
    void ColorsToTag(CString& text) const override;
    BOOL ColorThemeFromTag(const CString& text, int index) override;
    void ColorThemeToTag(CString& text, int index) const override;

    CKTTextGaugeColors m_Colors;
    CKTTextFormat m_fmtText;
    // Read from and written to the DATA_VALUE item, so the displayed string is the indicator's
    // data.
    CString m_strText;
    CArray<CKTTextGaugeColors, const CKTTextGaugeColors&> m_arColorThemesOwn;
};

class CKTVisualInfo::XElementSwitch : public CKTVisualInfo::XStaticGaugeElement {
public:
    static constexpr int kDefaultAnimationTime = 200;

    XElementSwitch();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    BOOL ColorsFromTag(const CString& text) override;
    void ColorsToTag(CString& text) const override;
    BOOL ColorThemeFromTag(const CString& text, int index) override;
    void ColorThemeToTag(CString& text, int index) const override;

    CKTSwitchColors m_Colors;
    // Out-of-range numbers are dealt with while reading; nothing checks a direct assignment.
    int m_Style = 0;  // 0..5
    CKTTextFormat m_fmtLabel;
    CString m_strLabelOff;
    CString m_strLabelOn;
    BOOL m_bDrawTextLabels = FALSE;
    BOOL m_bValue = FALSE;
    // FromTag never stores a negative time here, so 0 is the lowest value a description can give.
    int m_nAnimationTime = kDefaultAnimationTime;
    // Must hold an entry for each one in the base list, since writing a theme uses one index for
    // both.
    CArray<CKTSwitchColors, const CKTSwitchColors&> m_arColorThemesOwn;
};
