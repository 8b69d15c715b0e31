/*
 * Keeps a picker's chosen index in step with one stored string. The index is cached, and both a
 * pick and the store's change signal lead to reread(), which looks the string up again and signals
 * only when the index differs. A pick writes to the store first, so the index follows what is
 * stored.
 */
#include "support/PreferenceChoice.h"

namespace mendra {

// current_ is declared last, so read() finds the key, items and default already set.
PreferenceChoice::PreferenceChoice(PreferenceStore& defaults, QString key, QList<Item> items, QString defaultValue,
                                   QString label, int dividerAfter, QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      key_(std::move(key)),
      items_(std::move(items)),
      defaultValue_(std::move(defaultValue)),
      label_(std::move(label)),
      dividerAfter_(dividerAfter),
      current_(read())
{
    connect(&defaults_, &PreferenceStore::changed, this, [this](const QString& changed) {
        if (changed == key_)
            reread();
    });
}

QStringList PreferenceChoice::labels() const
{
    QStringList labels;
    for (const Item& item : items_)
        labels.append(item.label);
    return labels;
}

QString PreferenceChoice::currentLabel() const
{
    return current_ < 0 ? QString() : items_.at(current_).label;
}

void PreferenceChoice::choose(int index)
{
    if (index < 0 || index >= items_.size())
        return;
    defaults_.setString(key_, items_.at(index).value);
    reread();
}

void PreferenceChoice::setLabels(const QStringList& labels)
{
    if (labels.size() != items_.size() || labels == this->labels())
        return;
    for (qsizetype i = 0; i < items_.size(); ++i)
        items_[i].label = labels[i];
    emit labelsChanged();
    // The chosen item's label is new too.
    emit currentIndexChanged();
}

int PreferenceChoice::read() const
{
    const QString value = defaults_.string(key_).value_or(defaultValue_);
    // Should two items share a value, the first one shows as chosen.
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (items_.at(i).value == value)
            return int(i);
    return -1;
}

void PreferenceChoice::reread()
{
    const int now = read();
    if (now == current_)
        return;
    current_ = now;
    emit currentIndexChanged();
}

} // namespace mendra
