#!/usr/bin/env python3
"""Packs Tessavel's Windows 11 package: a zip of stored entries holding the
given files, then AppxManifest.xml, AppxBlockMap.xml and [Content_Types].xml.

    make_package.py --output FILE --manifest TEMPLATE --epoch SECONDS
                    (--publisher NAME | --publisher-from-certificate)
                    NAME=PATH...

NAME is the file's name in the package ("StoreLogo.png"). The manifest
template's "@PUBLISHER@" becomes the publisher, written as XML text.

The same inputs give the same bytes: the entries in a fixed order, each with
the time SOURCE_DATE_EPOCH names (in UTC, as the zip's local time), no extra
fields and no host attributes. The package is plain zip (not ZIP64, which
Windows reads but does not need here), without data descriptors: the sizes
and digests are known before each entry is written, and a signer reads every
header as it stands. Entry names are ASCII, so no name needs the UTF-8 flag.
"""
import argparse
import base64
import binascii
import hashlib
import os
import struct
import sys
import time
from xml.sax.saxutils import escape, quoteattr

import publisher_name

BLOCK_SIZE = 65536
LOCAL_HEADER_SIZE = 30
VERSION_NEEDED = 20  # 2.0, as packers commonly write for stored entries
BLOCK_MAP = "AppxBlockMap.xml"
MANIFEST = "AppxManifest.xml"
CONTENT_TYPES = "[Content_Types].xml"
CONTENT_TYPE_OF_EXTENSION = {"png": "image/png"}
# The signature's type is named before the signature exists: a signer that
# must add it rewrites [Content_Types].xml, and osslsigncode 2.9 then writes
# the new text deflated under the entry's "stored" header, a package no zip
# reader accepts. With the type in place it leaves the entry as it is.
CONTENT_TYPE_OF_PART = {
    "/" + MANIFEST: "application/vnd.ms-appx.manifest+xml",
    "/" + BLOCK_MAP: "application/vnd.ms-appx.blockmap+xml",
    "/AppxSignature.p7x": "application/vnd.ms-appx.signature",
}


def dos_time(epoch):
    t = time.gmtime(max(epoch, 315532800))  # a zip entry holds nothing before 1980
    return ((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2),
            ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday)


def block_map(entries):
    """The block map of the payload: each file's SHA-256 per 64 KiB block.
    The map names files with backslashes, as Windows paths; the zip with
    slashes, as zip names."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<BlockMap xmlns="http://schemas.microsoft.com/appx/2010/blockmap" '
             'HashMethod="http://www.w3.org/2001/04/xmlenc#sha256">']
    for name, data in entries:
        lfh_size = LOCAL_HEADER_SIZE + len(name.encode("ascii"))
        lines.append('<File Name=%s Size="%d" LfhSize="%d">'
                     % (quoteattr(name.replace("/", "\\")), len(data), lfh_size))
        for offset in range(0, len(data), BLOCK_SIZE):
            digest = hashlib.sha256(data[offset:offset + BLOCK_SIZE]).digest()
            lines.append('<Block Hash="%s"/>' % base64.b64encode(digest).decode("ascii"))
        lines.append("</File>")
    lines.append("</BlockMap>")
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def content_types(names):
    extensions = sorted({n.rsplit(".", 1)[-1].lower() for n in names if "/" + n not in CONTENT_TYPE_OF_PART})
    missing = [e for e in extensions if e not in CONTENT_TYPE_OF_EXTENSION]
    if missing:
        raise SystemExit("make_package.py: no content type for .%s files" % ", .".join(missing))
    parts = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">']
    parts += ['<Default Extension="%s" ContentType="%s"/>' % (e, CONTENT_TYPE_OF_EXTENSION[e]) for e in extensions]
    parts += ['<Override PartName="%s" ContentType="%s"/>' % (p, t) for p, t in CONTENT_TYPE_OF_PART.items()]
    parts.append("</Types>")
    return ("\r\n".join(parts) + "\r\n").encode("utf-8")


def write_zip(path, entries, epoch):
    mod_time, mod_date = dos_time(epoch)
    body = bytearray()
    directory = bytearray()
    for name, data in entries:
        raw_name = name.encode("ascii")
        crc = binascii.crc32(data) & 0xFFFFFFFF
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, VERSION_NEEDED, 0, 0, mod_time, mod_date,
                            crc, len(data), len(data), len(raw_name), 0)
        body += raw_name + data
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, VERSION_NEEDED, VERSION_NEEDED, 0, 0,
                                 mod_time, mod_date, crc, len(data), len(data), len(raw_name), 0, 0, 0, 0, 0,
                                 offset)
        directory += raw_name
    if len(body) + len(directory) >= 0xFFFFFFFF or len(entries) >= 0xFFFF:
        raise SystemExit("make_package.py: the package would need ZIP64")
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory), len(body), 0)
    temporary = path + ".partial"
    with open(temporary, "wb") as out:
        out.write(body + directory + end)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--epoch", type=int, required=True)
    who = parser.add_mutually_exclusive_group(required=True)
    who.add_argument("--publisher")
    who.add_argument("--publisher-from-certificate", action="store_true",
                     help="the subject of the certificate TESSAVEL_SIGN_CERT names")
    parser.add_argument("files", nargs="*", metavar="NAME=PATH")
    args = parser.parse_args()

    publisher = args.publisher if args.publisher else publisher_name.from_signing_environment()
    with open(args.manifest, encoding="utf-8") as template:
        manifest = template.read()
    if "@PUBLISHER@" not in manifest:
        raise SystemExit("make_package.py: %s has no @PUBLISHER@" % args.manifest)
    manifest = manifest.replace("@PUBLISHER@", escape(publisher, {'"': "&quot;"})).encode("utf-8")

    payload = []
    for item in args.files:
        name, _, source = item.partition("=")
        if not name or not source or not name.isascii() or name.startswith("/") or "\\" in name:
            raise SystemExit("make_package.py: '%s' is not NAME=PATH with a relative ASCII name" % item)
        with open(source, "rb") as f:
            payload.append((name, f.read()))
    payload.append((MANIFEST, manifest))
    entries = payload + [(BLOCK_MAP, block_map(payload)),
                         (CONTENT_TYPES, content_types([n for n, _ in payload] + [BLOCK_MAP]))]
    write_zip(args.output, entries, args.epoch)


if __name__ == "__main__":
    main()
