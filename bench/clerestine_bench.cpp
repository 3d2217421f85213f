// Benchmark driver: one process treats every file given, in one of three ways.
//   clear <out> <files>  empty every shown header and footer story with the engine, save to <out>
//   first <out> <files>  the first page only: a different first page for section 0, its header emptied
//   copy  <out> <files>  copy the bytes (baseline)
//   copysync <out> <files> copy the bytes and make them durable as the engine does (baseline)
//   rezip <out> <files>  inflate every entry and deflate it into a new archive (baseline)
#include "Document.h"

#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string target(const std::string& folder, const std::string& file)
{
    return folder + "/" + std::filesystem::path(file).filename().string();
}

void clear(const std::string& in, const std::string& out)
{
    const auto doc = engine::Document::open(in);
    for (auto kind : { engine::StoryKind::Header, engine::StoryKind::Footer })
        for (const auto& ref : doc->shownStories(kind))
            doc->clearStory(ref);
    doc->saveAs(out);
}

void firstPage(const std::string& in, const std::string& out)
{
    const auto doc = engine::Document::open(in);
    doc->setDifferentFirstPage(0);
    doc->clearStory({ 0, engine::StoryKind::Header, engine::StorySlot::First });
    doc->saveAs(out);
}

void copy(const std::string& in, const std::string& out)
{
    std::ifstream from(in, std::ios::binary);
    std::ofstream to(out, std::ios::binary | std::ios::trunc);
    to << from.rdbuf();
    if (!to)
        throw std::runtime_error("copy failed: " + out);
}

void syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0 || ::fdatasync(fd) != 0)
        throw std::runtime_error("cannot sync " + path);
    ::close(fd);
}

void copySync(const std::string& in, const std::string& out)
{
    copy(in, out);
    syncPath(out, O_RDONLY);
}

void rezip(const std::string& in, const std::string& out)
{
    int error = 0;
    zip_t* source = zip_open(in.c_str(), ZIP_RDONLY, &error);
    zip_t* dest = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!source || !dest)
        throw std::runtime_error("cannot open " + in);
    std::vector<std::string> buffers(static_cast<std::size_t>(zip_get_num_entries(source, 0)));
    for (zip_uint64_t i = 0; i < buffers.size(); ++i) {
        zip_stat_t st;
        zip_stat_index(source, i, 0, &st);
        buffers[i].resize(st.size);
        zip_file_t* file = zip_fopen_index(source, i, 0);
        if (!file || zip_fread(file, buffers[i].data(), st.size) != static_cast<zip_int64_t>(st.size))
            throw std::runtime_error("cannot read " + in);
        zip_fclose(file);
        zip_source_t* data = zip_source_buffer(dest, buffers[i].data(), buffers[i].size(), 0);
        zip_file_add(dest, st.name, data, 0);
    }
    if (zip_close(dest) != 0)
        throw std::runtime_error("cannot write " + out);
    zip_discard(source);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: clerestine-bench clear|first|copy|copysync|rezip <out-folder> <files...>\n";
        return 2;
    }
    const std::string mode = argv[1], folder = argv[2];
    std::filesystem::create_directories(folder);
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        try {
            if (mode == "clear")
                clear(argv[i], target(folder, argv[i]));
            else if (mode == "first")
                firstPage(argv[i], target(folder, argv[i]));
            else if (mode == "copy")
                copy(argv[i], target(folder, argv[i]));
            else if (mode == "copysync")
                copySync(argv[i], target(folder, argv[i]));
            else if (mode == "rezip")
                rezip(argv[i], target(folder, argv[i]));
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
