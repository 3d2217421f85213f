/*
 * Runs one Python process with olefile over several files and splits what it prints into one
 * result per path, in path order. The output is a series of tab-separated records. A file record
 * moves on to the next result. An issue record adds to that result's issues. A stream record gives
 * a name and a byte count, and that many raw bytes follow it. Any other line is added to the
 * failure text.
 */
#include "OleFileStreams.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Single-quotes text for the shell. An embedded quote closes the quoting, adds an escaped quote
// and reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::optional<std::string> OleFileStreams::interpreter()
{
    for (const std::string python : { "/usr/bin/python3", "python3" })
        if (std::system((quoted(python) + " -c 'import olefile' >/dev/null 2>&1").c_str()) == 0)
            return python;
    return std::nullopt;
}

std::vector<OleFileStreams> OleFileStreams::read(const std::string& python, const std::vector<std::string>& paths)
{
    std::vector<OleFileStreams> files(paths.size());
    std::string command = quoted(python) + " " + quoted(CLERESTINE_WORD97_SUPPORT_DIR "/ole_streams.py");
    for (const std::string& path : paths)
        command += " " + quoted(path);
    // Its complaints on standard error go to the test's own.
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char chunk[1 << 16];
    for (std::size_t n; pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
    // With no pipe or a nonzero exit status, every file gets the same failure and any output that
    // did arrive is dropped.
    if (!pipe || pclose(pipe) != 0) {
        for (OleFileStreams& file : files)
            file.failure = "olefile did not run";
        return files;
    }
    OleFileStreams* file = nullptr;
    std::size_t next = 0;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        at = end + 1;
        const std::size_t tab = line.find('\t'), last = line.rfind('\t');
        const std::string kind = line.substr(0, tab);
        if (kind == "file" && next < files.size()) {
            file = &files[next++];
        } else if (!file) {
            continue;
        } else if (kind == "issue") {
            file->issues.insert(line.substr(tab + 1));
        } else if (kind == "stream" && last > tab) {
            // Example: the line stream<TAB>WordDocument<TAB>3 followed by abc. The name is
            // whatever lies between the first and last tab. The three bytes after the newline are
            // taken, and at moves past them.
            const std::size_t length = std::stoul(line.substr(last + 1));
            file->streams[line.substr(tab + 1, last - tab - 1)] = output.substr(at, length);
            at += length;
        } else {
            // A line with no tab gives tab = npos, and npos + 1 wraps to 0, so the whole line is
            // kept.
            file->failure += line.substr(tab + 1) + "\n";
        }
    }
    return files;
}
