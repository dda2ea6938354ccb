// The operations the packet reader and the input need of a transport-stream
// source. The input plug-in adapter implements it over a device plug-in object;
// tests and benchmarks implement it over memory.
//
// Threading: the thread that opens an input calls the set-up operations; afterwards
// only the input's thread calls the data and bitrate operations.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

struct CDeviceParameters;

class CTsSource {
public:
    virtual ~CTsSource() = default;

    virtual const char* GetName() = 0;
    virtual void SetParameters(const CDeviceParameters* parameters) = 0;
    virtual void SetOption(int option) = 0;
    virtual int Open(HWND owner, int mode) = 0;  // 1 = opened
    virtual void Close() = 0;
    virtual int Start() = 0;                     // 1 = delivering
    virtual void Stop() = 0;

    virtual void Read(unsigned char* destination, unsigned count) = 0;  // copies exactly count
    virtual unsigned GetAvailable() = 0;
    // The source's buffer capacity in bytes; 0 when it does not say.
    virtual int GetBufferSize() { return 0; }
    virtual int IsRunning() = 0;
    virtual int GetLastError() = 0;  // end or error code once the source stopped; after a
                                     // failed Open, the errno that made it fail (or 0)

    // A source that holds its bytes in memory may lend them in place of copies: the
    // bytes that follow each other from the oldest unread one, `count` of them
    // (null and 0: nothing to lend, or the source does not lend). Lent bytes still
    // count as available until Consume drops them, as Read would; the pointer holds
    // until the next Lend, Read, Consume or Stop.
    virtual const uint8_t* Lend(unsigned& count)
    {
        count = 0;
        return nullptr;
    }
    virtual void Consume(unsigned count) { (void)count; }
    // A source filled by a thread of its own may let the reader wait for its bytes:
    // while it holds fewer than `minimum` (as GetAvailable counts), waits until it
    // does or `timeoutUs` passed, and returns true; false at once when it holds
    // them already or cannot wait, and the reader sleeps instead.
    virtual bool WaitForBytes(unsigned minimum, unsigned timeoutUs)
    {
        (void)minimum;
        (void)timeoutUs;
        return false;
    }

    virtual int HasHardwareBitrate() = 0;
    virtual int GetHardwareBitrate() = 0;   // bit/s
    virtual int GetMeasuredBitrate() = 0;   // bit/s; 0 or less: none yet
    virtual int QueryStatus() = 0;
};
