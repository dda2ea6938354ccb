// The two measurements every graphics back end's benchmark makes on a
// full-HD frame (support/FullHdFrame.h): the scenes shared by the back
// ends' tests, each stretched over the whole frame, and single text lines
// of 80 characters. Frame is a frame type whose manager draws.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "GraphicsScenes.h"
#include "FullHdFrame.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTTextFormat.h"

template <class Frame>
void MeasureSharedScenes(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state) {
        for (const GraphicsScene& scene : GraphicsScenes()) {
            frame.manager->PushTransform();
            frame.manager->Scale(CKTSize(double(kFullHdWidth) / scene.width, double(kFullHdHeight) / scene.height),
                                 CKTPoint(-1, -1));
            scene.draw(*frame.manager);
            frame.manager->PopTransform();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(GraphicsScenes().size()));
}

template <class Frame>
void MeasureTextLines(benchmark::State& state)
{
    constexpr int kLineHeight = 18;
    Frame frame;
    const CString line(std::string(80, 'x').replace(0, 40, "The quick brown fox jumps over the lazy ").c_str());
    CKTTextFormat format("DejaVu Sans", 12.0f);
    const CKTBrush ink(CKTColor(0, 0, 0));
    int row = 0;
    for (auto _ : state) {
        const double top = (row++ % (kFullHdHeight / kLineHeight)) * kLineHeight;
        frame.manager->DrawText(line, CKTRect(0, kFullHdWidth, top, top + kLineHeight), format, ink);
    }
    state.SetItemsProcessed(state.iterations());
}
