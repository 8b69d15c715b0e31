#include "fix/TextTarget.h"

#include <atomic>

namespace mendra {

namespace {
quint64 nextSerial()
{
    static std::atomic<quint64> last{0};
    return ++last;
}
} // namespace

TextTarget::TextTarget() : serial_(nextSerial()) {}

ElementKey TextTarget::elementKey() const
{
    return ElementKey::of(Identity{serial_});
}

} // namespace mendra
