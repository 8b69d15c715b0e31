// Home with its figures seeded into a temporary preference file, at a fixed moment (Thursday 17 December 2026,
// UTC), with the intro at its end.
#include "ScreenCatalog.h"
#include "home/HomeWindow.h"
#include "home/WeekImage.h"

#include "capture/SystemClipboard.h"
#include "fix/Settings.h"
#include "capture/PasteboardWriter.h"
#include "support/JsonFilePreferenceStore.h"
#include "support/MemoryPreferenceStore.h"
#include "support/TypedJson.h"
#include "words/CorrectionTally.h"
#include "words/DictionaryStore.h"
#include "words/FixStats.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimeZone>

namespace mendra::screens {

namespace {

// Stands in for the clock wherever the figures are written or read, so the same days and the same
// week are found on whatever date the program runs.
const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-17T10:00:00Z"), Qt::ISODate);
// The window on a 1280x720 screen under openbox, whose frame adds 21 pixels: the work area less the frame and a
// margin above and below it.
constexpr int shortScreenWindowHeight = 720 - 21 - 2 * CorvaneWindow::screenMargin;
// Fixed to UTC so that the limits of days and weeks do not move with the time zone of the machine.
const IsoCalendar calendar{QTimeZone::utc()};

// The figures and settings behind one picture of the window. stored turns the figures into
// preferences, while copied, intro, windowHeight and scrolledToEnd are applied by render.
struct Sample {
    QString name;
    WeekStats week;
    // Fixes per day, today last.
    QList<qint64> days;
    KeptCounts kept;
    // Left invalid, no tally is stored at all. It is a plain variant so that a sample can also
    // hold something that is not a tally.
    QVariant corrections; // the stored tally, as it is stored
    QStringList words;
    QStringList learned;
    QString tap = QStringLiteral("option");
    bool copied = false;
    std::optional<double> intro = 1.0;
    std::optional<int> windowHeight; // the height a short screen leaves the window; the whole page when none
    // Has an effect only together with windowHeight.
    bool scrolledToEnd = false;
};

// Builds the stored form of the tally, one entry per pair: "teh", the separator and "the" make the
// key, and 48 the value. A pair given twice keeps the later count.
QVariantMap tally(std::initializer_list<std::tuple<const char*, const char*, int>> pairs)
{
    QVariantMap map;
    for (const auto& [original, fixed, count] : pairs)
        map.insert(QString::fromUtf8(original) + CorrectionTally::separator + QString::fromUtf8(fixed),
                   qlonglong(count));
    return map;
}

// Lays out a sample the way the preference file holds it. The keys come from the classes that own
// them, so the window finds the values by the same names.
QVariantMap stored(const Sample& s)
{
    // An empty store, needed only to build a FixStats that can name the bucket of the current
    // week.
    MemoryPreferenceStore none;
    const FixStats buckets(none, calendar, [] { return now; });
    QVariantMap values;
    const QString week = buckets.weekBucket(now);
    // Zeros are not written, so a day without fixes has no entry in the file.
    const auto put = [&](const QString& bucket, const QString& field, qint64 value) {
        if (value)
            values.insert(FixStats::key(bucket, field), qlonglong(value));
    };
    put(week, QStringLiteral("fixes"), s.week.fixes);
    put(week, QStringLiteral("words"), s.week.words);
    put(week, QStringLiteral("corrections"), s.week.corrections);
    put(week, QStringLiteral("kept-kept"), s.kept.kept);
    put(week, QStringLiteral("kept-undone"), s.kept.undone);
    put(week, QStringLiteral("kept-reEdited"), s.kept.reEdited);
    // The last entry falls on today: with 28 days, index 27 gives an offset of 27 - 28 + 1 = 0,
    // and index 0 gives -27, which is 20 November. A single entry gets offset 0.
    for (qsizetype i = 0; i < s.days.size(); ++i)
        put(FixStats::dayBucket(now.date().addDays(i - s.days.size() + 1)), QStringLiteral("fixes"), s.days[i]);
    if (s.corrections.isValid())
        values.insert(CorrectionTally::key, s.corrections);
    if (!s.words.isEmpty())
        values.insert(QString(MendraSettings::keepWordsKey), QVariant(s.words).toList());
    if (!s.learned.isEmpty())
        values.insert(DictionaryStore::recentLearnedKey, QVariant(s.learned).toList());
    values.insert(QString(MendraSettings::tapTriggerKey), s.tap);
    return values;
}

// Draws one sample through a real preference file: write it, open it as the store, build the model
// and window on it, apply the sample's actions, then grab the picture. A file that cannot be
// written comes back as the snapshot's error, with no image.
ViewSnapshot::Snapshot render(QQmlEngine& engine, const Sample& sample)
{
    ViewSnapshot::Snapshot snapshot;
    // Removes the folder with the file when it goes out of scope. It is declared before the store
    // and the window, so it outlives both.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(TypedJson::write(stored(sample), 2)) < 0) {
        snapshot.errors = QStringLiteral("cannot write ") + path;
        return snapshot;
    }
    // Writes to a QFile are buffered, so the file must be closed before the store below reads the
    // same path.
    file.close();
    StderrLogSink sink;
    JsonFilePreferenceStore defaults(path, Logger(sink, LogCategory::app));
    const FixStats stats(defaults, calendar, [] { return now; });
    auto model = std::make_unique<HomeModel>(stats, CorrectionTally(defaults), DictionaryStore(defaults));
    model->setShortcut(HotkeyCombo::primary());

    // A clipboard that takes every copy without touching anyone's.
    struct Taking final : PasteboardWriter {
        // Reads find nothing, and the writes and the restore report success without doing
        // anything, so copyWeek can run with no effect on the desktop's clipboard.
        std::optional<QString> currentString() override { return std::nullopt; }
        void clear() override {}
        bool write(const QString&) override { return true; }
        void restoreString(const QString&) override {}
        bool writeImage(const QByteArray&) override { return true; }
        PasteboardSnapshot snapshot() override { return {}; }
        bool restore(const PasteboardSnapshot&) override { return true; }
    } writer;
    SystemClipboard clipboard(writer);

    // Carries pointers to the store and the clipboard above. Both are declared before the window
    // and so are destroyed after it.
    HomePage::Inputs inputs;
    inputs.defaults = &defaults;
    inputs.clipboard = &clipboard;
    inputs.calendar = calendar;
    inputs.intro = sample.intro;
    HomeWindow window(engine, std::move(model), inputs, false);
    // Load errors do not end the function; they travel in the snapshot next to whatever could be
    // drawn.
    snapshot.errors = window.loadErrors();
    // Comes before the grab, so the picture shows the page as it is after the copy.
    if (sample.copied)
        window.page().copyWeek();
    // The root item can be null, for instance when the QML did not load.
    if (QQuickItem* root = window.rootObject(); root && sample.windowHeight) {
        root->setProperty("maximumHeight", *sample.windowHeight);
        // The end of the page is its content height less the window height: a page of 1000 in a
        // window of 600 scrolls to 400. The maximum height is set first, so the page is already
        // limited when it is moved.
        if (auto* page = root->findChild<QQuickItem*>(QStringLiteral("homeScroller")); page && sample.scrolledToEnd)
            page->setProperty("contentY", page->property("contentHeight").toReal() - *sample.windowHeight);
    }
    snapshot.image = ViewSnapshot::grab(window);
    snapshot.label = ViewSnapshot::readableText(window.rootObject());
    return snapshot;
}

// The later samples are copies of one or many with a few fields changed, so a change to either of
// those two shows in the pictures derived from it.
QList<Sample> samples()
{
    const QStringList someWords{"Corvane", "Mendra", "Amsterdam", "Kubernetes", "Zoë", "PostgreSQL", "Dijkstra",
                                "Noor", "ACME", "Halvorsen", "Ljubljana", "iPhone", "Grünewald", "Tuesday"};
    Sample none;
    none.name = QStringLiteral("no-fixes");

    Sample one;
    one.name = QStringLiteral("one-fix");
    one.week = {1, 9, 1};
    one.days = {1};
    one.corrections = tally({{"teh", "the", 1}});
    one.words = {"Corvane"};

    Sample many;
    many.name = QStringLiteral("1234-fixes-streak");
    many.week = {1234, 23456, 1234};
    // The last 0 is followed by eleven days with fixes, from 1 to 444, so the streak reaches
    // today.
    many.days = {3, 0, 5, 8, 2, 0, 0, 4, 9, 12, 6, 0, 3, 7, 11, 2, 0, 1, 5, 9, 14, 6, 3, 8, 10, 150, 640, 444};
    many.kept = {41, 6, 3, 2};
    many.corrections = tally({{"teh", "the", 48}, {"recieve", "receive", 31}, {"definately", "definitely", 17},
                              {"seperate", "separate", 12}, {"occured", "occurred", 9}, {"untill", "until", 9},
                              {"wich", "which", 3}});
    many.words = someWords;
    many.learned = {"Tuesday", "Grünewald", "Noor"};

    Sample broken = many;
    broken.name = QStringLiteral("1234-fixes-no-streak");
    // Ends in three days without fixes, so the last fixes fall on 14 December and no streak
    // reaches today.
    broken.days = {3, 0, 5, 8, 2, 0, 0, 4, 9, 12, 6, 0, 3, 7, 11, 2, 0, 1, 5, 9, 14, 6, 3, 600, 634, 0, 0, 0};
    broken.tap = QStringLiteral("off");

    Sample unreadable = one;
    unreadable.name = QStringLiteral("unreadable-tally");
    // A string where the tally is otherwise a map, to show the page with a stored value of the
    // wrong type.
    unreadable.corrections = QStringLiteral("not a tally");
    unreadable.tap = QStringLiteral("key");

    Sample copied = many;
    copied.name = QStringLiteral("copied");
    copied.copied = true;

    Sample midway = many;
    midway.name = QStringLiteral("intro-at-0.4");
    midway.intro = 0.4;

    // A 1280x720 screen: the window as high as its work area leaves inside the frame, the page turned to its top
    // and to its end; a dozen long words make the page taller still.
    Sample shortScreen = many;
    shortScreen.name = QStringLiteral("short-screen-top");
    shortScreen.words = {"Internationalisation", "Kubernetes-Operator", "Ljubljanska-Banka", "Grünewald-Halvorsen",
                         "PostgreSQL-Replicas", "Dijkstra-Algorithmus", "Amsterdam-Zuidoost", "Noorderkwartier",
                         "Vanderbilt-University", "Schwarzwaldhochstraße", "Corvane-for-Teams", "Mendra-Diagnostics"};
    shortScreen.learned = {};
    shortScreen.windowHeight = shortScreenWindowHeight;
    // Copied after the words and the height are set, so the two short-screen samples differ only
    // in name and scroll position. Fields set on shortScreen after this line would be missing
    // here.
    Sample shortScreenEnd = shortScreen;
    shortScreenEnd.name = QStringLiteral("short-screen-end");
    shortScreenEnd.scrolledToEnd = true;

    return {none, one, many, broken, unreadable, copied, midway, shortScreen, shortScreenEnd};
}

} // namespace

// Adds the window samples in list order and then the picture for the clipboard. Each function
// holds its own copy of the sample, because the list from samples() is gone once the loop ends.
void addHome(Catalog& c)
{
    for (const Sample& sample : samples())
        c.add(QStringLiteral("home"), sample.name, [sample](QQmlEngine& engine) { return render(engine, sample); });
    // The picture "Copy week as image" puts on the clipboard, at its own two pixels per point.
    c.add(QStringLiteral("home"), QStringLiteral("week-image"), [](QQmlEngine&) {
        // Needs no engine, as WeekImage draws from the figures alone, and leaves label and errors
        // at their defaults. The figures are the same as in the sample many.
        ViewSnapshot::Snapshot snapshot;
        snapshot.image = WeekImage::render({1234, 23456, 1234});
        return snapshot;
    });
}

} // namespace mendra::screens
