/*
 * Converts the list of inputs to and from its XML file. Reading loads the file, then builds one
 * container per Input node; writing sends the list through AddInputs, which both the text and the
 * file version share, so their content is the same. A key added to ReadInput needs its counterpart
 * in AddInputs, or it is lost at the next save.
 */
#include "app/InputsXml.h"

#include "core/ConfigXml.h"
#include "app/DeviceParametersXml.h"
#include "engine/TSInputContainer.h"

namespace {

constexpr const char* kRoot = "Marlevo";
constexpr const char* kDefaultName = "Temp";

void ReadIgnoredPids(const std::string& text, CTSInputContainer& input)
{
    for (int pid : ParseNumberList(text)) {
        // Numbers outside the PID range are dropped here, before they can reach the container.
        // PIDs are only switched on, never off.
        if (pid >= 0 && pid < kPidCount)
            input.SetPidIgnored(pid, true);
    }
}

// Scans PIDs in ascending order, so a list read as 7, 3, 3 is written back sorted and without the
// duplicate.
std::string IgnoredPidsText(const CTSInputContainer& input)
{
    std::vector<int> pids;
    for (int pid = 0; pid < kPidCount; ++pid) {
        if (input.IsPidIgnored(pid))
            pids.push_back(pid);
    }
    return JoinNumberList(pids);
}

std::unique_ptr<CTSInputContainer> ReadInput(const CConfigNode& node, HWND owner, CConfigReadReport* report)
{
    auto input = std::make_unique<CTSInputContainer>(owner, kDefaultName);
    // Read before the device parameters, whose notes about cut texts name the input by it.
    node.ReadText("Name", input->m_name);
    node.ReadInt("ID", input->m_id);
    node.ReadInt("Enabled", input->m_enabled);
    node.ReadText("InputPlugin", input->m_pluginName);
    node.ReadText("InputPluginPath", input->m_pluginPath);
    const CConfigNode parameters = node.Child("InputParameters");
    // Without this node the input keeps the parameters and ignored PIDs its constructor gave it.
    if (parameters) {
        uint8_t disabled = 0;
        if (parameters.ReadByte("Disabled", disabled))
            input->m_deviceParameters.Disabled = disabled;
        ReadDeviceParameters(parameters, input->m_deviceParameters, "input \"" + input->m_name + "\"", report);
        std::string ignored;
        if (parameters.ReadText("IgnorePIDs", ignored))
            ReadIgnoredPids(ignored, *input);
    }
    return input;
}

}  // namespace

CInputList ReadInputsXml(const std::string& path, HWND owner, CConfigReadReport* report)
{
    CInputList inputs;
    CConfigFile file;
    const bool loaded = file.Load(path, kRoot);
    // Replaces what the caller's report held, so it must precede ReadInput, which adds its own
    // notes. It is filled even when loading failed.
    if (report != nullptr)
        *report = file.Report();
    // An empty list can mean a failed load as well as a file without inputs.
    if (!loaded)
        return inputs;
    for (const CConfigNode& node : file.Root().Children("Input"))
        inputs.push_back(ReadInput(node, owner, report));
    return inputs;
}

namespace {

void AddInputs(CConfigWriter& writer, const CInputList& inputs)
{
    for (const auto& input : inputs) {
        writer.Open("Input");
        writer.Key("Name", input->m_name);
        writer.Key("ID", input->m_id);
        writer.Key("Enabled", input->m_enabled);
        writer.Key("InputPlugin", input->m_pluginName);
        writer.Key("InputPluginPath", input->m_pluginPath);
        writer.Open("InputParameters");
        // Only the low byte is written, matching the single byte ReadInput takes back.
        writer.Key("Disabled", static_cast<int>(input->m_deviceParameters.Disabled & 0xFF));
        WriteDeviceParameters(writer, input->m_deviceParameters);
        writer.Key("IgnorePIDs", IgnoredPidsText(*input));
        writer.Close();
        writer.Close();
    }
}

}  // namespace

std::string InputsXmlText(const CInputList& inputs)
{
    CConfigWriter writer(kRoot);
    AddInputs(writer, inputs);
    return writer.Text();
}

bool WriteInputsXml(const std::string& path, const CInputList& inputs, std::string* error)
{
    CConfigWriter writer(kRoot);
    AddInputs(writer, inputs);
    const bool saved = writer.Save(path);
    // The error text is touched only on failure; after a successful save it keeps its earlier
    // content.
    if (!saved && error != nullptr)
        *error = writer.Error();
    return saved;
}
