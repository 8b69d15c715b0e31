#include "probe/HTMLShape.h"
#include "probe/ProbeMarkup.h"

#include <cstdint>
#include <cstdlib>

using namespace mendra;

// Any bytes another program may offer as HTML: the scan must stay inside them, and what it counts may only be
// known tag names, known attribute names or their families, and counts that add up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const HTMLShape shape = HTMLShape::of(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    qint64 total = shape.otherTags + shape.otherAttributes;
    for (auto it = shape.tags.begin(); it != shape.tags.end(); ++it) {
        if (!HTMLShape::knownTags().contains(it.key()) || it.value() <= 0)
            std::abort();
        total += it.value();
    }
    for (auto it = shape.attributes.begin(); it != shape.attributes.end(); ++it) {
        if (ProbeMarkup::attributeName(it.key()) != it.key() || it.value() <= 0)
            std::abort();
        total += it.value();
    }
    // Every counted tag or attribute starts at a byte of its own.
    if (shape.otherTags < 0 || shape.otherAttributes < 0 || total > qint64(size))
        std::abort();
    return 0;
}
