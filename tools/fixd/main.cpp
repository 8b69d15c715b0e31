// mendra-fixd: a local fixing service for tests and demos. HTTPS on 127.0.0.1 only, with a certificate from
// a throw-away test CA (tools/make-test-ca); --plain-http serves plain HTTP on 127.0.0.1 instead, for the
// loopback base URL of an end-to-end build. It stops by itself after --max-seconds or --max-requests.
#include "FixService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSslKey>
#include <QTimer>

#include <cstdio>

using namespace mendra::fixd;

namespace {

// Prints the message and gives the exit status for it, so main can leave with "return fail(...)".
int fail(const QString& message)
{
    std::fprintf(stderr, "mendra-fixd: %s\n", qPrintable(message));
    return 2;
}

// Writes to *error only when the file cannot be opened and leaves it alone otherwise, so callers
// tell failure by the message and not by the bytes: an empty file also gives an empty result. The
// error pointer must not be null.
QByteArray readAll(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    return file.readAll();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Local fixing service (v1/devices, v1/fix, health) for tests and demos."));
    cli.addHelpOption();
    const QCommandLineOption certOpt(QStringLiteral("cert"), QStringLiteral("Server certificate chain (PEM)."), QStringLiteral("file"));
    const QCommandLineOption keyOpt(QStringLiteral("key"), QStringLiteral("Server private key (PEM)."), QStringLiteral("file"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free port)."), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption scriptOpt(QStringLiteral("script"), QStringLiteral("JSON array of scripted answers."), QStringLiteral("file"));
    const QCommandLineOption recordOpt(QStringLiteral("record"), QStringLiteral("Append what arrives, as JSON lines."), QStringLiteral("file"));
    const QCommandLineOption maxRequestsOpt(QStringLiteral("max-requests"), QStringLiteral("Stop after this many requests."), QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption plainOpt(QStringLiteral("plain-http"), QStringLiteral("Serve plain HTTP on 127.0.0.1 (end-to-end builds only accept it there)."));
    const QCommandLineOption maxSecondsOpt(QStringLiteral("max-seconds"), QStringLiteral("Stop after this many seconds."), QStringLiteral("n"), QStringLiteral("300"));
    cli.addOptions({certOpt, keyOpt, plainOpt, portOpt, scriptOpt, recordOpt, maxRequestsOpt, maxSecondsOpt});
    cli.process(app);

    QString error;
    FixService::Options options;
    // With --plain-http this whole block is skipped: options.tls keeps its default, and a given
    // --cert or --key is not even read.
    if (!cli.isSet(plainOpt)) {
        if (!cli.isSet(certOpt) || !cli.isSet(keyOpt))
            return fail(QStringLiteral("--cert and --key are required (or --plain-http)"));
        const QByteArray certPem = readAll(cli.value(certOpt), &error);
        const QByteArray keyPem = readAll(cli.value(keyOpt), &error);
        // One check covers both reads, because a successful second read does not clear the message
        // of a failed first one.
        if (!error.isEmpty())
            return fail(error);
        const QList<QSslCertificate> chain = QSslCertificate::fromData(certPem, QSsl::Pem);
        const QSslKey ecKey(keyPem, QSsl::Ec, QSsl::Pem);
        // The PEM text is tried as an elliptic curve key first and as RSA second. QSslKey is null
        // when the text does not hold a key of the requested kind, so only a key that fails both
        // ways stays null.
        const QSslKey key = ecKey.isNull() ? QSslKey(keyPem, QSsl::Rsa, QSsl::Pem) : ecKey;
        if (chain.isEmpty() || key.isNull())
            return fail(QStringLiteral("unreadable certificate or key"));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificateChain(chain);
        tls.setPrivateKey(key);
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        // HTTP/1.1 is the only protocol offered in the TLS handshake, so a client that also speaks
        // HTTP/2 does not switch to it here.
        tls.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
        options.tls = tls;
    }
    // Text that is not a number reads as 0 and is raised to 1, as are 0 and negative values, so
    // there is no setting for "no limit".
    options.maxRequests = qMax(1, cli.value(maxRequestsOpt).toInt());
    if (cli.isSet(scriptOpt)) {
        const QByteArray text = readAll(cli.value(scriptOpt), &error);
        if (!error.isEmpty())
            return fail(error);
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
        // Refuses text that does not parse as well as valid JSON whose top level is an object.
        if (!doc.isArray())
            return fail(QStringLiteral("the script must be a JSON array: ") + parseError.errorString());
        auto script = ServiceScript::fromJson(doc.array(), &error);
        if (!script)
            return fail(error);
        options.script = *script;
    }

    RequestLog log;
    // This runs without --record too, and the path is then empty. The log is declared before the
    // service, so it is destroyed after it.
    if (!log.open(cli.value(recordOpt), &error))
        return fail(error);
    FixService service(options, log);
    if (!service.listen(quint16(cli.value(portOpt).toUInt()), &error))
        return fail(error);
    // Whichever comes first, the finished signal or the timer, ends the event loop, and the
    // program then exits with 0.
    QObject::connect(&service, &FixService::finished, &app, &QCoreApplication::quit);
    QTimer::singleShot(qMax(1, cli.value(maxSecondsOpt).toInt()) * 1000, &app, &QCoreApplication::quit);

    std::printf("mendra-fixd listening on %s\n", service.origin().constData());
    // Standard output is usually block buffered when it goes to a pipe, so without the flush a
    // program that started this one could wait for the line while exec runs. The line is printed
    // only after listen has succeeded.
    std::fflush(stdout);
    return app.exec();
}
