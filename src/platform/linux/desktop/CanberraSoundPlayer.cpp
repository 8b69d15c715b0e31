/*
 * Plays a named theme sound, creating the libcanberra context on the first play() and keeping it
 * until destruction.
 */
#include "desktop/CanberraSoundPlayer.h"

#include <canberra.h>

#include <QByteArray>

#include <cmath>

namespace mendra {

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (context_)
        ca_context_destroy(context_);
}

void CanberraSoundPlayer::play(const QString& name, double volume)
{
    if (failed_)
        return;
    if (!context_) {
        if (ca_context_create(&context_) != CA_SUCCESS) {
            // A null context makes the destructor skip it, and failed_ makes later calls return
            // without another attempt.
            context_ = nullptr;
            failed_ = true;
            return;
        }
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Corvane", CA_PROP_APPLICATION_ID,
                                "app.mendra.mac", nullptr);
    }
    // libcanberra takes the volume in decibels.
    const double db = volume > 0 ? 20 * std::log10(volume) : -96.0;
    // A volume of 1 gives 0.00 and 0.5 gives -6.02; zero or less has no logarithm and gets -96.00.
    const QByteArray dbText = QByteArray::number(db, 'f', 2);
    const QByteArray id = name.toUtf8();
    ca_context_play(context_, 0, CA_PROP_EVENT_ID, id.constData(), CA_PROP_CANBERRA_VOLUME, dbText.constData(),
                    CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
}

} // namespace mendra
