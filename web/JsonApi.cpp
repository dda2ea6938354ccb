#include "web/JsonApi.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <cstdlib>

#include <json/json.h>

#include "core/NumberText.h"
#include "processors/AudioLevelRule.h"
#include "web/AudioLevelEngine.h"
#include "web/WebSite.h"

namespace http::server {

namespace {

constexpr int kFirstPid = audiolevel::kFirstPid;
constexpr int kLastListedPid = 8190;

struct pid_command {
    int tsRef = -1;
    int pid = 0;
    int level = 0;
};

// Reads TSRef, PID (and Level) as the controller's dialog reads what is typed
// there: whole numbers, the PID and level by the controller's own rule; false
// when one is missing or refused.
bool read_pid_command(cWebSite& site, bool withLevel, pid_command& command)
{
    const numbertext::CParsedInt tsRef =
        numbertext::ParseInt(site.GetParameter("TSRef"), 0, std::numeric_limits<int>::max());
    const std::optional<int> pid = audiolevel::ParsePid(site.GetParameter("PID"));
    const std::optional<int> level = withLevel ? audiolevel::ParseLevel(site.GetParameter("Level")) : 0;
    if (!tsRef || !pid || !level)
        return false;
    command.tsRef = tsRef.value;
    command.pid = *pid;
    command.level = *level;
    return true;
}

void apply_to_alcs(IAudioLevelEngine& engine, const pid_command& command,
                   const std::function<void(IAudioLevelTable&)>& apply)
{
    engine.VisitOutputs([&](const std::vector<AlcOutput>& outputs, const auto&) {
        for (const AlcOutput& output : outputs) {
            if (output.id != command.tsRef)
                continue;
            for (IAudioLevelTable* alc : output.alcs) {
                if (!alc->IsSelected(command.pid))
                    return;
                apply(*alc);
            }
            return;
        }
    });
}

std::string pid_name(const AudioPidDescription& d)
{
    std::string name = d.serviceName;
    if (!d.language.empty())
        name += " " + d.language;
    if (d.audio && d.ac3)
        name += " AC3";
    else if (d.audio && d.aac)
        name += " AAC";
    return name;
}

struct described_pid {
    int pid = 0;
    AudioPidDescription description;
};

// The controller's selected PIDs that a program of its input carries, in PID order.
std::vector<described_pid> described_pids(IAudioLevelTable& alc, IServiceDescriber& input)
{
    const std::vector<int> pids = alc.SelectedPids(kFirstPid, kLastListedPid);
    std::vector<std::optional<AudioPidDescription>> descriptions;
    std::vector<described_pid> described;
    if (pids.empty() || !input.DescribePids(pids, descriptions))
        return described;
    for (size_t i = 0; i < pids.size() && i < descriptions.size(); ++i) {
        if (descriptions[i])
            described.push_back({pids[i], *descriptions[i]});
    }
    return described;
}

std::string language_of(const AudioPidDescription& d)
{
    return d.language.empty() ? "unk" : d.language;
}

// Calls `visit` for every controller whose input is known, under the engine's lists lock.
void for_each_controller(IAudioLevelEngine& engine,
                         const std::function<void(const AlcOutput&, IAudioLevelTable&, IServiceDescriber&)>& visit)
{
    engine.VisitOutputs([&](const std::vector<AlcOutput>& outputs, const auto& findInput) {
        for (const AlcOutput& output : outputs) {
            for (IAudioLevelTable* alc : output.alcs) {
                IServiceDescriber* input = output.sourceInputId == -1 ? nullptr : findInput(output.sourceInputId);
                if (input)
                    visit(output, *alc, *input);
            }
        }
    });
}

// The reply goes out as text/html: names from the broadcast must not open markup, so the
// characters that could are written as JSON escapes (they occur only inside strings).
std::string escape_markup(std::string json)
{
    if (std::none_of(json.begin(), json.end(), [](char c) { return c == '<' || c == '>' || c == '&'; }))
        return json;
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        switch (c) {
        case '<':
            out += "\\u003c";
            break;
        case '>':
            out += "\\u003e";
            break;
        case '&':
            out += "\\u0026";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// A string as the JSON writer quotes it, markup escaped. The writer's quoting stops
// at a zero byte, which is written as the writer writes it inside a longer string.
std::string quoted(const std::string& text)
{
    if (text.find('\0') == std::string::npos)
        return escape_markup(Json::valueToQuotedString(text.c_str()));
    std::string out = "\"";
    for (size_t from = 0;;) {
        const size_t zero = text.find('\0', from);
        const std::string piece = Json::valueToQuotedString(text.substr(from, zero - from).c_str());
        out.append(piece, 1, piece.size() - 2);
        if (zero == std::string::npos)
            break;
        out += "\\u0000";
        from = zero + 1;
    }
    return escape_markup(out + "\"");
}

// The set-up answer, written straight in the styled writer's layout (members in
// name order, three blanks per level): the API is asked for it over and over, and
// a tree of values built and walked for each answer would cost more than the rest.
std::string alc_setup_text(IAudioLevelEngine& engine)
{
    std::string out = "{\n   \"response\" : \"getALCSetup\"";
    bool listed = false;
    for_each_controller(engine, [&](const AlcOutput& output, IAudioLevelTable& alc, IServiceDescriber& input) {
        const std::vector<described_pid> pids = described_pids(alc, input);
        if (pids.empty())
            return;
        out += listed ? ",\n      {" : ",\n   \"result\" : [\n      {";
        listed = true;
        out += "\n         \"ID\" : " + std::to_string(output.id);
        out += ",\n         \"Name\" : " + quoted(output.name);
        out += ",\n         \"OutputDevice\" : " + quoted(output.outputDevice);
        out += ",\n         \"PID\" : [";
        for (size_t i = 0; i < pids.size(); ++i) {
            out += i == 0 ? "\n            {" : ",\n            {";
            out += "\n               \"ID\" : " + std::to_string(pids[i].pid);
            out += ",\n               \"Language\" : " + quoted(language_of(pids[i].description));
            out += ",\n               \"Name\" : " + quoted(pid_name(pids[i].description));
            out += "\n            }";
        }
        out += "\n         ]\n      }";
    });
    if (listed)
        out += "\n   ]";
    out += ",\n   \"status\" : \"OK\"\n}\n";
    return out;
}

// A cell of the exported sheet: tabs and line breaks would split it.
std::string sheet_cell(std::string text)
{
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

}  // namespace

std::string ExportLevelSheet(IAudioLevelEngine* engine)
{
    std::string sheet = "Output ID\tOutput\tOutput Device\tPID\tName\tLanguage\tLevel (dB)\r\n";
    if (!engine)
        return sheet;
    for_each_controller(*engine, [&](const AlcOutput& output, IAudioLevelTable& alc, IServiceDescriber& input) {
        for (const described_pid& d : described_pids(alc, input)) {
            sheet += std::to_string(output.id) + "\t" + sheet_cell(output.name) + "\t" +
                     sheet_cell(output.outputDevice) + "\t" + std::to_string(d.pid) + "\t" +
                     sheet_cell(pid_name(d.description)) + "\t" + sheet_cell(language_of(d.description)) + "\t" +
                     std::to_string(alc.GetLevel(d.pid)) + "\r\n";
        }
    });
    return sheet;
}

namespace {

// The mark is read before the visit: a change made while the answer is built moves it,
// so the next request builds again.
std::string alc_setup_answer(IAudioLevelEngine& engine, alc_setup_cache* cache)
{
    const std::optional<AlcSetupMark> mark = cache ? engine.SetupMark() : std::nullopt;
    if (mark && cache->mark == mark)
        return cache->text;
    std::string text = alc_setup_text(engine);
    if (mark) {
        cache->mark = mark;
        cache->text = text;
    }
    return text;
}

}  // namespace

std::string RunJsonCommand(IAudioLevelEngine* engine, cWebSite& site, alc_setup_cache* cache)
{
    const std::string command = site.GetParameter("command");
    // Its own text, its strings escaped as they are written: no tree of values.
    if (engine && command == "getALCSetup")
        return alc_setup_answer(*engine, cache);
    Json::Value root;
    root["status"] = "ERR";
    if (engine && command == "setAudioLevel") {
        pid_command args;
        if (read_pid_command(site, true, args)) {
            apply_to_alcs(*engine, args, [&](IAudioLevelTable& alc) {
                root["status"] = "OK";
                root["response"] = "setAudioLevel";
                alc.SetLevel(args.pid, args.level);
            });
        }
    } else if (engine && command == "getAudioLevel") {
        pid_command args;
        if (read_pid_command(site, false, args)) {
            apply_to_alcs(*engine, args, [&](IAudioLevelTable& alc) {
                root["status"] = "OK";
                root["response"] = "getAudioLevel";
                root["level"] = alc.GetLevel(args.pid);
            });
        }
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The layout clients have always received: members one per line, three-blank indent.
    Json::StyledWriter writer;
    std::string text = writer.write(root);
#pragma GCC diagnostic pop
    return escape_markup(text);
}

}  // namespace http::server
