/*
 * Keeps the outline style fields and the native object made from them in step: the native object
 * is destroyed before a field changes. SetField does this for independent fields and skips an
 * unchanged value. Dash cap and dash style also pass through ApplyDashCapRule, because the rule
 * depends on both. Copying and loading replace all fields after a single Destroy.
 */
#include "toolkit/core/KTStrokeStyle.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNAMIC(CKTStrokeStyle, CKTGraphicsResource)

namespace {

// The rule is judged for this line width, whatever the line drawn.
constexpr double kRuleLineWidth = 1.0;
constexpr double kThinLineWidth = 2.5;

}  // namespace

CKTStrokeStyle::CKTStrokeStyle(int startCap, int endCap, int dashCap, int lineJoin, float miterLimit,
                               int dashStyle, float dashOffset)
    : m_startCap(startCap), m_endCap(endCap), m_dashCap(dashCap), m_lineJoin(lineJoin), m_miterLimit(miterLimit),
      m_dashStyle(dashStyle), m_dashOffset(dashOffset)
{
    ApplyDashCapRule();
}

// The base starts fresh, so the copy takes the fields and not the native object.
CKTStrokeStyle::CKTStrokeStyle(const CKTStrokeStyle& other) : CKTGraphicsResource()
{
    CopyFrom(other);
}

CKTStrokeStyle& CKTStrokeStyle::operator=(const CKTStrokeStyle& other)
{
    CopyFrom(other);
    return *this;
}

CKTStrokeStyle::~CKTStrokeStyle()
{
    Destroy(TRUE);
}

void CKTStrokeStyle::Destroy(BOOL unregister)
{
    if (CKTGraphicsManager* manager = ManagerToDestroyWith(unregister)) manager->DestroyStrokeStyle(*this);
}

void CKTStrokeStyle::ApplyDashCapRule()
{
    // Both widths are constants, so only style and cap decide. The change is one-way: a later
    // switch to a solid style leaves the square cap.
    if (kRuleLineWidth <= kThinLineWidth && m_dashStyle == kDot && m_dashCap == kFlatCap) m_dashCap = kSquareCap;
}

template <class T>
void CKTStrokeStyle::SetField(T& field, T value)
{
    if (field == value) return;
    Destroy(TRUE);
    field = value;
}

void CKTStrokeStyle::SetStartCap(int cap)
{
    SetField(m_startCap, cap);
}

void CKTStrokeStyle::SetEndCap(int cap)
{
    SetField(m_endCap, cap);
}

void CKTStrokeStyle::SetDashCap(int cap)
{
    // Asking for flat caps on a dotted style ends with square ones again, after a Destroy.
    if (cap == m_dashCap) return;
    Destroy(TRUE);
    m_dashCap = cap;
    ApplyDashCapRule();
}

void CKTStrokeStyle::SetLineJoin(int join)
{
    SetField(m_lineJoin, join);
}

void CKTStrokeStyle::SetDashOffset(float offset)
{
    SetField(m_dashOffset, offset);
}

void CKTStrokeStyle::SetDashStyle(int style, float offset)
{
    // An omitted offset is 0 and replaces the stored one; the custom dashes stay stored whatever
    // the style.
    if (style == m_dashStyle && offset == m_dashOffset) return;
    Destroy(TRUE);
    m_dashStyle = style;
    m_dashOffset = offset;
    ApplyDashCapRule();
}

void CKTStrokeStyle::SetCustomDashes(const std::vector<float>& dashes)
{
    // There is no comparison with the old dashes, so each call destroys the native object. Of 1500
    // dashes the first 1024 are kept.
    Destroy(TRUE);
    const std::size_t kept = std::min(dashes.size(), static_cast<std::size_t>(kMaxDashes));
    m_dashes.assign(dashes.begin(), dashes.begin() + static_cast<std::ptrdiff_t>(kept));
    m_dashStyle = kCustomDash;
    ApplyDashCapRule();
}

BOOL CKTStrokeStyle::IsEqual(const CKTStrokeStyle& other) const
{
    const bool scalars = m_startCap == other.m_startCap && m_endCap == other.m_endCap &&
                         m_dashCap == other.m_dashCap && m_lineJoin == other.m_lineJoin &&
                         m_miterLimit == other.m_miterLimit && m_dashStyle == other.m_dashStyle &&
                         m_dashOffset == other.m_dashOffset;
    // Compared even when the style is not custom. memcmp is skipped for empty arrays, whose data()
    // may be null.
    const bool dashes = m_dashes.size() == other.m_dashes.size() &&
                        (m_dashes.empty() ||
                         std::memcmp(m_dashes.data(), other.m_dashes.data(), m_dashes.size() * sizeof(float)) == 0);
    return (scalars && dashes) ? TRUE : FALSE;
}

void CKTStrokeStyle::CopyFrom(const CKTStrokeStyle& other)
{
    // Equal styles return early, so the native object survives the assignment.
    if (&other == this || IsEqual(other)) return;
    Destroy(TRUE);
    m_dashes = other.m_dashes;
    m_startCap = other.m_startCap;
    m_endCap = other.m_endCap;
    m_dashCap = other.m_dashCap;
    m_lineJoin = other.m_lineJoin;
    m_miterLimit = other.m_miterLimit;
    m_dashStyle = other.m_dashStyle;
    m_dashOffset = other.m_dashOffset;
}

void CKTStrokeStyle::SerializeFromArchive(CArchive& archive)
{
    if (archive.IsStoring()) {
        // This order and these types are the stored format; the reading side below must match
        // them.
        archive << static_cast<LONG>(m_startCap) << static_cast<LONG>(m_endCap) << static_cast<LONG>(m_dashCap)
                << static_cast<LONG>(m_lineJoin) << m_miterLimit << static_cast<LONG>(m_dashStyle) << m_dashOffset;
        archive.WriteCount(m_dashes.size());
        for (const float dash : m_dashes) archive << dash;
        return;
    }
    // Read everything first: a short or corrupt archive leaves the style
    // as it was (the archive throws at the end of its data).
    LONG startCap = 0, endCap = 0, dashCap = 0, lineJoin = 0, dashStyle = 0;
    float miterLimit = 0.0f, dashOffset = 0.0f;
    archive >> startCap >> endCap >> dashCap >> lineJoin >> miterLimit >> dashStyle >> dashOffset;
    const DWORD_PTR count = archive.ReadCount();
    // Checked before the vector is sized, so a damaged count cannot ask for a huge allocation;
    // 1024 passes, 1025 throws.
    if (count > static_cast<DWORD_PTR>(kMaxDashes)) AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<float> dashes(static_cast<std::size_t>(count));
    for (float& dash : dashes) archive >> dash;
    // Nothing below reads the archive, so the old state is given up only once the new one is
    // complete.
    Destroy(TRUE);
    m_startCap = startCap;
    m_endCap = endCap;
    m_dashCap = dashCap;
    m_lineJoin = lineJoin;
    m_miterLimit = miterLimit;
    m_dashStyle = dashStyle;
    m_dashOffset = dashOffset;
    m_dashes = std::move(dashes);
}
