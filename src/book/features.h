// The book's features beyond the old program, joined to the device: the
// history follows whole-screen clears and click waits, command keys reach the
// command path, the store of colourings keeps the history as it changes and
// brings it back, and a platform reset empties the history. The wiring
// (book/start.h) attaches them; a test that drives the program on its own
// backend attaches them the same way, once.
#pragma once

namespace book {

// Subscribes the features to the device's hooks; a second call does nothing.
void attach_features();

}  // namespace book
