#include "capture/CaretPolicy.h"

#include "capture/CaretField.h"
#include "words/Characters.h"

#include <QMetaType>

namespace mendra {

bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

namespace CaretPolicy {

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isStructural(const QString& key)
{
    if (structuralKeys().contains(key))
        return true;
    for (const QString& prefix : structuralPrefixes())
        if (key.startsWith(prefix))
            return true;
    return false;
}

bool containsAny(const QString& text, const QStringList& needles)
{
    for (const QString& needle : needles)
        if (text.contains(needle))
            return true;
    return false;
}

} // namespace

QString caseName(Refusal refusal)
{
    switch (refusal) {
    case Refusal::notText:
        return QStringLiteral("notText");
    case Refusal::secure:
        return QStringLiteral("secure");
    case Refusal::search:
        return QStringLiteral("search");
    case Refusal::valueNotSettable:
        return QStringLiteral("valueNotSettable");
    case Refusal::tooLarge:
        return QStringLiteral("tooLarge");
    case Refusal::sensitive:
        return QStringLiteral("sensitive");
    case Refusal::formatted:
        return QStringLiteral("formatted");
    case Refusal::selectionChanged:
        return QStringLiteral("selectionChanged");
    case Refusal::cannotCheck:
        return QStringLiteral("cannotCheck");
    }
    return {};
}

const QSet<QString>& textRoles()
{
    static const QSet<QString> roles{QStringLiteral("AXTextField"), QStringLiteral("AXTextArea")};
    return roles;
}

const QString& secureSubrole()
{
    static const QString name = QStringLiteral("AXSecureTextField");
    return name;
}

const QString& searchSubrole()
{
    static const QString name = QStringLiteral("AXSearchField");
    return name;
}

const QStringList& secretWords()
{
    static const QStringList list{
        QStringLiteral("password"),      QStringLiteral("passcode"),     QStringLiteral("passwd"),
        QStringLiteral("wachtwoord"),    QStringLiteral("pin"),          QStringLiteral("otp"),
        QStringLiteral("2fa"),           QStringLiteral("verification code"), QStringLiteral("security code"),
        QStringLiteral("cvv"),           QStringLiteral("cvc"),          QStringLiteral("card number"),
        QStringLiteral("iban"),          QStringLiteral("ssn"),          QStringLiteral("bsn"),
        QStringLiteral("secret"),        QStringLiteral("token"),        QStringLiteral("api key"),
        QStringLiteral("passphrase"),    QStringLiteral("pass phrase"),  QStringLiteral("wachtzin"),
        QStringLiteral("recovery phrase"), QStringLiteral("seed phrase"), QStringLiteral("secret key"),
        QStringLiteral("private key"),   QStringLiteral("access code"),  QStringLiteral("toegangscode"),
    };
    return list;
}

const QStringList& joinedShortSecrets()
{
    static const QStringList list{
        QStringLiteral("pincode"),  QStringLiteral("pinnumber"), QStringLiteral("otpcode"),
        QStringLiteral("otptoken"), QStringLiteral("cvvcode"),   QStringLiteral("cvccode"),
        QStringLiteral("ssnnumber"), QStringLiteral("bsnnummer"), QStringLiteral("ibannumber"),
        QStringLiteral("pincodes"),
    };
    return list;
}

const QSet<QString>& volatileKeys()
{
    static const QSet<QString> keys{
        QStringLiteral("AXMisspelled"),        QStringLiteral("AXMarkedMisspelled"), QStringLiteral("AXAutocorrected"),
        QStringLiteral("AXNaturalLanguage"),   QStringLiteral("AXReplacementString"),
        QStringLiteral("AXGrammarError"),      QStringLiteral("AXMarkedGrammarError"),
    };
    return keys;
}

const QSet<QString>& structuralKeys()
{
    static const QSet<QString> keys{QStringLiteral("AXLink"), QStringLiteral("AXAttachment")};
    return keys;
}

const QStringList& structuralPrefixes()
{
    static const QStringList list{QStringLiteral("AXList"), QStringLiteral("AXTable")};
    return list;
}

const QStringList& fontTraitWords()
{
    static const QStringList list{
        QStringLiteral("bold"),     QStringLiteral("italic"), QStringLiteral("oblique"), QStringLiteral("semibold"),
        QStringLiteral("demibold"), QStringLiteral("heavy"),  QStringLiteral("black"),
    };
    return list;
}

std::optional<Refusal> check(CaretField& field)
{
    const AttributeRead role = field.role();
    if (role.kind() == AttributeRead::Kind::absent)
        return Refusal::notText;
    if (role.kind() == AttributeRead::Kind::failed)
        return Refusal::cannotCheck;
    if (!textRoles().contains(role.text()))
        return Refusal::notText;

    const AttributeRead subrole = field.subrole();
    if (subrole.kind() == AttributeRead::Kind::failed)
        return Refusal::cannotCheck;
    if (subrole.kind() == AttributeRead::Kind::value) {
        if (subrole.text() == secureSubrole())
            return Refusal::secure;
        if (subrole.text() == searchSubrole())
            return Refusal::search;
    }

    const std::optional<bool> sensitive = sensitivity(field);
    if (!sensitive)
        return Refusal::cannotCheck;
    if (*sensitive)
        return Refusal::sensitive;

    const std::optional<TextSpan> selection = field.selectedRange();
    if (!selection)
        return Refusal::cannotCheck;
    if (selection->length != 0)
        return Refusal::selectionChanged;

    const std::optional<bool> settable = field.valueSettable();
    if (!settable)
        return Refusal::cannotCheck;
    if (!*settable)
        return Refusal::valueNotSettable;

    const std::optional<qint64> count = field.characterCount();
    if (!count)
        return Refusal::cannotCheck;
    if (*count > limit)
        return Refusal::tooLarge;
    return std::nullopt;
}


bool isSecretLabel(const QString& label)
{
    const QString n = normalised(label);
    if (n.isEmpty())
        return false;
    if (containsAny(n, joinedShortSecrets()))
        return true;
    const QStringList labelWords = words(label);
    for (const QString& secret : secretWords()) {
        const QString w = normalised(secret);
        // Short secrets hide inside ordinary words ("spin", "option"): they count only on their own.
        if (Characters::count(w) < 4 ? labelWords.contains(w) : n.contains(w))
            return true;
    }
    return false;
}

QStringList words(const QString& label)
{
    const QList<QStringView> characters = Characters::split(label);
    QStringList out;
    QString current;
    QStringView previous; // the last character of `current`
    const auto finish = [&] {
        if (!current.isEmpty())
            out.append(Characters::lowercased(current));
        current.clear();
        previous = {};
    };
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QStringView ch = characters[i];
        if (!Characters::isLetter(ch) && !Characters::isNumber(ch)) {
            finish();
            continue;
        }
        if (!current.isEmpty() && Characters::isUppercase(ch)) {
            const bool afterLower = Characters::isLowercase(previous);
            const bool endsCapitals = Characters::isUppercase(previous) && i + 1 < characters.size()
                && Characters::isLowercase(characters[i + 1]);
            if (afterLower || endsCapitals)
                finish();
        }
        current.append(ch);
        previous = ch;
    }
    finish();
    return out;
}

QString normalised(const QString& text)
{
    const QString lower = Characters::lowercased(text);
    QString out;
    out.reserve(lower.size());
    for (const QStringView ch : Characters::split(lower))
        if (Characters::isLetter(ch) || Characters::isNumber(ch))
            out.append(ch);
    return out;
}

bool isFormattedRun(const QVariantMap& attributes)
{
    static const QStringList numericMarks{QStringLiteral("AXUnderline"), QStringLiteral("AXStrikethrough"),
                                          QStringLiteral("AXSuperscript")};
    static const QStringList anyValue{QStringLiteral("AXBackgroundColor"), QStringLiteral("AXShadow"),
                                      QStringLiteral("AXUnderlineColor"), QStringLiteral("AXStrikethroughColor")};
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        if (numericMarks.contains(key)) {
            if (!isNumber(value) || value.toDouble() != 0)
                return true;
        } else if (anyValue.contains(key)) {
            return true;
        } else if (key == QLatin1String("AXFont")) {
            if (value.metaType().id() != QMetaType::QVariantMap)
                continue;
            const QVariant name = value.toMap().value(QStringLiteral("AXFontName"));
            if (name.metaType().id() == QMetaType::QString && containsAny(name.toString().toLower(), fontTraitWords()))
                return true;
        }
    }
    return false;
}

bool isPlain(const AttributedString& text)
{
    if (text.text.contains(objectReplacement))
        return false;
    std::optional<QVariantMap> first;
    for (const AttributedString::Run& run : text.runsOverWholeText()) {
        QVariantMap kept;
        for (auto it = run.attributes.cbegin(); it != run.attributes.cend(); ++it) {
            if (isStructural(it.key()))
                return false;
            if (!volatileKeys().contains(it.key()))
                kept.insert(it.key(), it.value());
        }
        if (isFormattedRun(run.attributes))
            return false;
        if (!first)
            first = std::move(kept);
        else if (kept != *first)
            return false;
    }
    return true;
}

std::optional<bool> flattens(CaretField& field, TextSpan span)
{
    const std::optional<AttributedString> attributed = field.attributedText(span);
    if (!attributed || attributed->length() != span.length)
        return std::nullopt;
    return !isPlain(*attributed);
}

} // namespace CaretPolicy
} // namespace mendra
