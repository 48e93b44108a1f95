#!/usr/bin/env python3
"""Reads an archive written by our keyed-archive writer with Python's plistlib and checks its layout and
contents (see KeyedArchiveFixtureTest.WritesArchiveForPlistlib for what was written).

Usage: check_archive.py ARCHIVE
"""
import datetime
import plistlib
import struct
import sys
from plistlib import UID


def fail(message):
    print("check_archive: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    check(data.startswith(b"bplist00"), "not a binary property list")
    archive = plistlib.loads(data)
    check(archive.get("$archiver") == "NSKeyedArchiver", "$archiver")
    check(archive.get("$version") == 100000, "$version")
    objects = archive["$objects"]
    top = archive["$top"]
    check(objects[0] == "$null", "$objects[0] must be $null")

    # Every UID points into $objects; every record's $class is a class record; class records are unique.
    def uids(value):
        if isinstance(value, UID):
            yield value.data
        elif isinstance(value, list):
            for v in value:
                yield from uids(v)
        elif isinstance(value, dict):
            for v in value.values():
                yield from uids(v)

    for uid in uids(top):
        check(uid < len(objects), "UID %d outside $objects" % uid)
    seen_classes = set()
    for index, obj in enumerate(objects):
        for uid in uids(obj):
            check(uid < len(objects), "UID %d outside $objects in object %d" % (uid, index))
        if isinstance(obj, dict) and "$classname" in obj:
            key = tuple(obj["$classes"])
            check(key not in seen_classes, "class record %s written twice" % (key,))
            check(obj["$classes"][0] == obj["$classname"], "$classes must start with $classname")
            seen_classes.add(key)
        elif isinstance(obj, dict):
            cls = obj.get("$class")
            check(isinstance(cls, UID) and "$classname" in objects[cls.data], "object %d without class" % index)

    def classname(uid):
        return objects[objects[uid]["$class"].data]["$classname"]

    def resolve(value, depth=0):
        check(depth < 50, "graph too deep")
        if not isinstance(value, UID):
            return value
        if value.data == 0:
            return None
        obj = objects[value.data]
        if not isinstance(obj, dict):
            return obj
        name = classname(value.data)
        if name in ("NSArray", "NSMutableArray", "NSSet", "NSMutableSet"):
            return [resolve(v, depth + 1) for v in obj["NS.objects"]]
        if name in ("NSDictionary", "NSMutableDictionary"):
            return {resolve(k, depth + 1): resolve(v, depth + 1) for k, v in zip(obj["NS.keys"], obj["NS.objects"])}
        if name == "NSDate":
            return datetime.datetime(2001, 1, 1) + datetime.timedelta(seconds=obj["NS.time"])
        if name in ("NSString", "NSMutableString"):
            return obj["NS.string"]
        return (name, value.data)

    check(resolve(top["FileVersion"]) == "6.0", "FileVersion")
    check(top["PLProjectSaveVersion"] == 60, "PLProjectSaveVersion stored directly in $top")
    check(top["Smallest"] == -(1 << 63), "negative 64-bit integer")
    check(top["Buget"] == 1234.5, "double")
    check(top["Float"] == struct.unpack("f", struct.pack("f", 0.1))[0], "float widened to double")
    check(top["ScheduleFromStart"] is True, "bool")
    check(top["Stray"] == UID(0), "a conditional object never written unconditionally is nil")
    check(resolve(top["Date"]) == datetime.datetime(2001, 1, 2, 0, 0, 0, 500000), "date")
    check(resolve(top["Map"]) == {"k": "v", "n": 3}, "dictionary")
    check(resolve(top["Set"]) == ["s"] and classname(top["Set"].data) == "NSSet", "set")
    check(resolve(top["NullText"]) == "$null", "the text $null must not read as nil")
    check(classname(top["Null"].data) == "NSNull", "NSNull")

    tasks = [objects[u.data] for u in objects[top["Tasks"].data]["NS.objects"]]
    check(len(tasks) == 3 and all(classname(u.data) == "PLTestNode" for u in objects[top["Tasks"].data]["NS.objects"]),
          "three tasks")
    root, a, b = tasks
    root_uid = objects[top["Tasks"].data]["NS.objects"][0]
    a_uid = objects[top["Tasks"].data]["NS.objects"][1]
    check(resolve(root["Name"]) == "root" and root["Value"] == 1, "root task")
    check(resolve(b["Name"]) == "b \u00e9\u4e2d" and b["Value"] == 1 << 40, "unicode name and wide value")
    check(a["Parent"] == root_uid and b["Parent"] == root_uid, "conditional parent kept: parent written elsewhere")
    check(root["Parent"] == UID(0), "no parent")
    check(b["Partner"] == a_uid, "one object per identity")
    b_uid = objects[top["Tasks"].data]["NS.objects"][2]
    check(objects[root["Children"].data]["NS.objects"] == [a_uid, b_uid], "children refer to the same objects")

    indexes = objects[top["Indexes"].data]
    check(indexes["NSRangeCount"] == 2, "index set range count")
    check(indexes["NSRangeData"] == bytes([1, 3, 0xAC, 0x02, 1]), "index set range data")
    colour = objects[top["Colour"].data]
    check(colour["NSColorSpace"] == 1 and colour["NSRGB"].rstrip(b"\0").split() == [b"0.5", b"0.25", b"0", b"0.5"],
          "colour components")
    font = objects[top["Font"].data]
    check(resolve(font["NSName"]) == "Helvetica" and font["NSSize"] == 12.0 and font["NSfFlags"] == 16, "font")
    check(resolve(top["Many"]) == list(range(70000)), "a list long enough for four-byte references")
    print("check_archive: %s is a keyed archive plistlib reads (%d objects)" % (path, len(objects)))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        fail("usage: check_archive.py ARCHIVE")
    main(sys.argv[1])
