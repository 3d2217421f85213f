#pragma once

#include <QString>

// Real paths as CanonicalPath gives them, for the many a run asks for. A folder's is looked up
// once per run (RunScope) and remembered; a name in it is looked at every time it is asked for,
// as a file may be swapped for a link at any moment: one lstat, and the whole resolution again
// only when it is a link.
class RealPaths {
public:
    // As CanonicalPath(path): empty when the path names nothing.
    static QString of(const QString& path);
    // As CanonicalPath(folder), remembered for the run once found.
    static QString ofFolder(const QString& folder);
};
