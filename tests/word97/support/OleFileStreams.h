#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// An independent reader of compound files: Debian's python3-olefile, run on files on disk.
class OleFileStreams {
public:
    // A python interpreter that has olefile (Debian's own first), or nullopt.
    static std::optional<std::string> interpreter();
    // What olefile reads in each file, in one run; `failure` holds its complaint about a file it
    // cannot read at all.
    static std::vector<OleFileStreams> read(const std::string& python, const std::vector<std::string>& paths);

    std::map<std::string, std::string> streams; // by path, storages joined by "/"
    std::set<std::string> issues;
    std::string failure;
};
