#pragma once

#include "EngineWordApplication.h"
#include "OfficeWordApplication.h"
#include "RoutingWordApplication.h"
#include "RtfWordApplication.h"
#include "ScopedComponent.h"
#include "Word97WordApplication.h"

// "Word.Application" routed as in production (our engines for WordprocessingML and RTF, our
// LibreOffice for the rest and for what our engines decline), registered for the life of the object.
// Word 97 documents go to LibreOffice unless `word97`: then to our Word 97 engine first, with `note`
// hearing why it hands one over.
class BothEnginesRegistration {
public:
    explicit BothEnginesRegistration(bool word97 = false, RoutingWordApplication::NoteSink note = {})
        : m_registration(kWordClass, [word97, note = std::move(note)] {
            return std::make_shared<RoutingWordApplication>(
                std::make_shared<EngineWordApplication>(), [] { return std::make_shared<OfficeWordApplication>(); },
                word97 ? std::make_shared<Word97WordApplication>() : nullptr, note,
                std::make_shared<RtfWordApplication>());
        })
    {
    }

private:
    ScopedComponent m_registration;
};
