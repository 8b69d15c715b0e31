/*
 * Decides whether a program ignores text set directly, from a fixed toolkit table and the programs
 * remembered at run time.
 */
#include "capture/IgnoredWrites.h"

#include "capture/RouteTables.h"

namespace mendra {

std::pair<QString, QString> IgnoredWrites::keyOf(const Program& program)
{
    // A missing window class and an empty one give the same key.
    return {program.toolkit, program.windowClass.value_or(QString())};
}

bool IgnoredWrites::ignores(const Program& program) const
{
    return RouteTables::writeIgnoringToolkits.contains(program.toolkit) || remembered_.contains(keyOf(program));
}

void IgnoredWrites::remember(const Program& program)
{
    remembered_.insert(keyOf(program));
}

} // namespace mendra
