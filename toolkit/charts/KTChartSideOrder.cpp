/*
 * Turns pairwise depth comparisons of a list of sides into their draw-before lists, and skips the
 * comparisons while nothing they read has changed. Apply empties the lists, builds a key from the
 * present geometry and sets it against the stored one; only a different key makes it compare the
 * pairs and replace the stored edges. The lists are filled from the edges in both cases, since
 * edges hold list positions and so also fit newly made side objects.
 */
#include "toolkit/charts/KTChartSideOrder.h"

#include <bit>
#include <unordered_map>

#include "toolkit/charts/KTChartShape3D.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartSide3D.h"
#include "toolkit/core/KTPointsArray.h"

namespace {

// Equal bits make a NaN match itself; compared as a double it would differ each time and force a
// new sort.
std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

void AppendPoints(std::vector<std::uint64_t>& key, const CKTPointsArray& points)
{
    key.push_back(static_cast<std::uint64_t>(points.GetSize()));
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        key.push_back(Bits(points[i].x));
        key.push_back(Bits(points[i].y));
        key.push_back(Bits(points[i].z));
    }
    const CKTRect& bounds = points.GetStoredBounds();
    for (double edge : {bounds.left, bounds.right, bounds.top, bounds.bottom}) key.push_back(Bits(edge));
}

}  // namespace

std::vector<std::uint64_t> CKTChartSideOrder::MakeKey(const std::vector<CKTChartSide3D*>& sides, BOOL reversed)
{
    std::vector<std::uint64_t> key;
    key.reserve(sides.size() * 24 + 1);
    key.push_back(reversed ? 1 : 0);
    key.push_back(sides.size());
    // A comparison asks only whether two sides share a shape: shapes made
    // anew by a layout with the same geometry keep the order.
    std::unordered_map<const CKTChartShape3D*, std::uint64_t> shapes;
    for (const CKTChartSide3D* side : sides) {
        // Shapes are numbered by first appearance: sides of shapes A, A, B get 0, 0, 1, whatever
        // the addresses are.
        const auto found = shapes.try_emplace(side->m_pShape, shapes.size()).first;
        key.push_back(side->m_pShape != nullptr ? found->second : ~std::uint64_t{0});
        key.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(side->m_nIndex)));
        key.push_back((side->m_bHidden ? 1u : 0u) | (side->m_bFrontFacing ? 2u : 0u));
        for (double coefficient : side->m_plane) key.push_back(Bits(coefficient));
        key.push_back(Bits(side->m_dblMeanZ));
        if (side->m_pShape != nullptr) AppendPoints(key, side->m_pShape->GetSidePolygon(side->m_nIndex));
    }
    return key;
}

void CKTChartSideOrder::Apply(const std::vector<CKTChartSide3D*>& sides, BOOL reversed)
{
    for (CKTChartSide3D* side : sides) side->ResetDrawn(FALSE);
    std::vector<std::uint64_t> key = MakeKey(sides, reversed);
    if (key != m_key) {
        m_edges.clear();
        for (size_t a = 0; a < sides.size(); ++a) {
            for (size_t b = a + 1; b < sides.size(); ++b) {
                const int order = sides[a]->CompareDepth(*sides[b], reversed, TRUE);
                // A positive order means b lies farther, so the edge reads (a, b): b is drawn
                // before a. A 0 leaves the pair without an edge.
                if (order > 0) m_edges.emplace_back(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
                else if (order < 0) m_edges.emplace_back(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(a));
            }
        }
        m_key = std::move(key);
        ++m_nSorts;
    }
    for (const auto& [side, before] : m_edges) sides[side]->AddDrawBefore(sides[before]);
}
