#!/usr/bin/env python3
"""Makes the keyed-archive fixtures under tests/data/archives with Python's plistlib.

The archives follow the keyed-archiver layout ($archiver, $version, $top, $objects with "$null" first,
class records shared by their objects) but are written by an implementation independent of ours, so the
reader is checked against a second opinion. Damaged archives go to damaged/: some are keyed archives with a
bad object graph, others are binary property lists broken at the byte level (built by hand below, since
plistlib only writes well-formed files).

Run from anywhere:  python3 tests/platform/make_archives.py
"""
import os
import plistlib
import struct
from plistlib import UID

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "archives")
DAMAGED = os.path.join(OUT, "damaged")


class Archive:
    """Builds the $objects table of a keyed archive."""

    def __init__(self):
        self.objects = ["$null"]
        self.classes = {}

    def add(self, obj):
        self.objects.append(obj)
        return UID(len(self.objects) - 1)

    def reserve(self):
        self.objects.append(None)
        return UID(len(self.objects) - 1)

    def put(self, uid, obj):
        self.objects[uid.data] = obj

    def cls(self, *names):
        names = list(names) + ["NSObject"]
        key = tuple(names)
        if key not in self.classes:
            self.classes[key] = self.add({"$classname": names[0], "$classes": names})
        return self.classes[key]

    def record(self, classes, **keys):
        keys = dict(keys)
        keys["$class"] = self.cls(*classes)
        return self.add(keys)

    def string(self, text):
        return self.add(text)

    def array(self, uids, mutable=False):
        names = ("NSMutableArray", "NSArray") if mutable else ("NSArray",)
        return self.record(names, **{"NS.objects": list(uids)})

    def dictionary(self, pairs, mutable=False):
        names = ("NSMutableDictionary", "NSDictionary") if mutable else ("NSDictionary",)
        keys = [self.string(k) for k, _ in pairs]
        return self.record(names, **{"NS.keys": keys, "NS.objects": [v for _, v in pairs]})

    def date(self, seconds_since_2001):
        return self.record(("NSDate",), **{"NS.time": float(seconds_since_2001)})

    def data(self, top):
        return plistlib.dumps({"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": top,
                               "$objects": self.objects}, fmt=plistlib.FMT_BINARY, sort_keys=False)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def standard_values():
    a = Archive()
    root = a.reserve()
    color_fallback = a.record(("NSColor",), NSColorSpace=3, NSWhite=b"0.5\x00")
    pairs = [
        ("string", a.string("Plan \u00fc\u4e2d")),
        ("integer", a.add(42)),
        ("negative", a.add(-5000000000)),
        ("real", a.add(2.5)),
        ("bool", a.add(True)),
        ("data", a.add(b"\x00\x01\x02")),
        ("date", a.date(86400.0)),
        ("array", a.array([a.string("one"), a.add(2)], mutable=True)),
        ("nested", a.dictionary([("inner", a.string("value"))])),
        ("null", a.record(("NSNull",))),
        ("mutableString", a.record(("NSMutableString", "NSString"), **{"NS.string": "mutable"})),
        ("mutableData", a.record(("NSMutableData", "NSData"), **{"NS.data": b"abc"})),
        ("set", a.record(("NSSet",), **{"NS.objects": [a.string("x"), a.string("y")]})),
        ("indexes", a.record(("NSMutableIndexSet", "NSIndexSet"), NSRangeCount=2,
                             NSRangeData=bytes([1, 2, 200, 1, 3]))),  # 1..<3 and 200..<203
        ("oneRange", a.record(("NSIndexSet",), NSRangeCount=1, NSLocation=7, NSLength=3)),
        ("noIndexes", a.record(("NSIndexSet",), NSRangeCount=0)),
        ("rgb", a.record(("NSColor",), NSColorSpace=1, NSRGB=b"0.1 0.2 0.3\x00")),
        ("rgba", a.record(("NSColor",), NSColorSpace=2, NSRGB=b"1 0 0 0.5\x00")),
        ("white", a.record(("NSColor",), NSColorSpace=3, NSWhite=b"0.25\x00")),
        ("catalog", a.record(("NSColor",), NSColorSpace=6, NSCatalogName=a.string("System"),
                             NSColorName=a.string("controlColor"), NSColor=color_fallback)),
        ("generic", a.record(("NSColor",), NSColorSpace=10, NSComponents=b"0 0.5 1 1\x00",
                             NSCustomColorSpace=a.record(("NSColorSpace",), NSID=7))),
        ("font", a.record(("NSFont",), NSName=a.string("Helvetica-Bold"), NSSize=13.0, NSfFlags=16)),
    ]
    keys = [a.string(k) for k, _ in pairs]
    a.put(root, {"NS.keys": keys, "NS.objects": [v for _, v in pairs], "$class": a.cls("NSDictionary")})
    return a.data({"root": root})


def object_graph():
    """Top-level keys as a project writer puts them, program objects with a cycle through a conditional
    parent reference, shared identity, and a record of a class the reader does not know."""
    a = Archive()
    node_class = ("PLTestNode",)
    parent = a.reserve()
    child_a = a.reserve()
    child_b = a.reserve()
    a.put(child_a, {"$class": a.cls(*node_class), "Name": a.string("A"), "Value": 1, "Ratio": 0.5,
                    "Parent": parent, "Children": a.array([])})
    a.put(child_b, {"$class": a.cls(*node_class), "Name": a.string("B"), "Value": 2, "Ratio": 0.25,
                    "Parent": parent, "Children": a.array([]), "Partner": child_a})
    a.put(parent, {"$class": a.cls(*node_class), "Name": a.string("Root"), "Value": 1 << 40, "Ratio": 1.0,
                   "Parent": UID(0), "Children": a.array([child_a, child_b], mutable=True)})
    future = a.record(("PLFutureWidget", "PLWidget"), Size=12, Scale=1.5, Visible=True,
                      Title=a.string("kept"), Target=child_b,
                      Items=[a.string("i1"), child_a, UID(0)],
                      Options={"Mode": 3, "Labels": [a.string("x")]},
                      Blob=b"\xff\x00")
    top = {
        "FileVersion": a.string("6.0"),
        "PLProjectSaveVersion": 60,
        "ScheduleFromStart": True,
        "Buget": 1234.5,
        "MinutesPerDay": 480,
        "Tasks": a.array([parent, child_a, child_b]),
        "Favourite": child_b,
        "Future": future,
    }
    return a.data(top)


def properties(with_color):
    a = Archive()
    pairs = [
        ("com_plenko_guid", a.string("6F1C2A")),
        ("com_plenko_title", a.string("Bridge")),
        ("com_plenko_projectStartDate", a.date(0)),
        ("com_plenko_numberOfTasks", a.add(12)),
        ("com_plenko_taskNames", a.array([a.string("Design"), a.string("Build")], mutable=True)),
        ("com_plenko_previewImage", a.add(b"\x89PNG")),
    ]
    if with_color:
        pairs.append(("com_plenko_color", a.record(("NSColor",), NSColorSpace=3, NSWhite=b"1\x00")))
    root = a.dictionary(pairs, mutable=True)
    return a.data({"root": root})


# --- damaged keyed archives (well-formed property lists, bad object graphs) ---

def keyed_damage():
    cases = {}

    a = Archive()
    arr = a.reserve()
    a.put(arr, {"$class": a.cls("NSArray"), "NS.objects": [arr]})
    cases["array_contains_itself"] = a.data({"root": arr})

    a = Archive()
    d1, d2 = a.reserve(), a.reserve()
    k = a.string("k")
    a.put(d1, {"$class": a.cls("NSDictionary"), "NS.keys": [k], "NS.objects": [d2]})
    a.put(d2, {"$class": a.cls("NSDictionary"), "NS.keys": [k], "NS.objects": [d1]})
    cases["dictionaries_refer_to_each_other"] = a.data({"root": d1})

    a = Archive()
    s = a.string("NSArray")
    r = a.add({"$class": s, "NS.objects": []})
    cases["class_is_a_string"] = a.data({"root": r})

    a = Archive()
    bogus = a.add({"name": "NSArray"})
    r = a.add({"$class": bogus, "NS.objects": []})
    cases["class_record_without_name"] = a.data({"root": r})

    a = Archive()
    c = a.add({"$classname": 5, "$classes": ["NSArray"]})
    r = a.add({"$class": c, "NS.objects": []})
    cases["class_name_not_a_string"] = a.data({"root": r})

    a = Archive()
    r = a.add({"NS.objects": []})
    cases["record_without_class"] = a.data({"root": r})

    a = Archive()
    cases["reference_outside_objects"] = a.data({"root": UID(999)})

    a = Archive()
    r = a.record(("NSDictionary",), **{"NS.keys": [a.string("a"), a.string("b")], "NS.objects": [a.add(1)]})
    cases["dictionary_counts_differ"] = a.data({"root": r})

    a = Archive()
    r = a.record(("NSArray",), **{"NS.objects": a.string("x")})
    cases["array_objects_not_an_array"] = a.data({"root": r})

    a = Archive()
    r = a.record(("NSArray",), **{"NS.objects": [5]})
    cases["array_holds_plain_value"] = a.data({"root": r})

    a = Archive()
    r = a.record(("NSIndexSet",), NSRangeCount=1 << 40, NSRangeData=b"\x01\x02\x03\x04")
    cases["index_set_count_beyond_data"] = a.data({"root": r})

    a = Archive()
    r = a.record(("NSIndexSet",), NSRangeCount=2, NSRangeData=b"\x81\x82\x83\x84")
    cases["index_set_data_truncated"] = a.data({"root": r})

    a = Archive()
    inner = a.array([])
    for _ in range(2000):
        inner = a.array([inner])
    cases["objects_nested_too_deeply"] = a.data({"root": inner})

    a = Archive()
    r = a.record(("NSDate",), **{"NS.time": 1e300})
    cases["date_out_of_range"] = a.data({"root": r})

    a = Archive()
    r = a.record(("NSDate",), **{"NS.time": "yesterday"})
    cases["date_not_a_number"] = a.data({"root": r})

    a = Archive()
    r = a.record(("NSMutableString", "NSString"), **{"NS.string": 12})
    cases["string_record_holds_number"] = a.data({"root": r})

    a = Archive()
    r = a.record(("NSColor",), NSColorSpace=1, NSRGB=b"red green\x00")
    cases["colour_components_not_numbers"] = a.data({"root": r})

    a = Archive()
    r = a.record(("PLTestNode",), Name=a.string("n"), Value=a.string("not a number"))
    cases["wrong_type_under_integer_key"] = a.data({"root": r})

    a = Archive()
    r = a.record(("PLTestNode",), Name=7)
    cases["plain_value_under_object_key"] = a.data({"root": r})

    a = Archive()
    r = a.record(("PLTestNode",), Name=a.string("n"), Value=1 << 40, Narrow=1 << 40)
    cases["integer_too_wide_for_32_bits"] = a.data({"root": r})

    a = Archive()
    r = a.record(("PLTestNode",), Name=a.string("n"), Children=a.array([a.string("not a node")]))
    cases["array_element_of_wrong_class"] = a.data({"root": r})

    cases["objects_not_an_array"] = plistlib.dumps(
        {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": UID(1)}, "$objects": {"a": 1}},
        fmt=plistlib.FMT_BINARY)
    cases["no_top"] = plistlib.dumps(
        {"$archiver": "NSKeyedArchiver", "$version": 100000, "$objects": ["$null"]}, fmt=plistlib.FMT_BINARY)
    cases["not_a_dictionary"] = plistlib.dumps(["$null", 1, 2], fmt=plistlib.FMT_BINARY)
    return cases


# --- damaged binary property lists, built byte by byte ---

def int_obj(v):
    return bytes([0x13]) + struct.pack(">q", v)


def count_marker(kind, n):
    if n < 15:
        return bytes([kind << 4 | n])
    return bytes([kind << 4 | 0xF]) + int_obj(n)


def array_obj(refs, ref_size=2):
    return count_marker(0xA, len(refs)) + b"".join(r.to_bytes(ref_size, "big") for r in refs)


def dict_obj(keys, values, ref_size=2):
    return count_marker(0xD, len(keys)) + b"".join(r.to_bytes(ref_size, "big") for r in keys + values)


def ascii_obj(text):
    return count_marker(0x5, len(text)) + text.encode("ascii")


def bplist(objects, top=0, ref_size=2, offset_size=4, **override):
    """Lays out encoded objects with an offset table and trailer; `override` replaces trailer fields or
    individual offsets (offsets={index: value}) to make the damage."""
    body = b"bplist00"
    offsets = []
    for obj in objects:
        offsets.append(len(body))
        body += obj
    for index, value in override.get("offsets", {}).items():
        offsets[index] = value
    table_offset = override.get("table_offset", len(body))
    table = b"".join(o.to_bytes(offset_size, "big") for o in offsets)
    trailer = struct.pack(">6xBBQQQ", override.get("offset_size", offset_size), override.get("ref_size", ref_size),
                          override.get("count", len(objects)), override.get("top", top), table_offset)
    return body + table + trailer


def byte_damage():
    cases = {}
    good = standard_values()
    cases["truncated_half"] = good[: len(good) // 2]
    cases["bad_magic"] = b"bplist01" + good[8:]
    cases["too_short"] = b"bplist00"
    simple = [array_obj([1]), ascii_obj("x")]
    cases["offset_table_beyond_end"] = bplist(simple, table_offset=1 << 40)
    cases["object_count_huge"] = bplist(simple, count=1 << 60)
    cases["top_object_out_of_range"] = bplist(simple, top=7)
    cases["reference_size_zero"] = bplist(simple, ref_size=0)
    cases["offset_into_trailer"] = bplist(simple, offsets={1: 10_000})
    cases["array_count_huge"] = bplist([count_marker(0xA, 1 << 40) + b"\x00\x01", ascii_obj("x")])
    cases["string_longer_than_data"] = bplist([array_obj([1]), bytes([0x5F]) + int_obj(1 << 30) + b"abc"])
    cases["reference_past_object_table"] = bplist([array_obj([9]), ascii_obj("x")])
    cases["array_contains_itself"] = bplist([array_obj([0])])
    cases["dictionary_key_not_a_string"] = bplist([dict_obj([1], [1]), int_obj(3)])
    # 1000 arrays, each holding the next: a parser that recurses per level would exhaust its stack.
    deep = [array_obj([i + 1]) for i in range(1000)] + [ascii_obj("end")]
    cases["nested_too_deeply"] = bplist(deep)
    # 40 levels, each array holding the next level twice: 2^40 nodes once shared subtrees are copied.
    bomb = [array_obj([i + 1, i + 1]) for i in range(40)] + [ascii_obj("leaf")]
    cases["shared_subtree_expansion"] = bplist(bomb)
    cases["unknown_marker"] = bplist([array_obj([1]), bytes([0x70])])
    return cases


def main():
    os.makedirs(DAMAGED, exist_ok=True)
    write(os.path.join(OUT, "standard_values.plist"), standard_values())
    write(os.path.join(OUT, "object_graph.plist"), object_graph())
    write(os.path.join(OUT, "properties.plist"), properties(with_color=False))
    write(os.path.join(OUT, "properties_with_colour.plist"), properties(with_color=True))
    for name, data in {**keyed_damage(), **byte_damage()}.items():
        write(os.path.join(DAMAGED, name + ".plist"), data)


if __name__ == "__main__":
    main()
