#include "toolkit/graphics/svg/KTSVG.h"

IMPLEMENT_DYNCREATE(CKTSVG, CKTSVGViewBox)

CStringArray* CKTSVG::GetMessageList()
{
    return m_parent != nullptr ? m_parent->GetMessageList() : &m_messages;
}

int CKTSVG::IsAlphaPass()
{
    return m_parent != nullptr ? m_parent->IsAlphaPass() : m_alphaPass;
}

void CKTSVG::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGViewBox::CopyFrom(other);
}

void CKTSVG::VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done, bool forced)
{
    CKTSVGViewBox::VisitColorOperation(operation, done, forced);
    // After the tree, so that default fills taken during the walk change once.
    if (m_parent != nullptr || !operation.ChangesDocumentColors()) return;
    operation.ApplyToColor(m_defaultFillColor);
    operation.ApplyToColor(m_backgroundColor);
}
