#include "RealPaths.h"

#include "PathHelpers.h"
#include "RunScope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

// Within a run a folder's real path is remembered, a name in it never: whatever the name has
// become since it was last asked for (a link swapped in, removed, a link that leads nowhere),
// the answer is CanonicalPath's.
TEST(RealPaths, ANameIsLookedAtAgainEachTimeWithinARun)
{
    QTemporaryDir root;
    const QString in = root.filePath(QStringLiteral("in"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(in));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(in + QStringLiteral("/sub")));
    const QString target = elsewhere + QStringLiteral("/b.docx");
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    ASSERT_EQ(::symlink(elsewhere.toUtf8().constData(), root.filePath(QStringLiteral("way")).toUtf8().constData()), 0);
    const QString document = in + QStringLiteral("/a.docx");
    const QByteArray name = document.toUtf8();

    const RunScope run;
    struct Step {
        const char* what;
        std::function<void()> make;
    };
    const auto linkTo = [&](const QString& to) {
        ASSERT_EQ(::unlink(name.constData()), 0);
        ASSERT_EQ(::symlink(to.toUtf8().constData(), name.constData()), 0);
    };
    const Step steps[] = {
        { "a file", [&] { ASSERT_TRUE(QFile(document).open(QIODevice::WriteOnly)); } },
        { "a link swapped in", [&] { linkTo(target); } },
        { "a link through a linked folder", [&] { linkTo(root.filePath(QStringLiteral("way/b.docx"))); } },
        { "a link that leads nowhere", [&] { linkTo(QStringLiteral("missing.docx")); } },
        { "a link to a folder", [&] { linkTo(in + QStringLiteral("/sub")); } },
        { "nothing", [&] { ASSERT_EQ(::unlink(name.constData()), 0); } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.make();
        EXPECT_EQ(RealPaths::of(document), CanonicalPath(document));
        EXPECT_EQ(RealPaths::of(in + QStringLiteral("//a.docx")), CanonicalPath(document));
    }
    EXPECT_EQ(RealPaths::of(target), CanonicalPath(target));
    EXPECT_EQ(RealPaths::of(root.filePath(QStringLiteral("way/b.docx"))), CanonicalPath(target));
    EXPECT_TRUE(RealPaths::of(document).isEmpty());
}

} // namespace
