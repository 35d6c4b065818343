#!/usr/bin/env python3
"""The documentation against the tree it describes.

Every relative link in README.md and docs/ names a file that exists, and
every #anchor a heading of that file (GitHub's rule); every `make <target>`
they show is a target of the Makefile, and the front page shows the ones a
newcomer needs; the layout table names every top-level folder of the tree,
and no folder that is not there. A page that moved or a folder that was added
otherwise leaves the docs quietly wrong.

Usage: docs_test.py SOURCE_DIR
"""
import fnmatch
import re
import subprocess
import sys
from pathlib import Path

FRONT_PAGE_COMMANDS = ["make demo", "make test", "make dist", "make bench"]
LAYOUT_PAGE = "docs/building-and-testing.md"
LAYOUT_HEADING = "Layout"
# A link's text and a code span may both run over a line end.
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
CODE_SPAN = re.compile(r"`([^`]*)`")

failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message, file=sys.stderr)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def split_fences(text):
    """(the text with each fenced block's lines blanked, the fenced lines
    with their numbers); line numbers stay those of the page."""
    outside, fenced_lines = [], []
    fenced = False
    for number, line in enumerate(text.split("\n"), 1):
        fence = line.lstrip().startswith("```")
        if fenced and not fence:
            fenced_lines.append((number, line))
        outside.append("" if fenced or fence else line)
        if fence:
            fenced = not fenced
    return "\n".join(outside), fenced_lines


def prose(text):
    """The text outside fenced blocks and code spans, line ends kept."""
    outside, _ = split_fences(text)
    return CODE_SPAN.sub(lambda span: "\n" * span.group().count("\n"), outside)


def code(text):
    """Each fenced line and each code span, with its line number."""
    outside, pieces = split_fences(text)
    for span in CODE_SPAN.finditer(outside):
        pieces.append((line_of(outside, span.start()), " ".join(span.group(1).split())))
    return pieces


def heading_anchor(heading):
    """GitHub's anchor of a heading: its text lower-cased, punctuation
    dropped (hyphens and underscores kept), spaces made hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link: its text
    text = text.replace("`", "").replace("*", "").strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def anchors(text):
    found, seen = set(), {}
    outside, _ = split_fences(text)
    for match in re.finditer(r"^#{1,6}\s+(.*?)\s*#*\s*$", outside, re.MULTILINE):
        anchor = heading_anchor(match.group(1))
        # A repeated heading gets -1, -2 ... on GitHub.
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        found.add(anchor if count == 0 else f"{anchor}-{count}")
    return found


def check_links(root, page):
    text = prose(page.read_text(encoding="utf-8"))
    for link in LINK.finditer(text):
        target = link.group(1)
        if re.match(r"[a-z][a-z0-9+.-]*:", target):
            continue  # an address or mailto:, not a file of the tree
        where = f"{page.relative_to(root)}:{line_of(text, link.start())}: {target}"
        path, _, anchor = target.partition("#")
        linked = (page.parent / path).resolve() if path else page
        if not linked.exists():
            fail(f"{where}: no such file")
        elif root not in linked.parents:
            fail(f"{where}: outside the repository")
        elif anchor and anchor not in anchors(linked.read_text(encoding="utf-8")):
            fail(f"{where}: no heading with that anchor")


def makefile_targets(root):
    targets = set()
    for line in (root / "Makefile").read_text(encoding="utf-8").splitlines():
        match = re.match(r"([A-Za-z0-9_.%/ -]+?)\s*:(?!=)", line)
        if match:
            targets.update(match.group(1).split())
    return targets


def shown_make_commands(text):
    """(line number, target) of every `make <target>` the page shows as code."""
    return [(number, target) for number, piece in code(text)
            for target in re.findall(r"(?:^|[;&|]\s*)make\s+([A-Za-z0-9_-]+)", piece.strip())]


def check_make_commands(root, pages):
    patterns = [target.replace("%", "*") for target in makefile_targets(root)]
    for page in pages:
        for number, target in shown_make_commands(page.read_text(encoding="utf-8")):
            if not any(fnmatch.fnmatchcase(target, pattern) for pattern in patterns):
                fail(f"{page.relative_to(root)}:{number}: make {target} is no target of the Makefile")
    shown = {f"make {target}" for _, target in shown_make_commands((root / "README.md").read_text(encoding="utf-8"))}
    for command in FRONT_PAGE_COMMANDS:
        if command not in shown:
            fail(f"README.md shows no `{command}`")


def layout_table_folders(text):
    """The code spans of the first column of the table under the layout
    heading, each a folder's path ("win32/", "tools/shellhost/"); None
    without that heading."""
    lines = text.splitlines()
    heading = [i for i, line in enumerate(lines) if re.match(rf"#+\s+{LAYOUT_HEADING}\s*$", line)]
    if not heading:
        return None
    folders, in_table = [], False
    for line in lines[heading[0] + 1:]:
        if line.startswith("#") or (in_table and not line.startswith("|")):
            break
        if line.startswith("|"):
            in_table = True
            folders += CODE_SPAN.findall(line.split("|")[1])
    return folders


def check_layout(root):
    tracked = subprocess.run(["git", "-C", str(root), "ls-files"], check=True,
                             capture_output=True, text=True).stdout.splitlines()
    tree_folders = {path.split("/")[0] for path in tracked if "/" in path}
    folders = layout_table_folders((root / LAYOUT_PAGE).read_text(encoding="utf-8"))
    if folders is None:
        fail(f"{LAYOUT_PAGE} has no heading {LAYOUT_HEADING}")
        return
    for folder in folders:
        if not (root / folder).is_dir():
            fail(f"{LAYOUT_PAGE}: the layout table names {folder}, which is no folder of the tree")
    named = {folder.strip("/").split("/")[0] for folder in folders}
    for folder in sorted(tree_folders - named):
        fail(f"{LAYOUT_PAGE}: the layout table does not name the folder {folder}/")


def main():
    root = Path(sys.argv[1]).resolve()
    pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    for page in pages:
        check_links(root, page)
    check_make_commands(root, pages)
    check_layout(root)
    if failures:
        return 1
    print("README.md and docs/ agree with the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
