#!/usr/bin/env python3
"""The package's Publisher from the signing certificate's subject.

Windows installs a package only when its Publisher equals the subject of the
certificate that signed it, in the form Windows writes a name
(CertNameToStr with CERT_X500_NAME_STR and CERT_NAME_STR_REVERSE_FLAG, the
form of a certificate's Subject in PowerShell): the relative names from the
most specific to the least, ", " between them, " + " between the values of
one, Windows' own keys ("S" for the state, "E" for the mail address, "OID."
and the number for a type without a key), and a value in double quotes when
it is empty, starts or ends with a space or holds one of , + = " < > # ; or a
line end, a double quote inside doubled. openssl's own forms differ in keys
and escapes, so the subject is read from the certificate's DER here.

    publisher_name.py CERTIFICATE.der   prints the Publisher of that certificate
The certificate to sign with comes from signing_settings.sh, as in sign.sh.
"""
import os
import subprocess
import sys

WINDOWS_KEYS = {
    "2.5.4.3": "CN", "2.5.4.4": "SN", "2.5.4.5": "SERIALNUMBER", "2.5.4.6": "C", "2.5.4.7": "L",
    "2.5.4.8": "S", "2.5.4.9": "STREET", "2.5.4.10": "O", "2.5.4.11": "OU", "2.5.4.12": "T",
    "2.5.4.13": "Description", "2.5.4.17": "PostalCode", "2.5.4.18": "POBox", "2.5.4.20": "Phone",
    "2.5.4.24": "X21Address", "2.5.4.42": "G", "2.5.4.43": "I", "2.5.4.46": "dnQualifier",
    "1.2.840.113549.1.9.1": "E", "0.9.2342.19200300.100.1.25": "DC",
}
# Tag -> codec of the string types a name's value comes in.
STRING_CODECS = {0x0C: "utf-8", 0x12: "ascii", 0x13: "ascii", 0x14: "latin-1", 0x16: "ascii",
                 0x1A: "ascii", 0x1C: "utf-32-be", 0x1E: "utf-16-be"}
NEEDS_QUOTES = set(',+="<>#;\r\n')


class NameError_(Exception):
    pass


def read_element(data, offset):
    """(tag, start of contents, end of contents) of the DER element at offset."""
    if offset + 2 > len(data):
        raise NameError_("the certificate ends inside an element")
    tag = data[offset]
    length = data[offset + 1]
    start = offset + 2
    if length & 0x80:
        count = length & 0x7F
        if count == 0 or count > 4 or start + count > len(data):
            raise NameError_("an element length the certificate cannot have")
        length = int.from_bytes(data[start:start + count], "big")
        start += count
    if start + length > len(data):
        raise NameError_("an element runs past the certificate's end")
    return tag, start, start + length


def children(data, start, end):
    offset = start
    while offset < end:
        tag, child_start, child_end = read_element(data, offset)
        yield tag, child_start, child_end
        offset = child_end


def object_identifier(raw):
    first = raw[0]
    parts = [min(first // 40, 2), first - 40 * min(first // 40, 2)]
    value = 0
    for byte in raw[1:]:
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            parts.append(value)
            value = 0
    return ".".join(str(p) for p in parts)


def quoted(value):
    if value == "" or value[0] == " " or value[-1] == " " or NEEDS_QUOTES & set(value):
        return '"' + value.replace('"', '""') + '"'
    return value


def subject_of(der):
    """The certificate's subject, as Windows writes it."""
    _, start, end = read_element(der, 0)             # Certificate
    _, start, end = next(children(der, start, end))  # TBSCertificate
    fields = list(children(der, start, end))
    if fields and fields[0][0] == 0xA0:              # [0] version
        fields = fields[1:]
    if len(fields) < 5:
        raise NameError_("the certificate has no subject")
    _, start, end = fields[4]                        # serial, algorithm, issuer, validity, subject
    names = []
    for _, rdn_start, rdn_end in children(der, start, end):
        values = []
        for _, pair_start, pair_end in children(der, rdn_start, rdn_end):
            (oid_tag, oid_start, oid_end), (value_tag, value_start, value_end) = list(
                children(der, pair_start, pair_end))[:2]
            oid = object_identifier(der[oid_start:oid_end])
            if value_tag not in STRING_CODECS:
                raise NameError_("the subject's %s value is no string (tag 0x%02X)" % (oid, value_tag))
            text = der[value_start:value_end].decode(STRING_CODECS[value_tag])
            values.append("%s=%s" % (WINDOWS_KEYS.get(oid, "OID." + oid), quoted(text)))
        names.append(" + ".join(values))
    if not names:
        raise NameError_("the certificate's subject is empty")
    return ", ".join(reversed(names))


def certificate_der_from_signing_environment():
    """The signing certificate in DER, as signing_settings.sh reads it from
    the environment (the one reader of the signing settings)."""
    reader = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "signing", "signing_settings.sh")
    pem = subprocess.run(["bash", reader, "signer-pem"], capture_output=True)
    if pem.returncode != 0:
        raise SystemExit("publisher_name.py: the signing certificate cannot be read: %s"
                         % pem.stderr.decode(errors="replace").strip())
    der = subprocess.run(["openssl", "x509", "-outform", "DER"], input=pem.stdout, capture_output=True)
    if der.returncode != 0:
        raise SystemExit("publisher_name.py: the signing settings name no certificate openssl reads")
    return der.stdout


def from_signing_environment():
    try:
        return subject_of(certificate_der_from_signing_environment())
    except (NameError_, UnicodeDecodeError, StopIteration, ValueError, IndexError) as error:
        raise SystemExit("publisher_name.py: no publisher from the signing certificate: %s" % error)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    with open(sys.argv[1], "rb") as f:
        print(subject_of(f.read()))
