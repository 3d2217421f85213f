#include "ComponentRegistry.h"

#include <gtest/gtest.h>

namespace {
struct Widgetish : Component {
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
    EXPECT_THROW(CreateObject<Other>(QStringLiteral("Test.Widgetish")), Failure);
    // Nothing runs unless a running-instance factory says so.
    EXPECT_THROW(GetObject<Widgetish>(QStringLiteral("Test.Widgetish")), Failure);

    registry.registerClass(QStringLiteral("Test.Widgetish"), {}, [] { return std::make_shared<Widgetish>(); });
    EXPECT_EQ(GetObject<Widgetish>(QStringLiteral("Test.Widgetish"))->id, 7);
    EXPECT_THROW(CreateObject<Widgetish>(QStringLiteral("Test.Widgetish")), Failure);
    registry.unregisterClass(QStringLiteral("Test.Widgetish"));
    EXPECT_FALSE(registry.has(QStringLiteral("Test.Widgetish")));
}
}
