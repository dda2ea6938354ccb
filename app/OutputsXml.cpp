#include "app/OutputsXml.h"

#include "core/ConfigXml.h"
#include "app/DeviceParametersXml.h"
#include "engine/DVBOutputContainer.h"
#include "engine/ProcessorGlobal.h"

namespace {

constexpr const char* kRoot = "Marlevo";
constexpr const char* kDefaultName = "Temp";
constexpr int kDefaultId = -1;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// ---------------------------------------------------------------- subtitle items

void ReadBoolAsInt(const CConfigNode& node, const char* key, bool& value)
{
    int number = 0;
    if (node.ReadInt(key, number))
        value = number != 0;
}

CSubProcessorSettings ReadSubtitleItem(const CConfigNode& node)
{
    CSubProcessorSettings item;
    node.ReadText("Label", item.m_label);
    node.ReadInt("input_mode", item.m_inputMode);
    node.ReadInt("background_mode", item.m_backgroundMode);
    node.ReadText("LngCode", item.m_languageCode);
    node.ReadText("FontFile", item.m_fontFile);
    node.ReadInt("input_pid", item.m_inputPid);
    node.ReadInt("txtPage", item.m_teletextPage);
    node.ReadInt("output_pid", item.m_outputPid);
    node.ReadInt("subtitle_standard", item.m_subtitleStandard);
    node.ReadInt("width", item.m_width);
    node.ReadInt("height", item.m_height);
    node.ReadInt("fontsize", item.m_fontSize);
    node.ReadInt("transparancy", item.m_transparency);
    node.ReadFloat("f_outline_thickness", item.m_outlineThickness);
    uint8_t overrideColour = 0;
    if (node.ReadByte("bOverideColor", overrideColour))
        item.m_overrideColour = overrideColour != 0;
    int colour = 0;
    if (node.ReadInt("TextColor", colour))
        item.m_textColour = static_cast<uint32_t>(colour);
    node.ReadInt("PTSOffset", item.m_ptsOffsetMs);
    node.ReadInt("InputReaderID", item.m_inputReaderId);
    ReadBoolAsInt(node, "OutputTXTPID", item.m_outputTeletext);
    node.ReadInt("txt_output_pid", item.m_teletextOutputPid);
    node.ReadInt("BottomYOffset", item.m_bottomYOffset);
    ReadBoolAsInt(node, "Italic", item.m_italic);
    ReadBoolAsInt(node, "Bold", item.m_bold);
    node.ReadInt("SpacingX", item.m_spacingX);
    node.ReadInt("SpacingY", item.m_spacingY);
    node.ReadInt("PageID", item.m_pageId);
    ReadBoolAsInt(node, "UseDisplayDefinitionSegment", item.m_useDisplayDefinitionSegment);
    node.ReadInt("StuffingMode", item.m_stuffingMode);
    node.ReadInt("TSAdaptationClearTimeout", item.m_subtitleClearTimeoutS);
    uint8_t teletextStuffing = 0;
    if (node.ReadByte("TXTSubStuffing", teletextStuffing))
        item.m_teletextStuffing = teletextStuffing != 0;
    node.ReadInt("TxtClearTimeout", item.m_teletextClearTimeoutS);
    ReadBoolAsInt(node, "OutputTXTSubDescriptor", item.m_outputSubtitleDescriptor);
    node.ReadInt("txtSubPage", item.m_teletextSubtitlePage);
    return item;
}

void WriteSubtitleItem(CConfigWriter& writer, const CSubProcessorSettings& item)
{
    writer.Key("Label", item.m_label);
    writer.Key("input_mode", item.m_inputMode);
    writer.Key("background_mode", item.m_backgroundMode);
    writer.Key("LngCode", item.m_languageCode);
    writer.Key("FontFile", item.m_fontFile);
    writer.Key("input_pid", item.m_inputPid);
    writer.Key("txtPage", item.m_teletextPage);
    writer.Key("output_pid", item.m_outputPid);
    writer.Key("subtitle_standard", item.m_subtitleStandard);
    writer.Key("width", item.m_width);
    writer.Key("height", item.m_height);
    writer.Key("fontsize", item.m_fontSize);
    writer.Key("transparancy", item.m_transparency);
    writer.KeyFloat("f_outline_thickness", item.m_outlineThickness);
    writer.Key("bOverideColor", item.m_overrideColour ? 1 : 0);
    writer.Key("TextColor", static_cast<int>(item.m_textColour));
    writer.Key("PTSOffset", item.m_ptsOffsetMs);
    writer.Key("InputReaderID", item.m_inputReaderId);
    writer.Key("OutputTXTPID", item.m_outputTeletext ? 1 : 0);
    writer.Key("txt_output_pid", item.m_teletextOutputPid);
    writer.Key("BottomYOffset", item.m_bottomYOffset);
    writer.Key("Italic", item.m_italic ? 1 : 0);
    writer.Key("Bold", item.m_bold ? 1 : 0);
    writer.Key("SpacingX", item.m_spacingX);
    writer.Key("SpacingY", item.m_spacingY);
    writer.Key("PageID", item.m_pageId);
    writer.Key("UseDisplayDefinitionSegment", item.m_useDisplayDefinitionSegment ? 1 : 0);
    writer.Key("StuffingMode", item.m_stuffingMode);
    writer.Key("TSAdaptationClearTimeout", item.m_subtitleClearTimeoutS);
    writer.Key("TXTSubStuffing", item.m_teletextStuffing ? 1 : 0);
    writer.Key("TxtClearTimeout", item.m_teletextClearTimeoutS);
    writer.Key("OutputTXTSubDescriptor", item.m_outputSubtitleDescriptor ? 1 : 0);
    writer.Key("txtSubPage", item.m_teletextSubtitlePage);
}

void ReadSubtitleProcessor(const CConfigNode& node, CSubtitleProcessorRecord& record)
{
    node.ReadFlag("OnlyOutputPSISub", record.onlyOutputPsiSub);
    node.ReadInt("OutputTSID", record.outputTsid);
    node.ReadInt("inputPMTPID", record.inputPmtPid);
    node.ReadInt("outputPMTPID", record.outputPmtPid);
    node.ReadInt("outputPMTProgramNumber", record.outputPmtProgramNumber);
    node.ReadByte("PATVersionNumber", record.patVersionNumber);
    node.ReadByte("PMTVersionNumber", record.pmtVersionNumber);
    node.ReadText("ExtraPMTBytes", record.extraPmtBytes);
    for (const CConfigNode& item : node.Child("SubtitleProcessors").Children("SubProcessor"))
        record.items.push_back(ReadSubtitleItem(item));
}

void WriteSubtitleProcessor(CConfigWriter& writer, const CSubtitleProcessorRecord& record)
{
    writer.Key("OnlyOutputPSISub", record.onlyOutputPsiSub ? 1 : 0);
    writer.Key("OutputTSID", record.outputTsid);
    writer.Key("inputPMTPID", record.inputPmtPid);
    writer.Key("outputPMTPID", record.outputPmtPid);
    writer.Key("outputPMTProgramNumber", record.outputPmtProgramNumber);
    writer.Key("PATVersionNumber", static_cast<int>(record.patVersionNumber));
    writer.Key("PMTVersionNumber", static_cast<int>(record.pmtVersionNumber));
    writer.Key("ExtraPMTBytes", record.extraPmtBytes);
    writer.Open("SubtitleProcessors");
    for (const CSubProcessorSettings& item : record.items) {
        writer.Open("SubProcessor");
        WriteSubtitleItem(writer, item);
        writer.Close();
    }
    writer.Close();
}

// ---------------------------------------------------------------- recorder

CRecorderSchedule ReadSchedule(const CConfigNode& node)
{
    CRecorderSchedule schedule;  // absent fields stay 0
    node.ReadFlag("Enabled", schedule.Enabled);
    node.ReadText("Name", schedule.Name);
    node.ReadText("OutputPath", schedule.OutputPath);
    node.ReadInt("ScheduleMode", schedule.ScheduleMode);
    node.ReadInt("RecordMode", schedule.RecordMode);
    node.ReadInt("FileMode", schedule.FileMode);
    node.ReadInt64("StartDateTime", schedule.StartDateTime);
    uint8_t checkDay = 0;
    if (node.ReadByte("CheckDay", checkDay))
        schedule.CheckDay = checkDay;
    node.ReadInt("TotalFiles", schedule.TotalFiles);
    node.ReadInt("Duration", schedule.Duration);
    node.ReadInt("FileSizeMB", schedule.FileSizeMB);
    node.ReadFlag("AutoEraseFiles", schedule.AutoEraseFiles);
    return schedule;
}

void WriteSchedule(CConfigWriter& writer, const CRecorderSchedule& schedule)
{
    writer.Key("Enabled", schedule.Enabled ? 1 : 0);
    writer.Key("Name", schedule.Name);
    writer.Key("OutputPath", schedule.OutputPath);
    writer.Key("ScheduleMode", schedule.ScheduleMode);
    writer.Key("RecordMode", schedule.RecordMode);
    writer.Key("FileMode", schedule.FileMode);
    writer.Key("StartDateTime", schedule.StartDateTime);
    writer.Key("CheckDay", schedule.CheckDay & 0xFF);
    writer.Key("TotalFiles", schedule.TotalFiles);
    writer.Key("Duration", schedule.Duration);
    writer.Key("FileSizeMB", schedule.FileSizeMB);
    writer.Key("AutoEraseFiles", schedule.AutoEraseFiles ? 1 : 0);
}

void ReadRecorder(const CConfigNode& node, CRecorderRecord& record)
{
    node.ReadText("RecorderName", record.name);
    node.ReadInt("RecorderBuffer", record.buffer);
    node.ReadFlag("DropNullPackets", record.dropNullPackets);
    node.ReadFlag("PositivePIDFilter", record.positivePidFilter);
    std::string filter;
    node.ReadText("PIDFilter", filter);
    record.pidFilter = PidFilterFromStored(filter);
    for (const CConfigNode& schedule : node.Child("RecorderSchedules").Children("Schedule"))
        record.schedules.push_back(ReadSchedule(schedule));
}

void WriteRecorder(CConfigWriter& writer, const CRecorderRecord& record)
{
    writer.Key("RecorderName", record.name);
    writer.Key("RecorderBuffer", record.buffer);
    writer.Key("DropNullPackets", record.dropNullPackets ? 1 : 0);
    writer.Key("PositivePIDFilter", record.positivePidFilter ? 1 : 0);
    writer.Key("PIDFilter", PidFilterToStored(record.pidFilter));
    writer.Open("RecorderSchedules");
    for (const CRecorderSchedule& schedule : record.schedules) {
        writer.Open("Schedule");
        WriteSchedule(writer, schedule);
        writer.Close();
    }
    writer.Close();
}

// ---------------------------------------------------------------- processors

void ReadPidsAndLevels(const CConfigNode& node, CProcessorRecord& record)
{
    std::string pidsText;
    if (!node.ReadText("PIDs", pidsText))
        return;
    const std::vector<int> pids = ParseNumberList(pidsText);
    for (int pid : pids) {
        if (pid >= CProcessorGlobal::kLowestSelectablePid && pid < CProcessorGlobal::kPidCount)
            record.selectedPids.push_back(pid);
    }
    std::string levelsText;
    if (record.type != kProcessorAudioLevelController || !node.ReadText("Adjustments", levelsText))
        return;
    const std::vector<int> levels = ParseNumberList(levelsText);
    for (size_t i = 0; i < pids.size() && i < levels.size(); ++i) {
        if (pids[i] >= 0 && pids[i] < CProcessorGlobal::kPidCount)
            record.levels.emplace_back(pids[i], static_cast<int8_t>(static_cast<uint8_t>(levels[i] & 0xFF)));
    }
}

std::string LevelsText(const CProcessorRecord& record)
{
    std::vector<int> levels;
    for (int pid : record.selectedPids) {
        int level = 0;
        for (const auto& [levelPid, value] : record.levels) {
            if (levelPid == pid)
                level = value;
        }
        levels.push_back(level);
    }
    return JoinNumberList(levels);
}

std::unique_ptr<CDVBOutputContainer> ReadOutput(const CConfigNode& node, const CProcessorCodec& codec,
                                                CConfigReadReport* report)
{
    auto output = std::make_unique<CDVBOutputContainer>(kDefaultName, kDefaultId);
    node.ReadText("Name", output->m_name);
    node.ReadInt("ID", output->m_id);
    node.ReadInt("Enabled", output->m_enabled);
    node.ReadText("OutputPlugin", output->m_pluginName);
    node.ReadText("OutputPluginPath", output->m_pluginPath);
    node.ReadInt("OutputType", output->m_outputType);
    node.ReadInt("PassTroughSourceID", output->m_sourceInputId);
    const CConfigNode parameters = node.Child("OutputParameters");
    if (!parameters)
        return output;
    ReadDeviceParameters(parameters, output->m_parameters, "output \"" + output->m_name + "\"", report);
    for (const CConfigNode& processorNode : node.Child("Processors").Children("Processor")) {
        CProcessorRecord record;
        if (!ReadProcessorRecord(processorNode, codec, record))
            continue;
        if (std::unique_ptr<CProcessorGlobal> processor = codec.make(record))
            output->AddProcessor(std::move(processor));
    }
    return output;
}

}  // namespace

std::string PidFilterToStored(const std::string& text)
{
    std::string stored = text;
    ReplaceAll(stored, "\n\r", "#");
    ReplaceAll(stored, "\r\n", "#");
    ReplaceAll(stored, "\n", "#");
    return stored;
}

std::string PidFilterFromStored(const std::string& text)
{
    std::string lines = text;
    ReplaceAll(lines, "#", "\r\n");
    return lines;
}

bool IsStoredProcessorType(int type)
{
    switch (type) {
    case kProcessorAudioLevelController:
    case kProcessorRandomAccessPatcher:
    case kProcessorRecorder:
    case kProcessorSdtGenerator:
    case kProcessorSubtitle:
        return true;
    default:
        return false;
    }
}

bool ReadProcessorRecord(const CConfigNode& node, const CProcessorCodec& codec, CProcessorRecord& record)
{
    std::string typeText;
    if (!node.ReadText("Type", typeText))
        return false;
    const int type = ParseConfigInt(typeText);
    if (!IsStoredProcessorType(type))
        return false;
    record = codec.defaults(type);
    record.type = type;
    record.selectedPids.clear();
    ReadPidsAndLevels(node, record);
    if (record.type == kProcessorSubtitle)
        ReadSubtitleProcessor(node, record.subtitle);
    if (record.type == kProcessorRecorder)
        ReadRecorder(node, record.recorder);
    return true;
}

void WriteProcessorRecord(CConfigWriter& writer, const CProcessorRecord& record)
{
    writer.Key("Type", record.type);
    writer.Key("PIDs", JoinNumberList(record.selectedPids));
    switch (record.type) {
    case kProcessorAudioLevelController:
        writer.Key("Adjustments", LevelsText(record));
        writer.Key("Types", std::string());
        break;
    case kProcessorSubtitle:
        WriteSubtitleProcessor(writer, record.subtitle);
        break;
    case kProcessorRecorder:
        WriteRecorder(writer, record.recorder);
        break;
    default:
        break;
    }
}

COutputList ReadOutputsXml(const std::string& path, const CProcessorCodec& codec, CConfigReadReport* report)
{
    COutputList outputs;
    CConfigFile file;
    const bool loaded = file.Load(path, kRoot);
    if (report != nullptr)
        *report = file.Report();
    if (!loaded)
        return outputs;
    for (const CConfigNode& node : file.Root().Children("Output"))
        outputs.push_back(ReadOutput(node, codec, report));
    return outputs;
}

namespace {

void AddOutputs(CConfigWriter& writer, const COutputList& outputs, const CProcessorCodec& codec)
{
    for (const auto& output : outputs) {
        writer.Open("Output");
        writer.Key("Name", output->m_name);
        writer.Key("ID", output->m_id);
        writer.Key("Enabled", output->m_enabled);
        writer.Key("OutputPlugin", output->m_pluginName);
        writer.Key("OutputPluginPath", output->m_pluginPath);
        writer.Key("OutputType", output->m_outputType);
        writer.Key("PassTroughSourceID", output->m_sourceInputId);
        writer.Open("OutputParameters");
        WriteDeviceParameters(writer, output->m_parameters);
        writer.Close();
        writer.Open("Processors");
        for (const auto& processor : output->Processors()) {
            const CProcessorRecord record = codec.describe(*processor);
            if (!IsStoredProcessorType(record.type))
                continue;
            writer.Open("Processor");
            WriteProcessorRecord(writer, record);
            writer.Close();
        }
        writer.Close();
        writer.Close();
    }
}

}  // namespace

std::string OutputsXmlText(const COutputList& outputs, const CProcessorCodec& codec)
{
    CConfigWriter writer(kRoot);
    AddOutputs(writer, outputs, codec);
    return writer.Text();
}

bool WriteOutputsXml(const std::string& path, const COutputList& outputs, const CProcessorCodec& codec,
                     std::string* error)
{
    CConfigWriter writer(kRoot);
    AddOutputs(writer, outputs, codec);
    const bool saved = writer.Save(path);
    if (!saved && error != nullptr)
        *error = writer.Error();
    return saved;
}
