#!/usr/bin/env python3
"""Every product fact is stated once: in setup/product.cmake (the release's
facts) or setup/identifiers.cmake (the GUIDs and the registry scripts'
names), and every other file of the tree takes it from there. This reads the
facts as CMake sets them (product.cmake's TESSAVEL_FACTS names every one),
and looks for each value spelled out in the code of any other file git
tracks: a fact that can be told apart from ordinary text is searched for,
one that cannot is named in LEFT_OUT with the reason, and a fact that is
neither fails the check, so that a new fact gets a decision.

    product_facts_test.py TOP

Not searched: the files of facts; docs and the READMEs, which tell people the
values; tests (their folders, testing/'s helpers and the demo's check),
which state the values they expect on their own, so that a fact changed by
mistake fails them rather than passing by construction, and so do the
benchmarks and the stand-in for Explorer (bench/, tools/), which pick and
check the menu entry by its text as a user does; and comments, which name
the product in prose.
Prints each spelling found as FILE:LINE: FACT and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys
import tempfile

FACT_FILES = ("setup/product.cmake", "setup/identifiers.cmake")


def spelled(value, flags=0):
    """The value as a whole word; backslashes (a registry key, a path) match
    however many backslashes the file's quoting doubles them to."""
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


def time_limit(value):
    """A limit in seconds next to its unit, or in the milliseconds NSIS and
    PowerShell count."""
    return [re.compile(r"(?<![\w.])" + value + r"\s*(seconds?|secs?|s)\b", re.I),
            re.compile(r"(?<![\w.])" + value + r"000(?![\w.])")]


def quoted(value):
    """A registry value's name as a string of the file: between quotes."""
    return [re.compile("[\"']" + re.escape(value) + "[\"']")]


def guid(value):
    return [spelled(value, re.I)]


CHECKS = {
    # The product's name as a word: not in a longer name (TessavelCommand),
    # a file's name (Tessavel.dll), a release file's or a log's name
    # (Tessavel-setup.log, searched for as their own facts) or CMake's name
    # of the DLL's target.
    "TESSAVEL_PRODUCT_NAME": lambda v: [re.compile(r"(?<![\w.\-:])" + v + r"(?![\w\-]|\.\w)")],
    # The publisher names the keys, the identifiers and the description too.
    "TESSAVEL_PUBLISHER": lambda v: [spelled(v)],
    "TESSAVEL_VERSION": lambda v: [spelled(v)],
    # The description begins with it: one search finds both.
    "TESSAVEL_FILE_DESCRIPTION": lambda v: [spelled(v)],
    "TESSAVEL_DESCRIPTION": lambda v: [spelled(v)],
    # The plural and "(s)" begin with the singular.
    "TESSAVEL_MENU_TEXT_ONE_FILE": lambda v: [spelled(v)],
    "TESSAVEL_STATE_KEY": lambda v: [spelled(v, re.I)],
    "TESSAVEL_UNINSTALL_KEY": lambda v: [spelled(v, re.I)],
    "TESSAVEL_STATE_INSTALL_DIR_VALUE": quoted,
    "TESSAVEL_STATE_INSTALL_DIR32_VALUE": quoted,
    "TESSAVEL_STATE_MSI_PRODUCT_CODE_VALUE": quoted,
    "TESSAVEL_WINDOWS11_BUILD": lambda v: [re.compile(r"(?<![\w.])" + v + r"(?![\w])"),
                                           re.compile(r"10\.0\." + v + r"\.0")],
    "TESSAVEL_POWERSHELL_PATH": lambda v: [spelled(v, re.I)],
    # Each of the flags, in whatever order.
    "TESSAVEL_POWERSHELL_ARGUMENTS": lambda v: [re.compile(r"(?<![\w])" + re.escape(flag) + r"(?![\w])")
                                                for flag in v.split() if flag.startswith("-")],
    "TESSAVEL_POWERSHELL_TIME_LIMIT_SECONDS": time_limit,
    "TESSAVEL_REGSVR32_TIME_LIMIT_SECONDS": time_limit,
    # The bitnesses in their order, as a list or words.
    "TESSAVEL_REGISTRATION_ORDER": lambda v: [re.compile(
        r"(?<![\w.])" + r"[\s;,]+".join(re.escape(bits) for bits in v.split(";")) + r"(?![\w.])")],
    "TESSAVEL_UNINSTALLER_NAME": lambda v: [spelled(v)],
    "TESSAVEL_SETUP_LOG_NAME": lambda v: [spelled(v)],
    "TESSAVEL_UNINSTALL_LOG_NAME": lambda v: [spelled(v)],
    "TESSAVEL_CHECKSUMS_FILE_NAME": lambda v: [spelled(v)],
    "TESSAVEL_SETUP_FILE_NAME_PATTERN": release_file_name,
    "TESSAVEL_MSI_FILE_NAME_PATTERN": release_file_name,
    "TESSAVEL_ZIP_FILE_NAME_PATTERN": release_file_name,
    # The folder's name is the product's: the places that name folders.
    "TESSAVEL_FOLDER_NAME": lambda v: [re.compile(r"\$PROGRAMFILES(32|64)?\\+" + v + r"\b"),
                                       re.compile(r"Program Files( \(x86\))?\\+" + v + r"\b"),
                                       re.compile(r"<Directory Id=\\?\"[A-Z0-9]+\\?\" Name=\\?\"" + v + r"\\?\"")],
    "TESSAVEL_X86_FOLDER_NAME": lambda v: [re.compile(r"(\$INSTDIR|\[INSTALLDIR\])\\*" + v + r"\b")],
    "TESSAVEL_HANDLER_NAME": lambda v: [re.compile(r"ContextMenuHandlers\\+" + v + r"\b"),
                                        re.compile(r"ForceRemove " + v + r" =")],
    "TESSAVEL_APPID_NAME": lambda v: [spelled(v)],
    "TESSAVEL_TYPELIB_VERSION": lambda v: [re.compile(r"version\(" + re.escape(v) + r"\)"),
                                           re.compile(r"\\+" + re.escape(v) + r"\\+0\b"),
                                           re.compile(r"\b" + re.escape(v) + r" Type Library")],
    "TESSAVEL_CLSID_CREATEHASH": guid,
    "TESSAVEL_IID_ICREATEHASH": guid,
    "TESSAVEL_LIBID_TESSAVELLIB": guid,
    "TESSAVEL_APPID_SERVER": guid,
    "TESSAVEL_CLSID_MODULESCRIPT": guid,
    "TESSAVEL_CLSID_EXPLORERCOMMAND": guid,
    "TESSAVEL_GUID_COMMANDCANONICALNAME": guid,
    "TESSAVEL_GUID_MSIUPGRADECODE": guid,
}

# The facts that cannot be told apart from ordinary text, and why.
LEFT_OUT = {
    "TESSAVEL_MENU_TEXT_SEVERAL_FILES": "found with the singular it begins with",
    "TESSAVEL_MENU_TEXT_ANY_FILES": "found with the singular it begins with",
    "TESSAVEL_WINGET_IDENTIFIER": "found with the publisher it begins with",
    "TESSAVEL_PACKAGE_NAME": "found with the publisher it begins with",
    "TESSAVEL_STATE_VERSION_VALUE": "'Version' is any version's name",
    "TESSAVEL_SETUP_EXIT_CANCELLED": "a bare 1",
    "TESSAVEL_SETUP_EXIT_FAILED": "a bare 2",
}

# Text that git tracks but that is no source: pictures and the like.
SKIPPED_SUFFIXES = (".png", ".ico", ".bmp", ".svg")
# Where the product's name is not searched for: the maintainer's scripts,
# whose messages name it for the maintainer and go into no release file.
NAME_NOT_SEARCHED = ("scripts",)


def cmake_target(name):
    """CMake's name of the DLL's target, the product's name, which is no fact
    but a name of the build's own: taken out of a line before the product's
    name is looked for."""
    return re.compile(r"((add_library|set_target_properties|target_\w+|add_dependencies)\(\s*(\w+\s+)*?|DEPENDS\s+|"
                      r"TARGET_\w+:)" + re.escape(name) + r"\b")

# Comments by the file's kind, as its name ends (a template's .in aside).
LINE_COMMENTS = {
    "hash": re.compile(r"^\s*#"),
    "nsis": re.compile(r"^\s*[;#]|\s;\s.*$"),
    "slash": re.compile(r"^\s*//|\s//\s.*$"),
    "sql": re.compile(r"^\s*--"),
    "none": None,
}
BLOCK_COMMENTS = {"slash": ("/*", "*/"), "xml": ("<!--", "-->"), "hash-python": ('"""', '"""')}


def kind_of(path):
    name = os.path.basename(path)
    if name.endswith(".in"):
        name = name[:-3]
    extension = os.path.splitext(name)[1]
    if name in ("CMakeLists.txt", "Makefile") or extension in (".cmake", ".sh", ".ps1", ".yaml", ".yml", ".toml"):
        return "hash"
    if extension == ".py":
        return "hash-python"
    if extension in (".nsi", ".nsh", ".def"):
        return "nsis"
    if extension in (".h", ".cpp", ".c", ".idl", ".rc", ".json"):
        return "slash"
    if extension in (".xml", ".wxs", ".wxi", ".manifest"):
        return "xml"
    if extension == ".sql":
        return "sql"
    return "none"


def code_lines(path, lines):
    """Each line with its comments taken out (blank when it is all comment)."""
    kind = kind_of(path)
    line_comment = LINE_COMMENTS.get(kind.split("-")[0])
    block = BLOCK_COMMENTS.get(kind)
    in_block = False
    for number, line in enumerate(lines, 1):
        code = ""
        rest = line
        while rest:
            if in_block:
                end = rest.find(block[1])
                if end < 0:
                    rest = ""
                else:
                    rest = rest[end + len(block[1]):]
                    in_block = False
            elif block and block[0] in rest:
                start = rest.find(block[0])
                code += rest[:start]
                rest = rest[start + len(block[0]):]
                in_block = True
            else:
                code += rest
                rest = ""
        if line_comment:
            code = line_comment.sub("", code) if not line_comment.match(code) else ""
        yield number, code


def read_facts(top):
    """The facts as CMake sets them, read by CMake itself."""
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "print_facts.cmake")
        with open(script, "w", encoding="utf-8") as stream:
            stream.write("include(\"%s\")\n" % os.path.join(top, FACT_FILES[0]))
            stream.write("foreach(fact IN LISTS TESSAVEL_FACTS)\n  message(\"${fact}=${${fact}}\")\nendforeach()\n")
        output = subprocess.run(["cmake", "-P", script], capture_output=True, text=True, check=True).stderr
    facts = dict(line.split("=", 1) for line in output.splitlines() if "=" in line)
    undecided = [fact for fact in facts if fact not in CHECKS and fact not in LEFT_OUT]
    if undecided:
        sys.exit("product_facts_test.py: neither searched for nor left out, with a reason: %s" % ", ".join(undecided))
    missing = [fact for fact in list(CHECKS) + list(LEFT_OUT) if not facts.get(fact)]
    if missing:
        sys.exit("product_facts_test.py: %s sets no %s" % (" or ".join(FACT_FILES), ", ".join(missing)))
    return facts


def searched(path):
    parts = path.split("/")
    return not (path in FACT_FILES or parts[0] in ("docs", "testing", "bench", "tools") or path == "README.md" or "tests" in parts[:-1]
                or path == "scripts/check-demo.sh" or path.endswith(SKIPPED_SUFFIXES)
                or os.path.basename(path) == "README.md")


def main():
    top = os.path.abspath(sys.argv[1])
    facts = read_facts(top)
    print("Left out, as ordinary text: " + "; ".join("%s (%s)" % (fact, why) for fact, why in LEFT_OUT.items()))
    target = cmake_target(facts["TESSAVEL_PRODUCT_NAME"])
    patterns = [(fact, pattern) for fact, make in CHECKS.items() for pattern in make(facts[fact])]
    files = subprocess.run(["git", "-C", top, "ls-files", "-z"], capture_output=True, check=True).stdout
    found = []
    for path in filter(searched, files.decode().split("\0")):
        full = os.path.join(top, path)
        if not path or not os.path.isfile(full):
            continue
        name_searched = path.split("/")[0] not in NAME_NOT_SEARCHED
        with open(full, encoding="utf-8", errors="replace") as stream:
            for number, code in code_lines(path, stream.read().splitlines()):
                for fact, pattern in patterns:
                    if fact == "TESSAVEL_PRODUCT_NAME" and not name_searched:
                        continue
                    if pattern.search(target.sub("", code) if fact == "TESSAVEL_PRODUCT_NAME" else code):
                        found.append("%s:%d: %s" % (path, number, fact))
    for line in found:
        print(line)
    if found:
        print("%d spelling(s) of a product fact outside %s: take the value from there" % (len(found), " and ".join(FACT_FILES)))
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
