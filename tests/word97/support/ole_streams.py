# Lists what olefile reads in each compound file named: a "file" line with its path, a line per
# problem olefile noticed ("issue", message), then a line per stream, storages' included ("stream",
# path joined by "/", bytes in hex); or a "failure" line when it cannot read the file.
import sys

import olefile

for path in sys.argv[1:]:
    print("file\t" + path)
    try:
        ole = olefile.OleFileIO(path)
        for _, message in ole.parsing_issues:
            print("issue\t" + repr(message))
        for entry in ole.listdir(streams=True, storages=False):
            print("stream\t" + "/".join(entry) + "\t" + ole.openstream(entry).read().hex())
        ole.close()
    except Exception as error:
        print("failure\t" + repr(error))
