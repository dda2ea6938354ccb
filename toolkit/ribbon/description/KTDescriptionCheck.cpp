#include "toolkit/ribbon/description/KTDescriptionCheck.h"

CKTDescriptionCheck* CKTDescriptionCheck::s_active = nullptr;

CKTDescriptionCheck::CKTDescriptionCheck() : m_previous(s_active)
{
    s_active = this;
}

CKTDescriptionCheck::~CKTDescriptionCheck()
{
    s_active = m_previous;
}

void CKTDescriptionCheck::ReportDamage(const CString& problem)
{
    if (s_active != nullptr)
        s_active->m_damage.Add(problem);
}

void CKTDescriptionCheck::ReportLeftOut(const CString& what)
{
    if (s_active != nullptr)
        s_active->m_leftOut.Add(what);
}

void CKTDescriptionCheck::Lines::Add(const CString& line)
{
    if (lines.size() < kMaxLines) {
        lines.push_back(line);
        return;
    }
    ++dropped;
    lines.back().Format("and %zu more", dropped + 1);
}
