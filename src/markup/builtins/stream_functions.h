#pragma once

#include "pyemul/values.h"

#include <string_view>

// The addresses under which a streaming-media network serves a clip. Unless stated otherwise, an argument that is no
// string is read as its printed form, and a null one makes the function fail.
namespace markup::builtins {

/// The serial, 1 to 2000, of the server for what follows the first '/' of `path`, which must be a string.
Ref<DString> streamSerial(DObject* path);

/// "r", "m" or "q" by the suffix of `path`; else `whenUnknown`.
Ref<DObject> streamType(DObject* path, Ref<DObject> whenUnknown);

/// `path` with another suffix; neither may be `Py_None`. The suffix "live" drops the old one instead or, given a
/// `liveSuffix`, puts that after the last ':'.
Ref<DString> streamRewriteExtension(DObject* path, DObject* suffix, DObject* liveSuffix);

struct StreamArguments {
    DObject* path = nullptr;
    DObject* code = nullptr;
    DObject* object = nullptr;
    DObject* property = nullptr;
    DObject* live = nullptr;         ///< Tested for truth; may be null.
    DObject* serialSource = nullptr; ///< Chooses the server in place of the path; may be null.
};

/// The path on the server. An object of `Py_None` stands for "v0001".
Ref<DString> streamPath(const StreamArguments& arguments);

/// The name of the server, within the configured `stream_domain`.
Ref<DString> streamHostName(const StreamArguments& arguments);

constexpr std::string_view kDefaultStreamObject = "v0001";

} // namespace markup::builtins
