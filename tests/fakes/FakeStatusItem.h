#pragma once
#include "shell/StatusItem.h"

#include <vector>

namespace mendra::fakes {

// Keeps the menu's rows as last set; a test opens the menu and chooses rows by title, as a tray would.
class FakeStatusItem final : public StatusItem {
public:
    void build(Handlers given) override
    {
        handlers = std::move(given);
        ++builds;
    }
    void setMenu(const QList<StatusMenuEntry>& given) override
    {
        rows = given;
        ++menus;
    }
    void playSettle() override { ++settles; }
    std::optional<bool> iconHidden() override { return hidden; }

    // The tray asks before it shows the menu.
    void open()
    {
        if (handlers.aboutToShow)
            handlers.aboutToShow();
    }
    // The row of that title, in the menu or a submenu; null when there is none.
    const StatusMenuEntry* row(const QString& title) const { return find(rows, title); }
    // Chooses the row of that title; false when there is none.
    bool choose(const QString& title)
    {
        const StatusMenuEntry* found = row(title);
        if (!found || !handlers.chosen)
            return false;
        const StatusMenuEntry chosen = *found;
        handlers.chosen(chosen);
        return true;
    }
    // The titles of the rows shown, top to bottom, separators as "-", submenus followed by their rows in brackets.
    QStringList shownTitles() const { return titles(rows); }

    Handlers handlers;
    QList<StatusMenuEntry> rows;
    int builds = 0;
    int menus = 0;
    int settles = 0;
    std::optional<bool> hidden;

private:
    static const StatusMenuEntry* find(const QList<StatusMenuEntry>& in, const QString& title)
    {
        for (const StatusMenuEntry& entry : in) {
            if (entry.kind != StatusMenuEntry::Kind::separator && entry.title == title)
                return &entry;
            if (const StatusMenuEntry* inner = find(entry.children, title))
                return inner;
        }
        return nullptr;
    }
    static QStringList titles(const QList<StatusMenuEntry>& in)
    {
        QStringList list;
        for (const StatusMenuEntry& entry : in) {
            if (!entry.visible)
                continue;
            if (entry.kind == StatusMenuEntry::Kind::separator) {
                list << QStringLiteral("-");
                continue;
            }
            list << entry.title;
            if (entry.kind == StatusMenuEntry::Kind::submenu)
                list << QStringLiteral("[") + titles(entry.children).join(QStringLiteral(", ")) + u']';
        }
        return list;
    }
};

} // namespace mendra::fakes
