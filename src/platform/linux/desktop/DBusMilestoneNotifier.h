#pragma once
#include "support/Logger.h"
#include "words/MilestoneNotifier.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QHash>
#include <QObject>

#include <functional>

namespace mendra {

// Milestone notices through the desktop's notification service (org.freedesktop.Notifications). The service
// has no permission to grant: it answering counts as granted. A notice posted again under the same identifier
// replaces the one shown. GUI thread only.
class DBusMilestoneNotifier final : public QObject, public MilestoneNotifier {
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interface = QStringLiteral("org.freedesktop.Notifications");

    // `installLog` is the logger of the install area.
    explicit DBusMilestoneNotifier(const Logger& installLog,
                                   QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void requestPermission() override;
    void post(const QString& text) override;

signals:
    // For observers and tests: the service's answers.
    void permissionAnswered(bool granted);
    void postAnswered(const QString& identifier, bool delivered);

private:
    void whenAnswered(const QDBusPendingCall& call, std::function<void(const QDBusPendingCall&)> handle);

    Logger log_;
    QDBusConnection bus_;
    QHash<QString, uint> shown_; // identifier -> the service's id of the notice
};

} // namespace mendra
