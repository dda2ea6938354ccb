// Font and paragraph layout of drawn text, with its DPI scaling and its
// round trip to a LOGFONT. A format with size 0 and no family stands for
// the default GUI font; the back ends fill it from that font.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "toolkit/core/KTGraphicsResource.h"

class CKTTextFormat : public CKTGraphicsResource {
    DECLARE_DYNAMIC(CKTTextFormat)

public:
    enum TextAlignment { kLeading = 0, kTrailing = 1, kCentreText = 2 };
    enum ParagraphAlignment { kTop = 0, kBottom = 1, kCentreParagraph = 2 };
    enum FontStyle { kNormal = 0, kOblique = 1, kItalic = 2 };
    static constexpr int kDefaultWeight = 400;

    CKTTextFormat() = default;
    CKTTextFormat(LPCSTR family, float size, int weight = kDefaultWeight, int style = kNormal,
                  LPCSTR locale = nullptr, double scale = 1.0);
    explicit CKTTextFormat(const LOGFONT& logFont);
    CKTTextFormat(const CKTTextFormat& other);
    CKTTextFormat& operator=(const CKTTextFormat& other);
    ~CKTTextFormat() override;

    void Destroy(BOOL unregister) override;

    // The unscaled size is size / scale (scale 0 counts as 1).
    BOOL SetFont(LPCSTR family, float size, int weight, int style, LPCSTR locale, double scale = 1.0);
    void SetFontFamily(LPCSTR family);
    void SetFontSize(float size);
    void SetFontWeight(int weight);
    void SetFontStyle(int style);
    void SetStrikethrough(BOOL strikeOut);
    void SetUnderline(BOOL underline);
    // Bottom-aligned text sits on its baseline.
    void SetLayoutOption(BOOL bottomOnBaseline);
    void SetTextAlignment(int alignment);
    void SetParagraphAlignment(int alignment);
    void SetWordWrap(BOOL wrap);
    void SetClipText(BOOL clip);
    void SetEllipsis(BOOL ellipsis);
    void SetAngle(double angleDeg);
    void SetRebuildPending(BOOL pending) { m_rebuildPending = pending; }

    // Scales the unscaled size (fromUnscaled) or the current one; scale 1
    // restores the unscaled size. The unscaled size stays.
    void ApplyScale(double scale, BOOL fromUnscaled);
    void RestoreAdjustedSize();

    // The DT_ flags of DrawText for this format and text: the alignments,
    // word breaks (a text of several lines breaks at its line feeds),
    // clipping and the end ellipsis.
    UINT ToDrawTextFlags(const CString& text) const;

    // The from-LOGFONT and rebuild flags are not compared.
    BOOL IsEqual(const CKTTextFormat& other) const;
    void CopyFrom(const CKTTextFormat& other);

    // lfHeight becomes the size (negative: a character height).
    void InitFromLogFont(const LOGFONT& logFont);
    void ToLogFont(LOGFONT& logFont) const;
    // "en-US" for ANSI_CHARSET...; empty for a set without a locale.
    static CString LocaleFromCharSet(BYTE charSet);
    // The character set a locale name writes in; DEFAULT_CHARSET when unknown.
    static BYTE CharSetFromLocale(LPCSTR locale);

    void SerializeFromArchive(CArchive& archive) override;

    const CString& GetFamily() const { return m_family; }
    float GetSize() const { return m_size; }
    float GetUnscaledSize() const { return m_unscaledSize; }
    int GetWeight() const { return m_weight; }
    int GetStyle() const { return m_style; }
    const CString& GetLocale() const { return m_locale; }
    BOOL IsUnderline() const { return m_underline; }
    BOOL IsStrikeOut() const { return m_strikeOut; }
    BOOL HasEllipsis() const { return m_ellipsis; }
    int GetTextAlignment() const { return m_textAlignment; }
    int GetParagraphAlignment() const { return m_paragraphAlignment; }
    BOOL IsWordWrap() const { return m_wordWrap; }
    BOOL IsBottomOnBaseline() const { return m_bottomOnBaseline; }
    BOOL IsClipText() const { return m_clip; }
    BOOL IsFromLogFont() const { return m_fromLogFont; }
    double GetAngle() const { return m_angle; }
    BOOL IsRebuildPending() const { return m_rebuildPending; }

private:
    template <class T>
    void SetFontField(T& field, T value);
    template <class T>
    void SetLayoutField(T& field, T value);

    CString m_family;
    float m_size = 0.0f;
    BOOL m_underline = FALSE;
    BOOL m_strikeOut = FALSE;
    BOOL m_ellipsis = FALSE;
    float m_unscaledSize = 0.0f;
    int m_weight = kDefaultWeight;
    int m_style = kNormal;
    CString m_locale;
    int m_textAlignment = kLeading;
    int m_paragraphAlignment = kTop;
    BOOL m_wordWrap = FALSE;
    BOOL m_bottomOnBaseline = FALSE;
    BOOL m_clip = FALSE;
    BOOL m_fromLogFont = FALSE;
    double m_angle = 0.0;
    BOOL m_rebuildPending = FALSE;
};
