#pragma once
#include "shell/KeepMinePanel.h"

#include <vector>

namespace mendra::fakes {

// Keeps every offer and note; the keep action of the last offer can be pressed by the test.
class RecordingKeepMinePanel final : public KeepMinePanel {
public:
    struct Offer {
        QList<WordEdit> changes;
        std::optional<QString> note;
        KeepAction onKeep;
    };

    void offer(const QList<WordEdit>& changes, const std::optional<QString>& note, KeepAction onKeep) override
    {
        offers.push_back({changes, note, std::move(onKeep)});
    }
    void showNote(const QString& note) override { notes.push_back(note); }

    std::vector<Offer> offers;
    std::vector<QString> notes;
};

} // namespace mendra::fakes
