/*
 * Turns documents into per-page text. One soffice run converts all of them to PDF inside the
 * folder, then pdftotext reads each PDF and its output is split at form feeds. Both tools are run
 * through std::system, and available reports whether both can be found.
 */
#include "RenderedPages.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

bool RenderedPages::available()
{
    // "command -v" succeeds only when the program is found, so the && chain yields 0 only when
    // both are present.
    return std::system("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

namespace {

std::string quoted(const std::string& text)
{
    // Single quotes keep a path containing spaces as one shell word.
    return "'" + text + "'";
}

} // namespace

std::vector<std::vector<std::string>> RenderedPages::of(const TempDir& dir, const std::vector<std::string>& documents)
{
    // The profile inside the folder keeps this run apart from any other LibreOffice settings.
    // Output is discarded, so a failure shows only through the exit status.
    std::string command = "cd " + quoted(dir.path())
        + " && soffice --headless --norestore -env:UserInstallation=file://" + dir.path()
        + "/profile --convert-to pdf --outdir " + quoted(dir.path());
    for (const auto& document : documents)
        command += " " + quoted(document);
    command += " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("LibreOffice could not convert the documents");
    std::vector<std::vector<std::string>> out;
    for (const auto& document : documents) {
        // The PDF path is the document's own path with its extension replaced: "x.docx" becomes
        // "x.pdf".
        const std::string pdf = std::filesystem::path(document).replace_extension(".pdf").string();
        const std::string txt = pdf + ".txt";
        if (std::system(("pdftotext " + quoted(pdf) + " " + quoted(txt)).c_str()) != 0)
            throw std::runtime_error("pdftotext failed on " + pdf);
        std::ifstream in(txt);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> pages;
        std::string page;
        for (char c : all.str()) {
            // Each form feed closes a page; any text after the last form feed is not pushed as a
            // page.
            if (c == '\f') {
                pages.push_back(page);
                page.clear();
            } else {
                page += c;
            }
        }
        out.push_back(pages);
    }
    return out;
}
