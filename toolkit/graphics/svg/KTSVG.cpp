#include "toolkit/graphics/svg/KTSVG.h"

#include "toolkit/core/KTGlobalData.h"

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

const CKTTextFormat& CKTSVG::GetDefaultTextFormat()
{
    if (!m_defaultTextFormat.GetFamily().IsEmpty() && m_defaultTextFormat.GetSize() != 0) return m_defaultTextFormat;
    LOGFONT logFont{};
    CFont& regular = globalData.fontRegular;
    if (regular.GetSafeHandle() == nullptr || regular.GetLogFont(&logFont) == 0)
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    m_defaultTextFormat.InitFromLogFont(logFont);
    m_defaultTextFormat.SetTextAlignment(0);
    return m_defaultTextFormat;
}
