// Small arithmetic and diagnostic helpers of the Win32 API.
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/base/DebugOutput.h"
#include "platform/base/Kernel.h"

// The quotient is rounded to nearest with halves away from zero, by working on magnitudes and
// putting the sign back last: MulDiv(-7, 1, 2) gives (7 + 1) / 2 = 4, so -4.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // Widened before multiplying: two 32-bit factors reach at most 2^62, so the product can't
    // overflow.
    const long long product = static_cast<long long>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const unsigned long long magnitude = static_cast<unsigned long long>(std::llabs(product));
    const unsigned long long divisor = static_cast<unsigned long long>(std::llabs(static_cast<long long>(denominator)));
    const unsigned long long quotient = (magnitude + divisor / 2) / divisor;
    // The negative side allows one more, since INT_MIN has a magnitude of INT_MAX + 1.
    if (quotient > (negative ? static_cast<unsigned long long>(INT_MAX) + 1 : static_cast<unsigned long long>(INT_MAX)))
        return -1;
    return negative ? static_cast<int>(-static_cast<long long>(quotient)) : static_cast<int>(quotient);
}

namespace {

std::atomic<DebugOutputListener> g_debugOutputListener{nullptr};

}  // namespace

void OutputDebugStringA(LPCSTR text)
{
    if (!text)
        return;
    std::fputs(text, stderr);
    // Loaded once into a local, so a listener cleared by another thread meanwhile can't turn null
    // between test and call.
    if (const DebugOutputListener listener = g_debugOutputListener.load())
        listener(text);
}

void SetDebugOutputListener(DebugOutputListener listener)
{
    g_debugOutputListener.store(listener);
}
