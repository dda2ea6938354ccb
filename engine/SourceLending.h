// What an input plug-in module may offer besides its objects: the bytes an object
// holds in memory, lent to the engine in place of copies. A module that offers it
// exports "GetLending", which answers for an object its "GetClass" made (null when
// that object does not lend). The engine reads by copies from modules without it.
//
// Threading: as Read, on the input's thread only.
#pragma once

class CSourceLending {
public:
    // The bytes that follow each other from the oldest unread one; `count` of them
    // (null and 0: none now). They still count as available until Consume drops
    // them, and stay in place until the next Lend, Read, Consume or Stop.
    virtual const unsigned char* Lend(unsigned* count) = 0;
    // Drops `count` bytes from the front, as a Read of them would.
    virtual void Consume(unsigned count) = 0;
    // While the object holds fewer than `minimum` bytes (counted as GetAvailable
    // counts them), waits until it does or `timeoutUs` passed, and returns true;
    // false at once when it holds them already or cannot wait (the engine then
    // sleeps before it asks again).
    virtual bool WaitForBytes(unsigned minimum, unsigned timeoutUs) = 0;

protected:
    ~CSourceLending() = default;
};

constexpr const char* kExportGetLending = "GetLending";
typedef CSourceLending* (*PluginGetLendingFn)(void* object);
