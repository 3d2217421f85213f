#include "Deflater.h"

#include <zip.h>

#include <array>
#include <stdexcept>

namespace engine {

namespace {

struct SourceHolder {
    zip_source_t* source = nullptr;
    ~SourceHolder()
    {
        if (source)
            zip_source_free(source);
    }
};

std::uint32_t crc32(std::string_view data)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("a changed part could not be compressed: ") + what);
}

} // namespace

Deflater::Result Deflater::store(std::string_view data)
{
    Result result;
    result.method = ZIP_CM_STORE;
    result.crc = crc32(data);
    result.bytes = std::string(data);
    return result;
}

// libzip has no deflate-a-buffer call, so a one-entry archive is built in memory and its
// stored bytes read back.
Deflater::Result Deflater::deflate(std::string_view data)
{
    zip_error_t error;
    zip_error_init(&error);
    SourceHolder archive;
    archive.source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!archive.source)
        fail(zip_error_strerror(&error));
    zip_source_keep(archive.source);
    zip_t* writer = zip_open_from_source(archive.source, ZIP_TRUNCATE, &error);
    if (!writer) {
        zip_source_free(archive.source);
        fail(zip_error_strerror(&error));
    }
    zip_source_t* content = zip_source_buffer(writer, data.data(), data.size(), 0);
    if (!content || zip_file_add(writer, "part", content, 0) < 0
        || zip_set_file_compression(writer, 0, ZIP_CM_DEFLATE, 6) < 0) {
        if (content)
            zip_source_free(content);
        zip_discard(writer);
        fail("adding failed");
    }
    if (zip_close(writer) < 0) {
        zip_discard(writer);
        fail("closing failed");
    }

    zip_source_keep(archive.source);
    zip_t* reader = zip_open_from_source(archive.source, ZIP_RDONLY, &error);
    if (!reader) {
        zip_source_free(archive.source);
        fail(zip_error_strerror(&error));
    }
    Result result;
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* file = zip_stat_index(reader, 0, 0, &st) == 0 ? zip_fopen_index(reader, 0, ZIP_FL_COMPRESSED) : nullptr;
    if (!file) {
        zip_discard(reader);
        fail("reading back failed");
    }
    result.method = st.comp_method;
    result.crc = st.crc;
    result.bytes.resize(st.comp_size);
    const zip_int64_t n = st.comp_size ? zip_fread(file, result.bytes.data(), st.comp_size) : 0;
    zip_fclose(file);
    zip_discard(reader);
    if (n != static_cast<zip_int64_t>(st.comp_size))
        fail("reading back failed");
    return result;
}

} // namespace engine
