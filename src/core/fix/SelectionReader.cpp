/*
 * Default per-application read: drops the application and awaits the overload without arguments.
 */
#include "fix/SelectionReader.h"

namespace mendra {

QCoro::Task<SelectionRead> SelectionReader::readSelection(AppIdentity)
{
    co_return co_await readSelection();
}

} // namespace mendra
