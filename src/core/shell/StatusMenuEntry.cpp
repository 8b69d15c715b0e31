/*
 * Compares menu rows in two ways, both descending through submenus: sameShape looks only at kinds
 * and nesting, while equality also takes in titles, marks and flags, so equal lists have the same
 * shape too.
 */
#include "shell/StatusMenuEntry.h"

#include <algorithm>

namespace mendra {

bool StatusMenuEntry::sameShape(const StatusMenuEntry& other) const
{
    // Qualified because the member's name hides the list overload, which calls this member again
    // for each child.
    return kind == other.kind && mendra::sameShape(children, other.children);
}

bool StatusMenuEntry::operator==(const StatusMenuEntry& o) const
{
    return kind == o.kind && title == o.title && action == o.action && represented == o.represented
        && shortcut == o.shortcut && menuKey == o.menuKey && visible == o.visible && enabled == o.enabled && checkable == o.checkable
        && checked == o.checked && children == o.children;
}

bool operator==(const QList<StatusMenuEntry>& a, const QList<StatusMenuEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool sameShape(const QList<StatusMenuEntry>& a, const QList<StatusMenuEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!a[i].sameShape(b[i]))
            return false;
    return true;
}

} // namespace mendra
