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

void CKTDescriptionCheck::Report(const CString& problem)
{
    CKTDescriptionCheck* check = s_active;
    if (check == nullptr)
        return;
    if (check->m_problems.size() < kMaxProblems) {
        check->m_problems.push_back(problem);
        return;
    }
    ++check->m_dropped;
    check->m_problems.back().Format("and %zu more problems", check->m_dropped + 1);
}
