#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace mendra::testing {

// The throw-away CA and server certificate of this test process, made once with tools/make-test-ca.
class TestCertificates {
public:
    static const TestCertificates& get();

    bool ok() const { return ok_; }
    QString caPath() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    QString certPath() const { return dir_.filePath(QStringLiteral("server.pem")); }
    QString keyPath() const { return dir_.filePath(QStringLiteral("server.key")); }
    // A client configuration that trusts the test CA and nothing else.
    QSslConfiguration trustingTestCA() const { return trusting(caPath()); }
    // The same for the CA in `caPath`, made by another process.
    static QSslConfiguration trusting(const QString& caPath);

private:
    TestCertificates();
    QTemporaryDir dir_;
    bool ok_ = false;
};

// A running tools/mendra-fixd on 127.0.0.1, scripted for one test, that records what it receives.
class LocalFixService {
public:
    struct Record {
        QJsonObject json;
        QString method() const { return json.value(QStringLiteral("method")).toString(); }
        QString path() const { return json.value(QStringLiteral("path")).toString(); }
        QString header(const QString& lowerName) const;
        bool hasHeader(const QString& lowerName) const;
        QByteArray body() const { return json.value(QStringLiteral("body")).toString().toUtf8(); }
    };

    // The rule that answers the next fix request, once, with `fixed`, changed, on the first pass.
    static QJsonObject fixesOnceTo(const QString& fixed);

    // Starts the service with the given rules (see the service's --script) and extra command-line
    // arguments (the later of two equal options wins); ok() tells whether it runs.
    explicit LocalFixService(const QJsonArray& script = {}, const QStringList& arguments = {});
    ~LocalFixService();
    LocalFixService(const LocalFixService&) = delete;
    LocalFixService& operator=(const LocalFixService&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // "https://127.0.0.1:PORT/" ("http://…" with --plain-http)
    QUrl baseURL() const { return baseURL_; }

    // True when the service ends by itself within `ms`.
    bool waitForExit(int ms);

    // Every request received so far, in order; with a path, only those.
    std::vector<Record> requests(const QString& path = {}) const;
    // Connection events ("connected", "abandoned", "tlsError").
    std::vector<QJsonObject> events(const QString& name) const;

private:
    std::vector<QJsonObject> lines() const;

    QTemporaryDir dir_;
    QProcess process_;
    QUrl baseURL_;
    QString error_;
};

} // namespace mendra::testing
