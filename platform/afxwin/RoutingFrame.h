// The routing frame: a frame that stands for the main window for the time of
// one step (a frame closing its documents on behalf of the application).
// While one is set, AfxGetMainWnd answers it and message boxes are owned by it.
#pragma once

class CWnd;

// The calling thread's routing frame; null without one.
CWnd* AfxGetRoutingFrame();

// Makes a frame the thread's routing frame until it goes out of scope, then
// gives back the one before.
class CPushRoutingFrame {
public:
    explicit CPushRoutingFrame(CWnd* frame);
    ~CPushRoutingFrame();
    CPushRoutingFrame(const CPushRoutingFrame&) = delete;
    CPushRoutingFrame& operator=(const CPushRoutingFrame&) = delete;

private:
    CWnd* m_pOldFrame;
};
