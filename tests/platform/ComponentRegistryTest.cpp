/*
 * Checks the component registry's creation rules and the scoped registration helper. The first
 * test registers a name first with only a creation factory and then with only a running-instance
 * factory, showing that CreateObject and GetObject each need their own factory and that the
 * requested type must match what the factory makes. The second nests ScopedComponent objects on
 * one name and checks what each leaves behind, also after a fatal assertion.
 */
#include "ComponentRegistry.h"
#include "ScopedComponent.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {
struct Widgetish : Component {
    // The id lets a test tell which factory made an object.
    int id = 7;
};
struct Other : Component { };

TEST(ComponentRegistry, CreatesByNameAndFailsForUnknownOrWrongKind)
{
    auto& registry = ComponentRegistry::instance();
    registry.registerClass(QStringLiteral("Test.Widgetish"), [] { return std::make_shared<Widgetish>(); });

    EXPECT_EQ(CreateObject<Widgetish>(QStringLiteral("Test.Widgetish"))->id, 7);
    try {
        CreateObject<Widgetish>(QStringLiteral("Test.Missing"));
        FAIL() << "an unknown class was created";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), Failure::CannotCreateObject);
        EXPECT_TRUE(f.description().contains(QStringLiteral("Test.Missing")));
    }
    // The name exists but makes a Widgetish, so asking for Other fails.
    EXPECT_THROW(CreateObject<Other>(QStringLiteral("Test.Widgetish")), Failure);
    // Nothing runs unless a running-instance factory says so.
    EXPECT_THROW(GetObject<Widgetish>(QStringLiteral("Test.Widgetish")), Failure);

    // Registering the same name again replaces the entry: an empty creation factory plus a
    // running-instance factory, so GetObject now succeeds while CreateObject fails.
    registry.registerClass(QStringLiteral("Test.Widgetish"), {}, [] { return std::make_shared<Widgetish>(); });
    EXPECT_EQ(GetObject<Widgetish>(QStringLiteral("Test.Widgetish"))->id, 7);
    EXPECT_THROW(CreateObject<Widgetish>(QStringLiteral("Test.Widgetish")), Failure);
    registry.unregisterClass(QStringLiteral("Test.Widgetish"));
    EXPECT_FALSE(registry.has(QStringLiteral("Test.Widgetish")));
}

const QString kScoped = QStringLiteral("Test.Scoped");

// Returns the object as the base type so that factories differ only by id.
std::shared_ptr<Component> widgetish(int id)
{
    auto made = std::make_shared<Widgetish>();
    made->id = id;
    return made;
}

// A test that fails while its fake is registered.
void registerAndStopShort()
{
    // FAIL() returns from this function, so the destructor of `fake` is what has to remove the
    // registration.
    const ScopedComponent fake(kScoped, [] { return widgetish(1); });
    FAIL() << "stopped short";
}

// Scoped registrations nest: each puts back what was there before it, both factories or nothing
// at all, also when the test stops short at a failed assertion.
TEST(ComponentRegistry, AScopedRegistrationPutsBackWhatWasThere)
{
    auto& registry = ComponentRegistry::instance();
    {
        const ScopedComponent outer(
            kScoped, [] { return widgetish(1); }, [] { return widgetish(10); });
        {
            // inner supplies only a creation factory, so while it lives GetObject fails although
            // outer had a running-instance one.
            const ScopedComponent inner(kScoped, [] { return widgetish(2); });
            EXPECT_EQ(CreateObject<Widgetish>(kScoped)->id, 2);
            EXPECT_THROW(GetObject<Widgetish>(kScoped), Failure);
            {
                // absent() removes the name for its own scope; once it ends, inner's factory is
                // back.
                const auto missing = ScopedComponent::absent(kScoped);
                EXPECT_FALSE(registry.has(kScoped));
            }
            EXPECT_EQ(CreateObject<Widgetish>(kScoped)->id, 2);
        }
        EXPECT_EQ(CreateObject<Widgetish>(kScoped)->id, 1);
        EXPECT_EQ(GetObject<Widgetish>(kScoped)->id, 10);
    }
    EXPECT_FALSE(registry.has(kScoped));

    // The fatal failure is caught here, so this test itself passes; the next check shows the name
    // unregistered after the early return.
    EXPECT_FATAL_FAILURE(registerAndStopShort(), "stopped short");
    EXPECT_FALSE(registry.has(kScoped));
}
}
