#pragma once

#include <com/sun/star/task/XInteractionHandler.hpp>
#include <cppuhelper/implbase1.hxx>

namespace office {

// Answers every question LibreOffice asks while loading with "no", so nothing waits for a
// person; remembers whether a password was asked for, which is what the user needs to know.
class OfficeInteraction : public cppu::WeakImplHelper1<css::task::XInteractionHandler> {
public:
    void SAL_CALL handle(const css::uno::Reference<css::task::XInteractionRequest>& request) override;
    bool passwordAsked() const { return m_passwordAsked; }

private:
    bool m_passwordAsked = false;
};

} // namespace office
