/*
 * Writes and reads zip archives through libzip alone. write adds entries from memory and chooses
 * store or deflate for each one. readAll inflates every entry and rejects any whose data does not
 * match its recorded size, while readRaw returns the still-compressed bytes by name. Both readers
 * open read-only and discard the handle when done.
 */
#include "ZipFile.h"

#include <zip.h>

#include <stdexcept>

void ZipFile::write(const std::string& path, const std::vector<Entry>& entries)
{
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        throw std::runtime_error("cannot create " + path);
    for (const Entry& entry : entries) {
        // With a free flag of 0, libzip does not take ownership of the buffer. The entry's string
        // is read when zip_close writes the archive, and `entries` stays alive until then.
        zip_source_t* source = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            throw std::runtime_error("cannot add " + entry.name);
        // Stored entries keep their bytes exactly as given, so readRaw then returns them
        // unchanged.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), entry.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(zip) != 0)
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::pair<std::string, std::string>> ZipFile::readAll(const std::string& path, bool checkConsistency)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip verify the archive's consistency while opening it.
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | (checkConsistency ? ZIP_CHECKCONS : 0), &error);
    if (!zip)
        throw std::runtime_error("not a readable zip: " + path);
    std::vector<std::pair<std::string, std::string>> out;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        // The buffer is sized by the uncompressed size recorded for the entry.
        std::string data(st.size, '\0');
        const zip_int64_t n = file ? zip_fread(file, data.data(), st.size) : -1;
        char extra;
        // One more read must return 0. If st.size is 10 and inflation yields 12 bytes, `more` is 1
        // and the entry is rejected. A short read, or a file that failed to open (-1), is rejected
        // as well.
        const zip_int64_t more = file ? zip_fread(file, &extra, 1) : -1;
        if (file)
            zip_fclose(file);
        if (n != static_cast<zip_int64_t>(st.size) || more != 0) {
            // The name is copied before zip_discard, because st.name belongs to the archive being
            // freed.
            const std::string name = st.name;
            zip_discard(zip);
            throw std::runtime_error("entry cannot be inflated: " + name);
        }
        out.emplace_back(st.name, std::move(data));
    }
    zip_discard(zip);
    return out;
}

std::map<std::string, std::string> ZipFile::readRaw(const std::string& path)
{
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        throw std::runtime_error("not a readable zip: " + path);
    std::map<std::string, std::string> out;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        // ZIP_FL_COMPRESSED reads the data as stored, so a deflated entry comes back deflated,
        // comp_size bytes long.
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
        std::string data(st.comp_size, '\0');
        if (file) {
            zip_fread(file, data.data(), st.comp_size);
            zip_fclose(file);
        }
        // Keyed by name, so a later entry with the same name replaces an earlier one.
        out[st.name] = std::move(data);
    }
    zip_discard(zip);
    return out;
}
