#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The only exception that leaves the engine. what() is a complete sentence for the user that
// names the file and the cause; kind() lets a caller react without parsing text.
class EngineError : public std::runtime_error {
public:
    // Unsupported: a valid document that an engine of ours declines to edit rather than guess (the
    // caller may hand it to another engine).
    enum class Kind {
        Io,
        Encrypted,
        LegacyBinary,
        NotWord,
        Damaged,
        Hostile,
        PasswordProtected,
        WriteFailed,
        Unsupported
    };

    EngineError(Kind kind, std::string path, const std::string& message);

    Kind kind() const { return m_kind; }
    const std::string& path() const { return m_path; }

    // Builds the user-facing sentence for a kind from a short detail ("bad zip central directory").
    static EngineError make(Kind kind, const std::string& path, const std::string& detail);

private:
    Kind m_kind;
    std::string m_path;
};

} // namespace engine
