#pragma once

#include <stdexcept>
#include <string>

namespace office {

// The only exception that leaves the office engine. what() is a sentence for the user that
// names the file (where there is one) and the cause.
class OfficeError : public std::runtime_error {
public:
    // Lost: our LibreOffice stopped answering in the middle of a call. TimedOut: a call took
    // longer than the limit and our LibreOffice was stopped for it. SectionsWouldChange: its save
    // would merge, drop or add sections, or change how one lays out its headers and footers.
    // PageNumbersOutOfReach: a page number to keep stands where it cannot be kept alone.
    enum class Kind {
        NotInstalled,
        Unavailable,
        Lost,
        TimedOut,
        CannotOpen,
        PasswordNeeded,
        Unsupported,
        SectionsWouldChange,
        PageNumbersOutOfReach,
        Protected,
        WriteFailed,
        Edit
    };

    OfficeError(Kind kind, const std::string& message)
        : std::runtime_error(message)
        , m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

    // `"path" <text>` with the file quoted as the native engine quotes it.
    static OfficeError about(Kind kind, const std::string& path, const std::string& text);

private:
    Kind m_kind;
};

} // namespace office
