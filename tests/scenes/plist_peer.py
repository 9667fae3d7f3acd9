#!/usr/bin/env python3
"""A second reader and writer of scene files, with Python's own plistlib.

    plist_peer.py describe FILE
        Prints, as JSON, the shape of a scene library file (an array of
        records) or a .hyx file (one exchange record): every key in the order
        the file lists it, with the Python type plistlib gave its value.

    plist_peer.py write-hyx FOLDER
        Writes exchange files of every kind the importer must take or refuse
        into FOLDER and prints their names, one a line.

    plist_peer.py write-unusable-hyx FOLDER
        Writes exchange files that decode but carry what nothing can use (a
        number that is not finite, a huge key, a name or a text far longer
        than any, tens of thousands of unknown settings, a preview that is
        no picture or too large), some just within the bounds, and one good
        file, into FOLDER; prints their names.
"""

import base64
import datetime
import json
import plistlib
import random
import sys
import uuid

TYPE_NAMES = {
    bool: "bool", int: "int", float: "float", str: "str", bytes: "bytes",
    datetime.datetime: "date", dict: "dict", list: "list",
}


def type_name(value):
    return TYPE_NAMES.get(type(value), type(value).__name__)


def describe_payload(payload):
    maps = {}
    for name in ("numbers", "bools", "strings", "colors"):
        values = payload.get(name, {})
        kinds = set()
        for value in values.values():
            if isinstance(value, list):
                kinds.add("list of " + ",".join(sorted({type_name(v) for v in value}) or ["nothing"]))
            else:
                kinds.add(type_name(value))
        maps[name] = sorted(kinds)
    return {"keys": list(payload.keys()), "types": {k: type_name(v) for k, v in payload.items()},
            "valueTypes": maps, "themeRawValue": payload.get("themeRawValue")}


def describe_record(record):
    described = {"keys": list(record.keys()), "types": {k: type_name(v) for k, v in record.items()}}
    if isinstance(record.get("payload"), dict):
        described["payload"] = describe_payload(record["payload"])
    if isinstance(record.get("id"), str):
        described["id"] = record["id"]
    if isinstance(record.get("name"), str):
        described["name"] = record["name"]
    for key in ("createdAt", "updatedAt"):
        if isinstance(record.get(key), datetime.datetime):
            value = record[key].replace(tzinfo=datetime.timezone.utc)
            described[key] = value.timestamp()
    return described


def describe(path):
    with open(path, "rb") as handle:
        head = handle.read(8)
        handle.seek(0)
        root = plistlib.load(handle)
    shape = {"format": "binary" if head.startswith(b"bplist00") else "other", "root": type_name(root)}
    if isinstance(root, list):
        shape["records"] = [describe_record(r) for r in root]
    elif isinstance(root, dict):
        shape["keys"] = list(root.keys())
        shape["types"] = {k: type_name(v) for k, v in root.items()}
        if isinstance(root.get("scene"), dict):
            shape["scene"] = describe_record(root["scene"])
        if isinstance(root.get("previewJPEGData"), bytes):
            shape["previewLength"] = len(root["previewJPEGData"])
    print(json.dumps(shape))


# A real JPEG of 16 x 9 pixels (634 bytes): the importer keeps a preview
# only when it decodes as a picture.
PREVIEW = base64.b64decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAA0JCgsKCA0LCgsODg0PEyAVExISEyccHhcgLikxMC4pLSwzOko+MzZGNywtQFdBRkxOUlNSMj5a"
    "YVpQYEpRUk//2wBDAQ4ODhMREyYVFSZPNS01T09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT09PT0//wAAR"
    "CAAJABADAREAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEG"
    "E1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWG"
    "h4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEB"
    "AQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYk"
    "NOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0"
    "tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwD0KgAoAKACgD//2Q==")


def good_scene(name="From Python"):
    return {
        "id": str(uuid.uuid4()).upper(),
        "name": name,
        "createdAt": datetime.datetime(2023, 3, 14, 15, 9, 26),
        "updatedAt": datetime.datetime(2023, 3, 15, 8, 0, 0),
        "payload": {
            "themeRawValue": "smoke",
            "numbers": {"masterIntensity": 0.75, "smokeDensity": 2},
            "bools": {"autoPilotEnabled": False},
            "strings": {"note": "caf\u00e9 \u2728"},
            "colors": {"tint": [0.5, 0.25, 1.0]},
        },
        "previewFileName": "../../outside.jpg",
    }


def write_hyx(folder):
    def binary(value):
        return plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False)

    files = {}
    files["with-preview.hyx"] = binary({"version": 1, "scene": good_scene("With Preview"), "previewJPEGData": PREVIEW})
    files["without-preview.hyx"] = binary({"version": 1, "scene": good_scene("Without Preview")})
    files["empty-preview.hyx"] = binary({"version": 1, "scene": good_scene("Empty Preview"), "previewJPEGData": b""})
    files["extra-keys.hyx"] = binary({"version": 1, "scene": dict(good_scene("Extra Keys"), rating=5),
                                      "comment": "from a later version"})
    files["xml.hyx"] = plistlib.dumps({"version": 1, "scene": good_scene("Written As XML")}, fmt=plistlib.FMT_XML)
    files["version-2.hyx"] = binary({"version": 2, "scene": good_scene()})
    files["version-0.hyx"] = binary({"version": 0, "scene": good_scene()})
    files["version-text.hyx"] = binary({"version": "1", "scene": good_scene()})
    files["no-version.hyx"] = binary({"scene": good_scene()})
    files["no-scene.hyx"] = binary({"version": 1})
    files["scene-list.hyx"] = binary([good_scene()])
    broken = good_scene()
    broken["createdAt"] = "2023-03-14"
    files["date-as-text.hyx"] = binary({"version": 1, "scene": broken})
    broken = good_scene()
    broken["name"] = 42
    files["name-number.hyx"] = binary({"version": 1, "scene": broken})
    broken = good_scene()
    del broken["payload"]["colors"]
    files["payload-without-colors.hyx"] = binary({"version": 1, "scene": broken})
    broken = good_scene()
    broken["payload"]["bools"]["autoPilotEnabled"] = 1
    files["bool-as-integer.hyx"] = binary({"version": 1, "scene": broken})
    files["preview-as-text.hyx"] = binary({"version": 1, "scene": good_scene(), "previewJPEGData": "jpeg"})
    scene = good_scene()
    scene["payload"]["themeRawValue"] = "nosuchtheme"
    files["unknown-theme.hyx"] = binary({"version": 1, "scene": scene})
    scene = good_scene()
    scene["payload"]["themeRawValue"] = "t" * 100000
    files["long-theme.hyx"] = binary({"version": 1, "scene": scene})
    whole = files["with-preview.hyx"]
    files["truncated.hyx"] = whole[: len(whole) // 2]
    files["trailer-cut.hyx"] = whole[:-3]
    files["not-a-plist.hyx"] = b"version=1\nscene=nothing\n"
    files["empty.hyx"] = b""
    broken = good_scene()
    broken["id"] = "not-a-uuid"
    files["bad-id.hyx"] = binary({"version": 1, "scene": broken})
    # plistlib writes the NUL; the library's own writer refuses it.
    broken = good_scene()
    broken["payload"]["bools"]["k" * 100000] = 1
    files["long-key-wrong-type.hyx"] = binary({"version": 1, "scene": broken})
    files["nul-in-name.hyx"] = binary({"version": 1, "scene": good_scene("Dawn\x00Dusk")})
    head = b'<?xml version="1.0" encoding="UTF-8"?>\n'
    version = b"<dict><key>version</key><integer>1</integer><key>scene</key>"
    files["deep.hyx"] = (head + b'<plist version="1.0">' + version + b"<array>" * 300 + b"</array>" * 300
                         + b"</dict></plist>")
    files["entities.hyx"] = (head + b'<!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa">'
                             b'<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>'
                             b'<plist version="1.0">' + version + b"<string>&b;</string></dict></plist>")
    files["external-doctype.hyx"] = (head + b'<!DOCTYPE plist SYSTEM "file:///etc/hostname">'
                                     b'<plist version="1.0">' + version + b"<string>&ext;</string></dict></plist>")
    for name, data in files.items():
        with open(f"{folder}/{name}", "wb") as handle:
            handle.write(data)
        print(name)


def write_unusable_hyx(folder):
    def binary(value):
        return plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False)

    def with_number(value):
        scene = good_scene()
        scene["payload"]["numbers"]["smokeSpeed"] = value
        return binary({"version": 1, "scene": scene})

    files = {}
    files["nan.hyx"] = with_number(float("nan"))
    files["inf.hyx"] = with_number(float("inf"))
    files["minus-inf.hyx"] = with_number(float("-inf"))
    scene = good_scene()
    scene["payload"]["colors"]["smokeColor"] = [0.1, float("nan"), 0.3]
    files["nan-colour.hyx"] = binary({"version": 1, "scene": scene})
    scene = good_scene()
    scene["payload"]["numbers"]["k" * 100000] = 1.0
    scene["payload"]["strings"]["s" * 100000] = "long"
    files["huge-key.hyx"] = binary({"version": 1, "scene": scene})
    scene = good_scene()
    scene["payload"]["numbers"]["settingOfALaterVersion"] = 0.5
    files["unknown-key.hyx"] = binary({"version": 1, "scene": scene})
    files["long-name.hyx"] = binary({"version": 1, "scene": good_scene("n" * 100000)})
    files["name-at-limit.hyx"] = binary({"version": 1, "scene": good_scene("n" * 32767)})
    # The cut falls inside a character of two UTF-16 units.
    files["long-name-pair.hyx"] = binary({"version": 1, "scene": good_scene("n" * 32766 + "\U0001F600" * 4)})
    scene = good_scene()
    scene["payload"]["strings"]["note"] = "x" * (1024 * 1024)
    files["long-text.hyx"] = binary({"version": 1, "scene": scene})
    scene = good_scene()
    scene["payload"]["strings"]["note"] = "x" * (256 * 1024)
    files["text-at-limit.hyx"] = binary({"version": 1, "scene": scene})
    scene = good_scene()
    for i in range(50000):
        scene["payload"]["numbers"][f"unknown{i:05}"] = 1.0
    files["many-keys.hyx"] = binary({"version": 1, "scene": scene})
    scene = good_scene("n" * 100000)
    scene["payload"]["numbers"]["smokeSpeed"] = float("nan")
    files["cut-and-left-out.hyx"] = binary({"version": 1, "scene": scene})
    noise = random.Random(56).randbytes(200000)
    files["random-preview.hyx"] = binary({"version": 1, "scene": good_scene(), "previewJPEGData": noise})
    files["jpeg-head-preview.hyx"] = binary(
        {"version": 1, "scene": good_scene(), "previewJPEGData": b"\xff\xd8\xff\xe0" + noise[:1024] + b"\xff\xd9"})
    files["oversized-preview.hyx"] = binary(
        {"version": 1, "scene": good_scene(), "previewJPEGData": PREVIEW + bytes(5 * 1024 * 1024)})
    files["good.hyx"] = binary({"version": 1, "scene": good_scene(), "previewJPEGData": PREVIEW})
    for name, data in files.items():
        with open(f"{folder}/{name}", "wb") as handle:
            handle.write(data)
        print(name)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "describe":
        describe(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "write-hyx":
        write_hyx(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "write-unusable-hyx":
        write_unusable_hyx(sys.argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
