#pragma once

#include <string>

namespace engine {

// Tells what a file is from its bytes, whatever its name. Returns normally only for a zip
// archive; everything else throws the EngineError that says what the file is (encrypted
// document, legacy binary Word, not a Word document) or Io if it cannot be read.
class FormatSniffer {
public:
    static void requireZip(const std::string& path);
};

} // namespace engine
