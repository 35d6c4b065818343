#!/usr/bin/env python3
"""Every product fact is stated once: in setup/product.cmake (the release's
facts) or setup/identifiers.cmake (the registry scripts' names), and every
other file of the tree takes it from there. This reads the facts' values from
those files, as CMake sets them, and looks for each value spelled out in any
other file git tracks.

    product_facts_test.py TOP

Not searched: the two files of facts; docs and README, which tell people the
values; tests (their folders, testing/'s helpers and the demo's check),
which state the values they expect on their own, so that a fact changed by
mistake fails them rather than passing by construction.
Prints each spelling found as FILE:LINE: FACT and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys
import tempfile

FACT_FILES = ("setup/product.cmake", "setup/identifiers.cmake")
# What a fact is searched for: a function of its value giving the patterns
# that spell it. A value with backslashes (a registry key, a path) matches
# however many backslashes the file's quoting doubles them to.


def spelled(value, flags=0):
    parts = [re.escape(part) for part in value.split("\\")]
    return re.compile(r"(?<![\w.])" + r"\\+".join(parts) + r"(?![\w])", flags)


def release_file_name(pattern):
    # <version> and <arch> as the tree writes them: a variable or a
    # placeholder whose name says version or arch.
    def slot(word):
        return r"[$@{(<]*[A-Za-z_]*" + word + r"[A-Za-z_]*[})@>]*"
    text = re.escape(pattern).replace(re.escape("<version>"), slot("(?i:version)")).replace(
        re.escape("<arch>"), slot("(?i:arch)"))
    return [re.compile(text)]


CHECKS = {
    # The publisher names the keys, the identifier and the description too.
    "TESSAVEL_PUBLISHER": lambda v: [spelled(v)],
    "TESSAVEL_UNINSTALL_KEY": lambda v: [spelled(v, re.I)],
    "TESSAVEL_WINDOWS11_BUILD": lambda v: [re.compile(r"(?<![\w.])" + v + r"(?![\w])"),
                                           re.compile(r"10\.0\." + v + r"\.0")],
    "TESSAVEL_POWERSHELL_PATH": lambda v: [spelled(v, re.I)],
    # In seconds, and in the milliseconds NSIS and PowerShell count.
    "TESSAVEL_POWERSHELL_TIME_LIMIT_SECONDS": lambda v: [re.compile(r"(?<![\w.#])(?<!FIPS )" + v + r"(000)?(?![\w.-])")],
    "TESSAVEL_UNINSTALLER_NAME": lambda v: [spelled(v)],
    "TESSAVEL_SETUP_FILE_NAME_PATTERN": release_file_name,
    "TESSAVEL_MSI_FILE_NAME_PATTERN": release_file_name,
    "TESSAVEL_ZIP_FILE_NAME_PATTERN": release_file_name,
    # The product's and the folder's name are in too many other names to be
    # searched alone: the places that name folders are.
    "TESSAVEL_FOLDER_NAME": lambda v: [re.compile(r"\$PROGRAMFILES(32|64)?\\+" + v + r"\b"),
                                       re.compile(r"<Directory Id=\\?\"[A-Z0-9]+\\?\" Name=\\?\"" + v + r"\\?\"")],
    "TESSAVEL_X86_FOLDER_NAME": lambda v: [re.compile(r"(\$INSTDIR|\[INSTALLDIR\])\\*" + v + r"\b")],
    "TESSAVEL_HANDLER_NAME": lambda v: [re.compile(r"ContextMenuHandlers\\+" + v + r"\b"),
                                        re.compile(r"ForceRemove " + v + r" =")],
    "TESSAVEL_APPID_NAME": lambda v: [spelled(v)],
    "TESSAVEL_TYPELIB_VERSION": lambda v: [re.compile(r"version\(" + re.escape(v) + r"\)"),
                                           re.compile(r"\\+" + re.escape(v) + r"\\+0\b"),
                                           re.compile(r"\b" + re.escape(v) + r" Type Library")],
}

# Text that git tracks but that is no source: pictures and the like.
SKIPPED_SUFFIXES = (".png", ".ico", ".bmp", ".svg")


def read_facts(top):
    """The facts as CMake sets them, read by CMake itself."""
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "print_facts.cmake")
        with open(script, "w", encoding="utf-8") as stream:
            for name in FACT_FILES:
                stream.write("include(\"%s\")\n" % os.path.join(top, name))
            for fact in CHECKS:
                stream.write("message(\"%s=${%s}\")\n" % (fact, fact))
        output = subprocess.run(["cmake", "-P", script], capture_output=True, text=True, check=True).stderr
    facts = dict(line.split("=", 1) for line in output.splitlines() if "=" in line)
    missing = [fact for fact in CHECKS if not facts.get(fact)]
    if missing:
        sys.exit("product_facts_test.py: %s sets no %s" % (" or ".join(FACT_FILES), ", ".join(missing)))
    return facts


def searched(path):
    parts = path.split("/")
    return not (path in FACT_FILES or parts[0] in ("docs", "testing") or path == "README.md" or "tests" in parts[:-1]
                or path == "scripts/check-demo.sh" or path.endswith(SKIPPED_SUFFIXES))


def main():
    top = os.path.abspath(sys.argv[1])
    facts = read_facts(top)
    patterns = [(fact, pattern) for fact, make in CHECKS.items() for pattern in make(facts[fact])]
    files = subprocess.run(["git", "-C", top, "ls-files", "-z"], capture_output=True, check=True).stdout
    found = []
    for path in filter(searched, files.decode().split("\0")):
        full = os.path.join(top, path)
        if not path or not os.path.isfile(full):
            continue
        with open(full, encoding="utf-8", errors="replace") as stream:
            for number, line in enumerate(stream, 1):
                for fact, pattern in patterns:
                    if pattern.search(line):
                        found.append("%s:%d: %s" % (path, number, fact))
    for line in found:
        print(line)
    if found:
        print("%d spelling(s) of a product fact outside %s: take the value from there" % (len(found), " and ".join(FACT_FILES)))
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
