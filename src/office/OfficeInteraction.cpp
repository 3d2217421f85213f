/*
 * Answers each interaction request by selecting an abort continuation if one is offered, otherwise
 * a disapprove one, and notes any password request first.
 */
#include "OfficeInteraction.h"

#include <com/sun/star/task/PasswordRequest.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionDisapprove.hpp>

using namespace css;

namespace office {

void OfficeInteraction::handle(const uno::Reference<task::XInteractionRequest>& request)
{
    if (!request.is())
        return;
    task::PasswordRequest password;
    // The flag is only ever set, never cleared, so one password request stays noted for later
    // calls.
    if (request->getRequest() >>= password)
        m_passwordAsked = true;
    const auto continuations = request->getContinuations();
    for (const auto& continuation : continuations)
        if (uno::Reference<task::XInteractionAbort> abort { continuation, uno::UNO_QUERY }; abort.is()) {
            abort->select();
            return;
        }
    // Disapprove is tried only when no abort is offered; with neither, nothing is selected.
    for (const auto& continuation : continuations)
        if (uno::Reference<task::XInteractionDisapprove> no { continuation, uno::UNO_QUERY }; no.is()) {
            no->select();
            return;
        }
}

} // namespace office
