// The input plug-in object as the engine calls it. The order of the virtual
// operations is the binary contract with plug-in modules: slot numbers are
// fixed, and slots the engine never calls still exist so the numbering holds.
// Slot 0 deletes the object inside its own module (the host never runs a
// plug-in's destructor or operator delete), so no compiler-generated
// destructor pair may appear in the table.
//
// Threading: the thread that opens an input calls SetParameters, SetOption,
// Open and Start; afterwards the input's thread reads. GetAvailable and
// GetBufferSize may also be called from the UI thread at any time.
#pragma once

#include "engine/DeviceParameters.h"

class CSourcePlugin {
public:
    virtual void Destroy(int flags) = 0;                              // 0: frees the object (flags 1)
    virtual const char* GetName() = 0;                                // 1: identity, zero-terminated
    virtual int Probe(void* context) = 0;                             // 2: non-zero when usable
    virtual int Open(HWND owner, int mode) = 0;                       // 3: 1 = opened
    virtual void Close() = 0;                                         // 4
    virtual int Start() = 0;                                          // 5: 1 = delivering
    virtual void Stop() = 0;                                          // 6
    // 7: the plug-in's own configuration dialog over `owner`; 1 = confirmed.
    // Called by the settings dialogs only, never while the object delivers.
    virtual int ConfigDialog(HWND owner) { (void)owner; return 0; }
    virtual int Reserved8() { return 0; }                                      // 8..11: never called
    virtual int Reserved9() { return 0; }
    virtual int Reserved10() { return 0; }
    virtual int Reserved11() { return 0; }
    virtual void Read(unsigned char* destination, unsigned count) = 0;  // 12: copies exactly count
    virtual unsigned GetAvailable() = 0;                              // 13: bytes ready to read
    virtual int GetBufferSize() = 0;                                  // 14: capacity in bytes
    virtual int IsRunning() = 0;                                      // 15: non-zero while delivering
    virtual int GetLastError() = 0;                                   // 16: end or error code (-1 end);
                                                                      //     after a failed Open, its errno or 0
    virtual int HasHardwareBitrate() = 0;                             // 17
    virtual int GetHardwareBitrate() = 0;                             // 18: bit/s
    virtual int GetMeasuredBitrate() = 0;                             // 19: bit/s, <= 0 none yet
    // 20: the parameters as the plug-in holds them (after its dialog).
    virtual void GetParameters(CDeviceParameters* parameters) { (void)parameters; }
    virtual void SetParameters(const CDeviceParameters* parameters) = 0;  // 21
    virtual void SetOption(int option) = 0;                           // 22: always 0
    virtual int QueryStatus() = 0;                                    // 23: called at thread start

protected:
    // Only Destroy ends an object; the host cannot delete through this type.
    ~CSourcePlugin() = default;
};
