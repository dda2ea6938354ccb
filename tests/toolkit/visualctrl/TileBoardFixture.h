// A tile-board control on the headless desktop (GDI back end) in a parent
// that collects the board's reports, with a scene of three groups: group 1
// two regular tiles, group 2 a wide tile and a regular one, group 3 a
// large tile; a clickable caption for group 2 and a plain one for group 3.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VisualCtrlFixture.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visualctrl/KTWinUITilesCtrl.h"

struct TileReport {
    std::string name;
    LPARAM lParam = 0;
};

struct TileBoardFixture {
    marlevo::testkit::HeadlessDesktop desktop;
    // The global data of this desktop before the board is made (it reads
    // the DPI and the regular font).
    bool rebuilt = (KTRebuildGlobalDataForTest(), true);
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTWinUITilesCtrl ctrl;
    std::vector<TileReport> reports;
    std::vector<CKTWinUITile*> tiles;
    double scale = 1.0;  // the desktop's DPI over 96

    TileBoardFixture(int width, int height, int dpi = 96) : desktop(width + 40, height + 40, dpi), scale(dpi / 96.0)
    {
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, width + 40, height + 40);
        spy.SetHandler([this](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (window != parent) return false;
            const char* name = ReportName(message);
            if (name == nullptr) return false;
            reports.push_back({name, lParam});
            result = 0;
            return true;
        });
        ctrl.Create(CRect(0, 0, width, height), CWnd::FromHandle(parent), 100);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    }
    ~TileBoardFixture()
    {
        spy.SetHandler(nullptr);
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    TileBoardFixture(const TileBoardFixture&) = delete;
    TileBoardFixture& operator=(const TileBoardFixture&) = delete;

    static const char* ReportName(UINT message)
    {
        if (message == VIVI_ON_CLICK_WINUI_UI_TILE) return "TILE";
        if (message == VIVI_ON_CLICK_WINUI_GROUP_CAPTION) return "GROUP";
        if (message == VIVI_ON_CLICK_WINUI_CAPTION_BUTTON) return "BUTTON";
        if (message == VIVI_ON_CLICK_WINUI_NAV_BACK_BUTTON) return "BACK";
        if (message == VIVI_ON_CREATE_WINUI_VIEW) return "CREATE_VIEW";
        if (message == VIVI_ON_CLOSE_WINUI_VIEW) return "CLOSE_VIEW";
        return nullptr;
    }

    CKTWinUITiles& board() { return *ctrl.GetTiles(); }

    CKTWinUITile* Tile(const char* name, int group, DAVI_WINUI_TILE_TYPE type = DAVI_WINUI_TILE_REGULAR)
    {
        auto* tile = new CKTWinUITile(name, type);
        board().AddTile(tile, group);
        tiles.push_back(tile);
        return tile;
    }

    // Three groups with captions; a small square (at the desktop's DPI) so
    // that the board fits.
    void BuildScene()
    {
        board().SetSquareSize(CKTSize(90 * scale, 70 * scale));
        board().SetHorzMargin(10 * scale);
        board().SetVertMargin(10 * scale);
        board().SetCaption("Start");
        Tile("Mail", 1)->SetBadgeNumber(3);
        Tile("News", 1)->SetBadgeGlyph(5);
        Tile("Photos", 2, DAVI_WINUI_TILE_WIDE)->SetHeader("Summer");
        Tile("Music", 2)->SetBadgeGlyph(7);
        CKTWinUITile* large = Tile("Weather", 3, DAVI_WINUI_TILE_LARGE);
        large->SetHeader("21");
        large->SetText("Sunny, light wind from the west");
        // Its own dark background, so its own light text whatever the look's.
        large->SetBackground(CKTBrush(CKTColor::FromColorRef(RGB(0, 120, 215))));
        large->SetTextColor(CKTColor(1, 1, 1));
        board().SetGroupCaption(2, "Media", CKTColor(), TRUE);
        board().SetGroupCaption(3, "Outside", CKTColor(), FALSE, CKTBrush(CKTColor::FromColorRef(RGB(100, 160, 210))));
    }

    // A 32 x 32 picture: an orange square with a white bar.
    static CKTImage Picture()
    {
        const HDC screen = ::GetDC(nullptr);
        const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 32, 32);
        const HDC dc = ::CreateCompatibleDC(screen);
        const HGDIOBJ old = ::SelectObject(dc, bitmap);
        const RECT all{0, 0, 32, 32}, bar{4, 12, 28, 20};
        const HBRUSH orange = ::CreateSolidBrush(RGB(255, 140, 0)), white = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(dc, &all, orange);
        ::FillRect(dc, &bar, white);
        ::SelectObject(dc, old);
        ::DeleteObject(orange);
        ::DeleteObject(white);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
        return CKTImage(bitmap, TRUE, TRUE);
    }

    void Paint()
    {
        ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpTranslated();
    }
    POINT Screen(const CKTPoint& point) const
    {
        POINT screen{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
        ::ClientToScreen(ctrl.GetSafeHwnd(), &screen);
        return screen;
    }
    POINT Centre(const CKTWinUIBaseObject* item) const { return Screen(item->GetRect().CenterPoint()); }
    std::vector<std::string> Names()
    {
        PumpTranslated();
        std::vector<std::string> names;
        for (const TileReport& report : reports) names.push_back(report.name);
        reports.clear();
        return names;
    }
};
