#!/usr/bin/env python3
"""test_times.py JUNIT_XML [BUILD_DIR]: prints the ten slowest tests and the ten
test executables that took longest in all, from ctest's --output-junit file.
Given the build folder, the tests are summed per executable (ctest names the
executable of each test); otherwise per test suite."""
import collections
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

COUNT = 10


def read_times(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        sys.exit(f"test_times.py: cannot read {path}: {error}")
    return [(float(case.get("time") or 0.0), case.get("name", "?")) for case in root.iter("testcase")]


def executables(build_dir):
    """Maps each test's name to its executable's file name."""
    try:
        listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                                 capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    owners = {}
    for test in json.loads(listing).get("tests", []):
        command = test.get("command") or ["?"]
        owners[test.get("name")] = os.path.basename(command[0])
    return owners


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: test_times.py JUNIT_XML [BUILD_DIR]")
    tests = read_times(sys.argv[1])
    owners = executables(sys.argv[2]) if len(sys.argv) > 2 else {}
    groups = collections.Counter()
    for seconds, name in tests:
        groups[owners.get(name) or name.split(".", 1)[0]] += seconds
    print(f"test_times: {len(tests)} tests, {sum(s for s, _ in tests):.1f} s of test time in all")
    print(f"test_times: the {COUNT} slowest tests")
    for seconds, name in sorted(tests, reverse=True)[:COUNT]:
        print(f"  {seconds:8.2f} s  {name}")
    print(f"test_times: the {COUNT} slowest test {'executables' if owners else 'suites'}")
    for name, seconds in groups.most_common(COUNT):
        print(f"  {seconds:8.2f} s  {name}")


if __name__ == "__main__":
    main()
