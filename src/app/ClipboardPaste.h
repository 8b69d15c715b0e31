#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace mendra {

// Pastes into a text item of this program (a TextInput or TextEdit) through the program's own clipboard reader,
// as typed text: undoable, announced as an edit. Qt's own paste would ask the clipboard's owner over Qt's X
// connection, and when the owner is this program's clipboard connection, which answers on this same thread, it
// would wait five seconds a time for nothing. What Qt itself put on the clipboard, and every paste without the
// engine's clipboard reader, stays Qt's.
class ClipboardPaste : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
public:
    explicit ClipboardPaste(QObject* parent = nullptr);

    QQuickItem* target() const { return target_.data(); }
    void setTarget(QQuickItem* target);

signals:
    void targetChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> target_;
};

} // namespace mendra
