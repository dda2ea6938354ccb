// "svg": the document root (or a nested viewport) with what belongs to the
// whole document: its font, render scales, messages, default fill,
// background and the id filter of the colour operations.
#pragma once

#include <map>
#include <vector>

#include "toolkit/graphics/svg/KTSVGViewBox.h"
#include "toolkit/graphics/svg/SvgIdTable.h"

class CKTSVG : public CKTSVGViewBox {
    DECLARE_DYNCREATE(CKTSVG)

public:
    CKTSVG() { m_elementName = "svg"; }
    // A nested "svg" element.
    CKTSVG(CKTSVGBase* parent, CKTXmlNode& node) : CKTSVGViewBox(parent, node) {}

    // Reading limits of one document: nesting depth and element count.
    static constexpr int kMaxReadDepth = 64;
    static constexpr long kMaxReadElements = 20000;
    // Counts count more elements read or copied into this document; FALSE
    // (reported once) when they would pass the limit.
    BOOL ReserveElements(long count);
    // FALSE (reported once) when a container this deep may not read children.
    BOOL MayNestAt(int depth);
    void ResetReadLimits();
    // Markers drawn inside markers: how deep they may nest and how many
    // such placements one drawing of the document makes at most.
    static constexpr int kMaxMarkerDepth = 16;
    static constexpr long kMaxNestedMarkers = 1024;
    // Whether a marker may be drawn now; TRUE counts it until EndMarker.
    // FALSE (reported once) past either limit.
    BOOL BeginMarker();
    void EndMarker();
    // Set once a style sheet was read into the document: until then no
    // element looks its class up while it is read.
    int m_hasRules = 0;

    // ---- ids (the document root; a nested "svg" searches as a group) ----
    // The first element with the id in document order, from the document's
    // id table; while reading, elements still being read included.
    CKTSVGBase* FindById(const CString& id, BOOL defsOnly) override;
    // Reading the whole document begins and ends (see SvgIdTable.h).
    void BeginReading();
    void EndReading();
    // An element read into this document took its id.
    void NoteReadId(CKTSVGBase& element);
    // Elements were added to or removed from this document's tree.
    void NoteTreeChange(bool removed);
    // Whether FindById answers for the elements still being read too, so
    // that no container needs searching on its own.
    BOOL FindsElementsBeingRead() const;

    // ---- style rules (the document root) ----
    // While the document is read or drawn, both answer from one index of
    // the rules in the tree (the tree's own search order: a group's rules
    // before its children's, children in document order), so that an
    // element or text run looks its classes up without searching the whole
    // tree; otherwise as a group.
    BOOL FindStyle(const CString& selector, CKTSVGStyle& style) override;
    void CollectRules(std::map<CString, CKTSVGStyle>& rules) const override;
    // Rules were read, copied, added or removed: the index is made again
    // on the next lookup.
    void NoteRulesChange() { m_ruleIndexValid = false; }

    // The root starts every drawing with fresh marker limits.
    int Draw(CKTGraphicsManager& manager) override;
    CStringArray* GetMessageList() override;
    int IsAlphaPass() override;
    void SetBackgroundColor(const CKTColor& color) override { m_backgroundColor = color; }
    double GetScaleX() override { return m_renderScaleX; }
    double GetScaleY() override { return m_renderScaleY > 0 ? m_renderScaleY : m_renderScaleX; }
    // The document-level fields stay this document's own.
    void CopyFrom(const CKTSVGBase& other) override;
    void VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done,
                             bool forced) override;

    // The document font; filled from the toolkit's regular UI font while
    // it has no family or size.
    const CKTTextFormat& GetDefaultTextFormat();

    CKTTextFormat m_defaultTextFormat;
    double m_renderScaleX = 1.0;
    double m_renderScaleY = 0;
    int m_alphaPass = 0;
    CStringArray m_messages;
    CKTColor m_defaultFillColor{0, 0, 0, 1.0};
    CKTColor m_backgroundColor;
    std::vector<CString> m_idFilter;  // ids whose subtrees alone take colour operations; empty: all

private:
    void ReportReadLimit(int& reported, LPCSTR message);

    KTSvgIdTable m_ids;
    bool UsesRuleIndex() const { return m_parent == nullptr && (m_readingRules || m_drawingRules > 0); }
    const std::map<CString, CKTSVGStyle>& RuleIndex() const;

    mutable std::map<CString, CKTSVGStyle> m_ruleIndex;
    mutable bool m_ruleIndexValid = false;
    bool m_readingRules = false;
    int m_drawingRules = 0;
    long m_readElements = 0;
    int m_countReported = 0;
    int m_depthReported = 0;
    int m_markerDepth = 0;
    long m_nestedMarkers = 0;
    int m_markerReported = 0;
};
