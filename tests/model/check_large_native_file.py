#!/usr/bin/env python3
"""Reads a large native project file, whose archive our writer deflated in blocks on several threads, with
Python's hashlib, zlib and plistlib: the digest, one zlib stream inflated whole and piece by piece, the length
trailer, and the task list against the properties (see LargeNativeFile.WritesNativeFileForPython).

Usage: check_large_native_file.py FILE
"""
import hashlib
import plistlib
import struct
import sys
import zlib
from plistlib import UID


def check(condition, message):
    if not condition:
        print("check_large_native_file: " + message)
        sys.exit(1)


def resolve(archive, value):
    return archive["$objects"][value.data] if isinstance(value, UID) else value


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) > 68 and data[32:36] == b"6bLP", "header")
    (length,) = struct.unpack("<i", data[36:40])
    compressed = data[68 + length:]
    check(hashlib.sha256(compressed).digest() == data[:32], "digest")
    props_archive = plistlib.loads(data[68:68 + length])
    root = resolve(props_archive, props_archive["$top"]["root"])
    keys = [resolve(props_archive, k) for k in root["NS.keys"]]
    props = {k: resolve(props_archive, v) for k, v in zip(keys, root["NS.objects"])}

    (inflated_length,) = struct.unpack("<I", compressed[-4:])
    stream = compressed[:-4]
    archive_data = zlib.decompress(stream)
    check(len(archive_data) == inflated_length, "length trailer")
    check(len(archive_data) > 4 << 20, "an archive of several blocks")
    # The same stream fed to an inflater in small pieces ends exactly where the writer ended it.
    inflater = zlib.decompressobj()
    pieces = [inflater.decompress(stream[i:i + 65521]) for i in range(0, len(stream), 65521)]
    check(b"".join(pieces) + inflater.flush() == archive_data, "inflated piece by piece")
    check(inflater.eof and not inflater.unused_data, "one stream, ending with the data")

    archive = plistlib.loads(archive_data)
    check(archive.get("$archiver") == "NSKeyedArchiver", "$archiver")
    tasks = resolve(archive, archive["$top"]["Tasks"])["NS.objects"]
    check(len(tasks) == props["com_plenko_numberOfTasks"], "number of tasks")
    names = [resolve(archive, resolve(archive, t)["PLTaskName"]) for t in tasks[1:]]
    check(names == ["T%d" % i for i in range(len(names))], "task names")
    print("check_large_native_file: ok")


if __name__ == "__main__":
    main(sys.argv[1])
