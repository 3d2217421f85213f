/*
 * Builds the sentences users see: make picks a fixed sentence for each kind, quotes the path and
 * adds the detail. The constructor keeps the kind and the bare path beside the text that what()
 * returns.
 */
#include "EngineError.h"

namespace engine {

EngineError::EngineError(Kind kind, std::string path, const std::string& message)
    : std::runtime_error(message)
    , m_kind(kind)
    , m_path(std::move(path))
{
}

EngineError EngineError::make(Kind kind, const std::string& path, const std::string& detail)
{
    const std::string file = "\"" + path + "\"";
    // An empty detail adds nothing. Example: make(Kind::Io, "a.docx", "it is a folder") gives:
    // Cannot read "a.docx" (it is a folder).
    const std::string why = detail.empty() ? std::string() : " (" + detail + ")";
    std::string text;
    switch (kind) {
    case Kind::Io:
        text = "Cannot read " + file + why + ".";
        break;
    case Kind::Encrypted:
        text = file + " is an encrypted document; it can only be opened with its password" + why + ".";
        break;
    case Kind::LegacyBinary:
        text = file
            + " is a legacy binary Word document (.doc); only Word 2007 and later documents"
              " (.docx, .docm, .dotx, .dotm) can be edited"
            + why + ".";
        break;
    case Kind::NotWord:
        text = file + " is not a Word document" + why + ".";
        break;
    case Kind::Damaged:
        text = file + " is a damaged Word document" + why + ".";
        break;
    case Kind::Hostile:
        text = file + " was refused because it is malformed in a way that could harm the computer" + why + ".";
        break;
    case Kind::PasswordProtected:
        // Document::unprotect passes an empty detail, so this sentence ends right after the word
        // password.
        text = "The protection of " + file + " cannot be lifted because it is protected with a password" + why + ".";
        break;
    case Kind::WriteFailed:
        text = "Cannot save " + file + why + ".";
        break;
    case Kind::Unsupported:
        text = file + " cannot be edited by Clerestine's own engine" + why + ".";
        break;
    }
    // The path is passed without quotes, so path() returns it bare while the sentence quotes it.
    return EngineError(kind, path, text);
}

} // namespace engine
