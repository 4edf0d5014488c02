#pragma once

// The bodies of all built-in functions, for the engines' tables.

#include "markup/builtins/encoding_functions.h"
#include "markup/builtins/random_functions.h"
#include "markup/builtins/response_functions.h"
#include "markup/builtins/stream_functions.h"
#include "markup/builtins/text_functions.h"
#include "markup/builtins/time_functions.h"
#include "markup/builtins/value_functions.h"
