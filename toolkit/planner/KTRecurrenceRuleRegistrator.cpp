/*
 * Keeps a list of runtime classes derived from the base rule, shared by callers through Instance.
 */
#include "toolkit/planner/KTRecurrenceRuleRegistrator.h"

#include "toolkit/planner/KTRecurrenceBaseRule.h"

IMPLEMENT_DYNAMIC(CKTRecurrenceRuleRegistrator, CObject)

UINT CKTRecurrenceRuleRegistrator::RegisterRule(CRuntimeClass* ruleClass)
{
    if (ruleClass == nullptr || !ruleClass->IsDerivedFrom(RUNTIME_CLASS(CKTRecurrenceBaseRule))) return 0;
    // The index plus one, so that the first entry does not return the 0 that means refusal.
    return static_cast<UINT>(m_rules.Add(ruleClass)) + 1;
}

CRuntimeClass* CKTRecurrenceRuleRegistrator::GetRule(INT_PTR index) const
{
    return index >= 0 && index < m_rules.GetSize() ? m_rules[index] : nullptr;
}

CKTRecurrenceRuleRegistrator& CKTRecurrenceRuleRegistrator::Instance()
{
    // Built on the first call and kept until the process ends.
    static CKTRecurrenceRuleRegistrator registry;
    return registry;
}
