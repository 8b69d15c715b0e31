#pragma once
#include "support/Logger.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <optional>

class QQmlEngine;

namespace mendra {

// What the views of one QML engine share: the application's resource folder, where log lines go, and the
// brand mark loaded once from that folder. The composition root attaches it before loading any view.
class ViewContext : public QObject {
    Q_OBJECT
public:
    static ViewContext& attach(QQmlEngine& engine, std::optional<QString> resourceFolder, LogSink& sink);
    // The context attached to `engine`, or null.
    static ViewContext* of(const QQmlEngine* engine);

    const std::optional<QString>& resourceFolder() const { return resourceFolder_; }
    LogSink& sink() const { return *sink_; }
    // The mark of the resource folder, else the drawn symbol; the lack is logged once.
    const QIcon& brandMark();

private:
    ViewContext(QQmlEngine& engine, std::optional<QString> resourceFolder, LogSink& sink);

    std::optional<QString> resourceFolder_;
    LogSink* sink_;
    std::optional<QIcon> brandMark_;
};

} // namespace mendra
