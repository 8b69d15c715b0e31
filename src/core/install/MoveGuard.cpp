/*
 * Decides, without touching the disk, whether to offer a move, where to, what happens to a copy
 * already there, and which medium to eject. Callers supply the facts as arguments: versions,
 * signature result, mounts. Unknown facts lead to the cautious answer: an unreadable version
 * refuses the replacement, and an unknown media list ejects nothing.
 */
#include "install/MoveGuard.h"

#include <QDir>

#include <algorithm>

namespace mendra::MoveGuard {

bool shouldOffer(InstallLocation location, bool isE2E)
{
    return !location.isInstalled() && !isE2E;
}

QStringList destinations(const InstallPlaces& places, const QString& appName)
{
    const QString home = places.home.isEmpty() ? QString() : QDir::cleanPath(places.home);
    return {InstallLocation::standardised(places.systemApplications, home) + u'/' + appName,
            InstallLocation::standardised(places.userApplications, home) + u'/' + appName};
}

ExistingCopy existing(const std::optional<QString>& installedVersion, const QString& runningVersion,
                      bool signatureVerifies)
{
    if (!installedVersion)
        return ExistingCopy::none;
    // Tested before the versions, so a copy that is not this program's code is refused even when
    // its version is older.
    if (!signatureVerifies)
        return ExistingCopy::refuse;
    const auto order = compareVersions(*installedVersion, runningVersion);
    if (!order)
        return ExistingCopy::refuse;
    // Only a strictly older copy is replaced. Installed 1.2.0 against running 1.2 compares as
    // same, so the existing copy is kept.
    return *order == VersionOrder::ascending ? ExistingCopy::replace : ExistingCopy::keepExisting;
}

namespace {

// The parts of a version as digit strings without leading zeros; nothing when a part is not a number.
std::optional<QStringList> numericParts(const QString& version)
{
    QStringList parts = version.split(u'.', Qt::KeepEmptyParts);
    for (QString& part : parts) {
        if (part.isEmpty())
            return std::nullopt;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        qsizetype zeros = 0;
        // Stops one digit short of the end, so "000" becomes "0" and not an empty text, while
        // "007" becomes "7".
        while (zeros + 1 < part.size() && part[zeros] == u'0')
            ++zeros;
        part = part.mid(zeros);
    }
    return parts;
}

// Two digit strings without leading zeros, compared as numbers of any size.
int compareNumbers(const QString& a, const QString& b)
{
    // Without leading zeros the longer number is the larger: "10" beats "9", which a plain text
    // comparison would reverse. Working on text also avoids integer overflow.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

std::optional<VersionOrder> compareVersions(const QString& left, const QString& right)
{
    const auto l = numericParts(left);
    const auto r = numericParts(right);
    if (!l || !r)
        return std::nullopt;
    const qsizetype n = std::max(l->size(), r->size());
    // The first differing part decides. For 1.10 and 1.9 the first parts tie, then 10 against 9
    // gives descending; later parts no longer count.
    for (qsizetype i = 0; i < n; ++i) {
        const QString a = i < l->size() ? l->at(i) : QStringLiteral("0");
        const QString b = i < r->size() ? r->at(i) : QStringLiteral("0");
        const int c = compareNumbers(a, b);
        if (c != 0)
            return c < 0 ? VersionOrder::ascending : VersionOrder::descending;
    }
    return VersionOrder::same;
}

std::optional<QString> volumeRoot(const QString& path, const QStringList& mounts)
{
    const QString p = QDir::cleanPath(path);
    std::optional<QString> deepest;
    for (const QString& mount : mounts) {
        const QString m = QDir::cleanPath(mount);
        // The root is skipped because it would hold any absolute path and make the whole system
        // the volume to eject.
        if (m == u'/' || !(p == m || InstallLocation::isBelow(p, m)))
            continue;
        // Mounts that pass the test are all ancestors of one path, so the longest is the deepest:
        // /media/a/b wins over /media/a for /media/a/b/app.
        if (!deepest || m.size() > deepest->size())
            deepest = m;
    }
    return deepest;
}

std::optional<QString> volumeToEject(const QString& bundlePath, const QStringList& mediaMounts)
{
    return volumeRoot(bundlePath, mediaMounts);
}

EjectPlan ejectPlan(const QString& bundlePath, const std::optional<QStringList>& mediaMounts)
{
    if (!mediaMounts)
        return EjectPlan::none();
    if (const auto volume = volumeToEject(bundlePath, *mediaMounts))
        return EjectPlan::eject(*volume);
    return EjectPlan::none();
}

bool tellUserToEject(InstallLocation location, const EjectPlan& plan)
{
    // Covers a copy that counts as being on media while its mount is in no known list.
    return location == InstallLocation::diskImage && plan.isNone();
}

} // namespace mendra::MoveGuard
