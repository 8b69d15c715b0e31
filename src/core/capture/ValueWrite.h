#pragma once

namespace mendra {

// How a box's program answered a change this program asked of it: a write of its value, or of its selection.
enum class ValueWrite {
    taken,      // the program said it took it (which says nothing of what the box now holds)
    refused,    // the program refused it, or it could not be sent
    unanswered, // no answer in time: the change may still be made whenever the program gets to it
};

} // namespace mendra
