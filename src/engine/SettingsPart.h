#pragma once

#include "PartEncoding.h"
#include "Protection.h"

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace engine {

class Package;

// The document settings we read (even/odd headers, enforced protection) and the one edit we
// make there: lifting a protection that has no password.
class SettingsPart {
public:
    SettingsPart(Package& package, std::string part); // throws EngineError
    ~SettingsPart();

    bool evenAndOddHeaders() const;
    Protection protection() const;
    bool hasPassword() const;
    // Turns enforcement off, spliced into the part's original bytes.
    void liftProtection();

private:
    pugi::xml_node protectionNode() const;

    Package& m_package;
    std::string m_part;
    std::string m_text;
    std::unique_ptr<pugi::xml_document> m_doc;
    PartEncoding m_encoding;
};

} // namespace engine
