// A dense matrix of doubles with a linear solver (Gaussian elimination
// with partial pivoting). A pivot that is zero, or negligible against the
// largest element of its column, makes the solve fail.
#pragma once

#include <cstddef>
#include <vector>

class CKTMatrix {
public:
    CKTMatrix() = default;
    CKTMatrix(int rows, int columns, double fill = 0.0) { Resize(rows, columns, fill); }

    // Counts that are not both positive only refill the current elements.
    void Resize(int rows, int columns, double fill = 0.0);
    void Free();
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    double& At(int row, int column) { return m_data[static_cast<size_t>(row) * m_nColumns + column]; }
    double At(int row, int column) const { return m_data[static_cast<size_t>(row) * m_nColumns + column]; }

    // Solves this (square) matrix times x = b; the matrix and b are
    // consumed. FALSE for a singular (or nearly singular) system, a
    // non-square matrix or a right side of another size.
    bool Solve(std::vector<double>& b, std::vector<double>& x);

private:
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<double> m_data;
};
