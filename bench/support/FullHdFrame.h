// A memory DC over a full-HD 32-bit section (1920 x 1080) with a graphics
// manager of one back end drawing on it, unbuffered: the frame the back
// ends' benchmarks draw on.
#pragma once

#include <memory>

#include <windows.h>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"

constexpr int kFullHdWidth = 1920;
constexpr int kFullHdHeight = 1080;

template <class Manager>
class FullHdFrame {
public:
    FullHdFrame()
    {
        m_bitmap = CKTDrawManager::CreateDibSection32(CSize(kFullHdWidth, kFullHdHeight), nullptr);
        m_memory = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_memory, m_bitmap);
        m_dc.Attach(m_memory);
        manager = std::make_unique<Manager>(&m_dc, FALSE);
    }
    ~FullHdFrame()
    {
        manager.reset();
        m_dc.Detach();
        SelectObject(m_memory, m_previous);
        DeleteDC(m_memory);
        DeleteObject(m_bitmap);
    }
    FullHdFrame(const FullHdFrame&) = delete;
    FullHdFrame& operator=(const FullHdFrame&) = delete;

    std::unique_ptr<Manager> manager;
    CDC& dc() { return m_dc; }

private:
    HBITMAP m_bitmap = nullptr;
    HDC m_memory = nullptr;
    HGDIOBJ m_previous = nullptr;
    CDC m_dc;
};
