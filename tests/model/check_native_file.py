#!/usr/bin/env python3
"""Reads a native project file written by our writer with Python's hashlib, zlib and plistlib: the header,
the digest, the properties archive and the project archive (see RichProject.WritesNativeFileForPlistlib).

Usage: check_native_file.py FILE
"""
import hashlib
import plistlib
import struct
import sys
import zlib
from plistlib import UID


def fail(message):
    print("check_native_file: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def resolve(archive, value):
    return archive["$objects"][value.data] if isinstance(value, UID) else value


def class_name(archive, record):
    return resolve(archive, record["$class"])["$classname"]


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) > 68, "shorter than the header")
    check(data[32:36] == b"6bLP", "magic")
    (length,) = struct.unpack("<i", data[36:40])
    check(0 <= length <= len(data) - 68, "properties length")
    compressed = data[68 + length:]
    check(hashlib.sha256(compressed).digest() == data[:32], "digest")

    props_archive = plistlib.loads(data[68:68 + length])
    check(props_archive.get("$archiver") == "NSKeyedArchiver", "properties $archiver")
    root = resolve(props_archive, props_archive["$top"]["root"])
    keys = [resolve(props_archive, k) for k in root["NS.keys"]]
    values = {k: resolve(props_archive, v) for k, v in zip(keys, root["NS.objects"])}
    check(values.get("com_plenko_title") == "Bridge", "title in the properties")
    check(values.get("com_plenko_numberOfTasks") == 5, "number of tasks in the properties")
    check(values.get("com_plenko_password") == "", "empty password digest")
    check(class_name(props_archive, values["com_plenko_projectStartDate"]) == "NSDate", "start date is a date")

    (inflated_length,) = struct.unpack("<I", compressed[-4:])
    archive_data = zlib.decompress(compressed[:-4])
    check(len(archive_data) == inflated_length, "length trailer")
    archive = plistlib.loads(archive_data)
    check(archive.get("$version") == 100000, "$version")
    top = archive["$top"]
    check(resolve(archive, top["FileVersion"]) == "6.0", "FileVersion")
    check(top["PLProjectSaveVersion"] == 60, "PLProjectSaveVersion")
    for key in ("Buget", "WorkBuget", "ShowShedulingMessages", "StartDate", "Calendars", "ProjectCalendar",
                "PLStyleManagerStandardStyles", "PLTaskColumnsDictionary", "DisplayConfigs"):
        check(key in top, "key " + key)
    check(isinstance(top["StartDate"], int), "dates are integers")

    tasks = resolve(archive, top["Tasks"])["NS.objects"]
    check(len(tasks) == 5, "five tasks")
    names = []
    for reference in tasks:
        task = resolve(archive, reference)
        check(class_name(archive, task) == "PLTask", "task class")
        check(task["PLTaskSaveVersion"] == 44, "task save version")
        check("PLTaskCompleteTrough" in task, "misspelt complete-through key")
        names.append(resolve(archive, task["PLTaskName"]))
    check(names[1:] == ["Phase", "Design", "Build", "Review"], "task names " + repr(names))
    resources = [resolve(archive, r) for r in resolve(archive, top["Resources"])["NS.objects"]]
    check([r["PLResourceType"] for r in resources] == [1, 0, 2], "resource types")
    assignments = [resolve(archive, a) for a in resolve(archive, top["Assignments"])["NS.objects"]]
    check(len(assignments) == 3, "three assignments")
    check(all(a["PLAssignmentSaveVersion"] == 34 and "PLAssignmentCompleteTrought" in a for a in assignments),
          "assignment records")
    print("check_native_file: ok")


if __name__ == "__main__":
    main(sys.argv[1])
