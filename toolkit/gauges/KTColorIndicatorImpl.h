// A lamp: a static indicator that paints one coloured ellipse or rectangle,
// in the largest centred square of its rectangle or stretched over it. The
// lamp colours have a list per visual state kept in step with the base's
// state list (a copy takes both lists, so they stay aligned); while the
// base flashes, its on phase shows the colours lightened by 0.3.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/gauges/KTStaticGaugeImpl.h"

class CKTColorIndicatorImpl : public CKTStaticGaugeImpl {
    DECLARE_DYNCREATE(CKTColorIndicatorImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    enum Style { kEllipse = 0, kRectangle = 1 };
    static constexpr double kBlinkLighter = 0.3;

    explicit CKTColorIndicatorImpl(BOOL scaleDefaultSize = FALSE);

    // ---- overrides ----
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override;
    int AddColorTheme(int baseTheme) override;
    BOOL RemoveColorTheme(int index) override;
    void UpdateColorTheme() override;
    void SetColorThemeCount(int count) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    CKTSize GetDefaultSize() override;
    CString GetClassDisplayName() const override { return "ColorIndicator"; }
    void SetOpacity(double opacity, BOOL redraw = FALSE) override;

    void SetStyle(int style) { m_nStyle = style; }
    int GetStyle() const { return m_nStyle; }
    void SetStretched(BOOL on) { m_bStretched = on; }
    BOOL IsStretched() const { return m_bStretched; }
    CKTColorIndicatorColors& GetLampColors() { return m_Colors; }
    const CKTColorIndicatorColors& GetBlinkColors() const { return m_ColorsBlink; }
    // The lamp colours of a state (FALSE outside the list).
    BOOL GetStateColors(int state, CKTColorIndicatorColors& colors) const;
    void UpdateBlinkColors();
    // Where the lamp lies in a drawing rectangle.
    CKTRect GetLampRect(const CKTRect& rect) const;

protected:
    CKTColorIndicatorColors m_Colors;
    CKTColorIndicatorColors m_ColorsBlink;
    int m_nStyle = kEllipse;
    BOOL m_bStretched = FALSE;
    BOOL m_bScaleDefaultSize = FALSE;
    CKTGaugeColorThemes<CKTColorIndicatorColors> m_states;
};
