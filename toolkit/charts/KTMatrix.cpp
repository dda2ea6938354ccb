/*
 * Stores a matrix row by row in one vector and solves a square system in place: elimination turns
 * the matrix into an upper triangle, then back substitution finds the unknowns from the last row
 * up.
 */
#include "toolkit/charts/KTMatrix.h"

#include <algorithm>
#include <cmath>

namespace {

// A pivot below this share of its column's largest magnitude counts as 0.
constexpr double kRelativePivot = 1e-12;

}  // namespace

void CKTMatrix::Resize(int rows, int columns, double fill)
{
    if (rows > 0 && columns > 0) {
        m_nRows = rows;
        m_nColumns = columns;
        m_data.assign(static_cast<size_t>(rows) * columns, fill);
        return;
    }
    std::fill(m_data.begin(), m_data.end(), fill);
}

void CKTMatrix::Free()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_nRows = m_nColumns = 0;
}

bool CKTMatrix::Solve(std::vector<double>& b, std::vector<double>& x)
{
    const int k = m_nRows;
    if (k == 0 || k != m_nColumns || static_cast<int>(b.size()) != k) return false;
    // The largest magnitude in the whole matrix, taken before elimination changes it, sets the
    // pivot threshold.
    double largest = 0.0;
    for (double v : m_data) {
        if (!std::isfinite(v)) return false;
        largest = std::max(largest, std::fabs(v));
    }
    if (largest == 0.0) return false;
    for (int i = 0; i < k; ++i) {
        // Bringing up the row with the largest value keeps the factors f between -1 and 1 and
        // copes with a zero on the diagonal: rows (0, 2) and (4, 0) with b = (6, 8) are swapped
        // and give x = (2, 3).
        int pivot = i;
        for (int r = i + 1; r < k; ++r) {
            if (std::fabs(At(r, i)) > std::fabs(At(pivot, i))) pivot = r;
        }
        if (std::fabs(At(pivot, i)) <= kRelativePivot * largest) return false;
        if (pivot != i) {
            for (int c = 0; c < k; ++c) std::swap(At(i, c), At(pivot, c));
            std::swap(b[i], b[pivot]);
        }
        for (int r = i + 1; r < k; ++r) {
            const double f = At(r, i) / At(i, i);
            if (f == 0.0) continue;
            for (int c = i; c < k; ++c) At(r, c) -= f * At(i, c);
            b[r] -= f * b[i];
        }
    }
    x.assign(k, 0.0);
    for (int i = k - 1; i >= 0; --i) {
        double sum = b[i];
        for (int c = i + 1; c < k; ++c) sum -= At(i, c) * x[c];
        x[i] = sum / At(i, i);
        // b is not checked on entry, so a NaN or infinity in it is caught here, with x already
        // partly filled.
        if (!std::isfinite(x[i])) return false;
    }
    return true;
}
