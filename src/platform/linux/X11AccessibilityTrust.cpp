/*
 * Answers by running the whole session check anew on each call.
 */
#include "X11AccessibilityTrust.h"

#include "X11Session.h"

namespace mendra {

bool X11AccessibilityTrust::isTrusted()
{
    return X11Session::check().usable;
}

} // namespace mendra
