#pragma once
#include "words/WordChanges.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace mendra {

// What the "Keep mine" card draws: the changes on offer (a row for each of the first three), the state of each
// row that was acted on, a note, and the offer's generation, which replays the rows' run. The three actions are
// the controller's.
class KeepHUDModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Keep mine controller")
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY contentChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY contentChanged)
    // One map per row: original, fixed, kept (bool), result (the text shown in place of the button), hint.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString moreLine READ moreLine NOTIFY contentChanged)
    Q_PROPERTY(qint64 generation READ generation NOTIFY contentChanged)
    Q_PROPERTY(double runSeconds READ runSeconds NOTIFY contentChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
public:
    // A row acted on: kept, with the text shown in place of its button.
    struct Row {
        QString kept;
        bool operator==(const Row&) const = default;
    };

    using QObject::QObject;

    // A new offer: the note and changes replace the old ones, every row is back on offer, and the run replays.
    void setOffer(const std::optional<QString>& note, const QList<WordEdit>& changes);
    // The note alone: no rows are drawn; the row states and the generation stay.
    void setNote(const QString& note);

    const QList<WordEdit>& changes() const { return changes_; }
    const std::optional<QString>& note() const { return message_; }
    // The state of a change that was acted on; nothing while it is on offer.
    std::optional<Row> row(const WordEdit& change) const;

    QString title() const;
    QString message() const { return message_.value_or(QString()); }
    bool hasMessage() const { return message_.has_value(); }
    int rowCount() const;
    QVariantList rows() const;
    QString moreLine() const;
    qint64 generation() const { return generation_; }
    double runSeconds() const;
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);

    // Row `index` at the run's progress x: {strike, arrowOpacity, arrowOffsetX, resolve}.
    Q_INVOKABLE QVariantMap rowFrame(int index, double x) const;
    // How wide the user's and the fixed word are drawn, given their natural widths and the room for both.
    Q_INVOKABLE QVariantList wordWidths(double struck, double fixed, double room) const;

    // The view's actions: the row's button, the close button, the pointer entering or leaving the card.
    Q_INVOKABLE void keep(int index);
    Q_INVOKABLE void close();
    Q_INVOKABLE void hover(bool inside);

    // Until the first offer keeping answers the empty text; the others do nothing until set.
    std::function<QString(const WordEdit&)> onKeep = [](const WordEdit&) { return QString(); };
    std::function<void()> onClose = [] {};
    std::function<void(bool)> onHover = [](bool) {};

signals:
    void contentChanged();
    void rowsChanged();
    void reduceMotionChanged();

private:
    QList<WordEdit> changes_;
    QHash<WordEdit, Row> rows_;
    std::optional<QString> message_;
    qint64 generation_ = 0;
    bool reduceMotion_ = false;
};

} // namespace mendra
