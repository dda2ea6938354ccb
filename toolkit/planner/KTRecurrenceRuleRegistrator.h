// The rule classes the planner offers, in the order they were registered
// (the planner window registers the four kinds each time one is made).
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"

class CKTRecurrenceRuleRegistrator : public CObject {
    DECLARE_DYNAMIC(CKTRecurrenceRuleRegistrator)
public:
    CKTRecurrenceRuleRegistrator() = default;

    // 0 for a null class or one that is no rule; otherwise appended (an
    // earlier entry of the same class is not looked for) and non-zero.
    UINT RegisterRule(CRuntimeClass* ruleClass);
    INT_PTR GetCount() const { return m_rules.GetSize(); }
    CRuntimeClass* GetRule(INT_PTR index) const;

    // The process's registry.
    static CKTRecurrenceRuleRegistrator& Instance();

private:
    CArray<CRuntimeClass*, CRuntimeClass*> m_rules;
};
