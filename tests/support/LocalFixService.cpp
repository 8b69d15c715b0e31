/*
 * Starts a local HTTPS service as a child process for one test and reads back what it recorded.
 * The constructor takes the shared certificates, writes the rules to a file, starts the service
 * and learns its address from standard output. The service appends to a record file in the test's
 * temporary folder, and requests() and events() read that file afresh at each call, so later calls
 * see later lines.
 */
#include "support/LocalFixService.h"

#include <QFile>
#include <QJsonDocument>

namespace mendra::testing {

TestCertificates::TestCertificates()
{
    if (!dir_.isValid())
        return;
    QProcess make;
    make.start(QStringLiteral("bash"), {QStringLiteral(MENDRA_TOOLS_SOURCE_DIR "/make-test-ca"), dir_.path()});
    // A script that cannot start, runs past 30 seconds, crashes or returns nonzero leaves ok_
    // false, and LocalFixService then reports an error instead of starting.
    ok_ = make.waitForFinished(30000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
}

const TestCertificates& TestCertificates::get()
{
    // Made at the first call and kept until the process ends, so a failed attempt is not repeated.
    static const TestCertificates certificates;
    return certificates;
}

QSslConfiguration TestCertificates::trusting(const QString& caPath)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the list of CAs from the default configuration instead of adding to it, so the
    // system's CAs are no longer accepted.
    tls.setCaCertificates(QSslCertificate::fromPath(caPath));
    return tls;
}

QString LocalFixService::Record::header(const QString& lowerName) const
{
    // A header that is missing gives an empty string, as an empty one does; hasHeader() tells them
    // apart.
    return json.value(QStringLiteral("headers")).toObject().value(lowerName).toString();
}

bool LocalFixService::Record::hasHeader(const QString& lowerName) const
{
    return json.value(QStringLiteral("headers")).toObject().contains(lowerName);
}

QJsonObject LocalFixService::fixesOnceTo(const QString& fixed)
{
    return QJsonObject{{"path", "/v1/fix"},
                       {"status", 200},
                       {"times", 1},
                       {"body", QJsonObject{{"fixed", fixed}, {"changed", true}, {"pass_applied", 1}}}};
}

LocalFixService::LocalFixService(const QJsonArray& script, const QStringList& arguments)
{
    const TestCertificates& certificates = TestCertificates::get();
    if (!certificates.ok() || !dir_.isValid()) {
        error_ = QStringLiteral("no test certificates");
        return;
    }
    QFile scriptFile(dir_.filePath(QStringLiteral("script.json")));
    if (!scriptFile.open(QIODevice::WriteOnly)) {
        error_ = scriptFile.errorString();
        return;
    }
    scriptFile.write(QJsonDocument(script).toJson());
    // Closing flushes the rules to disk before the service opens the file.
    scriptFile.close();

    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral(MENDRA_TOOLS_BINARY_DIR "/mendra-fixd"),
                   QStringList{QStringLiteral("--cert"), certificates.certPath(), QStringLiteral("--key"), certificates.keyPath(),
                    QStringLiteral("--script"), scriptFile.fileName(), QStringLiteral("--record"),
                    dir_.filePath(QStringLiteral("record.jsonl")), QStringLiteral("--max-seconds"),
                    QStringLiteral("120"), QStringLiteral("--max-requests"), QStringLiteral("200")} +
                       arguments);
    QByteArray out;
    // The line may arrive in pieces, so reading goes on until a newline. Each wait lasts up to 10
    // seconds, and the loop also ends when the process does.
    while (!out.contains('\n') && process_.waitForReadyRead(10000))
        out += process_.readAllStandardOutput();
    // Skips any words before the address and matches both http and https.
    const qsizetype at = out.indexOf("http");
    if (at < 0) {
        error_ = QStringLiteral("mendra-fixd did not start: ") + QString::fromUtf8(process_.readAllStandardError());
        return;
    }
    baseURL_ = QUrl(QString::fromUtf8(out.mid(at).trimmed()) + QLatin1Char('/'));
}

LocalFixService::~LocalFixService()
{
    // Runs before the members are destroyed, so the process is ended before its temporary folder
    // is removed.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool LocalFixService::waitForExit(int ms)
{
    // The state is asked first because waitForFinished() returns false for a process that has
    // already ended.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
}

std::vector<QJsonObject> LocalFixService::lines() const
{
    std::vector<QJsonObject> result;
    QFile file(dir_.filePath(QStringLiteral("record.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // The newline at the end of the file leaves an empty last piece, which is skipped.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            result.push_back(QJsonDocument::fromJson(line).object());
    return result;
}

std::vector<LocalFixService::Record> LocalFixService::requests(const QString& path) const
{
    std::vector<Record> result;
    for (const QJsonObject& line : lines())
        if (line.contains(QStringLiteral("method")) &&
            (path.isEmpty() || line.value(QStringLiteral("path")).toString() == path))
            result.push_back({line});
    return result;
}

std::vector<QJsonObject> LocalFixService::events(const QString& name) const
{
    std::vector<QJsonObject> result;
    for (const QJsonObject& line : lines())
        if (line.value(QStringLiteral("event")).toString() == name)
            result.push_back(line);
    return result;
}

} // namespace mendra::testing
