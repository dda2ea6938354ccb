// "g", "a" and "defs": a container that owns its children, in document
// order, and the CSS rules read inside it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "toolkit/graphics/svg/KTSVGBase.h"

class CKTSVGGroup : public CKTSVGBase {
    DECLARE_DYNCREATE(CKTSVGGroup)

public:
    CKTSVGGroup() = default;
    ~CKTSVGGroup() override;

    // Takes ownership and sets the child's parent; returns the child.
    CKTSVGBase* AddChild(CKTSVGBase* child);
    void DeleteChildren();

    CKTSVGBase* FindById(const CString& id, BOOL defsOnly) override;
    BOOL FindStyle(const CString& selector, CKTSVGStyle& style) override;
    // The union of the children's bounds, children with all-zero bounds skipped.
    CKTRect GetBounds() override;
    void CopyFrom(const CKTSVGBase& other) override;
    // Passes the rule pass on to every child.
    void ApplyCssRules() override;
    // A style sheet into this group's rules (emptied first): selectors
    // without whitespace, split at ",", repeated ones merged; "svg" and a
    // sheet of bare declarations style the group itself.
    void ReadStyleSheet(const CString& text);

    std::vector<std::unique_ptr<CKTSVGBase>> m_children;
    int m_defs = 0;
    std::map<CString, CKTSVGStyle> m_rules;

    void VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done,
                             bool forced) override;

protected:
    CKTRect GetChildrenBounds();

private:
    void StoreRule(const CString& selector, const CString& declarations);
};
