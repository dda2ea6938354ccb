// In-place editing of a diagram item's texts: the platform's edit control,
// a child of the host window, over the text's rectangle with the text's
// alignment and font; its text is stored back on request.
#include <algorithm>

#include "platform/afxwin/CEdit.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"

namespace {

// The editor's inset inside the text rectangle: 2 on each side, moved half
// a unit right and one unit down.
constexpr double kInsetLeft = 2.5;
constexpr double kInsetRight = 1.5;
constexpr double kInsetTop = 3.0;
constexpr double kInsetBottom = 1.0;

// These values are compared directly with what the text format's alignment getters return, so they
// must keep that class's numbering.
enum TextAlignment { kLeading = 0, kTrailing = 1, kCentred = 2 };
enum ParagraphAlignment { kTop = 0, kBottom = 1, kMiddle = 2 };

}  // namespace

// The index is ignored because the base item treats its whole rectangle as the area of its single
// editable text.
BOOL CKTDiagramVisualObject::GetDataObjectRect(int, CKTRect& rect)
{
    rect = GetRect();
    return TRUE;
}

// Whatever the index, this offers the first data object. If that is not a text, the null result
// makes BeginInplaceEdit refuse, and the kind check is what makes the downcast valid.
CKTDiagramTextDataObject* CKTDiagramVisualObject::GetEditableDataObject(int)
{
    CKTVisualDataObject* data = GetDataObject(0);
    if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CKTDiagramTextDataObject))) return nullptr;
    return static_cast<CKTDiagramTextDataObject*>(data);
}

void CKTDiagramVisualObject::AdjustInplaceEditRect(CKTRect& rect)
{
    // A text rectangle of 0..100 by 0..30 becomes 2.5..98.5 by 3..29, which is 4 units less each
    // way.
    rect.left += kInsetLeft;
    rect.right -= kInsetRight;
    rect.top += kInsetTop;
    rect.bottom -= kInsetBottom;
}

BOOL CKTDiagramVisualObject::BeginInplaceEdit(const CKTPoint& point)
{
    // One editor at a time: a second one would leak the first.
    if (m_pInplaceEdit != nullptr) return FALSE;
    const CKTPoint& scroll = GetScrollOffset();
    // Items are placed in content coordinates, so the scroll offset is added for the hit test and
    // taken off the rectangle again for the child window. With a vertical scroll of 40, a click at
    // y 60 is tested at y 100, and a text top of 90 gives an editor top of 50.
    const CKTPoint content(point.x + scroll.x, point.y + scroll.y, point.z + scroll.z);
    const int index = HitTestDataObject(content);
    CKTDiagramTextDataObject* text = GetEditableDataObject(index);
    if (text == nullptr) return FALSE;
    CKTRect rect;
    if (!GetDataObjectRect(index, rect)) return FALSE;
    rect.Offset(-scroll.x, -scroll.y);
    AdjustInplaceEditRect(rect);
    // An edit control has no vertical alignment of its own, so the window is shrunk around the
    // text instead. With a height of 26 and text 16 high, 10 is spare, and middle alignment takes
    // 5 off each end. Text taller than the rectangle gives 0 and leaves it alone.
    const double spare = std::max(0.0, rect.Height() - text->GetMeasuredSize().cy);
    switch (text->GetTextFormat().GetParagraphAlignment()) {
    case kTop: rect.bottom -= spare; break;
    case kBottom: rect.top += spare; break;
    case kMiddle:
        rect.top += spare / 2.0;
        rect.bottom -= spare / 2.0;
        break;
    default: break;
    }
    const CRect bounds(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                       static_cast<int>(rect.bottom));
    BOOL putText = FALSE;
    m_pInplaceEdit = CreateInplaceEdit(bounds, text, putText);
    if (m_pInplaceEdit == nullptr) return FALSE;
    // An override that has already filled its window leaves putText FALSE and keeps its contents.
    if (putText) m_pInplaceEdit->SetWindowText(text->GetText());
    // Must be set before UpdateInplaceEditFont, which finds the text through this index.
    m_nInplaceEditData = index;
    UpdateInplaceEditFont();
    m_pInplaceEdit->SetFocus();
    // CreateInplaceEdit may be overridden to return another kind of window, so the whole text is
    // selected only in a real edit control.
    if (m_pInplaceEdit->IsKindOf(RUNTIME_CLASS(CEdit))) static_cast<CEdit*>(m_pInplaceEdit)->SetSel(0, -1);
    return TRUE;
}

CWnd* CKTDiagramVisualObject::CreateInplaceEdit(const CRect& rect, CKTDiagramTextDataObject* text, BOOL& putText)
{
    CWnd* owner = GetParentWnd();
    // A child window cannot be created without a live parent window.
    if (text == nullptr || owner == nullptr || owner->GetSafeHwnd() == nullptr) return nullptr;
    const CKTTextFormat& format = text->GetTextFormat();
    DWORD style = WS_CHILD | WS_VISIBLE;
    // Leaving out ES_AUTOHSCROLL makes the multi-line control wrap at its right edge, while the
    // single-line one scrolls sideways.
    style |= format.IsWordWrap() ? (ES_MULTILINE | ES_AUTOVSCROLL) : (ES_AUTOHSCROLL | ES_AUTOVSCROLL);
    if (format.GetTextAlignment() == kTrailing) style |= ES_RIGHT;
    if (format.GetTextAlignment() == kCentred) style |= ES_CENTER;
    auto* edit = new CEdit();
    if (!edit->Create(style, rect, owner, kInplaceEditId)) {
        delete edit;
        return nullptr;
    }
    putText = TRUE;
    return edit;
}

void CKTDiagramVisualObject::DestroyInplaceEdit()
{
    if (m_pInplaceEdit != nullptr) {
        // The window goes before its object, and the font last, because the control keeps using
        // the font handle it was given without copying it.
        if (m_pInplaceEdit->GetSafeHwnd() != nullptr) m_pInplaceEdit->DestroyWindow();
        delete m_pInplaceEdit;
        m_pInplaceEdit = nullptr;
    }
    m_fontInplaceEdit.DeleteObject();
}

void CKTDiagramVisualObject::UpdateInplaceEditFont()
{
    if (m_pInplaceEdit == nullptr || m_pInplaceEdit->GetSafeHwnd() == nullptr) return;
    CKTDiagramTextDataObject* text = GetEditableDataObject(m_nInplaceEditData);
    if (text == nullptr) return;
    CKTTextFormat format(text->GetTextFormat());
    // The scale is applied to a local copy, so the text's own format is unchanged.
    if (text->GetScale() != 1.0f) format.ApplyScale(text->GetScale(), FALSE);
    LOGFONT logFont{};
    format.ToLogFont(logFont);
    CFont font;
    if (!font.CreateFontIndirect(&logFont)) return;
    // The window takes the new font before the old one is deleted.
    m_pInplaceEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    m_fontInplaceEdit.DeleteObject();
    // Detaching hands the handle over to the member; otherwise the local object would delete the
    // font in use as it goes out of scope.
    m_fontInplaceEdit.Attach(font.Detach());
}

// Checks the text as it stands in the editor and neither stores it nor closes the editor.
BOOL CKTDiagramVisualObject::ValidateInplaceEditText()
{
    if (m_pInplaceEdit == nullptr) return FALSE;
    CKTDiagramTextDataObject* text = GetEditableDataObject(m_nInplaceEditData);
    if (text == nullptr) return FALSE;
    CString typed;
    m_pInplaceEdit->GetWindowText(typed);
    return text->ValidateText(typed);
}

BOOL CKTDiagramVisualObject::UpdateDataFromInplaceEdit()
{
    if (m_pInplaceEdit == nullptr || m_nInplaceEditData < 0) return FALSE;
    CKTDiagramTextDataObject* text = GetEditableDataObject(m_nInplaceEditData);
    if (text == nullptr) return FALSE;
    CString typed;
    m_pInplaceEdit->GetWindowText(typed);
    // Unchanged text counts as success but neither marks the item dirty nor notifies the
    // container.
    if (typed == text->GetText()) return TRUE;
    const BOOL stored = text->SetText(typed);
    // The container is told only after the text has been accepted, so its handler reads the new
    // value.
    if (stored) {
        SetDirty();
        if (CKTDiagramVisualContainer* container = GetDiagramContainer())
            container->OnItemTextChanged(this, m_nInplaceEditData);
    }
    return stored;
}

BOOL CKTDiagramVisualObject::EndInplaceEdit()
{
    // Typed text is not stored here, so UpdateDataFromInplaceEdit has to be called first to keep
    // it. With the index cleared before the window goes, a call to that method during the
    // destruction returns FALSE.
    m_nInplaceEditData = -1;
    DestroyInplaceEdit();
    return TRUE;
}
