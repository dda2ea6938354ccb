#include "toolkit/toolbars/KTCustomizeButton.h"

#include "toolkit/core/KTGlobalUtils.h"

IMPLEMENT_SERIAL(CCustomizeButton, CKTToolbarButton, 1)

namespace {
constexpr int kChevronThickness = 12;
}  // namespace

CCustomizeButton::CCustomizeButton(UINT command, LPCSTR text)
    : CKTToolbarButton(0, -1, text, FALSE, TRUE), m_customizeCommand(command)
{
}

CCustomizeButton::~CCustomizeButton() = default;

void CCustomizeButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarButton::CopyFrom(other);
    if (const auto* chevron = dynamic_cast<const CCustomizeButton*>(&other)) {
        m_customizeCommand = chevron->m_customizeCommand;
        m_bSuppressed = chevron->m_bSuppressed;
        m_extraSize = chevron->m_extraSize;
    }
}

SIZE CCustomizeButton::CalcSize(CDC* /*dc*/, const CSize& defaultSize, BOOL horizontal)
{
    if (!m_bVisible || m_bSuppressed) return CSize(0, 0);
    const int thickness = KTGetGlobalUtils().ScaleIntForWindow(kChevronThickness,
                                                               m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr);
    return horizontal ? CSize(thickness + m_extraSize.cx, defaultSize.cy)
                      : CSize(defaultSize.cx, thickness + m_extraSize.cy);
}
