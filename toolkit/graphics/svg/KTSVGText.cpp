#include "toolkit/graphics/svg/KTSVGText.h"

IMPLEMENT_DYNCREATE(CKTSVGText, CKTSVGBase)

void CKTSVGText::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* text = dynamic_cast<const CKTSVGText*>(&other);
    if (text == nullptr || text == this) return;
    m_runs.clear();
    m_text = text->m_text;
    m_xSet = text->m_xSet;
    m_ySet = text->m_ySet;
    m_dy = text->m_dy;
    m_yInEm = text->m_yInEm;
    m_dyInEm = text->m_dyInEm;
    for (const auto& run : text->m_runs) {
        CKTSVGBase* copy = run->Clone(this);
        if (auto* textRun = dynamic_cast<CKTSVGText*>(copy)) m_runs.emplace_back(textRun);
        else delete copy;
    }
}
