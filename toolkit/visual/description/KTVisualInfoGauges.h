// Description records shared by the gauge kinds: the gauge element base
// and the parts that gauges with scales hold (scales, pointers, coloured
// ranges, level bars). A part's colours stand among its own items; its
// themes are "VISUAL_THEME" blocks. Readers keep values that would make a
// gauge misbehave (non-finite numbers, empty scale ranges, steps that never
// advance, unsafe label formats) at their defaults and clamp the rest.
#pragma once

#include "platform/mfc/COleDateTimeSpan.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTGaugeColors.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/visual/description/KTVisualInfo.h"

// A forward declaration is enough, since this header takes the reader only by reference. Source
// files that call its methods must include the tag header themselves.
class CKTVisualTagReader;

// "TIME_OFFSET" in days (0 when absent or not finite), marked invalid
// beyond the span a date can hold.
COleDateTimeSpan ReadTimeOffset(CKTVisualTagReader& reader);

// Derived records read their own items and leave the common ones to this class by calling its
// FromTag and ToTag. Scales, ranges and level bars are kept here rather than in the circular and
// linear kinds, so code can walk them without knowing the kind.
class CKTVisualInfo::XGaugeElement : public CKTVisualInfo::XElement {
public:
    static constexpr int kDefaultFrameSize = 6;
    static constexpr int kMaxPosition = 5;

    explicit XGaugeElement(LPCSTR elementName);
    // The part classes are only declared at this point and defined further down. A delete written
    // inline here would act on incomplete types and could skip their destructors, so the body
    // belongs in a source file.
    ~XGaugeElement() override;

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // Kinds with another starting size assign it in their own constructor, after this initialiser
    // has run; XElementNumeric sets 1.
    int m_nFrameSize = kDefaultFrameSize;
    int m_Pos = 0;
    CPoint m_ptOffset;
    // CArray frees only its own storage, never the objects its pointers lead to. Code that removes
    // or replaces an entry has to deal with the object itself.
    CArray<XGaugeScale*, XGaugeScale*> m_arScales;
    CArray<XGaugeColoredRange*, XGaugeColoredRange*> m_arRanges;
    CArray<XGaugeLevelBar*, XGaugeLevelBar*> m_arLevelBars;
    BOOL m_bIsInteractive = FALSE;
    CString m_strToolTip;
    CString m_strDescription;
    double m_dblRadius = 0.0;

protected:
    // The frame size a record of this kind starts with.
    virtual int GetDefaultFrameSize() const { return kDefaultFrameSize; }
};

// Held by pointer and used through this base, hence the virtual destructor: deleting an
// XCircularScale through an XGaugeScale pointer must run the derived one. Copying is disabled, so
// two lists cannot end up with accidental duplicates of one scale.
class CKTVisualInfo::XGaugeScale {
public:
    XGaugeScale() = default;
    virtual ~XGaugeScale() = default;
    XGaugeScale(const XGaugeScale&) = delete;
    XGaugeScale& operator=(const XGaugeScale&) = delete;

    virtual BOOL FromTag(const CString& text);
    virtual void ToTag(CString& text) const;
    virtual BOOL ColorThemeFromTag(const CString& text, int index);
    virtual void ColorThemeToTag(CString& text, int index) const;

    // With the defaults, 0 to 100 in steps of 5 makes 20 steps, so 21 positions counting both
    // ends.
    double m_dblStart = 0.0;
    double m_dblFinish = 100.0;
    double m_dblStep = 5.0;
    double m_dblOffsetFromFrame = 5.0;
    CString m_strLabelFormat;
    double m_dblMajorTickMarkStep = 2.0;
    double m_dblMinorTickMarkSize = 5.0;
    double m_dblMajorTickMarkSize = 10.0;
    int m_MinorTickMarkStyle = 0;  // 0..4
    int m_MajorTickMarkStyle = 0;  // 0..4
    int m_MinorTickMarkPosition = 0;  // 0..2
    CKTGaugeScaleColors m_Colors;
    // Themes are stored by value. The second template argument only lets Add take a reference
    // instead of copying the set once more on the way in.
    CArray<CKTGaugeScaleColors, const CKTGaugeScaleColors&> m_arColorThemes;
};

class CKTVisualInfo::XCircularScale : public CKTVisualInfo::XGaugeScale {
public:
    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // The finish lies below the start, so the default scale runs through falling angles: 225 -
    // (-45) = 270 degrees, leaving 90 of the full circle open.
    double m_dblStartAngle = 225.0;
    double m_dblFinishAngle = -45.0;
    BOOL m_bRotateLabels = FALSE;
    BOOL m_bEquidistantLabels = FALSE;
    BOOL m_bIsClosed = FALSE;
    BOOL m_bDrawLastTickMark = TRUE;
    BOOL m_bAnimationThroughStart = TRUE;
};

// Adds nothing to the base, so a change to the base reader, writer or defaults changes linear
// scales too. Circular scales build on the same base.
class CKTVisualInfo::XLinearScale : public CKTVisualInfo::XGaugeScale {};

// A pointer: a data value on one scale, with its fill and outline.
class CKTVisualInfo::XGaugeData : public CKTVisualInfo::XData {
public:
    explicit XGaugeData(LPCSTR dataName);

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    virtual BOOL ColorThemeFromTag(const CString& text, int index);
    virtual void ColorThemeToTag(CString& text, int index) const;

    // The scale is named by number, not by address, so replacing a scale object leaves no dangling
    // reference here. The number still has to be checked against the gauge's scales before use.
    int m_nScale = 0;
    CKTGaugeColors m_Colors;
    CArray<CKTGaugeColors, const CKTGaugeColors&> m_arColorThemes;
};

class CKTVisualInfo::XCircularPointer : public CKTVisualInfo::XGaugeData {
public:
    XCircularPointer();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // A size of 0.75 on a gauge with a radius of 200 gives a length of 150. The width beside it
    // has no such upper limit noted.
    double m_dblSize = 0.0;  // share of the radius, 0..1
    double m_dblWidth = 0.0;
    BOOL m_bExtraLen = FALSE;
    int m_Style = 0;  // 0..7
};

// Placed by a distance from the centre instead of a length, so it has no size member as the
// circular and linear pointers do.
class CKTVisualInfo::XKnobPointer : public CKTVisualInfo::XGaugeData {
public:
    XKnobPointer();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    double m_dblOffsetFromCenter = 0.0;
    double m_dblWidth = 0.0;
    int m_Style = 0;  // 0..2
};

class CKTVisualInfo::XLinearPointer : public CKTVisualInfo::XGaugeData {
public:
    XLinearPointer();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    double m_dblSize = 0.0;  // 0..1
    double m_dblWidth = 0.0;
    int m_Style = 0;     // 0..4
    int m_Position = 0;  // 0..2
};

// Values and widths come in pairs, one for each end, so a band can be thicker at its finish than
// at its start. A new record has both values at 0 and covers nothing until they are set.
class CKTVisualInfo::XGaugeColoredRange {
public:
    XGaugeColoredRange() = default;
    virtual ~XGaugeColoredRange() = default;
    XGaugeColoredRange(const XGaugeColoredRange&) = delete;
    XGaugeColoredRange& operator=(const XGaugeColoredRange&) = delete;

    virtual BOOL FromTag(const CString& text);
    virtual void ToTag(CString& text) const;
    virtual BOOL ColorThemeFromTag(const CString& text, int index);
    virtual void ColorThemeToTag(CString& text, int index) const;

    int m_nScale = 0;
    double m_dblStartValue = 0.0;
    double m_dblFinishValue = 0.0;
    double m_dblStartWidth = 0.0;
    double m_dblFinishWidth = 0.0;
    double m_dblOffsetFromFrame = 0.0;
    CKTGaugeRangeColors m_Colors;
    CArray<CKTGaugeRangeColors, const CKTGaugeRangeColors&> m_arColorThemes;
};

// Both kinds inherit their text and theme handling unchanged. Items meant for just one of them
// need overrides here, not an edit to the base.
class CKTVisualInfo::XCircularColoredRange : public CKTVisualInfo::XGaugeColoredRange {};
class CKTVisualInfo::XLinearColoredRange : public CKTVisualInfo::XGaugeColoredRange {};

// Carries a single value where a coloured range carries two, and one width for its whole length.
// Like the other parts it cannot be copied and is deleted through a virtual destructor.
class CKTVisualInfo::XGaugeLevelBar {
public:
    XGaugeLevelBar() = default;
    virtual ~XGaugeLevelBar() = default;
    XGaugeLevelBar(const XGaugeLevelBar&) = delete;
    XGaugeLevelBar& operator=(const XGaugeLevelBar&) = delete;

    virtual BOOL FromTag(const CString& text);
    virtual void ToTag(CString& text) const;
    virtual BOOL ColorThemeFromTag(const CString& text, int index);
    virtual void ColorThemeToTag(CString& text, int index) const;

    int m_nScale = 0;
    double m_dblValue = 0.0;
    double m_dblWidth = 0.0;
    double m_dblOffsetFromFrame = 0.0;
    int m_Style = 0;  // 0..2
    CKTGaugeLevelBarColors m_Colors;
    CArray<CKTGaugeLevelBarColors, const CKTGaugeLevelBarColors&> m_arColorThemes;
};

// A circular gauge; knobs and analog clocks derive from it. Gauges may nest
// other gauges, up to kMaxNesting levels deep: deeper ones are skipped.
class CKTVisualInfo::XElementCircular : public CKTVisualInfo::XGaugeElement {
public:
    // Reading a nested gauge means reading a whole gauge inside another, so depth costs stack. The
    // limit keeps a deeply nested text from using it up.
    static constexpr int kMaxNesting = 16;

    XElementCircular();
    // For derived kinds that need their own element name: the knob passes "Knob" and the progress
    // indicator "CircularProgressIndicator".
    explicit XElementCircular(LPCSTR elementName);
    ~XElementCircular() override;

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    BOOL ColorsFromTag(const CString& text) override;
    void ColorsToTag(CString& text) const override;
    int GetColorThemeCount() const override;
    BOOL ColorThemeFromTag(const CString& text, int index) override;
    void ColorThemeToTag(CString& text, int index) const override;

    // XElementCircularProgress inherits this set, but its colour and theme methods work on
    // m_ProgressColors and m_arProgressThemes instead.
    CKTCircularGaugeColors m_Colors;
    CKTTextFormat m_fmtText;
    double m_dblCapSize = 15.0;
    BOOL m_bShapeArea = FALSE;
    // Typed as the common pointer base, so circular and knob pointers fit in one list. Members
    // such as m_dblSize or m_dblOffsetFromCenter need a cast to the actual kind.
    CArray<XGaugeData*, XGaugeData*> m_arPointers;
    // Takes any gauge element, so a circular gauge can hold linear gauges and static indicators as
    // well as other circular ones.
    CArray<XGaugeElement*, XGaugeElement*> m_arSubGauges;
    CArray<CKTCircularGaugeColors, const CKTCircularGaugeColors&> m_arColorThemes;
};

class CKTVisualInfo::XElementKnob : public CKTVisualInfo::XElementCircular {
public:
    XElementKnob() : XElementCircular("Knob") {}
};

class CKTVisualInfo::XElementAnalogClock : public CKTVisualInfo::XElementCircular {
public:
    // Roughly 9,900 years, since 3615897 / 365.2425 is about 9900.
    static constexpr double kMaxTimeOffsetDays = 3615897.0;

    XElementAnalogClock();

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // Counts positions in m_arSubGauges, so -1 has to be ruled out before the value is used as an
    // index.
    int m_nDateIndex = -1;  // nested gauge that shows the date; -1 none
    BOOL m_bSecondsSmoothMovement = FALSE;
    // Counted in days with hours as fractions: 0.5 is twelve hours ahead and -0.25 is six hours
    // back.
    COleDateTimeSpan m_TimeOffset;
};

// Has its own pointers, colours and themes but, unlike XElementCircular, no list of nested gauges.
class CKTVisualInfo::XElementLinear : public CKTVisualInfo::XGaugeElement {
public:
    XElementLinear();
    ~XElementLinear() override;

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
    BOOL ColorsFromTag(const CString& text) override;
    void ColorsToTag(CString& text) const override;
    int GetColorThemeCount() const override;
    BOOL ColorThemeFromTag(const CString& text, int index) override;
    void ColorThemeToTag(CString& text, int index) const override;

    CKTLinearGaugeColors m_Colors;
    CKTTextFormat m_fmtText;
    BOOL m_bIsVertical = FALSE;
    CArray<XGaugeData*, XGaugeData*> m_arPointers;
    CArray<CKTLinearGaugeColors, const CKTLinearGaugeColors&> m_arColorThemes;
};
