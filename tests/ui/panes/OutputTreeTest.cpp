// The outputs tree's item texts, colours and images, and the processor items.
#include <gtest/gtest.h>

#include "processors/ProcessorAudioLevelController.h"
#include "processors/RecorderProcessor.h"
#include "ui/panes/InputTreeTexts.h"
#include "ui/panes/OutputTreeTexts.h"

using namespace outputtree;

namespace {

// By default a stopped, enabled output that is not monitored, so that a row names only the flags
// it is about. Type 0 is normal, 1 passes an input through.
COutputView Output(int type, bool running = false, bool monitored = false, bool enabled = true)
{
    COutputView output;
    output.id = 3;
    output.name = "Out";
    output.outputType = type;
    output.running = running;
    output.monitored = monitored;
    output.enabled = enabled;
    return output;
}

// Sets exists; a default CSourceView{} is used for an output whose source ID fits no input.
CSourceView Source(bool running = false, bool lost = false)
{
    CSourceView source;
    source.exists = true;
    source.id = 12;
    source.name = "Sat";
    source.running = running;
    source.lost = lost;
    return source;
}

TEST(OutputTreeTexts, ItemTextByTypeSourceAndMonitoring)
{
    // A normal output shows no source even when one is given, and a passthrough output without one
    // drops the colon and the name. The monitoring mark follows the type's brackets. The last row
    // spells the colour out as RGB, which ties the kMonitoredColour of the row before it to a
    // value.
    struct {
        COutputView output;
        CSourceView source;
        const char* text;
        COLORREF colour;
    } const cases[] = {
        {Output(0), Source(), "0003 Out (Normal)", 0},
        {Output(0), CSourceView{}, "0003 Out (Normal)", 0},
        {Output(1), Source(), "0003 Out (Passtrough: 0012 Sat)", 0},
        {Output(1), CSourceView{}, "0003 Out (Passtrough)", 0},  // no input with that ID
        {Output(1, true, true), Source(true), "0003 Out (Passtrough: 0012 Sat) (Monitoring)", kMonitoredColour},
        {Output(0, true, true), CSourceView{}, "0003 Out (Normal) (Monitoring)", RGB(10, 122, 205)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutputItemText(c.output, c.source), c.text);
        EXPECT_EQ(OutputItemColour(c.output), c.colour) << c.text;
    }
}

TEST(OutputTreeTexts, ImageBySourceAndOutputState)
{
    using namespace inputtree;
    // Three steps in order: a loss reported by a running source wins; then a running output shows
    // as running or monitored, provided its source runs or there is none; what is left goes by the
    // enabled flag. So a running output with a stopped source falls to the enabled image.
    struct {
        COutputView output;
        CSourceView source;
        int image;
        const char* why;
    } const cases[] = {
        {Output(1, true), Source(true, true), kImageInputLost, "a running source reports loss"},
        {Output(1, false), Source(true, true), kImageInputLost, "loss wins over the output's own state"},
        {Output(1, true), Source(true), kImageRunning, "both run"},
        {Output(1, true, true), Source(true), kImageMonitored, "both run, monitored"},
        {Output(1, true), Source(false), kImageEnabled, "the source stopped"},
        {Output(1, true), CSourceView{}, kImageRunning, "runs without a source"},
        {Output(1, true, true), CSourceView{}, kImageMonitored, "monitored without a source"},
        {Output(1, false, false, false), CSourceView{}, kImageStopped, "stopped and disabled"},
        {Output(1, false), Source(false, true), kImageEnabled, "a stopped source's stale loss flag"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputImage(c.output, c.source), c.image) << c.why;
}

TEST(OutputTreeTexts, ProcessorNames)
{
    const char* const names[] = {"Dummy",         "Audio Level Control",  "Teletext Transcoder",
                                 "Random Access Indicator", "PSI Generator", "EPG Generator",
                                 "Test Image Generator",    "Recorder",      "SDT Generator",
                                 "Subtitle Generator"};
    // The index is the type number, 7 for the recorder, so the names must stand in the order of
    // the numbers.
    for (int type = 0; type < 10; ++type)
        EXPECT_STREQ(ProcessorTypeName(type), names[type]);
    // An unknown type shares the name of type 0.
    EXPECT_STREQ(ProcessorTypeName(42), "Dummy");

    CRecorderProcessor recorder;
    recorder.m_recorderName = "Night";
    EXPECT_EQ(ProcessorItemText(recorder), "Recorder (Night)");
    CProcessorAudioLevelController controller;
    EXPECT_EQ(ProcessorItemText(controller), "Audio Level Control");
    EXPECT_EQ(OutputsHeaderText(2), "Outputs (2)");
}

}  // namespace
