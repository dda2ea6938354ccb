// The texts, colours and images of the outputs tree: the output item by the
// output's type, source input and monitoring, and the processor items.
#pragma once

#include <string>

#include <windows.h>

class CProcessorGlobal;

namespace outputtree {

constexpr COLORREF kMonitoredColour = RGB(10, 122, 205);
constexpr COLORREF kHeaderColour = RGB(40, 40, 200);
constexpr const char* kProcessorsText = "Processors";

// What the output item shows of the output's source input; `exists` false when
// the output has none (-1) or its ID names no input.
struct CSourceView {
    bool exists = false;
    int id = -1;
    std::string name;
    bool running = false;
    bool lost = false;
};

struct COutputView {
    int id = 0;
    std::string name;
    int outputType = 1;   // 0 "Normal", else "Passtrough"
    bool enabled = true;
    bool running = false;
    bool monitored = false;
};

// "%04d %s (%s)" or "%04d %s (%s: %04d %s)", then " (Monitoring)" while monitored.
std::string OutputItemText(const COutputView& output, const CSourceView& source);
// The monitoring colour, else black.
COLORREF OutputItemColour(const COutputView& output);
// Source running and lost 19; running (and its source, if any, running) 31
// monitored or 16; else enabled 30, disabled 13.
int OutputImage(const COutputView& output, const CSourceView& source);

// The name of a processor type code; "Dummy" for an unknown one.
const char* ProcessorTypeName(int type);
// The type name; for a recorder "Recorder (name)".
std::string ProcessorItemText(const CProcessorGlobal& processor);

// "Outputs (%d)"
std::string OutputsHeaderText(size_t count);

}  // namespace outputtree
