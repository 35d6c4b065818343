#!/usr/bin/env python3
"""The package's Publisher over a table of certificate subjects, each with
the string Windows writes for it (CertNameToStr, CERT_X500_NAME_STR with
CERT_NAME_STR_REVERSE_FLAG), by the rules Microsoft documents: the relative
names from the last in the certificate to the first, ", " between them,
" + " between the values of one; the X.500 keys Windows knows ("S" for the
state, "E" for the mail address), "OID." and the number for any other type;
a value in double quotes when it is empty, starts or ends with a space, or
holds , + = " < > # ; or a line end, a double quote inside doubled; a value
with two spaces running is not quoted for that.

    publisher_name_test.py   (exits 1 when a row fails)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import publisher_name  # noqa: E402

UTF8, PRINTABLE, IA5, BMP = 0x0C, 0x13, 0x16, 0x1E
CN, O, OU, C, ST, L = "2.5.4.3", "2.5.4.10", "2.5.4.11", "2.5.4.6", "2.5.4.8", "2.5.4.7"
EMAIL = "1.2.840.113549.1.9.1"

# subject (the relative names in certificate order, each a list of
# (type, string tag, value)), then what Windows writes.
ROWS = [
    ("one name", [[(CN, UTF8, "Veskaro")]], "CN=Veskaro"),
    ("several names, the last first",
     [[(C, PRINTABLE, "DE")], [(ST, UTF8, "Bayern")], [(L, UTF8, "Passau")], [(O, UTF8, "Veskaro")],
      [(CN, UTF8, "Veskaro Build")]],
     "CN=Veskaro Build, O=Veskaro, L=Passau, S=Bayern, C=DE"),
    ("a multi-valued name", [[(O, UTF8, "Veskaro")], [(CN, UTF8, "Release"), (OU, UTF8, "Tools")]],
     "CN=Release + OU=Tools, O=Veskaro"),
    ("a leading space", [[(CN, UTF8, " Veskaro")]], 'CN=" Veskaro"'),
    ("a trailing space", [[(CN, UTF8, "Veskaro ")]], 'CN="Veskaro "'),
    ("two spaces running, unquoted", [[(CN, UTF8, "Ves  karo")]], "CN=Ves  karo"),
    ("quotes, doubled", [[(CN, UTF8, 'The "Best" Tools')]], 'CN="The ""Best"" Tools"'),
    ("a comma", [[(O, UTF8, "Veskaro, Inc.")]], 'O="Veskaro, Inc."'),
    ("the other characters that quote",
     [[(OU, UTF8, "a+b")], [(OU, UTF8, "a=b")], [(OU, UTF8, "<a>")], [(OU, UTF8, "#1")], [(OU, UTF8, "a;b")],
      [(OU, UTF8, "a\nb")]],
     'OU="a\nb", OU="a;b", OU="#1", OU="<a>", OU="a=b", OU="a+b"'),
    ("an empty value", [[(OU, UTF8, "")]], 'OU=""'),
    ("non-ASCII, UTF-8 and BMP", [[(L, UTF8, "München")], [(CN, BMP, "Tässavel Ωmega")]],
     "CN=Tässavel Ωmega, L=München"),
    ("S= for the state", [[(ST, PRINTABLE, "Texas")]], "S=Texas"),
    ("E= for the mail address", [[(CN, UTF8, "Veskaro")], [(EMAIL, IA5, "build@example.org")]],
     "E=build@example.org, CN=Veskaro"),
    ("an OID without a key", [[(CN, UTF8, "Veskaro")], [("1.3.6.1.4.1.311.60.2.1.3", PRINTABLE, "DE")]],
     "OID.1.3.6.1.4.1.311.60.2.1.3=DE, CN=Veskaro"),
]


def der(tag, contents):
    length = len(contents)
    if length < 0x80:
        head = bytes([length])
    else:
        size = (length.bit_length() + 7) // 8
        head = bytes([0x80 | size]) + length.to_bytes(size, "big")
    return bytes([tag]) + head + contents


def oid(text):
    parts = [int(p) for p in text.split(".")]
    out = bytes([40 * parts[0] + parts[1]])
    for part in parts[2:]:
        chunk = [part & 0x7F]
        part >>= 7
        while part:
            chunk.insert(0, 0x80 | (part & 0x7F))
            part >>= 7
        out += bytes(chunk)
    return der(0x06, out)


CODECS = {UTF8: "utf-8", PRINTABLE: "ascii", IA5: "ascii", BMP: "utf-16-be"}


def name(rdns):
    sets = b"".join(der(0x31, b"".join(der(0x30, oid(t) + der(tag, v.encode(CODECS[tag]))) for t, tag, v in rdn))
                    for rdn in rdns)
    return der(0x30, sets)


def certificate(subject):
    """A certificate's outline: every field before the subject, and the subject."""
    algorithm = der(0x30, oid("1.2.840.10045.4.3.2"))
    issuer = name([[(CN, UTF8, "Issuer")]])
    validity = der(0x30, der(0x17, b"250101000000Z") + der(0x17, b"350101000000Z"))
    tbs = der(0xA0, der(0x02, b"\x02")) + der(0x02, b"\x01") + algorithm + issuer + validity + name(subject)
    return der(0x30, der(0x30, tbs) + algorithm + der(0x03, b"\x00"))


failures = 0
for what, subject, expected in ROWS:
    actual = publisher_name.subject_of(certificate(subject))
    if actual != expected:
        failures += 1
        print("FAIL: %s: %r, expected %r" % (what, actual, expected))
print("%d of %d subjects as Windows writes them" % (len(ROWS) - failures, len(ROWS)))
sys.exit(1 if failures else 0)
