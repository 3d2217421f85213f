#pragma once

#include <string>

// Whole files as bytes, for tests that build or damage inputs by hand.
class FileBytes {
public:
    static std::string read(const std::string& path);
    static void write(const std::string& path, const std::string& bytes);
};
