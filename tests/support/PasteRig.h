#pragma once
#include "capture/PasteSnapshot.h"
#include "fakes/FakeBoxField.h"
#include "fakes/FakeKeyStroker.h"
#include "fakes/FakePasteboardStore.h"
#include "fakes/RecordingLogSink.h"
#include "fakes/TestSleepers.h"

#include <algorithm>
#include <memory>

namespace mendra::fakes {

// A text box of an editor wired to a fake clipboard that holds the user's clipboard (two items, one of them
// binary), with a recording sleeper and log: the world a clipboard route runs in.
struct PasteRig {
    using Op = FakePasteboardStore::Op;

    explicit PasteRig(const QString& text = {}, TextSpan selection = {})
        : field(std::make_shared<FakeBoxField>(text, selection))
    {
        store->items = userClipboard;
        field->attach(*keys, *store);
    }

    Logger log() { return PasteSnapshot::log(sink); }

    bool holdsUsersClipboard() const { return store->items == userClipboard; }

    // Another program takes the clipboard right after the `nth` call of `op`.
    void otherWriterAfter(Op op, int nth)
    {
        store->after(op, nth, [this] { otherWrites(); });
    }
    void otherWrites()
    {
        store->otherWriter(othersClipboard);
        otherAt = store->log.size();
    }
    // The other writer's content is on the clipboard and nothing was written or restored after it.
    bool othersContentStayed() const
    {
        if (!otherAt || store->items != othersClipboard)
            return false;
        return std::none_of(store->log.begin() + qsizetype(*otherAt), store->log.end(),
                            [](Op op) { return op == Op::write || op == Op::restore; });
    }
    bool loggedRestoreFailure() const
    {
        return std::any_of(sink.lines.begin(), sink.lines.end(), [](const RecordingLogSink::Line& line) {
            return line.category == LogCategory::paste && line.level == LogLevel::error
                && line.message == QLatin1String("could not restore the user's clipboard");
        });
    }

    const FakePasteboardStore::Items userClipboard = {
        {{QStringLiteral("public.utf8-plain-text"), QByteArray("user's text")},
         {QStringLiteral("public.html"), QByteArray("<b>user's</b> text")}},
        {{QStringLiteral("public.png"), QByteArray("\x89PNG\r\n\x1a\n\0\xff\0", 11)}},
    };
    const FakePasteboardStore::Items othersClipboard = {
        {{QStringLiteral("public.utf8-plain-text"), QByteArray("another program's text")}}};

    std::shared_ptr<FakePasteboardStore> store = std::make_shared<FakePasteboardStore>();
    std::shared_ptr<FakeKeyStroker> keys = std::make_shared<FakeKeyStroker>();
    std::shared_ptr<RecordingSleeper> sleeper = std::make_shared<RecordingSleeper>();
    std::shared_ptr<FakeBoxField> field;
    RecordingLogSink sink;
    std::optional<size_t> otherAt;
};

} // namespace mendra::fakes
