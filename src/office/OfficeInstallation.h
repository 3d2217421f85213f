#pragma once

#include <functional>
#include <optional>
#include <string>

namespace office {

// Where LibreOffice's program folder (soffice.bin, fundamentalrc, types.rdb) is, if installed.
// The lookup is a function so that tests can make LibreOffice absent.
using OfficeLocator = std::function<std::optional<std::string>()>;

class OfficeInstallation {
public:
    // The folder the build was made against, then the usual install places.
    static std::optional<std::string> find();
    // A folder counts when it holds both the office binary and its bootstrap file.
    static bool isProgramFolder(const std::string& folder);
};

} // namespace office
