"""Reads winget's manifests of a release back and checks them against the
release files; prints, for each installer, what a winget run would start,
one line of tab-separated fields:

    ARCHITECTURE TYPE FILE PRODUCT_CODE SILENT INSTALL_LOCATION

    read_winget_manifests.py MANIFESTS_DIR RELEASE_FILES_DIR BASE_ADDRESS VERSION UPGRADE_CODE
        ARCH=MSI_PRODUCT_CODE...

Every disagreement is printed as "FAIL: ..." on standard error, and the exit
code is 1 then.
"""
import hashlib
import os
import sys

import yaml

IDENTIFIER = "Veskaro.Tessavel"
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


# The schema the community repository's validation takes: it refuses a
# ManifestVersion newer than it knows, and a file without the header comment
# naming its schema.
SCHEMA = "1.12.0"
HEADER = "# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s." + SCHEMA + ".schema.json"


def load(directory, name, kind):
    with open(os.path.join(directory, name), encoding="utf-8") as manifest:
        text = manifest.read()
    first_line = text.split("\n", 1)[0]
    expect(first_line == HEADER % kind, "%s manifest: first line %r, not the schema header" % (kind, first_line))
    return yaml.safe_load(text)


def main():
    manifests, files, base, version, upgrade_code = sys.argv[1:6]
    msi_codes = dict(argument.split("=", 1) for argument in sys.argv[6:])
    version_manifest = load(manifests, IDENTIFIER + ".yaml", "version")
    locale = load(manifests, IDENTIFIER + ".locale.en-US.yaml", "defaultLocale")
    installer = load(manifests, IDENTIFIER + ".installer.yaml", "installer")
    for manifest, kind in ((version_manifest, "version"), (locale, "defaultLocale"), (installer, "installer")):
        expect(manifest.get("ManifestType") == kind, "%s manifest: ManifestType %r" % (kind, manifest.get("ManifestType")))
        expect(manifest.get("ManifestVersion") == SCHEMA, "%s manifest: schema %r" % (kind, manifest.get("ManifestVersion")))
        expect(manifest.get("PackageIdentifier") == IDENTIFIER, "%s manifest: identifier" % kind)
        expect(str(manifest.get("PackageVersion")) == version, "%s manifest: version %r" % (kind, manifest.get("PackageVersion")))
    expect(version_manifest.get("DefaultLocale") == "en-US", "the default locale is not en-US")
    expect(locale.get("Publisher") == "Veskaro" and locale.get("PackageName") == "Tessavel", "publisher or name")

    seen = set()
    for entry in installer["Installers"]:
        architecture, kind = entry["Architecture"], entry["InstallerType"]
        seen.add((architecture, kind))
        url = entry["InstallerUrl"]
        name = url.rsplit("/", 1)[-1]
        expect(url == base + "/" + name, "%s %s: InstallerUrl %s is not under %s" % (architecture, kind, url, base))
        path = os.path.join(files, name)
        expect(os.path.isfile(path), "%s %s: %s is no release file" % (architecture, kind, name))
        if os.path.isfile(path):
            with open(path, "rb") as stream:
                digest = hashlib.sha256(stream.read()).hexdigest()
            expect(entry["InstallerSha256"].lower() == digest, "%s %s: InstallerSha256 is not %s's" % (architecture, kind, name))
        expect(entry.get("Scope", installer.get("Scope")) == "machine", "%s %s: scope" % (architecture, kind))
        # The setup installs on ARM64 too; the MSIs refuse it, and the x86
        # MSI refuses 64-bit Windows.
        unsupported = {"nullsoft": [], "msi": {"x64": ["arm64"], "x86": ["x64", "arm64"]}.get(architecture)}.get(kind)
        expect(sorted(entry.get("UnsupportedOSArchitectures", [])) == sorted(unsupported or []),
               "%s %s: UnsupportedOSArchitectures %r, not %r" % (architecture, kind, entry.get("UnsupportedOSArchitectures"), unsupported))
        switches = entry["InstallerSwitches"]
        code = entry["ProductCode"]
        if kind == "nullsoft":
            expect(name == "Tessavel-%s-setup.exe" % version, "nullsoft: file %s" % name)
            expect(code == "Tessavel", "nullsoft: ProductCode %r, not the Uninstall entry's name" % code)
            expect(entry.get("ElevationRequirement") == "elevatesSelf", "nullsoft: ElevationRequirement")
            codes = {item["InstallerReturnCode"]: item["ReturnResponse"] for item in entry.get("ExpectedReturnCodes", [])}
            expect(2 in codes, "nullsoft: no ExpectedReturnCodes entry for exit code 2")
        else:
            expect(kind == "msi", "unknown installer type %s" % kind)
            expect(name == "Tessavel-%s-%s.msi" % (version, architecture), "msi: file %s" % name)
            expect(code == msi_codes.get(architecture), "msi %s: ProductCode %s, the MSI's is %s" % (architecture, code, msi_codes.get(architecture)))
            # Per machine, so winget starts msiexec elevated for a standard user.
            expect(entry.get("ElevationRequirement") == "elevationRequired",
                   "msi %s: ElevationRequirement %r" % (architecture, entry.get("ElevationRequirement")))
            entries = entry.get("AppsAndFeaturesEntries", [])
            expect(any(item.get("UpgradeCode") == upgrade_code and item.get("ProductCode") == code for item in entries),
                   "msi %s: AppsAndFeaturesEntries lack the UpgradeCode" % architecture)
            expect(switches["InstallLocation"] == 'INSTALLDIR="<INSTALLPATH>"', "msi %s: InstallLocation switch" % architecture)
        expect(installer.get("UpgradeBehavior", entry.get("UpgradeBehavior")) == "install", "UpgradeBehavior")
        print("\t".join((architecture, kind, name, code, switches["Silent"], switches["InstallLocation"])))
    for needed in (("x64", "nullsoft"), ("x86", "nullsoft"), ("arm64", "nullsoft"), ("x64", "msi"), ("x86", "msi")):
        expect(needed in seen, "no installer for %s %s" % needed)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
