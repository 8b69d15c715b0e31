#pragma once
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace mendra {

// The user's preferences as typed values. A stored object is one of: Boolean (bool), integer (qlonglong),
// double, string (QString), array (QVariantList) or dictionary (QVariantMap), nested arrays and dictionaries
// holding the same kinds. An absent key reads as an invalid QVariant. Every write emits changed(key).
class PreferenceStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QVariant object(const QString& key) const = 0;
    virtual QStringList keys() const = 0;

    // Stores `value` after bringing it to the kinds above (int -> qlonglong, QStringList -> array, ...).
    // An invalid QVariant removes the key. Returns false, storing nothing, for a value of another kind.
    bool setObject(const QString& key, const QVariant& value);
    void remove(const QString& key);

    bool contains(const QString& key) const { return object(key).isValid(); }

    // The folder the values are kept in, while changes made here cannot be written there: they stay in memory
    // until writing works again. Nothing while every change is kept (always, for a store in memory).
    virtual std::optional<QString> unsavedFolder() const { return std::nullopt; }

    // Moves the object under `key`, unchanged, to the first free "<key>.unreadable.<n>" (n from 0) and gives
    // that key; nothing when `key` is absent. For stored values of the wrong shape, so that a write never
    // loses what the user had.
    std::optional<QString> moveAside(const QString& key);
    // setStringArray for a key that holds a string array: an object of another shape there is moved aside first.
    void replaceStringArray(const QString& key, const QStringList& value);
    // setDictionary for a key that holds counts (see counts()), likewise; the value is a count, as in setCount.
    void replaceCounts(const QString& key, const QVariantMap& value);
    // setInteger for a count (of fixes, of put-backs): a store shared with other processes adds this process's
    // increase to what another process counted meanwhile, where a plain value would be put over it.
    void setCount(const QString& key, qint64 value);
    static QString unreadableKey(const QString& key, int n);

    // Typed reads: nothing when the key is absent or holds another kind.
    std::optional<bool> boolean(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> number(const QString& key) const; // a double or an integer
    // An integer, or a number stored in another form that is whole all the same: 12.0, "12" (see wholeNumber).
    std::optional<qint64> wholeNumber(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    std::optional<QStringList> stringArray(const QString& key) const; // every element a string
    std::optional<QVariantMap> dictionary(const QString& key) const;
    // A dictionary of counts: every value a whole number (see wholeNumber), given as an integer.
    std::optional<QVariantMap> counts(const QString& key) const;

    // The store's Boolean reading: a Boolean as it is; a number is true when not zero; a string is true when it
    // is "yes" or "true" in any case, or starts with a non-zero integer; anything else, or nothing, is false.
    bool boolValue(const QString& key) const;

    void setBool(const QString& key, bool value) { setObject(key, QVariant(value)); }
    void setInteger(const QString& key, qint64 value) { setObject(key, QVariant(qlonglong(value))); }
    void setDouble(const QString& key, double value) { setObject(key, QVariant(value)); }
    void setString(const QString& key, const QString& value) { setObject(key, QVariant(value)); }
    void setStringArray(const QString& key, const QStringList& value) { setObject(key, QVariant(value)); }
    void setDictionary(const QString& key, const QVariantMap& value) { setObject(key, QVariant(value)); }

signals:
    void changed(const QString& key);
    // unsavedFolder() came or went.
    void saveProblemChanged();

protected:
    // The backing storage: `value` is already normalised. removeValue answers whether the key was there.
    virtual void storeValue(const QString& key, const QVariant& value) = 0;
    virtual bool removeValue(const QString& key) = 0;
    // A count, or a dictionary of counts (see setCount): stored as any value unless the store tells them apart.
    virtual void storeCount(const QString& key, const QVariant& value) { storeValue(key, value); }
};

// Brings a value to the stored kinds; nothing when it holds another kind anywhere inside.
std::optional<QVariant> normalisedPreference(const QVariant& value);

// A stored object read as a whole number: an integer; a double without a fraction, within the integers' range;
// a string holding a whole number in decimal digits, with an optional sign (white space around it allowed).
// Nothing for anything else.
std::optional<qint64> wholeNumber(const QVariant& object);

// The Boolean reading of any stored object (see PreferenceStore::boolValue).
bool preferenceBool(const QVariant& object);

} // namespace mendra
