#pragma once

namespace mendra {

// Whether a compositing manager runs on the X display of this application (it owns _NET_WM_CM_S<screen>).
// Without one, transparent window pixels show as black. False off X11.
bool x11CompositorRunning();

} // namespace mendra
