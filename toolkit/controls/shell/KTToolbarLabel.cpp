/*
 * Measures and paints a toolbar button as bare text by changing the button's own fields for the
 * length of one base-class call and putting them back afterwards. A scope object does the
 * switching, so CalcSize and Paint share the image rule and differ only in the enabled look.
 * FillAccData works apart from this and reads the live fields.
 */
#include "toolkit/controls/shell/KTToolbarLabel.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/docking/KTBaseControlBar.h"

IMPLEMENT_SERIAL(CKTToolbarLabel, CKTToolbarButton, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kRoleStaticText = 41;
constexpr int kStateReadOnly = 0x40;
constexpr int kStateInvisible = 0x8000;

// Shows the button without its image (and, when asked, enabled) for the
// scope's life.
class PlainLabelScope {
public:
    PlainLabelScope(CKTToolbarButton& button, BOOL enabled)
        : m_button(button), m_image(button.m_bImage), m_style(button.m_nStyle)
    {
        m_button.m_bImage = FALSE;
        if (enabled) m_button.m_nStyle &= ~CKTToolbarButton::kDisabled;
    }
    ~PlainLabelScope()
    {
        m_button.m_bImage = m_image;
        // The whole style word goes back, so a style change made by the base class during the call
        // does not survive it.
        m_button.m_nStyle = m_style;
    }
    PlainLabelScope(const PlainLabelScope&) = delete;
    PlainLabelScope& operator=(const PlainLabelScope&) = delete;

private:
    CKTToolbarButton& m_button;
    BOOL m_image;
    UINT m_style;
};

}  // namespace

CKTToolbarLabel::CKTToolbarLabel(UINT command, LPCSTR text) : CKTToolbarButton(command, -1, text, FALSE, TRUE)
{
    m_bText = TRUE;
}

SIZE CKTToolbarLabel::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    // Without text the label takes no room, and the base class is not asked.
    if (m_strText.IsEmpty()) return CSize(0, 0);
    PlainLabelScope plain(*this, FALSE);
    return CKTToolbarButton::CalcSize(dc, defaultSize, horizontal);
}

void CKTToolbarLabel::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal, BOOL customizing,
                            BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    PlainLabelScope plain(*this, TRUE);
    CKTToolbarButton::Paint(dc, rect, images, horizontal, customizing, highlighted, drawBorder, grayDisabledButtons);
}

BOOL CKTToolbarLabel::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    data.Clear();
    data.m_strAccName = m_strText;
    data.m_strAccName.Remove('&');
    data.m_nAccRole = kRoleStaticText;
    const auto* bar = dynamic_cast<const CKTBaseControlBar*>(window);
    // The layout, the label itself or its bar can each hide it; a window that is not a control bar
    // has no say.
    const bool hidden = m_bHiddenByLayout || !m_bVisible || (bar != nullptr && !bar->IsVisible());
    data.m_bAccState = hidden ? kStateInvisible : kStateReadOnly;
    data.m_rectAccLocation = Rect();
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->ClientToScreen(&data.m_rectAccLocation);
    return TRUE;
}
