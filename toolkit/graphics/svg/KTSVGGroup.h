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
    // Reads the attributes, then the children.
    CKTSVGGroup(CKTSVGBase* parent, CKTXmlNode& node, int defs);
    ~CKTSVGGroup() override;

    // Takes ownership and sets the child's parent; returns the child.
    CKTSVGBase* AddChild(CKTSVGBase* child);
    void DeleteChildren();

    CKTSVGBase* FindById(const CString& id, BOOL defsOnly) override;
    BOOL FindStyle(const CString& selector, CKTSVGStyle& style) override;
    // The union of the children's bounds, children with all-zero bounds skipped.
    CKTRect GetBounds() override;
    // Each visible child with its transforms, clip and mask; "defs" draws nothing.
    int Draw(CKTGraphicsManager& manager) override;
    void PrepareManager(CKTGraphicsManager& manager) override;
    void CopyFrom(const CKTSVGBase& other) override;
    // Passes the rule pass on to every child.
    // The rule pass over this group's subtree, parents before children.
    void ApplyCssRules() override;
    void CollectRules(std::map<CString, CKTSVGStyle>& rules) const override;
    bool HasRules() const override;
    // A style sheet into this group's rules (emptied first): selectors
    // without whitespace, split at ",", repeated ones merged; "svg" and a
    // sheet of bare declarations style the group itself.
    void ReadStyleSheet(const CString& text);
    // Replaces the children with one element per supported child element;
    // others are reported and skipped. Returns 1.
    int ReadChildren(CKTXmlNode& node);
    // The copy a "use" element inserts (null when its reference is missing,
    // later in the document or too large); id receives the reference.
    CKTSVGBase* CreateUsedElement(CKTSVGBase* newParent, CKTXmlNode& use, CString& id);
    void ResolveReferences() override;

    std::vector<std::unique_ptr<CKTSVGBase>> m_children;
    int m_defs = 0;
    std::map<CString, CKTSVGStyle> m_rules;

    void VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done,
                             bool forced) override;

protected:
    CKTRect GetChildrenBounds();
    void DrawChildren(CKTGraphicsManager& manager);
    // Tells the document (when the root is one) that elements came or went.
    void NoteTreeChange(bool removed);
    // Tells the document (when the root is one) that its rules may differ.
    void NoteRulesChange();

private:
    void DrawChild(CKTSVGBase& child, CKTGraphicsManager& manager);
    // The element for one child element, null for what makes none.
    CKTSVGBase* CreateChild(const CString& name, CKTXmlNode& node, CStringArray* messages);
    void StoreRule(const CString& selector, const CString& declarations);
};
