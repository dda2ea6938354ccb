// The output plug-in object as the engine calls it; see SourcePlugin.h for
// why the slot order is fixed and slot 0 deletes.
//
// Threading: Write is called from input threads, the output's pump thread
// and processor threads, always under the output's lock; GetBufferState is
// called from the same threads without that lock, so a plug-in must guard
// the state it reports. Open, Start, Stop and Close run on the thread that
// starts and stops outputs.
#pragma once

#include "engine/DeviceParameters.h"

// Filled by COutputPlugin::GetBufferState. When byte 1 is not 0, the engine
// stuffs (byte 0 - byte 1) null packets after a write.
struct COutputBufferState {
    BYTE target;
    BYTE level;
};
static_assert(sizeof(COutputBufferState) == 2, "COutputBufferState is a two-byte record");

class COutputPlugin {
public:
    virtual void Destroy(int flags) = 0;                              // 0: frees the object (flags 1)
    virtual const char* GetName() = 0;                                // 1
    virtual int Open(HWND owner) = 0;                                 // 2: 1 = opened; null owner = probe
    virtual void Close() = 0;                                         // 3
    virtual int Start(int rate) = 0;                                  // 4: 1 = started (engine passes 18,000,000)
    virtual void Stop() = 0;                                          // 5
    // 6: the plug-in's own configuration dialog over `owner`; 1 = confirmed.
    virtual int ConfigDialog(HWND owner) { (void)owner; return 0; }
    virtual int Reserved7() { return 0; }                                      // 7: never called
    virtual int GetBufferState(int which, COutputBufferState* state) = 0;  // 8: non-zero = filled
    virtual int Reserved9() { return 0; }                                      // 9..12: never called
    virtual int Reserved10() { return 0; }
    virtual int Reserved11() { return 0; }
    virtual int Reserved12() { return 0; }
    virtual void Write(const unsigned char* bytes, int length) = 0;   // 13
    virtual int Reserved14() { return 0; }                                     // 14: never called
    virtual void GetParameters(CDeviceParameters* parameters) = 0;    // 15
    virtual void SetParameters(const CDeviceParameters* parameters) = 0;  // 16

protected:
    ~COutputPlugin() = default;
};
