// The flat ribbon look's fixed ribbon answers: they hold whether a style
// is in use or not, and only the dark-style answer follows the colour style.
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager2010.h"

namespace {

constexpr int kQATCaptionOffset = 13;
constexpr int kButtonsGroupSeparatorWidth = 3;
constexpr int kQATSeparatorHeight = 3;

}  // namespace

BOOL CKTVisualManager2010::IsRibbonScenicLook() { return TRUE; }

int CKTVisualManager2010::GetRibbonQATCaptionOffset() { return kQATCaptionOffset; }

int CKTVisualManager2010::GetRibbonQATCaptionOverlap() { return 0; }

BOOL CKTVisualManager2010::IsRibbonMainButtonInTabRow() { return TRUE; }

BOOL CKTVisualManager2010::IsRibbonDarkStyle() { return m_Style == Office2010_Black; }

int CKTVisualManager2010::GetRibbonButtonsGroupSeparatorWidth() { return kButtonsGroupSeparatorWidth; }

BOOL CKTVisualManager2010::HasRibbonButtonsGroupSeparators() { return TRUE; }

void CKTVisualManager2010::DrawRibbonButtonsGroupSeparator(CDC* dc, CRect rect)
{
    if (!IsStyleInUse() || dc == nullptr || !m_ctrlRibbonGroupSeparator.IsValid()) return;
    m_ctrlRibbonGroupSeparator.Draw(dc, rect, 0);
}

int CKTVisualManager2010::GetRibbonQATSeparatorHeight() { return kQATSeparatorHeight; }

CFont* CKTVisualManager2010::GetBackstageViewButtonFont(CWnd* window)
{
    return &globalUtils.GetMediumFont(window != nullptr ? window->GetSafeHwnd() : nullptr);
}

BOOL CKTVisualManager2010::UseSecondSysButtonImages() { return TRUE; }
