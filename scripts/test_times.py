#!/usr/bin/env python3
"""test_times.py JUNIT_XML [BUILD_DIR]: prints the ten slowest test processes
and the ten test executables that took longest in all, from ctest's
--output-junit file, and, from the GoogleTest reports the groups leave in
BUILD_DIR/test-times, the ten slowest single tests. Given the build folder, the
tests are summed per executable (ctest names the executable of each test);
otherwise per test suite.

test_times.py --table REPORTS_DIR TABLE: writes the table of the slow tests'
seconds that cmake/GroupTests.cmake groups by (tests/test-seconds.txt), from
the GoogleTest reports of a whole run."""
import collections
import glob
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

COUNT = 10
# Tests quicker than this count as quick: the table lists only the others.
TABLE_FLOOR = 1.0


def read_times(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        sys.exit(f"test_times.py: cannot read {path}: {error}")
    return [(float(case.get("time") or 0.0), case.get("name", "?")) for case in root.iter("testcase")]


def single_test_times(reports_dir):
    """(seconds, "Suite.Test") of every test the GoogleTest reports name."""
    times = []
    for path in sorted(glob.glob(os.path.join(reports_dir, "*.xml"))):
        try:
            root = ET.parse(path).getroot()
        except (OSError, ET.ParseError):
            continue
        for suite in root.iter("testsuite"):
            for case in suite.iter("testcase"):
                if case.get("result", "completed") != "completed":
                    continue
                times.append((float(case.get("time") or 0.0), f"{suite.get('name')}.{case.get('name')}"))
    return times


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


def write_table(reports_dir, table_path):
    times = single_test_times(reports_dir)
    if not times:
        sys.exit(f"test_times.py: no GoogleTest reports in {reports_dir}")
    with open(table_path, encoding="utf-8") as table:
        header = [line for line in table if line.startswith("#")]
    slow = sorted((name, seconds) for seconds, name in times if seconds >= TABLE_FLOOR)
    with open(table_path, "w", encoding="utf-8") as table:
        table.writelines(header)
        for name, seconds in slow:
            table.write(f"{name} {seconds:.1f}\n")
    print(f"test_times: {len(slow)} of {len(times)} tests at {TABLE_FLOOR} s or more written to {table_path}")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--table":
        write_table(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) < 2:
        sys.exit("usage: test_times.py JUNIT_XML [BUILD_DIR] | --table REPORTS_DIR TABLE")
    tests = read_times(sys.argv[1])
    owners = executables(sys.argv[2]) if len(sys.argv) > 2 else {}
    groups = collections.Counter()
    for seconds, name in tests:
        groups[owners.get(name) or name.split(".", 1)[0]] += seconds
    print(f"test_times: {len(tests)} tests, {sum(s for s, _ in tests):.1f} s of test time in all")
    print(f"test_times: the {COUNT} slowest test processes")
    for seconds, name in sorted(tests, reverse=True)[:COUNT]:
        print(f"  {seconds:8.2f} s  {name}")
    print(f"test_times: the {COUNT} slowest test {'executables' if owners else 'suites'}")
    for name, seconds in groups.most_common(COUNT):
        print(f"  {seconds:8.2f} s  {name}")
    singles = single_test_times(os.path.join(sys.argv[2], "test-times")) if len(sys.argv) > 2 else []
    if singles:
        print(f"test_times: the {COUNT} slowest single tests")
        for seconds, name in sorted(singles, reverse=True)[:COUNT]:
            print(f"  {seconds:8.2f} s  {name}")


if __name__ == "__main__":
    main()
