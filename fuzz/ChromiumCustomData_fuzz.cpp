#include "capture/ChromiumCustomData.h"

#include <cstdint>
#include <cstdlib>

using namespace mendra;

// Any bytes another program may put on the clipboard: decoding must never read outside them, and whatever
// decodes must survive a round trip through the encoder unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QMap<QString, QString>> pairs = ChromiumCustomData::decode(bytes);
    if (!pairs)
        return 0;
    if (pairs->size() >= qsizetype(ChromiumCustomData::maxPairs))
        std::abort();
    const std::optional<QMap<QString, QString>> again = ChromiumCustomData::decode(ChromiumCustomData::encode(*pairs));
    if (!again || *again != *pairs)
        std::abort();
    return 0;
}
