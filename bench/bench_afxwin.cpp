// The class library's window side: dispatch through a three-level message
// map, routing a command nobody handles, and one idle pass over 1,000
// permanent descendants.
#include <benchmark/benchmark.h>

#include <afx.h>

#include <memory>
#include <vector>

namespace {

LPCSTR WindowClass()
{
    return AfxRegisterWndClass(0);
}

class LevelOne : public CWnd {
public:
    long sized = 0;

protected:
    void OnSize(UINT, int cx, int) { sized += cx; }
    void OnTimer(UINT_PTR) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LevelOne, CWnd)
    ON_WM_TIMER()
    ON_WM_SIZE()
END_MESSAGE_MAP()

class LevelTwo : public LevelOne {
protected:
    void OnMove(int, int) {}
    void OnClose() {}
    void OnMenu() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LevelTwo, LevelOne)
    ON_WM_MOVE()
    ON_WM_CLOSE()
    ON_COMMAND(100, OnMenu)
END_MESSAGE_MAP()

class LevelThree : public LevelTwo {
protected:
    void OnPaint() { Default(); }
    void OnMouseMove(UINT, CPoint) {}
    void OnKeyDown(UINT, UINT, UINT) {}
    void OnUpdateMenu(CCmdUI*) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LevelThree, LevelTwo)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_UPDATE_COMMAND_UI(100, OnUpdateMenu)
END_MESSAGE_MAP()

// The handler sits in the deepest base, so each message searches three maps.
static void BM_DispatchThroughThreeLevelMap(benchmark::State& state)
{
    LevelThree window;
    window.CreateEx(0, WindowClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(::SendMessageA(window.m_hWnd, WM_SIZE, 0, MAKELPARAM(1, 1)));
    window.DestroyWindow();
}
BENCHMARK(BM_DispatchThroughThreeLevelMap);

// A menu command no map handles: the update check and the search both go through every map.
static void BM_RouteUnhandledCommand(benchmark::State& state)
{
    LevelThree window;
    window.CreateEx(0, WindowClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(::SendMessageA(window.m_hWnd, WM_COMMAND, MAKEWPARAM(999, 0), 0));
    window.DestroyWindow();
}
BENCHMARK(BM_RouteUnhandledCommand);

// One OnIdle(0) pass: WM_IDLEUPDATECMDUI to a visible main window and its 1,000 permanent descendants.
static void BM_IdlePassOverThousandDescendants(benchmark::State& state)
{
    CWinApp app("bench");
    LevelThree main;
    main.CreateEx(0, WindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                  nullptr);
    std::vector<std::unique_ptr<CWnd>> children;
    for (int group = 0; group < 10; ++group) {
        auto parent = std::make_unique<CWnd>();
        parent->Create(WindowClass(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &main,
                       UINT(group + 1));
        for (int i = 0; i < 99; ++i) {
            auto child = std::make_unique<CWnd>();
            child->Create(WindowClass(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 2, 2),
                          parent.get(), UINT(1000 + i));
            children.push_back(std::move(child));
        }
        children.push_back(std::move(parent));
    }
    app.m_pMainWnd = &main;
    for (auto _ : state)
        benchmark::DoNotOptimize(app.OnIdle(0));
    state.counters["descendants"] = double(children.size());
    app.m_pMainWnd = nullptr;
    children.clear();
    main.DestroyWindow();
}
BENCHMARK(BM_IdlePassOverThousandDescendants);

}  // namespace
