#pragma once
#include "home/HomeModel.h"
#include "home/TryItCardModel.h"
#include "home/WordsCardModel.h"
#include "support/PreferenceStore.h"
#include "triggers/ShortcutRegistry.h"
#include "triggers/Trigger.h"
#include "words/IsoCalendar.h"

#include <QObject>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace mendra {

class SystemClipboard;

// The Home page's own side: the cards' models over one Home model, the week label and footer, the figures as
// drawn during the intro, the copy button and its state, and the model's shortcut kept in step with the
// preferences (a shortcut recorded in Settings shows without reopening Home). Built anew each time Home is
// shown. GUI thread only.
class HomePage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* model READ modelObject CONSTANT)
    Q_PROPERTY(QObject* words READ wordsObject CONSTANT)
    Q_PROPERTY(QObject* tryIt READ tryItObject CONSTANT)
    Q_PROPERTY(QString weekLabel READ weekLabel CONSTANT)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    // A number pins the intro at that progress; undefined lets it play.
    Q_PROPERTY(QVariant intro READ intro CONSTANT)
    Q_PROPERTY(double introSeconds READ introSeconds CONSTANT)
    // The desktop asks for reduced motion: the intro shows its end at once.
    Q_PROPERTY(bool reduceMotion READ reduceMotion CONSTANT)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(QString copyLabel READ copyLabel NOTIFY copiedChanged)
public:
    struct Inputs {
        PreferenceStore* defaults = nullptr;
        ShortcutRegistry* shortcuts = nullptr;
        SystemClipboard* clipboard = nullptr;
        KeyboardLayout layout;
        KeyboardKind keyboard = KeyboardKind::other;
        IsoCalendar calendar = IsoCalendar::current();
        std::optional<double> intro;
        bool reduceMotion = false;
    };

    // Everything in `inputs` must outlive the page; the model too.
    HomePage(HomeModel& model, Inputs inputs, QObject* parent = nullptr);

    HomeModel& model() { return model_; }
    WordsCardModel& words() { return words_; }
    TryItCardModel& tryIt() { return tryIt_; }
    QObject* modelObject() { return &model_; }
    QObject* wordsObject() { return &words_; }
    QObject* tryItObject() { return &tryIt_; }

    QString weekLabel() const;
    static QString footer();
    QVariant intro() const { return inputs_.intro ? QVariant(*inputs_.intro) : QVariant(); }
    static double introSeconds();
    bool reduceMotion() const { return inputs_.reduceMotion; }
    bool copied() const { return copied_; }
    QString copyLabel() const;

    // "fixes" or "wordsCorrected" at count-up progress p: {value, label, spoken, accessibleLabel}.
    Q_INVOKABLE QVariantMap figure(const QString& kind, double progress) const;
    // The figures' progress at intro progress t.
    Q_INVOKABLE static double figuresProgress(double t);
    // "Copy week as image": the button reads "Copied" after a copy that took, and again "Copy week as image"
    // after one that did not.
    Q_INVOKABLE bool copyWeek();

signals:
    void copiedChanged();

private:
    void refreshShortcut();

    HomeModel& model_;
    Inputs inputs_;
    WordsCardModel words_;
    TryItCardModel tryIt_;
    bool copied_ = false;
};

} // namespace mendra
