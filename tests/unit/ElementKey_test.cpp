/*
 * Checks that an ElementKey stands for one text box: keys are equal when they hold the same type
 * and the same value, and equal keys hash alike. Keys come from two places, ElementKey::of for a
 * given value and FakeTextTarget::elementKey(), which gives the object's own identity until its
 * key member is set. Both kinds then go through comparison, qHash, typed access with as<> and the
 * Qt and standard hash sets.
 */
#include "fix/ElementKey.h"

#include "fakes/FakeTextTarget.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cstddef>
#include <new>
#include <unordered_set>

using namespace mendra;

namespace {
// A key made of two parts, the way an accessible is named by its bus and object path.
struct BusPath {
    QString bus;
    QString path;
    bool operator==(const BusPath&) const = default;
    // Hashes the same two members that the defaulted operator== compares, so equal pairs get equal
    // hashes under one seed.
    friend size_t qHash(const BusPath& k, size_t seed) { return qHashMulti(seed, k.bus, k.path); }
};
} // namespace

TEST(ElementKey, DefaultKeyIsTheTargetObjectsOwnIdentity)
{
    fakes::FakeTextTarget a;
    fakes::FakeTextTarget b;
    EXPECT_EQ(a.elementKey(), a.elementKey());
    EXPECT_EQ(qHash(a.elementKey()), qHash(a.elementKey()));
    EXPECT_NE(a.elementKey(), b.elementKey());
}

TEST(ElementKey, ObjectAtAReusedAddressIsAnotherBox)
{
    // A later box built where an earlier one was freed must not pass for it in the focus check.
    alignas(fakes::FakeTextTarget) std::byte storage[sizeof(fakes::FakeTextTarget)];
    auto* first = new (storage) fakes::FakeTextTarget;
    // A copy, because it is compared after its object is destroyed. Both objects sit at the same
    // address, so a key made from the address alone would make them equal.
    const ElementKey old = first->elementKey();
    first->~FakeTextTarget();
    auto* second = new (storage) fakes::FakeTextTarget;
    EXPECT_NE(second->elementKey(), old);
    second->~FakeTextTarget();
}

TEST(ElementKey, TargetsOverOneBoxShareAKeyOfTheirOwn)
{
    fakes::FakeTextTarget a;
    fakes::FakeTextTarget b;
    a.key = b.key = ElementKey::of(BusPath{":1.42", "/org/a11y/atspi/accessible/17"});
    EXPECT_EQ(a.elementKey(), b.elementKey());
    EXPECT_EQ(qHash(a.elementKey(), 7), qHash(b.elementKey(), 7));
}

static_assert(!ElementKeyValue<const char*>, "a C string key would compare by address");
static_assert(ElementKeyValue<QString> && ElementKeyValue<qint64>);

TEST(ElementKey, EqualOnlyForTheSameTypeAndValue)
{
    const ElementKey app = ElementKey::of(QStringLiteral("app:42"));
    EXPECT_EQ(app, ElementKey::of(QStringLiteral("app:42")));
    EXPECT_NE(app, ElementKey::of(QStringLiteral("app:43")));
    // Both hold 42, but the stored types differ, so the keys do too.
    EXPECT_NE(ElementKey::of(qint64(42)), ElementKey::of(qint32(42)));
    EXPECT_NE(app, ElementKey());
    EXPECT_EQ(ElementKey(), ElementKey());
    ASSERT_NE(app.as<QString>(), nullptr);
    EXPECT_EQ(*app.as<QString>(), "app:42");
    // Asking for another type than the one held gives null.
    EXPECT_EQ(app.as<BusPath>(), nullptr);
}

TEST(ElementKey, WorksAsAHashKey)
{
    fakes::FakeTextTarget box;
    QSet<ElementKey> seen{box.elementKey(), ElementKey::of(QStringLiteral("app:42"))};
    EXPECT_TRUE(seen.contains(box.elementKey()));
    EXPECT_TRUE(seen.contains(ElementKey::of(QStringLiteral("app:42"))));
    EXPECT_FALSE(seen.contains(ElementKey::of(QStringLiteral("app:7"))));

    std::unordered_set<ElementKey> std{box.elementKey()};
    EXPECT_EQ(std.count(box.elementKey()), 1u);
}
