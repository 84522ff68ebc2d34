"""The PDF file that a fixture script writes: its objects numbered from 1, and a classic cross-reference table, which
the engine reads."""


def pdf_file(objects, root=1, header=b'%PDF-1.4\n'):
    """`objects` are the bodies of objects 1, 2, ... as bytes; `root` is the catalog's number."""
    out, offsets = bytearray(header), []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b'%d 0 obj\n' % number + body + b'\nendobj\n'
    table = len(out)
    out += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    out += b''.join(b'%010d 00000 n \n' % offset for offset in offsets)
    out += b'trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, root, table)
    return bytes(out)
