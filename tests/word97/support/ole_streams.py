# Lists what olefile reads in a compound file: a line per problem it noticed ("issue", message),
# then a line per stream, storages' included ("stream", path joined by "/", bytes in hex).
import sys

import olefile

ole = olefile.OleFileIO(sys.argv[1])
for _, message in ole.parsing_issues:
    print("issue\t" + str(message))
for path in ole.listdir(streams=True, storages=False):
    print("stream\t" + "/".join(path) + "\t" + ole.openstream(path).read().hex())
