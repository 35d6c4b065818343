"""A registry export (.reg, as reg.exe and regedit write it: UTF-16) as sorted
lines, one per key ("KEY") and one per value ("KEY: VALUE"), so that two
registry states compare line by line whatever order the export took.

    python3 read_registry_export.py FILE
"""
import sys


def lines_of(path):
    with open(path, "rb") as export:
        text = export.read().decode("utf-16").replace("\r\n", "\n")
    lines, key, pending = [], None, ""
    for line in text.split("\n"):
        # A value's data goes on over lines that end in a backslash.
        if pending:
            line = pending + line.strip()
            pending = ""
        if key is not None and line.endswith("\\") and not line.startswith("["):
            pending = line[:-1]
            continue
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            lines.append(key)
        elif line and key is not None:
            lines.append(key + ": " + line)
    return sorted(lines)


if __name__ == "__main__":
    sys.stdout.write("".join(line + "\n" for line in lines_of(sys.argv[1])))
