"""Writes winget's multi-file manifest of a release (schema 1.12.0, the
newest the community repository's validation takes): the version manifest,
the default locale's and the installers', one installer entry for the setup
on each architecture and one for each MSI, each with its file's download
address (the release's address and the file's name) and SHA-256. Each file
opens with the schema header comment that names its schema: without it
winget validate warns (SchemaHeaderNotFound) and the repository refuses it.

    write_manifests.py --output DIR --files DIR --release-url ADDRESS --version V
        --setup NAME --msi ARCH=NAME:PRODUCT_CODE ... --upgrade-code CODE
        --identifier ID --publisher NAME --name NAME --description TEXT --setup-entry NAME
        --exit-cancelled CODE --exit-failed CODE

The product's facts (identifier, publisher, name, description, the name of
the setup's Uninstall entry, the setup's exit codes) come from
setup/product.cmake as arguments.
"""
import argparse
import hashlib
import os
import sys
import urllib.parse

SCHEMA = "1.12.0"
# A 64-bit Windows runs the x86 MSI's launch condition and refuses it (that
# MSI is for 32-bit Windows); no MSI carries an ARM64 DLL.
UNSUPPORTED_BY_MSI = {"x64": ["arm64"], "x86": ["x64", "arm64"]}


def quoted(text):
    """A YAML single-quoted scalar: nothing in it is read as YAML."""
    if any(ord(c) < 0x20 for c in text):
        raise ValueError("a manifest text holds a control character")
    return "'" + text.replace("'", "''") + "'"


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as stream:
        for block in iter(lambda: stream.read(1 << 16), b""):
            digest.update(block)
    return digest.hexdigest().upper()


def download_address(release_url, name):
    parsed = urllib.parse.urlsplit(release_url)
    if parsed.scheme not in ("https", "http") or not parsed.netloc or parsed.query or parsed.fragment:
        raise ValueError("RELEASE_URL must be an http or https address of a folder, without query: %s" % release_url)
    if any(c.isspace() or c in "\"'<>\\" for c in release_url):
        raise ValueError("RELEASE_URL holds a blank, a quote or a backslash: %s" % release_url)
    return release_url.rstrip("/") + "/" + urllib.parse.quote(name)


def schema_comment(kind):
    """The first line of a manifest of KIND: the schema it is written to."""
    return "# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.%s.schema.json\n" % (kind, SCHEMA)


def footer(kind):
    return "ManifestType: %s\nManifestVersion: %s\n" % (kind, SCHEMA)


def version_manifest(args):
    return (schema_comment("version")
            + "PackageIdentifier: %s\nPackageVersion: %s\nDefaultLocale: en-US\n" % (args.identifier, quoted(args.version))
            + footer("version"))


def locale_manifest(args):
    return (schema_comment("defaultLocale")
            + "PackageIdentifier: %s\nPackageVersion: %s\nPackageLocale: en-US\n" % (args.identifier, quoted(args.version))
            + "Publisher: %s\nPackageName: %s\nLicense: Proprietary\n" % (quoted(args.publisher), quoted(args.name))
            + "ShortDescription: %s\n" % quoted(
                "%s: eleven digests of the selected files from Explorer's context menu" % args.description)
            + "Moniker: %s\nTags:\n- checksum\n- hash\n- explorer\n" % args.name.lower()
            + footer("defaultLocale"))


def installers_manifest(args, files):
    lines = [schema_comment("installer").rstrip("\n"),
             "PackageIdentifier: %s" % args.identifier, "PackageVersion: %s" % quoted(args.version),
             "Scope: machine", "UpgradeBehavior: install", "Installers:"]
    # The setup serves every architecture: it installs what each Windows
    # takes, ARM64's own DLL on ARM64.
    setup_url = download_address(args.release_url, args.setup)
    setup_hash = sha256_of(os.path.join(files, args.setup))
    for architecture in ("x64", "x86", "arm64"):
        lines += [
            "- Architecture: %s" % architecture,
            "  InstallerType: nullsoft",
            "  InstallerUrl: %s" % quoted(setup_url),
            "  InstallerSha256: %s" % setup_hash,
            "  Scope: machine",
            "  ElevationRequirement: elevatesSelf",
            # winget finds the setup's install by its Uninstall entry's key name.
            "  ProductCode: %s" % quoted(args.setup_entry),
            "  InstallerSwitches:",
            "    Silent: %s" % quoted("/S"),
            "    SilentWithProgress: %s" % quoted("/S"),
            # NSIS reads /D last on the command line, unquoted.
            "    InstallLocation: %s" % quoted("/D=<INSTALLPATH>"),
            "  ExpectedReturnCodes:",
            "  - InstallerReturnCode: %s" % args.exit_cancelled,
            "    ReturnResponse: cancelledByUser",
            # Refused or failed: its log in %TEMP% says why, and nothing changed.
            "  - InstallerReturnCode: %s" % args.exit_failed,
            "    ReturnResponse: contactSupport",
        ]
    for entry in args.msi:
        architecture, rest = entry.split("=", 1)
        name, product_code = rest.split(":", 1)
        lines += [
            "- Architecture: %s" % architecture,
            "  InstallerType: msi",
            "  InstallerUrl: %s" % quoted(download_address(args.release_url, name)),
            "  InstallerSha256: %s" % sha256_of(os.path.join(files, name)),
            "  Scope: machine",
            "  ProductCode: %s" % quoted(product_code),
            # Per machine: Program Files and HKLM. A silent msiexec cannot ask
            # for elevation itself, so winget must start it elevated.
            "  ElevationRequirement: elevationRequired",
            # On ARM64 the setup is the installer.
            "  UnsupportedOSArchitectures:",
        ]
        lines += ["  - %s" % unsupported for unsupported in UNSUPPORTED_BY_MSI[architecture]]
        lines += [
            "  InstallerSwitches:",
            "    Silent: %s" % quoted("/quiet /norestart"),
            "    SilentWithProgress: %s" % quoted("/passive /norestart"),
            # Windows Installer ignores TARGETDIR here: the folder is INSTALLDIR.
            "    InstallLocation: %s" % quoted("INSTALLDIR=\"<INSTALLPATH>\""),
            "  AppsAndFeaturesEntries:",
            "  - DisplayName: %s" % quoted(args.name),
            "    Publisher: %s" % quoted(args.publisher),
            "    ProductCode: %s" % quoted(product_code),
            "    UpgradeCode: %s" % quoted(args.upgrade_code),
        ]
    return "\n".join(lines) + "\n" + footer("installer")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--output", "--files", "--release-url", "--version", "--setup", "--upgrade-code",
                   "--identifier", "--publisher", "--name", "--description", "--setup-entry",
                   "--exit-cancelled", "--exit-failed"):
        parser.add_argument(option, required=True)
    parser.add_argument("--msi", action="append", default=[])
    args = parser.parse_args()
    try:
        if any(architecture not in UNSUPPORTED_BY_MSI for architecture in (entry.split("=", 1)[0] for entry in args.msi)):
            raise ValueError("an MSI of an architecture the manifests know nothing of: %s" % args.msi)
        texts = {
            args.identifier + ".yaml": version_manifest(args),
            args.identifier + ".locale.en-US.yaml": locale_manifest(args),
            args.identifier + ".installer.yaml": installers_manifest(args, args.files),
        }
    except (ValueError, OSError) as error:
        sys.exit("write_manifests.py: %s" % error)
    os.makedirs(args.output, exist_ok=True)
    for name, text in texts.items():
        with open(os.path.join(args.output, name), "w", encoding="utf-8", newline="\n") as manifest:
            manifest.write(text)


if __name__ == "__main__":
    main()
