/*
 * Keeps what a whole SVG document shares and answers for it at the root. A nested "svg" has a
 * parent, so it hands messages and the alpha pass upwards and otherwise acts as the view box it
 * derives from. BeginReading and EndReading bracket a read, and a guard object in Draw brackets a
 * drawing; inside either, style lookups use one cached map of the tree's rules. Lookups by id go
 * through the id table, which NoteReadId and NoteTreeChange keep informed. Element, depth and
 * marker limits are counted here, and passing one leaves a single message instead of one per
 * element.
 */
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
    // ApplyDefaultFill reads these colours from the root only, so a nested "svg" leaves its own
    // copies alone.
    operation.ApplyToColor(m_defaultFillColor);
    operation.ApplyToColor(m_backgroundColor);
}

const CKTTextFormat& CKTSVG::GetDefaultTextFormat()
{
    // Both a family and a size are needed for the stored format to count; once filled it is
    // returned as it is.
    if (!m_defaultTextFormat.GetFamily().IsEmpty() && m_defaultTextFormat.GetSize() != 0) return m_defaultTextFormat;
    LOGFONT logFont{};
    CFont& regular = globalData.fontRegular;
    if (regular.GetSafeHandle() == nullptr || regular.GetLogFont(&logFont) == 0)
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    m_defaultTextFormat.InitFromLogFont(logFont);
    m_defaultTextFormat.SetTextAlignment(0);
    return m_defaultTextFormat;
}

void CKTSVG::ResetReadLimits()
{
    m_readElements = 0;
    m_countReported = 0;
    m_depthReported = 0;
}

void CKTSVG::ReportReadLimit(int& reported, LPCSTR message)
{
    if (reported != 0) return;
    reported = 1;
    if (CStringArray* messages = GetMessageList()) messages->Add(message);
}

BOOL CKTSVG::ReserveElements(long count)
{
    // Subtracting from the limit avoids the overflow that adding count could cause. With 19990
    // elements read, 10 more fit and 11 are refused; a refused request reserves nothing.
    if (count < 0 || count > kMaxReadElements - m_readElements) {
        ReportReadLimit(m_countReported, "CKTSVGImage: too many elements; the rest is skipped");
        return FALSE;
    }
    m_readElements += count;
    return TRUE;
}

BOOL CKTSVG::MayNestAt(int depth)
{
    if (depth <= kMaxReadDepth) return TRUE;
    ReportReadLimit(m_depthReported, "CKTSVGImage: elements nested too deeply; the deeper ones are skipped");
    return FALSE;
}

int CKTSVG::Draw(CKTGraphicsManager& manager)
{
    // A nested "svg" belongs to the drawing its root has begun, so it starts no counters or rule
    // index.
    if (m_parent != nullptr) return CKTSVGViewBox::Draw(manager);
    m_markerDepth = 0;
    m_nestedMarkers = 0;
    // Every text run looks the rules up again before it is drawn.
    struct DrawingRules {
        explicit DrawingRules(CKTSVG& document) : m_document(document)
        {
            // A counter, not a flag, so that a drawing started inside another keeps the index
            // until the outer one ends.
            ++m_document.m_drawingRules;
            m_document.m_ruleIndexValid = false;
        }
        ~DrawingRules()
        {
            // The index also survives while a read is still using it.
            if (--m_document.m_drawingRules > 0 || m_document.m_readingRules) return;
            m_document.m_ruleIndex.clear();
            m_document.m_ruleIndexValid = false;
        }
        CKTSVG& m_document;
    } drawing(*this);
    return CKTSVGViewBox::Draw(manager);
}

BOOL CKTSVG::BeginMarker()
{
    // The outermost marker does not count towards kMaxNestedMarkers. EndMarker lowers only the
    // depth, since m_nestedMarkers is a total for the drawing. After FALSE nothing was counted, so
    // EndMarker must not follow.
    const bool nested = m_markerDepth > 0;
    if (m_markerDepth >= kMaxMarkerDepth || (nested && m_nestedMarkers >= kMaxNestedMarkers)) {
        ReportReadLimit(m_markerReported, "CKTSVGImage: markers nested too deeply or too often; the deeper ones are skipped");
        return FALSE;
    }
    ++m_markerDepth;
    if (nested) ++m_nestedMarkers;
    return TRUE;
}

void CKTSVG::EndMarker()
{
    if (m_markerDepth > 0) --m_markerDepth;
}

CKTSVGBase* CKTSVG::FindById(const CString& id, BOOL defsOnly)
{
    if (m_parent != nullptr || defsOnly) return CKTSVGViewBox::FindById(id, defsOnly);
    return m_ids.Find(*this, id);
}

void CKTSVG::BeginReading()
{
    if (m_parent != nullptr) return;
    m_ids.BeginReading();
    m_readingRules = true;
    m_ruleIndexValid = false;
}

void CKTSVG::EndReading()
{
    if (m_parent != nullptr) return;
    m_ids.EndReading();
    m_readingRules = false;
    m_ruleIndexValid = false;
    if (m_drawingRules == 0) m_ruleIndex.clear();
}

const std::map<CString, CKTSVGStyle>& CKTSVG::RuleIndex() const
{
    if (!m_ruleIndexValid) {
        m_ruleIndex.clear();
        // The base version is named explicitly: the override would call RuleIndex again while the
        // index is still invalid, without end.
        CKTSVGViewBox::CollectRules(m_ruleIndex);
        m_ruleIndexValid = true;
    }
    return m_ruleIndex;
}

BOOL CKTSVG::FindStyle(const CString& selector, CKTSVGStyle& style)
{
    if (!UsesRuleIndex()) return CKTSVGViewBox::FindStyle(selector, style);
    if (selector.IsEmpty()) return FALSE;
    const auto& rules = RuleIndex();
    const auto rule = rules.find(selector);
    if (rule == rules.end()) return FALSE;
    style = rule->second;
    return TRUE;
}

void CKTSVG::CollectRules(std::map<CString, CKTSVGStyle>& rules) const
{
    if (!UsesRuleIndex()) {
        CKTSVGViewBox::CollectRules(rules);
        return;
    }
    // emplace keeps a selector that is already in rules, so the first one collected wins.
    for (const auto& [selector, style] : RuleIndex()) rules.emplace(selector, style);
}

void CKTSVG::NoteReadId(CKTSVGBase& element)
{
    if (m_parent == nullptr) m_ids.Note(element);
}

void CKTSVG::NoteTreeChange(bool removed)
{
    if (m_parent == nullptr) m_ids.TreeChanged(removed);
}

BOOL CKTSVG::FindsElementsBeingRead() const
{
    return m_parent == nullptr && m_ids.HoldsElementsBeingRead() ? TRUE : FALSE;
}
