#pragma once

#include "EngineWordApplication.h"
#include "OfficeWordApplication.h"
#include "RoutingWordApplication.h"

// "Word.Application" routed as in production (our engine for WordprocessingML, our LibreOffice
// for the rest), registered for the life of the object.
class BothEnginesRegistration {
public:
    BothEnginesRegistration()
    {
        ComponentRegistry::instance().registerClass(kWordClass, [] {
            return std::make_shared<RoutingWordApplication>(
                std::make_shared<EngineWordApplication>(), [] { return std::make_shared<OfficeWordApplication>(); });
        });
    }
    ~BothEnginesRegistration() { ComponentRegistry::instance().unregisterClass(kWordClass); }
    BothEnginesRegistration(const BothEnginesRegistration&) = delete;
    BothEnginesRegistration& operator=(const BothEnginesRegistration&) = delete;
};
