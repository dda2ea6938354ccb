// A window host for the toolkit's grid: the grid is made over the object's
// rectangle at the container's scale (its zoom follows the larger of the
// two ratios), and the host keeps the grid's whole colour record and its
// stored themes.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/visualctrl/KTWndHostVisualObject.h"

class CKTGridCtrl;

class CKTGridVisualObject : public CKTWndHostVisualObject {
    DECLARE_DYNCREATE(CKTGridVisualObject)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    explicit CKTGridVisualObject(CKTVisualContainer* container = nullptr, CRuntimeClass* windowClass = nullptr);

    CWnd* CreateWnd(const CRect& rect, UINT id, CWnd* parent) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;

    // The grid, or null when the window is of another class.
    CKTGridCtrl* GetGrid();
    // Kept for the grid; the window is not made for it.
    // Copies the record; a grid window that exists takes it at once.
    void SetColors(const CKTGridColors& colors);
    const CKTGridColors& GetColors() const { return *m_pColors; }

protected:
    void ApplyThemeColors(int index) override { SetColors(m_gridThemes.Get(index)); }
    void StoreCurrentColors(int index) override { m_gridThemes.Store(index, *m_pColors); }
    int AddThemeCopy(int base) override { return m_gridThemes.Add(base, *m_pColors); }
    bool RemoveTheme(int index) override { return m_gridThemes.Remove(index, m_nColorTheme); }
    void ResizeThemes(int count) override { m_gridThemes.SetCount(count, *m_pColors); }
    int GetThemeCount() const override { return m_gridThemes.GetCount(); }

private:
    double ZoomForScale() const;

    std::unique_ptr<CKTGridColors> m_pColors = std::make_unique<CKTGridColors>();
    KTHostColorThemes<CKTGridColors> m_gridThemes;
};
