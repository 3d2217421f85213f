// A property LibreOffice lacks or will not give reads as its fallback; a LibreOffice that went
// (a dead bridge) is no missing property and fails the call.
#include "OfficeDocumentUno.h"

#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <cppuhelper/implbase2.hxx>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace css;

// One property, "Width" (7), read through answers the test scripts: each read first calls `fail`.
class ScriptedProperties : public cppu::WeakImplHelper2<beans::XPropertySet, beans::XPropertySetInfo> {
public:
    // `fail` runs before getPropertySetInfo and getPropertyValue answer, so a row can throw the
    // exception under test at either step.
    explicit ScriptedProperties(std::function<void()> fail)
        : m_fail(std::move(fail))
    {
    }

    uno::Reference<beans::XPropertySetInfo> SAL_CALL getPropertySetInfo() override
    {
        m_fail();
        // Returns itself as the info object, so hasPropertyByName below decides which names exist.
        return this;
    }
    uno::Any SAL_CALL getPropertyValue(const rtl::OUString&) override
    {
        m_fail();
        // Whatever property is asked for, the value is 7.
        return uno::Any(sal_Int32(7));
    }
    // Only "Width" exists, and this check never calls `fail`.
    sal_Bool SAL_CALL hasPropertyByName(const rtl::OUString& name) override { return name == "Width"; }
    uno::Sequence<beans::Property> SAL_CALL getProperties() override { return {}; }
    beans::Property SAL_CALL getPropertyByName(const rtl::OUString&) override { return {}; }
    void SAL_CALL setPropertyValue(const rtl::OUString&, const uno::Any&) override { }
    void SAL_CALL addPropertyChangeListener(
        const rtl::OUString&, const uno::Reference<beans::XPropertyChangeListener>&) override
    {
    }
    void SAL_CALL removePropertyChangeListener(
        const rtl::OUString&, const uno::Reference<beans::XPropertyChangeListener>&) override
    {
    }
    void SAL_CALL addVetoableChangeListener(
        const rtl::OUString&, const uno::Reference<beans::XVetoableChangeListener>&) override
    {
    }
    void SAL_CALL removeVetoableChangeListener(
        const rtl::OUString&, const uno::Reference<beans::XVetoableChangeListener>&) override
    {
    }

private:
    std::function<void()> m_fail;
};

TEST(UnoValueOr, MissingPropertiesReadAsFallbackAndADeadBridgeFails)
{
    struct Row {
        const char* name;
        const char* property;
        std::function<void()> fail;
        sal_Int32 expected; // -1: the fallback
    };
    // "given" reads 7; "lacking" asks for Height, which hasPropertyByName denies; "refused" throws
    // UnknownPropertyException and "not there" a plain RuntimeException, and each of the last
    // three must yield the fallback -1.
    const Row rows[] = {
        { "given", "Width", [] {}, 7 },
        { "lacking", "Height", [] {}, -1 },
        { "refused", "Width", [] { throw beans::UnknownPropertyException("Width"); }, -1 },
        { "not there", "Width", [] { throw uno::RuntimeException("no text available"); }, -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The UNO reference holds a count on the new object, which is released when the reference
        // leaves scope at the end of each iteration.
        const uno::Reference<beans::XPropertySet> set(new ScriptedProperties(row.fail));
        EXPECT_EQ(office::valueOr(set, rtl::OUString::createFromAscii(row.property), sal_Int32(-1)), row.expected);
    }
    // DisposedException derives from RuntimeException, yet valueOr must let it through instead of
    // treating it like the "not there" row.
    const uno::Reference<beans::XPropertySet> dead(
        new ScriptedProperties([] { throw lang::DisposedException("Binary URP bridge disposed during call"); }));
    EXPECT_THROW(office::valueOr(dead, "Width", sal_Int32(-1)), lang::DisposedException);
}

} // namespace
