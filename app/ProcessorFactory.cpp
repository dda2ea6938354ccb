/*
 * Builds processors from stored records and reads records back out of processors. A type number
 * becomes a class in one place, MakeFreshProcessor; from there on both directions pick the extra
 * settings by the object's real class, through dynamic_cast. The defaults of a type are found by
 * describing a freshly made processor, so they follow the initial values of the class itself. The
 * codec hands these three functions to the outputs file code, which thus needs no knowledge of the
 * processor classes.
 */
#include "app/ProcessorFactory.h"

#include <mutex>

#include "app/MarlevoApp.h"
#include "engine/TSInputContainer.h"
#include "processors/ProcessorAudioLevelController.h"
#include "processors/RandomAccessIndicatorPatcher.h"
#include "processors/RecorderProcessor.h"
#include "processors/SDTProcessor.h"
#include "processors/SubProcessor.h"
#include "processors/SubtitleProcessor.h"
#include "web/AlcLevelTable.h"

namespace {

// Gives a processor with the initial settings of its class, or null for a type not listed here. A
// new type needs a case here, and a branch in both MakeProcessor and DescribeProcessor if it has
// settings beyond its PIDs.
std::unique_ptr<CProcessorGlobal> MakeFreshProcessor(int type)
{
    switch (type) {
    case kProcessorAudioLevelController:
        return std::make_unique<CProcessorAudioLevelController>();
    case kProcessorRandomAccessPatcher:
        return std::make_unique<CRandomAccessIndicatorPatcher>();
    case kProcessorRecorder: {
        auto recorder = std::make_unique<CRecorderProcessor>();
        // The recorder is also made when there is no application object; it then gets no bit rate
        // lookup from here.
        if (CMarlevoApp* app = GetMarlevoApp())
            ConnectRecorderToInputs(*recorder, *app);
        return recorder;
    }
    case kProcessorSdtGenerator:
        return std::make_unique<SDTProcessor>();
    case kProcessorSubtitle:
        return std::make_unique<SubtitleProcessor>();
    default:
        return nullptr;
    }
}

// Mirror of DescribeRecorder: a field copied in only one of the two would fall back to its default
// after a load and save.
void ApplyRecorder(CRecorderProcessor& recorder, const CRecorderRecord& stored)
{
    recorder.m_recorderName = stored.name;
    recorder.m_recorderBuffer = stored.buffer;
    recorder.m_dropNullPackets = stored.dropNullPackets;
    recorder.m_positivePidFilter = stored.positivePidFilter;
    recorder.m_pidFilter = stored.pidFilter;
    recorder.m_schedules = stored.schedules;
}

CRecorderRecord DescribeRecorder(const CRecorderProcessor& recorder)
{
    CRecorderRecord stored;
    stored.name = recorder.m_recorderName;
    stored.buffer = recorder.m_recorderBuffer;
    stored.dropNullPackets = recorder.m_dropNullPackets;
    stored.positivePidFilter = recorder.m_positivePidFilter;
    stored.pidFilter = recorder.m_pidFilter;
    stored.schedules = recorder.m_schedules;
    return stored;
}

// Mirror of DescribeSubtitles. The items are appended to those already there, so this expects a
// fresh processor; a second call on the same one would add them again.
void ApplySubtitles(SubtitleProcessor& processor, const CSubtitleProcessorRecord& stored)
{
    processor.m_onlyOutputPsiSub = stored.onlyOutputPsiSub;
    processor.m_outputTsId = stored.outputTsid;
    processor.m_inputPmtPid = stored.inputPmtPid;
    processor.m_outputPmtPid = stored.outputPmtPid;
    processor.m_outputProgramNumber = stored.outputPmtProgramNumber;
    processor.m_patVersionNumber = stored.patVersionNumber;
    processor.m_pmtVersionNumber = stored.pmtVersionNumber;
    processor.m_extraPmtBytes = stored.extraPmtBytes;
    for (const CSubProcessorSettings& settings : stored.items) {
        auto item = std::make_unique<CSubProcessor>();
        // Assigns just the settings part of the item; everything else in it stays as its
        // constructor left it.
        static_cast<CSubProcessorSettings&>(*item) = settings;
        processor.Items().push_back(std::move(item));
    }
}

CSubtitleProcessorRecord DescribeSubtitles(const SubtitleProcessor& processor)
{
    CSubtitleProcessorRecord stored;
    stored.onlyOutputPsiSub = processor.m_onlyOutputPsiSub;
    stored.outputTsid = processor.m_outputTsId;
    stored.inputPmtPid = processor.m_inputPmtPid;
    stored.outputPmtPid = processor.m_outputPmtPid;
    stored.outputPmtProgramNumber = processor.m_outputProgramNumber;
    stored.patVersionNumber = processor.m_patVersionNumber;
    stored.pmtVersionNumber = processor.m_pmtVersionNumber;
    stored.extraPmtBytes = processor.m_extraPmtBytes;
    // The cast copies only the settings part of each item, which keeps the rest of the item out of
    // the record.
    for (const auto& item : processor.Items())
        stored.items.push_back(static_cast<const CSubProcessorSettings&>(*item));
    return stored;
}

}  // namespace

void ConnectRecorderToInputs(CRecorderProcessor& recorder, CMarlevoApp& app)
{
    // The lookup runs later, whenever the recorder calls it, and takes the lists lock itself. The
    // lock is held from the search until the rate has been read, because the found pointer is used
    // in between. The input is searched anew by its id on each call, and an id that is not found
    // gives 0.0.
    recorder.SetInputBitrateLookup([&app](int inputId) {
        CLockHold lock(app.ListsLock());
        const CTSInputContainer* input = app.FindInput(inputId);
        return input != nullptr ? input->BitrateKbps() : 0.0;
    });
}

// Applies the selected PIDs for every type, then the settings that belong to the class. A type
// without a branch below, such as the SDT generator, gets its PIDs and nothing more.
std::unique_ptr<CProcessorGlobal> MakeProcessor(const CProcessorRecord& record)
{
    std::unique_ptr<CProcessorGlobal> processor = MakeFreshProcessor(record.type);
    if (!processor)
        return nullptr;
    for (int pid : record.selectedPids)
        processor->SelectPid(pid);
    if (auto* controller = dynamic_cast<CProcessorAudioLevelController*>(processor.get())) {
        // Levels are set whether or not their PID was selected above, while DescribeProcessor
        // reads levels back for selected PIDs only.
        for (const auto& [pid, level] : record.levels)
            controller->SetLevel(pid, level);
    } else if (auto* recorder = dynamic_cast<CRecorderProcessor*>(processor.get())) {
        ApplyRecorder(*recorder, record.recorder);
    } else if (auto* subtitles = dynamic_cast<SubtitleProcessor*>(processor.get())) {
        ApplySubtitles(*subtitles, record.subtitle);
    }
    return processor;
}

CProcessorRecord DescribeProcessor(const CProcessorGlobal& processor)
{
    CProcessorRecord record;
    record.type = processor.Type();
    // The upper bound is itself a PID, hence the minus one: with 8192 PIDs the last is 8191.
    record.selectedPids =
        processor.SelectedPids(CProcessorGlobal::kLowestSelectablePid, CProcessorGlobal::kPidCount - 1);
    if (const auto* controller = dynamic_cast<const CProcessorAudioLevelController*>(&processor)) {
        for (int pid : record.selectedPids)
            record.levels.emplace_back(pid, controller->Level(pid));
    } else if (const auto* recorder = dynamic_cast<const CRecorderProcessor*>(&processor)) {
        record.recorder = DescribeRecorder(*recorder);
    } else if (const auto* subtitles = dynamic_cast<const SubtitleProcessor*>(&processor)) {
        record.subtitle = DescribeSubtitles(*subtitles);
    }
    return record;
}

// Makes a processor only to describe it and then drops it. For a type that cannot be made, the
// record carries the type number and the empty initial values of the struct, so the caller gets a
// usable record in both cases.
CProcessorRecord DefaultProcessorRecord(int type)
{
    const std::unique_ptr<CProcessorGlobal> fresh = MakeFreshProcessor(type);
    if (fresh)
        return DescribeProcessor(*fresh);
    CProcessorRecord record;
    record.type = type;
    return record;
}

const CProcessorCodec& ProcessorCodec()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The initialisers follow the member order: defaults, make, describe.
    static const CProcessorCodec codec{&DefaultProcessorRecord, &MakeProcessor, &DescribeProcessor};
    return codec;
}

std::unique_ptr<http::server::IAudioLevelTable> MakeLevelTable(CProcessorGlobal& processor)
{
    // The object's class decides here, not its type number, so a processor that merely carries the
    // controller's type gives null.
    auto* controller = dynamic_cast<CProcessorAudioLevelController*>(&processor);
    if (controller == nullptr)
        return nullptr;
    return std::make_unique<CAlcLevelTable>(*controller);
}
