/*
 * Turns plain view structs into the labels, colour and image index of the outputs tree. Except for
 * the processor label, which reads the processor itself, the functions depend only on their
 * arguments, so the caller must fill both views from the same moment for text and image to agree.
 */
#include "ui/panes/OutputTreeTexts.h"

#include <cstdio>

#include "engine/ProcessorGlobal.h"
#include "processors/RecorderProcessor.h"
#include "ui/panes/InputTreeTexts.h"

namespace outputtree {
namespace {

// Indexed by the processor type code, so the order is fixed: code 7 must stay "Recorder". Entry 0
// also answers for codes outside the table.
constexpr const char* kTypeNames[] = {
    "Dummy",        "Audio Level Control",  "Teletext Transcoder", "Random Access Indicator", "PSI Generator",
    "EPG Generator", "Test Image Generator", "Recorder",            "SDT Generator",           "Subtitle Generator",
};
constexpr int kTypeCount = int(sizeof kTypeNames / sizeof kTypeNames[0]);

std::string Number4(int value)
{
    // Room for the longest int, 11 characters with its sign, and the terminator. The width is a
    // minimum: 7 gives "0007", 12345 keeps its five digits.
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

}  // namespace

std::string OutputItemText(const COutputView& output, const CSourceView& source)
{
    std::string text = Number4(output.id) + " " + output.name;
    if (output.outputType == 0)
        text += " (Normal)";
    else if (source.exists)
        text += " (Passtrough: " + Number4(source.id) + " " + source.name + ")";
    else
        text += " (Passtrough)";
    if (output.monitored)
        text += " (Monitoring)";
    return text;
}

COLORREF OutputItemColour(const COutputView& output)
{
    return output.monitored ? kMonitoredColour : 0;
}

int OutputImage(const COutputView& output, const CSourceView& source)
{
    // Tested first, since a running output with a lost source would otherwise get the running
    // image. The output itself need not run for this one.
    if (source.exists && source.running && source.lost)
        return inputtree::kImageInputLost;
    // A running output whose source exists but stands still falls through to the enabled or
    // stopped image.
    if (output.running && (!source.exists || source.running))
        return output.monitored ? inputtree::kImageMonitored : inputtree::kImageRunning;
    return output.enabled ? inputtree::kImageEnabled : inputtree::kImageStopped;
}

const char* ProcessorTypeName(int type)
{
    return type >= 0 && type < kTypeCount ? kTypeNames[type] : kTypeNames[0];
}

std::string ProcessorItemText(const CProcessorGlobal& processor)
{
    std::string text = ProcessorTypeName(processor.Type());
    // The type code alone justifies the unchecked cast, so only a CRecorderProcessor may report
    // this type.
    if (processor.Type() == kProcessorRecorder)
        text += " (" + static_cast<const CRecorderProcessor&>(processor).m_recorderName + ")";
    return text;
}

std::string OutputsHeaderText(size_t count)
{
    return "Outputs (" + std::to_string(count) + ")";
}

}  // namespace outputtree
