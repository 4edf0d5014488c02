#pragma once

/// Whether the calling thread has nearly used up its stack. Code that recurses as deep as a page tells it to asks at
/// every level and gives up on true; what is left then suffices for any call that does not recurse. It costs a
/// comparison.
bool stackIsLow();
