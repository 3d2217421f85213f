/*
 * Reads or writes a whole file in binary mode; write() truncates any existing file first.
 */
#include "FileBytes.h"

#include <fstream>
#include <sstream>

std::string FileBytes::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void FileBytes::write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
