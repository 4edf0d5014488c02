#pragma once

#include "utils/buffers/buffer_stack.h"

#include <memory>

/// The body that a failed page sends in place of its output.
std::unique_ptr<BufferStack> generateErrorPageBody(int code);

/// A whole response with that status and no body.
std::unique_ptr<BufferStack> generateErrorPage(int code);
