/*
 * Measures and draws one text and keeps its font and DPI factor in step. Both GetTextSize and Draw
 * first fill in a default font when the format names none. The DPI does not alter the stored font
 * size: OnDpiChanged accumulates a separate factor, which measuring applies to the resulting size
 * and drawing to a copy of the format. GetTextSize only returns its result, so the caller has to
 * store it with SetMeasuredSize.
 */
#include "toolkit/diagrams/KTDiagramTextDataObject.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTBaseVisualObject.h"

IMPLEMENT_DYNCREATE(CKTDiagramTextDataObject, CKTVisualDataObject)

namespace {

// Measured in place of an empty text: a line's height.
const char kPlaceholderText[] = "Wq";
constexpr double kWrapInset = 4.0;
constexpr int kCentred = 2;

}  // namespace

// Has no handle until an application creates a font in it; ApplyDefaultFont takes that as the sign
// to use the regular font for the owner's window.
CFont& CKTDiagramTextDataObject::DefaultFont()
{
    static CFont font;
    return font;
}

CKTDiagramTextDataObject::CKTDiagramTextDataObject() : CKTDiagramTextDataObject(CString(), CKTColor(0, 0, 0, 1))
{
}

CKTDiagramTextDataObject::CKTDiagramTextDataObject(const CString& text, const CKTBrush& brush)
{
    SetTextData(text, brush, FALSE);
}

CKTDiagramTextDataObject::CKTDiagramTextDataObject(const CString& text, const CKTColor& color)
    : CKTDiagramTextDataObject(text, CKTBrush(color, 1.0))
{
}

CKTVisualDataObject* CKTDiagramTextDataObject::CreateCopy() const
{
    auto* copy = new CKTDiagramTextDataObject();
    copy->CKTVisualDataObject::CopyFrom(*this);
    copy->m_strText = m_strText;
    copy->m_brText.CopyFrom(m_brText);
    copy->m_textFormat.CopyFrom(m_textFormat);
    copy->m_sizeText = m_sizeText;
    copy->m_dblSavedFontSize = m_dblSavedFontSize;
    copy->m_fScale = m_fScale;
    return copy;
}

void CKTDiagramTextDataObject::CopyFrom(const CKTVisualDataObject& source)
{
    if (&source == this) return;
    CKTVisualDataObject::CopyFrom(source);
    if (!source.IsKindOf(RUNTIME_CLASS(CKTDiagramTextDataObject))) return;
    const auto& other = static_cast<const CKTDiagramTextDataObject&>(source);
    m_strText = other.m_strText;
    m_brText.CopyFrom(other.m_brText);
    m_textFormat.CopyFrom(other.m_textFormat);
    m_sizeText = other.m_sizeText;
    m_fScale = other.m_fScale;
}

void CKTDiagramTextDataObject::OnDpiChanged(UINT dpi)
{
    // The factors multiply up: 96 to 144 gives 1.5, and a later 144 to 192 gives 2.0. The stored
    // DPI is not changed here, so the caller sets it afterwards.
    if (GetDPI() != 0) m_fScale = static_cast<float>(static_cast<float>(dpi) / static_cast<float>(GetDPI()) * m_fScale);
    MarkOwnerDirty(FALSE);
}

void CKTDiagramTextDataObject::MarkOwnerDirty(BOOL redraw)
{
    if (GetParentVisual() != nullptr) GetParentVisual()->SetDirty(TRUE, redraw);
}

void CKTDiagramTextDataObject::SetTextData(const CString& text, const CKTBrush& brush, BOOL redraw)
{
    m_strText = text;
    m_brText.CopyFrom(brush);
    ApplyDefaultFont();
    MarkOwnerDirty(redraw);
}

void CKTDiagramTextDataObject::SetTextAndUpdate(LPCSTR text, BOOL redraw)
{
    m_strText = text != nullptr ? CString(text) : CString();
    MarkOwnerDirty(redraw);
}

void CKTDiagramTextDataObject::SetTextFormat(const CKTTextFormat& format)
{
    m_textFormat.CopyFrom(format);
    MarkOwnerDirty(FALSE);
}

// Stores the text without marking the owner dirty, unlike SetTextAndUpdate.
BOOL CKTDiagramTextDataObject::SetText(const CString& text)
{
    m_strText = text;
    return TRUE;
}

void CKTDiagramTextDataObject::ApplyDefaultFont()
{
    // A family name marks the format as set, so a chosen font is kept and repeated calls do
    // nothing.
    if (!m_textFormat.GetFamily().IsEmpty()) return;
    LOGFONT logFont{};
    CFont& fallback = DefaultFont();
    if (fallback.GetSafeHandle() != nullptr) {
        fallback.GetLogFont(&logFont);
    } else {
        const CKTBaseVisualObject* owner = GetParentVisual();
        const CWnd* window = owner != nullptr ? owner->GetParentWnd() : nullptr;
        globalUtils.GetRegularFont(window != nullptr ? window->GetSafeHwnd() : nullptr).GetLogFont(&logFont);
    }
    m_textFormat.InitFromLogFont(logFont);
    m_textFormat.SetTextAlignment(kCentred);
    m_textFormat.SetParagraphAlignment(kCentred);
}

CKTSize CKTDiagramTextDataObject::GetTextSize(CKTGraphicsManager* gm, const CKTBaseVisualObject* owner)
{
    if (gm == nullptr) return CKTSize();
    ApplyDefaultFont();
    const BOOL empty = m_strText.IsEmpty();
    const CString measured = empty ? CString(kPlaceholderText) : m_strText;
    CKTSize size;
    // An owner 100 wide at ratio 1 wraps at 96. Without an owner, or when the inset leaves no
    // width, the text is measured unwrapped.
    const double wrapWidth =
        owner != nullptr ? owner->GetRect().Width() - kWrapInset * owner->GetScaleRatio().cx : 0.0;
    if (m_textFormat.IsWordWrap() && owner != nullptr && wrapWidth > 0.0) {
        size = gm->GetTextSize(measured, m_textFormat, wrapWidth);
    } else {
        // Wrapping is turned off on a copy, so the format's own setting survives the measuring.
        CKTTextFormat single(m_textFormat);
        single.SetWordWrap(FALSE);
        size = gm->GetTextSize(measured, single, 0.0);
    }
    // Only the placeholder's height may count, not its width.
    if (empty) size.cx = 0.0;
    size.cx *= m_fScale;
    size.cy *= m_fScale;
    return size;
}

void CKTDiagramTextDataObject::Draw(CKTGraphicsManager* gm, const CKTRect& rect, const CKTRect&)
{
    if (gm == nullptr || rect.Width() == 0.0 || rect.Height() == 0.0 || m_strText.IsEmpty()) return;
    ApplyDefaultFont();
    CKTTextFormat format(m_textFormat);
    if (m_fScale != 1.0f) format.ApplyScale(m_fScale, FALSE);
    const CKTSize size = gm->GetTextSize(m_strText, format, rect.Width());
    // Text that does not fit gives up centring, which would cut it at both ends. Height is checked
    // only when the width fits, so at most one alignment changes.
    if (size.cx > rect.Width())
        format.SetTextAlignment(0);
    else if (size.cy > rect.Height())
        format.SetParagraphAlignment(0);
    format.SetClipText(TRUE);
    gm->DrawText(m_strText, rect, format, m_brText);
}

// A remembered size is used once. After RememberFontSize at 12, ScaleFont(1.5) gives 18 and
// ScaleFont(0) brings back 12 and clears the memory; a further ScaleFont(0) falls through to the
// format's own restore.
void CKTDiagramTextDataObject::ScaleFont(double factor)
{
    if (factor != 0.0) {
        m_textFormat.SetFontSize(static_cast<float>(factor * m_textFormat.GetSize()));
        return;
    }
    if (m_dblSavedFontSize != 0.0) {
        m_textFormat.SetFontSize(static_cast<float>(m_dblSavedFontSize));
        m_dblSavedFontSize = 0.0;
        return;
    }
    m_textFormat.RestoreAdjustedSize();
}
