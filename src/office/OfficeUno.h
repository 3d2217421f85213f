#pragma once

// UNO headers and the references a connection holds; private to the office engine.
#include "OfficeConnection.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

namespace office {

struct OfficeConnection::Uno {
    css::uno::Reference<css::uno::XComponentContext> context;
    css::uno::Reference<css::frame::XDesktop2> desktop;
};

} // namespace office
