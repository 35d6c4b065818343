#!/usr/bin/env python3
"""Reads a Windows package (.msix) back, with nothing of the packer's code,
and prints what the release tests check, one fact per line:

    read_package.py PACKAGE

the zip's soundness, each entry's storage and content type, whether the block
map matches every block of every file it should list, and the manifest's
identity, capabilities, logos (with their pixel sizes), COM class and verb."""
import base64
import hashlib
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

NAMESPACES = {
    "m": "http://schemas.microsoft.com/appx/manifest/foundation/windows10",
    "uap": "http://schemas.microsoft.com/appx/manifest/uap/windows10",
    "uap10": "http://schemas.microsoft.com/appx/manifest/uap/windows10/10",
    "rescap": "http://schemas.microsoft.com/appx/manifest/foundation/windows10/restrictedcapabilities",
    "com": "http://schemas.microsoft.com/appx/manifest/com/windows10",
    "desktop4": "http://schemas.microsoft.com/appx/manifest/desktop/windows10/4",
    "desktop5": "http://schemas.microsoft.com/appx/manifest/desktop/windows10/5",
    "b": "http://schemas.microsoft.com/appx/2010/blockmap",
    "t": "http://schemas.openxmlformats.org/package/2006/content-types",
}
# The hash method a block map names: the XML Encryption identifier of SHA-256,
# the one the block hashes below are checked with.
SHA256_METHOD = "http://www.w3.org/2001/04/xmlenc#sha256"
FOOTPRINT = {"AppxBlockMap.xml", "[Content_Types].xml", "AppxSignature.p7x"}


def zip_facts(package, data):
    bad = package.testzip()
    yield "zip: %s" % ("every entry's CRC matches" if bad is None else "CRC of %s does not match" % bad)
    flags = {info.flag_bits & 0x8 for info in package.infolist()}
    zip64 = data.rfind(b"PK\x06\x06") >= 0 or any(b"\x01\x00" == info.extra[:2] for info in package.infolist())
    yield "zip: %s, %s" % ("data descriptors" if 8 in flags else "no data descriptors", "ZIP64" if zip64 else "no ZIP64")


def content_type_of(types, name):
    for override in types.findall("t:Override", NAMESPACES):
        if override.get("PartName") == "/" + name:
            return override.get("ContentType")
    extension = name.rsplit(".", 1)[-1].lower()
    for default in types.findall("t:Default", NAMESPACES):
        if default.get("Extension").lower() == extension:
            return default.get("ContentType")
    return "NO CONTENT TYPE"


def block_map_facts(package, data):
    block_map = ElementTree.fromstring(package.read("AppxBlockMap.xml"))
    method = block_map.get("HashMethod")
    yield "block map: HashMethod %s" % ("SHA-256" if method == SHA256_METHOD else method)
    listed = {}
    for file in block_map.findall("b:File", NAMESPACES):
        listed[file.get("Name").replace("\\", "/")] = file
    payload = [n for n in package.namelist() if n not in FOOTPRINT]
    yield "block map: lists %s" % ("every file of the payload and no other" if sorted(listed) == sorted(payload)
                                   else "%s, the payload is %s" % (sorted(listed), sorted(payload)))
    mismatches = []
    for name, file in listed.items():
        if name not in package.namelist():
            continue
        content = package.read(name)
        info = package.getinfo(name)
        name_length, extra_length = struct.unpack("<HH", data[info.header_offset + 26:info.header_offset + 30])
        local_header_size = 30 + name_length + extra_length
        if int(file.get("Size")) != len(content):
            mismatches.append("%s Size" % name)
        if int(file.get("LfhSize")) != local_header_size:
            mismatches.append("%s LfhSize" % name)
        blocks = file.findall("b:Block", NAMESPACES)
        expected = [content[o:o + 65536] for o in range(0, len(content), 65536)]
        if len(blocks) != len(expected):
            mismatches.append("%s block count" % name)
        for index, (block, chunk) in enumerate(zip(blocks, expected)):
            if base64.b64decode(block.get("Hash")) != hashlib.sha256(chunk).digest():
                mismatches.append("%s block %d" % (name, index))
    yield "block map: %s" % ("every block hash matches" if not mismatches else "mismatches " + ", ".join(mismatches))


def png_size(content):
    if content[:8] != b"\x89PNG\r\n\x1a\n":
        return "not a PNG"
    width, height = struct.unpack(">II", content[16:24])
    return "%dx%d PNG" % (width, height)


def manifest_facts(package):
    manifest = ElementTree.fromstring(package.read("AppxManifest.xml"))
    identity = manifest.find("m:Identity", NAMESPACES)
    yield "identity: Name=%s Version=%s ProcessorArchitecture=%s" % (
        identity.get("Name"), identity.get("Version"), identity.get("ProcessorArchitecture"))
    yield "publisher: %s" % identity.get("Publisher")
    properties = manifest.find("m:Properties", NAMESPACES)
    yield "external content: %s" % properties.findtext("uap10:AllowExternalContent", namespaces=NAMESPACES)
    capabilities = [c.get("Name") for c in manifest.findall("m:Capabilities/rescap:Capability", NAMESPACES)]
    yield "capabilities: %s" % " ".join(sorted(capabilities))
    applications = manifest.findall("m:Applications/m:Application", NAMESPACES)
    yield "applications: %d" % len(applications)
    logos = [("Logo", properties.findtext("m:Logo", namespaces=NAMESPACES))]
    for application in applications:
        yield "application: Id=%s Executable=%s" % (application.get("Id"), application.get("Executable"))
        visual = application.find("uap:VisualElements", NAMESPACES)
        yield "app list entry: %s" % visual.get("AppListEntry")
        logos += [(a, visual.get(a)) for a in ("Square150x150Logo", "Square44x44Logo")]
        for server in application.findall("m:Extensions/com:Extension/com:ComServer/com:SurrogateServer", NAMESPACES):
            for cls in server.findall("com:Class", NAMESPACES):
                yield "com class: Id=%s Path=%s ThreadingModel=%s" % (
                    cls.get("Id"), cls.get("Path"), cls.get("ThreadingModel"))
        for menus in application.findall("m:Extensions/desktop4:Extension", NAMESPACES):
            for item in menus.findall("desktop4:FileExplorerContextMenus/desktop5:ItemType", NAMESPACES):
                for verb in item.findall("desktop5:Verb", NAMESPACES):
                    yield "verb: %s ItemType=%s Id=%s Clsid=%s" % (
                        menus.get("Category"), item.get("Type"), verb.get("Id"), verb.get("Clsid"))
    for attribute, path in logos:
        name = path.replace("\\", "/")
        if name in package.namelist():
            yield "logo %s: %s, %s" % (attribute, path, png_size(package.read(name)))
        else:
            yield "logo %s: %s, NOT IN THE PACKAGE" % (attribute, path)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    package = zipfile.ZipFile(sys.argv[1])
    for fact in zip_facts(package, data):
        print(fact)
    types = ElementTree.fromstring(package.read("[Content_Types].xml"))
    for info in package.infolist():
        if info.filename != "[Content_Types].xml":
            storage = "stored" if info.compress_type == zipfile.ZIP_STORED else "compressed"
            print("entry %s: %s, %s" % (info.filename, storage, content_type_of(types, info.filename)))
    for fact in block_map_facts(package, data):
        print(fact)
    for fact in manifest_facts(package):
        print(fact)


if __name__ == "__main__":
    main()
