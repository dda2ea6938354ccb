/*
 * Turns the list of outputs into XML and back. Reading goes from the file to each Output node,
 * then to its device parameters and its processors; a processor passes through a CProcessorRecord,
 * which the codec makes into an object, and writing takes the same path the other way. Numbers
 * with known bounds are read through a CStoredValueCheck that carries the name of the output,
 * processor and item, so a refusal in the report can be traced to its place. Each Read function
 * has a Write twin, and the key names of the two must stay the same or a saved value is lost at
 * the next load.
 */
#include "app/OutputsXml.h"

#include "core/ConfigXml.h"
#include "app/DeviceParametersXml.h"
#include "app/StoredValueCheck.h"
#include "engine/DVBOutputContainer.h"
#include "engine/ProcessorGlobal.h"
#include "processors/AudioLevelRule.h"
#include "processors/RecorderSettingsRules.h"
#include "processors/SubtitleSettingsRules.h"

namespace {

constexpr const char* kRoot = "Marlevo";
// Name and ID of an output whose node gives none.
constexpr const char* kDefaultName = "Temp";
constexpr int kDefaultId = -1;

// Replaces in place, from left to right. The text to look for must not be empty: an empty string
// is found at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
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

// The numbers the processor uses are read against the dialog's bounds; the
// height bounds the font size and the bottom offset, so it is read first.
CSubProcessorSettings ReadSubtitleItem(const CConfigNode& node, const CStoredValueCheck& processorCheck)
{
    using namespace subtitlelimits;
    CSubProcessorSettings item;
    // The label is read before the check is made, because it becomes part of the name under which
    // this item's refusals are reported.
    node.ReadText("Label", item.m_label);
    const CStoredValueCheck check = processorCheck.Part("subtitle item \"" + item.m_label + "\"");
    node.ReadInt("input_mode", item.m_inputMode);
    check.ReadIntWithin(node, "background_mode", 0, kHighestBackgroundMode, item.m_backgroundMode);
    node.ReadText("LngCode", item.m_languageCode);
    node.ReadText("FontFile", item.m_fontFile);
    check.ReadIntWithin(node, "input_pid", kLowestPid, kHighestPid, item.m_inputPid);
    check.ReadIntWithin(node, "txtPage", kLowestPage, kHighestPage, item.m_teletextPage);
    check.ReadIntWithin(node, "output_pid", kLowestPid, kHighestPid, item.m_outputPid);
    check.ReadIntWithin(node, "subtitle_standard", 0, kHighestStandard, item.m_subtitleStandard);
    check.ReadIntWithin(node, "width", 1, kLargestScreen, item.m_width);
    check.ReadIntWithin(node, "height", 1, kLargestScreen, item.m_height);
    // The upper bound is the height just read, not a constant: with a height of 576 a font size of
    // 576 is accepted and 577 is not.
    check.ReadIntWithin(node, "fontsize", 1, item.m_height, item.m_fontSize);
    node.ReadInt("transparancy", item.m_transparency);
    check.ReadFloatWithin(node, "f_outline_thickness", 0.0f, kThickestOutline, item.m_outlineThickness);
    uint8_t overrideColour = 0;
    // Read into a byte of its own and taken over only when the key is there, so an absent key does
    // not switch the default off.
    if (node.ReadByte("bOverideColor", overrideColour))
        item.m_overrideColour = overrideColour != 0;
    int colour = 0;
    // The file holds the colour as a signed number, so colours with the top bit set appear
    // negative. The cast brings back the same 32 bits: -16777216 becomes 0xFF000000.
    if (node.ReadInt("TextColor", colour))
        item.m_textColour = static_cast<uint32_t>(colour);
    check.ReadIntWithin(node, "PTSOffset", -kLargestPtsOffsetMs, kLargestPtsOffsetMs, item.m_ptsOffsetMs);
    int inputId = 0;
    if (node.ReadInt("InputReaderID", inputId))
        item.m_inputReaderId = inputId;
    // Must be read before txt_output_pid, whose lowest accepted value depends on this flag.
    ReadBoolAsInt(node, "OutputTXTPID", item.m_outputTeletext);
    // A re-inserted stream needs a PID of its own; the default 0 re-inserts nothing.
    check.ReadIntWithin(node, "txt_output_pid", item.m_outputTeletext ? kLowestTeletextOutputPid : 0, kHighestPid,
                        item.m_teletextOutputPid);
    // The offset has to leave at least one line of the picture: with a height of 576 it may be 0
    // to 575.
    check.ReadIntWithin(node, "BottomYOffset", 0, item.m_height - 1, item.m_bottomYOffset);
    ReadBoolAsInt(node, "Italic", item.m_italic);
    ReadBoolAsInt(node, "Bold", item.m_bold);
    check.ReadIntWithin(node, "SpacingX", -kSpacingXLimit, kSpacingXLimit, item.m_spacingX);
    check.ReadIntWithin(node, "SpacingY", 0, kSpacingYLimit, item.m_spacingY);
    check.ReadIntWithin(node, "PageID", 1, kHighestPageId, item.m_pageId);
    ReadBoolAsInt(node, "UseDisplayDefinitionSegment", item.m_useDisplayDefinitionSegment);
    node.ReadInt("StuffingMode", item.m_stuffingMode);
    check.ReadIntWithin(node, "TSAdaptationClearTimeout", 0, kLongestTimeoutS, item.m_subtitleClearTimeoutS);
    uint8_t teletextStuffing = 0;
    if (node.ReadByte("TXTSubStuffing", teletextStuffing))
        item.m_teletextStuffing = teletextStuffing != 0;
    check.ReadIntWithin(node, "TxtClearTimeout", 0, kLongestTimeoutS, item.m_teletextClearTimeoutS);
    ReadBoolAsInt(node, "OutputTXTSubDescriptor", item.m_outputSubtitleDescriptor);
    check.ReadIntWithin(node, "txtSubPage", 0, kHighestSubtitlePage, item.m_teletextSubtitlePage);
    return item;
}

// Writes the keys that ReadSubtitleItem looks for, in their stored spelling; "transparancy" and
// "bOverideColor" must stay as they are, or existing files lose these values. Flags are stored as
// 0 or 1.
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
    // Written as a signed number, the form ReadSubtitleItem reads: 0xFF000000 is stored as
    // -16777216.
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

// Fills a record that already holds the defaults of its type, so keys missing from the node keep
// them. The items are appended in the order of the file.
void ReadSubtitleProcessor(const CConfigNode& node, const CStoredValueCheck& check, CSubtitleProcessorRecord& record)
{
    using namespace subtitlelimits;
    node.ReadFlag("OnlyOutputPSISub", record.onlyOutputPsiSub);
    check.ReadIntWithin(node, "OutputTSID", 0, kHighestSixteenBits, record.outputTsid);
    check.ReadPidOrZero(node, "inputPMTPID", kLowestPsiPid, kHighestPid, record.inputPmtPid);
    check.ReadPidOrZero(node, "outputPMTPID", kLowestPsiPid, kHighestPid, record.outputPmtPid);
    check.ReadIntWithin(node, "outputPMTProgramNumber", 0, kHighestSixteenBits, record.outputPmtProgramNumber);
    node.ReadByte("PATVersionNumber", record.patVersionNumber);
    node.ReadByte("PMTVersionNumber", record.pmtVersionNumber);
    node.ReadText("ExtraPMTBytes", record.extraPmtBytes);  // the processor keeps the entries before a bad one
    // The processor's check is handed down, so that a refusal inside an item also names the
    // processor it belongs to.
    for (const CConfigNode& item : node.Child("SubtitleProcessors").Children("SubProcessor"))
        record.items.push_back(ReadSubtitleItem(item, check));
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
    // The items get an element of their own, also when there are none, with one SubProcessor for
    // each in list order. Every Open needs its Close, or what follows would end up inside the
    // wrong element.
    writer.Open("SubtitleProcessors");
    for (const CSubProcessorSettings& item : record.items) {
        writer.Open("SubProcessor");
        WriteSubtitleItem(writer, item);
        writer.Close();
    }
    writer.Close();
}

// ---------------------------------------------------------------- recorder

CRecorderSchedule ReadSchedule(const CConfigNode& node, const CStoredValueCheck& recorderCheck)
{
    using namespace recorderlimits;
    CRecorderSchedule schedule;  // absent fields stay 0
    node.ReadFlag("Enabled", schedule.Enabled);
    node.ReadText("Name", schedule.Name);
    // Made after the name is read, as the name identifies the schedule in its refusals.
    const CStoredValueCheck check = recorderCheck.Part("schedule \"" + schedule.Name + "\"");
    node.ReadText("OutputPath", schedule.OutputPath);
    // The accepted modes are the whole span from kScheduleSingle to kScheduleAlways, so a new mode
    // has to lie between these two or move the bound.
    check.ReadIntWithin(node, "ScheduleMode", kScheduleSingle, kScheduleAlways, schedule.ScheduleMode);
    node.ReadInt("RecordMode", schedule.RecordMode);
    node.ReadInt("FileMode", schedule.FileMode);
    node.ReadInt64("StartDateTime", schedule.StartDateTime);
    uint8_t checkDay = 0;
    // The field is assigned only when the key was read, through a byte; WriteSchedule stores no
    // more than a byte for it.
    if (node.ReadByte("CheckDay", checkDay))
        schedule.CheckDay = checkDay;
    check.ReadIntWithin(node, "TotalFiles", 0, kMostFiles, schedule.TotalFiles);
    check.ReadIntWithin(node, "Duration", 0, kLongestDurationS, schedule.Duration);
    check.ReadIntWithin(node, "FileSizeMB", 0, kLargestFileSizeMB, schedule.FileSizeMB);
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
    // Keeps the low eight bits, so the stored number is 0 to 255 and fits the byte that
    // ReadSchedule reads.
    writer.Key("CheckDay", schedule.CheckDay & 0xFF);
    writer.Key("TotalFiles", schedule.TotalFiles);
    writer.Key("Duration", schedule.Duration);
    writer.Key("FileSizeMB", schedule.FileSizeMB);
    writer.Key("AutoEraseFiles", schedule.AutoEraseFiles ? 1 : 0);
}

// The name comes first, since it labels the refusals of the recorder and of the schedules below
// it. Schedules are appended in file order.
void ReadRecorder(const CConfigNode& node, const CStoredValueCheck& processorCheck, CRecorderRecord& record)
{
    node.ReadText("RecorderName", record.name);
    const CStoredValueCheck check = processorCheck.Part("recorder \"" + record.name + "\"");
    check.ReadIntWithin(node, "RecorderBuffer", 0, recorderlimits::kLargestBufferS, record.buffer);
    node.ReadFlag("DropNullPackets", record.dropNullPackets);
    node.ReadFlag("PositivePIDFilter", record.positivePidFilter);
    std::string filter;
    node.ReadText("PIDFilter", filter);
    // The stored filter is one line with "#" between entries and is turned back into lines here.
    // It is read into an empty text, so an absent key gives an empty filter and not the default
    // one.
    record.pidFilter = PidFilterFromStored(filter);
    for (const CConfigNode& schedule : node.Child("RecorderSchedules").Children("Schedule"))
        record.schedules.push_back(ReadSchedule(schedule, check));
}

void WriteRecorder(CConfigWriter& writer, const CRecorderRecord& record)
{
    writer.Key("RecorderName", record.name);
    writer.Key("RecorderBuffer", record.buffer);
    writer.Key("DropNullPackets", record.dropNullPackets ? 1 : 0);
    writer.Key("PositivePIDFilter", record.positivePidFilter ? 1 : 0);
    // The line ends are replaced before writing, as ReadRecorder expects "#" in their place.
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

bool IsSelectablePid(int pid)
{
    return pid >= CProcessorGlobal::kLowestSelectablePid && pid < CProcessorGlobal::kPidCount;
}

// "Adjustments" gives the level of each PID of "PIDs", in the same order (also of a
// PID below 20, which is not selected); a level the controller's dialogs would refuse
// is not used.
void ReadLevels(const CConfigNode& node, const CStoredValueCheck& check, const std::vector<int>& pids,
                CProcessorRecord& record)
{
    std::string levelsText;
    if (!node.ReadText("Adjustments", levelsText))
        return;
    const std::vector<int> levels = ParseNumberList(levelsText);
    // The shorter list sets the end. With three PIDs and two levels the third PID gets no entry,
    // which LevelsText later writes as 0.
    for (size_t i = 0; i < pids.size() && i < levels.size(); ++i) {
        // This test is wider than IsSelectablePid: a PID that is too low to be selected still uses
        // up its place and keeps its level.
        if (pids[i] < 0 || pids[i] >= CProcessorGlobal::kPidCount)
            continue;
        if (levels[i] < audiolevel::kLowestLevel || levels[i] > audiolevel::kHighestLevel) {
            // The refused level is reported and left out of the record; the other PIDs still get
            // theirs, because the loop goes on.
            check.Refuse("Adjustment", std::to_string(levels[i]) + " for PID " + std::to_string(pids[i]),
                         "a level " + CStoredValueCheck::Range(audiolevel::kLowestLevel, audiolevel::kHighestLevel),
                         "the PID keeps the level 0");
            continue;
        }
        record.levels.emplace_back(pids[i], levels[i]);
    }
}

// Selects the PIDs that may be selected and reports the others one by one. Without a PIDs key
// nothing is selected and no levels are read, since a level has a meaning only by its position in
// that list.
void ReadPidsAndLevels(const CConfigNode& node, const CStoredValueCheck& check, CProcessorRecord& record)
{
    std::string pidsText;
    if (!node.ReadText("PIDs", pidsText))
        return;
    const std::vector<int> pids = ParseNumberList(pidsText);
    for (int pid : pids) {
        if (IsSelectablePid(pid))
            record.selectedPids.push_back(pid);
        else
            check.Refuse("PID", std::to_string(pid) + " in PIDs",
                         "one " + CStoredValueCheck::Range(CProcessorGlobal::kLowestSelectablePid,
                                                           CProcessorGlobal::kPidCount - 1),
                         "it is not selected");
    }
    // Passes the full list as stored, not the selected PIDs. For PIDs 10 and 100 with levels 3 and
    // 4, PID 100 must get 4; counted along the selected ones it would get 3.
    if (record.type == kProcessorAudioLevelController)
        ReadLevels(node, check, pids, record);
}

// Makes one level for each selected PID, in the order in which the PIDs key is written, so that
// ReadLevels can match them by position. With 100 and 200 selected and only 200 given level 5, the
// list is 0 and 5. Should a PID have several entries, the last one counts.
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

// Builds the output with its default name and ID and overwrites what the node provides. The name
// has to be read before the parameters and processors, because both label their refusals with it.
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
    // Without an OutputParameters element the output is returned with the fields read so far, and
    // its processors are not read either. AddOutputs therefore writes the element for every
    // output.
    if (!parameters)
        return output;
    ReadDeviceParameters(parameters, output->m_parameters, "output \"" + output->m_name + "\"", report);
    const CStoredValueCheck outputCheck("output \"" + output->m_name + "\"", report);
    int position = 0;
    for (const CConfigNode& processorNode : node.Child("Processors").Children("Processor")) {
        CProcessorRecord record;
        // Counted before the record is read, so skipped processors count too: if the second of
        // three has an unknown type, the third is still reported as "processor 3".
        ++position;
        // A processor that cannot be read is left out alone; the output and its other processors
        // are kept.
        if (!ReadProcessorRecord(processorNode, codec, record,
                                 outputCheck.Part("processor " + std::to_string(position))))
            continue;
        // The codec may return no object for a record, and then nothing is added. Otherwise the
        // output takes over ownership.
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

// Every "#" becomes "\r\n", whichever line end the text had when it was stored: "100\n200" is
// saved as "100#200" and comes back as "100\r\n200".
std::string PidFilterFromStored(const std::string& text)
{
    std::string lines = text;
    ReplaceAll(lines, "#", "\r\n");
    return lines;
}

// Decides for both directions which processors the file can hold: ReadProcessorRecord refuses
// other types and AddOutputs skips them. A new type must be added here, and settings of its own
// also need a branch in ReadProcessorRecord and WriteProcessorRecord.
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

// Returns false when the type is missing or not a stored one, and then leaves the record
// untouched. Single values out of bounds do not make it fail; they are reported through the check.
bool ReadProcessorRecord(const CConfigNode& node, const CProcessorCodec& codec, CProcessorRecord& record,
                         const CStoredValueCheck& check)
{
    std::string typeText;
    if (!node.ReadText("Type", typeText))
        return false;
    const int type = ParseConfigInt(typeText);
    if (!IsStoredProcessorType(type))
        return false;
    // The defaults replace the whole record, so this has to happen before any key is read. Keys
    // missing from the node then keep the default of this type.
    record = codec.defaults(type);
    record.type = type;
    // ReadPidsAndLevels only appends, so PIDs selected by default would otherwise be mixed with
    // the stored ones.
    record.selectedPids.clear();
    ReadPidsAndLevels(node, check, record);
    if (record.type == kProcessorSubtitle)
        ReadSubtitleProcessor(node, check, record.subtitle);
    if (record.type == kProcessorRecorder)
        ReadRecorder(node, check, record.recorder);
    return true;
}

// Writes the type and the PIDs for every processor, then the part that belongs to its type. The
// branches must match those of ReadProcessorRecord.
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
    // The remaining stored types, the random access patcher and the SDT generator, have nothing to
    // store beyond type and PIDs.
    default:
        break;
    }
}

// Returns the outputs in file order. An empty list can mean a file that did not load as well as
// one without outputs, so the list alone does not tell the caller which it was. The report may be
// null.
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

// Does the writing for both OutputsXmlText and WriteOutputsXml, so the text and the saved file
// come from the same steps.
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
        // Opened even if there are no parameters to write: ReadOutput stops at an output without
        // this element and would lose the processors.
        writer.Open("OutputParameters");
        WriteDeviceParameters(writer, output->m_parameters);
        writer.Close();
        writer.Open("Processors");
        for (const auto& processor : output->Processors()) {
            const CProcessorRecord record = codec.describe(*processor);
            // Tested before the element is opened, so a type that is not stored leaves no empty
            // Processor behind.
            if (!IsStoredProcessorType(record.type))
                continue;
            writer.Open("Processor");
            WriteProcessorRecord(writer, record);
            writer.Close();
        }
        writer.Close();
        // Ends the Output element; the Close before it ended Processors.
        writer.Close();
    }
}

}  // namespace

// Builds the XML in memory only, without touching a file.
std::string OutputsXmlText(const COutputList& outputs, const CProcessorCodec& codec)
{
    CConfigWriter writer(kRoot);
    AddOutputs(writer, outputs, codec);
    return writer.Text();
}

// Returns whether the file was saved. The error text is set only after a failure and only if the
// caller passed a string; after a success it keeps its old content.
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
