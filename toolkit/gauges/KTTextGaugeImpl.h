// A static indicator that shows a line (or a wrapped block) of text,
// optionally followed by a smaller label, such as a unit, on the same
// baseline. The label keeps its place while digits change: the text counts
// at least as wide as as many zeros. The text brush has a list per visual
// state kept in step with the base's; the flash's on phase shows text and
// label at half their opacity. Text wider or taller than the indicator
// scrolls through the base's scroll animation.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/core/KTTextFormat.h"
#include "toolkit/gauges/KTStaticGaugeImpl.h"
#include "toolkit/gauges/KTTextGaugeColors.h"

class CKTTextGaugeImpl : public CKTStaticGaugeImpl {
    DECLARE_DYNCREATE(CKTTextGaugeImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    static constexpr double kMinLabelRatio = 0.1;
    static constexpr double kMaxLabelRatio = 1.0;

    CKTTextGaugeImpl(LPCSTR text, const CKTBrush& brush);
    explicit CKTTextGaugeImpl(LPCSTR text = nullptr, const CKTColor& color = CKTColor(0, 0, 0, 1));

    // ---- overrides ----
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override;
    int AddColorTheme(int baseTheme) override;
    BOOL RemoveColorTheme(int index) override;
    void UpdateColorTheme() override;
    void SetColorThemeCount(int count) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    void OnDpiChanged(UINT dpi) override;
    CKTSize GetDefaultSize() override;
    CKTSize GetContentSize(CKTGraphicsManager* gm) override;
    CString GetClassDisplayName() const override { return "TextIndicator"; }

    void SetText(LPCSTR text, const CKTBrush& brush, BOOL redraw = FALSE);
    void SetText(LPCSTR text, const CKTColor& color, BOOL redraw = FALSE);
    void SetTextBrush(const CKTBrush& brush);
    void SetTextFormat(const CKTTextFormat& format);
    // The ratio is kept within 0.1..1 of the text's font size.
    void SetLabel(LPCSTR text, double sizeRatio, BOOL onBaseline, const CKTBrush& brush, BOOL redraw = FALSE);

    const CString& GetText() const { return m_strText; }
    const CString& GetLabel() const { return m_strLabel; }
    double GetLabelSizeRatio() const { return m_dblLabelSizeRatio; }
    BOOL IsLabelOnBaseline() const { return m_bLabelOnBaseline; }
    const CKTBrush& GetTextBrush() const { return m_brText; }
    const CKTBrush& GetTextBlinkBrush() const { return m_brTextBlink; }
    const CKTTextFormat& GetTextFormat() const { return m_textFormat; }
    const CKTTextFormat& GetLabelFormat() const { return m_textFormatLabel; }
    // The text brush of a state (FALSE outside the list).
    BOOL GetStateColors(int state, CKTTextGaugeColors& colors) const;

protected:
    // Takes the brush when it is not empty or when forced, and makes sure
    // the text format exists.
    void ApplyTextBrush(const CKTBrush& brush, BOOL force);
    void UpdateLabelFormats();
    // The label's width plus its gap; 0 without a label.
    double LabelExtra(CKTGraphicsManager* gm);
    // Places the label after the text; T is moved as the alignment asks.
    void DrawLabel(CKTGraphicsManager* gm, const CKTTextFormat& format, CKTRect& text);
    void Init();

    CString m_strText;
    CString m_strLabel;
    BOOL m_bLabelOnBaseline = TRUE;
    CKTBrush m_brText;
    CKTBrush m_brTextBlink;
    CKTBrush m_brLabel;
    CKTBrush m_brLabelBlink;
    CKTTextFormat m_textFormat;
    CKTTextFormat m_textFormatLabel;
    CKTTextFormat m_textFormatBaseline;
    double m_dblLabelSizeRatio = 0.5;
    CKTGaugeColorThemes<CKTTextGaugeColors> m_states;
};
