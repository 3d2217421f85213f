#pragma once

#include "EngineWordApplication.h"
#include "OfficeWordApplication.h"
#include "RoutingWordApplication.h"
#include "RtfWordApplication.h"

// "Word.Application" routed as in production (our engines for WordprocessingML and RTF, our
// LibreOffice for the rest and for what our engines decline), registered for the life of the object.
class BothEnginesRegistration {
public:
    BothEnginesRegistration()
    {
        ComponentRegistry::instance().registerClass(kWordClass, [] {
            return std::make_shared<RoutingWordApplication>(
                std::make_shared<EngineWordApplication>(), [] { return std::make_shared<OfficeWordApplication>(); },
                nullptr, RoutingWordApplication::NoteSink(), std::make_shared<RtfWordApplication>());
        });
    }
    ~BothEnginesRegistration() { ComponentRegistry::instance().unregisterClass(kWordClass); }
    BothEnginesRegistration(const BothEnginesRegistration&) = delete;
    BothEnginesRegistration& operator=(const BothEnginesRegistration&) = delete;
};
