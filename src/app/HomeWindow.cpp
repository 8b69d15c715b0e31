#include "HomeWindow.h"

#include "Palette.h"
#include "ViewErrors.h"

#include "shell/Brand.h"

#include <QQuickItem>

namespace mendra {

HomeWindow::HomeWindow(QQmlEngine& engine, std::unique_ptr<HomeModel> model, HomePage::Inputs inputs)
    : QQuickView(&engine, nullptr), model_(std::move(model)), page_(std::make_unique<HomePage>(*model_, inputs))
{
    setTitle(Brand::name);
    setColor(Palette::paper());
    setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setResizeMode(QQuickView::SizeViewToRootObject);
    setInitialProperties({{QStringLiteral("page"), QVariant::fromValue(static_cast<QObject*>(page_.get()))}});
    setSource(QUrl(QStringLiteral("qrc:/Mendra/Ui/qml/Home/HomeView.qml")));
    if (QQuickItem* root = rootObject()) {
        // The page's size, and only that: the window follows the page and the user cannot resize it.
        const auto fix = [this, root] {
            const QSize size(qCeil(root->width()), qCeil(root->height()));
            setMinimumSize(size);
            setMaximumSize(size);
            resize(size);
        };
        fix();
        connect(root, &QQuickItem::heightChanged, this, fix);
    }
}

HomeWindow::~HomeWindow()
{
    // The view's items refer to the page and the model: they go first.
    setSource(QUrl());
}

QString HomeWindow::loadErrors() const
{
    return describeErrors(errors());
}

} // namespace mendra
