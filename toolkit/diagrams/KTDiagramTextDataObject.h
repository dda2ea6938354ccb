// One text of a diagram item (an entry of the item's data objects, or a
// table's caption): the string, its brush and format, the size last
// measured, the font size remembered before scaling and the DPI scale.
// It measures itself ("Wq" stands in for an empty text so that it still has
// a line's height) and draws itself into a rectangle.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/visual/KTVisualDataObject.h"

class CKTBaseVisualObject;
class CKTGraphicsManager;

class CKTDiagramTextDataObject : public CKTVisualDataObject {
    DECLARE_DYNCREATE(CKTDiagramTextDataObject)

public:
    // No text, black.
    CKTDiagramTextDataObject();
    CKTDiagramTextDataObject(const CString& text, const CKTBrush& brush);
    CKTDiagramTextDataObject(const CString& text, const CKTColor& color);
    CKTDiagramTextDataObject(const CKTDiagramTextDataObject&) = delete;
    CKTDiagramTextDataObject& operator=(const CKTDiagramTextDataObject&) = delete;

    CKTVisualDataObject* CreateCopy() const override;
    void CopyFrom(const CKTVisualDataObject& source) override;
    // Scales by new / old DPI once a DPI was handed before.
    void OnDpiChanged(UINT dpi) override;

    virtual CKTSize GetTextSize(CKTGraphicsManager* gm, const CKTBaseVisualObject* owner);
    virtual void Draw(CKTGraphicsManager* gm, const CKTRect& rect, const CKTRect& clip);
    virtual CString GetText() const { return m_strText; }
    virtual BOOL SetText(const CString& text);
    virtual BOOL ValidateText(const CString&) { return TRUE; }

    void SetTextData(const CString& text, const CKTBrush& brush, BOOL redraw = FALSE);
    // A null string counts as empty.
    void SetTextAndUpdate(LPCSTR text, BOOL redraw = FALSE);
    void SetTextFormat(const CKTTextFormat& format);
    // factor x the font size; 0 restores the remembered (else the format's own) size.
    void ScaleFont(double factor);
    void RememberFontSize() { m_dblSavedFontSize = m_textFormat.GetSize(); }
    // Fills an unnamed format from the default font, centred both ways.
    void ApplyDefaultFont();

    const CKTBrush& GetTextBrush() const { return m_brText; }
    const CKTTextFormat& GetTextFormat() const { return m_textFormat; }
    CKTTextFormat& GetTextFormat() { return m_textFormat; }
    const CKTSize& GetMeasuredSize() const { return m_sizeText; }
    void SetMeasuredSize(const CKTSize& size) { m_sizeText = size; }
    float GetScale() const { return m_fScale; }
    double GetSavedFontSize() const { return m_dblSavedFontSize; }

    // The default font of every text once an application created a font in it.
    static CFont& DefaultFont();

private:
    void MarkOwnerDirty(BOOL redraw);

    CString m_strText;
    CKTBrush m_brText;
    CKTTextFormat m_textFormat;
    CKTSize m_sizeText;
    double m_dblSavedFontSize = 0.0;
    float m_fScale = 1.0f;
};
