#pragma once
#include "support/PreferenceStore.h"

#include <QObject>
#include <QString>

#include <functional>

namespace mendra {

// A switch bound to one Boolean preference. It shows what the program's own reader of that preference reads, so
// the window and the program agree on an absent or mistyped value; turning it writes a Boolean; and it follows
// every change of the preference, wherever it was made. GUI thread only.
class PreferenceSwitch final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY onChanged)
    Q_PROPERTY(QString label READ label CONSTANT)

public:
    using Reader = std::function<bool(const PreferenceStore&)>;

    PreferenceSwitch(PreferenceStore& defaults, QString key, Reader reader, QString label,
                     QObject* parent = nullptr);

    bool on() const { return on_; }
    void setOn(bool on);
    const QString& label() const { return label_; }
    const QString& key() const { return key_; }

    // Called on every change from off to on while the switch lives (not for the value it started with).
    std::function<void()> switchedOn;

signals:
    void onChanged();

private:
    void reread();

    PreferenceStore& defaults_;
    QString key_;
    Reader reader_;
    QString label_;
    bool on_;
};

} // namespace mendra
