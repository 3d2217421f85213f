#include "OfficeFormat.h"

#include <map>

namespace office {

OfficeFormat OfficeFormat::forImportFilter(const std::string& filter, const std::string& displayName)
{
    // Import filter -> export filter. Only Writer formats that carry page headers and that
    // LibreOffice writes back; a file read as plain text or as another program's format is
    // never rewritten in a format it did not come in.
    static const std::map<std::string, std::string> writable {
        { "MS Word 97", "MS Word 97" },
        { "MS Word 97 Vorlage", "MS Word 97 Vorlage" },
        { "Rich Text Format", "Rich Text Format" },
        { "writer8", "writer8" },
        { "writer8_template", "writer8_template" },
        { "OpenDocument Text Flat XML", "OpenDocument Text Flat XML" },
        { "StarOffice XML (Writer)", "StarOffice XML (Writer)" },
    };
    static const std::map<std::string, std::string> readOnly {
        { "MS Word 95", "MS Word 97" },
        { "MS Word 95 Vorlage", "MS Word 97 Vorlage" },
        { "MS WinWord 6.0", "MS Word 97" },
        { "MS WinWord 5", "MS Word 97" },
    };
    // Read well, written back without most of what they hold.
    static const std::map<std::string, std::string> refused {
        { "MS Word 2003 XML", "LibreOffice cannot write Word 2003 XML without losing tables and fields" },
    };
    OfficeFormat format { filter, {}, displayName.empty() ? filter : displayName, false, {} };
    if (const auto why = refused.find(filter); why != refused.end()) {
        format.refusal = why->second;
    } else if (const auto it = writable.find(filter); it != writable.end()) {
        format.exportFilter = it->second;
    } else if (const auto old = readOnly.find(filter); old != readOnly.end()) {
        format.exportFilter = old->second;
        format.downgraded = true;
    }
    return format;
}

} // namespace office
