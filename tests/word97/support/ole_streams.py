# Lists what olefile reads in each compound file named, on standard output: a "file" line with
# its path, a line per problem olefile noticed ("issue", message), then per stream, storages'
# included, a line ("stream", path joined by "/", length) followed by its bytes; or a "failure"
# line when it cannot read the file. Lines are UTF-8, fields separated by tabs.
import sys

import olefile

out = sys.stdout.buffer


def line(*fields):
    out.write(("\t".join(fields) + "\n").encode())


for path in sys.argv[1:]:
    line("file", path)
    try:
        ole = olefile.OleFileIO(path)
        for _, message in ole.parsing_issues:
            line("issue", repr(message))
        for entry in ole.listdir(streams=True, storages=False):
            data = ole.openstream(entry).read()
            line("stream", "/".join(entry), str(len(data)))
            out.write(data)
        ole.close()
    except Exception as error:
        line("failure", repr(error))
