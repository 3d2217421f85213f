#include "WordText.h"

#include <algorithm>
#include <cctype>

namespace word97 {

namespace {

constexpr char16_t fieldBegin = 0x13, fieldSeparator = 0x14, fieldEnd = 0x15;

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string visibleText(const std::u16string& characters)
{
    std::string out;
    // One entry per open field: true while its code (before the separator) is being read.
    std::vector<bool> inCode;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char16_t c = characters[i];
        if (c == fieldBegin) {
            inCode.push_back(true);
            continue;
        }
        if (c == fieldSeparator || c == fieldEnd) {
            if (!inCode.empty()) {
                if (c == fieldEnd)
                    inCode.pop_back();
                else
                    inCode.back() = false;
            }
            continue;
        }
        if (std::find(inCode.begin(), inCode.end(), true) != inCode.end())
            continue;
        if (c == u'\r' || c == 0x0B || c == 0x0C) {
            out += '\n';
        } else if (c == 0x07 || c == u'\t') {
            out += '\t';
        } else if (c >= 0x20) {
            char32_t code = c;
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < characters.size() && characters[i + 1] >= 0xDC00
                && characters[i + 1] < 0xE000)
                code = 0x10000 + ((c - 0xD800) << 10) + (characters[++i] - 0xDC00);
            appendUtf8(out, code);
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\t'))
        out.pop_back();
    return out;
}

std::vector<std::string> fieldCodes(const std::u16string& characters)
{
    std::vector<std::string> codes;
    std::vector<std::string> open; // the code read so far of each open field
    std::vector<bool> reading;
    for (const char16_t c : characters) {
        if (c == fieldBegin) {
            open.emplace_back();
            reading.push_back(true);
        } else if (c == fieldSeparator || c == fieldEnd) {
            if (open.empty())
                continue;
            if (reading.back()) {
                std::string word;
                for (const char ch : open.back()) {
                    if (std::isspace(static_cast<unsigned char>(ch))) {
                        if (!word.empty())
                            break;
                        continue;
                    }
                    word += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                }
                codes.push_back(word);
                reading.back() = false;
            }
            if (c == fieldEnd) {
                open.pop_back();
                reading.pop_back();
            }
        } else if (!open.empty() && reading.back() && c < 0x80) {
            open.back() += static_cast<char>(c);
        }
    }
    return codes;
}

} // namespace word97
