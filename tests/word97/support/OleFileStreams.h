#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

// An independent reader of compound files: Debian's python3-olefile, run on a file on disk.
class OleFileStreams {
public:
    // A python interpreter that has olefile (Debian's own first), or nullopt.
    static std::optional<std::string> interpreter();
    // What olefile reads in the file; `failure` holds its complaint when it cannot read it at all.
    static OleFileStreams read(const std::string& python, const std::string& path);

    std::map<std::string, std::string> streams; // by path, storages joined by "/"
    std::set<std::string> issues;
    std::string failure;
};
