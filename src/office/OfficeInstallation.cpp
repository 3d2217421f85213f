/*
 * Locates the office program folder by checking candidate folders, in a fixed order, for the
 * executable binary and a readable bootstrap file.
 */
#include "OfficeInstallation.h"

#include <unistd.h>

namespace office {

bool OfficeInstallation::isProgramFolder(const std::string& folder)
{
    return ::access((folder + "/soffice.bin").c_str(), X_OK) == 0
        && ::access((folder + "/fundamentalrc").c_str(), R_OK) == 0;
}

std::optional<std::string> OfficeInstallation::find()
{
    // The first folder that qualifies wins; if none does, the result is nullopt.
    for (const char* folder : { CLERESTINE_LO_PROGRAM_DIR, "/usr/lib/libreoffice/program", "/opt/libreoffice/program" })
        if (isProgramFolder(folder))
            return std::string(folder);
    return std::nullopt;
}

} // namespace office
