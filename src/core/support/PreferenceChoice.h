#pragma once
#include "support/PreferenceStore.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace mendra {

// A picker bound to one string preference. The item whose value is stored shows as chosen; while the preference
// is absent, or holds no string, the default item does; a string that names no item leaves no item chosen and
// stays stored until the user picks one. Picking writes the item's value. It follows every change of the
// preference, wherever it was made. GUI thread only.
class PreferenceChoice final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QStringList labels READ labels NOTIFY labelsChanged)
    Q_PROPERTY(int dividerAfter READ dividerAfter CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY currentIndexChanged)

public:
    struct Item {
        QString value;
        QString label;
    };

    // `dividerAfter`: the index of the item a divider follows, or -1.
    PreferenceChoice(PreferenceStore& defaults, QString key, QList<Item> items, QString defaultValue, QString label,
                     int dividerAfter = -1, QObject* parent = nullptr);

    const QString& label() const { return label_; }
    QStringList labels() const;
    int dividerAfter() const { return dividerAfter_; }
    // -1: no item is chosen.
    int currentIndex() const { return current_; }
    // Empty while no item is chosen.
    QString currentLabel() const;
    const QList<Item>& items() const { return items_; }

    // Stores the item's value; an index outside the items does nothing.
    Q_INVOKABLE void choose(int index);
    // New words for the same items, one per item in order (a key named anew); any other count changes nothing.
    void setLabels(const QStringList& labels);

signals:
    void currentIndexChanged();
    void labelsChanged();

private:
    int read() const;
    void reread();

    PreferenceStore& defaults_;
    QString key_;
    QList<Item> items_;
    QString defaultValue_;
    QString label_;
    int dividerAfter_;
    int current_;
};

} // namespace mendra
