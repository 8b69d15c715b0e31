#pragma once
#include "words/MilestoneNotifier.h"

#include <QStringList>

namespace mendra::fakes {

// Keeps every notice posted and counts permission requests.
class RecordingMilestoneNotifier final : public MilestoneNotifier {
public:
    void requestPermission() override { ++permissionRequests; }
    void post(const QString& text) override { posted.append(text); }

    int permissionRequests = 0;
    QStringList posted;
};

} // namespace mendra::fakes
