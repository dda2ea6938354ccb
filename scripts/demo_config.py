#!/usr/bin/env python3
"""Installs the demo configuration beside a built marlevo executable.

demo_config.py BIN_FOLDER DATA_FOLDER [--udp-port N] [--seconds N]
demo_config.py BIN_FOLDER DATA_FOLDER --soak STREAM OUTPUT
demo_config.py BIN_FOLDER DATA_FOLDER --levels STREAM PID:DB,PID:DB...
demo_config.py BIN_FOLDER DATA_FOLDER --stop-paths SECONDS PID:DB,PID:DB...

Makes DATA_FOLDER/stream.ts with ffmpeg (MPEG-2 video, MP2 and AC-3 audio, a
named service) unless it exists, and writes into BIN_FOLDER: settings.ini and
Config/Inputs.xml, Outputs.xml and webserver.xml. With --soak, the input loops
STREAM instead and a single File Output without processors writes OUTPUT. With
--levels, the input loops STREAM and two File Outputs write DATA_FOLDER/zero.ts
through a level controller at 0 dB on the PIDs and DATA_FOLDER/step.ts through
one at the given levels. With --stop-paths, DATA_FOLDER/short.ts (SECONDS long,
made like stream.ts but in one half) is played once, without a loop, into
DATA_FOLDER/level.ts through a level controller at the given levels and into
DATA_FOLDER/subtitle.ts through a subtitle processor. The configuration files are
written in the form the system itself writes them, so that a run leaves them
unchanged. Nothing in it sends to a non-loopback address.
"""
import argparse
import os
import subprocess
import sys

SERVICE_NAME = "Marlevo Demo"
VIDEO_PID, MP2_PID, AC3_PID = 257, 258, 259
LEVEL_DB = 3
WEB_USER, WEB_PASSWORD = "operator", "marlevo"

PARAMETER_KEYS = [
    ("Actdevice", 0), ("szLastChannel", ""), ("Frequency", 0), ("SatLnbFrequency", 0), ("Symbolrate", 0),
    ("ModulationIndex", 0), ("GuardIntervalIndex", 0), ("BandwidthIndex", 0), ("SatDiseqcIndex", 0),
    ("SatFECIndex", 0), ("SatLnbSelectionIndex", 0), ("SatPolarityIndex", 0), ("UseHighVoltage", 0),
    ("IsDVBS2", 0), ("szLastTSFile", ""), ("Deviceserial", 0), ("Deviceport", 0), ("szIPAddress", ""),
    ("IPPort", 0), ("szBindAddress", ""), ("BindPort", 0), ("Looped", 0), ("Lock2FixedBitrate", 0),
    ("FixedBitrate", 0),
]


def escape(text):
    return (str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;"))


class Element:
    """An element with text or children, written one element per line with CR LF."""

    def __init__(self, name, text=None, children=None):
        self.name, self.text, self.children = name, text, children or []

    def add(self, name, text=None):
        child = Element(name, text)
        self.children.append(child)
        return child

    def lines(self):
        if self.children:
            yield "<%s>" % self.name
            for child in self.children:
                yield from child.lines()
            yield "</%s>" % self.name
        elif self.text is None or str(self.text) == "":
            yield "<%s/>" % self.name
        else:
            yield "<%s>%s</%s>" % (self.name, escape(self.text), self.name)

    def document(self):
        return ("\r\n".join(self.lines()) + "\r\n").encode("utf-8")


def parameters(parent, name, values, with_input_keys=False):
    element = parent.add(name)
    if with_input_keys:
        element.add("Disabled", 0)
    for key, default in PARAMETER_KEYS:
        element.add(key, values.get(key, default))
    if with_input_keys:
        element.add("IgnorePIDs", "")
    return element


def inputs_xml(stream, looped=True):
    root = Element("Marlevo")
    item = root.add("Input")
    for key, value in (("Name", "Demo Input"), ("ID", 1), ("Enabled", 1), ("InputPlugin", "File Input"),
                       ("InputPluginPath", "")):
        item.add(key, value)
    parameters(item, "InputParameters", {"szLastTSFile": stream, "Looped": 1 if looped else 0},
               with_input_keys=True)
    return root.document()


def file_output(root, name, output_id, path):
    element = root.add("Output")
    for key, value in (("Name", name), ("ID", output_id), ("Enabled", 1), ("OutputPlugin", "File Output"),
                       ("OutputPluginPath", ""), ("OutputType", 1), ("PassTroughSourceID", 1)):
        element.add(key, value)
    parameters(element, "OutputParameters", {"szLastTSFile": path})
    return element


def soak_outputs_xml(path):
    root = Element("Marlevo")
    file_output(root, "Soak File Output", 1, path).add("Processors")
    return root.document()


def levels_outputs_xml(data, levels):
    root = Element("Marlevo")
    pids = [pid for pid, _ in levels]
    for output_id, name, adjustments in ((1, "zero", [0] * len(levels)), (2, "step", [db for _, db in levels])):
        chain = file_output(root, name.capitalize() + " File Output", output_id,
                            os.path.join(data, name + ".ts")).add("Processors")
        processor(chain, 1, pids, (("Adjustments", ",".join(str(db) for db in adjustments)), ("Types", "")))
    return root.document()


def stop_paths_outputs_xml(data, levels):
    root = Element("Marlevo")
    chain = file_output(root, "Level File Output", 1, os.path.join(data, "level.ts")).add("Processors")
    processor(chain, 1, [pid for pid, _ in levels],
              (("Adjustments", ",".join(str(db) for db in [db for _, db in levels])), ("Types", "")))
    chain = file_output(root, "Subtitle File Output", 2, os.path.join(data, "subtitle.ts")).add("Processors")
    subtitles = processor(chain, 9, [], (("OnlyOutputPSISub", 0), ("OutputTSID", 0), ("inputPMTPID", 0),
                                         ("outputPMTPID", 0), ("outputPMTProgramNumber", 0),
                                         ("PATVersionNumber", 7), ("PMTVersionNumber", 12), ("ExtraPMTBytes", "")))
    subtitles.add("SubtitleProcessors")
    return root.document()


def processor(parent, kind, pids, extra=()):
    element = parent.add("Processor")
    element.add("Type", kind)
    element.add("PIDs", ",".join(str(p) for p in pids))
    for key, value in extra:
        element.add(key, value)
    return element


def outputs_xml(data, udp_port):
    root = Element("Marlevo")
    level = file_output(root, "Level File Output", 1, os.path.join(data, "level-output.ts"))
    chain = level.add("Processors")
    processor(chain, 1, [MP2_PID, AC3_PID], (("Adjustments", "%d,%d" % (LEVEL_DB, LEVEL_DB)), ("Types", "")))
    processor(chain, 3, [VIDEO_PID])

    udp = root.add("Output")
    for key, value in (("Name", "Loopback UDP Output"), ("ID", 2), ("Enabled", 1), ("OutputPlugin", "UDP Output"),
                       ("OutputPluginPath", ""), ("OutputType", 1), ("PassTroughSourceID", 1)):
        udp.add(key, value)
    parameters(udp, "OutputParameters", {"szBindAddress": "127.0.0.1", "BindPort": udp_port, "IPPort": 7})
    udp.add("Processors")

    # A recorder keeps what it records from its output's plug-in, so it has an output of its own.
    recording = file_output(root, "Recorder", 3, os.path.join(data, "recorder-output.ts"))
    chain = recording.add("Processors")
    recorder = processor(chain, 7, [], (("RecorderName", "Demo Recorder"), ("RecorderBuffer", 0),
                                        ("DropNullPackets", 1), ("PositivePIDFilter", 0), ("PIDFilter", "")))
    schedules = recorder.add("RecorderSchedules")
    schedule = schedules.add("Schedule")
    # Records from the start, into one file that is never split.
    for key, value in (("Enabled", 1), ("Name", "demo-%Y%m%d-%H%M%S"),
                       ("OutputPath", os.path.join(data, "Recordings")), ("ScheduleMode", 3), ("RecordMode", 2),
                       ("FileMode", 0), ("StartDateTime", 0), ("CheckDay", 127), ("TotalFiles", 0),
                       ("Duration", 0), ("FileSizeMB", 0), ("AutoEraseFiles", 0)):
        schedule.add(key, value)
    return root.document()


def webserver_xml():
    root = Element("ReredivaRirazidoz")
    users = root.add("Users")
    user = users.add("User")
    user.add("Username", WEB_USER)
    user.add("Password", WEB_PASSWORD)
    return root.document()


def settings_ini(data):
    return ("[Application]\r\nAutoStartInputDevice=1\r\nDisableScreenSaverAndPowerManagment=0\r\n"
            "LogNewVideoInfo=1\r\nLogNewAudioInfo=1\r\n"
            "[Log]\r\nSaveToDisk=1\r\nOutputPath=%s\r\n"
            "[MulticastService]\r\nEnabled=0\r\n") % os.path.join(data, "Logs")


def mpeg_crc32(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else (crc << 1)
            crc &= 0xFFFFFFFF
    return crc


def set_pat_version(stream, version):
    """Gives every PAT section of the stream a new version number (and its CRC)."""
    data = bytearray(stream)
    for at in range(0, len(data) - 187, 188):
        packet = data[at:at + 188]
        pid = ((packet[1] & 0x1F) << 8) | packet[2]
        if packet[0] != 0x47 or pid != 0 or not packet[1] & 0x40:
            continue
        offset = 4
        if packet[3] & 0x20:
            offset += 1 + packet[4]
        start = offset + 1 + packet[offset]
        length = ((packet[start + 1] & 0x0F) << 8) | packet[start + 2]
        end = start + 3 + length
        if end > 188 or length < 9:
            continue
        packet[start + 5] = (packet[start + 5] & 0xC1) | ((version & 0x1F) << 1)
        packet[end - 4:end] = mpeg_crc32(bytes(packet[start:end - 4])).to_bytes(4, "big")
        data[at:at + 188] = packet
    return bytes(data)


def encode_segment(path, seconds, audio_rate, offset):
    command = [
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25",
        "-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=48000",
        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
        "-t", str(seconds), "-map", "0:v", "-map", "1:a", "-map", "2:a",
        "-c:v", "mpeg2video", "-b:v", "3M", "-g", "12",
        "-c:a:0", "mp2", "-b:a:0", audio_rate, "-c:a:1", "ac3", "-b:a:1", audio_rate, "-ac:a:1", "2", "-dialnorm:a:1", "-20",
        "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=deu",
        "-metadata", "service_name=" + SERVICE_NAME, "-metadata", "service_provider=Marlevo",
        "-mpegts_service_id", "1", "-mpegts_pmt_start_pid", "256", "-mpegts_start_pid", str(VIDEO_PID),
        "-muxrate", "6000000", "-output_ts_offset", str(offset), "-f", "mpegts", path,
    ]
    subprocess.run(command, check=True)


def make_stream(path, seconds):
    """Two halves that differ in their audio bit rates and PAT versions, so that a looped
    play shows new PAT versions and new audio parameters each time a half begins."""
    if os.path.exists(path):
        return
    half = max(1, seconds // 2)
    first, second = path + ".a", path + ".b"
    encode_segment(first, half, "192k", 0)
    encode_segment(second, half, "128k", half)
    with open(first, "rb") as a, open(second, "rb") as b:
        stream = a.read() + set_pat_version(b.read(), 1)
    os.remove(first)
    os.remove(second)
    with open(path + ".part", "wb") as out:
        out.write(stream)
    os.replace(path + ".part", path)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_folder")
    parser.add_argument("data_folder")
    parser.add_argument("--udp-port", type=int, default=5004)
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--soak", nargs=2, metavar=("STREAM", "OUTPUT"))
    parser.add_argument("--levels", nargs=2, metavar=("STREAM", "PID:DB,..."))
    parser.add_argument("--stop-paths", nargs=2, metavar=("SECONDS", "PID:DB,..."))
    args = parser.parse_args()
    data = os.path.abspath(args.data_folder)
    os.makedirs(os.path.join(data, "Recordings"), exist_ok=True)
    os.makedirs(os.path.join(data, "Logs"), exist_ok=True)
    config = os.path.join(args.bin_folder, "Config")
    if args.soak:
        stream, output = (os.path.abspath(path) for path in args.soak)
        write(os.path.join(config, "Outputs.xml"), soak_outputs_xml(output))
    elif args.stop_paths:
        stream = os.path.join(data, "short.ts")
        if not os.path.exists(stream):
            encode_segment(stream + ".part", int(args.stop_paths[0]), "192k", 0)
            os.replace(stream + ".part", stream)
        levels = [tuple(int(part) for part in item.split(":")) for item in args.stop_paths[1].split(",")]
        write(os.path.join(config, "Outputs.xml"), stop_paths_outputs_xml(data, levels))
        write(os.path.join(config, "Inputs.xml"), inputs_xml(stream, looped=False))
        write(os.path.join(config, "webserver.xml"), webserver_xml())
        write(os.path.join(args.bin_folder, "settings.ini"), settings_ini(data))
        return 0
    elif args.levels:
        stream = os.path.abspath(args.levels[0])
        levels = [tuple(int(part) for part in item.split(":")) for item in args.levels[1].split(",")]
        write(os.path.join(config, "Outputs.xml"), levels_outputs_xml(data, levels))
    else:
        stream = os.path.join(data, "stream.ts")
        make_stream(stream, args.seconds)
        write(os.path.join(config, "Outputs.xml"), outputs_xml(data, args.udp_port))
    write(os.path.join(config, "Inputs.xml"), inputs_xml(stream))
    write(os.path.join(config, "webserver.xml"), webserver_xml())
    write(os.path.join(args.bin_folder, "settings.ini"), settings_ini(data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
