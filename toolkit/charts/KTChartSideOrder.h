// The back-to-front order of a 3-D chart's sides: for each side, the sides
// drawn before it. Working it out compares every pair of sides (n² depth
// tests), so it is worked out again only when what it depends on changed —
// how many sides there are, which of them share a shape, their planes,
// outlines and facing, and on which side of a quarter turn the view is
// rotated — and otherwise given back as it was found the last time, by the
// sides' places in the list.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <cstdint>
#include <utility>
#include <vector>

class CKTChartSide3D;

class CKTChartSideOrder {
public:
    // Empties each side's draw-before list and fills it (no side null).
    void Apply(const std::vector<CKTChartSide3D*>& sides, BOOL reversed);
    // How many times the pairs of sides were compared.
    int GetSortCount() const { return m_nSorts; }

private:
    // Everything a comparison of two sides reads, exactly (bits, not values).
    static std::vector<std::uint64_t> MakeKey(const std::vector<CKTChartSide3D*>& sides, BOOL reversed);

    std::vector<std::uint64_t> m_key;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_edges;  // (side, one drawn before it), in list order
    int m_nSorts = 0;
};
