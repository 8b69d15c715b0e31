#pragma once
#include "fix/Escalation.h"
#include "support/PreferenceStore.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace mendra {

// The first fix level as the fix-level slider shows and changes it, bound to "MendraFirstPass": stored 3 reads
// as clarity, 2 as grammar, anything else (absent included) as keepStyle; a chosen level is stored as its raw
// value (its position plus one). A stored value outside 1...3 stays as it is until the user chooses. Follows
// every change of the preference. GUI thread only.
class FixLevelChoice final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QStringList titles READ titles CONSTANT)
    Q_PROPERTY(int lastPosition READ lastPosition CONSTANT)
    Q_PROPERTY(int position READ position NOTIFY levelChanged)
    Q_PROPERTY(QString title READ title NOTIFY levelChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY levelChanged)
    Q_PROPERTY(QString before READ before NOTIFY levelChanged)
    Q_PROPERTY(QVariantList afterWords READ afterWords NOTIFY levelChanged)
    Q_PROPERTY(QString exampleName READ exampleName NOTIFY levelChanged)

public:
    explicit FixLevelChoice(PreferenceStore& defaults, QObject* parent = nullptr);

    static QString caption() { return QStringLiteral("First tap"); }
    static QStringList titles();
    static int lastPosition() { return int(FirstPass::allCases().size()) - 1; }
    // The position a slider value stands for: rounded to the nearest stop, halves away from zero, then clamped.
    static int stopOf(double sliderValue);

    FirstPass level() const { return level_; }
    int position() const { return int(level_.position()); }
    QString title() const { return level_.displayName(); }
    QString summary() const { return level_.summary(); }
    QString before() const { return level_.example().before; }
    // The after sentence word by word: [{"word": ..., "changed": ...}, ...].
    QVariantList afterWords() const;
    // How a screen reader reads the example box: "Example: <before> becomes <after>".
    QString exampleName() const;

    // The slider moved to `value`.
    Q_INVOKABLE void slideTo(double value);
    // A title was pressed, or a level chosen otherwise.
    Q_INVOKABLE void choose(int position);
    // A key pressed on the slider (a Qt::Key): the arrows, Page Up and Page Down step to the next or the previous
    // level, Home and End choose the first and the last. False for any other key.
    Q_INVOKABLE bool key(int key);

signals:
    void levelChanged();

private:
    void reread();

    PreferenceStore& defaults_;
    FirstPass level_;
};

} // namespace mendra
