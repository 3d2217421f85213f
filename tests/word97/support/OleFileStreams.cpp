#include "OleFileStreams.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int nibble(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
    return bytes;
}

} // namespace

std::optional<std::string> OleFileStreams::interpreter()
{
    for (const std::string python : { "/usr/bin/python3", "python3" })
        if (std::system((quoted(python) + " -c 'import olefile' >/dev/null 2>&1").c_str()) == 0)
            return python;
    return std::nullopt;
}

OleFileStreams OleFileStreams::read(const std::string& python, const std::string& path)
{
    OleFileStreams result;
    const std::string command
        = quoted(python) + " " + quoted(CLERESTINE_WORD97_SUPPORT_DIR "/ole_streams.py") + " " + quoted(path) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        result.failure = "cannot run " + python;
        return result;
    }
    std::string output;
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
    if (pclose(pipe) != 0) {
        result.failure = output;
        return result;
    }
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t'), last = line.rfind('\t');
        if (line.rfind("issue\t", 0) == 0)
            result.issues.insert(line.substr(tab + 1));
        else if (line.rfind("stream\t", 0) == 0 && last > tab)
            result.streams[line.substr(tab + 1, last - tab - 1)] = fromHex(line.substr(last + 1));
        else
            result.failure += line + "\n";
    }
    return result;
}
