#include "capture/HTMLFormatting.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace mendra;

// Any bytes another program may offer as HTML: the judgement stays inside them, and a bold word put before them
// is always found, whatever follows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray html(reinterpret_cast<const char*>(data), qsizetype(size));
    HTMLFormatting::carriesFormatting(html);
    if (!HTMLFormatting::carriesFormatting("<b>x</b>" + html))
        std::abort();
    return 0;
}
